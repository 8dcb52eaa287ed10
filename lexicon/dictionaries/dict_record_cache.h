// The system dictionary and the per-sentence record cache: every consumer
// resolves a reading to its DictRecord through GetDictRecord.
//
// Records read from a dictionary are copied into the record buffer, and the
// cache remembers where, so that each is read at most once per sentence.
// Synthesized entries are compiled straight into the same buffer
// (StoreCompiledEntries) and their readings refer to them by buffer offset.
// ResetSentenceCaches empties both at the start of each sentence; until then
// every record handed out stays where it is.  One module per process, not
// re-entrant.

#ifndef VELL_LEXICON_DICTIONARIES_DICT_RECORD_CACHE_H_
#define VELL_LEXICON_DICTIONARIES_DICT_RECORD_CACHE_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

inline constexpr uint32_t kDefaultRecordBufferBytes = 0x20000;
inline constexpr int32_t kRecordCacheEntries = 256;
inline constexpr int32_t kRecordCacheBuckets = 511;
// Records of kinds 2 and 7 that can be registered at once.
inline constexpr int32_t kMaxRecordAddresses = 1024;

// Opens mainBase + ".Dbs" and, when |secondBase| is not empty, secondBase +
// ".Dbs" (a failure there leaves the second dictionary absent), then creates
// the record cache over |buffer| (|bufferBytes| bytes, 4-byte aligned; it
// stays the caller's) or, when |buffer| is null, over kDefaultRecordBufferBytes
// of its own.  A cache that exists already is kept.  0;
// status::kCannotOpen when the main file cannot be opened or is not whole
// (shorter than its header, than the size its header states, or than the
// records the open key files refer to: SysDictRecordsWhole; a second file
// that is not whole stays absent); status::kBadArgument for a misaligned
// buffer; status::kNoMemory.
Status OpenSysDict(const char* mainBase, const char* secondBase, void* buffer,
                   uint32_t bufferBytes);
// Whether the open record files are still whole (none was cut since it
// opened): 0, status::kCannotOpen, or status::kNotInitialized when none is
// open.
Status CheckSysDictFiles();
// Closes both files, frees the cache and its own buffer, forgets the
// registered records.
void CloseSysDict();

// The dictionary's build stamp: the header's date and time joined by one
// blank (kSysDictStampSize bytes with the NUL); empty when no dictionary is
// open.
inline constexpr size_t kSysDictStampSize = 18;
void SysDictStamp(char* out);

// Empties the record cache and the record buffer, and advances the word
// cache's sentence counter.
void ResetSentenceCaches();

// The record of a reading.  Kinds 2 and 7: a registered record; a kind with
// bit 0x04 and without 0x10: the record at that offset of the record buffer;
// any other kind: read through the cache.  0 with *outAddress set;
// status::kRecordMissing when the record is absent or invalid;
// status::kNoRoom when the record buffer is full for this sentence.
Status GetDictRecord(int32_t sourceKind, int32_t recordRef, DictRecord** outAddress);

// Reads the record of (sourceKind, recordRef) from its dictionary (or the
// word cache) into |scratch| (kDictRecordMaxBytes bytes, 4-byte aligned) and
// validates it.  Its length with the header, rounded up to a multiple of 4;
// 0 when it is absent or invalid.
int32_t ReadDictRecord(int32_t sourceKind, int32_t recordRef, DictRecord* scratch);

// Compiles entry texts into one record at the record buffer's fill point
// (CompileEntriesToRecord) and advances the fill point.  The record's offset
// in the buffer, for readings with a source kind that has bit 0x04;
// readingOfEntry (entryCount values, may be null) gets each entry's reading
// index, -1 for an entry that did not compile.  status::kNoRoom when the
// buffer cannot take the record; status::kBadRecord when no entry compiled
// (nothing is stored then).
Status StoreCompiledEntries(const char* spanText, int32_t spanLength, int32_t sourceValue,
                            const char* const* entryTexts, int32_t entryCount,
                            int16_t* readingOfEntry);
// Copies a record made by the caller (|size| bytes: its header and body) to
// the record buffer's fill point, for readings with a source kind that has bit
// 0x04.  Its offset; status::kBadRecord when it does not pass
// ValidateDictRecord; status::kNoRoom when the buffer cannot take it.
Status StoreDictRecord(const DictRecord* record, size_t size);
// Bytes of the record buffer in use in this sentence.
uint32_t DictRecordBufferUsed();

// Records of kinds 2 and 7 are reached through a reference that stands for
// their address.  The record must stay where it is until it is released.
// The reference (0 or more); status::kBadRecord when the record does not pass
// ValidateDictRecord; status::kNoRoom when kMaxRecordAddresses are in use.
// Registering a record twice gives the same reference.
Status RegisterRecordAddress(DictRecord* record);
void ReleaseRecordAddress(int32_t recordRef);

#endif  // VELL_LEXICON_DICTIONARIES_DICT_RECORD_CACHE_H_
