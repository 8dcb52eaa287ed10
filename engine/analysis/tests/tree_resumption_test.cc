// The builder resumes each tree after the first at the choice where it
// differs from the last one, from the undo logs of the working tree.  It must
// give exactly the trees that building every tree again from the root gives:
// over the development sets and the licence texts, with the built dictionary,
// every serialized parse (all fields, the ten best and the best alone) is
// compared between the two ways.  The same holds for the memo of the trees
// already scored in the sentence, for giving up the entry choice of a tree
// that can no longer be kept, and for reading each word's first entry and
// bits once per reading of the sentence.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/parse_builder.h"
#include "engine/analysis/parse_printing.h"
#include "engine/analysis/tests/parse_sets.h"
#include "engine/control/engine_entry.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

using parse_sets::SerializedParses;

// Every sentence analysed with |set| off and then on (the ten best and the
// best alone) gives the same serialized parses and the same counts of trees
// built and kept.  Returns the counts of the runs with |set| on, summed.
BuildCounts ExpectSameTreesWithAndWithout(void (*set)(bool), int* many_trees) {
  std::vector<std::string> sentences = parse_sets::SetAndLicenceSentences();
  EXPECT_GT(sentences.size(), 600u);
  BuildCounts sum = {};
  EXPECT_EQ(0, EngInit(VELL_DATA_DIR));
  for (const std::string& sentence : sentences) {
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(sentence, &cp949).ok) continue;
    for (int count : {1, kMaxParseTrees}) {
      set(false);
      std::string without = SerializedParses(cp949, count);
      BuildCounts built = LastBuildCounts();
      set(true);
      std::string with = SerializedParses(cp949, count);
      BuildCounts counts = LastBuildCounts();
      EXPECT_EQ(without, with) << sentence << " (" << count << " wanted)";
      EXPECT_EQ(built.trees_built, counts.trees_built) << sentence;
      EXPECT_EQ(built.trees_kept, counts.trees_kept) << sentence;
      if (counts.trees_built > 8) ++*many_trees;
      sum.trees_built += counts.trees_built;
      sum.trees_repeated += counts.trees_repeated;
      sum.fits_given_up += counts.fits_given_up;
      if (testing::Test::HasFailure()) break;
    }
    if (testing::Test::HasFailure()) break;
  }
  set(true);
  EngEnd();
  return sum;
}

TEST(TreeResumption, GivesTheTreesOfBuildingEachFromTheRoot) {
  int many_trees = 0;
  ExpectSameTreesWithAndWithout(&SetTreeResumption, &many_trees);
  // The sentences exercise the resumption: many enumerate several trees.
  EXPECT_GT(many_trees, 200);
}

// A tree equal to one scored before takes that one's entry fit and penalty:
// the kept trees are those of choosing every tree's entries afresh.
TEST(TreeResumption, RepeatedTreesScoreAsTheirFirst) {
  int many_trees = 0;
  BuildCounts sum = ExpectSameTreesWithAndWithout(&SetFitMemo, &many_trees);
  // Repeats are common enough to matter (a fifth of the licence texts' trees).
  EXPECT_GT(sum.trees_repeated * 20, sum.trees_built);
}

// A tree whose entry choice is given up once the least it can score puts it
// out of the kept list: the kept trees, and the number of trees evaluated
// (which the bound and the tree limit count), stay those of choosing every
// tree's entries to the end.  An unsound least fit would drop a tree that
// should have been kept, and show here.
TEST(TreeResumption, HopelessTreesGiveUpWithoutChangingTheKept) {
  int many_trees = 0;
  BuildCounts sum = ExpectSameTreesWithAndWithout(&SetFitLimit, &many_trees);
  // The comparison exercises the giving up: many trees end that way.
  EXPECT_GT(sum.fits_given_up * 10, sum.trees_built);
}

// A word's first entry, mask and bits, read once per reading of the
// sentence, are those that reading them for every tree gives: the sentence
// before leaves none of its own behind (its readings are numbered alike).
TEST(TreeResumption, WordStartsReadOncePerSentenceGiveTheTreesOfReadingThemEachTime) {
  int many_trees = 0;
  ExpectSameTreesWithAndWithout(&SetWordStartCache, &many_trees);
  EXPECT_GT(many_trees, 200);
}

}  // namespace
