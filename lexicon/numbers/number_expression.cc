#include "lexicon/numbers/number_expression.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/status.h"
#include "lexicon/numbers/korean_number.h"
#include "platform/ascii.h"

namespace {

// ---------------------------------------------------------------------------
// Digit strings of bounded length.

class Digits {
 public:
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const char* c_str() const { return digits_; }
  std::string_view view() const { return std::string_view(digits_, size_); }
  char operator[](size_t i) const { return digits_[i]; }

  void Clear() { Resize(0); }
  bool Push(char c) {
    if (size_ >= kMaxNumberDigits) return false;
    digits_[size_] = c;
    Resize(size_ + 1);
    return true;
  }
  void Assign(std::string_view s) {
    size_t n = std::min(s.size(), kMaxNumberDigits);
    std::memcpy(digits_, s.data(), n);
    Resize(n);
  }
  void AssignValue(int value) {
    char buffer[16];
    size_t n = 0;
    do {
      buffer[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    std::reverse(buffer, buffer + n);
    Assign(std::string_view(buffer, n));
  }
  // Replaces the last |tail.size()| digits.
  void ReplaceTail(std::string_view tail) {
    std::memcpy(digits_ + size_ - tail.size(), tail.data(), tail.size());
  }
  // Moves the first |n| digits of |from| to the end of this string.
  void TakeFront(Digits* from, size_t n) {
    for (size_t i = 0; i < n; ++i) Push(from->digits_[i]);
    std::memmove(from->digits_, from->digits_ + n, from->size_ - n);
    from->Resize(from->size_ - n);
  }
  // 0500000 -> 500000; a string of zeros keeps one.
  void StripLeadingZeros() {
    size_t zeros = 0;
    while (zeros + 1 < size_ && digits_[zeros] == '0') ++zeros;
    if (zeros == 0) return;
    std::memmove(digits_, digits_ + zeros, size_ - zeros);
    Resize(size_ - zeros);
  }

 private:
  void Resize(size_t n) {
    size_ = n;
    digits_[n] = '\0';
  }

  char digits_[kMaxNumberDigits + 1] = {};
  size_t size_ = 0;
};

// a < b as numbers (integer parts, then decimal parts).
bool LessThan(const Digits& a_int, const Digits& a_dec, const Digits& b_int,
              const Digits& b_dec) {
  std::string_view a = a_int.view(), b = b_int.view();
  while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
  while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size();
  if (a != b) return a < b;
  return a_dec.view() < b_dec.view();
}

// Merges a unit into an accumulated number: the unit replaces as many trailing
// zeros (two thousand + thirty = 2030); a lone 0 changes nothing.
bool MergeInto(Digits* acc, const Digits& unit) {
  if (acc->empty()) {
    *acc = unit;
    return true;
  }
  if (unit.view() == "0") return true;
  if (unit.size() > acc->size()) return false;
  for (size_t i = acc->size() - unit.size(); i < acc->size(); ++i)
    if ((*acc)[i] != '0') return false;
  acc->ReplaceTail(unit.view());
  return true;
}

bool CanMerge(const Digits& acc, const Digits& unit) {
  Digits copy = acc;
  return MergeInto(&copy, unit);
}

// Multiplies integer.decimal by 10^zeros.  A result of more than the longest
// integer is left unscaled.
void Scale(Digits* integer, Digits* decimal, int zeros) {
  size_t z = static_cast<size_t>(zeros);
  if (integer->size() + z > kMaxNumberDigits) return;
  size_t moved = std::min(z, decimal->size());
  integer->TakeFront(decimal, moved);
  for (size_t i = moved; i < z; ++i) integer->Push('0');
  integer->StripLeadingZeros();
}

// ---------------------------------------------------------------------------
// Words.

struct NumberWord {
  const char* text;
  int value;
};

constexpr NumberWord kUnitWords[] = {{"one", 1},   {"two", 2},   {"three", 3},
                                     {"four", 4},  {"five", 5},  {"six", 6},
                                     {"seven", 7}, {"eight", 8}, {"nine", 9}};
constexpr NumberWord kTeenWords[] = {
    {"ten", 10},      {"eleven", 11},  {"twelve", 12},  {"thirteen", 13},
    {"fourteen", 14}, {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17},
    {"eighteen", 18}, {"nineteen", 19}};
constexpr NumberWord kTensWords[] = {{"twenty", 20}, {"thirty", 30}, {"forty", 40},
                                     {"fifty", 50},  {"sixty", 60},  {"seventy", 70},
                                     {"eighty", 80}, {"ninety", 90}};
// Tried in this order: the longer forms first.
constexpr NumberWord kFractionWords[] = {
    {"half of", 2},  {"half", 2},       {"halves", 2}, {"quarters of", 4},
    {"quarters", 4}, {"quarter of", 4}, {"quarter", 4}};
constexpr NumberWord kScaleWords[] = {
    {"hundred", 2}, {"thousand", 3}, {"million", 6}, {"billion", 9}, {"trillion", 12}};
constexpr NumberWord kOrdinalUnitWords[] = {{"first", 1},   {"second", 2}, {"third", 3},
                                            {"fourth", 4},  {"fifth", 5},  {"sixth", 6},
                                            {"seventh", 7}, {"eighth", 8}, {"ninth", 9}};
constexpr NumberWord kOrdinalTeenAndTensWords[] = {
    {"tenth", 10},      {"eleventh", 11},   {"twelfth", 12},   {"thirteenth", 13},
    {"fourteenth", 14}, {"fifteenth", 15},  {"sixteenth", 16}, {"seventeenth", 17},
    {"eighteenth", 18}, {"nineteenth", 19}, {"twentieth", 20}, {"thirtieth", 30},
    {"fortieth", 40},   {"fiftieth", 50},   {"sixtieth", 60},  {"seventieth", 70},
    {"eightieth", 80},  {"ninetieth", 90}};
constexpr NumberWord kOrdinalScaleWords[] = {{"hundredth", 2},
                                             {"thousandth", 3},
                                             {"millionth", 6},
                                             {"billionth", 9},
                                             {"trillionth", 12}};

// The smallest denominator of a fraction of words: "one second" is a time.
constexpr int kSmallestOrdinalDenominator = 3;

using ascii::IsAlnum;
using ascii::IsDigit;
using ascii::IsLetter;
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const char* text, size_t p) {
  while (IsBlank(text[p])) ++p;
  return p;
}

// Blanks and at most one "-" between the parts of a number.
size_t SkipSeparators(const char* text, size_t p) {
  p = SkipBlanks(text, p);
  if (text[p] == '-') p = SkipBlanks(text, p + 1);
  return p;
}

// The length of |word| at |s| when the word ends there (no letter or digit
// follows), optionally with a plural "s" ("S" too under case mode 2); else 0.
size_t MatchWord(const char* s, std::string_view word, bool plural = false) {
  if (std::strncmp(s, word.data(), word.size()) != 0) return 0;
  size_t n = word.size();
  if (plural && (s[n] == 's' || (s[n] == 'S' && KeyCaseMode == kCaseAnyLetter)) &&
      !IsAlnum(s[n + 1]))
    return n + 1;
  return IsAlnum(s[n]) ? 0 : n;
}

template <size_t N>
size_t MatchTable(const char* s, const NumberWord (&table)[N], bool plural, int* value) {
  for (const NumberWord& w : table) {
    if (size_t n = MatchWord(s, w.text, plural)) {
      *value = w.value;
      return n;
    }
  }
  return 0;
}

size_t MatchArticle(const char* s) {
  if (size_t n = MatchWord(s, "an")) return n;
  return MatchWord(s, "a");
}

// ---------------------------------------------------------------------------
// Roman numerals: one tens part and one units part, letters in either case.

size_t MatchRomanPart(const char* s, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    size_t i = 0;
    while (i < part.size() && (s[i] | 0x20) == part[i]) ++i;
    if (i == part.size()) return i;
  }
  return 0;
}

size_t RomanNumeralLength(const char* s) {
  size_t n = MatchRomanPart(s, {"lxxx", "lxx", "xxx", "lx", "xl", "xc", "xx", "l", "x"});
  n += MatchRomanPart(s + n, {"viii", "vii", "iii", "vi", "iv", "ix", "ii", "v", "i"});
  if (n == 0 || IsAlnum(s[n])) return 0;
  return n;
}

// ---------------------------------------------------------------------------
// Units: the pieces a number sequence is built of.

enum class UnitKind { kDigits, kWords, kFraction, kArticle, kOrdinalScale };

struct Unit {
  UnitKind kind = UnitKind::kWords;
  Digits integer;
  Digits decimal;
  uint32_t flags = 0;
  size_t length = 0;
  int zeros = 0;  // of an ordinal scale word
  bool ordinal() const { return (flags & kNumOrdinal) != 0; }
  bool decade() const { return (flags & kNumDecade) != 0; }
};

// numerator / denominator as integer and decimal digits (3/4 -> 0.75).
void LongDivide(int numerator, int denominator, Unit* u) {
  u->integer.AssignValue(numerator / denominator);
  int rest = numerator % denominator;
  while (rest != 0 && u->decimal.size() < kMaxRenderedDecimal) {
    rest *= 10;
    u->decimal.Push(static_cast<char>('0' + rest / denominator));
    rest %= denominator;
  }
}

// An article or one, two, three, then a fraction word; or a fraction word
// alone.  Gives 1 for a fraction, 0 when none is here, -1 when the fraction is
// larger than one (no number).
int ReadFractionUnit(const char* s, Unit* u) {
  size_t n = 0;
  int numerator = 0;
  if ((n = MatchArticle(s))) {
    numerator = 1;
  } else if ((n = MatchTable(s, kUnitWords, false, &numerator)) && numerator > 3) {
    return 0;
  }
  size_t p = numerator ? SkipSeparators(s, n) : 0;
  int denominator = 0;
  size_t f = MatchTable(s + p, kFractionWords, false, &denominator);
  if (f == 0) return 0;
  if (numerator == 0) numerator = 1;
  if (numerator > denominator) return -1;
  LongDivide(numerator, denominator, u);
  size_t end = p + f;
  size_t q = SkipBlanks(s, end);
  if (size_t a = MatchArticle(s + q)) end = q + a;  // half an hour, half a million
  u->kind = UnitKind::kFraction;
  u->flags = kNumWords;
  u->length = end;
  return 1;
}

// A teen, a tens word with an optional unit, or a unit; ordinals alike.
bool ReadWordUnit(const char* s, bool plural_ordinals, Unit* u) {
  int value = 0;
  size_t n = 0;
  uint32_t flags = kNumWords;
  if ((n = MatchTable(s, kTeenWords, false, &value))) {
  } else if ((n = MatchTable(s, kOrdinalTeenAndTensWords, plural_ordinals, &value))) {
    flags |= kNumOrdinal;
  } else if ((n = MatchTable(s, kTensWords, true, &value))) {
    if (s[n - 1] != 's' && s[n - 1] != 'S') {
      size_t p = SkipBlanks(s, n);
      if (p == n && s[p] == '-') ++p;
      int unit = 0;
      if (size_t m = MatchTable(s + p, kUnitWords, false, &unit)) {
        value += unit;
        n = p + m;
      } else if ((m = MatchTable(s + p, kOrdinalUnitWords, plural_ordinals, &unit))) {
        value += unit;
        n = p + m;
        flags |= kNumOrdinal;
      }
    }
  } else if ((n = MatchTable(s, kUnitWords, false, &value))) {
  } else if ((n = MatchTable(s, kOrdinalUnitWords, plural_ordinals, &value))) {
    flags |= kNumOrdinal;
  } else {
    return false;
  }
  u->kind = UnitKind::kWords;
  u->integer.AssignValue(value);
  u->flags = flags;
  u->length = n;
  return true;
}

// Reads at most the longest number of digits; the rest of a longer run is left.
size_t ReadDigitRun(const char* s, Digits* into) {
  size_t n = 0;
  while (IsDigit(s[n]) && into->Push(s[n])) ++n;
  return n;
}

// Up to three digits and groups of "," and exactly three digits.
size_t ReadGroupedDigits(const char* s, Digits* into) {
  size_t lead = 0;
  while (lead < 4 && IsDigit(s[lead])) ++lead;
  if (lead == 0 || lead > 3) return 0;
  size_t n = lead;
  int groups = 0;
  while (s[n] == ',' && IsDigit(s[n + 1]) && IsDigit(s[n + 2]) && IsDigit(s[n + 3]) &&
         !IsDigit(s[n + 4]) &&
         into->size() + lead + 3 * (groups + 1) <= kMaxNumberDigits) {
    ++groups;
    n += 4;
  }
  if (groups == 0) return 0;
  for (size_t i = 0; i < n; ++i)
    if (s[i] != ',') into->Push(s[i]);
  return n;
}

bool ReadDigitUnit(const char* s, Unit* u) {
  size_t n = ReadGroupedDigits(s, &u->integer);
  uint32_t flags = kNumDigits;
  if (n > 0)
    flags |= kNumSeparators;
  else
    n = ReadDigitRun(s, &u->integer);
  if (n == 0) return false;
  const Digits& d = u->integer;
  if (d.size() >= 20 || (d[0] == '0' && d.size() > 1)) flags |= kNumDigitByDigit;

  char last = d[d.size() - 1];
  size_t suffix = MatchWord(s + n, "th");
  if (!suffix && last == '1') suffix = MatchWord(s + n, "st");
  if (!suffix && last == '2') suffix = MatchWord(s + n, "nd");
  if (!suffix && last == '3') suffix = MatchWord(s + n, "rd");
  if (suffix) {
    flags |= kNumOrdinal;
    n += suffix;
  } else if (s[n] == '.' && IsDigit(s[n + 1])) {
    n += 1 + ReadDigitRun(s + n + 1, &u->decimal);
    flags |= kNumDecimal;
  } else if (!(flags & kNumSeparators) && last == '0') {
    size_t m = s[n] == 's' ? 1 : (s[n] == '\'' && s[n + 1] == 's') ? 2 : 0;
    if (m && !IsLetter(s[n + m])) {
      flags |= kNumDecade;
      n += m;
    }
  }
  u->kind = UnitKind::kDigits;
  u->flags = flags;
  u->length = n;
  return true;
}

// Gives false when no unit starts at |s|, or when what starts there is no number.
bool ReadUnit(const char* s, bool plural_ordinals, Unit* u) {
  int zeros = 0;
  if (size_t n = MatchTable(s, kOrdinalScaleWords, plural_ordinals, &zeros)) {
    u->kind = UnitKind::kOrdinalScale;
    u->zeros = zeros;
    u->flags = kNumWords | kNumOrdinal;
    u->length = n;
    return true;
  }
  int fraction = ReadFractionUnit(s, u);
  if (fraction != 0) return fraction > 0;
  if (size_t n = MatchArticle(s)) {
    u->kind = UnitKind::kArticle;
    u->integer.Assign("1");
    u->flags = kNumWords;
    u->length = n;
    return true;
  }
  if (ReadWordUnit(s, plural_ordinals, u)) return true;
  return ReadDigitUnit(s, u);
}

// ---------------------------------------------------------------------------
// Number sequences.

// The number read so far.  Scale words of a thousand and more close a group
// (two thousand | three hundred), "hundred" scales the open group only.
struct Accumulated {
  Digits closed;
  Digits open;
  Digits decimal;  // of the open group, or of the closed part when none is open
  uint32_t flags = 0;
  size_t end = 0;
  bool any = false;

  Digits* scaled_part() { return open.empty() ? &closed : &open; }
};

bool ApplyScale(Accumulated* acc, int zeros) {
  Scale(acc->scaled_part(), &acc->decimal, zeros);
  if (acc->open.empty()) return true;
  if (zeros < 3) return CanMerge(acc->closed, acc->open);
  if (!MergeInto(&acc->closed, acc->open)) return false;
  acc->open.Clear();
  return true;
}

// Takes |u| into the number; false when it does not fit.
bool TakeUnit(const Unit& u, Accumulated* acc) {
  if (u.kind == UnitKind::kOrdinalScale) {
    if (!acc->any) acc->open.Assign("1");
    return ApplyScale(acc, u.zeros);
  }
  if (!MergeInto(&acc->open, u.integer)) return false;
  if (!CanMerge(acc->closed, acc->open)) return false;
  acc->decimal = u.decimal;
  return true;
}

int MatchScale(const char* s, size_t* length) {
  int zeros = 0;
  *length = MatchTable(s, kScaleWords, true, &zeros);
  return *length ? zeros : 0;
}

struct Sequence {
  Digits integer;
  Digits decimal;
  uint32_t flags = 0;
  size_t end = 0;
  bool ordinal() const { return (flags & kNumOrdinal) != 0; }
};

// Reads units, scale words and "and" from text + start.  In a denominator
// ordinals may be plural (three fifths, two hundredths).
bool ReadSequence(const char* text, size_t start, bool denominator, Sequence* out) {
  Accumulated acc;
  acc.end = start;
  size_t p = start;
  for (;;) {
    Unit u;
    if (!ReadUnit(text + p, denominator, &u)) break;
    bool after_digits = acc.any && (acc.flags & kNumDigits) && !(acc.flags & kNumWords);
    if (after_digits && u.ordinal()) break;
    // Nothing is added below a decimal part (half three is not 3.5).
    if (!acc.decimal.empty()) break;
    if (u.kind == UnitKind::kArticle) {
      size_t length;
      if (!MatchScale(text + SkipBlanks(text, p + u.length), &length)) break;
    }
    Accumulated next = acc;
    if (!TakeUnit(u, &next)) break;
    next.flags |= u.flags;
    next.end = p + u.length;
    next.any = true;
    acc = next;
    if (u.ordinal() || u.decade()) break;

    size_t q = SkipSeparators(text, acc.end);
    if (u.kind == UnitKind::kDigits && IsDigit(text[q])) break;
    bool scaled = false;
    size_t length;
    while (int zeros = MatchScale(text + q, &length)) {
      Accumulated with_scale = acc;
      if (!ApplyScale(&with_scale, zeros)) break;
      with_scale.flags |= kNumWords;
      with_scale.end = q + length;
      acc = with_scale;
      scaled = true;
      q = SkipBlanks(text, acc.end);
    }
    if (size_t n = MatchWord(text + q, "and")) {
      if (u.kind == UnitKind::kDigits && !scaled) break;
      q = SkipBlanks(text, q + n);
    }
    p = q;
  }
  if (!acc.any) return false;
  out->integer = acc.closed;
  MergeInto(&out->integer, acc.open);
  out->decimal = acc.decimal;
  out->flags = acc.flags;
  out->end = acc.end;
  return true;
}

// "3/4", or words followed by a plural ordinal (three fifths).
bool ReadFractionTail(const char* text, const Sequence& first, Sequence* denominator) {
  if (first.ordinal() || (first.flags & kNumDecade)) return false;
  size_t q = SkipBlanks(text, first.end);
  if ((first.flags & kNumDigits) && !(first.flags & kNumWords)) {
    if (text[q] != '/') return false;
    return ReadSequence(text, q + 1, false, denominator) && !denominator->ordinal();
  }
  if (!(first.flags & kNumWords)) return false;
  if (!ReadSequence(text, q, true, denominator) || !denominator->ordinal()) return false;
  if (DigitStringValue(denominator->integer.c_str()) < kSmallestOrdinalDenominator)
    return false;
  return LessThan(first.integer, first.decimal, denominator->integer,
                  denominator->decimal);
}

// ---------------------------------------------------------------------------
// The words a number can open with.

// The first word of every entry of the word tables, and the articles, sorted:
// a number of words starts with one of them (or with its plural in "s").
template <size_t N>
constexpr void AddFirstWords(const NumberWord (&table)[N], std::string_view* out,
                             size_t* n) {
  for (const NumberWord& w : table) {
    std::string_view word = w.text;
    out[(*n)++] = word.substr(0, word.find(' '));
  }
}

constexpr size_t kOpeningWordCount =
    std::size(kUnitWords) + std::size(kTeenWords) + std::size(kTensWords) +
    std::size(kFractionWords) + std::size(kOrdinalUnitWords) +
    std::size(kOrdinalTeenAndTensWords) + std::size(kOrdinalScaleWords) + 2;

constexpr std::array<std::string_view, kOpeningWordCount> kOpeningWords = [] {
  std::array<std::string_view, kOpeningWordCount> words{};
  size_t n = 0;
  AddFirstWords(kUnitWords, words.data(), &n);
  AddFirstWords(kTeenWords, words.data(), &n);
  AddFirstWords(kTensWords, words.data(), &n);
  AddFirstWords(kFractionWords, words.data(), &n);
  AddFirstWords(kOrdinalUnitWords, words.data(), &n);
  AddFirstWords(kOrdinalTeenAndTensWords, words.data(), &n);
  AddFirstWords(kOrdinalScaleWords, words.data(), &n);
  words[n++] = "a";
  words[n++] = "an";
  std::sort(words.begin(), words.end());
  return words;
}();

// For each first byte of those words, a bit for each second byte that follows
// it (byte 0 for a word of one letter): most words share no first two bytes
// with any of them and need no search.
using BytePairs = std::array<std::array<uint64_t, 4>, 256>;
constexpr BytePairs kOpeningPairs = [] {
  BytePairs pairs{};
  for (std::string_view word : kOpeningWords) {
    if (word.empty()) continue;
    auto first = static_cast<unsigned char>(word[0]);
    auto second = word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0;
    pairs[first][second >> 6] |= uint64_t{1} << (second & 63);
  }
  return pairs;
}();

bool IsOpeningWord(std::string_view word) {
  if (!word.empty()) {
    auto first = static_cast<unsigned char>(word[0]);
    auto second = word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0;
    if ((kOpeningPairs[first][second >> 6] & (uint64_t{1} << (second & 63))) == 0)
      return false;
  }
  return std::binary_search(kOpeningWords.begin(), kOpeningWords.end(), word);
}

}  // namespace

bool NumberMayStartWithWord(std::string_view word) {
  if (word.empty()) return false;
  if (IsOpeningWord(word)) return true;
  // A plural in "S" is read under case mode 2 only; it passes here always.
  bool plural = word.back() == 's' || word.back() == 'S';
  if (plural && IsOpeningWord(word.substr(0, word.size() - 1))) return true;
  // A Roman numeral is read only when it is the whole word; the longest is
  // "lxxxviii".
  // Its first letter is one of l, x, v and i, in either case.
  char folded = static_cast<char>(word[0] | 0x20);
  if (folded != 'l' && folded != 'x' && folded != 'v' && folded != 'i') return false;
  char roman[9];
  if (word.size() >= sizeof roman) return false;
  std::memcpy(roman, word.data(), word.size());
  roman[word.size()] = '\0';
  return RomanNumeralLength(roman) == word.size();
}

bool NumberMayStartAt(const char* text) {
  if (IsDigit(text[0]) || text[0] == '-' || text[0] == '+') return true;
  size_t letters = 0;
  while (IsLetter(text[letters])) ++letters;
  return letters > 0 && NumberMayStartWithWord(std::string_view(text, letters));
}

int32_t ParseNumberExpression(const char* text, char* out, size_t out_size,
                              uint32_t* flags, int32_t* value) {
  if (flags) *flags = 0;
  if (value) *value = 0;
  if (!text || !out || out_size == 0) return status::kBadArgument;

  if (size_t n = RomanNumeralLength(text)) {
    if (n + 1 > out_size) return status::kTextTooLong;
    std::memcpy(out, text, n);
    out[n] = '\0';
    if (flags) *flags = kNumRoman;
    return static_cast<int32_t>(n);
  }

  size_t sign = 0;
  if (text[0] == '-' || text[0] == '+') {
    if (out_size < 2) return status::kTextTooLong;
    out[0] = text[0];
    out[1] = '\0';
    sign = 1;
  }
  Sequence first_sequence;
  Sequence* first = &first_sequence;
  if (!ReadSequence(text, sign, false, first)) return 0;

  Sequence denominator_sequence;
  Sequence* denominator = &denominator_sequence;
  bool fraction = ReadFractionTail(text, *first, denominator);
  uint32_t f = first->flags;
  size_t end = first->end;
  int32_t rc;
  if (fraction) {
    if (denominator->end > end) end = denominator->end;
    f |= kNumFraction | (denominator->flags & ~(kNumOrdinal | kNumDecade));
    if ((first->flags & kNumDigits) && !(first->flags & kNumWords)) f |= kNumSlash;
    rc = FormatKoreanFraction(first->integer.c_str(), first->decimal.c_str(),
                              denominator->integer.c_str(), denominator->decimal.c_str(),
                              out + sign, out_size - sign, f, kStyleParsed);
  } else {
    rc = FormatKoreanNumber(first->integer.c_str(), first->decimal.c_str(), out + sign,
                            out_size - sign, f, kStyleParsed);
  }
  if (flags) *flags = f;
  if (value) *value = DigitStringValue(first->integer.c_str());
  if (rc == status::kTextTooLong) return rc;
  return static_cast<int32_t>(end);
}
