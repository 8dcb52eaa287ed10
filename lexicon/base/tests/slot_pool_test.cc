/*
 * Tests the fixed-slot pool. Creation rounds each slot up to a multiple of four and gives the
 * allocation bitmap one 32-bit word per 32 slots. Allocation hands out the lowest free slot until
 * the pool is full, and freeing ignores pointers that are not the start of a used slot. IndexOf
 * turns a handed-out pointer back into its slot number.
 */
#include "lexicon/base/slot_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

int IndexOf(const SlotPool* pool, const void* slot) {
  return static_cast<int>((static_cast<const uint8_t*>(slot) - pool->slots) /
                          pool->slot_size);
}

// For 33 slots of 5 bytes: 5 rounds up to 8, and 33 slots need two bitmap words; 65 slots need
// three.
TEST(SlotPool, RoundsTheSlotSizeAndSizesTheBitmap) {
  struct Case {
    uint16_t count;
    uint32_t size;
    uint16_t rounded;
    uint16_t words;
  } cases[] = {{33, 5, 8, 2},
               {32, 4, 4, 1},
               {1, 1, 4, 1},
               {64, 12, 12, 2},
               {65, 0xFFFC, 0xFFFC, 3}};
  for (const auto& c : cases) {
    SlotPool* pool = SlotPoolCreate(c.count, c.size);
    ASSERT_NE(nullptr, pool) << c.count << " x " << c.size;
    EXPECT_EQ(c.rounded, pool->slot_size);
    EXPECT_EQ(c.words, pool->bitmap_words);
    EXPECT_EQ(0, pool->used);
    SlotPoolDestroy(pool);
  }
}

// 0xFFFD would round up to 0x10000, which a 16-bit slot size cannot hold; zero is refused
// outright.
TEST(SlotPool, RefusesSlotSizesThatDoNotFitSixteenBits) {
  EXPECT_EQ(nullptr, SlotPoolCreate(4, 0));
  EXPECT_EQ(nullptr, SlotPoolCreate(4, 0xFFFD));
  EXPECT_EQ(nullptr, SlotPoolCreate(4, 0x10004));
}

TEST(SlotPool, FillsUpAndReusesTheLowestFreedSlot) {
  SlotPool* pool = SlotPoolCreate(33, 8);
  ASSERT_NE(nullptr, pool);
  std::vector<void*> slots;
  for (int i = 0; i < 33; ++i) {
    void* s = SlotPoolAlloc(pool);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(i, IndexOf(pool, s));
    slots.push_back(s);
  }
  EXPECT_EQ(nullptr, SlotPoolAlloc(pool));
  EXPECT_EQ(33, pool->used);

  // Freed out of order, 20 then 5, yet handed back lowest first.
  SlotPoolFree(pool, slots[20]);
  SlotPoolFree(pool, slots[5]);
  EXPECT_EQ(31, pool->used);
  EXPECT_EQ(slots[5], SlotPoolAlloc(pool));
  EXPECT_EQ(slots[20], SlotPoolAlloc(pool));
  EXPECT_EQ(nullptr, SlotPoolAlloc(pool));

  SlotPoolFree(pool, slots[32]);
  EXPECT_EQ(slots[32], SlotPoolAlloc(pool));
  SlotPoolDestroy(pool);
}

TEST(SlotPool, ADoubleFreeOrForeignPointerLeavesTheCountRight) {
  SlotPool* pool = SlotPoolCreate(2, 4);
  ASSERT_NE(nullptr, pool);
  void* a = SlotPoolAlloc(pool);
  void* b = SlotPoolAlloc(pool);
  SlotPoolFree(pool, a);
  SlotPoolFree(pool, a);
  int local = 0;
  SlotPoolFree(pool, &local);
  // A pointer one byte into a used slot is not a slot start and is ignored as well.
  SlotPoolFree(pool, static_cast<uint8_t*>(b) + 1);
  EXPECT_EQ(1, pool->used);
  EXPECT_EQ(a, SlotPoolAlloc(pool));
  // Were the double free counted, a third slot past the end would be handed out.
  EXPECT_EQ(nullptr, SlotPoolAlloc(pool));
  SlotPoolDestroy(pool);
}

TEST(SlotPool, ClearFreesEverySlot) {
  SlotPool* pool = SlotPoolCreate(40, 4);
  ASSERT_NE(nullptr, pool);
  for (int i = 0; i < 40; ++i) ASSERT_NE(nullptr, SlotPoolAlloc(pool));
  SlotPoolClear(pool);
  EXPECT_EQ(0, pool->used);
  void* first = SlotPoolAlloc(pool);
  EXPECT_EQ(0, IndexOf(pool, first));
  SlotPoolDestroy(pool);
}

// Zero slots make a valid pool whose every Alloc returns null.
TEST(SlotPool, AnEmptyPoolGivesNothing) {
  SlotPool* pool = SlotPoolCreate(0, 4);
  ASSERT_NE(nullptr, pool);
  EXPECT_EQ(nullptr, SlotPoolAlloc(pool));
  SlotPoolDestroy(pool);
}

}  // namespace
