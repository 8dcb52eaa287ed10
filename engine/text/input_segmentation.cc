#include "engine/text/input_segmentation.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/units/translation_unit.h"
#include "lexicon/base/char_class.h"
#include "lexicon/lookup/code_tokens.h"
#include "platform/ascii.h"
#include "platform/dbcs.h"

namespace {

// Bits of the pass state.
constexpr uint16_t kInParen = 0x0001;
constexpr uint16_t kInBrace = 0x0002;
constexpr uint16_t kInBracket = 0x0004;
constexpr uint16_t kInDash = 0x0010;
constexpr uint16_t kSingleQuoteOpen = 0x0020;
constexpr uint16_t kDoubleQuoteOpen = 0x0040;
constexpr uint16_t kInWord = 0x0100;
constexpr uint16_t kAfterS = 0x0200;
constexpr uint16_t kAfterOpenQuote = 0x0400;
constexpr uint16_t kAfterCloseQuote = 0x0800;
constexpr uint16_t kAfterSegmentEnd = 0x1000;
constexpr uint16_t kWordBits = 0x1F00;  // inside a word .. after a segment end
constexpr uint16_t kInEscapedBracket = 0x4000;
constexpr uint16_t kInNoTranslateSegment = 0x8000;

constexpr int16_t kRangeKindPhrase = 5;
constexpr int16_t kUnitAttribute = 3;

enum class MarkShape {
  kDashRun,        // two or more '-'
  kChar,           // one byte
  kCharThenBreak,  // one byte followed by a separator or an escape close
  kEscape,         // a backslash and one byte
  kEscapeThenBreak,
};

struct BracketRow {
  char open;  // the byte of the mark (after the backslash for escapes)
  char close;
  MarkShape open_shape;
  MarkShape close_shape;
  int16_t range_class;
  uint16_t bits;  // set at open, cleared when the row's last range closes
  uint16_t close_needs;
  uint16_t open_refused;
  uint16_t close_refused;
  int16_t kind;
  uint16_t flags;
  bool counts_word;  // a closed "(", "[" or "{" counts one more word
};

constexpr BracketRow kBracketRows[] = {
    {'-', '-', MarkShape::kDashRun, MarkShape::kDashRun, 0x0020, kInDash, kInDash, 0xc010,
     0xc000, 5, 0, false},
    {'(', ')', MarkShape::kChar, MarkShape::kCharThenBreak, 0x0010, kInParen, kInParen,
     0xc100, 0xc000, 5, 0x8000, true},
    {'[', ']', MarkShape::kChar, MarkShape::kCharThenBreak, 0x0004, kInBracket,
     kInBracket, 0xc100, 0xc000, 5, 0x8000, true},
    {'{', '}', MarkShape::kChar, MarkShape::kCharThenBreak, 0x0008, kInBrace, kInBrace,
     0xc100, 0xc000, 5, 0x8000, true},
    {'{', '}', MarkShape::kEscape, MarkShape::kEscapeThenBreak, 0x4080, 0, 0, 0xc000,
     0xc000, 5, 0, false},
    {'[', ']', MarkShape::kEscape, MarkShape::kEscape, 0x4100, kInEscapedBracket,
     kInEscapedBracket, 0xc000, 0x8000, 4, kRangeNoTranslation, false},
};
constexpr int kBracketRowCount = sizeof kBracketRows / sizeof kBracketRows[0];

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsSeparator(char c) { return (CharClass(c) & kDelimiterMask) != 0; }
using ascii::IsDigit;
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsQuote(char c) { return c == '"' || c == '\'' || c == '`'; }
bool IsCloseBracket(char c) { return c == ')' || c == ']' || c == '}'; }

// "\]" or "\}".
bool IsEscapeClose(const char* p) { return p[0] == '\\' && (p[1] == ']' || p[1] == '}'); }

class Segmenter {
 public:
  Segmenter(const char* text, int32_t length, UnitRange* ranges)
      : text_(text), length_(length), ranges_(ranges) {}

  int32_t Run(int32_t unit_type, const SegmentTable* table);

 private:
  bool Full() const { return count_ >= kMaxRanges; }
  char At(int32_t p) const { return p >= 0 && p < length_ ? text_[p] : '\0'; }
  // The typographic quote CP949 holds at |p| (two bytes: 0xA1 and one of
  // these), read as its ASCII twin.
  static constexpr unsigned char kCurlyOpenSingle = 0xAE;
  static constexpr unsigned char kCurlyCloseSingle = 0xAF;
  static constexpr unsigned char kCurlyOpenDouble = 0xB0;
  static constexpr unsigned char kCurlyCloseDouble = 0xB1;
  bool CurlyAt(int32_t p, unsigned char trail) const {
    return static_cast<unsigned char>(At(p)) == 0xA1 &&
           static_cast<unsigned char>(At(p + 1)) == trail;
  }

  int32_t OpenRange(int32_t start, int16_t range_class, int16_t kind, uint16_t flags,
                    int16_t segment, int32_t mark_position, int32_t mark_length);
  void Finish(UnitRange* r, int32_t position, int32_t mark_length, int16_t close_class);
  void CloseRange(int16_t range_class, int32_t position, int32_t mark_length);
  void EndWord();
  bool KindFourOpen() const;

  void CloseSegments(int32_t position);
  void OpenSegments(int32_t position);
  // Each returns the bytes consumed, 0 when it does not match.
  int32_t OpeningDoubleQuote(int32_t p);
  int32_t OpeningSingleQuote(int32_t p);
  int32_t KeepAsWritten(int32_t p, int32_t end);
  int32_t CharacterClass(int32_t p);
  int32_t CodeSpan(int32_t p);
  int32_t BraceList(int32_t p);
  int32_t NameDashes(int32_t p);
  int32_t BracketOpening(int32_t p);
  int32_t PlainBracket(int32_t p);
  int32_t ClosingDoubleQuote(int32_t p);
  int32_t ClosingSingleQuote(int32_t p);
  int32_t BracketClosing(int32_t p);
  void DropUnclosedBrackets();
  bool QuoteRefused(int32_t p) const;
  bool QuoteMayClose(int32_t after) const;
  int32_t MarkLength(MarkShape shape, char c, int32_t p) const;

  const char* text_;
  int32_t length_;
  UnitRange* ranges_;
  int32_t count_ = 0;
  const SegmentTable* table_ = nullptr;
  int32_t first_segment_ = 0;
  uint16_t state_ = 0;
  int32_t words_ = 0;
  int32_t depth_[3] = {};  // plain "(", "[", "{"
  int32_t open_single_ = 0;
  int32_t open_double_ = 0;
  int32_t row_open_[kBracketRowCount] = {};
};

int32_t Segmenter::OpenRange(int32_t start, int16_t range_class, int16_t kind,
                             uint16_t flags, int16_t segment, int32_t mark_position,
                             int32_t mark_length) {
  if (Full()) return -1;
  UnitRange& r = ranges_[count_];
  r.start = static_cast<int16_t>(start);
  r.length = -1;
  r.parent_unit = -1;
  r.own_unit = -1;
  r.flags = flags;
  r.kind = kind;
  r.segment = segment;
  r.words_at_open = static_cast<int16_t>(words_);
  r.word_count = 0;
  r.open_position = static_cast<int16_t>(mark_position);
  r.open_length = static_cast<int16_t>(mark_length);
  r.close_position = -1;
  r.close_length = -1;
  r.open_class = range_class;
  r.close_class = 0;
  return count_++;
}

void Segmenter::Finish(UnitRange* r, int32_t position, int32_t mark_length,
                       int16_t close_class) {
  r->length = static_cast<int16_t>(std::max(0, position - r->start));
  r->close_position = static_cast<int16_t>(position);
  r->close_length = static_cast<int16_t>(mark_length);
  r->word_count = static_cast<int16_t>(words_ - r->words_at_open);
  r->close_class = close_class;
  // A quoted passage takes both its quotes: the reading of a quoted word
  // ("yes", 'foo') or of the passage's own unit ("free software") carries
  // them as one.
  if (mark_length > 0 && r->word_count >= 1 && close_class == r->open_class) {
    if (r->flags == kRangeDoubleQuote) r->flags |= kRangeClosesDoubleQuote;
    if (r->flags == kRangeSingleQuote) r->flags |= kRangeClosesSingleQuote;
  }
}

// Closes the newest open range of the same nesting class, and every open range
// of a lower class on the way.  An open range of a higher class ends the search
// (unless it began right here: it is closed empty); then, with nothing matched,
// an implicit range runs from that range's start to here.
void Segmenter::CloseRange(int16_t range_class, int32_t position, int32_t mark_length) {
  int32_t nesting = range_class & kNestingMask;
  int32_t implicit_start = 0;
  int16_t words_at_open = 0;
  for (int32_t i = count_ - 1; i >= 0; --i) {
    UnitRange& r = ranges_[i];
    if (r.length != -1) continue;
    int32_t other = r.open_class & kNestingMask;
    if (other == nesting) {
      Finish(&r, position, mark_length, range_class);
      return;
    }
    if (other < nesting) {
      Finish(&r, position, 0, range_class);
      continue;
    }
    if (r.start == position) {
      Finish(&r, position, 0, range_class);
      continue;
    }
    implicit_start = r.start;
    words_at_open = r.words_at_open;
    break;
  }
  int32_t n =
      OpenRange(implicit_start, range_class, kRangeKindPhrase, 0, -1, implicit_start, 0);
  if (n < 0) return;
  ranges_[n].words_at_open = words_at_open;
  Finish(&ranges_[n], position, mark_length, range_class);
}

void Segmenter::EndWord() {
  if ((state_ & kInWord) != 0) ++words_;
  state_ &= ~(kInWord | kAfterS);
}

bool Segmenter::KindFourOpen() const {
  for (int32_t i = 0; i < count_; ++i) {
    if (ranges_[i].length == -1 && ranges_[i].kind == kUnitTypeNoTranslation) return true;
  }
  return false;
}

void Segmenter::CloseSegments(int32_t position) {
  if (table_ == nullptr) return;
  for (int32_t i = first_segment_; i < table_->count; ++i) {
    const SegmentEntry& s = table_->entries[i];
    if (s.last + 1 != position) continue;
    EndWord();
    CloseRange(kClassSegment, position, 0);
    if (s.kind == kUnitTypeNoTranslation && !KindFourOpen()) {
      state_ &= ~kInNoTranslateSegment;
    }
    state_ = static_cast<uint16_t>((state_ | kAfterSegmentEnd) & ~0x0F00);
  }
}

void Segmenter::OpenSegments(int32_t position) {
  if (table_ == nullptr) return;
  // Segments that begin together open outermost first, so that each closes
  // its own range.
  int32_t order[kMaxSegmentCount];
  int32_t n = 0;
  for (int32_t i = first_segment_; i < table_->count; ++i) {
    if (table_->entries[i].first == position) order[n++] = i;
  }
  std::stable_sort(order, order + n, [this](int32_t a, int32_t b) {
    return table_->entries[a].last > table_->entries[b].last;
  });
  for (int32_t k = 0; k < n; ++k) {
    const SegmentEntry& s = table_->entries[order[k]];
    EndWord();
    bool no_translation = s.kind == kUnitTypeNoTranslation;
    if (OpenRange(position, kClassSegment, s.kind,
                  no_translation ? kRangeNoTranslation : 0,
                  static_cast<int16_t>(order[k]), position, 0) < 0) {
      return;
    }
    if (no_translation) state_ |= kInNoTranslateSegment;
    state_ &= ~kInWord;
  }
}

bool Segmenter::QuoteRefused(int32_t p) const {
  if ((state_ & (kInWord | kAfterCloseQuote | kAfterSegmentEnd | kInEscapedBracket |
                 kInNoTranslateSegment)) != 0) {
    return true;
  }
  char before = At(p - 1);
  return p > 0 && (before == ',' || before == ';');
}

int32_t Segmenter::OpeningDoubleQuote(int32_t p) {
  int32_t n = 0;
  if (text_[p] == '"') {
    n = 1;
  } else if ((text_[p] == '\'' || text_[p] == '`') && At(p + 1) == text_[p]) {
    n = 2;
  } else if (CurlyAt(p, kCurlyOpenDouble)) {
    n = 2;
  }
  if (n == 0 || QuoteRefused(p)) return 0;
  int32_t rest = p + n;
  while (rest < length_ && IsSpace(text_[rest])) ++rest;
  if (rest >= length_) return 0;  // only blanks follow
  if (IsSpace(At(p + n)) && open_double_ > 0) return 0;
  EndWord();
  if (OpenRange(p + n, kClassDoubleQuote, kRangeKindPhrase, kRangeDoubleQuote, -1, p, n) <
      0) {
    return 0;
  }
  ++open_double_;
  state_ |= kDoubleQuoteOpen | kAfterOpenQuote;
  return n;
}

int32_t Segmenter::OpeningSingleQuote(int32_t p) {
  int32_t n = CurlyAt(p, kCurlyOpenSingle) ? 2 : 1;
  if ((n == 1 && text_[p] != '\'' && text_[p] != '`') || QuoteRefused(p)) return 0;
  int32_t rest = p + n;
  while (rest < length_ && IsSpace(text_[rest])) ++rest;
  if (rest >= length_) return 0;
  if (IsSpace(At(p + n)) && open_double_ > 0) return 0;
  if (IsDigit(At(p + n)) && IsDigit(At(p + n + 1)) && IsSeparator(At(p + n + 2)))
    return 0;  // '99
  if (open_single_ > 0) return 0;
  EndWord();
  if (OpenRange(p + n, kClassSingleQuote, kRangeKindPhrase, kRangeSingleQuote, -1, p, n) <
      0) {
    return 0;
  }
  ++open_single_;
  state_ |= kSingleQuoteOpen | kAfterOpenQuote;
  return n;
}

int32_t Segmenter::MarkLength(MarkShape shape, char c, int32_t p) const {
  switch (shape) {
    case MarkShape::kDashRun: {
      int32_t n = 0;
      while (At(p + n) == '-') ++n;
      // An option's name ("--help", "'--all'") opens no dash passage: its
      // dashes stand at a word's head with a letter behind them.
      char before = p > 0 ? text_[p - 1] : ' ';
      if ((IsSpace(before) || IsQuote(before) || before == '(' || before == '[') &&
          IsLetter(At(p + n)))
        return 0;
      return n >= 2 ? n : 0;
    }
    case MarkShape::kChar:
      return text_[p] == c ? 1 : 0;
    case MarkShape::kCharThenBreak:
      return text_[p] == c && (IsSeparator(At(p + 1)) || IsEscapeClose(text_ + p + 1))
                 ? 1
                 : 0;
    case MarkShape::kEscape:
      return text_[p] == '\\' && At(p + 1) == c ? 2 : 0;
    case MarkShape::kEscapeThenBreak:
      return text_[p] == '\\' && At(p + 1) == c &&
                     (IsSeparator(At(p + 2)) || IsEscapeClose(text_ + p + 2))
                 ? 2
                 : 0;
  }
  return 0;
}

// Keeps the bytes from |p| to |end| as one word in a unit of its own that is
// not translated; the bytes consumed, 0 when no range is left.
int32_t Segmenter::KeepAsWritten(int32_t p, int32_t end) {
  EndWord();
  if (OpenRange(p, kClassSegment, kUnitTypeNoTranslation, kRangeNoTranslation, -1, p, 0) <
      0) {
    return 0;
  }
  state_ |= kInWord;
  EndWord();
  CloseRange(kClassSegment, end, 0);
  state_ = static_cast<uint16_t>((state_ | kAfterSegmentEnd) & ~0x0F00);
  return end - p;
}

// A character class of a pattern standing as a token of its own ("[a-z]+",
// "[^0-9]", "[[:space:]]*", "[A-F0-9]{2}"), with what repeats it: code, kept
// as written in a unit of its own that is not translated, so that its letters
// are not read as words (the "a" of "[a-z]" is no article) and its closing
// bracket needs no blank behind it.  The bytes consumed, 0 when no class
// stands at |p|.
int32_t Segmenter::CharacterClass(int32_t p) {
  if (text_[p] != '[' ||
      (state_ & (kInWord | kInEscapedBracket | kInNoTranslateSegment)) != 0) {
    return 0;
  }
  int32_t n = CharacterClassLength(text_ + p, length_ - p);
  if (n == 0) return 0;
  int32_t end = p + n;
  if (At(end) == '+' || At(end) == '*' || At(end) == '?') {
    ++end;
  } else if (At(end) == '{' && IsDigit(At(end + 1))) {
    int32_t q = end + 1;
    while (IsDigit(At(q)) || At(q) == ',') ++q;
    if (At(q) == '}') end = q + 1;
  }
  // A token of its own: what follows is a blank, the end or a mark.
  char next = At(end);
  if (ascii::IsAlnum(next) || next == '_' || next == '[' || next == '\\' ||
      dbcs::IsLeadByte(next)) {
    return 0;
  }
  return KeepAsWritten(p, end);
}

// A code span as documentation in Markdown writes it: text between two
// backticks on one line ("`make install`", "`dir::state::status`", "`-j 4`").
// It is code, kept as written with its backticks in a unit of its own that is
// not translated, as a character class is; read as a quotation, its words came
// out translated and its punctuation split.  A backtick that an apostrophe
// closes (`forget') is a quotation of the older style and opens no span: an
// apostrophe inside that is not followed by a letter, a digit or the closing
// backtick refuses it.  The bytes consumed, 0 when no span starts at |p|.
int32_t Segmenter::CodeSpan(int32_t p) {
  if (text_[p] != '`' || At(p + 1) == '`' || At(p + 1) == '\0' || IsSpace(At(p + 1)) ||
      (state_ & (kInWord | kInEscapedBracket | kInNoTranslateSegment)) != 0) {
    return 0;
  }
  constexpr int32_t kMaxSpan = 160;
  int32_t q = p + 1;
  while (q < length_ && text_[q] != '`') {
    char c = text_[q];
    if (c == '\n' || c == '\r' || q - p > kMaxSpan) return 0;
    if (c == '\'') {
      char next = At(q + 1);
      if (!(ascii::IsAlnum(next) || next == '`')) return 0;
    }
    q += dbcs::IsLeadByte(c) && q + 1 < length_ ? 2 : 1;
  }
  if (q >= length_ || IsSpace(At(q - 1))) return 0;
  int32_t end = q + 1;
  char next = At(end);
  if (ascii::IsAlnum(next) || next == '_' || next == '`' || dbcs::IsLeadByte(next))
    return 0;
  return KeepAsWritten(p, end);
}

// A list of alternatives in braces that stands as a token of its own or
// opens one ("{red,green,blue}", "{a,b}.txt", "--{min,max}-supported"): code
// with the text around it (BraceListLength), which the look-up reads as one
// token; no bracketed passage, whose words came out one by one as prose.  Its
// braces belong to the word as plain brackets do.  The bytes consumed, 0 when
// no list starts at |p|.
int32_t Segmenter::BraceList(int32_t p) {
  if (text_[p] != '{' || (state_ & (kInEscapedBracket | kInNoTranslateSegment)) != 0 ||
      BraceListLength(text_ + p, length_ - p) == 0) {
    return 0;
  }
  return PlainBracket(p);
}

// Two hyphens that join the parts of a name ("submodule--helper:",
// "git-rebase--interactive"; JoinsNameParts): part of the word, no dash
// passage.  The bytes consumed, 0 when no such hyphens stand at |p|.
int32_t Segmenter::NameDashes(int32_t p) {
  if (text_[p] != '-' || At(p + 1) != '-') return 0;
  int32_t begin = p;
  while (begin > 0 && !IsSpace(text_[begin - 1])) --begin;
  if (!JoinsNameParts(text_, begin, p, length_)) return 0;
  state_ = static_cast<uint16_t>((state_ & ~kWordBits) | kInWord);
  return 2;
}

int32_t Segmenter::BracketOpening(int32_t p) {
  for (int row = 0; row < kBracketRowCount; ++row) {
    const BracketRow& b = kBracketRows[row];
    if ((state_ & b.open_refused) != 0) continue;
    int32_t n = MarkLength(b.open_shape, b.open, p);
    if (n == 0) continue;
    EndWord();
    state_ |= b.bits;
    ++row_open_[row];
    if ((state_ & (kInParen | kInBrace | kInBracket)) != 0) ++words_;
    OpenRange(p + n, b.range_class, b.kind, b.flags, -1, p, n);
    return n;
  }
  return 0;
}

int32_t Segmenter::PlainBracket(int32_t p) {
  static constexpr char kOpen[] = "([{";
  static constexpr char kClose[] = ")]}";
  for (int i = 0; i < 3; ++i) {
    if (text_[p] == kOpen[i]) {
      ++depth_[i];
      state_ |= kInWord;
      return 1;
    }
    if (text_[p] == kClose[i] && depth_[i] > 0) {
      --depth_[i];
      state_ |= kInWord;
      return 1;
    }
  }
  return 0;
}

// What follows a closing quote: a blank, the end, an escape close, or a mark
// (not '-') that is itself followed by a blank, the end, a quote or a closing
// bracket.
bool Segmenter::QuoteMayClose(int32_t after) const {
  char c = At(after);
  if (c == '\0' || IsSpace(c) || IsEscapeClose(text_ + after)) return true;
  if (c == '-' || !IsSeparator(c)) return false;
  char next = At(after + 1);
  if (next == '\0' || IsSpace(next) || IsQuote(next) || IsCloseBracket(next)) return true;
  // A closing bracket and the sentence's mark after it: (the "Software"), ...
  char last = At(after + 2);
  return IsCloseBracket(c) && std::strchr(",;:.!?", next) != nullptr &&
         (last == '\0' || IsSpace(last));
}

int32_t Segmenter::ClosingDoubleQuote(int32_t p) {
  int32_t n = 0;
  if (text_[p] == '"') {
    n = 1;
  } else if ((text_[p] == '\'' && At(p + 1) == '\'') || CurlyAt(p, kCurlyCloseDouble)) {
    n = 2;
  }
  if (n == 0 ||
      (state_ & (kAfterOpenQuote | kInEscapedBracket | kInNoTranslateSegment)) != 0 ||
      !QuoteMayClose(p + n)) {
    return 0;
  }
  EndWord();
  CloseRange(kClassDoubleQuote, p, n);
  if (open_double_ > 0 && --open_double_ == 0) state_ &= ~kDoubleQuoteOpen;
  state_ |= kAfterCloseQuote;
  return n;
}

int32_t Segmenter::ClosingSingleQuote(int32_t p) {
  int32_t n = CurlyAt(p, kCurlyCloseSingle) ? 2 : 1;
  if ((n == 1 && text_[p] != '\'' && text_[p] != '`') ||
      (state_ & (kAfterOpenQuote | kInEscapedBracket | kInNoTranslateSegment)) != 0 ||
      !QuoteMayClose(p + n)) {
    return 0;
  }
  if (open_single_ == 0) {
    char before = At(p - 1);
    if (before == 's' || before == 'S') return 0;
    bool dropped_g = p >= 4 &&
                     ((At(p - 2) == 'i' && At(p - 1) == 'n') ||
                      (At(p - 2) == 'I' && At(p - 1) == 'N')) &&
                     IsLetter(At(p - 3)) && IsLetter(At(p - 4));
    if (dropped_g) return 0;
  }
  EndWord();
  CloseRange(kClassSingleQuote, p, n);
  if (open_single_ > 0 && --open_single_ == 0) state_ &= ~kSingleQuoteOpen;
  state_ |= kAfterCloseQuote;
  return n;
}

int32_t Segmenter::BracketClosing(int32_t p) {
  for (int row = 0; row < kBracketRowCount; ++row) {
    const BracketRow& b = kBracketRows[row];
    if ((state_ & b.close_needs) != b.close_needs || (state_ & b.close_refused) != 0)
      continue;
    int32_t n = MarkLength(b.close_shape, b.close, p);
    if (n == 0) continue;
    EndWord();
    CloseRange(b.range_class, p, n);
    if (row_open_[row] > 0 && --row_open_[row] == 0) state_ &= ~b.bits;
    if (b.counts_word) ++words_;
    return n;
  }
  return 0;
}

// A bracket, parenthesis or brace that nothing closes ("type a { here",
// "(see below") is a mark of the sentence, kept as written where it stands:
// only a closed pair is an aside.  Its range, which would run to the end of
// the text and take the rest of the sentence into a unit of its own, goes.
void Segmenter::DropUnclosedBrackets() {
  int32_t kept = 0;
  for (int32_t i = 0; i < count_; ++i) {
    const UnitRange& r = ranges_[i];
    bool plain_bracket = false;
    for (int row = 1; row <= 3; ++row)
      plain_bracket = plain_bracket || r.open_class == kBracketRows[row].range_class;
    if (r.length == -1 && plain_bracket && r.open_length == 1) continue;
    ranges_[kept++] = r;
  }
  count_ = kept;
}

int32_t Segmenter::Run(int32_t unit_type, const SegmentTable* table) {
  table_ = table != nullptr && table->count > 0 ? table : nullptr;
  int32_t start = 0;
  int16_t whole_class = kClassWholeText;
  int32_t label = 0;
  if (unit_type == kUnitTypeParseModeOne) {
    int32_t token_end = 0;
    while (token_end < length_ && text_[token_end] != ' ') ++token_end;
    int32_t cut = token_end;
    for (int32_t i = 0; i < token_end; ++i) {
      if ((CharClass(text_[i]) & (kClassControl | kClassCloseBracket)) != 0) cut = i + 1;
    }
    if (At(cut) == ' ') ++cut;
    start = label = cut;
    whole_class = kClassLabelledText;
  } else if (int32_t bullet = ListBulletLength(text_, length_); bullet > 0) {
    // A list item's bullet is the item's mark, kept as written with its
    // blank; the sentence behind it is read as if it began the text.  A
    // segment that takes the bullet in ("* src/main.c (main):", which passes
    // through as written) keeps it inside the text.
    bool in_segment = false;
    for (int32_t i = 0; table_ != nullptr && i < table_->count; ++i)
      in_segment = in_segment || table_->entries[i].first < bullet;
    if (!in_segment) {
      start = label = bullet;
      whole_class = kClassLabelledText;
    }
  }
  int16_t whole_segment = -1;
  if (table_ != nullptr && table_->entries[0].first == 0 &&
      table_->entries[0].last == length_ - 1) {
    unit_type = table_->entries[0].kind;
    whole_segment = 0;
    whole_class |= kClassSegment;
    first_segment_ = 1;
  }
  OpenRange(start, whole_class, static_cast<int16_t>(unit_type), kRangeWholeText,
            whole_segment, 0, label);
  // A text that is wholly one untranslated segment opens no ranges inside.
  if (whole_segment == 0 && unit_type == kUnitTypeNoTranslation)
    state_ |= kInNoTranslateSegment;

  for (int32_t p = 0; p <= length_ && !Full();) {
    CloseSegments(p);
    OpenSegments(p);
    if (p == length_ || Full()) break;
    if (p < start) {  // the label of unit type 2
      ++p;
      continue;
    }
    char c = text_[p];
    if (dbcs::IsLeadByte(c) && p + 1 < length_) {
      // A typographic quote opens or closes as its ASCII twin; else it is a
      // character of the word, as an apostrophe inside a word is.
      int32_t quote = OpeningDoubleQuote(p);
      if (quote == 0) quote = OpeningSingleQuote(p);
      if (quote == 0) quote = ClosingDoubleQuote(p);
      if (quote == 0) quote = ClosingSingleQuote(p);
      if (quote > 0) {
        p += quote;
        continue;
      }
      state_ = static_cast<uint16_t>((state_ & ~kWordBits) | kInWord);
      p += 2;
      continue;
    }
    if (IsSpace(c)) {
      EndWord();
      state_ &= ~kWordBits;
      ++p;
      continue;
    }
    // Every mark below opens with a quote, a bracket, a dash or a
    // backslash: a letter or a digit, most of the text, is none of them.
    int32_t n = 0;
    if (!ascii::IsAlnum(c)) {
      n = CodeSpan(p);
      if (n == 0) n = OpeningDoubleQuote(p);
      if (n == 0) n = OpeningSingleQuote(p);
      if (n == 0) n = CharacterClass(p);
      if (n == 0) n = BraceList(p);
      if (n == 0) n = NameDashes(p);
      if (n == 0) n = BracketOpening(p);
      if (n == 0) n = PlainBracket(p);
      if (n == 0) n = ClosingDoubleQuote(p);
      if (n == 0) n = ClosingSingleQuote(p);
      if (n == 0) n = BracketClosing(p);
    }
    if (n == 0) {
      n = 1;
      if (c == 's' || c == 'S') {
        state_ = static_cast<uint16_t>((state_ & ~kWordBits) | kInWord | kAfterS);
      } else if (IsSeparator(c)) {
        EndWord();
      } else {
        state_ = static_cast<uint16_t>((state_ & ~kWordBits) | kInWord);
      }
    }
    p += n;
  }
  EndWord();
  // A text cut off by the ranges' capacity has its last ranges open.
  if (!Full()) DropUnclosedBrackets();
  // A dash passage that no second dash closes ("set the name -- the label
  // shown.") ends before the sentence's own closing mark: taken inside, the
  // mark came out in the middle of the Korean with a particle after it
  // (라벨.를 설정할 수 있습니다).
  if ((state_ & kInDash) != 0 && !Full()) {
    int32_t end = length_;
    while (end > 0 && IsSpace(text_[end - 1])) --end;
    while (end > 0 &&
           (text_[end - 1] == '.' || text_[end - 1] == '!' || text_[end - 1] == '?'))
      --end;
    while (end > 0 && IsSpace(text_[end - 1])) --end;
    if (end < length_) {
      CloseRange(kBracketRows[0].range_class, end, 0);
      state_ &= ~kInDash;
    }
  }
  CloseRange(whole_class, length_, 0);
  return count_;
}

// The last character of the range's content that is neither blank nor ','
// ends it.
void TrimQuotedRange(const char* text, UnitRange* r) {
  int32_t end = r->start;
  for (int32_t p = r->start; p < r->start + r->length;) {
    int32_t width = dbcs::IsLeadByte(text[p]) && p + 1 < r->start + r->length ? 2 : 1;
    if (!(width == 1 && (IsSpace(text[p]) || text[p] == ','))) end = p + width;
    p += width;
  }
  r->length = static_cast<int16_t>(end - r->start);
}

void BlankMark(char* work, int32_t position, int32_t length) {
  if (position >= 0 && length > 0) std::memset(work + position, ' ', length);
}

// The text of a range mark that is kept as a frame text.
void FrameText(const char* text, int32_t position, int32_t length, int16_t mark_class,
               char* out) {
  out[0] = '\0';
  if ((mark_class & kClassFrameBits) == 0 || position < 0 || length <= 0) return;
  std::memcpy(out, text + position, length);
  out[length] = '\0';
}

// A number-like range: it starts with a digit and has a non-digit before its
// last byte.
bool LooksLikeNumberPhrase(const char* text, const UnitRange& r) {
  if (r.length < 2 || !IsDigit(text[r.start])) return false;
  for (int32_t p = r.start; p < r.start + r.length - 1; ++p) {
    if (!IsDigit(text[p])) return true;
  }
  return false;
}

// The span of |r|'s translation in the whole translated text, or -1..-1.
void TargetSpan(const UnitRange& r, int16_t* first, int16_t* last) {
  *first = *last = -1;
  const UnitTable& t = Units();
  int32_t unit = 0;
  int32_t offset = 0;
  for (int32_t depth = 0; depth < kMaxUnits; ++depth) {
    const TranUnit& u = t.units[unit];
    int16_t spans[22];
    if (UnitWordAt(unit, 0, r.start - u.start, spans) < 0 || spans[1] < 1) return;
    int32_t out_position = spans[2 + 2 * spans[0]];
    int32_t out_length = spans[3 + 2 * spans[0]];
    offset += u.leading_length + out_position;
    int32_t child = -1;
    if (spans[0] == 1) child = FindChildUnitByRange(unit, u.start + spans[2], spans[3]);
    if (child < 0 || child == r.own_unit ||
        RangeRelation(r.start, r.length, t.units[child].start, t.units[child].length) ==
            kRangesCrossing) {
      *first = static_cast<int16_t>(offset);
      *last = static_cast<int16_t>(offset + std::max(out_length, 1) - 1);
      return;
    }
    unit = child;
  }
}

}  // namespace

int32_t CharacterClassLength(const char* text, int32_t length) {
  auto at = [&](int32_t i) { return i < length ? text[i] : '\0'; };
  auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto same_kind = [&](char a, char b) {
    return a < b &&
           ((is_lower(a) && is_lower(b)) || (ascii::IsUpper(a) && ascii::IsUpper(b)) ||
            (IsDigit(a) && IsDigit(b)));
  };
  if (at(0) != '[') return 0;
  int32_t q = at(1) == '^' ? 2 : 1;
  bool marked = false;
  while (q < length && text[q] != ']') {
    char c = text[q];
    if (c == '[' && at(q + 1) == ':') {
      int32_t end = q + 2;
      while (is_lower(at(end))) ++end;
      if (end == q + 2 || at(end) != ':' || at(end + 1) != ']') return 0;
      q = end + 2;
      marked = true;
    } else if (c == '\\' && q + 1 < length && !IsSpace(at(q + 1))) {
      q += 2;
    } else if (at(q + 1) == '-' && same_kind(c, at(q + 2))) {
      q += 3;
      marked = true;
    } else if (ascii::IsAlnum(c) || c == '_' || c == '.' || c == '-') {
      ++q;
    } else {
      return 0;
    }
  }
  return marked && at(q) == ']' ? q + 1 : 0;
}

int32_t ListBulletLength(const char* text, int32_t length) {
  int32_t mark = 0;
  auto c = static_cast<unsigned char>(length > 0 ? text[0] : 0);
  if (c == '-' || c == '*' || c == '+' || c == 'o')
    mark = 1;
  else if (length > 1 && c == 0xA1 &&
           (static_cast<unsigned char>(text[1]) == 0xA4 ||
            static_cast<unsigned char>(text[1]) == 0xDC))
    mark = 2;
  else if (length > 1 && ascii::IsLetter(text[0]) && text[1] == ')')
    mark = 2;  // "a) "
  else if (length > 2 && c == '(' && ascii::IsLetter(text[1]) && text[2] == ')')
    mark = 3;  // "(a) "
  else if (c == '#')
    while (mark < length && mark < 7 && text[mark] == '#') ++mark;  // "## "
  if (mark > 6) return 0;
  if (mark == 0 || mark >= length || (text[mark] != ' ' && text[mark] != '\t')) return 0;
  int32_t p = mark;
  while (p < length && (text[p] == ' ' || text[p] == '\t')) ++p;
  return p < length ? p : 0;
}

Status CheckSegmentTable(const SegmentTable& table, int32_t text_length) {
  if (table.count < 0 || table.count > kMaxSegmentCount) return status::kBadArgument;
  for (int32_t i = 0; i < table.count; ++i) {
    const SegmentEntry& s = table.entries[i];
    if (s.first < 0 || s.first > s.last || s.last >= text_length)
      return status::kBadArgument;
  }
  return 0;
}

SegmentTable ReadSegmentTable(const uint8_t* bytes) {
  SegmentTable table = {};
  if (bytes != nullptr) std::memcpy(&table, bytes, sizeof table);
  return table;
}

void WriteSegmentTable(const SegmentTable& table, uint8_t* bytes) {
  std::memcpy(bytes, &table, sizeof table);
}

Status SegmentInput(const char* text, char* work_copy, int32_t unit_type,
                    const SegmentTable* table, UnitRange* ranges) {
  if (text == nullptr || work_copy == nullptr || ranges == nullptr) {
    return status::kBadArgument;
  }
  size_t n = strnlen(text, kTextBufferSize);
  if (n > static_cast<size_t>(kMaxTextLength)) return status::kTextTooLong;
  int32_t length = static_cast<int32_t>(n);
  if (table != nullptr) {
    Status s = CheckSegmentTable(*table, length);
    if (s < 0) return s;
  }
  Segmenter segmenter(text, length, ranges);
  int32_t count = segmenter.Run(unit_type, table);
  std::memcpy(work_copy, text, length + 1);
  for (int32_t i = 0; i < count; ++i) {
    UnitRange& r = ranges[i];
    if ((r.open_class & kClassEscapeBit) != 0)
      BlankMark(work_copy, r.open_position, r.open_length);
    if ((r.close_class & kClassEscapeBit) != 0) {
      BlankMark(work_copy, r.close_position, r.close_length);
    }
    int32_t closer = r.close_class & kNestingMask;
    if (closer == kClassSingleQuote || closer == kClassDoubleQuote)
      TrimQuotedRange(text, &r);
  }
  // Escape marks with nothing but blanks between them ("\[\]", "\[ \]") hold
  // nothing to keep: their marks are blanked and the range goes.
  int32_t kept = count > 0 ? 1 : 0;
  for (int32_t i = 1; i < count; ++i) {
    const UnitRange& r = ranges[i];
    bool escaped = ((r.open_class | r.close_class) & kClassEscapeBit) != 0;
    bool blank = true;
    for (int32_t p = r.start; blank && p < r.start + r.length; ++p)
      blank = IsSpace(text[p]);
    if (escaped && blank) continue;
    if (kept != i) ranges[kept] = r;
    ++kept;
  }
  return kept;
}

Status BuildUnits(const char* work_copy, UnitRange* ranges, int32_t range_count,
                  int32_t lookup_flags, int32_t option_word) {
  if (range_count < 1) return status::kBadArgument;
  UnitTable& t = Units();
  for (int32_t i = 0; i < range_count; ++i) {
    UnitRange& r = ranges[i];
    bool frames = ((r.open_class | r.close_class) & kClassFrameBits) != 0;
    r.own_unit = -1;
    // A range of one word is read inside the sentence around it, unless it
    // must stay as written (a segment not to be translated).
    if (i > 0 && r.word_count <= 1 && !frames && r.kind != kUnitTypeNoTranslation &&
        !LooksLikeNumberPhrase(work_copy, r)) {
      continue;
    }
    // An empty range holds nothing to translate: a bracket that opens at the
    // text's end ("- it crashes :-(", "- if (x) {"), which the end of a text
    // after a list bullet closes with the class of its label, frame bits
    // and all.  It gets no unit (AddUnit refuses an empty range, and the
    // whole text was refused with it).
    if (i > 0 && r.length <= 0) continue;
    Status unit =
        AddUnit(r.start, r.length, r.kind, kUnitAttribute, lookup_flags, option_word);
    if (unit < 0) return unit;
    r.own_unit = static_cast<int16_t>(unit);
    if (r.segment >= 0) t.units[unit].flags |= kUnitKeepPunctuation;
    if (frames) {
      char leading[kTextBufferSize];
      char trailing[kTextBufferSize];
      FrameText(work_copy, r.open_position, r.open_length, r.open_class, leading);
      FrameText(work_copy, r.close_position, r.close_length, r.close_class, trailing);
      Status s = SetUnitFrameTexts(unit, leading, trailing);
      if (s < 0) return s;
    }
  }
  for (int32_t i = 0; i < range_count; ++i) {
    UnitRange& r = ranges[i];
    int32_t start = r.start;
    int32_t length = r.length;
    if (r.own_unit >= 0) {
      start = t.units[r.own_unit].start;
      length = t.units[r.own_unit].length;
    }
    Status parent = FindParentUnit(0, start, length);
    if (parent >= 0 && parent == r.own_unit) {
      uint8_t up = t.units[parent].parent;
      parent = up == kNoParent ? -1 : up;
    }
    r.parent_unit = static_cast<int16_t>(parent < 0 ? -1 : parent);
  }
  return ranges[0].own_unit;
}

Status FillSegmentTables(const UnitRange* ranges, int32_t range_count,
                         SegmentTable* source, SegmentTable* target) {
  if (source == nullptr || target == nullptr) return status::kBadArgument;
  int32_t written = 0;
  for (int32_t i = 0; i < range_count; ++i) {
    const UnitRange& r = ranges[i];
    if (r.segment < 0 || r.segment >= kMaxSegmentCount) continue;
    SegmentEntry& s = source->entries[r.segment];
    SegmentEntry& t = target->entries[r.segment];
    s.kind = t.kind = r.kind;
    if (i == 0) {
      const char* text = nullptr;
      const char* translation = nullptr;
      GetSourceAndOutput(&text, &translation);
      int32_t source_length = static_cast<int32_t>(std::strlen(text));
      int32_t target_length = static_cast<int32_t>(std::strlen(translation));
      s.first = t.first = 0;
      s.last = static_cast<int16_t>(std::max(source_length - 1, 0));
      t.last = static_cast<int16_t>(std::max(target_length - 1, 0));
    } else {
      s.first = r.start;
      s.last = static_cast<int16_t>(r.length > 0 ? r.start + r.length - 1 : r.start);
      TargetSpan(r, &t.first, &t.last);
    }
    ++written;
  }
  source->count = target->count = static_cast<int16_t>(written);
  return written;
}
