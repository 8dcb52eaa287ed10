/*
 * Finds simple grammar mistakes in one sentence of bytes, and supplies the pieces around them:
 * where a sentence ends, word spans and closed-class tags. A byte from 0x81 to 0xFE leads a
 * two-byte character, which is stepped over whole. A caller takes SentenceLength to cut a
 * sentence, SplitWords to get its word spans, then FindGrammarErrors. That function runs five rule
 * passes over the same spans and returns their findings ordered by start offset. Each pass only
 * reads the sentence and words and appends Finding records: a byte span, replacement candidates
 * and, for repeated words, a deletion span. The article passes rely on VowelSound's spelling
 * heuristics and on TagWord's table.
 */
#include "client/grammar/grammar_rules.h"

#include <algorithm>
#include <cstring>

#include "client/grammar/grammar_library.h"

namespace grammar {
namespace {

// Lead byte of a two-byte character. The scanners step over it and its trail byte together, so a
// trail byte is never read as ASCII punctuation or a blank.
bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsSpace(unsigned char c) { return IsBlank(c) || c == '\r' || c == '\n'; }
bool IsCloser(unsigned char c) { return c == '"' || c == '\'' || c == ')' || c == ']'; }
// Every byte from 0x80 up counts, so two-byte characters join words in SplitWords and count as the
// word before a blank in Spacing.
bool IsWordByte(unsigned char c) { return IsAsciiLetter(c) || IsDigit(c) || c >= 0x80; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (IsUpper(static_cast<unsigned char>(c))) c = static_cast<char>(c + 32);
  }
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool AnyPrefix(std::string_view s, std::initializer_list<const char*> list) {
  for (const char* p : list) {
    if (StartsWith(s, p)) return true;
  }
  return false;
}

// 1 when |word| starts with a vowel sound, 0 with a consonant sound, -1
// when its spelling does not tell.
int VowelSound(std::string_view word) {
  // Words under two letters, and those JudgeableWord refuses (digits, inner capitals, non-ASCII),
  // give -1, so the article rules make no change for them.
  if (word.size() < 2 || !JudgeableWord(word)) return -1;
  if (IsUpper(static_cast<unsigned char>(word[0])) &&
      IsUpper(static_cast<unsigned char>(word[1]))) {
    return -1;  // an acronym: "an FBI agent", "a UN report"
  }
  const std::string w = Lower(word);
  // Silent-h words are settled first, since the final rule would call any initial h a consonant.
  if (AnyPrefix(w, {"hour", "honest", "honor", "honour", "heir"})) return 1;
  if (AnyPrefix(w, {"herb", "histor", "hotel", "homage", "humbl"})) return -1;
  if (w[0] == 'x' || w[0] == 'y') return -1;
  if (w == "one" || w == "ones" || w == "once" || w == "oneself" ||
      StartsWith(w, "one-")) {
    return 0;
  }
  if (AnyPrefix(w, {"eu", "ewe"})) return 0;
  // Traced for u: "unicorn" has c after "uni", so 0; "uninvited" has n there, so -1; "unhappy"
  // starts with "un", so 1; "umbrella" has m and b after u, so 1; "uvula" has a vowel second, so
  // -1.
  if (w[0] == 'u') {
    if (StartsWith(w, "uni")) {
      return (w.size() > 3 && std::strchr("nmd", w[3]) != nullptr) ? -1 : 0;
    }
    if (AnyPrefix(w, {"use", "usu", "usa", "uti", "ura", "ure", "uri", "uro", "uto",
                      "ubiq", "ukr", "ukul", "unan", "ufo"})) {
      return 0;
    }
    if (StartsWith(w, "un")) return 1;
    const bool two_consonants = w.size() > 2 && std::strchr("aeiouy", w[1]) == nullptr &&
                                std::strchr("aeiouy", w[2]) == nullptr;
    return two_consonants ? 1 : -1;
  }
  // For the remaining words a, e, i and o give a vowel sound; any other first letter, h included,
  // counts as a consonant.
  return std::strchr("aeio", w[0]) != nullptr ? 1 : 0;
}

// Words the article rule leaves alone after "a": a letter named in a list
// ("part a of", "a or b") is followed by such a word.
bool ClosedClass(std::string_view word) {
  uint8_t tags[3];
  TagWord(word, tags);
  // One-byte punctuation and all-digit words get tags from TagWord too, so they are skipped here
  // as well.
  return tags[0] != 0;
}

// "a" or "an" written as |article| is (its capital kept) for a word that
// starts with a vowel sound or not.
std::string FittingArticle(std::string_view article, bool vowel) {
  std::string out = vowel ? "an" : "a";
  if (!article.empty() && IsUpper(static_cast<unsigned char>(article[0])))
    out[0] = static_cast<char>(out[0] - 32);
  return out;
}

// Whether |word| is an article: "a", "an", "the" in small letters, or with
// a capital where the sentence begins.
bool IsArticle(std::string_view word, bool first) {
  const std::string w = Lower(word);
  if (w != "a" && w != "an" && w != "the") return false;
  // An all-small form passes anywhere. At the sentence start only the first letter may be a
  // capital: "The" passes there, but "THE" fails because its tail "HE" is compared with "he".
  return word == w || (first && word.substr(1) == w.substr(1));
}

std::string Capitalised(std::string_view word) {
  std::string out(word);
  if (!out.empty() && IsLower(static_cast<unsigned char>(out[0]))) {
    out[0] = static_cast<char>(out[0] - 32);
  }
  return out;
}

// Worked: "the the cat" has words at 0 and 4, each of length 3. This gives span 0..7 with
// candidate "the" and a deletion of 4 bytes from 3, which removes the blank and the second word.
void RepeatedWords(std::string_view s, const std::vector<SentenceWord>& words,
                   std::vector<Finding>* out) {
  for (size_t i = 1; i < words.size(); ++i) {
    const SentenceWord& a = words[i - 1];
    const SentenceWord& b = words[i];
    const std::string_view wa = s.substr(a.start, a.length);
    const std::string_view wb = s.substr(b.start, b.length);
    // Case is ignored ("The the"), but one-letter words, numbers and acronyms fail the first tests
    // and are never reported.
    if (wa.size() < 2 || !JudgeableWord(wa) || Lower(wa) != Lower(wb)) continue;
    const std::string_view gap =
        s.substr(a.start + a.length, b.start - a.start - a.length);
    // A comma, line end or any other byte between the two words means no finding; only spaces and
    // tabs may separate them.
    if (gap.empty() || !std::all_of(gap.begin(), gap.end(), [](char c) {
          return IsBlank(static_cast<unsigned char>(c));
        })) {
      continue;
    }
    const std::string lw = Lower(wa);
    // These doubled forms are passed over.
    if (lw == "had" || lw == "that" || lw == "is") continue;
    Finding f;
    f.rule_type = kTypeWordUse;
    f.rule_number = kRuleRepeatedWord;
    f.start = a.start;
    f.length = b.start + b.length - a.start;
    f.candidates = {std::string(wa)};
    f.deletable = true;
    f.delete_start = a.start + a.length;
    f.delete_length = b.start + b.length - f.delete_start;
    // Here word indexes the second word of the pair; the article rules index the first article.
    f.word = static_cast<int32_t>(i);
    out->push_back(f);
  }
}

// Worked: "a apple" gives vowel 1 with is_a, so there is a finding on "a" with candidate "an". "An
// book" as the first word gives vowel 0 and candidate "A".
void Articles(std::string_view s, const std::vector<SentenceWord>& words,
              std::vector<Finding>* out) {
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string_view art = s.substr(words[i].start, words[i].length);
    // A capital article counts only as the first word, so a capital "A" later in the sentence is
    // left alone.
    const bool is_a = art == "a" || (art == "A" && i == 0);
    const bool is_an = art == "an" || (art == "An" && i == 0);
    if (!is_a && !is_an) continue;
    const SentenceWord& next = words[i + 1];
    const std::string_view gap = s.substr(words[i].start + words[i].length,
                                          next.start - words[i].start - words[i].length);
    // Exactly one space is required. Two spaces are Spacing's finding, and punctuation or a line
    // end between them breaks the pair.
    if (gap != " ") continue;
    const std::string_view word = s.substr(next.start, next.length);
    if (ClosedClass(word)) continue;
    const int vowel = VowelSound(word);
    // Both -1 (the spelling does not tell) and an article that already fits leave the pair alone.
    if (vowel < 0 || (is_a && vowel == 0) || (is_an && vowel == 1)) continue;
    Finding f;
    f.rule_type = kTypeWordUse;
    f.rule_number = kRuleArticle;
    f.start = words[i].start;
    f.length = words[i].length;
    f.candidates = {FittingArticle(art, vowel == 1)};
    f.word = static_cast<int32_t>(i);
    out->push_back(f);
  }
}

// Two articles in a row: "a an apple", "the a book".  The candidates keep
// one of them: each that fits the sound of the word after (the second
// "the a" both; "a an apple" only "an"), with the capital of the first when
// the sentence begins with it; the same article twice ("a a") is left alone
// as repeated one-letter words are.
void DoubleArticles(std::string_view s, const std::vector<SentenceWord>& words,
                    std::vector<Finding>* out) {
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const SentenceWord& a = words[i];
    const SentenceWord& b = words[i + 1];
    const std::string_view first = s.substr(a.start, a.length);
    const std::string_view second = s.substr(b.start, b.length);
    if (!IsArticle(first, i == 0) || !IsArticle(second, false)) continue;
    if (Lower(first) == Lower(second)) continue;
    const std::string_view gap =
        s.substr(a.start + a.length, b.start - a.start - a.length);
    if (gap.empty() || !std::all_of(gap.begin(), gap.end(), [](char c) {
          return IsBlank(static_cast<unsigned char>(c));
        })) {
      continue;
    }
    // The sound comes from the word after both articles. With no such word, vowel is -1 and every
    // article fits.
    const int vowel = i + 2 < words.size()
                          ? VowelSound(s.substr(words[i + 2].start, words[i + 2].length))
                          : -1;
    const bool capital = IsUpper(static_cast<unsigned char>(first[0]));
    Finding f;
    f.rule_type = kTypeWordUse;
    f.rule_number = kRuleDoubleArticle;
    f.start = a.start;
    f.length = b.start + b.length - a.start;
    f.word = static_cast<int32_t>(i);
    for (std::string_view article : {first, second}) {
      const std::string w = Lower(article);
      // "the" always fits; a mismatching "a" or "an" is turned into the other, so two differing
      // articles can collapse into one candidate.
      const bool fits = w == "the" || vowel < 0 || (w == "an") == (vowel == 1);
      std::string kept = fits ? w : FittingArticle(w, vowel == 1);
      // Both candidates take the first article's capital, since the second must be all small to
      // pass IsArticle.
      if (capital) kept = Capitalised(kept);
      if (std::find(f.candidates.begin(), f.candidates.end(), kept) ==
          f.candidates.end()) {
        f.candidates.push_back(kept);
      }
    }
    out->push_back(f);
  }
}

// Flags a first word that starts small. Nothing but blanks, line ends and opening quotes or
// brackets may come before it. JudgeableWord keeps out words like "iPhone" and words holding
// digits.
void SentenceCapital(std::string_view s, const std::vector<SentenceWord>& words,
                     std::vector<Finding>* out) {
  if (words.empty()) return;
  const SentenceWord& first = words[0];
  for (int32_t i = 0; i < first.start; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!IsSpace(c) && c != '"' && c != '\'' && c != '(' && c != '[') return;
  }
  const std::string_view word = s.substr(first.start, first.length);
  if (!IsLower(static_cast<unsigned char>(word[0])) || !JudgeableWord(word)) {
    return;
  }
  // "e.g. ...", "www.", "i.e.": a word glued to a period is an abbreviation
  // or an address.
  const size_t after = first.start + first.length;
  if (after < s.size() && s[after] == '.' && after + 1 < s.size() &&
      IsAsciiLetter(static_cast<unsigned char>(s[after + 1]))) {
    return;
  }
  Finding f;
  f.rule_type = kTypeCapitals;
  f.rule_number = kRuleSentenceCapital;
  f.start = first.start;
  f.length = first.length;
  f.candidates = {Capitalised(word)};
  f.word = 0;
  out->push_back(f);
}

// Scans for runs of spaces that follow a word byte; tabs never start or extend a run. Each run
// yields at most one finding, and scanning resumes after the run, so no run is reported twice.
void Spacing(std::string_view s, std::vector<Finding>* out) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsLead(c) && i + 1 < s.size()) {
      i += 2;
      continue;
    }
    if (c != ' ' || i == 0 || !IsWordByte(static_cast<unsigned char>(s[i - 1]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] == ' ') ++end;
    // Spaces running to the end of the sentence are not reported.
    if (end >= s.size()) break;
    const unsigned char p = static_cast<unsigned char>(s[end]);
    const unsigned char after =
        end + 1 < s.size() ? static_cast<unsigned char>(s[end + 1]) : 0;
    // After the mark must come nothing, a blank or line end, or a closer. So "word ,x" and "3 .5"
    // are left alone.
    const bool after_ok = after == 0 || IsSpace(after) || IsCloser(after);
    Finding f;
    f.rule_type = kTypePunctuation;
    f.start = static_cast<int32_t>(i);
    // Worked: in "hi , there" the run starts at 2 and ends at 3, where p is ','. The finding spans
    // 2 bytes, and its candidate "," drops the blank.
    if (std::strchr(",;:!?", p) != nullptr && after_ok) {
      f.rule_number = kRuleSpaceBefore;
      f.length = static_cast<int32_t>(end + 1 - i);
      f.candidates = {std::string(1, static_cast<char>(p))};
      out->push_back(f);
    } else if (p == '.' && after_ok) {
      // Only a closing period: nothing but blanks and line ends after it.
      size_t k = end + 1;
      while (k < s.size() && (IsSpace(static_cast<unsigned char>(s[k])) ||
                              IsCloser(static_cast<unsigned char>(s[k])))) {
        ++k;
      }
      // A period with more text after it, such as an abbreviation or an inner number, gets no
      // finding.
      if (k == s.size()) {
        f.rule_number = kRuleSpaceBefore;
        f.length = static_cast<int32_t>(end + 1 - i);
        f.candidates = {"."};
        out->push_back(f);
      }
    } else if (end - i >= 2 && IsAsciiLetter(p)) {
      f.rule_number = kRuleDoubleSpace;
      f.length = static_cast<int32_t>(end - i);
      f.candidates = {" "};
      out->push_back(f);
    }
    i = end;
  }
}

// One row of kTags: a small-letter spelling and up to three tags, with unused slots zero.
struct TagRow {
  const char* word;
  uint8_t tags[3];
};

// Closed-class words with their tag numbers (the layout's tag names: 1
// punct, 2 art, 17 pro, 22 pro,obj, 23 pro,3sg-nom, 24 pro,nom, 25-32 be,
// 33-35 do, 39-41 have, 51 modal-aux, 56 prep, 57 c-conj, 58 s-conj, 66 not).
const TagRow kTags[] = {
    {"a", {2, 0, 0}},        {"an", {2, 0, 0}},     {"the", {2, 0, 0}},
    {"i", {24, 0, 0}},       {"we", {24, 0, 0}},    {"they", {24, 0, 0}},
    {"you", {24, 22, 0}},    {"he", {23, 0, 0}},    {"she", {23, 0, 0}},
    {"it", {23, 22, 0}},     {"me", {22, 0, 0}},    {"him", {22, 0, 0}},
    {"her", {22, 18, 0}},    {"us", {22, 0, 0}},    {"them", {22, 0, 0}},
    {"be", {25, 0, 0}},      {"am", {26, 0, 0}},    {"are", {27, 0, 0}},
    {"is", {28, 0, 0}},      {"was", {29, 0, 0}},   {"were", {30, 0, 0}},
    {"been", {31, 0, 0}},    {"being", {32, 0, 0}}, {"do", {33, 34, 0}},
    {"does", {35, 0, 0}},    {"did", {36, 0, 0}},   {"have", {39, 40, 0}},
    {"has", {41, 0, 0}},     {"had", {42, 43, 0}},  {"can", {51, 0, 0}},
    {"could", {51, 0, 0}},   {"may", {51, 0, 0}},   {"might", {51, 0, 0}},
    {"must", {51, 0, 0}},    {"shall", {51, 0, 0}}, {"should", {51, 0, 0}},
    {"will", {51, 0, 0}},    {"would", {51, 0, 0}}, {"of", {56, 0, 0}},
    {"in", {56, 0, 0}},      {"on", {56, 0, 0}},    {"at", {56, 0, 0}},
    {"to", {56, 52, 0}},     {"for", {56, 0, 0}},   {"with", {56, 0, 0}},
    {"from", {56, 0, 0}},    {"by", {56, 0, 0}},    {"into", {56, 0, 0}},
    {"about", {56, 53, 0}},  {"as", {56, 58, 0}},   {"and", {57, 0, 0}},
    {"or", {57, 0, 0}},      {"but", {57, 0, 0}},   {"if", {58, 0, 0}},
    {"because", {58, 0, 0}}, {"when", {58, 65, 0}}, {"not", {66, 0, 0}},
};

}  // namespace

// Stops at a NUL byte without counting it. Worked: in "Hi. there. Next" the period at 2 is
// followed by a blank and a small "t", so the scan goes on. The period at 9 is followed by a
// capital "N", so the length is 11, trailing blank included.
size_t SentenceLength(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0) return i;
    if (IsLead(c) && i + 1 < n) {
      i += 2;
      continue;
    }
    if (c == '\n' || c == '\r') {
      ++i;
      // A CR LF pair counts as one line end. Blank lines and spaces after it are taken in by the
      // final loop.
      if (c == '\r' && i < n && text[i] == '\n') ++i;
      break;
    }
    ++i;
    if (c != '.' && c != '!' && c != '?') continue;
    // A run of marks and closers, like "?!" or a period and a closing quote, stays in the
    // sentence.
    while (i < n && (text[i] == '.' || text[i] == '!' || text[i] == '?' ||
                     IsCloser(static_cast<unsigned char>(text[i])))) {
      ++i;
    }
    if (i >= n || text[i] == 0) return i;
    // A mark glued to a non-blank, as in "3.5" or the first period of "e.g.", does not end the
    // sentence.
    if (!IsSpace(static_cast<unsigned char>(text[i]))) continue;
    size_t k = i;
    while (k < n && IsBlank(static_cast<unsigned char>(text[k]))) ++k;
    // c is the first mark of the run. k > i needs at least one blank, so a line end right after
    // the period still ends the sentence.
    if (c == '.' && k < n && k > i && IsLower(static_cast<unsigned char>(text[k]))) {
      continue;  // "e.g. the", "approx. three"
    }
    break;
  }
  while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Worked: "don't re-use 'it'" gives "don't" and "re-use" whole, and "it" without its quotes. An
// apostrophe joins only when a word byte follows it, and a leading one is not a word byte.
std::vector<SentenceWord> SplitWords(std::string_view s) {
  std::vector<SentenceWord> words;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!IsWordByte(c)) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < s.size()) {
      const unsigned char d = static_cast<unsigned char>(s[i]);
      // A lead byte takes the next byte with it, whatever that byte is.
      if (IsLead(d) && i + 1 < s.size()) {
        i += 2;
      } else if (IsWordByte(d)) {
        ++i;
      } else if ((d == '\'' || d == '-') && i + 1 < s.size() &&
                 IsWordByte(static_cast<unsigned char>(s[i + 1]))) {
        ++i;
      } else {
        break;
      }
    }
    words.push_back({static_cast<int32_t>(start), static_cast<int32_t>(i - start)});
  }
  return words;
}

// Worked: "Jean-Luc" passes because its second capital follows a hyphen. "iPhone" fails on the
// inner P, "x2" on the digit, and "FBI" on its second letter.
bool JudgeableWord(std::string_view word) {
  if (word.empty() || !IsAsciiLetter(static_cast<unsigned char>(word[0]))) {
    return false;
  }
  size_t capitals = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (IsUpper(c)) {
      ++capitals;
      if (i > 0 && word[i - 1] != '-') return false;
    } else if (!IsLower(c) && c != '\'' && c != '-') {
      return false;
    }
  }
  return !(capitals > 1 && capitals == word.size());
}

bool InsideAddress(std::string_view s, SentenceWord word) {
  size_t begin = static_cast<size_t>(word.start);
  size_t end = begin + word.length;
  while (begin > 0 && !IsSpace(static_cast<unsigned char>(s[begin - 1]))) --begin;
  while (end < s.size() && !IsSpace(static_cast<unsigned char>(s[end]))) ++end;
  const std::string_view token = s.substr(begin, end - begin);
  if (token.find_first_of("@/\\_=<>{}#") != std::string_view::npos) return true;
  // "www.example.com", "file.txt": a period between two letters.
  for (size_t i = 1; i + 1 < token.size(); ++i) {
    if (token[i] == '.' && IsAsciiLetter(static_cast<unsigned char>(token[i - 1])) &&
        IsAsciiLetter(static_cast<unsigned char>(token[i + 1]))) {
      return true;
    }
  }
  return false;
}

// Each pass appends in turn. stable_sort then orders by start and keeps call order among equal
// starts, so for "the the cat." the capital finding at 0 comes before the repeated-word finding at
// 0.
std::vector<Finding> FindGrammarErrors(std::string_view sentence,
                                       const std::vector<SentenceWord>& words) {
  std::vector<Finding> out;
  SentenceCapital(sentence, words, &out);
  RepeatedWords(sentence, words, &out);
  Articles(sentence, words, &out);
  DoubleArticles(sentence, words, &out);
  Spacing(sentence, &out);
  std::stable_sort(out.begin(), out.end(),
                   [](const Finding& a, const Finding& b) { return a.start < b.start; });
  return out;
}

// Gives tag 1 for a one-byte non-word byte and 59 for an all-digit word. Otherwise it copies the
// kTags row matching the lowered word, so "The" and "THE" both take the row of "the". Anything
// else keeps all three zeros.
void TagWord(std::string_view word, uint8_t tags[3]) {
  tags[0] = tags[1] = tags[2] = 0;
  if (word.size() == 1 && !IsWordByte(static_cast<unsigned char>(word[0]))) {
    tags[0] = 1;
    return;
  }
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return IsDigit(static_cast<unsigned char>(c));
      })) {
    tags[0] = 59;
    return;
  }
  const std::string w = Lower(word);
  for (const TagRow& row : kTags) {
    if (w == row.word) {
      std::memcpy(tags, row.tags, 3);
      return;
    }
  }
}

}  // namespace grammar
