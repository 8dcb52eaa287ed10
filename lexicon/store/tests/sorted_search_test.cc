/*
 * Tests SearchSorted and SearchSortedFirst on hand-built row tables whose rows point into a text
 * area of NUL-terminated keys. SearchSortedFirst must return the first of several equal keys,
 * while SearchSorted may land on any of them. On no match, SearchSorted reports the rows just
 * below and above the key, or -1 where there is none.
 */
#include "lexicon/store/sorted_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/keyed_store_keys.h"

namespace {

using keyed_keys::CompareTextKeys;

// Rows over the keys "b", "d", "d", "d", "f" stored in a text area.
struct Table {
  std::vector<uint8_t> area;
  std::vector<uint8_t> rows;
  int32_t count = 0;

  explicit Table(std::vector<const char*> keys) {
    for (const char* key : keys) {
      // Every byte except the key field is 0xEE, so nothing but the key offset carries meaning.
      std::vector<uint8_t> row(kSortedRowSize, 0xEE);
      // The offset is the area's size before this key is appended: 0, 2, 4 and so on for
      // one-letter keys.
      keyed_store::StoreI32(row.data() + kSortedRowKeyField,
                            static_cast<int32_t>(area.size()));
      rows.insert(rows.end(), row.begin(), row.end());
      area.insert(area.end(), key, key + std::strlen(key) + 1);
      ++count;
    }
  }
};

TEST(SortedSearch, MatchOrNeighbours) {
  Table table({"b", "d", "d", "d", "f"});
  struct Case {
    const char* key;
    int32_t first_match;
    int32_t predecessor;
    int32_t successor;
  } cases[] = {
      {"a", -1, -1, 0}, {"b", 0, -1, -1}, {"c", -1, 0, 1},
      {"d", 1, -1, -1}, {"e", -1, 3, 4},  {"g", -1, 4, -1},
  };
  for (const auto& c : cases) {
    SortedSearch first = SearchSortedFirst(c.key, table.rows.data(), table.count,
                                           table.area.data(), CompareTextKeys);
    EXPECT_EQ(c.first_match, first.match) << c.key;
    SortedSearch any = SearchSorted(c.key, table.rows.data(), table.count,
                                    table.area.data(), CompareTextKeys);
    if (c.first_match < 0) {
      EXPECT_EQ(-1, any.match) << c.key;
      EXPECT_EQ(c.predecessor, any.predecessor) << c.key;
      EXPECT_EQ(c.successor, any.successor) << c.key;
    } else {
      ASSERT_GE(any.match, c.first_match) << c.key;
      // With one-letter keys each key takes 2 bytes, so row i's key starts at 2 * i.
      EXPECT_STREQ(c.key,
                   reinterpret_cast<const char*>(table.area.data()) + 2 * any.match);
    }
  }
}

TEST(SortedSearch, EmptyTableHasNoNeighbours) {
  // An empty table is searched with null rows and area and a count of 0.
  SortedSearch r = SearchSorted("x", nullptr, 0, nullptr, CompareTextKeys);
  EXPECT_EQ(-1, r.match);
  EXPECT_EQ(-1, r.predecessor);
  EXPECT_EQ(-1, r.successor);
}

}  // namespace
