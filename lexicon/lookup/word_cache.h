// The word cache: copies of dictionary records kept from sentence to sentence,
// so that a record is not read from its file again.
//
// Records are keyed by (source kind, record reference).  When the entries or
// the record pool run out, the least used entry goes first; among equally
// used ones an entry of an earlier sentence goes before one of the current
// sentence.  The cache is optional: while it is off a find misses and a store
// does nothing.

#ifndef VELL_LEXICON_LOOKUP_WORD_CACHE_H_
#define VELL_LEXICON_LOOKUP_WORD_CACHE_H_

#include <cstdint>

#include "lexicon/base/status.h"

// Sized by measurement: the licence texts of /usr/share/common-licenses (17
// texts, 35,000 record reads) need 1,771 different records, fewer than 0x40000
// bytes in all; 256 slots found 70 % of the reads here, 1,024 slots 92 %, and
// 2,048 slots every read of a record read before.  The pool holds 2,048
// records of 256 bytes, about twice the average.
inline constexpr int kWordCacheSlots = 2048;
inline constexpr int kWordCacheBuckets = 2047;
inline constexpr uint32_t kWordCachePoolBytes = 0x80000;

// A record is a 16-byte header whose first i16 is the body length (1 to
// 0x4000), followed by the body.
inline constexpr int32_t kWordCacheRecordHeader = 16;
inline constexpr int32_t kWordCacheMaxBody = 0x4000;

struct WordCacheEntry {
  int32_t sourceKind;
  int32_t recordRef;
  uint32_t record;   // offset of the record copy in the record pool
  int32_t sentence;  // the sentence number at insertion
};

// Creates the cache (false when memory is short); an existing one is kept.
bool CreateWordCache();
void DestroyWordCache();
// Forgets every record and sets the sentence number to 0.
void ClearWordCache();
bool WordCacheIsOn();

// Advances the sentence number (once per sentence, when the per-sentence
// record cache is emptied).
void AdvanceWordCacheSentence();
int32_t WordCacheSentence();

// The record copy of (kind, reference), valid until the cache next changes;
// null when absent or the cache is off.
const uint8_t* WordCacheFind(int32_t kind, int32_t reference);
// Keeps a copy of |record| (header and body) under (kind, reference); a record
// already kept stays as it is.  0 (also when the cache is off);
// status::kBadArgument when the record's body length is not 1 to 0x4000;
// status::kNoRoom when the pool cannot hold it.
Status WordCacheStore(int32_t kind, int32_t reference, const void* record);

#endif  // VELL_LEXICON_LOOKUP_WORD_CACHE_H_
