// The look-up of the parts of a token: the readers of special tokens look
// the words a token is made of up as texts of their own, through the token
// look-up (LookUpToken) or a look-up installed in its place.

#ifndef VELL_LEXICON_LOOKUP_PART_LOOKUP_H_
#define VELL_LEXICON_LOOKUP_PART_LOOKUP_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

using PartLookUp = Status (*)(const char* text, TokenSpan* span, ReadingList* list);

// Installs the look-up of parts; null restores LookUpToken.  Gives the
// previous one.
PartLookUp SetPartLookUp(PartLookUp lookUp);

// Looks up the text at span->start through the installed look-up.
Status LookUpPart(const char* text, TokenSpan* span, ReadingList* list);

// Looks up the NUL-terminated |part| as a text of its own: position 0, room
// its whole length, matches of at least |minimum| bytes, with |flags| and
// |mode|.  |result| gets the span after the look-up (its firstLength and
// longestLength).  The number of readings appended or a negative status.
Status LookUpPartText(const char* part, int32_t minimum, uint16_t flags, int32_t mode,
                      ReadingList* list, TokenSpan* result);

#endif  // VELL_LEXICON_LOOKUP_PART_LOOKUP_H_
