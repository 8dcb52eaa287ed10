// A word entry: one reading of a dictionary record extracted into a record of
// its own, with one head, that reading, its case frames, its codes and every
// text they refer to.  Word editing keeps the entry of a chosen equivalent, so
// the entry must stand without the record it came from.

#ifndef VELL_LEXICON_DICTIONARIES_WORD_ENTRY_H_
#define VELL_LEXICON_DICTIONARIES_WORD_ENTRY_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

// Builds the entry of reading |readingIndex| of the record of (sourceKind,
// recordRef) into |outEntry| (|entryBytes| bytes, 4-byte aligned;
// kDictRecordMaxBytes always suffices for the entry of a record whose codes
// fit) and fills |outSections|.  0; the status of GetDictRecord;
// status::kBadRecord when no head covers the reading index (nothing is
// built); status::kNoRoom when the entry does not fit |entryBytes| or the
// record limits.
Status BuildWordEntry(int32_t sourceKind, int32_t recordRef, int32_t readingIndex,
                      DictRecord* outEntry, size_t entryBytes,
                      DictRecordSections* outSections);

// The same from a record at hand.  The record is validated first
// (status::kBadRecord when it does not pass).
Status BuildWordEntryFromRecord(const DictRecord* record, int32_t readingIndex,
                                DictRecord* outEntry, size_t entryBytes,
                                DictRecordSections* outSections);

#endif  // VELL_LEXICON_DICTIONARIES_WORD_ENTRY_H_
