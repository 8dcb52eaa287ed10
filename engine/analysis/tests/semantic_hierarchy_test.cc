// The semantic hierarchy files: what the loader takes, what it refuses, and
// the code tests that slot matching makes with them.

#include "engine/analysis/semantic_hierarchy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "lexicon/base/symbol_table.h"
#include "platform/tests/test_files.h"

namespace {

class SemanticHierarchy : public ::testing::Test {
 protected:
  void SetUp() override {
    // Codes by path: MATTER 1 (THING 1.1 (MACHINE 1.1.1), FOOD 1.2),
    // ANIMATE 2 (HUMAN 2.1, ANIMAL 2.2), AGENT 4 (a category of others).
    Write("sys.ft",
          "AGENT 16384\nANIMAL 10240\nANIMATE 8192\nFOOD 6144\nHUMAN 9216\n"
          "MACHINE 5632\nMATTER 4096\nTHING 5120\nword 12\n");
    ASSERT_EQ(0, LoadSymbolTable(Path("sys.ft").c_str()));
  }
  void TearDown() override {
    FreeSemanticHierarchy();
    FreeSymbolTable();
  }

  void Write(const std::string& name, const std::string& text) {
    test_files::WriteFile(scratch_.path() / name, text);
  }
  std::string Path(const std::string& name) { return (scratch_.path() / name).string(); }

  Status Load() { return LoadSemanticHierarchy(Path("sys.ft").c_str()); }
  void WriteGood() {
    Write("sys.ftm", "r 4\nr1 2\nr11 1\nr2 2\n");
    Write("sys.fta", "AGENT HUMAN/MACHINE\n");
  }
  int16_t Code(const char* name) { return static_cast<int16_t>(SymbolToCode(name)); }

  test_files::ScratchFolder scratch_{"semantic_hierarchy"};
};

TEST_F(SemanticHierarchy, LoadsTheTwoFiles) {
  WriteGood();
  ASSERT_EQ(0, Load());
  EXPECT_TRUE(SemanticHierarchyLoaded());
  EXPECT_EQ(Code("MATTER"), MatterCode());
}

TEST_F(SemanticHierarchy, MissingFilesKeepNothing) {
  Write("sys.ftm", "r 2\n");
  EXPECT_EQ(status::kCannotOpen, Load());  // no "a" file
  EXPECT_FALSE(SemanticHierarchyLoaded());
  Write("sys.fta", "AGENT HUMAN\n");
  std::filesystem::remove(scratch_.path() / "sys.ftm");
  EXPECT_EQ(status::kCannotOpen, Load());
  EXPECT_FALSE(SemanticHierarchyLoaded());
}

// A name that is there but cannot be read as a file is not opened either,
// and never waited on.
TEST_F(SemanticHierarchy, NamesThatAreNoReadableFileCannotBeOpened) {
  WriteGood();
  ASSERT_EQ(0, Load());
  const std::filesystem::path m = scratch_.path() / "sys.ftm";
  std::filesystem::remove(m);
  std::filesystem::create_directory(m);
  EXPECT_EQ(status::kCannotOpen, Load());
  EXPECT_FALSE(SemanticHierarchyLoaded());
  std::filesystem::remove(m);
  std::filesystem::create_symlink(scratch_.path() / "nothing-here", m);
  EXPECT_EQ(status::kCannotOpen, Load());
  std::filesystem::remove(m);
  ASSERT_EQ(0, ::mkfifo(m.c_str(), 0600));
  EXPECT_EQ(status::kCannotOpen, Load());
  EXPECT_FALSE(SemanticHierarchyLoaded());
}

TEST_F(SemanticHierarchy, DamagedFilesAreRefusedWhole) {
  WriteGood();
  Write("sys.fta", "AGENT " + std::string(2000, 'A') + "\n");
  EXPECT_EQ(status::kBadRecord, Load());
  EXPECT_FALSE(SemanticHierarchyLoaded());
  std::string many = "AGENT ";
  for (int i = 0; i < kMaxParentListCodes + 1; ++i)
    many += (i ? "/" : "") + std::string("HUMAN");
  Write("sys.fta", many + "\n");
  EXPECT_EQ(status::kBadRecord, Load());
  WriteGood();
  Write("sys.ftm", "r 4\nr 2\n");  // the root's block twice
  EXPECT_EQ(status::kBadRecord, Load());
  EXPECT_FALSE(SemanticHierarchyLoaded());
}

TEST_F(SemanticHierarchy, ATreeLargerThanItsAreaIsRefused) {
  Write("sys.fta", "");
  std::string m = "r 7\n";
  const std::string digits = "123456789abcdefghijklmnopqrstuvwxyz";
  for (char top = '1'; top <= '7'; ++top) {
    m += std::string("r") + top + " 35\n";
    for (char k : digits) m += std::string("r") + top + k + " 3\n";
  }
  Write("sys.ftm", m);
  EXPECT_EQ(status::kBadArgument, Load());
  EXPECT_FALSE(SemanticHierarchyLoaded());
}

TEST_F(SemanticHierarchy, LineEndsAndEmptyBlocks) {
  // CRLF line ends, a last line without its line end, a count of 0, and a
  // path through a child that does not exist.
  Write("sys.ftm", "r 4\r\nr1 2\r\nr3 0\r\nr9 2\r\nr11 1");
  Write("sys.fta", "AGENT HUMAN/MACHINE");
  ASSERT_EQ(0, Load());
  EXPECT_EQ(-3, MatchSemanticCode(Code("THING"), Code("MACHINE"), nullptr, nullptr));
  EXPECT_EQ(-2, MatchSemanticCode(Code("AGENT"), Code("MACHINE"), nullptr, nullptr));
}

TEST_F(SemanticHierarchy, CodeTests) {
  WriteGood();
  ASSERT_EQ(0, Load());
  struct Case {
    const char* required;
    const char* filler;
    int32_t strength;
  } cases[] = {
      {"word", "word", -6},       // equal codes below 256
      {"HUMAN", "HUMAN", -3},     // equal hierarchy codes
      {"ANIMATE", "HUMAN", -3},   // below it in the tree
      {"MATTER", "MACHINE", -3},  // two levels below
      {"HUMAN", "ANIMATE", 0},    // above it is not below it
      {"THING", "HUMAN", 0},      // another branch
      {"AGENT", "HUMAN", -2},     // a category that counts as it
      {"AGENT", "MACHINE", -2},  {"AGENT", "FOOD", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.strength,
              MatchSemanticCode(Code(c.required), Code(c.filler), nullptr, nullptr))
        << c.required << " " << c.filler;
  // A filler without codes fits a thing weakly, never a human.
  EXPECT_EQ(-1, MatchSemanticCode(Code("THING"), 0, nullptr, nullptr));
  EXPECT_EQ(0, MatchSemanticCode(Code("HUMAN"), 0, nullptr, nullptr));
  EXPECT_EQ(0, MatchSemanticCode(Code("ANIMATE"), 0, nullptr, nullptr));
  // A quoted word wants that word.
  EXPECT_EQ(-6, MatchSemanticCode(-4, Code("HUMAN"), "up", "up"));
  EXPECT_EQ(0, MatchSemanticCode(-4, Code("HUMAN"), "up", "down"));
}

}  // namespace
