// The grammar builder as the build runs it: the grammar source in, the
// grammar file out, and every fault of the source named as FILE:LINE with a
// non-zero exit and no file left behind.  The faults are made in copies of
// the real source, so that every check meets a grammar of the real size.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;

class GrammarBuilderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ =
        test_files::ReadFile(fs::path(VELL_SOURCE_DIR) / "data/grammar/grammar.txt");
    ASSERT_FALSE(source_.empty());
  }

  // Runs the builder on |text| and gives its exit status, with its output in
  // output_.
  int Run(const std::string& text) {
    test_files::WriteFile(scratch_.path() / "grammar.txt", text);
    std::string command = std::string(VELL_BINARY_DIR) + "/tools/grammar_builder " +
                          (scratch_.path() / "grammar.txt").string() + " " +
                          (scratch_.path() / "grammar.dat").string() + " 2>&1";
    return test_files::RunCommand(command, &output_);
  }

  // The source with the first |from| replaced by |to|; the test fails when
  // the source has no such text.
  std::string Replaced(const std::string& from, const std::string& to) {
    size_t at = source_.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    std::string text = source_;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  // The line of the source that holds |text|, counted from 1.
  int LineOf(const std::string& text) {
    size_t at = source_.find(text);
    EXPECT_NE(std::string::npos, at) << text;
    int line = 1;
    for (size_t i = 0; i < at && i < source_.size(); ++i) line += source_[i] == '\n';
    return line;
  }

  bool Written() { return fs::exists(scratch_.path() / "grammar.dat"); }
  std::string Where(int line) { return "grammar.txt:" + std::to_string(line) + ": "; }

  test_files::ScratchFolder scratch_{"grammar_builder"};
  std::string source_;
  std::string output_;
};

TEST_F(GrammarBuilderTool, TheGrammarOfTheBuildCompiles) {
  EXPECT_EQ(0, Run(source_)) << output_;
  EXPECT_TRUE(Written());
}

TEST_F(GrammarBuilderTool, AParseModePhraseNeedsTheTopFlag) {
  int line = LineOf("TE 0x80");
  EXPECT_EQ(1, Run(Replaced("TE 0x80", "TE 0x00")));
  EXPECT_NE(std::string::npos,
            output_.find(Where(line) + "the parse-mode phrase TE needs"))
      << output_;
  EXPECT_FALSE(Written());
}

TEST_F(GrammarBuilderTool, NamesTheEngineLooksForMustExist) {
  // Names that no rule of the grammar uses, so that nothing else goes wrong.
  EXPECT_EQ(1, Run(Replaced("\npls ", "\nplz ")));
  EXPECT_NE(std::string::npos, output_.find("the category pls is missing")) << output_;
  EXPECT_EQ(1, Run(Replaced("4X 0x00", "4Y 0x00")));
  EXPECT_NE(std::string::npos, output_.find("the phrase 4X is missing")) << output_;
  EXPECT_FALSE(Written());
}

TEST_F(GrammarBuilderTool, AVerbStemNeedsItsFourFurtherForms) {
  int line = LineOf("vt9       0x1f0 0x00 VT   s p y z w");
  EXPECT_EQ(
      1, Run(Replaced("vt9       0x1f0 0x00 VT   s p y z w", "vt9 0x1f0 0x00 VT s p")));
  EXPECT_NE(std::string::npos,
            output_.find(Where(line) + "the verb stem vt9 lacks its form"))
      << output_;
}

TEST_F(GrammarBuilderTool, SomeRuleMustMakeTitles) {
  std::string text = source_;
  for (size_t at; (at = text.find("rule TE ")) != std::string::npos;)
    text.replace(at, 8, "rule HP ");
  EXPECT_EQ(1, Run(text));
  EXPECT_NE(std::string::npos, output_.find("no rule makes TE")) << output_;
}

TEST_F(GrammarBuilderTool, RowZeroIsKeptForTheParser) {
  int line = LineOf("\n[phrases]\n") + 2;
  EXPECT_EQ(1, Run(Replaced("\n[phrases]\n", "\n[phrases]\n-- 0x00\n")));
  EXPECT_NE(std::string::npos,
            output_.find(Where(line) + "\"--\" is the fragments edge's row"))
      << output_;
}

TEST_F(GrammarBuilderTool, RoleNodesAboveTheMarkersReachTheFile) {
  // A role of node 200 can get no node; the builder writes it as it stands.
  EXPECT_EQ(0, Run(Replaced("rule AV head=d flags=0x04\n  phrase DB role=d\n  role d\n",
                            "rule AV head=d flags=0x04\n  phrase DB role=d\n  role d\n  "
                            "role x node=200\n")))
      << output_;
  int line = LineOf("rule AV head=d flags=0x04");
  EXPECT_EQ(1, Run(Replaced("rule AV head=d flags=0x04\n  phrase DB role=d\n  role d\n",
                            "rule AV head=d flags=0x04\n  phrase DB role=d\n  role d\n  "
                            "role x node=255\n")));
  EXPECT_NE(std::string::npos, output_.find(Where(line + 3))) << output_;
}

TEST_F(GrammarBuilderTool, AWordWithoutANodeOfItsOwnIsRefused) {
  // The determiner's role keeps no node: its word would join the noun's.
  const std::string rule =
      "rule NP head=h\n  word @DET role=d\n  phrase NN role=h\n  role h\n  role d head=h";
  int line = LineOf(rule);
  EXPECT_EQ(1, Run(Replaced(rule + " node=determiner", rule)));
  EXPECT_NE(std::string::npos,
            output_.find(Where(line) + "a word in a role without a node"))
      << output_;
}

TEST_F(GrammarBuilderTool, UnknownNamesAreReportedWhereTheyStand) {
  int line = LineOf("  word @PAST_T role=v");
  EXPECT_EQ(1, Run(Replaced("  word @PAST_T role=v", "  word @PAST_X role=v")));
  EXPECT_NE(std::string::npos, output_.find(Where(line) + "unknown set: @PAST_X"))
      << output_;
  line = LineOf("role v node=verb");
  EXPECT_EQ(1, Run(Replaced("role v node=verb", "role v node=verbs")));
  EXPECT_NE(std::string::npos, output_.find(Where(line))) << output_;
}

TEST_F(GrammarBuilderTool, AnEachBlockNeedsItsEnd) {
  std::string text = source_ + "\neach A = x | y\nrule AV head=d\n";
  EXPECT_EQ(1, Run(text));
  EXPECT_NE(std::string::npos, output_.find("each without end")) << output_;
}

}  // namespace
