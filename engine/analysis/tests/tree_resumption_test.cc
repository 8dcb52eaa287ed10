// The builder resumes each tree after the first at the choice where it
// differs from the last one, from the undo logs of the working tree.  It must
// give exactly the trees that building every tree again from the root gives:
// over the development sets and the licence texts, with the built dictionary,
// every serialized parse (all fields, the ten best and the best alone) is
// compared between the two ways.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/parse_builder.h"
#include "engine/analysis/parse_printing.h"
#include "engine/control/engine_entry.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// The longer lines of the licence texts (the ones with many parses).
void AddLicenceLines(std::vector<std::string>* out) {
  int n = 0;
  for (const fs::path& p : test_files::LicenceFiles()) {
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
      if (std::count(line.begin(), line.end(), ' ') < 8) continue;
      if (++n % 4 == 0) out->push_back(line);  // a quarter of them is plenty
    }
  }
}

std::string Analysis(const std::string& cp949, int count) {
  PrintOptions options;
  options.serialized = true;
  options.count = count;
  std::string out;
  PrintAnalysis(cp949.c_str(), options, &out);
  return out;
}

TEST(TreeResumption, GivesTheTreesOfBuildingEachFromTheRoot) {
  std::vector<std::string> sentences;
  test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/dev.tsv",
                              &sentences);
  test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/tech.tsv",
                              &sentences);
  AddLicenceLines(&sentences);
  ASSERT_GT(sentences.size(), 600u);
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  int many_trees = 0;
  for (const std::string& sentence : sentences) {
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(sentence, &cp949).ok) continue;
    for (int count : {1, kMaxParseTrees}) {
      SetTreeResumption(false);
      std::string rebuilt = Analysis(cp949, count);
      BuildCounts built = LastBuildCounts();
      SetTreeResumption(true);
      std::string resumed = Analysis(cp949, count);
      BuildCounts counts = LastBuildCounts();
      ASSERT_EQ(rebuilt, resumed) << sentence << " (" << count << " wanted)";
      EXPECT_EQ(built.trees_built, counts.trees_built) << sentence;
      EXPECT_EQ(built.trees_kept, counts.trees_kept) << sentence;
      if (counts.trees_built > 8) ++many_trees;
    }
  }
  SetTreeResumption(true);
  EngEnd();
  // The sentences exercise the resumption: many enumerate several trees.
  EXPECT_GT(many_trees, 200);
}

}  // namespace
