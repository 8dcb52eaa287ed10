/*
 * Exercises the chained hash table through a fixture of four slots and seven buckets. It covers
 * adding, finding and removing keys that share a bucket, refusals for hashes outside the buckets
 * or a full table, reuse of a freed slot, HashClear, and the sizes HashCreate accepts. Entries go
 * in and come out by memcpy, and CompareKey matches on the key field alone.
 */
#include "lexicon/base/hash_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct Entry {
  int32_t key;
  int32_t value;
};

// With seven buckets and the key-modulo-100 hash below, keys 3, 103 and 203 share bucket 3, while
// keys from 7 to 99 and negative keys hash outside every bucket.
constexpr int kBuckets = 7;

// The key itself is the bucket, so tests can aim at a bucket or outside.
int32_t KeyIsBucket(const void* key) { return *static_cast<const int32_t*>(key) % 100; }
int32_t CompareKey(const void* key, const void* slot) {
  Entry e;
  std::memcpy(&e, slot, sizeof e);
  return e.key == *static_cast<const int32_t*>(key) ? 0 : 1;
}

class HashTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = HashCreate(4, sizeof(Entry), kBuckets, &KeyIsBucket, &CompareKey);
    ASSERT_NE(nullptr, table_);
  }
  void TearDown() override { HashDestroy(table_); }

  void* Add(int32_t key, int32_t value) {
    Entry e{key, value};
    return HashAdd(table_, &key, &e);
  }
  // The value found for |key|, or -1.
  int32_t Find(int32_t key) {
    void* slot = HashFind(table_, &key);
    if (slot == nullptr) return -1;
    Entry e;
    std::memcpy(&e, slot, sizeof e);
    return e.value;
  }

  HashTable* table_ = nullptr;
};

TEST_F(HashTableTest, FindsEntriesSharingABucket) {
  ASSERT_NE(nullptr, Add(3, 30));
  ASSERT_NE(nullptr, Add(103, 1030));  // same bucket 3
  ASSERT_NE(nullptr, Add(5, 50));
  EXPECT_EQ(30, Find(3));
  EXPECT_EQ(1030, Find(103));
  EXPECT_EQ(50, Find(5));
  EXPECT_EQ(-1, Find(4));
  // 203 hashes to bucket 3 like two stored keys but matches neither, so the chain walk ends with
  // null.
  EXPECT_EQ(-1, Find(203));
}

TEST_F(HashTableTest, TheNewerOfTwoEqualKeysIsFoundAndRemovedFirst) {
  ASSERT_NE(nullptr, Add(2, 1));
  ASSERT_NE(nullptr, Add(2, 2));
  // The later add shadows the earlier one with the same key. Find and remove both reach it first,
  // and only after its removal is the first value found again.
  EXPECT_EQ(2, Find(2));
  int32_t key = 2;
  void* removed = HashRemove(table_, &key);
  ASSERT_NE(nullptr, removed);
  Entry e;
  std::memcpy(&e, removed, sizeof e);
  EXPECT_EQ(2, e.value);  // still readable until the slot is reused
  EXPECT_EQ(1, Find(2));
  ASSERT_NE(nullptr, HashRemove(table_, &key));
  EXPECT_EQ(-1, Find(2));
  EXPECT_EQ(nullptr, HashRemove(table_, &key));
}

TEST_F(HashTableTest, RemovesFromTheMiddleOfAChain) {
  Add(1, 10);
  Add(101, 11);
  Add(201, 12);  // chain: 201, 101, 1
  int32_t key = 101;
  // Removing 101 must link 201 to 1, so both of its neighbours stay reachable.
  ASSERT_NE(nullptr, HashRemove(table_, &key));
  EXPECT_EQ(10, Find(1));
  EXPECT_EQ(12, Find(201));
  EXPECT_EQ(-1, Find(101));
}

TEST_F(HashTableTest, HashesOutsideTheBucketsGiveNullEverywhere) {
  // -1 is negative, 7 equals the bucket count and 99 stays 99 under the modulo, so all three hash
  // to no bucket.
  for (int32_t key : {-1, kBuckets, 99}) {
    Entry e{key, 1};
    EXPECT_EQ(nullptr, HashAdd(table_, &key, &e)) << key;
    EXPECT_EQ(nullptr, HashFind(table_, &key)) << key;
    EXPECT_EQ(nullptr, HashRemove(table_, &key)) << key;
  }
  // A refused add costs no slot: all four are still there.
  for (int32_t i = 0; i < 4; ++i) EXPECT_NE(nullptr, Add(i, i)) << i;
}

TEST_F(HashTableTest, AFullTableRefusesAndARemovalMakesRoom) {
  for (int32_t i = 0; i < 4; ++i) ASSERT_NE(nullptr, Add(i, i));
  EXPECT_EQ(nullptr, Add(5, 5));
  int32_t key = 1;
  void* freed = HashRemove(table_, &key);
  // The slot freed by removing key 1 is the very one handed out for the next add.
  EXPECT_EQ(freed, Add(5, 5));
  EXPECT_EQ(5, Find(5));
  EXPECT_EQ(0, Find(0));
}

TEST_F(HashTableTest, ClearEmptiesTheTable) {
  for (int32_t i = 0; i < 4; ++i) Add(i, i);
  HashClear(table_);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(-1, Find(i));
  // Four fresh adds succeeding shows the clear gave all four slots back.
  for (int32_t i = 0; i < 4; ++i) EXPECT_NE(nullptr, Add(i + 100, i)) << i;
  EXPECT_EQ(3, Find(103));
}

TEST(HashTable, RefusesCountsThatDoNotFitSixteenBitIndices) {
  EXPECT_EQ(nullptr, HashCreate(0, 8, 7, &KeyIsBucket, &CompareKey));
  EXPECT_EQ(nullptr, HashCreate(32768, 8, 7, &KeyIsBucket, &CompareKey));
  EXPECT_EQ(nullptr, HashCreate(4, 8, 0, &KeyIsBucket, &CompareKey));
  EXPECT_EQ(nullptr, HashCreate(4, 8, 40000, &KeyIsBucket, &CompareKey));
  // 32767 slots with 32767 buckets is accepted, while 32768 slots, zero slots or buckets, or 40000
  // buckets are refused.
  HashTable* t = HashCreate(32767, 8, 32767, &KeyIsBucket, &CompareKey);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(32767, t->slot_count);
  HashDestroy(t);
}

}  // namespace

namespace {

int32_t Identity(const void* key) { return *static_cast<const int32_t*>(key); }

TEST(HashTable, OnlyTheLowSixteenBitsOfTheHashPickTheBucket) {
  HashTable* t = HashCreate(4, sizeof(Entry), 7, &Identity, &CompareKey);
  ASSERT_NE(nullptr, t);
  // Under the identity hash only the low 16 bits count, so 0x10002 lands in bucket 2 although it
  // is far above the bucket count.
  int32_t in_range = 0x10002;  // bucket 2
  int32_t negative = 0x1FFFF;  // low half 0xFFFF reads as -1
  Entry e{in_range, 1};
  EXPECT_NE(nullptr, HashAdd(t, &in_range, &e));
  EXPECT_NE(nullptr, HashFind(t, &in_range));
  e.key = negative;
  EXPECT_EQ(nullptr, HashAdd(t, &negative, &e));
  HashDestroy(t);
}

}  // namespace
