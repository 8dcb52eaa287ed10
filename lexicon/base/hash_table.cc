/*
 * Implements the chained hash table: entries live in a SlotPool, and chains link slots by 16-bit
 * index through links, with bucket_heads holding each chain's first index. Every operation first
 * maps the key to a bucket with BucketOf, then walks or splices that chain. Adding pushes a slot
 * at the chain head, and removing unlinks it and frees it in the pool.
 */
#include "lexicon/base/hash_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The largest count whose indices fit an int16_t, the type of heads and links.
constexpr int32_t kMaxIndexCount = 32767;

// The key's bucket, or -1 when its hash falls outside the table.
int32_t BucketOf(const HashTable* table, const void* key) {
  // Reading the low 16 bits as int16_t turns a hash such as 0x18000 into -32768, which the range
  // check rejects.
  auto h = static_cast<int16_t>(table->hash(key) & 0xFFFF);
  if (h < 0 || h >= table->bucket_count) return -1;
  return h;
}

uint8_t* SlotAt(const HashTable* table, int32_t index) {
  return table->slot_base + static_cast<size_t>(index) * table->slot_size;
}

int32_t IndexOf(const HashTable* table, const void* slot) {
  auto offset = static_cast<size_t>(static_cast<const uint8_t*>(slot) - table->slot_base);
  // Slots lie slot_size apart from slot_base, so an offset of 3 * slot_size gives index 3.
  return static_cast<int32_t>(offset / table->slot_size);
}

// Chain ends are -1, and this check also stops a walk at any index outside the pool.
bool IsSlotIndex(const HashTable* table, int32_t s) {
  return s >= 0 && s < table->slot_count;
}

void EmptyBuckets(HashTable* table) {
  for (int32_t i = 0; i < table->bucket_count; ++i) table->bucket_heads[i] = -1;
}

}  // namespace

HashTable* HashCreate(int32_t slot_count, uint32_t slot_size, int32_t bucket_count,
                      HashKeyFunc hash, HashCompareFunc compare) {
  if (slot_count < 1 || slot_count > kMaxIndexCount) return nullptr;
  if (bucket_count < 1 || bucket_count > kMaxIndexCount) return nullptr;
  if (hash == nullptr || compare == nullptr) return nullptr;

  auto* table = static_cast<HashTable*>(std::calloc(1, sizeof(HashTable)));
  if (table == nullptr) return nullptr;
  table->bucket_heads = static_cast<int16_t*>(
      std::malloc(sizeof(int16_t) * static_cast<size_t>(bucket_count)));
  table->links = static_cast<int16_t*>(
      std::malloc(sizeof(int16_t) * static_cast<size_t>(slot_count)));
  table->pool = SlotPoolCreate(static_cast<uint16_t>(slot_count), slot_size);
  if (table->bucket_heads == nullptr || table->links == nullptr ||
      table->pool == nullptr) {
    HashDestroy(table);
    return nullptr;
  }
  table->slot_base = table->pool->slots;
  table->hash = hash;
  table->compare = compare;
  table->bucket_count = static_cast<int16_t>(bucket_count);
  table->slot_count = static_cast<int16_t>(slot_count);
  // The pool's rounded size, not the requested one, spaces the slots and sizes every copy.
  table->slot_size = table->pool->slot_size;
  EmptyBuckets(table);
  return table;
}

void HashDestroy(HashTable* table) {
  if (table == nullptr) return;
  SlotPoolDestroy(table->pool);
  std::free(table->links);
  std::free(table->bucket_heads);
  std::free(table);
}

void* HashFind(HashTable* table, const void* key) {
  int32_t h = BucketOf(table, key);
  if (h < 0) return nullptr;
  int32_t s = table->bucket_heads[h];
  while (IsSlotIndex(table, s)) {
    if (table->compare(key, SlotAt(table, s)) == 0) return SlotAt(table, s);
    s = table->links[s];
  }
  return nullptr;
}

void* HashAdd(HashTable* table, const void* key, const void* entry) {
  // The bucket is checked before a slot is taken, so a key that hashes out of
  // range does not cost the pool a slot.
  int32_t h = BucketOf(table, key);
  if (h < 0) return nullptr;
  void* slot = SlotPoolAlloc(table->pool);
  if (slot == nullptr) return nullptr;
  // Exactly slot_size bytes are read from entry, so it must be at least that large.
  std::memcpy(slot, entry, table->slot_size);
  int32_t s = IndexOf(table, slot);
  // Pushing at the head makes the newest duplicate the one found first.
  table->links[s] = table->bucket_heads[h];
  table->bucket_heads[h] = static_cast<int16_t>(s);
  return slot;
}

void* HashRemove(HashTable* table, const void* key) {
  int32_t h = BucketOf(table, key);
  if (h < 0) return nullptr;
  int32_t previous = -1;
  int32_t s = table->bucket_heads[h];
  while (IsSlotIndex(table, s)) {
    uint8_t* slot = SlotAt(table, s);
    if (table->compare(key, slot) == 0) {
      // A negative previous means the match is the chain's first slot, so the bucket head itself
      // moves.
      if (previous < 0) {
        table->bucket_heads[h] = table->links[s];
      } else {
        table->links[previous] = table->links[s];
      }
      SlotPoolFree(table->pool, slot);
      return slot;
    }
    previous = s;
    s = table->links[s];
  }
  return nullptr;
}

void HashClear(HashTable* table) {
  // Heads are reset along with the pool, or finds would walk freed slots.
  EmptyBuckets(table);
  SlotPoolClear(table->pool);
  // Links are left as they are: a slot's link is written whenever it is added.
}
