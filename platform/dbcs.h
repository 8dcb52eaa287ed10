// Double-byte text in the system code page (CP949).
//
// Every scanner of engine and client steps over a lead byte and the byte after
// it as one character.  This is the one test they all share: a byte from 0x80 to
// 0xFD opens a two-byte character, 0xFE and 0xFF stand alone.  It covers every
// CP949 lead byte that carries characters (0x81-0xFD).

#ifndef VELL_PLATFORM_DBCS_H_
#define VELL_PLATFORM_DBCS_H_

#include <cstddef>
#include <cstdint>

namespace dbcs {

inline constexpr bool IsLeadByte(unsigned char c) { return c >= 0x80 && c <= 0xFD; }
inline constexpr bool IsLeadByte(char c) {
  return IsLeadByte(static_cast<unsigned char>(c));
}

// The character after the one at |p| in a NUL-terminated text; a lead byte
// right before the NUL stands alone.
inline const char* NextChar(const char* p) {
  return (IsLeadByte(p[0]) && p[1] != '\0') ? p + 2 : p + 1;
}

// The bytes of the character at |p|, 1 or 2, as NextChar steps over it.
inline size_t CharWidth(const char* p) { return static_cast<size_t>(NextChar(p) - p); }

// True when a character of the NUL-terminated |text| begins at byte |at|.
inline bool IsCharStart(const char* text, size_t at) {
  const char* p = text;
  while (p < text + at) p = NextChar(p);
  return p == text + at;
}

// The offset of the first single-byte character |c| in the |length| bytes of
// |text|, never the trail byte of a two-byte character; -1 when there is none.
inline int32_t FindSingleByte(const char* text, int32_t length, char c) {
  for (int32_t i = 0; i < length; i += IsLeadByte(text[i]) ? 2 : 1) {
    if (text[i] == c) return i;
  }
  return -1;
}

// The Latin letters of CP949 beyond ASCII (KS X 1001 rows 8 and 9), which
// the folding of UTF-8 keeps as they are: the capitals Æ Ð Ħ Ĳ Ŀ Ł Ø Œ Þ Ŧ
// Ŋ (lead 0xA8) and the small letters æ đ ð ħ ı ĳ ĸ ŀ ł ø œ ß þ ŧ ŋ ŉ (lead
// 0xA9), the letters of European names ("Michał", "Bjørn", "Ævar").  The
// ordinal marks ª and º between them are no letters.
inline constexpr bool IsLatinCapital(unsigned char lead, unsigned char trail) {
  return lead == 0xA8 && trail >= 0xA1 && trail <= 0xAF && trail != 0xA3 &&
         trail != 0xA5 && trail != 0xA7 && trail != 0xAC;
}
inline constexpr bool IsLatinLetter(unsigned char lead, unsigned char trail) {
  return IsLatinCapital(lead, trail) || (lead == 0xA9 && trail >= 0xA1 && trail <= 0xB0);
}
inline bool IsLatinLetter(const char* p) {
  return IsLatinLetter(static_cast<unsigned char>(p[0]),
                       static_cast<unsigned char>(p[1]));
}

// The CP949 ideographic (full-width) space, which counts as a blank.
inline constexpr uint16_t kIdeographicSpace = 0xA1A1;

// Full-width ASCII: 0xA3A1 ('!') to 0xA3FE ('~'); the space is kIdeographicSpace.
inline constexpr uint16_t kFullWidthFirst = 0xA3A1;
inline constexpr uint16_t kFullWidthLast = 0xA3FE;

}  // namespace dbcs

#endif  // VELL_PLATFORM_DBCS_H_
