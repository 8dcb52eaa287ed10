/*
 * Writes small table files to a scratch folder, loads them with LoadSubstitutionTable and reads
 * the entries back by index. Each line that holds at least two tokens gives one entry, built from
 * its first two tokens. Because the table is global, a reload replaces the old entries, and the
 * fixture frees the table after every test.
 */
#include "engine/korean/substitution_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_bytes.h"
#include "platform/tests/test_files.h"

namespace {

class SubstitutionTableTest : public ::testing::Test {
 protected:
  // Freeing the table here keeps one test's entries from showing up in the next, since the table
  // is not owned by the fixture.
  void TearDown() override { FreeSubstitutionTable(); }
  const char* Write(const std::string& bytes) {
    EXPECT_TRUE(file_bytes::Write(path_, bytes));
    return path_.c_str();
  }
  test_files::ScratchFolder scratch_{"substitution_table"};
  std::string path_ = (scratch_.path() / "chdb.tbl").string();
};

TEST_F(SubstitutionTableTest, SkipsEmptyAndOneTokenLines) {
  EXPECT_EQ(2, LoadSubstitutionTable(Write("a b\n\nc\td  \nlonely\n")));
  ASSERT_EQ(2, SubstitutionCount());
  EXPECT_STREQ("a", SubstitutionAt(0)->from);
  EXPECT_STREQ("b", SubstitutionAt(0)->to);
  EXPECT_STREQ("c", SubstitutionAt(1)->from);
  EXPECT_STREQ("d", SubstitutionAt(1)->to);
  EXPECT_EQ(1, SubstitutionAt(1)->to_length);
  EXPECT_EQ(nullptr, SubstitutionAt(2));
}

TEST_F(SubstitutionTableTest, LastLineWithoutLineEndAndExtraTokens) {
  EXPECT_EQ(2, LoadSubstitutionTable(Write("one two three\nfour five")));
  EXPECT_STREQ("two", SubstitutionAt(0)->to);
  EXPECT_STREQ("five", SubstitutionAt(1)->to);
}

TEST_F(SubstitutionTableTest, MissingFileLeavesTheTableEmpty) {
  EXPECT_EQ(0, LoadSubstitutionTable("/nonexistent/chdb.tbl"));
  EXPECT_EQ(0, LoadSubstitutionTable(""));
  EXPECT_EQ(0, LoadSubstitutionTable(nullptr));
  EXPECT_EQ(0, SubstitutionCount());
}

TEST_F(SubstitutionTableTest, ALongLineIsReadInPiecesWithinTheCount) {
  std::string long_line(6000, 'x');
  long_line[3000] = ' ';
  // One counted line read as two pieces: the array holds one entry.
  EXPECT_EQ(1, LoadSubstitutionTable(Write(long_line + "\n")));
  EXPECT_EQ(1, SubstitutionCount());
}

TEST_F(SubstitutionTableTest, ReloadFreesTheOldTable) {
  LoadSubstitutionTable(Write("a b\nc d\n"));
  EXPECT_EQ(1, LoadSubstitutionTable(Write("e f\n")));
  EXPECT_STREQ("e", SubstitutionAt(0)->from);
}

TEST(SubstitutionTableData, TheShippedTableLoads) {
  // This is not a fixture test, so it frees the table itself; the shipped file must yield more
  // than 10 entries.
  std::string path = VELL_DATA_DIR;
  path += "/sys/chdb.tbl";
  EXPECT_GT(LoadSubstitutionTable(path.c_str()), 10);
  FreeSubstitutionTable();
}

}  // namespace
