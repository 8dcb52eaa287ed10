// Key callbacks of the keyed record store for its two plain kinds of key:
// 32-bit numbers (the edit files' record numbers) and NUL-terminated texts
// stored with their NUL.  Dictionaries order their keys by key_compare.h
// instead.

#ifndef VELL_LEXICON_STORE_KEYED_STORE_KEYS_H_
#define VELL_LEXICON_STORE_KEYED_STORE_KEYS_H_

#include <cstdint>
#include <cstring>

namespace keyed_keys {

// Number keys: four bytes in the host's order.
inline int32_t NumberKeyLength(const void*) { return 4; }

// Orders two number keys as signed numbers, without subtracting them, which
// could overflow.
inline int32_t CompareNumberKeys(const void* a, const void* b) {
  int32_t x;
  int32_t y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return (x > y) - (x < y);
}

inline int32_t TextKeyLength(const void* key) {
  return static_cast<int32_t>(std::strlen(static_cast<const char*>(key)) + 1);
}

// Orders two text keys byte by byte, like strcmp.
inline int32_t CompareTextKeys(const void* a, const void* b) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

}  // namespace keyed_keys

#endif  // VELL_LEXICON_STORE_KEYED_STORE_KEYS_H_
