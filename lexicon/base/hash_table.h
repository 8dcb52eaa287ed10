// A chained hash table over a SlotPool of equal-size entries.
//
// Entries are opaque: the table copies slot-size bytes in, and only the
// caller's compare callback reads them.  Chains are 16-bit slot indices, newest
// entry first, and the table never grows.  Adding a key twice gives two
// entries; the newer one is found (and removed) first.

#ifndef VELL_LEXICON_BASE_HASH_TABLE_H_
#define VELL_LEXICON_BASE_HASH_TABLE_H_

#include <cstdint>

#include "lexicon/base/slot_pool.h"

// The bucket index of a key is the low 16 bits of the result, read as a signed
// number; an index outside 0 .. bucket count - 1 finds and adds nothing.
using HashKeyFunc = int32_t (*)(const void* key);
// 0 when |slot| holds |key|, non-zero otherwise.
using HashCompareFunc = int32_t (*)(const void* key, const void* slot);

struct HashTable {
  int16_t* bucket_heads;  // first slot index of each chain, -1 when empty
  int16_t* links;         // links[s]: the slot after s in its chain, -1 at the end
  SlotPool* pool;
  uint8_t* slot_base;  // pool->slots
  HashKeyFunc hash;
  HashCompareFunc compare;
  int16_t bucket_count;
  int16_t slot_count;
  uint32_t slot_size;  // the pool's rounded slot size
};

// Null when an allocation fails (whatever was allocated is freed), or when a
// count does not fit the 16-bit indices (1 .. 32767) or the slot size is 0 or
// above 65532.
HashTable* HashCreate(int32_t slot_count, uint32_t slot_size, int32_t bucket_count,
                      HashKeyFunc hash, HashCompareFunc compare);
void HashDestroy(HashTable* table);

// The slot that holds |key|, or null.
void* HashFind(HashTable* table, const void* key);
// Copies slot-size bytes of |entry| into a new slot at the head of the key's
// chain and returns the slot; null when the pool is full or the key's bucket
// index is out of range (nothing is taken from the pool then).
void* HashAdd(HashTable* table, const void* key, const void* entry);
// Unlinks the newest slot that holds |key| and frees it in the pool.  The slot
// is returned and its bytes stay readable until the slot is reused; null when
// the key is absent.
void* HashRemove(HashTable* table, const void* key);
// Every bucket empty, every slot free.
void HashClear(HashTable* table);

#endif  // VELL_LEXICON_BASE_HASH_TABLE_H_
