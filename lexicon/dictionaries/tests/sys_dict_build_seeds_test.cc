// Writes the sections of the sample entry file as the seed corpus of the
// dictionary builder's fuzzer, each checked to build first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;

// The sample's nouns name the semantic categories of the built symbol
// table (HUMAN, ANIMAL, VEHICLE ...), not only the fixture's few.
class SysDictBuildSeedsTest : public dict_fixture::LexicalTablesTest {
 protected:
  void SetUp() override {
    dict_fixture::LexicalTablesTest::SetUp();
    FreeSymbolTable();
    ASSERT_EQ(0, LoadSymbolTable(VELL_DATA_DIR "/sys/sys.ft"));
  }
};

// The sample's sections: the runs of lines between the "| ----" headings.
std::vector<std::string> Sections() {
  std::ifstream in(VELL_SOURCE_DIR "/data/system_dictionary/entries.txt");
  std::vector<std::string> sections(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ----", 0) == 0) sections.emplace_back();
    sections.back() += line + "\n";
  }
  return sections;
}

TEST_F(SysDictBuildSeedsTest, WritesTheSampleSectionsAsSeeds) {
  std::vector<std::string> sections = Sections();
  ASSERT_GT(sections.size(), 1u);
  fs::path dir = test_files::FuzzSeedFolder("fuzz_sys_dict_build");
  std::string base = dict_fixture::TestFile("_" + std::to_string(getpid()));
  for (size_t i = 0; i < sections.size(); ++i) {
    std::vector<SysDictBuildProblem> problems;
    EXPECT_EQ(0, BuildSysDictFromEntryText(sections[i], base.c_str(), "99-02-01 00:00:00",
                                           &problems))
        << (problems.empty() ? sections[i] : problems[0].message);
    test_files::WriteFile(dir / ("section_" + std::to_string(i)), sections[i]);
  }
  for (const char* ext : {".Dbs", ".dky", ".dkp"}) std::remove((base + ext).c_str());
}

}  // namespace
