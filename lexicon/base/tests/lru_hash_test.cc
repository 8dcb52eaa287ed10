#include "lexicon/base/lru_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Item {
  int32_t key;
  int32_t group;  // what the may-evict test looks at
};

int32_t HashItem(const void* key) { return *static_cast<const int32_t*>(key) % 7; }
int32_t CompareItem(const void* key, const void* entry) {
  return static_cast<const Item*>(entry)->key == *static_cast<const int32_t*>(key) ? 0
                                                                                   : 1;
}

int32_t g_protected_group = -1;
std::vector<int32_t> g_evicted;

bool OutsideProtectedGroup(const void* entry) {
  return static_cast<const Item*>(entry)->group != g_protected_group;
}
void NoteEviction(void* entry) { g_evicted.push_back(static_cast<Item*>(entry)->key); }

class LruHashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_evicted.clear();
    g_protected_group = -1;
  }
  void TearDown() override { LruHashDestroy(lru_); }

  void Make(bool with_test) {
    lru_ = LruHashCreate(4, sizeof(Item), 7, &HashItem, &CompareItem,
                         with_test ? &OutsideProtectedGroup : nullptr, &NoteEviction);
    ASSERT_NE(nullptr, lru_);
  }
  void Insert(int32_t key, int32_t group = 0) {
    Item item{key, group};
    ASSERT_NE(nullptr, LruHashInsert(lru_, &key, &item));
  }
  bool Has(int32_t key) { return LruHashPeek(lru_, &key) != nullptr; }
  void Use(int32_t key) { ASSERT_NE(nullptr, LruHashFind(lru_, &key)); }

  LruHash* lru_ = nullptr;
};

TEST_F(LruHashTest, EvictsTheLeastUsedAndAmongEqualsTheFirstSlot) {
  Make(false);
  for (int32_t k = 1; k <= 4; ++k) Insert(k);
  Use(1);
  Use(2);
  Use(2);
  Use(4);
  Insert(5);  // 3 is the only entry never looked up again
  EXPECT_EQ(std::vector<int32_t>{3}, g_evicted);
  EXPECT_FALSE(Has(3));
  Insert(6);  // 1, 4 and 5 ... 5 is new (count 1): the least used
  EXPECT_EQ(5, g_evicted.back());
  // 1 and 4 are used twice, 6 once: 6 goes; then 1 (first slot) before 4.
  Insert(7);
  EXPECT_EQ(6, g_evicted.back());
  Use(7);
  Insert(8);
  EXPECT_EQ(1, g_evicted.back());
  EXPECT_TRUE(Has(2));
  EXPECT_TRUE(Has(4));
  EXPECT_EQ(4, lru_->in_use);
}

TEST_F(LruHashTest, TheMayEvictTestPrefersOlderEntriesItAccepts) {
  Make(true);
  g_protected_group = 1;
  Insert(1, 1);
  Insert(2, 0);
  Insert(3, 0);
  Insert(4, 1);
  // All used once.  Slot 0 (key 1) is the first candidate; an older stamp
  // cannot beat it, but among the others the test may prefer: 2 is older
  // than 3 and accepted, yet not older than 1, so 1 goes.
  Insert(5, 0);
  EXPECT_EQ(1, g_evicted.back());
  // Now 5 (slot 0, newest) is the first candidate; 2 is older and accepted.
  Insert(6, 0);
  EXPECT_EQ(2, g_evicted.back());
  // Slot 0 holds 5, slot 1 holds 6; 3 is older than 5 and accepted.
  Insert(7, 0);
  EXPECT_EQ(3, g_evicted.back());
  // 4 is older than everything but protected: the first slot goes.
  Insert(8, 0);
  EXPECT_EQ(5, g_evicted.back());
  EXPECT_TRUE(Has(4));
}

TEST_F(LruHashTest, EvictNeverTakesTheKeptEntryAndStopsWhenEmpty) {
  Make(false);
  Insert(1);
  Insert(2);
  int32_t key = 1;
  void* kept = LruHashPeek(lru_, &key);
  EXPECT_TRUE(LruHashEvict(lru_, kept));
  EXPECT_EQ(2, g_evicted.back());
  EXPECT_FALSE(LruHashEvict(lru_, kept));
  EXPECT_TRUE(Has(1));
  EXPECT_TRUE(LruHashEvict(lru_, nullptr));
  EXPECT_FALSE(LruHashEvict(lru_, nullptr));
  EXPECT_EQ(0, lru_->in_use);
}

TEST_F(LruHashTest, RemoveAndClearFreeTheSlots) {
  Make(false);
  for (int32_t k = 1; k <= 4; ++k) Insert(k);
  int32_t key = 3;
  LruHashRemove(lru_, LruHashPeek(lru_, &key));
  EXPECT_EQ(std::vector<int32_t>{3}, g_evicted);
  EXPECT_FALSE(Has(3));
  EXPECT_EQ(3, lru_->in_use);
  Insert(9);  // into the freed slot, no eviction
  EXPECT_EQ(1u, g_evicted.size());
  LruHashClear(lru_);
  EXPECT_EQ(0, lru_->in_use);
  EXPECT_EQ(0u, lru_->counter);
  for (int32_t k : {1, 2, 4, 9}) EXPECT_FALSE(Has(k));
  EXPECT_EQ(1u, g_evicted.size());  // clearing runs no on-evict action
  for (int32_t k = 1; k <= 4; ++k) Insert(k);
  EXPECT_EQ(1u, g_evicted.size());
}

TEST_F(LruHashTest, TwoEntriesOfOneKeyAreEvictedByTheirOwnSlot) {
  Make(false);
  Insert(3);
  Insert(10);  // the same bucket as 3
  Insert(3);   // a second entry of key 3, newest in the chain
  Insert(17);
  Use(10);
  Use(17);
  Use(3);  // finds the newer 3; the older one stays least used
  Insert(24);
  ASSERT_EQ(std::vector<int32_t>{3}, g_evicted);
  // The newer entry of 3 is still found: the victim was the older slot.
  EXPECT_TRUE(Has(3));
  EXPECT_TRUE(Has(10));
  EXPECT_TRUE(Has(17));
  EXPECT_TRUE(Has(24));
}

}  // namespace
