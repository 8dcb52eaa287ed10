// Operations on runs of readings: the readers of special tokens look parts
// of a token up and then move the readings found onto the token's own text,
// or mark them as weaker alternatives by raising their subclass.

#ifndef VELL_LEXICON_LOOKUP_READING_RUNS_H_
#define VELL_LEXICON_LOOKUP_READING_RUNS_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"

// |code| with the same category and the subclass whose letter stands |n|
// rows further down the grammar's subclass table (a weaker reading); past the
// table's end, the last subclass.  Unchanged while no table is loaded.
PosCode ShiftPosSubclass(PosCode code, int n);

// The readings of a list from index |first| on, |count| of them.
inline Reading* RunAt(ReadingList* list, int32_t first) {
  return reinterpret_cast<Reading*>(list->base) + first;
}
inline int32_t ReadingCount(const ReadingList* list) {
  return static_cast<int32_t>(list->used / sizeof(Reading));
}

void SetRunLength(Reading* run, int32_t count, int32_t length);
void SetRunStart(Reading* run, int32_t count, int32_t start);
void PlaceRun(Reading* run, int32_t count, int32_t start, int32_t length, uint16_t flags);
void PlaceRunShifted(Reading* run, int32_t count, int32_t start, int32_t length,
                     uint16_t flags, int k);
// Sets the start and adds |extra| to each length.
void MoveRunStart(Reading* run, int32_t count, int32_t start, int32_t extra);
void OrRunFlags(Reading* run, int32_t count, uint16_t bits);
void ShiftRunSubclass(Reading* run, int32_t count, int k);

// What a filter's test says of one reading.
inline constexpr int kFilterKeep = 0;
inline constexpr int kFilterWeaken = 1;  // raise the subclass by k
inline constexpr int kFilterDrop = 2;    // remove the reading from the list
using ReadingTest = int (*)(const Reading& reading, void* context);

// Runs |test| over the |count| readings from index |first|.  The number of
// readings left of the run, or the status of BufDelete.
Status FilterRun(ReadingList* list, int32_t first, int32_t count, ReadingTest test,
                 void* context, int k);

#endif  // VELL_LEXICON_LOOKUP_READING_RUNS_H_
