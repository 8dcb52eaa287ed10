// A least-recently-used cache of fixed-size entries over a HashTable that
// keeps entries found again longer than those never found.
//
// Every slot holds a use count (free, 1 when inserted, +1 on every successful
// find) and an insertion stamp ahead of the caller's entry.  The slots in use
// are threaded on two lists, each from its least to its most recently used
// slot: the entries never found since their insertion, and those found again
// (a find moves an entry to the newest end of the second).  When all slots
// are taken an insert evicts the least recent entry of the first list, or of
// the second when the first is empty; with a may-evict test, the least recent
// of the kLruMayEvictReach least recent entries of that list that the test
// accepts is preferred.  So an eviction costs the same however large the
// cache.  The on-evict action lets the owner release what an entry holds (a
// block of a SubPool, say).

#ifndef VELL_LEXICON_BASE_LRU_HASH_H_
#define VELL_LEXICON_BASE_LRU_HASH_H_

#include <cstdint>

#include "lexicon/base/hash_table.h"

// The use count of a free slot.
inline constexpr uint32_t kLruFreeSlot = 0xFFFFFFFFu;
// How many of the least recent entries the may-evict test is asked about.
inline constexpr int32_t kLruMayEvictReach = 8;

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
  // The two recency lists through the slots in use (0: never found, 1: found
  // again): |newer| and |older| of each slot (-1 at the ends), and each
  // list's most and least recent slot (-1 when empty).
  int16_t* newer;
  int16_t* older;
  int16_t newest[2];
  int16_t oldest[2];
};

// |hash| maps a key to its bucket (0 .. bucket_count - 1); |compare| gets the
// key and an entry and gives 0 when they match.  Null when an allocation fails
// or a size is out of range (see HashCreate).
LruHash* LruHashCreate(int16_t capacity, uint32_t entry_size, int32_t bucket_count,
                       HashKeyFunc hash, HashCompareFunc compare,
                       LruMayEvictFunc may_evict, LruOnEvictFunc on_evict);
void LruHashDestroy(LruHash* lru);

// The entry that matches |key| with its use count raised by one, made the
// most recent of the entries found again; null when absent.
void* LruHashFind(LruHash* lru, const void* key);
// The same without counting the use or moving the entry on the list.
void* LruHashPeek(LruHash* lru, const void* key);
// Copies |entry| into a slot, evicting one entry first when all are taken, and
// returns the copy; null when the hash table refuses it (the count in use is
// unchanged then).
void* LruHashInsert(LruHash* lru, const void* key, const void* entry);
// Evicts the victim of the rule above, never |keep| (an entry of this cache,
// or null).  False when there is nothing to evict.  Constant time: the list
// gives the victim, and the may-evict test is asked kLruMayEvictReach times at
// most.
bool LruHashEvict(LruHash* lru, const void* keep);
// Removes |entry| (an entry of this cache) and runs the on-evict action.
void LruHashRemove(LruHash* lru, void* entry);
// Every slot free, counters 0.  The on-evict action does not run.
void LruHashClear(LruHash* lru);

#endif  // VELL_LEXICON_BASE_LRU_HASH_H_
