// The user dictionaries as a source of the token look-up: every open row of
// the list is searched at the token's position, and the rows whose match is
// the shortest give their readings (source kind: the row's list code).
//
// A row's match and the widest span it matched in the sentence are kept in
// its UserDictSlot (user_dict_list.h).

#ifndef VELL_LEXICON_LOOKUP_USER_DICT_LOOKUP_H_
#define VELL_LEXICON_LOOKUP_USER_DICT_LOOKUP_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"

// Searches every row for its first key at |text| (the sentence's position
// |position|) at least |minimum| and at most |room| bytes long; each row notes
// in the result cache that it has keys for the text (mark 0x10 and its list
// index).  The shortest match over the rows, 0 when none, or a negative
// status.
int32_t UserDictsMatchFirst(const char* text, int32_t minimum, int32_t room,
                            int32_t position);
// The same, asking only the rows that the result-cache entry |cached| marks.
int32_t UserDictsMatchFirstAlt(const char* text, int32_t minimum, int32_t room,
                               int32_t position, const ResultCacheEntry* cached);
// Moves the rows whose match is the current shortest to their next match: the
// new shortest, 0 when none, or a negative status.
int32_t UserDictsMatchNext(const char* text, int32_t room, int32_t position);
// Appends the readings of every row whose match is |length| bytes long (at
// |position|, with the token's |flags| and |mode|).  The number appended, or
// status::kNoRoom when the list is full.
Status UserDictsAddReadings(ReadingList* list, int32_t position, int32_t length,
                            uint16_t flags, int32_t mode);

#endif  // VELL_LEXICON_LOOKUP_USER_DICT_LOOKUP_H_
