// Special expressions as a source of the token look-up: the expression that
// the recognizer finds at a position (a number, a date, a URL...), or a single
// quoted character, with at most two readings (the first token alone and the
// whole expression), each within the look-up's bounds.

#ifndef VELL_LEXICON_LOOKUP_SPECIAL_EXPR_SOURCE_H_
#define VELL_LEXICON_LOOKUP_SPECIAL_EXPR_SOURCE_H_

#include <cstdint>

#include "lexicon/numbers/special_expr_reading.h"

// Classes the look-up itself tests.
inline constexpr int32_t kSpecialTitledName = 1002;
inline constexpr int32_t kSpecialCapitalName = 1003;
inline constexpr int32_t kSpecialQuotedCharacter = 1304;

// The length of the first special reading at |position| of |text| that is at
// least |minimum| and at most |room| bytes long; 0 when none.
int32_t SpecialExprFirst(const char* text, int32_t position, int32_t minimum,
                         int32_t room);
// The length of the next one (within the same bounds); 0 when none.
int32_t SpecialExprNext(int32_t minimum, int32_t room);
// The special reading that the source stands on when it is |length| bytes
// long: its length, with |out| filled (its text stays valid until the next
// match); 0 when there is none of that length.
int32_t CurrentSpecialExprReading(int32_t length, SpecialExprReading* out);

#endif  // VELL_LEXICON_LOOKUP_SPECIAL_EXPR_SOURCE_H_
