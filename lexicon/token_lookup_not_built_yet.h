// NOT BUILT YET: the token look-up, which finds the dictionary words at one
// position of a sentence.  The special-token readers look the parts of a
// token up through it.  Declared here as narrowly as they need it; the answer
// in token_lookup_not_built_yet.cc is "nothing found".  When the look-up is
// built, its own file defines LookUpToken and this file is deleted.

#ifndef VELL_LEXICON_TOKEN_LOOKUP_NOT_BUILT_YET_H_
#define VELL_LEXICON_TOKEN_LOOKUP_NOT_BUILT_YET_H_

#include "engine/status.h"
#include "lexicon/reading_list.h"
#include "lexicon/token_span.h"

// Appends the readings of every word at span->start of |text| that is at
// least span->length bytes long and ends by span->end; sets the span's
// firstLength and longestLength.  The number of readings appended, or a
// negative status.  Answer: 0, both lengths 0.
Status LookUpToken(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_TOKEN_LOOKUP_NOT_BUILT_YET_H_
