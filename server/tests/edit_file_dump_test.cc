/*
 * Tests DumpEdtFile, which opens a keyed edit store (the .edt file with its .edx) and writes each
 * live record's two texts into a text file, each record preceded by a "--" line. Stores are built
 * through edit_file_fixture, which sets the 14-byte record headers and text offsets directly. The
 * cases cover the numbering walk, how the store's name is resolved, refusals that leave the output
 * untouched, replacing the output by rename, offsets from the file that leave their record, and
 * the ServerCore wrapper whose result Error reports.
 */
#include "server/edit_file_dump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/tests/test_files.h"
#include "server/tests/edit_file_fixture.h"
#include "server/tests/fake_engine.h"
#include "server/tests/server_fixture.h"

namespace {

namespace fs = std::filesystem;
using edit_file_fixture::RawRecord;
using edit_file_fixture::Record;

// Each test gets its own scratch folder, so one test's stores and outputs never meet another's.
class EditFileDumpTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch_.Path(name); }

  test_files::ScratchFolder scratch_{"edit_dump"};
};

TEST_F(EditFileDumpTest, WritesLiveRecordsInNumberOrderUpToTheFirstMissingNumber) {
  // The records are inserted out of order, yet the dump follows 0, 1, 2, 3 and stops at the
  // missing 4, so record 5 never appears. Record 1 is flagged deleted and is skipped without
  // ending the walk. Record 3's empty second text gives the final blank line.
  ASSERT_EQ(0, edit_file_fixture::Write(
                   Path("doc"), {{2, Record("Third.", "셋째.")},
                                 {0, Record("First.", "첫째.")},
                                 {1, Record("Gone.", "없음.", kEditRecordDeleted)},
                                 {3, Record("Fourth.", "")},
                                 {5, Record("After the gap.", "x")}}));
  ASSERT_EQ(0, DumpEdtFile(Path("doc.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ("--\nFirst.\n첫째.\n--\nThird.\n셋째.\n--\nFourth.\n\n",
            test_files::ReadFile(Path("out.txt")));
}

TEST_F(EditFileDumpTest, OnlyTheFileNameLosesItsExtension) {
  // A folder named "b.c" puts a dot before the file name, so dropping an extension must look only
  // at the part after the last slash.
  fs::create_directories(scratch_.path() / "b.c");
  ASSERT_EQ(0, edit_file_fixture::Write(Path("b.c/file"), {{0, Record("src", "dst")}}));
  // With ".edt", with no extension, or with another extension, the same store b.c/file is opened:
  // whatever extension the name has is dropped.
  for (const char* name : {"b.c/file.edt", "b.c/file", "b.c/file.txt", "b.c/file.edx"}) {
    SCOPED_TRACE(name);
    fs::remove(Path("out.txt"));
    EXPECT_EQ(0, DumpEdtFile(Path(name).c_str(), Path("out.txt").c_str()));
    EXPECT_EQ("--\nsrc\ndst\n", test_files::ReadFile(Path("out.txt")));
  }
}

TEST_F(EditFileDumpTest, AStoreWithoutRecordsGivesAnEmptyText) {
  ASSERT_EQ(0, edit_file_fixture::Write(Path("empty"), {}));
  // Old contents in the output show that the file is emptied even when the store has no records.
  test_files::WriteFile(Path("out.txt"), "old contents");
  EXPECT_EQ(0, DumpEdtFile(Path("empty.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ("", test_files::ReadFile(Path("out.txt")));
}

// The text file is left as it was: it is not touched before the edit file
// has been opened.
TEST_F(EditFileDumpTest, AnEditFileThatCannotBeOpenedGivesCannotOpen) {
  ASSERT_EQ(0, edit_file_fixture::Write(Path("half"), {{0, Record("a", "b")}}));
  // The "half" store lacks its index file, so it cannot be opened even though its .edt exists.
  fs::remove(Path("half.edx"));
  // A pair of pipes must be refused, not read; the test expects kCannotOpen here.
  ASSERT_EQ(0, ::mkfifo(Path("pipe.edt").c_str(), 0600));
  ASSERT_EQ(0, ::mkfifo(Path("pipe.edx").c_str(), 0600));
  fs::create_symlink(Path("half.edt"), Path("link.edt"));
  test_files::WriteFile(Path("out.txt"), "the user's text");
  // The empty name is passed as it stands, not joined to the scratch folder.
  for (const char* name : {"missing.edt", "half.edt", "pipe.edt", "link.edt", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(status::kCannotOpen,
              DumpEdtFile(name[0] ? Path(name).c_str() : "", Path("out.txt").c_str()));
    EXPECT_EQ("the user's text", test_files::ReadFile(Path("out.txt")));
  }
  EXPECT_EQ(status::kCannotOpen, DumpEdtFile(nullptr, Path("out.txt").c_str()));
  EXPECT_EQ("the user's text", test_files::ReadFile(Path("out.txt")));
}

// The text is written beside the text file and renamed over it: the file
// keeps its permissions and nothing else is left in the folder.
TEST_F(EditFileDumpTest, TheTextReplacesTheFileWhole) {
  ASSERT_EQ(0, edit_file_fixture::Write(Path("doc"), {{0, Record("a", "b")}}));
  // The old text is longer than the dump, so a leftover tail would show in the comparison below.
  test_files::WriteFile(Path("out.txt"), "older and longer text");
  ASSERT_EQ(0, ::chmod(Path("out.txt").c_str(), 0640));
  ASSERT_EQ(0, DumpEdtFile(Path("doc.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ("--\na\nb\n", test_files::ReadFile(Path("out.txt")));
  struct stat info;
  ASSERT_EQ(0, ::stat(Path("out.txt").c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 0777);
  std::vector<std::string> names;
  // Only the store pair and the output remain: no temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(scratch_.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"doc.edt", "doc.edx", "out.txt"}), names);
}

// The text file is written only when it is a regular file or a new one: never
// through a symbolic link, and never into a pipe, a device or a folder.
TEST_F(EditFileDumpTest, TheTextFileMustBeARegularFileOrANewOne) {
  ASSERT_EQ(0, edit_file_fixture::Write(Path("doc"), {{0, Record("a", "b")}}));
  test_files::WriteFile(Path("victim"), "keep me");
  fs::create_symlink(Path("victim"), Path("link.txt"));
  fs::create_symlink(Path("nowhere"), Path("dangling.txt"));
  fs::create_directories(Path("folder.txt"));
  ASSERT_EQ(0, ::mkfifo(Path("fifo.txt").c_str(), 0600));
  // Each target is refused: a link to a real file, a dangling link, a folder, a pipe, a path under
  // a missing folder, a device, and an empty name.
  for (std::string target :
       {Path("link.txt"), Path("dangling.txt"), Path("folder.txt"), Path("fifo.txt"),
        Path("no/such/folder.txt"), std::string("/dev/null"), std::string("")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(status::kCannotOpen, DumpEdtFile(Path("doc.edt").c_str(), target.c_str()));
  }
  // The link's target keeps its text, and writing through the dangling link did not create
  // "nowhere".
  EXPECT_EQ("keep me", test_files::ReadFile(Path("victim")));
  EXPECT_FALSE(fs::exists(Path("nowhere")));
  EXPECT_EQ(status::kCannotOpen, DumpEdtFile(Path("doc.edt").c_str(), nullptr));

  // The existing file is 100 bytes, longer than the dump, and it comes back holding exactly the
  // dump.
  test_files::WriteFile(Path("existing.txt"), std::string(100, 'z'));
  EXPECT_EQ(0, DumpEdtFile(Path("doc.edt").c_str(), Path("existing.txt").c_str()));
  EXPECT_EQ("--\na\nb\n", test_files::ReadFile(Path("existing.txt")));
}

// Offsets come from the file: one that leaves its record, or points into the
// header, ends the dump with a bad-record status after the records before it.
TEST_F(EditFileDumpTest, OffsetsOutsideTheRecordEndTheDump) {
  // The body is 7 bytes with its NULs, so record 1 is 14+7 = 21 bytes and its texts lie at offsets
  // 14 to 20.
  const std::string body = std::string("abc\0de\0", 7);
  // The first offset is negative (-2) or inside the 14-byte header (4). The second is exactly the
  // record's end (21) or far past it. The last record is 4 bytes, shorter than a header.
  const struct {
    const char* name;
    std::string record;
  } cases[] = {
      {"negative first", RawRecord(-2, 18, body)},
      {"first in the header", RawRecord(4, 18, body)},
      {"second at the end", RawRecord(14, 21, body)},
      {"second far beyond", RawRecord(14, 30000, body)},
      {"shorter than a header", std::string("\0\0\0\0", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, edit_file_fixture::Write(Path("bad"),
                                          {{0, Record("ok", "fine")}, {1, c.record}}));
    EXPECT_EQ(status::kBadRecord,
              DumpEdtFile(Path("bad.edt").c_str(), Path("out.txt").c_str()));
    // Record 0 has already been written when record 1 is rejected.
    EXPECT_EQ("--\nok\nfine\n", test_files::ReadFile(Path("out.txt")));
  }
}

// A text without its NUL ends at its record's end; a long text is written whole.
TEST_F(EditFileDumpTest, TextsAreBoundedByTheirRecordAndNotCut) {
  std::string long_text(5000, 'w');
  // The first record is 14+4 = 18 bytes and has no NUL. The text at 14 runs to the record's end,
  // giving "abcd", and the one at 16 gives "cd". The 5000-byte text checks that no fixed-size
  // buffer cuts it.
  ASSERT_EQ(0, edit_file_fixture::Write(Path("doc"), {{0, RawRecord(14, 16, "abcd")},
                                                      {1, Record(long_text, "k")}}));
  EXPECT_EQ(0, DumpEdtFile(Path("doc.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ("--\nabcd\ncd\n--\n" + long_text + "\nk\n",
            test_files::ReadFile(Path("out.txt")));
}

// Through the server: no session needed, and the result is what Error answers.
TEST_F(EditFileDumpTest, TheServerMethodKeepsItsResultAsTheLastError) {
  // A FakeEngine is enough, because EdtToText works without a session.
  server_test::FakeEngine engine;
  server_test::FakeSink sink;
  ServerCore server(engine, sink);
  ASSERT_EQ(0, edit_file_fixture::Write(Path("doc"), {{0, Record("a", "b")}}));
  // A failure followed by a success shows that Error reports the latest result, not the first
  // failure.
  EXPECT_EQ(status::kCannotOpen,
            server.EdtToText(Path("none.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ(status::kCannotOpen, server.Error());
  EXPECT_EQ(0, server.EdtToText(Path("doc.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ(0, server.Error());
  EXPECT_EQ("--\na\nb\n", test_files::ReadFile(Path("out.txt")));
}

}  // namespace
