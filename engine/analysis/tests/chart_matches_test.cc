// A match equal to an alternative that its edge already has (the same rule
// and the same children) is not stored again: it only lowers that
// alternative's score.  Over the development sets, with the built
// dictionary, no edge of the forest that a sentence leaves has two such
// alternatives.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_forest.h"
#include "engine/analysis/parse_printing.h"
#include "engine/control/engine_entry.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

bool SameAlternative(const ParseForest& f, int32_t a, int32_t b) {
  const ForestAlternative& x = f.alternatives[a];
  const ForestAlternative& y = f.alternatives[b];
  if (x.rule != y.rule || x.child_count != y.child_count) return false;
  for (int i = 0; i < x.child_count; ++i) {
    const ForestChild& p = f.children[x.first_child + i];
    const ForestChild& q = f.children[y.first_child + i];
    if (p.node != q.node || p.role != q.role || p.weight_agreement != q.weight_agreement)
      return false;
  }
  return true;
}

// The sentences of the named development sets, in order.
std::vector<std::string> SetSentences(std::initializer_list<const char*> sets) {
  std::vector<std::string> sentences;
  for (const char* set : sets)
    test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/" + set,
                                &sentences);
  return sentences;
}

TEST(ChartMatches, AnEdgeHoldsEachMatchOnce) {
  const std::vector<std::string> sentences = SetSentences({"dev.tsv", "tech.tsv"});
  ASSERT_GT(sentences.size(), 600u);
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  int64_t alternatives = 0;
  int64_t edges_with_several = 0;
  for (const std::string& sentence : sentences) {
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(sentence, &cp949).ok) continue;
    PrintOptions options;
    std::string out;
    PrintAnalysis(cp949.c_str(), options, &out);
    const ParseForest& f = TheParseForest();
    for (int32_t e = 0; e < f.edge_count; ++e) {
      std::vector<int32_t> alts;
      for (int32_t a = f.edges[e]; a < f.alternative_count; ++a) {
        alts.push_back(a);
        if (!f.alternatives[a].more) break;
      }
      alternatives += static_cast<int64_t>(alts.size());
      if (alts.size() > 1) ++edges_with_several;
      for (size_t i = 0; i < alts.size(); ++i)
        for (size_t j = i + 1; j < alts.size(); ++j)
          ASSERT_FALSE(SameAlternative(f, alts[i], alts[j]))
              << sentence << ": forest edge " << e << ", alternatives " << alts[i]
              << " and " << alts[j];
    }
  }
  EngEnd();
  // The sentences give edges of many alternatives.
  EXPECT_GT(edges_with_several, 1000) << alternatives;
}

// The forest that a sentence leaves, and the sizes of its whole chart, as
// text to compare.
std::string ChartPicture() {
  const ParseForest& f = TheParseForest();
  const ChartCounts counts = LastChartCounts();
  std::string out = std::to_string(counts.edges) + " " +
                    std::to_string(counts.alternatives) + " " +
                    std::to_string(counts.children) + " top " +
                    std::to_string(f.top_score) + (f.fragments ? " fragments\n" : "\n");
  for (int32_t e = 0; e < f.edge_count; ++e) out += "e" + std::to_string(f.edges[e]);
  for (int32_t a = 0; a < f.alternative_count; ++a) {
    const ForestAlternative& alt = f.alternatives[a];
    out += "\n" + std::to_string(alt.rule) + " s" + std::to_string(alt.score_above_best) +
           (alt.more ? "+" : "") + ":";
    for (int i = 0; i < alt.child_count; ++i) {
      const ForestChild& c = f.children[alt.first_child + i];
      out += " " + std::to_string(c.node) + "/" + std::to_string(c.role) + "/" +
             std::to_string(c.weight_agreement);
    }
  }
  return out;
}

// The edges of a category that end at one group share their rules' searches;
// every chart is as that of edges that each search alone.
TEST(ChartMatches, SharedSearchesLeaveTheChartAsSeparateOnes) {
  const std::vector<std::string> sentences = SetSentences({"dev.tsv", "docs.tsv"});
  ASSERT_GT(sentences.size(), 600u);
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  int64_t shared = 0;
  for (const std::string& sentence : sentences) {
    std::string cp949;
    if (!text_encoding::Utf8ToCp949(sentence, &cp949).ok) continue;
    PrintOptions options;
    std::string out_shared;
    std::string out_alone;
    SetChartSharing(true);
    Status st_shared = PrintAnalysis(cp949.c_str(), options, &out_shared);
    const std::string with_sharing = ChartPicture();
    shared += LastChartCounts().shared_searches;
    SetChartSharing(false);
    Status st_alone = PrintAnalysis(cp949.c_str(), options, &out_alone);
    EXPECT_EQ(0, LastChartCounts().shared_searches);
    ASSERT_EQ(st_shared, st_alone) << sentence;
    ASSERT_TRUE(with_sharing == ChartPicture()) << sentence;
    ASSERT_EQ(out_shared, out_alone) << sentence;
  }
  SetChartSharing(true);
  EngEnd();
  // Most edges share: the test compares something.
  EXPECT_GT(shared, 10000);
}

}  // namespace
