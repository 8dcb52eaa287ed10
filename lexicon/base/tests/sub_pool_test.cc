/*
 * Tests the block allocator that carves a fixed buffer from the bottom up. Each block has a header
 * just before its data with a span (bytes the block occupies), a size (bytes in use, header
 * included) and an in-use flag, and top marks how far the buffer is carved. Adjacent freed blocks
 * merge, and spare span in a block is split off, or combined with a free block behind it, to serve
 * later requests. Reset forgets every block.
 */
#include "lexicon/base/sub_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kHeader = sizeof(SubPoolBlockHeader);

// Copies the header out rather than reading it through a cast pointer, so no alignment is assumed
// of the address before the data.
SubPoolBlockHeader HeaderOf(const void* data) {
  SubPoolBlockHeader h;
  std::memcpy(&h, static_cast<const uint8_t*>(data) - kHeader, sizeof h);
  return h;
}

uint32_t OffsetOf(const SubPool* pool, const void* data) {
  return static_cast<uint32_t>(static_cast<const uint8_t*>(data) - pool->buffer);
}

// With the 8-byte header these tests assume, 5 data bytes round up to 8 and make a 16-byte block;
// kSubPoolMaxData is the most whose block is 0xFFFC.
TEST(SubPool, BlockSizesAreTheHeaderPlusDataRoundedToFour) {
  struct Case {
    size_t data;
    uint32_t block;
  } cases[] = {{0, kHeader},
               {1, kHeader + 4},
               {4, kHeader + 4},
               {5, kHeader + 8},
               {kSubPoolMaxData, 0xFFFC}};
  for (const auto& c : cases) {
    SubPool* pool = SubPoolCreate(0x10000);
    ASSERT_NE(nullptr, pool);
    void* d = SubPoolAlloc(pool, c.data);
    ASSERT_NE(nullptr, d) << c.data;
    // The first block's data starts right after its header, at the buffer's start.
    EXPECT_EQ(kHeader, OffsetOf(pool, d));
    SubPoolBlockHeader h = HeaderOf(d);
    EXPECT_EQ(c.block, h.span) << c.data;
    EXPECT_EQ(c.block, h.size) << c.data;
    EXPECT_EQ(1, h.in_use);
    EXPECT_EQ(c.block, pool->top);
    SubPoolDestroy(pool);
  }
}

TEST(SubPool, ARequestTooLargeForASixteenBitBlockFailsCleanly) {
  SubPool* pool = SubPoolCreate(0x40000);
  ASSERT_NE(nullptr, pool);
  // Each of these needs a block above 0xFFFC, and SIZE_MAX plus a header overflows size_t; every
  // one must leave top at zero.
  for (size_t n : {kSubPoolMaxData + 1, size_t{0xFFF8}, size_t{0x10000}, size_t{0x20004},
                   SIZE_MAX}) {
    EXPECT_EQ(nullptr, SubPoolAlloc(pool, n)) << n;
    EXPECT_EQ(0u, pool->top) << n;
  }
  SubPoolDestroy(pool);
}

TEST(SubPool, CarvesUntilFullThenRefuses) {
  SubPool* pool = SubPoolCreate(3 * (kHeader + 8));
  ASSERT_NE(nullptr, pool);
  void* a = SubPoolAlloc(pool, 8);
  void* b = SubPoolAlloc(pool, 8);
  void* c = SubPoolAlloc(pool, 8);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(OffsetOf(pool, a) + kHeader + 8, OffsetOf(pool, b));
  // Three 16-byte blocks fill the 48-byte pool exactly, so even one more byte has no room.
  EXPECT_EQ(nullptr, SubPoolAlloc(pool, 1));
  SubPoolDestroy(pool);
}

TEST(SubPool, TwoAdjacentFreedBlocksMergeForARequestNeitherCouldServe) {
  // Four 16-byte blocks fill the pool.
  SubPool* pool = SubPoolCreate(4 * (kHeader + 8));
  ASSERT_NE(nullptr, pool);
  void* blocks[4];
  for (auto& b : blocks) ASSERT_NE(nullptr, b = SubPoolAlloc(pool, 8));
  // Marks the last block so the test can show the merge does not reach into it.
  std::memset(blocks[3], 0x5A, 8);
  // Free returns the data pointer it released.
  EXPECT_EQ(blocks[1], SubPoolFree(pool, blocks[1]));
  SubPoolFree(pool, blocks[2]);

  void* merged = SubPoolAlloc(pool, 20);  // needs 28 bytes: more than one 16-byte span
  ASSERT_EQ(blocks[1], merged);
  SubPoolBlockHeader h = HeaderOf(merged);
  EXPECT_EQ(2 * (kHeader + 8), h.span);
  // The span covers both merged 16-byte blocks, 32 bytes, while the size records only the 28
  // requested with the header.
  EXPECT_EQ(kHeader + 20, h.size);
  EXPECT_EQ(1, h.in_use);
  // The block behind is untouched.
  uint8_t expected[8];
  std::memset(expected, 0x5A, 8);
  EXPECT_EQ(0, std::memcmp(expected, blocks[3], 8));
  EXPECT_EQ(nullptr, SubPoolAlloc(pool, 1));
  SubPoolDestroy(pool);
}

TEST(SubPool, ABlockWithSlackIsSplitForASmallRequest) {
  SubPool* pool = SubPoolCreate(2 * 32);
  ASSERT_NE(nullptr, pool);
  void* a = SubPoolAlloc(pool, 24);  // 32-byte block
  void* b = SubPoolAlloc(pool, 24);
  ASSERT_TRUE(a && b);
  SubPoolFree(pool, a);
  // Reused whole for a smaller request: 16 bytes of slack stay in its span.
  ASSERT_EQ(a, SubPoolAlloc(pool, 8));
  EXPECT_EQ(32u, HeaderOf(a).span);
  EXPECT_EQ(16u, HeaderOf(a).size);
  // The slack serves the next request by splitting the block.
  void* c = SubPoolAlloc(pool, 8);
  // The split puts c's block right after a's 16 used bytes, so c's data is 16 bytes past a's data.
  ASSERT_EQ(static_cast<uint8_t*>(a) + 16, c);
  EXPECT_EQ(16u, HeaderOf(a).span);
  EXPECT_EQ(16u, HeaderOf(c).span);
  EXPECT_EQ(16u, HeaderOf(c).size);
  EXPECT_EQ(nullptr, SubPoolAlloc(pool, 1));
  SubPoolDestroy(pool);
}

TEST(SubPool, SlackAndAFreeRunBehindItServeTogether) {
  SubPool* pool = SubPoolCreate(3 * 16);
  ASSERT_NE(nullptr, pool);
  void* a = SubPoolAlloc(pool, 8);
  void* b = SubPoolAlloc(pool, 8);
  void* c = SubPoolAlloc(pool, 8);
  ASSERT_TRUE(a && b && c);
  SubPoolFree(pool, a);
  SubPoolFree(pool, b);
  void* big = SubPoolAlloc(pool, 16);  // 24 bytes out of the merged 32: 8 of slack
  ASSERT_EQ(a, big);
  SubPoolFree(pool, c);
  // 8 bytes of slack behind |big| plus the 16 of the freed |c| serve 24.
  void* d = SubPoolAlloc(pool, 16);
  // d's block starts 24 bytes after big's, right after big's used bytes; big's span shrinks from
  // 32 to 24 and d's covers the 8 of slack plus c's 16.
  ASSERT_EQ(static_cast<uint8_t*>(a) + 24, d);
  EXPECT_EQ(24u, HeaderOf(a).span);
  EXPECT_EQ(24u, HeaderOf(d).span);
  SubPoolDestroy(pool);
}

TEST(SubPool, ResetForgetsEveryBlock) {
  SubPool* pool = SubPoolCreate(64);
  ASSERT_NE(nullptr, pool);
  void* first = SubPoolAlloc(pool, 56);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(nullptr, SubPoolAlloc(pool, 1));
  SubPoolReset(pool);
  // Reset returns top to zero, so the next block lands where the first one did.
  EXPECT_EQ(0u, pool->top);
  EXPECT_EQ(first, SubPoolAlloc(pool, 56));
  SubPoolDestroy(pool);
}

TEST(SubPool, FreeIgnoresPointersOutsideTheCarvedPart) {
  SubPool* pool = SubPoolCreate(64);
  ASSERT_NE(nullptr, pool);
  int local = 0;
  EXPECT_EQ(nullptr, SubPoolFree(pool, &local));
  EXPECT_EQ(nullptr, SubPoolFree(pool, nullptr));
  // Offset 40 lies past top, which is still zero, so it is refused though it is inside the buffer.
  EXPECT_EQ(nullptr, SubPoolFree(pool, pool->buffer + 40));  // nothing carved yet
  SubPoolDestroy(pool);
}

}  // namespace
