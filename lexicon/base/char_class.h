// Byte classes shared by the look-up and the input segmentation.

#ifndef VELL_LEXICON_BASE_CHAR_CLASS_H_
#define VELL_LEXICON_BASE_CHAR_CLASS_H_

#include <array>
#include <cstdint>

// One class mask per byte value.
inline constexpr uint8_t kClassControl = 0x01;       // 0x00-0x20 and 0x7F
inline constexpr uint8_t kClassSeparator = 0x02;     // , - / backslash
inline constexpr uint8_t kClassSentenceMark = 0x04;  // ! . : ; ? |
inline constexpr uint8_t kClassQuote = 0x08;         // " ' `
inline constexpr uint8_t kClassOpenBracket = 0x10;   // ( [ {
inline constexpr uint8_t kClassCloseBracket = 0x20;  // ) ] }
inline constexpr uint8_t kClassSymbol = 0x40;        // # $ % & * + < = > @ ^ _ ~
inline constexpr uint8_t kClassAlnum = 0x80;         // digits and ASCII letters
// Bytes 0x80-0xFF have class 0.

// Any class in this mask ends a word.
inline constexpr uint8_t kDelimiterMask = 0x3F;

namespace char_class_internal {

constexpr std::array<uint8_t, 256> Build() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c <= 0x20; ++c) t[c] = kClassControl;
  t[0x7F] = kClassControl;
  for (unsigned char c : {',', '-', '/', '\\'}) t[c] = kClassSeparator;
  for (unsigned char c : {'!', '.', ':', ';', '?', '|'}) t[c] = kClassSentenceMark;
  for (unsigned char c : {'"', '\'', '`'}) t[c] = kClassQuote;
  for (unsigned char c : {'(', '[', '{'}) t[c] = kClassOpenBracket;
  for (unsigned char c : {')', ']', '}'}) t[c] = kClassCloseBracket;
  for (unsigned char c :
       {'#', '$', '%', '&', '*', '+', '<', '=', '>', '@', '^', '_', '~'})
    t[c] = kClassSymbol;
  for (int c = '0'; c <= '9'; ++c) t[c] = kClassAlnum;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kClassAlnum;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kClassAlnum;
  return t;
}

}  // namespace char_class_internal

inline constexpr std::array<uint8_t, 256> CharClassTable = char_class_internal::Build();

inline uint8_t CharClass(char c) { return CharClassTable[static_cast<unsigned char>(c)]; }

// NUL, white space, separators, sentence marks, quotes and brackets.
inline bool IsDelimiter(char c) { return (CharClass(c) & kDelimiterMask) != 0; }

// Whether a word ends before |p|, a character's start: at a delimiter or at
// one of the typographic quotes CP949 holds (A1AE-A1B1: the curly single and
// double quotes), which end a word as their ASCII twins do.
inline bool WordEndsAt(const char* p) {
  if (IsDelimiter(p[0])) return true;
  if (static_cast<unsigned char>(p[0]) != 0xA1) return false;
  auto trail = static_cast<unsigned char>(p[1]);
  return trail >= 0xAE && trail <= 0xB1;
}

#endif  // VELL_LEXICON_BASE_CHAR_CLASS_H_
