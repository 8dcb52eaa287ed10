// NOT BUILT YET: the sources of the token look-up that do not exist yet: the
// nested units of the unit under translation, and the special-expression
// recognizer.  Each is declared here as narrowly as the look-up needs it, and
// lookup_sources_not_built_yet.cc answers every call with "nothing here".
// When a module is built, its own file defines the function and the answer
// here is deleted.

#ifndef VELL_LEXICON_LOOKUP_LOOKUP_SOURCES_NOT_BUILT_YET_H_
#define VELL_LEXICON_LOOKUP_LOOKUP_SOURCES_NOT_BUILT_YET_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/token_span.h"

// --- Nested units of the unit under translation. ---------------------------
// 1 when a nested unit starts at span->start (the span is stretched to it and
// marked), else 0.  Answer: 0.
int32_t MatchNestedUnit(const char* text, TokenSpan* span);
// The start of the next nested unit at or after |offset|; -1 with no unit
// under translation.  Answer: -1.
int32_t NextNestedUnitStart(int32_t offset);
// The readings of the nested unit that the span stands for.  Answer: 0.
Status LookUpNestedUnit(const char* text, TokenSpan* span, ReadingList* list);

// --- Special-expression recognizer. ----------------------------------------
// The length of the first reading of the special expression (a URL, a date, a
// number...) at |text|, with its Korean text in |outText| (at least
// kMaxSpecialExprText + 1 bytes), its class and flags; 0 when none starts
// there.  |sentenceStart| non-zero at the sentence's first position.
// Answer: 0.
int32_t MatchSpecialExpr(const char* text, int32_t sentenceStart, char* outText,
                         int32_t* outClass, uint16_t* outFlags, int32_t* outDateLength);
// The length of the second reading that the last match left (the whole
// expression), with its text, class and flags; 0 when none.  Answer: 0.
int32_t NextSpecialExprReading(char* outText, int32_t* outClass, uint16_t* outFlags);
// The match value of the last reading handed out (2 or more: a weaker name).
// Answer: 0.
int32_t SpecialExprMatchValue();

#endif  // VELL_LEXICON_LOOKUP_LOOKUP_SOURCES_NOT_BUILT_YET_H_
