// The feature builder as the build runs it: the plain symbols and the
// category tree in, the symbol file and the two hierarchy files out, and every
// fault named as FILE:LINE with a non-zero exit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;

class FeatureBuilderTool : public ::testing::Test {
 protected:
  int Run(const std::string& symbols, const std::string& tree) {
    test_files::WriteFile(scratch_.path() / "sys.ft.txt", symbols);
    test_files::WriteFile(scratch_.path() / "hierarchy.txt", tree);
    std::string command = std::string(VELL_BINARY_DIR) + "/tools/feature_builder " +
                          (scratch_.path() / "sys.ft.txt").string() + " " +
                          (scratch_.path() / "hierarchy.txt").string() + " " +
                          (scratch_.path() / "sys.ft").string() + " 2>&1";
    return test_files::RunCommand(command, &output_);
  }
  std::string Built(const char* name) {
    return test_files::ReadFile(scratch_.path() / name);
  }

  test_files::ScratchFolder scratch_{"feature_builder"};
  std::string output_;
};

constexpr const char* kTree =
    "| a comment\n"
    "MATTER\n"
    "  THING\n"
    "    MACHINE\n"
    "  FOOD\n"
    "ANIMATE\n"
    "  HUMAN\n"
    "ABSTRACT\n"
    "AGENT = HUMAN / MACHINE\n";

TEST_F(FeatureBuilderTool, NumbersTheTreeByPathsAndWritesTheThreeFiles) {
  ASSERT_EQ(0, Run("word 12\nit 311\n", kTree)) << output_;
  // Four at the top take three bits (0x7000); two under MATTER two more, the
  // one under ANIMATE one.
  EXPECT_EQ(
      "| Semantic feature symbols: one \"NAME NUMBER\" a line, names in ascending\n"
      "| byte order.  Numbers below 256 name words; hierarchy codes carry bits 0x7000.\n"
      "| Built from data/features/sys.ft and data/features/hierarchy.txt.\n"
      "ABSTRACT 12288\nAGENT 16384\nANIMATE 8192\nFOOD 6144\nHUMAN 10240\nMACHINE 5632\n"
      "MATTER 4096\nTHING 5120\nit 311\nword 12\n",
      Built("sys.ft"));
  EXPECT_EQ("r 4\nr1 2\nr11 1\nr2 1\n", Built("sys.ftm"));
  EXPECT_EQ("AGENT HUMAN/MACHINE\n", Built("sys.fta"));
}

TEST_F(FeatureBuilderTool, FaultsAreNamedByFileAndLine) {
  EXPECT_EQ(1, Run("HUMAN 309\n", kTree));
  EXPECT_NE(std::string::npos, output_.find("hierarchy.txt:7: also a plain symbol"))
      << output_;
  EXPECT_EQ(1, Run("word 4096\n", kTree));
  EXPECT_NE(std::string::npos, output_.find("sys.ft.txt:1: a plain symbol's number"))
      << output_;
  EXPECT_EQ(1, Run("", "MATTER\n   THING\n"));
  EXPECT_NE(std::string::npos, output_.find("hierarchy.txt:2: indent by two blanks"))
      << output_;
  EXPECT_EQ(1, Run("", "A\nB\nC\nAGENT = HUMAN\n"));
  EXPECT_NE(std::string::npos, output_.find("hierarchy.txt:4: unknown category: HUMAN"))
      << output_;
  // First of two at the top: its code lacks 0x4000, the bit that marks a
  // category of others.
  EXPECT_EQ(1, Run("", "AGENT = A\nA\n"));
  EXPECT_NE(std::string::npos,
            output_.find("hierarchy.txt:1: a category of others must come"))
      << output_;
  EXPECT_EQ(1, Run("", "A\nB\nC\nD\nE\nF\nG\nH\n"));
  EXPECT_NE(std::string::npos, output_.find("hierarchy.txt:8: more than 7")) << output_;
}

}  // namespace
