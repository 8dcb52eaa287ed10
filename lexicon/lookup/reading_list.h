// The bounded byte buffer behind a sentence's list of readings.
//
// The caller owns the buffer; the list records its capacity and how many bytes
// are used, and the look-up inserts and deletes whole records with BufInsert and
// BufDelete.  Both functions leave the buffer as it was when they fail.

#ifndef VELL_LEXICON_LOOKUP_READING_LIST_H_
#define VELL_LEXICON_LOOKUP_READING_LIST_H_

#include <cstdint>

#include "lexicon/base/status.h"

struct ReadingList {
  uint8_t* base;      // the first record
  uint32_t capacity;  // bytes
  uint32_t used;      // bytes
};

// Sets base and capacity, used = 0; gives 0.
Status InitReadingList(ReadingList* list, void* buffer, uint32_t capacity);

// Inserts |length| bytes of |source| at |position| (base .. base + used; at
// base + used it appends).  0; status::kNoRoom when used + length exceeds the
// capacity; status::kBadArgument when the position lies outside the used part.
// The source may lie inside the list's own buffer (it is copied first; for
// more than 256 bytes that copy may fail with status::kNoMemory).
Status BufInsert(ReadingList* list, void* position, const void* source, uint32_t length);

// Deletes |length| bytes at |position|.  0; status::kBadArgument when the
// position lies outside base .. base + used or fewer than |length| bytes follow it.
Status BufDelete(ReadingList* list, void* position, uint32_t length);

#endif  // VELL_LEXICON_LOOKUP_READING_LIST_H_
