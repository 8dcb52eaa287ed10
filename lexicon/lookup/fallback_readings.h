// Readings for a token that no dictionary holds, when the look-up may
// synthesize them: the first of these that reads the token wins.
//   1. a number with a suffix ("5mm"), with RecognizerOptions bit 0x10;
//   2. a contraction ("don't"), with bit 0x04;
//   3. a token whose shape says it is code (lexicon/lookup/code_tokens.h),
//      read as a literal;
//   4. a letter token through a spelling variant, a split or a prefix;
//   5. the guesses of an unknown word, with bit 0x20.

#ifndef VELL_LEXICON_LOOKUP_FALLBACK_READINGS_H_
#define VELL_LEXICON_LOOKUP_FALLBACK_READINGS_H_

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// The number of readings appended (0: none of them reads the token) or a
// negative status.
Status FallbackReadings(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_FALLBACK_READINGS_H_
