/*
 * Tests loading a symbol table file, where each line gives a name and a number, into a
 * process-wide table that SymbolToCode and CodeToSymbol search in both directions. Comment lines
 * starting with '|', blank lines and lines without a number that fits are skipped. A second load
 * is ignored while a non-empty table is loaded, and an overlong line or more than kMaxSymbols
 * entries fails the whole load and leaves no table. A missing name answers 0 and a missing number
 * an empty string.
 */
#include "lexicon/base/symbol_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class SymbolTableTest : public ::testing::Test {
 protected:
  // The table is process-wide, so each test starts and ends with none loaded.
  void SetUp() override { FreeSymbolTable(); }
  void TearDown() override {
    FreeSymbolTable();
    std::remove(path_.c_str());
  }

  // Overwrites this test's file with text and returns its path for LoadSymbolTable.
  const char* Write(const std::string& text) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    EXPECT_NE(nullptr, f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path_.c_str();
  }

  // Each test runs as a process of its own, possibly side by side: one file each.
  std::string path_ = ::testing::TempDir() + "symbol_table_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                      ".ft";
};

TEST_F(SymbolTableTest, MapsNamesAndNumbersBothWays) {
  // Covers a comment line, a blank line, a tab and a CRLF ending, leading and repeated spaces,
  // words after the number, a negative number and a last line without a newline.
  ASSERT_EQ(0, LoadSymbolTable(Write("| features\n"
                                     "\n"
                                     "ANIMAL 12\n"
                                     "HUMAN\t7\r\n"
                                     "  MATTER   1000  trailing words\n"
                                     "THING -3\n"
                                     "it 2001")));  // no line end at the end
  struct Case {
    const char* name;
    int32_t number;
  } cases[] = {
      {"ANIMAL", 12}, {"HUMAN", 7}, {"MATTER", 1000}, {"THING", -3}, {"it", 2001}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.number, SymbolToCode(c.name)) << c.name;
    EXPECT_STREQ(c.name, CodeToSymbol(c.number)) << c.number;
  }
  // Lookups are by whole name: neither a longer nor a shorter name matches, and the comment line's
  // '|' is no name.
  EXPECT_EQ(0, SymbolToCode("HUMANS"));
  EXPECT_EQ(0, SymbolToCode("HUMA"));
  EXPECT_EQ(0, SymbolToCode("|"));
  EXPECT_EQ(0, SymbolToCode(""));
  // No line gives number 0, so 0 answers the empty string just as a missing number does.
  EXPECT_STREQ("", CodeToSymbol(0));
  EXPECT_STREQ("", CodeToSymbol(977 + 12));  // same bucket as ANIMAL
}

TEST_F(SymbolTableTest, NamesCompareAsUnsignedBytes) {
  // '\xB0' sorts after every ASCII letter.
  ASSERT_EQ(
      0, LoadSymbolTable(Write("A 1\nAB 2\nZ 3\nz 4\n\xB0\xA1 5\n\xB0\xA1\xB0\xA2 6\n")));
  // A and AB test a name that is a prefix of another; the two high-byte names do the same above
  // the ASCII range.
  EXPECT_EQ(1, SymbolToCode("A"));
  EXPECT_EQ(2, SymbolToCode("AB"));
  EXPECT_EQ(4, SymbolToCode("z"));
  EXPECT_EQ(5, SymbolToCode("\xB0\xA1"));
  EXPECT_EQ(6, SymbolToCode("\xB0\xA1\xB0\xA2"));
}

TEST_F(SymbolTableTest, ASecondLoadKeepsTheFirstTable) {
  ASSERT_EQ(0, LoadSymbolTable(Write("FIRST 1\n")));
  // Returns 0, though the first load's table stays and the second file is not read.
  ASSERT_EQ(0, LoadSymbolTable(Write("SECOND 2\n")));
  EXPECT_EQ(1, SymbolToCode("FIRST"));
  EXPECT_EQ(0, SymbolToCode("SECOND"));
  FreeSymbolTable();
  // Once the table is freed, a load reads the file again, which now holds only SECOND.
  ASSERT_EQ(0, LoadSymbolTable(path_.c_str()));
  EXPECT_EQ(2, SymbolToCode("SECOND"));
  EXPECT_STREQ("", CodeToSymbol(1));
}

TEST_F(SymbolTableTest, OutOfOrderNamesStillAnswerByNumber) {
  // Names in no sorted order still map both ways by number.
  ASSERT_EQ(0, LoadSymbolTable(Write("ZEBRA 1\nAPPLE 2\nMANGO 3\nBANANA 4\nKIWI 5\n")));
  for (int32_t n = 1; n <= 5; ++n) EXPECT_STRNE("", CodeToSymbol(n)) << n;
  EXPECT_STREQ("ZEBRA", CodeToSymbol(1));
}

TEST_F(SymbolTableTest, OfTwoLinesWithOneNumberTheLaterIsFound) {
  ASSERT_EQ(0, LoadSymbolTable(Write("EARLY 9\nLATER 9\n")));
  // Both names keep number 9, but a search by 9 finds the later line.
  EXPECT_STREQ("LATER", CodeToSymbol(9));
  EXPECT_EQ(9, SymbolToCode("EARLY"));
}

TEST_F(SymbolTableTest, ALineAtTheLimitIsReadAndALongerOneEndsTheLoad) {
  // kMaxSymbolLine - 3 letters plus " 99" make a line of exactly kMaxSymbolLine bytes before its
  // newline.
  std::string longest(kMaxSymbolLine - 3, 'L');
  ASSERT_EQ(0, LoadSymbolTable(Write("A 1\n" + longest + " 99\nZ 2\n")));
  EXPECT_EQ(99, SymbolToCode(longest.c_str()));  // exactly at the limit
  EXPECT_EQ(1, SymbolToCode("A"));
  EXPECT_EQ(2, SymbolToCode("Z"));
  FreeSymbolTable();

  // A line one byte longer is not read on to its end: the load stops there
  // and leaves no table.
  std::string overlong(kMaxSymbolLine - 2, 'N');
  EXPECT_EQ(status::kNoRoom, LoadSymbolTable(Write("A 1\n" + overlong + " 77\nZ 2\n")));
  EXPECT_STREQ("", CodeToSymbol(1));
  // Z, after the overlong line, is absent too: nothing of the file is kept.
  EXPECT_EQ(0, SymbolToCode("Z"));
}

TEST_F(SymbolTableTest, LinesWithoutAUsableNumberAreSkipped) {
  // B has no number, C a non-numeric one and D one beyond 32 bits; each of those lines is dropped
  // while the lines around it still load.
  ASSERT_EQ(0, LoadSymbolTable(Write("A 1\nB\nC x\nD 99999999999\nE 5\n")));
  EXPECT_EQ(0, SymbolToCode("B"));
  EXPECT_EQ(0, SymbolToCode("C"));
  EXPECT_EQ(0, SymbolToCode("D"));
  EXPECT_EQ(5, SymbolToCode("E"));
}

TEST_F(SymbolTableTest, TwelveHundredSymbolsLoadAndOneMoreFails) {
  std::string text = "| comments do not count\n";
  // kMaxSymbols entries named S00000 upward with numbers from 1, after one comment line that does
  // not count toward the limit.
  for (int i = 0; i < kMaxSymbols; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "S%05d %d\n", i, i + 1);
    text += line;
  }
  ASSERT_EQ(0, LoadSymbolTable(Write(text)));
  EXPECT_EQ(1200, SymbolToCode("S01199"));
  EXPECT_STREQ("S00000", CodeToSymbol(1));
  FreeSymbolTable();

  // One entry past the limit fails the whole load and leaves no table.
  ASSERT_EQ(status::kNoRoom, LoadSymbolTable(Write(text + "S99999 5000\n")));
  EXPECT_EQ(0, SymbolToCode("S00000"));
  EXPECT_STREQ("", CodeToSymbol(1));
}

TEST_F(SymbolTableTest, AMissingOrEmptyFileLeavesNoTable) {
  // kCannotOpen leaves no table, so lookups answer 0.
  EXPECT_EQ(status::kCannotOpen, LoadSymbolTable("/nonexistent/dir/sys.ft"));
  EXPECT_EQ(0, SymbolToCode("A"));
  ASSERT_EQ(0, LoadSymbolTable(Write("| only a comment\n")));
  EXPECT_STREQ("", CodeToSymbol(1));
  // An empty table counts as not loaded: the next load reads again.
  ASSERT_EQ(0, LoadSymbolTable(Write("A 1\n")));
  EXPECT_EQ(1, SymbolToCode("A"));
}

}  // namespace
