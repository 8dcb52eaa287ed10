// NOT BUILT YET: the special-expression recognizer (URLs, dates, times,
// amounts, names, numbers).  The number entries of the look-up read the
// expression it matched last through the look-up hooks
// (lexicon/lookup/lookup_hooks.h), which the engine fills with the function
// below at start-up; declared here as narrowly as they need it, and
// special_expr_not_built_yet.cc answers "nothing here".  When the recognizer
// is built, its own file defines the function and this file is deleted.

#ifndef VELL_ENGINE_SPECIAL_EXPR_NOT_BUILT_YET_H_
#define VELL_ENGINE_SPECIAL_EXPR_NOT_BUILT_YET_H_

#include <cstdint>

#include "lexicon/numbers/special_expr_reading.h"

// The reading of |length| bytes that the last match at the current position
// handed out (the first token's reading or the whole expression).  Fills
// |out| (its text stays valid until the next match) and gives the length; 0
// when there is none.  Answer: 0.
int32_t LastSpecialExprReading(int32_t length, SpecialExprReading* out);

#endif  // VELL_ENGINE_SPECIAL_EXPR_NOT_BUILT_YET_H_
