// The key orders of the reference dictionaries.
//
// English keys (".ewx"): the headword, optionally followed by byte 1 and a
// homograph number byte ("lead\x01\x02" is the second "lead").  Letters and
// digits are compared case-folded; up to five other characters of each key
// are set aside and compared afterwards as (place, byte) pairs; then the first
// case difference ("US" before "us"); then the homograph numbers, when both
// keys have one, so that a plain word finds every homograph as equal.
//
// Double-byte keys (".wex"): the word in CP949, read character by character
// by KeyTokenizer, which gives each character a class:
//   0 letters and digits, single-byte or full-width (compared as ASCII),
//   1 every other single-byte character and the symbols of rows 0xA1-0xAC,
//     which the comparison skips,
//   2 every other double-byte character (Hanja, user-defined), by its code,
//   3 Hangul syllables and compatibility jamo, in the order of the Korean
//     alphabet (KS X 1001's syllables are in that order, the extended ones of
//     CP949 are not, so the tokenizer maps each to its Unicode order).
// Class 0 sorts before class 3, class 3 before class 2; a key that ends first
// sorts first; the first case difference breaks ties.

#ifndef VELL_CLIENT_DICTIONARY_FILES_REF_DICT_KEYS_H_
#define VELL_CLIENT_DICTIONARY_FILES_REF_DICT_KEYS_H_

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kHomographMark = '\x01';

int CompareEngKeys(const char* a, const char* b);
int CompareDbcsKeys(const char* a, const char* b);

// One character of a double-byte key.
struct KeyChar {
  int key_class = 0;
  uint32_t value = 0;  // what it sorts by within its class
  uint32_t code = 0;   // the byte or the lead and trail bytes
};

class KeyTokenizer {
 public:
  explicit KeyTokenizer(const char* key) : p_(reinterpret_cast<const uint8_t*>(key)) {}
  // The next character; false at the NUL.
  bool Next(KeyChar* out);

 private:
  const uint8_t* p_;
};

// The order of a Hangul syllable or compatibility jamo given by its CP949
// code (its Unicode code point), or 0 for any other code.
uint32_t HangulOrder(uint16_t cp949);

// A search pattern of 16-bit items made from an English word: "\" takes the
// next character literally, "[" ends the pattern with a class item (1 and
// the character after it), a double-byte character is one item (lead byte
// high); the pattern ends with item 0.
std::vector<uint16_t> MakeEngSearchKey(const char* word);

// How a key is shown: an English key whose second-to-last byte is the
// homograph mark as "word[n]"; a double-byte key as it is.
std::string EngDisplayKey(const char* key);

#endif  // VELL_CLIENT_DICTIONARY_FILES_REF_DICT_KEYS_H_
