// The multi-word table: phrases held in memory with their readings, the
// token look-up's first source.  The table starts empty and is emptied when
// the look-up modules open and close; nothing in the engine adds rows, so it
// is consulted and never matches.

#ifndef VELL_LEXICON_LOOKUP_MULTI_WORD_TABLE_H_
#define VELL_LEXICON_LOOKUP_MULTI_WORD_TABLE_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/lookup/reading_list.h"

inline constexpr int32_t kMultiWordRows = 64;

struct MultiWordReading {
  int16_t posCode;
  uint8_t readingIndex;
};

struct MultiWordRow {
  char* phrase;    // owned
  int16_t length;  // bytes of the phrase
  int16_t readingCount;
  MultiWordReading* readings;  // owned
  DictRecord* record;          // owned; the row is in use while it is set
  int32_t recordRef;           // the record's registered reference
};

// A row of exactly |length| bytes that |text| begins with: its length, else
// 0.  The row found is the one MultiWordNext and MultiWordReadings go on from.
int32_t MultiWordFirst(const char* text, int32_t length);
// The next row after the one found last that is longer than |length|, that
// |text| begins with and that a delimiter follows in the text: its length,
// else 0.
int32_t MultiWordNext(const char* text, int32_t length);
// Appends the readings of the row found last (source kind 2, covering
// |length| bytes from |start|, with |flags|).  The number appended, or
// status::kNoRoom.
Status MultiWordReadings(ReadingList* list, int32_t length, int32_t start,
                         uint16_t flags);
// Frees every row.
void ClearMultiWordTable();

#endif  // VELL_LEXICON_LOOKUP_MULTI_WORD_TABLE_H_
