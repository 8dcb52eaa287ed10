#include "tools/evaluation/chrf.h"

#include <gtest/gtest.h>

namespace {

double Corpus(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  chrf::Counts counts;
  for (const auto& [hyp, ref] : pairs) chrf::AddSentence(hyp, ref, &counts);
  return chrf::Score(counts);
}

TEST(ChrF, IdenticalTextsScoreHundredAndDisjointOnesZero) {
  EXPECT_DOUBLE_EQ(100.0, Corpus({{"나는 학교에 갔다.", "나는 학교에 갔다."}}));
  EXPECT_DOUBLE_EQ(0.0, Corpus({{"abc", "가나다"}}));
  EXPECT_DOUBLE_EQ(0.0, Corpus({{"", "가나다"}}));
}

TEST(ChrF, WhiteSpaceIsRemovedBeforeCounting) {
  EXPECT_DOUBLE_EQ(100.0, Corpus({{"학교 에 갔다", "학교에\t갔다"}}));
}

TEST(ChrF, AveragesPrecisionAndRecallOverTheOrdersBeforeTheFScore) {
  // "ab" against "abc": orders 1 to 3 have n-grams on a side, 4 to 6 none.
  // P = (1 + 1 + 0) / 3, R = (2/3 + 1/2 + 0) / 3, F2 = 5PR / (4P + R).
  double p = 2.0 / 3, r = 7.0 / 18;
  EXPECT_NEAR(100.0 * 5 * p * r / (4 * p + r), Corpus({{"ab", "abc"}}), 1e-9);
}

TEST(ChrF, MatchesAreClippedByTheReferenceCount) {
  chrf::Counts counts;
  chrf::AddSentence("aaaa", "aa", &counts);
  EXPECT_EQ(4, counts.hypothesis[0]);
  EXPECT_EQ(2, counts.reference[0]);
  EXPECT_EQ(2, counts.matches[0]);
  EXPECT_EQ(1, counts.matches[1]);
  EXPECT_EQ(0, counts.matches[2]);
}

TEST(ChrF, CorpusCountsAreSummedBeforeScoring) {
  // A perfect short sentence and a wrong long one: the corpus score is not
  // the mean of the two sentence scores (100 and 0).
  double corpus = Corpus({{"가나", "가나"}, {"xxxxxxxxxx", "라마바사아자차카타파"}});
  EXPECT_GT(corpus, 0.0);
  EXPECT_LT(corpus, 50.0);
}

TEST(ChrF, CharactersAreCodePoints) {
  EXPECT_EQ(U"한국어", chrf::Characters("한 국어"));
  // A stray byte is one character, not dropped.
  EXPECT_EQ(3u, chrf::Characters("a\xFF"
                                 "b")
                    .size());
}

}  // namespace
