// Double-byte text in the system code page (CP949).
//
// Every scanner of engine and client steps over a lead byte and the byte after
// it as one character.  This is the one test they all share: a byte from 0x80 to
// 0xFD opens a two-byte character, 0xFE and 0xFF stand alone.  It covers every
// CP949 lead byte that carries characters (0x81-0xFD).

#ifndef VELL_PLATFORM_DBCS_H_
#define VELL_PLATFORM_DBCS_H_

#include <cstdint>

namespace dbcs {

inline constexpr bool IsLeadByte(unsigned char c) { return c >= 0x80 && c <= 0xFD; }
inline constexpr bool IsLeadByte(char c) {
  return IsLeadByte(static_cast<unsigned char>(c));
}

// The CP949 ideographic (full-width) space, which counts as a blank.
inline constexpr uint16_t kIdeographicSpace = 0xA1A1;

// Full-width ASCII: 0xA3A1 ('!') to 0xA3FE ('~'); the space is kIdeographicSpace.
inline constexpr uint16_t kFullWidthFirst = 0xA3A1;
inline constexpr uint16_t kFullWidthLast = 0xA3FE;

}  // namespace dbcs

#endif  // VELL_PLATFORM_DBCS_H_
