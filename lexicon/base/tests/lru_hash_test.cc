#include "lexicon/base/lru_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// A script of steps on a cache of four slots: "+K" inserts key K (group 0),
// "*K" inserts key K in the protected group, "?K" finds K, "-K" removes K.
struct EvictionCase {
  const char* name;
  bool with_test;
  const char* steps;
  std::vector<int32_t> evicted;  // in order
};

const EvictionCase kEvictionCases[] = {
    {"oldest insert goes first", false, "+1 +2 +3 +4 +5 +6", {1, 2}},
    {"a find makes an entry the newest", false, "+1 +2 +3 +4 ?1 +5 +6", {2, 3}},
    {"a found entry outlives entries never found",
     false,
     "+1 +2 +3 +4 ?1 +5 +6 +7 +8",
     {2, 3, 4, 5}},
    {"repeated finds keep an entry", false, "+1 +2 +3 +4 ?1 +5 ?1 +6 ?1 +7", {2, 3, 4}},
    {"a removed entry leaves the list", false, "+1 +2 +3 +4 -1 +5 +6", {1, 2}},
    {"entries found again go after the others",
     false,
     "+1 +2 ?1 ?2 ?1 +3 +4 +5 +6",
     {3, 4}},
    {"when all were found the least recently found goes",
     false,
     "+1 +2 +3 +4 ?1 ?2 ?3 ?4 ?1 +5 +6",
     {2, 5}},
    {"the test passes over a protected oldest", true, "*1 +2 +3 +4 +5 +6", {2, 3}},
    {"protected entries go oldest first when all are", true, "*1 *2 *3 *4 *5 *6", {1, 2}},
    {"an accepted newest goes before protected older ones",
     true,
     "*1 *2 *3 *4 +5 +6",
     {1, 5}},
    {"a protected entry found stays newest", true, "*1 +2 *3 +4 ?1 +5 +6 +7", {2, 4, 5}},
};

class LruEvictionOrderTest : public LruHashTest,
                             public ::testing::WithParamInterface<EvictionCase> {};

TEST_P(LruEvictionOrderTest, EvictsInRecencyOrder) {
  const EvictionCase& c = GetParam();
  Make(c.with_test);
  g_protected_group = 1;
  for (const char* p = c.steps; *p != '\0';) {
    char op = *p++;
    int32_t key = 0;
    while (*p >= '0' && *p <= '9') key = key * 10 + (*p++ - '0');
    while (*p == ' ') ++p;
    switch (op) {
      case '+':
        Insert(key, 0);
        break;
      case '*':
        Insert(key, 1);
        break;
      case '?':
        Use(key);
        break;
      case '-':
        LruHashRemove(lru_, LruHashPeek(lru_, &key));
        break;
      default:
        FAIL() << "bad step " << op;
    }
  }
  // A removed entry is reported as evicted too; the script says which.
  EXPECT_EQ(c.evicted, g_evicted);
  for (int32_t k : c.evicted) EXPECT_FALSE(Has(k)) << k;  // no script reinserts a key
  EXPECT_EQ(4, lru_->in_use);
}

INSTANTIATE_TEST_SUITE_P(Orders, LruEvictionOrderTest,
                         ::testing::ValuesIn(kEvictionCases),
                         [](const ::testing::TestParamInfo<EvictionCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += (*p == ' ') ? '_' : *p;
                           return name;
                         });

TEST_F(LruHashTest, TheMayEvictTestIsAskedOnlyWithinItsReach) {
  // A cache larger than the reach, all protected but its newest entry: the
  // oldest goes, since the one the test would accept is out of reach.
  lru_ = LruHashCreate(kLruMayEvictReach + 2, sizeof(Item), 7, &HashItem, &CompareItem,
                       &OutsideProtectedGroup, &NoteEviction);
  ASSERT_NE(nullptr, lru_);
  g_protected_group = 1;
  for (int32_t k = 1; k <= kLruMayEvictReach + 1; ++k) Insert(k, 1);
  Insert(100, 0);
  Insert(101, 0);
  EXPECT_EQ(std::vector<int32_t>{1}, g_evicted);
  EXPECT_TRUE(Has(100));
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
