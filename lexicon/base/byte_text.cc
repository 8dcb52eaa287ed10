/*
 * Compares NUL-terminated texts as unsigned bytes, folds ASCII case, and copies text into fixed
 * buffers with the rest of the buffer zeroed.
 */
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

char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void CopyTruncated(char* out, size_t capacity, const char* text) {
  size_t n = strnlen(text, capacity - 1);
  std::memcpy(out, text, n);
  std::memset(out + n, 0, capacity - n);
}
