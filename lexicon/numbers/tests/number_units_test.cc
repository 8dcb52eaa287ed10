/*
 * Tests the number-unit module, which loads a text file of name and value pairs and exposes them
 * by index along with entry slots sized from the unit count. The fixture writes the units file at
 * the fixture path plus "n" and opens the module with the bare path. TearDown closes the module
 * and removes the file, so each test starts with the module closed.
 */
#include "lexicon/numbers/number_units.h"

#include <gtest/gtest.h>

#include <string>

#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "platform/text_encoding.h"

namespace {

using dict_fixture::Cp;

class NumberUnitsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseNumberModule();
    std::remove((path_ + "n").c_str());
  }
  Status Open(const std::string& units) {
    path_ = dict_fixture::TestFile(".ft");
    dict_fixture::WriteFile(path_ + "n", units);
    return OpenNumberModule(path_.c_str());
  }
  std::string path_;
};

TEST_F(NumberUnitsTest, ReadsPairsAndSkipsComments) {
  // A line starting with "|" is a comment, CR LF and blank lines are skipped, spaces and tabs
  // around the pair are trimmed, a name with no value ("LONE") is dropped, and a backslash keeps a
  // space inside a name.
  ASSERT_EQ(0, Open(Cp("| units\r\nHUMAN 명\r\n\n  ANIMAL\t마리  \nLONE\nA\\ B 개\n")));
  ASSERT_EQ(3, NumberUnitCount());
  EXPECT_STREQ("HUMAN", NumberUnitName(0));
  EXPECT_EQ(Cp("명"), NumberUnitValue(0));
  EXPECT_STREQ("ANIMAL", NumberUnitName(1));
  EXPECT_EQ(Cp("마리"), NumberUnitValue(1));
  EXPECT_STREQ("A B", NumberUnitName(2));
  EXPECT_EQ(nullptr, NumberUnitName(3));
  EXPECT_TRUE(NumberModuleOpen());
  // Each unit adds two entry slots beyond kNumberBaseEntries.
  EXPECT_GE(EntrySlotCount(), kNumberBaseEntries + 2 * 3);
}

TEST_F(NumberUnitsTest, CapacityLimits) {
  std::string units;
  for (int i = 0; i < kMaxNumberUnits; ++i) units += "U" + std::to_string(i) + " x\n";
  ASSERT_EQ(0, Open(units));
  EXPECT_EQ(kMaxNumberUnits, NumberUnitCount());
  // Slots for as many units as one number's record can hold.
  EXPECT_EQ(kNumberBaseEntries + 2 * kMaxUnitsPerNumber, EntrySlotCount());

  // One unit over kMaxNumberUnits gives kNoRoom and leaves the module closed.
  EXPECT_EQ(status::kNoRoom, Open(units + "ONE more\n"));
  EXPECT_FALSE(NumberModuleOpen());
  // A value line of kMaxNumberUnitLine bytes is too long, and so is a name one byte over
  // kMaxNumberUnitName.
  EXPECT_EQ(status::kNoRoom, Open("N " + std::string(kMaxNumberUnitLine, 'v') + "\n"));
  EXPECT_EQ(status::kNoRoom, Open(std::string(kMaxNumberUnitName + 1, 'N') + " v\n"));
  // The pool: 200 values of 200 bytes do not fit in 32 KB.
  std::string big;
  for (int i = 0; i < 200; ++i) big += "U " + std::string(200, 'v') + "\n";
  // The values share one pool, so the limit is reached by their total size even when each line
  // fits.
  EXPECT_EQ(status::kNoRoom, Open(big));
}

TEST_F(NumberUnitsTest, MissingFileCannotOpen) {
  // A missing file leaves the module closed, and EntrySlot then gives nullptr.
  EXPECT_EQ(status::kCannotOpen, OpenNumberModule("/nonexistent/sys.ft"));
  EXPECT_FALSE(NumberModuleOpen());
  EXPECT_EQ(nullptr, EntrySlot(0));
}

TEST_F(NumberUnitsTest, EmptyFileKeepsTheTemplateSlots) {
  ASSERT_EQ(0, Open(""));
  EXPECT_EQ(0, NumberUnitCount());
  // With no units the slot count falls back to kMinEntrySlots, valid from 0 to kMinEntrySlots - 1.
  EXPECT_EQ(kMinEntrySlots, EntrySlotCount());
  EXPECT_NE(nullptr, EntrySlot(kMinEntrySlots - 1));
  EXPECT_EQ(nullptr, EntrySlot(kMinEntrySlots));
}

// The file built from data/number_units/number_units.txt.
TEST(NumberUnitsDataTest, BuiltFileLoads) {
  // Opens the built data file directly, outside the fixture, so the test closes the module itself.
  ASSERT_EQ(0, OpenNumberModule(VELL_DATA_DIR "/sys/sys.ft"));
  EXPECT_GT(NumberUnitCount(), 0);
  EXPECT_STREQ("HUMAN", NumberUnitName(0));
  EXPECT_EQ(text_encoding::Cp949("명"), NumberUnitValue(0));
  CloseNumberModule();
}

}  // namespace
