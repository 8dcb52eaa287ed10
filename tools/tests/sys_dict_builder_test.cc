// The system dictionary builder as the build runs it: a file of entry text
// in, the three dictionary files out, and every bad line named on stderr
// with a non-zero exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;

class SysDictBuilderTool : public ::testing::Test {
 protected:
  // Each test gets this stamp file, which Run passes to the builder right after the entry file.
  void SetUp() override { Write("stamp.txt", "99-02-01 00:00:00\n"); }

  void Write(const std::string& name, const std::string& text) {
    test_files::WriteFile(scratch_.path() / name, text);
  }

  // Runs the builder on |entries| (a file name in the folder), with the
  // further entry files |more|, and gives its exit status, with stdout and
  // stderr in output_.
  int Run(const std::string& entries, const std::vector<std::string>& more = {}) {
    // Argument order is grammar, sys.ft, the entry file, the stamp file and the output prefix
    // "sys" in the scratch folder, then any further entry files; the three files Written checks
    // all carry that prefix.
    std::string data = std::string(VELL_DATA_DIR) + "/sys/";
    std::string arguments = data + "grammar " + data + "sys.ft " +
                            (scratch_.path() / entries).string() + " " +
                            (scratch_.path() / "stamp.txt").string() + " " +
                            (scratch_.path() / "sys").string();
    for (const std::string& name : more)
      arguments += " " + (scratch_.path() / name).string();
    return RunWith(arguments);
  }

  // Takes the raw argument string so a test can send a wrong command line; 2>&1 puts stderr into
  // output_ along with stdout.
  int RunWith(const std::string& arguments) {
    std::string command =
        std::string(VELL_BINARY_DIR) + "/tools/sys_dict_builder " + arguments + " 2>&1";
    return test_files::RunCommand(command, &output_);
  }

  // True only when all three dictionary files exist; success tests use this.
  bool Written() {
    return fs::exists(scratch_.path() / "sys.Dbs") &&
           fs::exists(scratch_.path() / "sys.dky") &&
           fs::exists(scratch_.path() / "sys.dkp");
  }
  // True when even one file exists, so failure tests that expect false also catch a partial
  // dictionary.
  bool AnyWritten() {
    return fs::exists(scratch_.path() / "sys.Dbs") ||
           fs::exists(scratch_.path() / "sys.dky") ||
           fs::exists(scratch_.path() / "sys.dkp");
  }

  test_files::ScratchFolder scratch_{"sys_dict_builder"};
  std::string output_;
};

TEST_F(SysDictBuilderTool, WritesTheDictionaryOfGoodEntries) {
  Write("entries.txt",
        "| a comment\n"
        "run(v,9804,ran):달리다 (K)::[SN]\n"
        "(n,*):달리기\n"
        "book(n,*):책\n");
  EXPECT_EQ(0, Run("entries.txt")) << output_;
  // An empty output_ means the builder printed nothing to stdout or stderr for good input, so the
  // "|" comment line raised no complaint.
  EXPECT_EQ("", output_);
  EXPECT_TRUE(Written());
}

TEST_F(SysDictBuilderTool, NamesEveryBadLineAndLeavesNoDictionary) {
  // A dictionary of an earlier build is not left standing either.
  Write("good.txt", "book(n,*):책\n");
  // This first, good run leaves a dictionary behind, so the later failing run must remove it for
  // AnyWritten to be false.
  ASSERT_EQ(0, Run("good.txt")) << output_;
  ASSERT_TRUE(Written());

  Write("entries.txt",
        "book(n,*):책\n"
        "go(x):가다\n"
        "| fine\n"
        "run(v)\n");
  EXPECT_EQ(1, Run("entries.txt"));
  std::string file = (scratch_.path() / "entries.txt").string();
  EXPECT_NE(std::string::npos,
            output_.find(file + ":2: unknown part of speech, or an inflection that "
                                "makes no known form (-10000)"))
      << output_;
  EXPECT_NE(std::string::npos,
            output_.find(file + ":4: no translation part (\":\" after the headword) "
                                "(-10008)"))
      << output_;
  EXPECT_NE(std::string::npos, output_.find("2 problem(s)")) << output_;
  EXPECT_FALSE(AnyWritten());
}

TEST_F(SysDictBuilderTool, RefusesATranslationWithAPatternSlot) {
  // Nothing fills the "~": it would reach the output as it stands.
  Write("entries.txt", "book(n,*):책\nno(a: dno):어떤 ~도 없는\n");
  EXPECT_EQ(1, Run("entries.txt"));
  EXPECT_NE(std::string::npos,
            output_.find("entries.txt:2: the translation \"어떤 ~도 없는\""))
      << output_;
  EXPECT_FALSE(AnyWritten());
}

TEST_F(SysDictBuilderTool, NamesALineThatIsNotCp949Text) {
  // "bad:" takes four bytes, so the four-byte emoji starts at column 5, which the message must
  // name.
  Write("entries.txt", "book(n,*):책\nbad:\xF0\x9F\x98\x80\n");
  EXPECT_EQ(1, Run("entries.txt"));
  EXPECT_NE(std::string::npos, output_.find("entries.txt:2: the bytes at column 5"))
      << output_;
  EXPECT_FALSE(AnyWritten());
}

TEST_F(SysDictBuilderTool, RefusesAMissingFileAndAWrongCommandLine) {
  EXPECT_EQ(1, Run("absent.txt"));
  EXPECT_NE(std::string::npos, output_.find("cannot open")) << output_;
  Write("entries.txt", "book(n,*):책\n");
  EXPECT_EQ(1, Run("entries.txt", {"absent.txt"}));
  EXPECT_NE(std::string::npos, output_.find("cannot open")) << output_;
  // Only the entry path is given instead of the full argument list, so the builder must print its
  // usage.
  EXPECT_EQ(1, RunWith((scratch_.path() / "entries.txt").string()));
  EXPECT_NE(std::string::npos, output_.find("usage")) << output_;
  EXPECT_FALSE(AnyWritten());
}

TEST_F(SysDictBuilderTool, ReadsSeveralFilesAsOneTextAndNamesTheFileOfABadLine) {
  Write("a.txt", "| nouns\nbook(n,*):책\n");
  Write("b.txt", "run(v,9911,ran,run):달리다 (K)::[SN]\n(n,2):달리기\n");
  ASSERT_EQ(0, Run("a.txt", {"b.txt"})) << output_;
  EXPECT_TRUE(Written());

  Write("c.txt", "cat(n,2):고양이\nbad(q):나쁜\n");
  EXPECT_EQ(1, Run("a.txt", {"b.txt", "c.txt"}));
  std::string c = (scratch_.path() / "c.txt").string();
  EXPECT_NE(std::string::npos, output_.find(c + ":2: unknown part of speech")) << output_;
}

}  // namespace
