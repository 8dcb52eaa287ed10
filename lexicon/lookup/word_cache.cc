/*
 * Keeps copies of dictionary records in a sub-pool, indexed by an LRU hash keyed on (kind,
 * reference). Each entry stores the copy's offset into the pool buffer, and FreeRecord returns
 * that block when the hash drops the entry. g_sentence tags each entry, and NotOfThisSentence is
 * given to the hash to tell entries of earlier sentences apart. Until CreateWordCache succeeds,
 * finds miss and stores do nothing.
 */
#include "lexicon/lookup/word_cache.h"

#include <cstdint>
#include <cstring>

#include "lexicon/base/lru_hash.h"
#include "lexicon/base/sub_pool.h"

namespace {

struct WordKey {
  int32_t kind;
  int32_t reference;
};

LruHash* g_lru = nullptr;
SubPool* g_records = nullptr;
int32_t g_sentence = 0;

int32_t HashKey(const void* key) {
  const auto* k = static_cast<const WordKey*>(key);
  // Only the reference chooses the bucket; the kind is checked in CompareKey. Reference 2048 with
  // 2047 buckets lands in bucket 1.
  return static_cast<int32_t>(static_cast<uint32_t>(k->reference) % kWordCacheBuckets);
}

int32_t CompareKey(const void* key, const void* entry) {
  const auto* k = static_cast<const WordKey*>(key);
  const auto* e = static_cast<const WordCacheEntry*>(entry);
  // Equality only: 0 on a match, 1 otherwise, with no ordering.
  return (e->sourceKind == k->kind && e->recordRef == k->reference) ? 0 : 1;
}

// Records of the current sentence may still be wanted by it.
bool NotOfThisSentence(const void* entry) {
  return static_cast<const WordCacheEntry*>(entry)->sentence != g_sentence;
}

void FreeRecord(void* entry) {
  auto* e = static_cast<WordCacheEntry*>(entry);
  SubPoolFree(g_records, g_records->buffer + e->record);
}

// A pool block of |bytes|, evicting entries until one fits; once the cache is
// empty the pool starts afresh.
uint8_t* AllocRecord(size_t bytes) {
  for (;;) {
    void* p = SubPoolAlloc(g_records, bytes);
    if (p != nullptr) return static_cast<uint8_t*>(p);
    // Once eviction finds nothing more to drop, the pool is reset and tried once; a request larger
    // than the pool still yields null.
    if (LruHashEvict(g_lru, nullptr)) continue;
    SubPoolReset(g_records);
    return static_cast<uint8_t*>(SubPoolAlloc(g_records, bytes));
  }
}

}  // namespace

bool CreateWordCache() {
  // An existing cache is kept as it is, without being cleared.
  if (g_lru != nullptr) return true;
  g_records = SubPoolCreate(kWordCachePoolBytes);
  g_lru = LruHashCreate(kWordCacheSlots, sizeof(WordCacheEntry), kWordCacheBuckets,
                        &HashKey, &CompareKey, &NotOfThisSentence, &FreeRecord);
  g_sentence = 0;
  if (g_records == nullptr || g_lru == nullptr) {
    DestroyWordCache();
    return false;
  }
  return true;
}

void DestroyWordCache() {
  LruHashDestroy(g_lru);
  SubPoolDestroy(g_records);
  g_lru = nullptr;
  g_records = nullptr;
}

void ClearWordCache() {
  g_sentence = 0;
  if (g_lru == nullptr) return;
  LruHashClear(g_lru);
  SubPoolReset(g_records);
}

bool WordCacheIsOn() { return g_lru != nullptr; }

void AdvanceWordCacheSentence() { ++g_sentence; }

int32_t WordCacheSentence() { return g_sentence; }

const uint8_t* WordCacheFind(int32_t kind, int32_t reference) {
  if (g_lru == nullptr) return nullptr;
  WordKey k{kind, reference};
  const auto* e = static_cast<const WordCacheEntry*>(LruHashFind(g_lru, &k));
  // A pointer into the pool; a later store may evict it and a clear resets the pool.
  return e == nullptr ? nullptr : g_records->buffer + e->record;
}

Status WordCacheStore(int32_t kind, int32_t reference, const void* record) {
  if (g_lru == nullptr) return status::kOk;
  if (record == nullptr) return status::kBadArgument;
  int16_t body;
  // memcpy reads the leading i16 body length without needing the record to be aligned.
  std::memcpy(&body, record, sizeof body);
  if (body < 1 || body > kWordCacheMaxBody) return status::kBadArgument;
  WordKey k{kind, reference};
  if (LruHashPeek(g_lru, &k) != nullptr) return status::kOk;

  // A body of 100 bytes takes 116 bytes with the header.
  auto bytes = static_cast<size_t>(kWordCacheRecordHeader + body);
  uint8_t* copy = AllocRecord(bytes);
  if (copy == nullptr) return status::kNoRoom;
  std::memcpy(copy, record, bytes);
  WordCacheEntry e{kind, reference, static_cast<uint32_t>(copy - g_records->buffer),
                   g_sentence};
  // If the insert fails, the copy is returned to the pool, yet the store still reports kOk.
  if (LruHashInsert(g_lru, &k, &e) == nullptr) SubPoolFree(g_records, copy);
  return status::kOk;
}
