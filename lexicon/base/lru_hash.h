// A least-used-first cache of fixed-size entries over a HashTable.
//
// Every slot holds a use count (free, 1 when inserted, +1 on every successful
// find) and an insertion stamp ahead of the caller's entry.  When all slots are
// taken an insert evicts the entry with the smallest use count, the first in
// slot order among equals; with a may-evict test, an equally used entry with an
// older stamp that the test accepts is preferred.  The on-evict action lets the
// owner release what an entry holds (a block of a SubPool, say).

#ifndef VELL_LEXICON_BASE_LRU_HASH_H_
#define VELL_LEXICON_BASE_LRU_HASH_H_

#include <cstdint>

#include "lexicon/base/hash_table.h"

// The use count of a free slot.
inline constexpr uint32_t kLruFreeSlot = 0xFFFFFFFFu;

// Both receive the caller's entry (the slot past its two header words).
using LruMayEvictFunc = bool (*)(const void* entry);
using LruOnEvictFunc = void (*)(void* entry);

struct LruSlotHeader {
  uint32_t use_count;  // kLruFreeSlot when free
  uint32_t stamp;      // the insertion counter's value at insertion
};
static_assert(sizeof(LruSlotHeader) == 8);

struct LruHash {
  HashTable* table;
  int16_t capacity;
  int16_t in_use;
  uint32_t counter;  // insertion counter
  uint8_t* slots;    // the table's slot array
  uint32_t slot_size;
  uint32_t entry_size;
  LruMayEvictFunc may_evict;  // optional
  LruOnEvictFunc on_evict;    // optional
  // Internal: the caller's hash and compare (compare gets the entry), the
  // bucket of each slot (so a victim is removed by its slot, not by a key),
  // and one slot image for HashAdd.
  HashKeyFunc hash;
  HashCompareFunc compare;
  int32_t* slot_buckets;
  uint8_t* scratch;
};

// |hash| maps a key to its bucket (0 .. bucket_count - 1); |compare| gets the
// key and an entry and gives 0 when they match.  Null when an allocation fails
// or a size is out of range (see HashCreate).
LruHash* LruHashCreate(int16_t capacity, uint32_t entry_size, int32_t bucket_count,
                       HashKeyFunc hash, HashCompareFunc compare,
                       LruMayEvictFunc may_evict, LruOnEvictFunc on_evict);
void LruHashDestroy(LruHash* lru);

// The entry that matches |key| with its use count raised by one; null when
// absent.
void* LruHashFind(LruHash* lru, const void* key);
// The same without counting the use.
void* LruHashPeek(LruHash* lru, const void* key);
// Copies |entry| into a slot, evicting one entry first when all are taken, and
// returns the copy; null when the hash table refuses it (the count in use is
// unchanged then).
void* LruHashInsert(LruHash* lru, const void* key, const void* entry);
// Evicts the victim of the rule above, never |keep| (an entry of this cache,
// or null).  False when there is nothing to evict.
bool LruHashEvict(LruHash* lru, const void* keep);
// Removes |entry| (an entry of this cache) and runs the on-evict action.
void LruHashRemove(LruHash* lru, void* entry);
// Every slot free, counters 0.  The on-evict action does not run.
void LruHashClear(LruHash* lru);

#endif  // VELL_LEXICON_BASE_LRU_HASH_H_
