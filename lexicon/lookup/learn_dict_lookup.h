// The learning dictionary as a source of the token look-up (source kind 32).
// It is searched only while a learning dictionary is open and learning is on.

#ifndef VELL_LEXICON_LOOKUP_LEARN_DICT_LOOKUP_H_
#define VELL_LEXICON_LOOKUP_LEARN_DICT_LOOKUP_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"

// The length of the first key at |text| (the sentence's position |position|)
// at least |minimum| and at most |room| bytes long that ends a word; 0 when
// none (or no dictionary is open, or learning is off); a negative status.
// With |record| non-zero the result cache notes that the dictionary has keys
// for the text (mark 0x20).
int32_t LearnDictMatchFirst(const char* text, int32_t minimum, int32_t room,
                            int32_t position, int32_t record);
// The same search when the result-cache entry |cached| marks the learning
// dictionary; 0 when it does not.
int32_t LearnDictMatchFirstAlt(const char* text, int32_t minimum, int32_t room,
                               int32_t position, const ResultCacheEntry* cached);
// The length of the next key after the last match; 0 when none.
int32_t LearnDictMatchNext(const char* text, int32_t room, int32_t position);
// Appends the readings of the current match (|length| bytes at |position|,
// |flags|) that the filter bits of |mode| keep.  When the word has a learnt
// part of speech, *category becomes its word class and only readings of that
// word class are taken; a negative *category takes every one.  The number
// appended; status::kNoRoom when the list is full.
Status LearnDictAddReadings(ReadingList* list, int32_t position, int32_t length,
                            uint16_t flags, int32_t mode, int32_t* category);
// What the learned-span filter says of a reading of another source while the
// sentence's widest learning match is (learn_start, learn_end): 1 to weaken
// it (its span lies inside that match), 0 to keep it as it is.
int32_t LearnedSpanFilter(const Reading& reading, int32_t learn_start, int32_t learn_end);

#endif  // VELL_LEXICON_LOOKUP_LEARN_DICT_LOOKUP_H_
