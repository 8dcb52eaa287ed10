#include "engine/text/line_classify.h"

#include <cstring>

#include "engine/text/split_char_class.h"
#include "engine/text/split_rules.h"
#include "platform/ascii.h"

using namespace split_class;

namespace {

SplitterStats g_stats = kInitialSplitterStats;

// The totals are halved with their counts before they could overflow; the
// averages stay as they are.
constexpr int32_t kTotalLimit = 1 << 30;

// Lower-case words this long make a line read as a sentence, not a heading.
constexpr int kLongWordLetters = 5;

// A line of this many words written wholly in capitals is a line of a
// paragraph in capitals ("THE PROGRAM IS PROVIDED AS IS WITHOUT WARRANTY OF"),
// not a heading: headings in capitals are shorter.
constexpr int kCapitalProseWords = 8;

bool IsLetter(int32_t c) {
  return c == kUpper || c == kLower || (c >= kWideUpper && c <= kWideLetter);
}
bool IsDigitClass(int32_t c) { return c == kDigit || c == kWideDigit; }
bool IsBlankClass(int32_t c) { return c == kBlank || c == kTab || c == kWideBlank; }
bool IsStop(int32_t c, char byte) {
  return c == kPeriod || c == kComma || c == kWideFullStop || c == kWideSentenceMark ||
         (c == kMark && byte != ':');
}

struct LineShape {
  int32_t length = 0;  // bytes from the first to the last non-blank character
  int capitalised = 0;
  int lower = 0;
  int numbers = 0;
  int long_lower = 0;
  int all_capitals = 0;  // words with letters, every one of them a capital
  bool letters = false;
  bool digits = false;
  bool first_word_lower = false;
  bool first_word_heading = false;  // capitalised or a number
  bool ends_with_stop = false;
  bool ends_with_mark = false;        // . ! : ; ? or a double-byte stop or mark
  bool inner_stop = false;            // a word that ends a sentence ("Hello." "Why?")
  bool ends_in_joining_word = false;  // the last word is "the", "of", "or" ...
};

// Lower-case words that join a phrase to what follows them: a line that ends
// in one ("... for a Combined Work means the") runs on into the next line and
// is no heading, however many of its words are capitalised.
bool IsJoiningWord(const char* begin, const char* end) {
  static constexpr const char* kWords[] = {"a",    "an",  "the",  "of",   "or",  "and",
                                           "to",   "for", "with", "by",   "as",  "at",
                                           "from", "in",  "that", "this", "any", "its"};
  size_t n = static_cast<size_t>(end - begin);
  for (const char* w : kWords) {
    if (std::strlen(w) == n && std::memcmp(w, begin, n) == 0) return true;
  }
  return false;
}

// One word from |p|: counts it into |shape| and gives its end.
const char* ScanWord(const char* p, bool first, LineShape* shape) {
  int32_t kind = -1;  // class of the first letter or digit
  int letters = 0;
  int capitals = 0;
  const char* begin = p;
  int32_t last = kEnd;
  for (int32_t c = CharClassAt(p); c != kEnd && !IsBlankClass(c); c = CharClassAt(p)) {
    last = c;
    if (IsLetter(c)) {
      shape->letters = true;
      ++letters;
      if (c == kUpper) ++capitals;
    }
    if (IsDigitClass(c)) shape->digits = true;
    if (kind < 0 && (IsLetter(c) || IsDigitClass(c))) kind = c;
    p += CharLength(p, c);
  }
  if (letters > 0 && capitals == letters) ++shape->all_capitals;
  shape->ends_in_joining_word = kind == kLower && IsJoiningWord(begin, p);
  if (kind == kUpper || kind == kWideUpper) {
    ++shape->capitalised;
  } else if (IsDigitClass(kind)) {
    ++shape->numbers;
  } else if (kind >= 0) {  // lower case, kana, Hangul, Hanja
    ++shape->lower;
    if (letters >= kLongWordLetters) ++shape->long_lower;
  }
  // Abbreviations are short: "Mr." and "St." may stand in a heading, "Hello." not.
  if ((last == kMark && *(p - 1) != ':' && *(p - 1) != ';') ||
      (last == kPeriod && p - begin >= kLongWordLetters))
    shape->inner_stop = true;
  if (first) {
    shape->first_word_lower = kind == kLower;
    shape->first_word_heading =
        kind == kUpper || kind == kWideUpper || IsDigitClass(kind);
  }
  return p;
}

LineShape ShapeOf(const char* text) {
  LineShape shape;
  const char* p = text;
  const char* first = nullptr;
  const char* last_end = nullptr;
  int32_t last_class = kEnd;
  char last_byte = 0;
  for (int32_t c = CharClassAt(p); c != kEnd; c = CharClassAt(p)) {
    size_t n = CharLength(p, c);
    if (!IsBlankClass(c)) {
      if (!first) first = p;
      last_end = p + n;
      last_class = c;
      last_byte = *p;
    }
    p += n;
  }
  if (!first) return shape;
  shape.length = static_cast<int32_t>(last_end - first);
  shape.ends_with_stop = IsStop(last_class, last_byte);
  shape.ends_with_mark = last_class == kPeriod || last_class == kMark ||
                         last_class == kWideFullStop || last_class == kWideSentenceMark;
  p = first;
  bool first_word = true;
  while (p < last_end) {
    int32_t c = CharClassAt(p);
    if (IsBlankClass(c)) {
      p += CharLength(p, c);
      continue;
    }
    p = ScanWord(p, first_word, &shape);
    first_word = false;
  }
  return shape;
}

// Only capitalised words, or mostly capitalised words and numbers with at most
// one long lower-case word, and no stop or joining word at the end; a long line
// in capitals alone is prose.
bool IsTitle(const LineShape& s) {
  if (!s.letters || s.ends_with_stop || s.inner_stop || !s.first_word_heading ||
      s.ends_in_joining_word)
    return false;
  if (s.lower == 0)
    return s.capitalised > 0 &&
           !(s.all_capitals >= kCapitalProseWords && s.all_capitals == s.capitalised);
  return s.capitalised + s.numbers > s.lower && s.long_lower <= 1;
}

bool IsShort(int32_t level, int32_t length) {
  const SplitterStats& st = g_stats;
  return length * 2 < st.average_length || length < st.short_average_length + 8 ||
         (level > 7 && length + 2 * level < st.average_length);
}

// Adds a line of |length| to a running average; near the limit the total and
// the count are halved first, so that the average keeps its value.
void AddToAverage(int32_t length, int32_t* count, int32_t* total, int32_t* average) {
  if (*total > kTotalLimit - length) {
    *total /= 2;
    *count = *count > 1 ? *count / 2 : 1;
  }
  ++*count;
  *total += length;
  *average = *total / *count;
}

void CountLine(int32_t length, bool is_short) {
  SplitterStats& st = g_stats;
  AddToAverage(length, &st.line_count, &st.total_length, &st.average_length);
  if (is_short) {
    AddToAverage(length, &st.short_count, &st.short_total_length,
                 &st.short_average_length);
  }
}

// "(1)" "(iv)" "[a]"
int32_t BracketedLabel(const char* p) {
  char close = p[0] == '(' ? ')' : p[0] == '[' ? ']' : 0;
  if (!close) return 0;
  int32_t n = 1;
  while (n <= 4 && ascii::IsAlnum(p[n])) ++n;
  return n > 1 && p[n] == close ? n + 1 : 0;
}

// "1." "12)" "1.2."
int32_t NumberLabel(const char* p, bool* digit_period) {
  int32_t n = 0;
  for (;;) {
    int32_t digits = 0;
    while (digits < 3 && ascii::IsDigit(p[n + digits])) ++digits;
    if (digits == 0 || ascii::IsDigit(p[n + digits])) return 0;
    n += digits;
    if (p[n] == ')') return n + 1;
    if (p[n] != '.') return 0;
    ++n;
    if (!ascii::IsDigit(p[n])) {
      *digit_period = true;
      return n;
    }
  }
}

// "a)" "B." "iv."
int32_t LetterLabel(const char* p) {
  bool letter = (p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z');
  if (!letter) return 0;
  int32_t n = 1;
  if (p[1] != '.' && p[1] != ')') {
    auto roman = [](char c) { return c == 'i' || c == 'v' || c == 'x'; };
    if (!roman(p[0])) return 0;
    while (n < 4 && roman(p[n])) ++n;
  }
  return p[n] == '.' || p[n] == ')' ? n + 1 : 0;
}

int32_t BulletLabel(const char* p) {
  int32_t c = CharClassAt(p);
  if (c == kWideMarkSymbol) return 2;
  return p[0] == '-' || p[0] == '*' || p[0] == '+' ? 1 : 0;
}

}  // namespace

void ResetSplitterStats() { g_stats = kInitialSplitterStats; }

const SplitterStats& CurrentSplitterStats() { return g_stats; }

void SetSplitterStatsForTesting(const SplitterStats& stats) { g_stats = stats; }

uint32_t ClassifyLine(int32_t level, const char* text) {
  LineShape shape = ShapeOf(text);
  if (shape.length == 0) return kLineNewBlock;
  uint32_t flags = 0;
  if (!shape.letters)
    flags |= shape.digits ? kLineNoLetters : kLineNewBlock | kLineNoLetters;
  if (shape.ends_with_stop) flags |= kLineEndsWithStop;
  if (shape.first_word_lower) flags |= kLineStartsLower;
  if (IsTitle(shape)) flags |= kLineTitle;
  const char* first = text;
  while (IsBlankClass(CharClassAt(first))) first += CharLength(first, CharClassAt(first));
  const SplitRules& rules = CurrentSplitRules();
  bool digit_period = false;
  if (rules.leading_label(first, &digit_period) > 0) flags |= kLineList;
  bool is_short = IsShort(level, shape.length);
  CountLine(shape.length, is_short);
  // The statistics count the line as short either way.
  if (is_short && rules.short_line_needs_stop && !shape.ends_with_mark) is_short = false;
  if (is_short) flags |= kLineShort;
  return flags;
}

int32_t LeadingLabel(const char* text, bool* digit_period) {
  bool digits = false;
  int32_t n = BracketedLabel(text);
  if (!n) n = NumberLabel(text, &digits);
  if (!n) n = LetterLabel(text);
  if (!n) n = BulletLabel(text);
  if (n == 0 || (text[n] != ' ' && text[n] != '\t')) n = 0;
  if (digit_period) *digit_period = n > 0 && digits;
  return n;
}
