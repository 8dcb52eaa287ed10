// Maps between full-width punctuation, letters and digits of CP949 and their
// ASCII forms.
//
// Letters and digits are the full-width ASCII row (0xA3B0 '0' .. 0xA3FA 'z').
// Punctuation also accepts a few look-alikes when read (curly quotes, tortoise-
// shell and angle brackets, the horizontal bar for '-'); each ASCII character
// is written as one chosen code.

#ifndef VELL_LEXICON_BASE_WIDTH_MAP_H_
#define VELL_LEXICON_BASE_WIDTH_MAP_H_

#include <cstdint>

// The ASCII character of the full-width code |lead| |trail|; 0 when it has none.
char FullToHalfWidth(unsigned char lead, unsigned char trail);

// The full-width code of |c| (lead byte in the high byte); 0 when it has none.
uint16_t HalfToFullWidth(unsigned char c);

#endif  // VELL_LEXICON_BASE_WIDTH_MAP_H_
