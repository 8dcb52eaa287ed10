/*
 * Writes bytes with file_bytes::Write in a scratch folder and reads them back with Read. It covers
 * an embedded NUL and 0xFF, content larger than one read, an empty file, and a second write that
 * replaces longer content. It also checks that a missing file or folder fails.
 */
#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tests/test_files.h"

namespace {

class FileBytesTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return scratch_.Path(name); }

  test_files::ScratchFolder scratch_{"vell-file-bytes"};
};

TEST_F(FileBytesTest, WritesAndReadsEveryByte) {
  // The explicit length of 5 keeps the embedded NUL that a C-string constructor would stop at.
  std::string bytes("a\0b\xFF\n", 5);
  bytes += std::string(200000, 'x');  // more than one read
  ASSERT_TRUE(file_bytes::Write(Path("f"), bytes));
  // Starting as "old" shows that Read replaces its output rather than appending to it.
  std::string back = "old";
  ASSERT_TRUE(file_bytes::Read(Path("f"), &back));
  EXPECT_EQ(bytes, back);
  // Writing again empties the file first.
  ASSERT_TRUE(file_bytes::Write(Path("f"), "yz"));
  ASSERT_TRUE(file_bytes::Read(Path("f"), &back));
  EXPECT_EQ("yz", back);
  ASSERT_TRUE(file_bytes::Write(Path("empty"), nullptr, 0));
  ASSERT_TRUE(file_bytes::Read(Path("empty"), &back));
  EXPECT_EQ("", back);
}

TEST_F(FileBytesTest, MissingFilesAndFoldersFail) {
  std::string back = "old";
  EXPECT_FALSE(file_bytes::Read(Path("missing"), &back));
  // A failed Read still leaves the output empty.
  EXPECT_EQ("", back);
  EXPECT_FALSE(file_bytes::Write(Path("no/such/folder"), "x"));
}

}  // namespace
