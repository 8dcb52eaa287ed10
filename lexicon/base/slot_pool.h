// A fixed pool of equal-size slots with a free bitmap.
//
// The pool is the storage behind HashTable: slots are handed out lowest index
// first, so a freed slot is the next one reused.  Nothing grows after creation.

#ifndef VELL_LEXICON_BASE_SLOT_POOL_H_
#define VELL_LEXICON_BASE_SLOT_POOL_H_

#include <cstdint>

struct SlotPool {
  uint8_t* slots;      // slot_count x slot_size bytes, zero-filled at creation
  uint32_t* bitmap;    // bit k of word i set = slot 32 x i + k in use
  uint16_t slot_size;  // the requested size rounded up to a multiple of 4
  uint16_t slot_count;
  uint16_t used;  // slots in use
  uint16_t bitmap_words;
};

// Null when an allocation fails (nothing is kept) or when the slot size is 0 or
// does not fit in 16 bits once rounded up.
SlotPool* SlotPoolCreate(uint16_t slot_count, uint32_t slot_size);
void SlotPoolDestroy(SlotPool* pool);

// A free slot, marked in use; null when every slot is in use.
void* SlotPoolAlloc(SlotPool* pool);
// Gives the slot back.  A pointer that is not a slot of this pool in use is
// ignored, so a double free cannot make the count of slots in use wrong.
void SlotPoolFree(SlotPool* pool, void* slot);
// Every slot free at once; the slots' bytes stay as they were.
void SlotPoolClear(SlotPool* pool);

#endif  // VELL_LEXICON_BASE_SLOT_POOL_H_
