// The system dictionary as a source of the token look-up: the keys of the
// merged key index that match the text at a position, shortest first, and
// the readings of each.
//
// A first search records where each key file's search stopped in the result
// cache, so that a later look-up of the same word can resume there
// (SysDictFirstCached).  Lengths are 0 when no (further) key matches and
// negative for a status of the key files.

#ifndef VELL_LEXICON_LOOKUP_SYS_DICT_SOURCE_H_
#define VELL_LEXICON_LOOKUP_SYS_DICT_SOURCE_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"

// The length of the first key that matches |text| over at least |minimum|
// bytes; 0 without one, or when it is longer than |room|.
int32_t SysDictFirst(const char* text, int32_t minimum, int32_t room);
// The same from the positions of a result-cache entry that marks the system
// dictionary (its primary and secondary positions).
int32_t SysDictFirstCached(const char* text, int32_t minimum, int32_t room,
                           const ResultCacheEntry* positions);
// The length of the next matching key in key order; 0 when a key that sorts
// after the text ends the search, when the keys run out, or when the key is
// longer than |room|.
int32_t SysDictNext(const char* text, int32_t room);

// Appends a Reading for each reading item of the current key that the mode's
// learned-category filter keeps (LearnedCategoryKeeps, learned_category_filter.h):
//   no bit of 0x700 set: every item;
//   0x100: its category's group (ClassifyPosCode) equals (mode >> 12) & 0xFF;
//   0x200: its category's word class equals (mode >> 12) & 0xFF, and every
//          reading appended carries kReadingKeptByLearnedCategory (0x4000);
//   0x400: its PosCode >> 8 equals mode >> 24.
// The readings cover |length| bytes from |start| and carry |flags|.  The
// number appended, or status::kNoRoom (list full), or a status of
// SysKeyReadings.
int32_t SysDictReadings(ReadingList* list, int32_t length, int32_t start, uint16_t flags,
                        int32_t mode);

#endif  // VELL_LEXICON_LOOKUP_SYS_DICT_SOURCE_H_
