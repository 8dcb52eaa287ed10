// Byte-wise comparison, ASCII case folding, bounded copies and number-to-text
// conversion for entry text.  Only ASCII letters fold; every other byte (two-byte
// characters included) is compared and kept as it is.

#ifndef VELL_LEXICON_BASE_BYTE_TEXT_H_
#define VELL_LEXICON_BASE_BYTE_TEXT_H_

#include <cstddef>
#include <cstdint>

// -1, 0 or 1 by unsigned bytes, a text that is a prefix of the other first.
int CompareBytes(const char* a, const char* b);
// The same over at most |count| bytes.
int CompareBytesN(const char* a, const char* b, size_t count);

// 'A'-'Z' to 'a'-'z'; any other byte unchanged.
char FoldLower(char c);
// 'a'-'z' to 'A'-'Z'; any other byte unchanged.
char FoldUpper(char c);

// Copies at most |capacity| - 1 bytes of |text| into |out| (|capacity| > 0)
// and fills the rest of |out| with NUL bytes, so the copy always ends in NUL;
// a longer text is cut, possibly inside a two-byte character.
void CopyTruncated(char* out, size_t capacity, const char* text);

// Room for any int32_t in radix 2: sign, 32 digits and the NUL.
inline constexpr size_t kRadixTextSize = 34;

// Writes |value| in |radix| (2-36; digits 0-9, then lower-case letters) into
// |out|, with a minus sign when negative.  |out|, or null with nothing written
// for a radix outside 2-36 or a |capacity| that cannot hold the text.
char* IntToRadixText(int32_t value, char* out, size_t capacity, int radix);

#endif  // VELL_LEXICON_BASE_BYTE_TEXT_H_
