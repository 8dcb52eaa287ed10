/*
 * Renders ASCII digit strings as CP949 Korean numeral text. ChooseForm picks plain digits, comma
 * separators or grouping by 만 from the lengths, the flags and the style, and RenderNumber writes
 * that form through one bounded Writer. FormatKoreanNumber renders a single number and returns the
 * saturated value of its integer part. FormatKoreanFraction renders two numbers either around a
 * "/" or, denominator first, around 분의. The Writer refuses every piece after the first one that
 * overflows, so a single ok() check at the end yields status::kTextTooLong.
 */
#include "lexicon/numbers/korean_number.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

// Bounded output: pieces are appended while they fit; the text stays terminated.
class Writer {
 public:
  // A zero-size buffer cannot hold even the terminator, so the writer starts failed and never
  // writes.
  Writer(char* out, size_t size) : out_(out), size_(size) {
    if (size_ > 0)
      out_[0] = '\0';
    else
      ok_ = false;
  }

  // ASCII is cut at the end of the room; other pieces go in whole or not at all,
  // so that no double-byte character is split.
  void Put(std::string_view piece) {
    if (!ok_) return;
    // While ok_ holds, length_ is at most size_ - 1, so this never underflows; the room leaves
    // space for the terminator.
    size_t room = size_ - 1 - length_;
    if (piece.size() > room) {
      ok_ = false;
      bool ascii = true;
      for (char c : piece) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      if (!ascii) return;
      // With 5 bytes of room, "1234567" writes "12345" and the writer still reports failure.
      piece = piece.substr(0, room);
    }
    std::memcpy(out_ + length_, piece.data(), piece.size());
    length_ += piece.size();
    out_[length_] = '\0';
  }
  void Put(char c) { Put(std::string_view(&c, 1)); }

  bool ok() const { return ok_; }

 private:
  char* out_;
  size_t size_;
  size_t length_ = 0;
  bool ok_ = true;
};

// The word after each group of four digits, counted from the right (none after
// the last group).  Converted to CP949 once.
const std::string& GroupWord(size_t group) {
  static const std::array<std::string, 5> kWords = {
      std::string(), text_encoding::Cp949("만"), text_encoding::Cp949("억"),
      text_encoding::Cp949("조"), text_encoding::Cp949("경")};
  // The index must be below 5; PutGrouped derives it as left / 4 from integers that ChooseForm has
  // already bounded.
  return kWords[group];
}

const std::string& FractionWord() {
  static const std::string kWord = text_encoding::Cp949("분의");
  return kWord;
}

enum class Form { kPlain, kSeparators, kGrouped };

Form ChooseForm(std::string_view integer, std::string_view decimal, uint32_t flags,
                int32_t style) {
  if (integer.size() > kMaxRenderedInteger || decimal.size() > kMaxRenderedDecimal)
    return Form::kPlain;
  if (flags & kNumDigitByDigit) return Form::kPlain;
  // Only generated style groups words by 만, and only without a decimal part; parsed style uses
  // separators instead.
  if (flags & kNumWords) {
    if (style != kStyleGenerated) return Form::kSeparators;
    return decimal.empty() ? Form::kGrouped : Form::kPlain;
  }
  if (flags & kNumSeparators) return Form::kSeparators;
  return Form::kPlain;
}

void PutDecimal(std::string_view decimal, Writer* w) {
  if (decimal.empty()) return;
  w->Put('.');
  w->Put(decimal);
}

void PutWithSeparators(std::string_view integer, Writer* w) {
  size_t n = integer.size();
  for (size_t i = 0; i < n; ++i) {
    w->Put(integer[i]);
    size_t left = n - 1 - i;
    // A comma follows each digit that has a positive multiple of three digits to its right:
    // 1234567 becomes 1,234,567.
    if (left > 0 && left % 3 == 0) w->Put(',');
  }
}

// 123456789 -> 1억2345만6789; a group of four zeros is left out with its word.
void PutGrouped(std::string_view integer, Writer* w) {
  size_t n = integer.size();
  bool group_written = false;
  bool any_written = false;
  for (size_t i = 0; i < n; ++i) {
    size_t left = n - 1 - i;  // digits to the right of this one
    // Zeros at the head of a group are skipped, and once the group has begun its zeros are
    // written. 100000005 gives 1억, then nothing and no 만 for 0000, then 5, so the result is 1억5.
    if (integer[i] != '0' || group_written) {
      w->Put(integer[i]);
      group_written = true;
      any_written = true;
    }
    if (left % 4 == 0) {
      if (group_written) w->Put(GroupWord(left / 4));
      group_written = false;
    }
  }
  // An all-zero integer writes nothing in the loop, so a single 0 stands for it.
  if (!any_written && n > 0) w->Put('0');
}

std::string_view View(const char* s) {
  return s ? std::string_view(s) : std::string_view();
}

void RenderNumber(std::string_view integer, std::string_view decimal, uint32_t flags,
                  int32_t style, Writer* w) {
  switch (ChooseForm(integer, decimal, flags, style)) {
    case Form::kPlain:
      w->Put(integer);
      PutDecimal(decimal, w);
      break;
    case Form::kSeparators:
      PutWithSeparators(integer, w);
      PutDecimal(decimal, w);
      break;
    case Form::kGrouped:
      PutGrouped(integer, w);
      break;
  }
}

}  // namespace

int32_t DigitStringValue(const char* digits) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  // Reading stops at null or at the first non-digit; the check after each digit keeps value within
  // int64.
  for (const char* p = digits; p && *p; ++p) {
    if (*p < '0' || *p > '9') break;
    value = value * 10 + (*p - '0');
    if (value >= kMax) return static_cast<int32_t>(kMax);
  }
  return static_cast<int32_t>(value);
}

int32_t FormatKoreanNumber(const char* integer, const char* decimal, char* out,
                           size_t out_size, uint32_t flags, int32_t style) {
  Writer w(out, out_size);
  RenderNumber(View(integer), View(decimal), flags, style, &w);
  if (!w.ok()) return status::kTextTooLong;
  // The decimal part does not count here: 12.5 gives 12.
  return DigitStringValue(integer);
}

int32_t FormatKoreanFraction(const char* numerator_integer, const char* numerator_decimal,
                             const char* denominator_integer,
                             const char* denominator_decimal, char* out, size_t out_size,
                             uint32_t flags, int32_t style) {
  std::string_view ni = View(numerator_integer), nd = View(numerator_decimal);
  std::string_view di = View(denominator_integer), dd = View(denominator_decimal);
  bool too_long = ni.size() > kMaxRenderedInteger || di.size() > kMaxRenderedInteger ||
                  nd.size() > kMaxRenderedDecimal || dd.size() > kMaxRenderedDecimal;
  Writer w(out, out_size);
  // Any part over the render limits, a slash in the source, or parsed style gives the
  // numerator/denominator form.
  if (too_long || (flags & kNumSlash) || style != kStyleGenerated) {
    RenderNumber(ni, nd, flags, style, &w);
    w.Put('/');
    RenderNumber(di, dd, flags, style, &w);
  } else {
    // In the word form the denominator comes first: three quarters becomes 4분의3.
    RenderNumber(di, dd, flags, style, &w);
    w.Put(FractionWord());
    RenderNumber(ni, nd, flags, style, &w);
  }
  return w.ok() ? 0 : status::kTextTooLong;
}
