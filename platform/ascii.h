// ASCII letters and digits in byte text.
//
// The engine's texts are CP949: only bytes below 0x80 are ASCII, and the
// tests here never take a lead or trail byte of a two-byte character for a
// letter, whatever the locale.

#ifndef VELL_PLATFORM_ASCII_H_
#define VELL_PLATFORM_ASCII_H_

namespace ascii {

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLetter(unsigned char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
constexpr bool IsAlnum(unsigned char c) { return IsDigit(c) || IsLetter(c); }

// The byte's value (0-255), 'A'-'Z' taken as 'a'-'z': the order in which
// keys compare without regard to case.
constexpr int Lower(unsigned char c) { return IsUpper(c) ? c + ('a' - 'A') : c; }

}  // namespace ascii

#endif  // VELL_PLATFORM_ASCII_H_
