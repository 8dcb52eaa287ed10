// The system dictionary's key index: the primary key file and an optional
// secondary one, searched in step as one stream of keys in key order.
//
// Each side keeps a current key and a state: 1 when its key is the current key
// of the stream (or, after a first search, a match), else 0.  On a key present
// in both the secondary wins: its entry's readings stand for the word, and a
// secondary entry without readings hides the word.  A search runs first (or
// resume), then nexts, then readings, before another search starts.

#ifndef VELL_LEXICON_DICTIONARIES_SYS_DICT_KEYS_H_
#define VELL_LEXICON_DICTIONARIES_SYS_DICT_KEYS_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/store/paged_dict.h"

// Opens the primary from |mainBase| and, when |secondBase| is neither null nor
// empty, the secondary (one that fails to open stays absent).  0;
// status::kCannotOpen when the primary's files are missing or short,
// status::kBadRecord when they disagree with each other, status::kNoMemory.
Status OpenSysDictKeys(const char* mainBase, const char* secondBase);
void CloseSysDictKeys();
// Whether a secondary is open (for tests and the version query).
bool SysDictHasSecondary();
// How many bytes the record file of |sourceKind| (kSourceMainDict or
// kSourceSecondDict) must hold for every record the open key files refer to
// (the end of the furthest record header); 0 when none is referred to.
int64_t SysDictRecordsNeeded(uint8_t sourceKind);

// The first key at or after |text| in the merged order that matches it over
// at least |minimum| bytes under KeyCaseMode: *outKey (valid until the next
// search or next), null when none.  0 or a status of the key files
// (status::kSeekFailed, status::kShortRead, status::kBadRecord);
// status::kNotInitialized when no primary is open; status::kBadArgument for a
// null text.
Status SysKeyFirst(const char* text, int32_t minimum, const char** outKey);
// The next key of the merged stream after a first or resume, matching or not;
// null at the end.
Status SysKeyNext(const char** outKey);
// SysKeyFirst from the entries at the given key-file offsets (-1: that side
// takes no part), as an earlier search left them (SysKeyPositions).
Status SysKeyResume(const char* text, int32_t minimum, int32_t primaryPosition,
                    int32_t secondaryPosition, const char** outKey);
// The key-file offsets of both sides' current entries; -1 for a side without.
void SysKeyPositions(int32_t* outPrimary, int32_t* outSecondary);
// The reading items of the current key: the secondary's entry when it holds
// the current key, else the primary's.  Their number (at most
// paged_dict_format::kMaxReadingItems); status::kShortRead without a current
// entry; see PagedDictReadings.
int32_t SysKeyReadings(SysKeyReading* out, int32_t capacity);

#endif  // VELL_LEXICON_DICTIONARIES_SYS_DICT_KEYS_H_
