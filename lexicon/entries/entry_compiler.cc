/*
 * Compiles one reading text into readings[readingIndex] and appends its feature items, codes and
 * texts to the caller's EntryCompileArea. A ReadingCompiler first reads the head fields in a fixed
 * order, from the weight through the translation. It then reads the case frames, and each frame
 * becomes one DictFeatureItem. A word becomes a symbol code or the negated offset of a quoted
 * text, and equal quoted texts share one offset. If the head fails or the area fills up, the area
 * is restored from a snapshot. GroupReadings can then let a reading share an earlier reading's
 * equal items, and this reading's copies are cut off.
 */
#include "lexicon/entries/entry_compiler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lexicon/base/korean_syllable.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/code_letters.h"
#include "lexicon/entries/dict_flags.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

// Most words one "(...)" or "<...>" list inside a frame may hold. Frame ORs the number of codes
// from a list into the low bits of a mark byte, and FrameMark keeps those bits free, so this limit
// must stay below 16.
constexpr int kMaxFrameWords = 15;
// A symbol name longer than this is not in the table.
constexpr size_t kMaxSymbolName = 63;
// A flag field longer than this holds a letter in error.
constexpr size_t kMaxFlagField = 63;

// Installed when no hook is set or when SetEntryReportHook gets null, so g_report can always be
// called.
void IgnoreReport(int, const char*, const char*) {}

// Shared by every ReadingCompiler and by the level-3 report in Inflection; SetEntryReportHook
// swaps it and gives back the old one.
EntryReportHook g_report = IgnoreReport;

// Two messages name their subject in Japanese; the hook gets them in the
// engine's code page.
const char* InflectionIllegalMessage() {
  // Built once, on first use; because the string is static, the returned pointer stays valid for
  // every later report.
  static const std::string text =
      text_encoding::Cp949("This inflection code'活用型' is illegal");
  return text.c_str();
}
const char* InflectionDisagreesMessage() {
  static const std::string text =
      text_encoding::Cp949("The word dose not agree with the TYPE OF INFLECTION'活用型'");
  return text.c_str();
}
const char* ParticleNotClosedMessage() {
  static const std::string text =
      text_encoding::Cp949("OKURI(助詞etc) must be surrounded by { }");
  return text.c_str();
}

using dbcs::NextChar;

// A blank is a space, a tab, or the double-byte ideographic space, whose bytes are joined high
// byte first. p[1] is read only when p[0] is neither space nor tab, so the text must be
// NUL-terminated.
bool IsBlankAt(const char* p) {
  if (*p == ' ' || *p == '\t') return true;
  auto b0 = static_cast<unsigned char>(p[0]);
  auto b1 = static_cast<unsigned char>(p[1]);
  return (b0 << 8 | b1) == dbcs::kIdeographicSpace;
}

// Steps over whole characters, so a trail byte is never tested as a blank; stops at the NUL.
const char* SkipBlanks(const char* p) {
  while (*p != '\0' && IsBlankAt(p)) p = NextChar(p);
  return p;
}

// A case label: a letter, a digit or a mark such as '-' or '='; not a byte
// that the frame syntax itself uses.
bool IsCaseLabel(char c) {
  // Control bytes, the space, DEL and every byte of 0x80 or above are refused whether char is
  // signed or not, so no double-byte character can serve as a label.
  if (c <= ' ' || c >= 0x7F) return false;
  return std::strchr("[]()<>{}:;,\"\\", c) == nullptr;
}

// Steps by character, so a trail byte that equals |c| does not count as a match.
bool Contains(const char* begin, const char* end, char c) {
  for (const char* p = begin; p < end; p = NextChar(p))
    if (*p == c) return true;
  return false;
}

// Two names match when their first three letters are equal and their fourth letters agree after
// 'n' and 'l' are read as 's'. So "vt1n", "vt1l" and "vt1s" all match each other, but "vt1p"
// matches none of them.
bool SameCategory(const char* a, const char* b) {
  auto fourth = [](char c) { return (c == 'n' || c == 'l') ? 's' : c; };
  return std::strncmp(a, b, 3) == 0 && fourth(a[3]) == fourth(b[3]);
}

// Text codes are negated text offsets, so texts - x points at the text. Two text codes match when
// their strings are equal, even at different offsets: -12 and -30 match when offsets 12 and 30
// hold the same word. Any other pair matches only when the values are equal.
bool EqualCode(int16_t x, int16_t y, const char* texts) {
  if (IsTextCode(x) && IsTextCode(y)) return std::strcmp(texts - x, texts - y) == 0;
  return x == y;
}

bool EqualCodes(const int16_t* a, const int16_t* b, int n, const char* texts) {
  for (int i = 0; i < n; ++i)
    if (!EqualCode(a[i], b[i], texts)) return false;
  return true;
}

// Items match when their label, category, form and both mark bytes are equal and their codes match
// one by one. Their particle texts must also agree: either both are missing (offset below 0) or
// both hold the same bytes.
bool EqualItems(const DictFeatureItem& a, const DictFeatureItem& b, const int16_t* codes,
                const char* texts) {
  if (a.label != b.label || a.category != b.category || a.form != b.form ||
      a.a_marks != b.a_marks || a.b_marks != b.b_marks)
    return false;
  if (!EqualCodes(codes + a.first_code, codes + b.first_code, DictItemCodeCount(a),
                  texts))
    return false;
  if ((a.text < 0) != (b.text < 0)) return false;
  return a.text < 0 || std::strcmp(texts + a.text, texts + b.text) == 0;
}

// Compares what item sharing depends on: attribute word 1, the flag byte, the reading's own
// feature codes and every feature item in order. Weight, category and translations are not part of
// the comparison.
bool EqualFrames(const DictReading& a, const DictReading& b, const DictFeatureItem* items,
                 const int16_t* codes, const char* texts) {
  if (a.attr1 != b.attr1 || a.flag_byte != b.flag_byte || a.code_count != b.code_count ||
      a.item_count != b.item_count)
    return false;
  if (!EqualCodes(codes + a.first_code, codes + b.first_code, a.code_count, texts))
    return false;
  for (int i = 0; i < a.item_count; ++i)
    if (!EqualItems(items[a.first_item + i], items[b.first_item + i], codes, texts))
      return false;
  return true;
}

// Marks of a frame after ":": bit for byte 3 (a) or byte 4 (b).
bool FrameMark(char c, uint8_t* a, uint8_t* b) {
  switch (c) {
    case '!':
      *a |= 0x40;
      return true;
    case '%':
      *a |= 0x80;
      return true;
    case 'x':
      *a |= 0x10;
      return true;
    case '?':
      *a |= 0x20;
      return true;
    case '$':
      *b |= 0x80;
      return true;
    case '+':
      *b |= 0x40;
      return true;
    case '-':
      *b |= 0x10;
      return true;
    case '=':
      *b |= 0x20;
      return true;
    default:
      return false;
  }
}

// The failure of a frame or of the whole reading.
enum class Outcome { kOk, kFail, kNoRoom };

// What is reported of a word list in brackets inside a case frame.
struct BracketTexts {
  const char* unclosed;  // error: no close mark before the frame's end
  const char* too_many;  // error
  const char* empty;     // warning
};

// One reading text being compiled.
class ReadingCompiler {
 public:
  // Each limit is the smaller of the caller's capacity and what one record can hold, and every
  // append checks against these limits rather than the raw capacities.
  ReadingCompiler(DictReading* reading, EntryCompileArea* area)
      : reading_(reading), area_(area) {
    item_limit_ = std::min(area->item_capacity, kMaxDictRecordItems);
    code_limit_ = std::min(area->code_capacity, kMaxDictRecordItems);
    text_limit_ = std::min(area->text_capacity, kMaxDictRecordBody);
  }

  Outcome HeadFields(const char* text, const char** rest);
  int Frames(const char* p, Outcome* outcome);

 private:
  void Report(int level, const char* place, const char* message) {
    g_report(level, place, message);
  }

  const char* Field(const char* p, const char** end);
  void Weight(const char** p);
  void Category(const char* begin, const char* end);
  void Flags(const char* begin, const char* end);
  void Attributes(const char* begin, const char* end);
  const char* Inflection(const char* p);
  Outcome Translation(const char* open, const char* close);
  Outcome Words(const char* begin, const char* end, int max_words, int* count,
                bool* too_many);
  Outcome BracketWords(const char* open, const char* first, char close_mark,
                       const char* frame_end, const BracketTexts& texts,
                       const char** next);
  Outcome Frame(const char** at);

  int32_t AddText(const char* bytes, size_t n);
  int32_t FindText(const char* bytes, size_t n) const;
  int32_t AddUnescaped(const char* begin, const char* end);
  // Fails without writing when the code limit is reached; callers turn that into kNoRoom.
  bool AddCode(int16_t code) {
    if (area_->code_count >= code_limit_) return false;
    area_->codes[area_->code_count++] = code;
    return true;
  }

  DictReading* reading_;
  EntryCompileArea* area_;
  int32_t item_limit_;
  int32_t code_limit_;
  int32_t text_limit_;
  // The conjugation row found by Inflection, or 0 when there is none. Translation matches the
  // first text's ending against this row, so Inflection must run before it.
  int conj_row_ = 0;
};

// The field from |p| up to its ":"; null (reported) when there is no ":".
const char* ReadingCompiler::Field(const char* p, const char** end) {
  *end = FindUnescaped(p, ':');
  if (*end == nullptr) {
    Report(kEntryReportError, p, "The format is wrong.)");
    return nullptr;
  }
  return p;
}

// The weight is a single letter placed directly before the category, with no ":" between them. An
// unknown letter leaves ' ' with a warning but is still stepped over. A ':' or NUL also warns but
// stays in place, so the category field after it comes out empty.
void ReadingCompiler::Weight(const char** p) {
  char c = **p;
  reading_->weight = ' ';
  if (c != '\0' && c != ':' && IsPosSubclassLetter(c)) {
    reading_->weight = c;
  } else {
    Report(kEntryReportWarning, *p, "Code of weight is incorrect");
  }
  if (c != '\0' && c != ':') *p = NextChar(*p);
}

// The name buffer starts zeroed, so a field shorter than 3 or longer than 4 bytes leaves name[0]
// at NUL. Such a field is handled like an unknown name: it gets a warning and the category "nous".
void ReadingCompiler::Category(const char* begin, const char* end) {
  auto n = static_cast<size_t>(end - begin);
  char name[kPosNameSize] = {};
  if (n >= 3 && n <= 4) std::memcpy(name, begin, n);
  if (name[0] == '\0' || !IsPosCategoryName(name)) {
    Report(kEntryReportWarning, begin, "SWC code is incorrect");
    std::memcpy(name, "nous", kPosNameSize);
  }
  std::memcpy(reading_->category, name, kPosNameSize);
}

// Flag letters go to attribute word 2, the extra bits to attribute word 1 and the position to
// flag_byte. A field longer than kMaxFlagField is not parsed at all: error keeps its non-null
// value, the error is reported and all three values stay 0.
void ReadingCompiler::Flags(const char* begin, const char* end) {
  auto n = static_cast<size_t>(end - begin);
  char letters[kMaxFlagField + 1];
  uint32_t flags = 0;
  uint32_t extra = 0;
  int position = 0;
  const char* error = begin;
  if (n <= kMaxFlagField) {
    std::memcpy(letters, begin, n);
    letters[n] = '\0';
    error = ParseDictFlags(letters, &flags, &position, &extra);
  }
  if (error != nullptr)
    Report(kEntryReportError, begin, "This DICTIONARY FLAG is illegal.");
  // The extra bits (D, Y, Q and the marks) share attribute word 1 with the
  // attribute letters, whose bits lie above them.
  reading_->attr2 = static_cast<int32_t>(flags);
  // This is a plain assignment, and Attributes ORs its bits in afterwards, so Flags must run
  // before Attributes.
  reading_->attr1 = static_cast<int32_t>(extra);
  reading_->flag_byte = static_cast<uint8_t>(position);
}

// Uses the same length limit and error report as Flags. The parsed bits are ORed into attribute
// word 1 on top of the extra bits from Flags, and an overlong field adds nothing because bits
// stays 0.
void ReadingCompiler::Attributes(const char* begin, const char* end) {
  auto n = static_cast<size_t>(end - begin);
  char letters[kMaxFlagField + 1];
  uint32_t bits = 0;
  const char* error = begin;
  if (n <= kMaxFlagField) {
    std::memcpy(letters, begin, n);
    letters[n] = '\0';
    error = ParseAttrLetters(letters, &bits);
  }
  if (error != nullptr)
    Report(kEntryReportError, begin, "This DICTIONARY FLAG is illegal.");
  reading_->attr1 |= static_cast<int32_t>(bits);
}

// Reads the conjugation class (and the ending code of a verb class) at |p|;
// gives the place from which the translation's "{" is looked for.
const char* ReadingCompiler::Inflection(const char* p) {
  // Cleared first, so a reading without a valid class has its endings matched against row 0.
  conj_row_ = 0;
  if (*p == '{') {
    Report(kEntryReportWarning, p, "Type of inflection must be appointed here");
    return p;
  }
  int row = ConjCodeIndex(p);
  // On an unknown code, p is returned unchanged, and the search for "{" starts there.
  if (row < 0) {
    Report(kEntryReportError, p, InflectionIllegalMessage());
    return p;
  }
  conj_row_ = row;
  reading_->conj_class = static_cast<uint8_t>(row);
  // A two-letter adjective class such as "AH" is skipped whole.
  if (p[0] == 'A') return p + 2;
  // For a verb class such as "VHSS", the last two letters are the imperative/passive code. They
  // become ending_code when the first of them is in the list; otherwise both go to the hook at
  // level 3. In both cases all four letters are skipped.
  if (p[0] == 'V') {
    // ConjCodeIndex saw the "{" at index 4, so both letters are there.
    if (std::strchr("0IGLHJFDBS", p[2]) == nullptr) {
      char letters[3] = {p[2], p[3], '\0'};
      g_report(kEntryReportFormat, "imperative/passive '%s' is not correct", letters);
    } else {
      reading_->ending_code = static_cast<uint8_t>(EndingCodeValue(p + 2));
    }
    return p + 4;
  }
  // Any other code, such as a blank or "z", is one character long.
  return *p == '\0' ? p : NextChar(p);
}

// Scans the NUL-separated texts after the headword, one by one, for a string with exactly these n
// bytes. Translations and particles are candidates too, so a quoted word can reuse any of them.
// Requires text_length > 0, which CompileDictEntry checks.
int32_t ReadingCompiler::FindText(const char* bytes, size_t n) const {
  // Offset 0 is the headword and stays out: its negated offset would be 0.
  int32_t at = static_cast<int32_t>(std::strlen(area_->texts)) + 1;
  while (at < area_->text_length) {
    auto len = static_cast<size_t>(std::strlen(area_->texts + at));
    if (len == n && std::memcmp(area_->texts + at, bytes, n) == 0) return at;
    at += static_cast<int32_t>(len) + 1;
  }
  return -1;
}

// Appends |n| bytes and a NUL; the offset, or -1 when there is no room.
int32_t ReadingCompiler::AddText(const char* bytes, size_t n) {
  // Needs room for the bytes plus their NUL; when there is not enough, nothing changes.
  if (static_cast<size_t>(text_limit_ - area_->text_length) < n + 1) return -1;
  int32_t at = area_->text_length;
  std::memcpy(area_->texts + at, bytes, n);
  area_->texts[at + static_cast<int32_t>(n)] = '\0';
  area_->text_length += static_cast<int32_t>(n) + 1;
  return at;
}

// Appends the text between |begin| and |end| without its escaping
// backslashes; the offset, or -1 when there is no room.
int32_t ReadingCompiler::AddUnescaped(const char* begin, const char* end) {
  // Writes at the current end but raises text_length only after the whole text fits, so a -1
  // leaves the length as it was. A backslash is dropped and the next character is copied whole:
  // "a\:b" becomes "a:b". A backslash in the last position warns and ends the text.
  int32_t at = area_->text_length;
  int32_t n = 0;
  bool blank = false;
  for (const char* p = begin; p < end;) {
    if (*p == '\\') {
      if (p + 1 >= end) {
        Report(kEntryReportWarning, p, "String ended with a escape symbol");
        break;
      }
      ++p;
    }
    // Clamped to |end|, so a lead byte in the last position does not copy past the range.
    const char* next = std::min(NextChar(p), end);
    // Only plain spaces count toward the warning about repeated blanks.
    bool is_blank = *p == ' ';
    if (is_blank && blank) Report(kEntryReportWarning, p, "Two or more space characters");
    blank = is_blank;
    if (at + n + (next - p) + 1 > text_limit_) return -1;
    std::memcpy(area_->texts + at + n, p, static_cast<size_t>(next - p));
    n += static_cast<int32_t>(next - p);
    p = next;
  }
  area_->texts[at + n] = '\0';
  area_->text_length = at + n + 1;
  return at;
}

// The translation between the braces at |open| and |close|.
Outcome ReadingCompiler::Translation(const char* open, const char* close) {
  const char* begin = open + 1;
  // A ";" found after the closing brace belongs to the frames, not to this translation, hence the
  // comparison with close.
  const char* semi = FindUnescaped(begin, ';');
  const char* first_end = (semi != nullptr && semi < close) ? semi : close;

  // The first text is kept without its class's ending.
  int32_t whole = AddUnescaped(begin, first_end);
  if (whole < 0) return Outcome::kNoRoom;
  char* text = area_->texts + whole;
  static char stem[kMaxDictRecordBody + 1];
  // ConjEndingMatches gives 1 when the first text ends the way the class in conj_row_ requires,
  // and it then writes the stem. The stem replaces the text in place and the area is shortened to
  // fit it. Otherwise the whole text is kept and an error is reported.
  if (ConjEndingMatches(conj_row_, text, stem, sizeof stem) == 1) {
    auto n = std::strlen(stem);
    std::memcpy(text, stem, n + 1);
    area_->text_length = whole + static_cast<int32_t>(n) + 1;
  } else {
    Report(kEntryReportError, begin, InflectionDisagreesMessage());
  }
  reading_->translation = static_cast<int16_t>(whole);
  // Taken from the stored text, which is the stem whenever an ending was cut.
  reading_->final_class = static_cast<uint8_t>(LastSyllableFinal(text));

  // Without a ";", both translation fields point at the same text.
  reading_->translation2 = reading_->translation;
  if (first_end != close) {
    int32_t second = AddUnescaped(first_end + 1, close);
    if (second < 0) return Outcome::kNoRoom;
    reading_->translation2 = static_cast<int16_t>(second);
  }
  return Outcome::kOk;
}

// Every field except the weight ends at an unescaped ':'. A missing ':' or brace fails the
// reading. A bad value inside a field is only reported through the hook, and reading continues.
// |*rest| is set only once both braces are found.
Outcome ReadingCompiler::HeadFields(const char* text, const char** rest) {
  const char* p = text;
  const char* end = nullptr;
  Weight(&p);
  if (Field(p, &end) == nullptr) return Outcome::kFail;
  Category(p, end);
  p = end + 1;
  if (Field(p, &end) == nullptr) return Outcome::kFail;
  Flags(p, end);
  p = end + 1;
  if (Field(p, &end) == nullptr) return Outcome::kFail;
  Attributes(p, end);
  p = end + 1;
  if (Field(p, &end) == nullptr) return Outcome::kFail;
  // first_code and code_count bound the reading's own feature codes, which EqualFrames compares.
  reading_->first_code = static_cast<uint8_t>(area_->code_count);
  int count = 0;
  bool too_many = false;
  // If there are more than kMaxDictRecordItems words, Words removes all of their codes and still
  // returns kOk, so the reading keeps no feature codes.
  Outcome words = Words(p, end, kMaxDictRecordItems, &count, &too_many);
  if (words != Outcome::kOk) return words;
  reading_->code_count = static_cast<uint8_t>(area_->code_count - reading_->first_code);
  p = Inflection(end + 1);

  // The brace is searched for from wherever Inflection stopped, so any text between the class code
  // and "{" is skipped.
  const char* open = FindUnescaped(p, '{');
  if (open == nullptr) {
    Report(kEntryReportError, p, "No translation is specified");
    return Outcome::kFail;
  }
  const char* close = FindUnescaped(open + 1, '}');
  if (close == nullptr) {
    Report(kEntryReportError, open, "Translation must be surrounded by { }");
    return Outcome::kFail;
  }
  Outcome translation = Translation(open, close);
  *rest = close + 1;
  return translation;
}

// Reads comma-separated words between |begin| and |end| and appends their
// codes.  |count| gets the number of words written (known or not);
// |too_many| is set, and nothing appended, when there are more than
// |max_words|.
Outcome ReadingCompiler::Words(const char* begin, const char* end, int max_words,
                               int* count, bool* too_many) {
  // Snapshots, so that an overlong list can be undone as a whole.
  int32_t codes_before = area_->code_count;
  int32_t texts_before = area_->text_length;
  *count = 0;
  *too_many = false;
  for (const char* p = begin; p < end;) {
    while (p < end && IsBlankAt(p)) p = NextChar(p);
    if (p >= end) break;
    const char* word = p;
    const char* word_end = nullptr;
    bool quoted = *p == '"';
    bool closed = false;
    // A quoted word runs to its closing quote; anything after that quote, up to the comma, is
    // ignored.
    if (quoted) {
      for (p = NextChar(p); p < end && *p != '"'; p = NextChar(p)) {
      }
      closed = p < end;
      word_end = p;
    }
    while (p < end && *p != ',') p = NextChar(p);
    // An unquoted word loses trailing spaces and tabs; together with the leading skip, "a, ,b"
    // gives two words.
    if (!quoted) {
      word_end = p;
      while (word_end > word && (word_end[-1] == ' ' || word_end[-1] == '\t')) --word_end;
    }
    if (p < end) ++p;                // the comma
    if (word_end == word) continue;  // nothing between two commas

    // Overflow removes every code and text this call appended and reports nothing here; the caller
    // decides what too_many means.
    if (++*count > max_words) {
      *too_many = true;
      area_->code_count = codes_before;
      area_->text_length = texts_before;
      return Outcome::kOk;
    }
    int16_t code = 0;
    // An unclosed quote is counted but appends nothing.
    if (quoted && !closed) {
      Report(kEntryReportWarning, word,
             "Specification of word must be surroound by \"\"");
    } else if (quoted) {
      // n leaves out both quotes: word points at the opening quote and word_end at the closing
      // one, so "\"ab\"" gives n = 2.
      auto n = static_cast<size_t>(word_end - word - 1);
      int32_t at = FindText(word + 1, n);
      if (at < 0) at = AddText(word + 1, n);
      if (at < 0) return Outcome::kNoRoom;
      // FindText never returns offset 0 and AddText appends at a length above 0, so a quoted
      // word's code is always negative and never the 0 that means no code.
      code = static_cast<int16_t>(-at);
    } else {
      auto n = static_cast<size_t>(word_end - word);
      char name[kMaxSymbolName + 1];
      // A name longer than kMaxSymbolName keeps code 0 and is reported as undefined, just like an
      // unknown symbol.
      if (n <= kMaxSymbolName) {
        std::memcpy(name, word, n);
        name[n] = '\0';
        code = static_cast<int16_t>(SymbolToCode(name));
      }
      if (code == 0)
        Report(kEntryReportWarning, word, "There is no such FEATURE defined");
    }
    // A code of 0 is counted but not appended.
    if (code != 0 && !AddCode(code)) return Outcome::kNoRoom;
  }
  return Outcome::kOk;
}

// The words from |first| up to the |close_mark| of the bracket opened at
// |open|, which must close before |frame_end| (null: the frame does not
// close); on success |*next| is behind the close mark.
Outcome ReadingCompiler::BracketWords(const char* open, const char* first,
                                      char close_mark, const char* frame_end,
                                      const BracketTexts& texts, const char** next) {
  const char* close = FindUnescaped(open + 1, close_mark);
  // The close mark must come before the frame's ']', so a ')' or '>' belonging to a later frame is
  // not taken. If the frame has no ']', any close mark is accepted here.
  if (close == nullptr || (frame_end != nullptr && close >= frame_end)) {
    Report(kEntryReportError, open, texts.unclosed);
    return Outcome::kFail;
  }
  int count = 0;
  bool too_many = false;
  // If there are more than kMaxFrameWords words, the frame fails, and Words has already removed
  // the list's codes.
  Outcome words = Words(first, close, kMaxFrameWords, &count, &too_many);
  if (words != Outcome::kOk) return words;
  if (too_many) {
    Report(kEntryReportError, open, texts.too_many);
    return Outcome::kFail;
  }
  // An empty list only warns; the frame carries on.
  if (count == 0) Report(kEntryReportWarning, open, texts.empty);
  *next = close + 1;
  return Outcome::kOk;
}

// One case frame at |*at|; on success |*at| moves behind it and one feature
// item is appended.
Outcome ReadingCompiler::Frame(const char** at) {
  // Reads one frame from left to right: an optional "(", then "[", the label, a word list, the
  // category, a feature list, marks and "]", then an optional form letter with a braced particle,
  // then ")". Every failure returns before the item is stored, and Frames undoes the codes and
  // texts already appended.
  const char* p = *at;
  bool omissible = *p == '(';
  if (omissible) p = SkipBlanks(p + 1);
  if (*p != '[') {
    Report(kEntryReportError, p, "CASE must be surrounded by [ ]");
    return Outcome::kFail;
  }
  ++p;
  DictFeatureItem item = {};
  if (!IsCaseLabel(*p)) {
    Report(kEntryReportError, p, "CASE LABEL is incorrect");
    return Outcome::kFail;
  }
  item.label = *p++;
  // The item's codes start here: first the word list's codes, then the feature list's, and Frame
  // counts the two separately.
  item.first_code = static_cast<uint8_t>(area_->code_count);

  int32_t a_start = area_->code_count;
  // The word and feature lists must close inside the frame.
  const char* frame_end = FindUnescaped(p, ']');
  if (*p == '(') {
    static constexpr BracketTexts kWordTexts = {
        "You have to surrounde word by ( )  within [ ]", "Too many words in ( )",
        "You put nothing between ( and )"};
    Outcome words = BracketWords(p, p + 1, ')', frame_end, kWordTexts, &p);
    if (words != Outcome::kOk) return words;
  }
  int32_t a_codes = area_->code_count - a_start;

  // The category letter must follow the label or word list directly. Otherwise it is estimated
  // from the label with a warning, and a label that gives no estimate fails the frame.
  if (ascii::IsAlnum(*p)) {
    item.category = *p++;
  } else {
    char estimated = PosLetterClass(item.label);
    if (estimated == 0) {
      Report(kEntryReportError, p, "CASE CATEGORY can not be estimated");
      return Outcome::kFail;
    }
    Report(kEntryReportWarning, p, "CASE CATEGORY is omitted");
    item.category = estimated;
  }

  uint8_t signs = 0;
  int32_t b_start = area_->code_count;
  if (*p == '<') {
    const char* q = p + 1;
    // A '+' or '-' directly after '<' marks every feature in the list as positive or negative and
    // is not read as a word.
    if (*q == '+') {
      signs = kItemPositiveFeatures;
      ++q;
    } else if (*q == '-') {
      signs = kItemNegativeFeatures;
      ++q;
    }
    static constexpr BracketTexts kFeatureTexts = {"FEATURE must be surrounded by < >",
                                                   "Too many FEATURES in < >",
                                                   "No FEATURE in < >"};
    Outcome words = BracketWords(p, q, '>', frame_end, kFeatureTexts, &p);
    if (words != Outcome::kOk) return words;
  }
  int32_t b_codes = area_->code_count - b_start;

  uint8_t a_marks = 0;
  uint8_t b_marks = 0;
  // Marks run up to the ']'; unknown ones give a warning and are skipped.
  if (*p == ':') {
    for (++p; *p != '\0' && *p != ']'; p = NextChar(p))
      if (!FrameMark(*p, &a_marks, &b_marks))
        Report(kEntryReportWarning, p, "Information for specification is incorrect");
  }
  if (*p != ']') {
    Report(kEntryReportError, p, "CASE must be surrounded by [ ]");
    return Outcome::kFail;
  }
  p = SkipBlanks(p + 1);

  // A form letter is one byte directly before "{" and must not be one of the listed frame bytes.
  // Without a "{" right after it, no particle is read and p stays where it is.
  char form_letter = '\0';
  const char* q = p;
  if (*q != '\0' && q[1] == '{' && std::strchr("{[(<)", *q) == nullptr)
    form_letter = *q++;
  item.text = -1;
  // The form defaults to VerbFormIndex of NUL; a letter replaces it only when VerbFormIndex gives
  // it an index.
  int form = VerbFormIndex('\0');
  if (*q == '{') {
    const char* close = FindUnescaped(q + 1, '}');
    if (close == nullptr) {
      Report(kEntryReportError, q, ParticleNotClosedMessage());
      return Outcome::kFail;
    }
    // A ']' or '>' inside the braces stays in the text, with a warning.
    if (Contains(q + 1, close, ']') || Contains(q + 1, close, '>'))
      Report(kEntryReportWarning, q, "You used > ] before }");
    int32_t text = AddUnescaped(q + 1, close);
    if (text < 0) return Outcome::kNoRoom;
    item.text = static_cast<int16_t>(text);
    if (form_letter != '\0') {
      int index = VerbFormIndex(form_letter);
      // The particle should end the way the form requires; an unknown letter or a mismatch only
      // warns, and the text is kept.
      if (index < 0 || MatchConjEnding(index, area_->texts + text) == 0)
        Report(kEntryReportWarning, q, "Okuri may be incorrect");
      if (index >= 0) form = index;
    }
    p = close + 1;
  }
  // The closing ")" of an omissible frame may come after blanks.
  if (omissible) {
    p = SkipBlanks(p);
    if (*p != ')') {
      Report(kEntryReportError, p, "Omitted specification must be surrounded by ( )");
      return Outcome::kFail;
    }
    ++p;
  }

  // Checked last, after codes and texts were appended; Frames undoes those when this returns
  // kNoRoom.
  if (area_->item_count >= item_limit_) return Outcome::kNoRoom;
  // The form byte ORs the form index with the sign bits and the omissible bit. Each mark byte
  // holds its word count in the low four bits and FrameMark's bits above them.
  item.form = static_cast<uint8_t>(form | signs | (omissible ? kItemOmissible : 0));
  item.a_marks = static_cast<uint8_t>(a_codes | a_marks);
  item.b_marks = static_cast<uint8_t>(b_codes | b_marks);
  area_->items[area_->item_count++] = item;
  *at = p;
  return Outcome::kOk;
}

// Compiles frames from |p| to the end of the text; gives their number.
int ReadingCompiler::Frames(const char* p, Outcome* outcome) {
  // Each frame is compiled after a snapshot of the three counters. A failing frame is undone and
  // ends the list, and the frames before it are kept. Only kNoRoom is passed up; kFail has already
  // been reported and just stops the count.
  int count = 0;
  *outcome = Outcome::kOk;
  for (;;) {
    p = SkipBlanks(p);
    if (*p == '\0') break;
    // Text in "<...>" between frames is stepped over without being read; an unclosed one ends the
    // frames with an error.
    if (*p == '<') {
      const char* close = FindUnescaped(p + 1, '>');
      if (close == nullptr) {
        Report(kEntryReportError, p,
               "Information about prepositon must be surround by< >");
        break;
      }
      p = close + 1;
      continue;
    }
    int32_t items = area_->item_count;
    int32_t codes = area_->code_count;
    int32_t texts = area_->text_length;
    Outcome frame = Frame(&p);
    if (frame != Outcome::kOk) {
      area_->item_count = items;
      area_->code_count = codes;
      area_->text_length = texts;
      if (frame == Outcome::kNoRoom) *outcome = frame;
      break;
    }
    ++count;
  }
  return count;
}

}  // namespace

// Null installs IgnoreReport, so g_report is never null.
EntryReportHook SetEntryReportHook(EntryReportHook hook) {
  EntryReportHook previous = g_report;
  g_report = hook != nullptr ? hook : IgnoreReport;
  return previous;
}

// A backslash skips the next character whole, double-byte or not, and a backslash in the last
// position gives null. Stepping with NextChar keeps a trail byte from matching |c|.
const char* FindUnescaped(const char* text, char c) {
  for (const char* p = text; *p != '\0';) {
    if (*p == '\\') {
      if (p[1] == '\0') return nullptr;
      p = NextChar(p + 1);
    } else if (*p == c) {
      return p;
    } else {
      p = NextChar(p);
    }
  }
  return nullptr;
}

// Walks to the start of the last character. A single byte, or a lead byte with nothing after it,
// gives 1; a whole double-byte character is passed to OpenSyllableVowel.
int LastSyllableFinal(const char* text) {
  if (text[0] == '\0') return 0;
  const char* last = text;
  for (const char* p = text; *p != '\0'; p = NextChar(p)) last = p;
  if (!dbcs::IsLeadByte(last[0]) || last[1] == '\0') return 1;
  return OpenSyllableVowel(last);
}

// Consecutive readings with the same weight and matching categories form a group named after the
// index of its first reading. If readings 1 and 2 each match the reading before them, all three
// get group 0; if reading 2 does not match, it starts group 2.
void GroupReadings(DictReading* readings, int32_t readingIndex,
                   const DictFeatureItem* items, const int16_t* codes,
                   const char* texts) {
  DictReading& r = readings[readingIndex];
  r.group = static_cast<uint8_t>(readingIndex);
  if (readingIndex > 0) {
    const DictReading& previous = readings[readingIndex - 1];
    if (previous.weight == r.weight && SameCategory(previous.category, r.category))
      r.group = previous.group;
  }
  r.frame_rep = static_cast<uint8_t>(readingIndex);
  // Looks back only within the group, nearest reading first, and the first reading with equal
  // frames wins.
  for (int32_t j = readingIndex - 1; j >= r.group; --j) {
    if (EqualFrames(readings[j], r, items, codes, texts)) {
      r.frame_rep = readings[j].frame_rep;
      // Only first_item is copied, because EqualFrames already required the same item count.
      r.first_item = readings[j].first_item;
      break;
    }
  }
}

Status CompileDictEntry(CompiledReadingText text, DictReading* readings,
                        int32_t readingIndex, EntryCompileArea* area) {
  // readingIndex must also stay below kMaxDictRecordItems, the most readings a record can hold.
  if (text == nullptr || readings == nullptr || area == nullptr || readingIndex < 0 ||
      readingIndex >= kMaxDictRecordItems)
    return status::kBadArgument;
  // An empty text area has no headword, and FindText needs one to keep offset 0 out of reach.
  if (area->text_length <= 0) return status::kBadArgument;
  // A snapshot for undoing everything this reading appends if it fails.
  const EntryCompileArea before = *area;
  DictReading* reading = &readings[readingIndex];
  // The reading starts zeroed, so any field the head steps leave unset stays 0.
  std::memset(reading, 0, sizeof *reading);
  ReadingCompiler compiler(reading, area);

  const char* frames = nullptr;
  Outcome head = compiler.HeadFields(text, &frames);
  // kFail becomes kEntryNotCompiled; in both cases nothing stays in the area.
  if (head != Outcome::kOk) {
    *area = before;
    return head == Outcome::kNoRoom ? status::kNoRoom : kEntryNotCompiled;
  }
  reading->first_item = static_cast<uint8_t>(area->item_count);
  // Marks where this reading's frame codes and texts begin, after its feature codes and
  // translations.
  int32_t frame_codes = area->code_count;
  int32_t frame_texts = area->text_length;
  Outcome outcome = Outcome::kOk;
  // A frame that fails with kFail still ends in status OK, with only the frames read before it.
  int count = compiler.Frames(frames, &outcome);
  if (outcome == Outcome::kNoRoom) {
    *area = before;
    return status::kNoRoom;
  }
  reading->item_count = static_cast<uint8_t>(count);

  uint8_t own_items = reading->first_item;
  // Grouping runs after the frames, so that EqualFrames can see this reading's own items.
  GroupReadings(readings, readingIndex, area->items, area->codes, area->texts);
  if (reading->first_item != own_items) {
    // The frames equal an earlier reading's: drop this reading's copies.
    area->item_count = own_items;
    area->code_count = frame_codes;
    area->text_length = frame_texts;
  }
  return status::kOk;
}
