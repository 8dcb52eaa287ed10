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
  if (probe->slot >= 0) return probe->owner->slot_buckets[probe->slot];
  return probe->owner->hash(probe->key);
}

int32_t ProbeCompare(const void* key, const void* slot) {
  const auto* probe = static_cast<const Probe*>(key);
  if (probe->slot >= 0) return SlotAt(probe->owner, probe->slot) == slot ? 0 : 1;
  return probe->owner->compare(probe->key,
                               static_cast<const uint8_t*>(slot) + kHeaderSize);
}

void MarkAllFree(LruHash* lru) {
  for (int32_t i = 0; i < lru->capacity; ++i) SetUseCount(lru, i, kLruFreeSlot);
}

void RemoveSlot(LruHash* lru, int32_t index) {
  Probe probe{lru, nullptr, index};
  HashRemove(lru->table, &probe);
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
  auto* lru = static_cast<LruHash*>(std::calloc(1, sizeof(LruHash)));
  if (lru == nullptr) return nullptr;
  lru->table = HashCreate(capacity, entry_size + kHeaderSize, bucket_count, &ProbeHash,
                          &ProbeCompare);
  if (lru->table == nullptr) {
    LruHashDestroy(lru);
    return nullptr;
  }
  lru->slot_size = lru->table->slot_size;
  lru->slots = lru->table->slot_base;
  lru->slot_buckets =
      static_cast<int32_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(int32_t)));
  lru->scratch = static_cast<uint8_t*>(std::calloc(1, lru->slot_size));
  if (lru->slot_buckets == nullptr || lru->scratch == nullptr) {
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
  LruSlotHeader h = HeaderOf(lru, index);
  if (h.use_count < kLruFreeSlot - 1) SetUseCount(lru, index, h.use_count + 1);
  return entry;
}

void* LruHashInsert(LruHash* lru, const void* key, const void* entry) {
  if (lru->in_use >= lru->capacity) LruHashEvict(lru, nullptr);
  LruSlotHeader h{1, lru->counter};
  std::memcpy(lru->scratch, &h, sizeof h);
  std::memcpy(lru->scratch + kHeaderSize, entry, lru->entry_size);
  Probe probe{lru, key, -1};
  void* slot = HashAdd(lru->table, &probe, lru->scratch);
  if (slot == nullptr) return nullptr;
  ++lru->counter;
  int32_t index = IndexOfSlot(lru, slot);
  lru->slot_buckets[index] = lru->hash(key);
  ++lru->in_use;
  return static_cast<uint8_t*>(slot) + kHeaderSize;
}

bool LruHashEvict(LruHash* lru, const void* keep) {
  int32_t kept = keep == nullptr ? -1 : IndexOfEntry(lru, keep);
  int32_t victim = -1;
  LruSlotHeader best{};
  for (int32_t i = 0; i < lru->capacity; ++i) {
    if (i == kept) continue;
    LruSlotHeader h = HeaderOf(lru, i);
    if (h.use_count == kLruFreeSlot) continue;
    if (victim < 0 || h.use_count < best.use_count ||
        (h.use_count == best.use_count && h.stamp < best.stamp &&
         lru->may_evict != nullptr && lru->may_evict(SlotAt(lru, i) + kHeaderSize))) {
      victim = i;
      best = h;
      // No entry is used less than once: without the may-evict test the
      // first one used once is the victim.
      if (best.use_count == 1 && lru->may_evict == nullptr) break;
    }
  }
  if (victim < 0) return false;
  RemoveSlot(lru, victim);
  return true;
}

void LruHashRemove(LruHash* lru, void* entry) {
  int32_t index = IndexOfEntry(lru, entry);
  if (index < 0 || HeaderOf(lru, index).use_count == kLruFreeSlot) return;
  RemoveSlot(lru, index);
}

void LruHashClear(LruHash* lru) {
  HashClear(lru->table);
  MarkAllFree(lru);
  lru->in_use = 0;
  lru->counter = 0;
}
