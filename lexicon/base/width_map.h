// The ASCII forms of CP949's full-width punctuation, letters and digits (the
// output rendering tells full-width letters and digits by it).
//
// Letters and digits are the full-width ASCII row (0xA3B0 '0' .. 0xA3FA 'z').
// Punctuation also accepts a few look-alikes (curly quotes, tortoise-shell
// and angle brackets, the horizontal bar for '-').

#ifndef VELL_LEXICON_BASE_WIDTH_MAP_H_
#define VELL_LEXICON_BASE_WIDTH_MAP_H_

#include <cstdint>

// The ASCII character of the full-width code |lead| |trail|; 0 when it has none.
char FullToHalfWidth(unsigned char lead, unsigned char trail);

#endif  // VELL_LEXICON_BASE_WIDTH_MAP_H_
