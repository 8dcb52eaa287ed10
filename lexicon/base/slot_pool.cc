#include "lexicon/base/slot_pool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

// The number of consecutive one bits from bit 0: the lowest clear bit.
int LowestClearBit(uint32_t word) {
  int k = 0;
  while (word & 1u) {
    word >>= 1;
    ++k;
  }
  return k;
}

// The slot index of |slot|, or -1 when it is not the start of a slot of |pool|.
int32_t SlotIndex(const SlotPool* pool, const void* slot) {
  auto base = reinterpret_cast<uintptr_t>(pool->slots);
  auto p = reinterpret_cast<uintptr_t>(slot);
  if (p < base) return -1;
  uintptr_t offset = p - base;
  if (offset % pool->slot_size != 0) return -1;
  uintptr_t index = offset / pool->slot_size;
  if (index >= pool->slot_count) return -1;
  return static_cast<int32_t>(index);
}

}  // namespace

SlotPool* SlotPoolCreate(uint16_t slot_count, uint32_t slot_size) {
  if (slot_size == 0 || slot_size > 0xFFFCu) return nullptr;
  uint16_t rounded = static_cast<uint16_t>((slot_size + 3u) & ~3u);
  uint16_t words =
      static_cast<uint16_t>(slot_count / 32 + (slot_count % 32 != 0 ? 1 : 0));

  auto* pool = static_cast<SlotPool*>(std::calloc(1, sizeof(SlotPool)));
  if (pool == nullptr) return nullptr;
  // calloc of 0 bytes may give null; ask for at least one unit.
  pool->slots =
      static_cast<uint8_t*>(std::calloc(slot_count == 0 ? 1 : slot_count, rounded));
  pool->bitmap =
      static_cast<uint32_t*>(std::calloc(words == 0 ? 1 : words, sizeof(uint32_t)));
  if (pool->slots == nullptr || pool->bitmap == nullptr) {
    SlotPoolDestroy(pool);
    return nullptr;
  }
  pool->slot_size = rounded;
  pool->slot_count = slot_count;
  pool->used = 0;
  pool->bitmap_words = words;
  return pool;
}

void SlotPoolDestroy(SlotPool* pool) {
  if (pool == nullptr) return;
  std::free(pool->slots);
  std::free(pool->bitmap);
  std::free(pool);
}

void* SlotPoolAlloc(SlotPool* pool) {
  if (pool->used >= pool->slot_count) return nullptr;
  for (uint16_t i = 0; i < pool->bitmap_words; ++i) {
    uint32_t word = pool->bitmap[i];
    if (word == kAllOnes) continue;
    int k = LowestClearBit(word);
    uint32_t index = 32u * i + static_cast<uint32_t>(k);
    // Bits past the last slot are never set, so a clear bit there means the
    // in-range slots of this word are all taken; with used < slot_count an
    // earlier word would have had room.  Guard anyway.
    if (index >= pool->slot_count) return nullptr;
    pool->bitmap[i] = word | (1u << k);
    ++pool->used;
    return pool->slots + index * pool->slot_size;
  }
  return nullptr;
}

void SlotPoolFree(SlotPool* pool, void* slot) {
  int32_t index = SlotIndex(pool, slot);
  if (index < 0) return;
  uint32_t bit = 1u << (index % 32);
  uint32_t& word = pool->bitmap[index / 32];
  if ((word & bit) == 0) return;
  word &= ~bit;
  --pool->used;
}

void SlotPoolClear(SlotPool* pool) {
  std::memset(pool->bitmap, 0, sizeof(uint32_t) * pool->bitmap_words);
  pool->used = 0;
}
