// NOT BUILT YET: the sources of the token look-up that do not exist yet: the
// learning dictionary and the user dictionaries as look-up sources, the
// nested units of the unit under translation, and the special-expression
// recognizer.  Each is declared here as narrowly as the look-up needs it, and
// lookup_sources_not_built_yet.cc answers every call with "nothing here".
// When a module is built, its own file defines the function and the answer
// here is deleted.

#ifndef VELL_LEXICON_LOOKUP_SOURCES_NOT_BUILT_YET_H_
#define VELL_LEXICON_LOOKUP_SOURCES_NOT_BUILT_YET_H_

#include <cstdint>

#include "engine/status.h"
#include "lexicon/reading.h"
#include "lexicon/reading_list.h"
#include "lexicon/result_cache.h"
#include "lexicon/token_span.h"

// --- Learning dictionary as a look-up source. ------------------------------
// The length of its first key at |text| (the sentence's position |position|)
// that is at least |minimum| and at most |room| bytes long and ends a word; 0
// when none (or no dictionary is open, or learning is off); a negative
// status.  With |record| non-zero the key is kept in the result cache (mark
// 0x20).  Answer: 0.
int32_t LearnDictMatchFirst(const char* text, int32_t minimum, int32_t room,
                            int32_t position, int32_t record);
// The same search resumed from a result-cache entry that marks the learning
// dictionary.  Answer: 0.
int32_t LearnDictMatchFirstAlt(const char* text, int32_t minimum, int32_t room,
                               int32_t position, const ResultCacheEntry* cached);
// The length of its next key after the last match; 0 when none.  Answer: 0.
int32_t LearnDictMatchNext(const char* text, int32_t room, int32_t position);
// Appends the readings of the current match (|length| bytes at |position|,
// |flags|, source kind 32) that the filter bits of |mode| keep.  *category
// (in: -1) becomes the word class of a learnt part of speech of the word.
// The number appended; status::kNoRoom when the list cannot take them all.
// Answer: 0.
Status LearnDictAddReadings(ReadingList* list, int32_t position, int32_t length,
                            uint16_t flags, int32_t mode, int32_t* category);
// What the learned-span filter says of a reading appended while the
// sentence's longest learning match is (learnStart, learnEnd): 0 keep it, 1
// weaken it (subclass + 5), 2 drop it.  Answer: 0.
int32_t LearnedSpanFilter(const Reading& reading, int32_t learnStart, int32_t learnEnd);

// --- User dictionaries as a look-up source. --------------------------------
// As the learning dictionary's, over every listed dictionary: the shortest
// match over them.  Answer: 0.
int32_t UserDictsMatchFirst(const char* text, int32_t minimum, int32_t room,
                            int32_t position);
int32_t UserDictsMatchFirstAlt(const char* text, int32_t minimum, int32_t room,
                               int32_t position, const ResultCacheEntry* cached);
int32_t UserDictsMatchNext(const char* text, int32_t room, int32_t position);
// Appends the readings of every dictionary whose match is the current
// shortest.  The number appended; status::kNoRoom when the list cannot take
// them all.  Answer: 0.
Status UserDictsAddReadings(ReadingList* list, int32_t position, int32_t length,
                            uint16_t flags, int32_t mode);
// How much to weaken a reading of source kind |listCode| spanning (start,
// end) against the user dictionaries' matches: 0, 3 or 5.  Answer: 0.
int32_t UserDictSpanRelation(int32_t listCode, int32_t start, int32_t end);
// Sets every listed dictionary's longest span of the sentence to none.
void ResetUserDictSpans();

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

#endif  // VELL_LEXICON_LOOKUP_SOURCES_NOT_BUILT_YET_H_
