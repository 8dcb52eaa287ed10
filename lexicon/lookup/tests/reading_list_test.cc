#include "lexicon/lookup/reading_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class ReadingListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, InitReadingList(&list_, buffer_, 8)); }

  std::string Used() const {
    return std::string(reinterpret_cast<const char*>(list_.base), list_.used);
  }
  uint8_t* At(uint32_t offset) { return list_.base + offset; }

  uint8_t buffer_[16] = {};
  // A position outside the list's buffer (a pointer before the buffer itself
  // would be undefined behaviour).
  uint8_t elsewhere_[4] = {};
  ReadingList list_{};
};

TEST_F(ReadingListTest, InitSetsBaseAndCapacity) {
  EXPECT_EQ(buffer_, list_.base);
  EXPECT_EQ(8u, list_.capacity);
  EXPECT_EQ(0u, list_.used);
}

TEST_F(ReadingListTest, InsertsAtTheEndTheStartAndTheMiddle) {
  EXPECT_EQ(0, BufInsert(&list_, At(0), "cd", 2));
  EXPECT_EQ(0, BufInsert(&list_, At(2), "ef", 2));  // at base + used: appends
  EXPECT_EQ(0, BufInsert(&list_, At(0), "a", 1));
  EXPECT_EQ(0, BufInsert(&list_, At(1), "b", 1));
  EXPECT_EQ("abcdef", Used());
}

TEST_F(ReadingListTest, InsertRefusesBadPositionsAndOverflow) {
  ASSERT_EQ(0, BufInsert(&list_, At(0), "abcdef", 6));
  EXPECT_EQ(status::kBadArgument, BufInsert(&list_, At(7), "x", 1));  // base + used + 1
  EXPECT_EQ(status::kBadArgument, BufInsert(&list_, elsewhere_, "x", 1));
  EXPECT_EQ(status::kNoRoom, BufInsert(&list_, At(6), "xyz", 3));
  EXPECT_EQ(status::kNoRoom, BufInsert(&list_, At(0), "x", UINT32_MAX));
  EXPECT_EQ("abcdef", Used());
  EXPECT_EQ(0, BufInsert(&list_, At(3), "XY", 2));  // exactly full
  EXPECT_EQ("abcXYdef", Used());
  EXPECT_EQ(0, buffer_[8]);  // nothing written past the capacity
}

TEST_F(ReadingListTest, DeletesAndRefusesLengthsPastTheUsedPart) {
  ASSERT_EQ(0, BufInsert(&list_, At(0), "abcdef", 6));
  EXPECT_EQ(0, BufDelete(&list_, At(1), 2));
  EXPECT_EQ("adef", Used());
  EXPECT_EQ(status::kBadArgument, BufDelete(&list_, At(2), 3));
  EXPECT_EQ(status::kBadArgument, BufDelete(&list_, At(5), 0));
  EXPECT_EQ(status::kBadArgument, BufDelete(&list_, elsewhere_, 1));
  EXPECT_EQ("adef", Used());
  EXPECT_EQ(0, BufDelete(&list_, At(2), 2));  // the tail
  EXPECT_EQ("ad", Used());
  EXPECT_EQ(0, BufDelete(&list_, At(2), 0));
}

TEST_F(ReadingListTest, ASourceInsideTheListIsCopiedBeforeTheMove) {
  ASSERT_EQ(0, BufInsert(&list_, At(0), "abcd", 4));
  // Duplicate "cd" in front of itself: the source moves with the shift.
  EXPECT_EQ(0, BufInsert(&list_, At(1), At(2), 2));
  EXPECT_EQ("acdbcd", Used());
  // A record built in the spare room and inserted at the start.
  buffer_[6] = 'X';
  buffer_[7] = 'Y';
  ASSERT_EQ(8u, list_.capacity);
  list_.capacity = 10;  // room for the insert; the buffer has 16 bytes
  EXPECT_EQ(0, BufInsert(&list_, At(0), At(6), 2));
  EXPECT_EQ("XYacdbcd", Used());
}

}  // namespace
