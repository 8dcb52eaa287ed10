/*
 * Keeps a fixed number of fixed-size entries in a HashTable whose slots each begin with an
 * LruSlotHeader, and threads the slots in use on two recency lists by slot index. Lookups go
 * through a Probe so the table's hash and compare callbacks can either search by the caller's key
 * or name one slot exactly, which is how a victim is removed without its key. Insert links a new
 * slot on list 0 and Find moves it to list 1. RemoveSlot is the one path that unhooks a slot from
 * table and list, runs the on-evict action and marks it free.
 */
#include "lexicon/base/lru_hash.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kHeaderSize = sizeof(LruSlotHeader);

// What the hash table is asked with: either the owner's key, or one slot by
// its index (to remove exactly that slot).
struct Probe {
  const LruHash* owner;
  const void* key;
  int32_t slot;  // -1 for a search by key
};

uint8_t* SlotAt(const LruHash* lru, int32_t index) {
  return lru->slots + static_cast<size_t>(index) * lru->slot_size;
}

// The slot's index from its start address: with a slot_size of 24, slots + 48 gives 2.
int32_t IndexOfSlot(const LruHash* lru, const void* slot) {
  auto offset = static_cast<size_t>(static_cast<const uint8_t*>(slot) - lru->slots);
  return static_cast<int32_t>(offset / lru->slot_size);
}

// The slot of an entry handed out by this cache, or -1.
int32_t IndexOfEntry(const LruHash* lru, const void* entry) {
  auto p = reinterpret_cast<uintptr_t>(entry);
  auto base = reinterpret_cast<uintptr_t>(lru->slots) + kHeaderSize;
  if (p < base) return -1;
  uintptr_t offset = p - base;
  if (offset % lru->slot_size != 0) return -1;
  uintptr_t index = offset / lru->slot_size;
  if (index >= static_cast<uintptr_t>(lru->capacity)) return -1;
  return static_cast<int32_t>(index);
}

LruSlotHeader HeaderOf(const LruHash* lru, int32_t index) {
  LruSlotHeader h;
  std::memcpy(&h, SlotAt(lru, index), sizeof h);
  return h;
}

void SetUseCount(LruHash* lru, int32_t index, uint32_t count) {
  std::memcpy(SlotAt(lru, index), &count, sizeof count);
}

int32_t ProbeHash(const void* key) {
  const auto* probe = static_cast<const Probe*>(key);
  // A search by slot uses the bucket recorded at insertion, so the table looks in the right bucket
  // without the key.
  if (probe->slot >= 0) return probe->owner->slot_buckets[probe->slot];
  return probe->owner->hash(probe->key);
}

int32_t ProbeCompare(const void* key, const void* slot) {
  const auto* probe = static_cast<const Probe*>(key);
  // By slot only that exact address matches, so of two entries with equal keys just the named one
  // is removed.
  if (probe->slot >= 0) return SlotAt(probe->owner, probe->slot) == slot ? 0 : 1;
  return probe->owner->compare(probe->key,
                               static_cast<const uint8_t*>(slot) + kHeaderSize);
}

void MarkAllFree(LruHash* lru) {
  // Only use counts and list ends are reset; newer and older keep old values until a slot is
  // linked again.
  for (int32_t i = 0; i < lru->capacity; ++i) SetUseCount(lru, i, kLruFreeSlot);
  for (int32_t list = 0; list < 2; ++list) {
    lru->newest[list] = -1;
    lru->oldest[list] = -1;
  }
}

// The list of a slot in use: 0 while it was never found, 1 after.
int32_t ListOf(const LruHash* lru, int32_t index) {
  return HeaderOf(lru, index).use_count > 1 ? 1 : 0;
}

// Takes slot |index| off |list|.
void Unlink(LruHash* lru, int32_t index, int32_t list) {
  int16_t newer = lru->newer[index];
  int16_t older = lru->older[index];
  if (newer >= 0) {
    lru->older[newer] = older;
  } else {
    lru->newest[list] = older;
  }
  if (older >= 0) {
    lru->newer[older] = newer;
  } else {
    lru->oldest[list] = newer;
  }
}

// Puts slot |index| (on no list) at the most recent end of |list|.
void LinkNewest(LruHash* lru, int32_t index, int32_t list) {
  auto slot = static_cast<int16_t>(index);
  lru->newer[index] = -1;
  lru->older[index] = lru->newest[list];
  if (lru->newest[list] >= 0) {
    lru->newer[lru->newest[list]] = slot;
  } else {
    lru->oldest[list] = slot;
  }
  lru->newest[list] = slot;
}

// The victim on |list|: its least recent slot other than |kept|, or with the
// may-evict test the least recent of the next kLruMayEvictReach that the
// test accepts.  -1 when the list holds no slot but |kept|.
int32_t VictimOn(const LruHash* lru, int32_t list, int32_t kept) {
  int32_t victim = lru->oldest[list];
  // The kept slot can be anywhere on the list; when it is the oldest the next newer one starts the
  // search, and the loop below skips it too.
  if (victim >= 0 && victim == kept) victim = lru->newer[victim];
  if (victim < 0 || lru->may_evict == nullptr) return victim;
  int32_t asked = 0;
  // Asks at most kLruMayEvictReach slots other than kept, oldest first; if the test accepts none,
  // the plain oldest is still returned, so a test that rejects everything never blocks an
  // eviction.
  for (int32_t i = victim; i >= 0 && asked < kLruMayEvictReach; i = lru->newer[i]) {
    if (i == kept) continue;
    ++asked;
    if (lru->may_evict(SlotAt(lru, i) + kHeaderSize)) return i;
  }
  return victim;
}

void RemoveSlot(LruHash* lru, int32_t index) {
  Probe probe{lru, nullptr, index};
  // Removed by slot identity, since the key is not kept apart from the entry.
  HashRemove(lru->table, &probe);
  // ListOf reads the use count, so the slot has to be unlinked before its count is set to free
  // below.
  Unlink(lru, index, ListOf(lru, index));
  if (lru->on_evict != nullptr) lru->on_evict(SlotAt(lru, index) + kHeaderSize);
  SetUseCount(lru, index, kLruFreeSlot);
  --lru->in_use;
}

}  // namespace

LruHash* LruHashCreate(int16_t capacity, uint32_t entry_size, int32_t bucket_count,
                       HashKeyFunc hash, HashCompareFunc compare,
                       LruMayEvictFunc may_evict, LruOnEvictFunc on_evict) {
  if (capacity < 1 || entry_size == 0 || entry_size > 0xFFFFu) return nullptr;
  if (hash == nullptr || compare == nullptr) return nullptr;
  // calloc zeroes the struct, so every pointer not yet allocated is null when LruHashDestroy runs
  // on a failure.
  auto* lru = static_cast<LruHash*>(std::calloc(1, sizeof(LruHash)));
  if (lru == nullptr) return nullptr;
  lru->table = HashCreate(capacity, entry_size + kHeaderSize, bucket_count, &ProbeHash,
                          &ProbeCompare);
  if (lru->table == nullptr) {
    LruHashDestroy(lru);
    return nullptr;
  }
  // The slot size is taken from the table, and all index arithmetic in this file uses this value
  // rather than entry_size plus the header.
  lru->slot_size = lru->table->slot_size;
  lru->slots = lru->table->slot_base;
  lru->slot_buckets =
      static_cast<int32_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(int32_t)));
  // One slot image: header and entry are assembled here and handed to HashAdd in one piece.
  lru->scratch = static_cast<uint8_t*>(std::calloc(1, lru->slot_size));
  lru->newer =
      static_cast<int16_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(int16_t)));
  lru->older =
      static_cast<int16_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(int16_t)));
  if (lru->slot_buckets == nullptr || lru->scratch == nullptr || lru->newer == nullptr ||
      lru->older == nullptr) {
    LruHashDestroy(lru);
    return nullptr;
  }
  lru->capacity = capacity;
  lru->entry_size = entry_size;
  lru->hash = hash;
  lru->compare = compare;
  lru->may_evict = may_evict;
  lru->on_evict = on_evict;
  MarkAllFree(lru);
  return lru;
}

void LruHashDestroy(LruHash* lru) {
  if (lru == nullptr) return;
  HashDestroy(lru->table);
  std::free(lru->slot_buckets);
  std::free(lru->scratch);
  std::free(lru->newer);
  std::free(lru->older);
  std::free(lru);
}

void* LruHashPeek(LruHash* lru, const void* key) {
  Probe probe{lru, key, -1};
  auto* slot = static_cast<uint8_t*>(HashFind(lru->table, &probe));
  return slot == nullptr ? nullptr : slot + kHeaderSize;
}

void* LruHashFind(LruHash* lru, const void* key) {
  void* entry = LruHashPeek(lru, key);
  if (entry == nullptr) return nullptr;
  int32_t index = IndexOfEntry(lru, entry);
  // The list is chosen from the count before it is raised: an entry found for the first time
  // (count 1) is taken off list 0 and then relinked on list 1.
  LruSlotHeader h = HeaderOf(lru, index);
  Unlink(lru, index, ListOf(lru, index));
  // The count stops at kLruFreeSlot - 1 so a slot in use never reads as free.
  if (h.use_count < kLruFreeSlot - 1) SetUseCount(lru, index, h.use_count + 1);
  LinkNewest(lru, index, 1);
  return entry;
}

void* LruHashInsert(LruHash* lru, const void* key, const void* entry) {
  // The eviction happens before the add, so if HashAdd then fails the evicted entry is already
  // gone.
  if (lru->in_use >= lru->capacity) LruHashEvict(lru, nullptr);
  LruSlotHeader h{1, lru->counter};
  std::memcpy(lru->scratch, &h, sizeof h);
  std::memcpy(lru->scratch + kHeaderSize, entry, lru->entry_size);
  Probe probe{lru, key, -1};
  void* slot = HashAdd(lru->table, &probe, lru->scratch);
  if (slot == nullptr) return nullptr;
  // The counter advances only for an add that succeeded.
  ++lru->counter;
  int32_t index = IndexOfSlot(lru, slot);
  // Recorded for ProbeHash, so this slot can later be removed by its index.
  lru->slot_buckets[index] = lru->hash(key);
  LinkNewest(lru, index, 0);
  ++lru->in_use;
  return static_cast<uint8_t*>(slot) + kHeaderSize;
}

bool LruHashEvict(LruHash* lru, const void* keep) {
  int32_t kept = keep == nullptr ? -1 : IndexOfEntry(lru, keep);
  // Entries never found go first; those found again are evicted only when list 0 holds nothing but
  // the kept entry.
  int32_t victim = VictimOn(lru, 0, kept);
  if (victim < 0) victim = VictimOn(lru, 1, kept);
  if (victim < 0) return false;
  RemoveSlot(lru, victim);
  return true;
}

void LruHashRemove(LruHash* lru, void* entry) {
  int32_t index = IndexOfEntry(lru, entry);
  // Pointers off this cache's slot grid and slots already free are ignored, so removing an entry
  // twice runs on_evict once.
  if (index < 0 || HeaderOf(lru, index).use_count == kLruFreeSlot) return;
  RemoveSlot(lru, index);
}

void LruHashClear(LruHash* lru) {
  // Empties the table and both lists without running on_evict, so whatever the entries hold is not
  // released here.
  HashClear(lru->table);
  MarkAllFree(lru);
  lru->in_use = 0;
  lru->counter = 0;
}
