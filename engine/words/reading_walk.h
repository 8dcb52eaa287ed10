// The walk over every dictionary reading of a word, and the ReferDict listing
// built on it: everything the dictionaries hold for a word, one Korean line a
// reading, under a heading per dictionary and per part of speech.
//
// The walk looks the word up as one token and resolves each reading to its
// record, so it empties the per-sentence record cache: a record fetched for
// the sentence translated last is read again when it is needed.

#ifndef VELL_ENGINE_WORDS_READING_WALK_H_
#define VELL_ENGINE_WORDS_READING_WALK_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/lookup/reading.h"

// What the walk hands to its callback for one reading.
struct WalkedReading {
  int32_t source_kind;
  int32_t record_ref;
  const DictRecordSections* record;
  int32_t reading;       // index of the reading inside the record
  const Reading* token;  // the look-up's reading that led to it
};

// A non-zero result stops the walk and is its result.
using ReadingCallback = int32_t (*)(const WalkedReading& walked, void* context);

// Calls |callback| for every reading of |text| looked up as one token with
// look-up mode |mode| (its case-folding bits), each reading once.  The first
// non-zero callback result, 0 when every reading was walked, or a negative
// status of the look-up.
int32_t ForEachReading(const char* text, ReadingCallback callback, int32_t mode,
                       void* context);

// The walk's look-up mode for a word list kind (1, 2, 3; anything else
// looks up exactly).
inline int32_t WalkModeOfListKind(int32_t kind) {
  switch (kind) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 0;
  }
}

// The ReferDict text of |word| into |output| (|size| bytes): with |full| every
// dictionary, else the user dictionaries only; "이 단어는 미등록입니다．" when
// nothing is listed.  Cut at the last whole line when it does not fit.  The
// bytes written.
int32_t ReferDictListing(const char* word, int32_t full, char* output, int32_t size);

#endif  // VELL_ENGINE_WORDS_READING_WALK_H_
