#include "lexicon/lookup/word_guess.h"

#include <cstring>

#include "lexicon/base/case_mode.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/code_tokens.h"
#include "lexicon/lookup/reading.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace {

// Template lists, each with the source kind of its readings.
enum Guess {
  kVerbClass,
  kAdjectiveClass,
  kAdverbClass,
  kNounClass,
  kPlainNumber,
  kNumberWithLetters,
  kNameWithDigits,
  kNameWithSymbols,
  kShortWord,
  kPlainWord,
  kLongWord,
  kCapitalName,
  kAdjectiveEnding,
  kAnceEnding,
  kNounEnding,
  kPluralEnding,
  kIngEnding,
  kIveEnding,
  kIzeEnding,
  kEdEnding,
  kErEnding,
  kFyEnding,
  kLyEnding,
  kAteEnding,
  kEstEnding,
  kAnEnding,
  kEditedWord,
  kNounPart,
  kGuessCount
};

const TemplateList& Templates(Guess guess) {
  static const TemplateList lists[kGuessCount] = {
      // kVerbClass
      {" vt1p::::VHSS{%s하다} [ON]{을}", " it1::::VHSS{%s하다} [ON]{을}",
       " vi1p::::VHSS{%s하다}", " ii1::::VHSS{%s하다}"},
      {" adj::::AH{%s한}"},                                       // kAdjectiveClass
      {" av1:::: {%s히}"},                                        // kAdverbClass
      {" no3c:::: {%s}"},                                         // kNounClass
      {"+numc:::: {%s}", "-nouc:::: {%s}"},                       // kPlainNumber
      {"+numc:::: {%s}", " uex:::: {%s}", "-nouc:::: {%s}"},      // kNumberWithLetters
      {"+namc:::: {%s}", "-nouc:::: {%s}"},                       // kNameWithDigits
      {"+namc:::: {%s}", "=nouc:::: {%s}"},                       // kNameWithSymbols
      {"+untc:::UNIT: {%s}", "@nouc:::: {%s}"},                   // kShortWord
      {"+nouc:::: {%s}", "=adj::::AH{%s한}", "=av1:::: {%s히}"},  // kPlainWord
      {" nouc:::: {%s}"},                                         // kLongWord
      {"+namc:::: {%s}", "=nouc:::: {%s}"},                       // kCapitalName
      {" adj::::AH{%s한}", "-nous:::: {%s}"},                     // kAdjectiveEnding
      // kAnceEnding
      {" nous:::: {%s}", "&it1::::VHSS{%s하다} [ON]{을}",
       "&vt1p::::VHSS{%s하다} [ON]{을}", "-ii1::::VHSS{%s하다}", "-vi1p::::VHSS{%s하다}"},
      {" nous:::: {%s}"},  // kNounEnding
      // kPluralEnding
      {" noup:::: {%s}", "-vt1s::::VHSS{%s하다} [ON]{을}", "-vi1s::::VHSS{%s하다}"},
      // kIngEnding
      {" rt1::::VHSS{%s하다} [ON]{을}", " gt1s::::VHSS{%s하다} [ON]{을}",
       " ri1::::VHSS{%s하다}", " gi1s::::VHSS{%s하다}", "-no3s:::: {%s}"},
      // kIveEnding
      {"+adj::::AH{%s한}", "%%vt1p::::VHSS{%s하다} [ON]{을}",
       "%%it1::::VHSS{%s하다} [ON]{을}", "-vi1p::::VHSS{%s하다}", "-ii1::::VHSS{%s하다}",
       "-nouc:::: {%s}"},
      // kIzeEnding
      {" it1::::VHSS{%s하다} [ON]{을}", " vt1p::::VHSS{%s하다} [ON]{을}",
       "&ii1::::VHSS{%s하다}", "&vi1p::::VHSS{%s하다}", "=nouc:::: {%s}"},
      // kEdEnding
      {" vt1c::::VHSS{%s하다} [ON]{을}", " pt1::::VHSS{%s하다} [ON]{을}",
       " vi1c::::VHSS{%s하다}", " pi1::::VHSS{%s하다}", " ad1::::A0{%s하게 된}",
       "-no6c:::: {%s}"},
      {" nous:::: {%s}", "-adk::::AH{%s한}", "=av6:::: {%s히}"},  // kErEnding
      // kFyEnding
      {" it1::::VHSS{%s하다} [ON]{을}", " vt1p::::VHSS{%s하다} [ON]{을}",
       "-nouc:::: {%s}"},
      // kLyEnding
      {"!av1:::: {%s히}", "@adj::::AH{%s한}", "%%it1::::VHSS{%s하다} [ON]{을}",
       "-vt1p::::VHSS{%s하다} [ON]{을}", "=nouc:::: {%s}"},
      // kAteEnding
      {" vt1p::::VHSS{%s하다} [ON]{을}", " it1::::VHSS{%s하다} [ON]{을}",
       "&vi1p::::VHSS{%s하다}", "&ii1::::VHSS{%s하다}", "%%adj::::AH{%s한}",
       "=nous:::: {%s}"},
      // kEstEnding
      {" adj::::AH{%s한}", "@av1:::: {%s히}", "%%no6s:::: {%s}",
       "-vt1p::::VHSS{%s하다} [ON]{을}", "-it1::::VHSS{%s하다} [ON]{을}",
       "-vi1p::::VHSS{%s하다}", "-ii1::::VHSS{%s하다}"},
      {" nous:::: {%s}", "&adj::::AN{%s의}"},  // kAnEnding
      {"!nouc:::: {%s}"},                      // kEditedWord
      {"=nouc:::: {%s}"},                      // kNounPart
  };
  return lists[guess];
}

struct Ending {
  const char* text;
  Guess guess;
};

// Tried in this order for every unknown word of letters.
constexpr Ending kFirstEndings[] = {
    {"able", kAdjectiveEnding}, {"ance", kAnceEnding},      {"ible", kAdjectiveEnding},
    {"land", kNounEnding},      {"less", kAdjectiveEnding}, {"ment", kNounEnding},
    {"tion", kNounEnding},      {"cks", kPluralEnding},     {"ful", kAdjectiveEnding},
    {"ies", kPluralEnding},     {"ing", kIngEnding},        {"ity", kNounEnding},
    {"ive", kIveEnding},        {"ize", kIzeEnding},        {"ous", kAdjectiveEnding},
    {"ed", kEdEnding},          {"er", kErEnding},          {"fy", kFyEnding},
    {"ic", kAdjectiveEnding},   {"ly", kLyEnding},
};

// Tried after the first for a word in lower case.
constexpr Ending kSecondEndings[] = {
    {"ate", kAteEnding}, {"est", kEstEnding}, {"al", kAdjectiveEnding},
    {"an", kAnEnding},   {"cy", kNounEnding}, {"ey", kNounEnding},
    {"ia", kNounEnding}, {"nt", kIveEnding},  {"th", kAdjectiveEnding},
};

// Words of fewer bytes are guessed as units; of more, as plain nouns.
constexpr int kShortWordLimit = 4;
constexpr int kLongWordLimit = 32;

template <size_t N>
bool FindEnding(const char* word, size_t length, const Ending (&table)[N], Guess* guess) {
  for (const Ending& e : table) {
    size_t n = std::strlen(e.text);
    if (length > n && std::memcmp(word + length - n, e.text, n) == 0) {
      *guess = e.guess;
      return true;
    }
  }
  return false;
}

struct Shape {
  bool digit = false;
  bool letter = false;
  bool latin = false;  // a Latin letter of CP949 beyond ASCII (ł, ø, Æ)
  bool other = false;  // another double-byte character or a byte that is no letter
};

Shape ShapeOf(const char* word, size_t length) {
  Shape s;
  for (size_t i = 0; i < length;) {
    if (dbcs::IsLeadByte(word[i])) {
      if (i + 1 < length && dbcs::IsLatinLetter(word + i))
        s.latin = true;
      else
        s.other = true;
      i += 2;
      continue;
    }
    if (ascii::IsDigit(word[i])) {
      s.digit = true;
    } else if (ascii::IsLetter(word[i])) {
      s.letter = true;
    } else {
      s.other = true;
    }
    ++i;
  }
  return s;
}

// Whether the word opens with a capital: an ASCII one or one of CP949's
// other Latin capitals ("Æ").
bool OpensWithCapital(const char* word, size_t length) {
  if (length == 0) return false;
  if (ascii::IsUpper(word[0])) return true;
  return length >= 2 && dbcs::IsLatinCapital(static_cast<unsigned char>(word[0]),
                                             static_cast<unsigned char>(word[1]));
}

// Whether the capitalised token holds a Latin letter that no English word
// holds ("Michał", "Ævar"): a name at a sentence's head as inside it.
bool LatinLettersName(const char* text, const TokenSpan& span) {
  const char* word = text + span.start;
  auto n = static_cast<size_t>(span.length);
  Shape s = ShapeOf(word, n);
  return s.latin && !s.other && !s.digit && OpensWithCapital(word, n);
}

// The guess of a learned word class, when the span's filter names one.
bool LearnedGuess(int32_t mode, Guess* guess) {
  if ((mode & kModeLearnedFilter) == 0) return false;
  switch ((mode >> kModeLearnedClassShift) & 0xFF) {
    case 0:
      *guess = kVerbClass;
      return true;
    case 2:
      *guess = kAdjectiveClass;
      return true;
    case 3:
      *guess = kAdverbClass;
      return true;
    case 4:
      *guess = kNounClass;
      return true;
    default:
      return false;
  }
}

// |first_word|: the token opens its sentence, where a capital says nothing
// of the word.  Inside a sentence a capitalised word that no dictionary holds
// is a name, whatever the case mode.
Guess ShapeGuess(const char* word, size_t length, bool first_word) {
  Shape s = ShapeOf(word, length);
  if (s.digit) {
    if (!ascii::IsDigit(word[0])) return kNameWithDigits;
    return s.letter ? kNumberWithLetters : kPlainNumber;
  }
  if (s.other) return kNameWithSymbols;
  // Letters that no English word holds ("Michał", "Bjørn", "Ævar"): with a
  // capital a name, wherever it stands.
  if (s.latin) return OpensWithCapital(word, length) ? kCapitalName : kNameWithSymbols;
  Guess guess;
  bool lower = (word[0] >= 'a' && word[0] <= 'z') || (KeyCaseMode != 0 && first_word);
  // Folding every capital, the dictionaries lack the word in any case: its
  // ending says nothing more ("Moeller", "Spieler").
  if (!lower && KeyCaseMode == kCaseAnyLetter) return kCapitalName;
  if (!lower)
    return FindEnding(word, length, kFirstEndings, &guess) ? guess : kCapitalName;
  if (length < kShortWordLimit) return kShortWord;
  if (length >= kLongWordLimit) return kLongWord;
  if (FindEnding(word, length, kFirstEndings, &guess)) return guess;
  if (FindEnding(word, length, kSecondEndings, &guess)) return guess;
  return kPlainWord;
}

// The end of a nickname between a first name and a surname at |p|: a
// word in brackets or in single quotes with no blank inside ("(J5)",
// "'corecode'"); |p| when there is none.
int32_t NicknameEnd(const char* text, int32_t end, int32_t p) {
  constexpr int32_t kLongestNickname = 24;
  if (p >= end || (text[p] != '(' && text[p] != '\'')) return p;
  char close = text[p] == '(' ? ')' : '\'';
  for (int32_t q = p + 1; q < end && q - p <= kLongestNickname; ++q) {
    if (text[q] == close) return q > p + 1 ? q + 1 : p;
    if (!ascii::IsAlnum(text[q]) && text[q] != '-' && text[q] != '_') return p;
  }
  return p;
}

// Whether the token is a word with a capital and small letters after it
// (Wouter) followed, after one blank, by another capital (Verhelst, C), or
// by a nickname and then the capital ("John (J5) Palmieri", "Simon
// 'corecode' Schubert").
bool OpensName(const char* text, const TokenSpan& span) {
  const char* word = text + span.start;
  int32_t n = span.length;
  if (n < 2 || !ascii::IsUpper(word[0])) return false;
  for (int32_t i = 1; i < n; ++i)
    if (!(word[i] >= 'a' && word[i] <= 'z')) return false;
  int32_t next = span.start + n;
  if (next + 1 >= span.end || text[next] != ' ') return false;
  int32_t after = NicknameEnd(text, span.end, next + 1);
  if (after > next + 1) {
    if (after + 1 >= span.end || text[after] != ' ') return false;
    next = after;
  }
  return ascii::IsUpper(text[next + 1]);
}

// Whether the token is the only word inside brackets right around it, as a
// credit after an entry names the one who made it ("zip.c (Ed)", "Fix the
// leak (William).", "[Matthias]").  A lone word in brackets does not open a
// sentence, so its capital says what a capital inside a sentence says.
bool AloneInBrackets(const char* text, const TokenSpan& span) {
  if (span.start < 1 || span.length < 2) return false;
  char open = text[span.start - 1];
  int32_t after = span.start + span.length;
  if (after >= span.end) return false;
  char close = text[after];
  return (open == '(' && close == ')') || (open == '[' && close == ']');
}

// Whether the token, letters only, has a capital after its first letter: an
// identifier with inner capitals ("GVariant", "OAuth") or an acronym or
// symbol in capitals ("GCONTEXT").  No dictionary holds it even with its
// capitals folded, so it is no English word that a sentence's head has
// capitalised: it is a name there as anywhere.
bool CapitalsInside(const char* text, const TokenSpan& span) {
  const char* word = text + span.start;
  int32_t n = span.length;
  if (n < 2 || !ascii::IsUpper(word[0])) return false;
  bool inner = false;
  for (int32_t i = 1; i < n; ++i) {
    if (ascii::IsUpper(word[i])) {
      inner = true;
    } else if (!(word[i] >= 'a' && word[i] <= 'z')) {
      return false;
    }
  }
  return inner;
}

// Whether the guess found no ending that makes the word English-like.
bool NoEnding(Guess guess) {
  return guess == kCapitalName || guess == kPlainWord || guess == kShortWord ||
         guess == kLongWord;
}

// Whether the capitalised token is all its sentence says, a period at most
// after it: a name standing alone on its line, as a signature or a credit
// does ("Bristow", "Zhani").
bool AloneInSentence(const char* text, const TokenSpan& span) {
  if (span.length < 2 || !ascii::IsUpper(text[span.start])) return false;
  for (int32_t i = 1; i < span.length; ++i)
    if (!ascii::IsLetter(text[span.start + i])) return false;
  for (int32_t i = span.start + span.length; i < span.end && text[i] != '\0'; ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '.') return false;
  for (int32_t i = 0; i < span.start; ++i)
    if (text[i] != ' ' && text[i] != '\t') return false;
  return true;
}

// Whether the capitalised token stands right after a person's initial, a
// lone capital and its period ("J.T. Conklin", "Bruno P. Kinoshita"): the
// look-up takes the period for a sentence's end, but the word is the
// surname the initial opens.
bool AfterAnInitial(const char* text, const TokenSpan& span) {
  if (span.length < 2 || !ascii::IsUpper(text[span.start])) return false;
  int32_t q = span.start;
  if (q < 3 || text[q - 1] != ' ' || text[q - 2] != '.' || !ascii::IsUpper(text[q - 3]))
    return false;
  if (q == 3) return true;
  char before = text[q - 4];
  return before == ' ' || before == '\t' || before == '.' || before == '(' ||
         before == '[';
}

// The byte right after the token when it is a capital and small letters
// ("Onno"), else 0.
char AfterCapitalised(const char* text, const TokenSpan& span) {
  const char* word = text + span.start;
  int32_t n = span.length;
  if (n < 2 || !ascii::IsUpper(word[0])) return 0;
  for (int32_t i = 1; i < n; ++i)
    if (!(word[i] >= 'a' && word[i] <= 'z')) return 0;
  int32_t next = span.start + n;
  return next < span.end ? text[next] : 0;
}

// Whether the capitalised token stands right before a comma: a name of a
// list of credits ("(Onno, Lee Burton)", "[Soeren, Matthias]").
bool BeforeAComma(const char* text, const TokenSpan& span) {
  return AfterCapitalised(text, span) == ',';
}

// Whether the capitalised token closes a credit in brackets, right before
// the closing bracket ("Lukyanov).", "Spieler]" where a line or an
// abbreviation broke the credit), or opens one that the line ends after it
// ("[Chr.", "(Ed."): a name, whatever its ending.
bool InBracketedCredit(const char* text, const TokenSpan& span) {
  if (span.length < 2 || !ascii::IsUpper(text[span.start])) return false;
  char after = AfterCapitalised(text, span);
  if (after == ')' || after == ']') {
    // Not right after an opening bracket of the other kind: "(Blorping]".
    char before = span.start > 0 ? text[span.start - 1] : ' ';
    return !(before == '(' || before == '[') || before == (after == ')' ? '(' : '[');
  }
  if (span.start < 1 || (text[span.start - 1] != '(' && text[span.start - 1] != '[') ||
      (after != '.' && after != '\0'))
    return false;
  int32_t q = span.start + span.length + (after == '.' ? 1 : 0);
  while (q < span.end && (text[q] == ' ' || text[q] == '\t')) ++q;
  return q >= span.end || text[q] == '\0';
}

Status Readings(Guess guess, const char* text, TokenSpan* span, ReadingList* list,
                int32_t kind) {
  const TemplateList& t = Templates(guess);
  return EntryTemplateReadings(t.data(), t.size(), text, span, list, kind);
}

bool SpanOk(const char* text, const TokenSpan* span, const ReadingList* list) {
  return text != nullptr && span != nullptr && list != nullptr && span->start >= 0 &&
         span->length > 0;
}

}  // namespace

Status EditedWordEntry(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  if ((span->flags & kTokenEditedWord) == 0) return 0;
  Status added = Readings(kEditedWord, text, span, list, kSourceSynthesized);
  // A comparison kept as written ("x == 0") is also the condition that a
  // subordinator takes (when x == 0: x == 0이면), a word of the category cnd.
  if (added < 0 || !IsCodeComparison(text + span->start, span->length)) return added;
  static const TemplateList kCondition = {" cnd:::: {%s}"};
  Status more = EntryTemplateReadings(kCondition.data(), kCondition.size(), text, span,
                                      list, kSourceSynthesized);
  return more < 0 ? more : added + more;
}

Status UnknownWordEntries(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  Guess guess;
  bool first_word = (span->flags & kTokenFirstWord) != 0;
  bool name = !first_word;
  if (!LearnedGuess(span->mode, &guess)) {
    guess = ShapeGuess(text + span->start, static_cast<size_t>(span->length), first_word);
    // At the head of a sentence a capital says nothing, but a capitalised
    // word right before another one begins a name ("Wouter Verhelst fixed
    // ...", "Junio C Hamano"), and so does one alone in brackets ("(Ed)"),
    // one alone in its sentence or before a comma or a closing bracket with
    // no ending that says a word ("Bristow", "Onno, Lee Burton"; not
    // "Untabified"), one with capitals inside ("GVariant has a type now") or
    // with Latin letters beyond ASCII ("Michał"), and one right after an
    // initial ("J.T. Conklin").
    if (first_word &&
        (OpensName(text, *span) ||
         (ascii::IsUpper(text[span->start]) && AloneInBrackets(text, *span)) ||
         CapitalsInside(text, *span) || LatinLettersName(text, *span) ||
         AfterAnInitial(text, *span) || InBracketedCredit(text, *span) ||
         (NoEnding(guess) &&
          (AloneInSentence(text, *span) || BeforeAComma(text, *span))))) {
      guess = kCapitalName;
      name = true;
    }
  }
  int32_t kind = guess == kPlainNumber ? kSourceSynthesized : kSourceGuessed;
  uint32_t before = list->used;
  Status added = Readings(guess, text, span, list, kind);
  // A capitalised word inside a sentence is read as a name, not guessed:
  // it passes through as it stands and takes the particle of its last sound.
  if (added > 0 && guess == kCapitalName && name) {
    auto* readings = reinterpret_cast<Reading*>(list->base + before);
    for (Status i = 0; i < added; ++i) readings[i].flags |= kTokenProperName;
  }
  return added;
}

Status GuessPartByEnding(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  const char* word = text + span->start;
  auto length = static_cast<size_t>(span->length);
  Guess guess = kPlainWord;
  if (!FindEnding(word, length, kFirstEndings, &guess))
    FindEnding(word, length, kSecondEndings, &guess);
  return Readings(guess, text, span, list, kSourceGuessed);
}

Status GuessPartAsNoun(const char* text, TokenSpan* span, ReadingList* list) {
  if (!SpanOk(text, span, list)) return status::kBadArgument;
  return Readings(kNounPart, text, span, list, kSourceGuessed);
}
