#include "lexicon/base/byte_text.h"

#include <cstring>

namespace {

int Sign(int d) { return (d > 0) - (d < 0); }

}  // namespace

int CompareBytes(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x != 0 && *x == *y) ++x, ++y;
  return Sign(int{*x} - int{*y});
}

int CompareBytesN(const char* a, const char* b, size_t count) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (size_t i = 0; i < count; ++i) {
    if (x[i] != y[i]) return Sign(int{x[i]} - int{y[i]});
    if (x[i] == 0) break;
  }
  return 0;
}

char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void CopyTruncated(char* out, size_t capacity, const char* text) {
  size_t n = strnlen(text, capacity - 1);
  std::memcpy(out, text, n);
  std::memset(out + n, 0, capacity - n);
}

char* IntToRadixText(int32_t value, char* out, size_t capacity, int radix) {
  if (radix < 2 || radix > 36) return nullptr;
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Work on the magnitude as an unsigned number: negating INT32_MIN would overflow.
  uint32_t magnitude =
      value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[32];
  size_t n = 0;
  do {
    digits[n++] = kDigits[magnitude % static_cast<uint32_t>(radix)];
    magnitude /= static_cast<uint32_t>(radix);
  } while (magnitude != 0);
  size_t length = n + (value < 0 ? 1 : 0);
  if (length + 1 > capacity) return nullptr;
  char* p = out;
  if (value < 0) *p++ = '-';
  while (n > 0) *p++ = digits[--n];
  *p = '\0';
  return out;
}
