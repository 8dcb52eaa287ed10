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
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// The English column of a development set (tab-separated lines).
void AddSetSentences(const std::string& path, std::vector<std::string>* out) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos) out->push_back(line.substr(a + 1, b - a - 1));
  }
}

// The longer lines of the licence texts (the ones with many parses).
void AddLicenceLines(std::vector<std::string>* out) {
  constexpr const char* kFolder = "/usr/share/common-licenses";
  if (!fs::is_directory(kFolder)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kFolder))
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int n = 0;
  for (const fs::path& p : files) {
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
  AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/dev.tsv", &sentences);
  AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/tech.tsv", &sentences);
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
