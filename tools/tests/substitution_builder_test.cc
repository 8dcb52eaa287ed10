// The substitution table builder as the build runs it: a UTF-8 source in, the
// CP949 table out, and a bad line named with its number and no output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_bytes.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

class SubstitutionBuilderTool : public ::testing::Test {
 protected:
  // Runs the builder on |source| and gives its exit status, with its output in
  // output_.
  int Run(const std::string& source) {
    test_files::WriteFile(scratch_.path() / "chdb.txt", source);
    std::string command = std::string(VELL_BINARY_DIR) + "/tools/substitution_builder " +
                          (scratch_.path() / "chdb.txt").string() + " " + Table() +
                          " 2>&1";
    return test_files::RunCommand(command, &output_);
  }
  std::string Table() const { return (scratch_.path() / "chdb.tbl").string(); }

  test_files::ScratchFolder scratch_{"substitution_builder"};
  std::string output_;
};

TEST_F(SubstitutionBuilderTool, WritesPairsInCp949) {
  ASSERT_EQ(0, Run("# comment\n\n할께   할게  # trailing comment\n몇일\t며칠\n"));
  std::string table;
  ASSERT_TRUE(file_bytes::Read(Table(), &table));
  EXPECT_EQ(text_encoding::Cp949("할께\t할게\n몇일\t며칠\n"), table);
}

TEST_F(SubstitutionBuilderTool, NamesTheBadLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"a b\nlonely\n", ":2: a pair needs two texts"},
      {"a b c\n", ":1: more than two texts"},
      {"a b\na c\n", ":2: the text is replaced twice"},
      {"# nothing\n", ":0: no pairs"},
      {"a \xF0\x9F\x99\x82\n", ":1: not in CP949"},  // an emoji
  };
  for (const Case& c : cases) {
    fs::remove(Table());
    EXPECT_EQ(1, Run(c.source)) << c.source;
    EXPECT_NE(std::string::npos, output_.find(c.message)) << output_;
    EXPECT_FALSE(fs::exists(Table())) << c.source;
  }
}

}  // namespace
