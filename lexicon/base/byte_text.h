// Byte-wise comparison, ASCII case folding and bounded copies for entry text.  Only ASCII
// letters fold; every other byte (two-byte characters included) is compared and kept as
// it is.

#ifndef VELL_LEXICON_BASE_BYTE_TEXT_H_
#define VELL_LEXICON_BASE_BYTE_TEXT_H_

#include <cstddef>
#include <cstdint>

// -1, 0 or 1 by unsigned bytes, a text that is a prefix of the other first.
int CompareBytes(const char* a, const char* b);

// 'A'-'Z' to 'a'-'z'; any other byte unchanged.
char FoldLower(char c);
// 'a'-'z' to 'A'-'Z'; any other byte unchanged.
char FoldUpper(char c);

// Copies at most |capacity| - 1 bytes of |text| into |out| (|capacity| > 0)
// and fills the rest of |out| with NUL bytes, so the copy always ends in NUL;
// a longer text is cut, possibly inside a two-byte character.
void CopyTruncated(char* out, size_t capacity, const char* text);

#endif  // VELL_LEXICON_BASE_BYTE_TEXT_H_
