// The look-up pass with its synthesized readings: numbers, unknown words,
// contractions, joined words and the possessive "'s", over the fixture's
// dictionary with the fallback mode on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/tests/lookup_fixture.h"

namespace {

using Texts = std::vector<std::string>;

constexpr int32_t kFallback = 0x08;

class LookUpSynthTest : public lookup_fixture::LookUpTest {
 protected:
  // The readings that cover the text's bytes [start, start + length).
  Texts Over(int32_t start, int32_t length) const {
    Texts out;
    for (int32_t i = 0; i < count_; ++i) {
      const Reading& r = readings_[i];
      if (r.start == start && r.length == length) out.push_back(Tag(r));
    }
    return out;
  }
  static std::string Tag(const Reading& r) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    return tag;
  }
};

TEST_F(LookUpSynthTest, NumbersAndNumbersWithAUnit) {
  ASSERT_GT(LookUp("the 3 dogs", kFallback), 0);
  EXPECT_EQ((Texts{"+numc", "-nouc"}), Over(4, 1));
  ASSERT_GT(LookUp("the 5mm bone", kFallback), 0);
  EXPECT_EQ((Texts{"+numc"}), Over(4, 3));
}

TEST_F(LookUpSynthTest, UnknownWordsAreGuessedByTheirEndings) {
  struct Case {
    const char* text;
    int32_t start;
    int32_t length;
    Texts tags;
  } cases[] = {
      {"the zorbing", 4, 7, {" rt1", " gt1s", " ri1", " gi1s", "-no3s"}},
      {"the zorbize", 4, 7, {" it1", " vt1p", "&ii1", "&vi1p", "=nouc"}},
      {"the zorbly", 4, 6, {"!av1", "@adj", "%it1", "-vt1p", "=nouc"}},
      // Capitalised mid-sentence: the first ending table, else a name.
      {"the Zorbing", 4, 7, {" rt1", " gt1s", " ri1", " gi1s", "-no3s"}},
      {"the Zorbx", 4, 5, {"+namc", "=nouc"}},
  };
  for (const Case& c : cases) {
    ASSERT_GT(LookUp(c.text, kFallback), 0) << c.text;
    EXPECT_EQ(c.tags, Over(c.start, c.length)) << c.text;
  }
}

TEST_F(LookUpSynthTest, WithoutTheFallbackAnUnknownWordIsReported) {
  EXPECT_EQ(0, LookUp("the zorbing", 0));
  EXPECT_EQ(4, start_);
  EXPECT_EQ(7, length_);
}

TEST_F(LookUpSynthTest, ContractionsAreReadAsTheirTwoWords) {
  ASSERT_GT(LookUp("I don't know.", kFallback), 0);
  // "do" keeps its auxiliary reading only.
  EXPECT_EQ((Texts{" aux"}), Over(2, 2));
  EXPECT_EQ((Texts{" av1"}), Over(4, 3));
  ASSERT_GT(LookUp("I can't know.", kFallback), 0);
  EXPECT_EQ((Texts{" aux"}), Over(2, 2));
  EXPECT_EQ((Texts{" av1"}), Over(4, 3));
  ASSERT_GT(LookUp("I'd know.", kFallback), 0);
  EXPECT_EQ((Texts{" prnc"}), Over(0, 1));
  EXPECT_EQ(2u, Over(1, 2).size());  // "would" and "had"
  for (int32_t i = 0; i < count_; ++i) {
    if (readings_[i].start == 1) {
      EXPECT_EQ(2, readings_[i].length);
    }
  }
}

TEST_F(LookUpSynthTest, HyphenAndSlashJoinedWords) {
  ASSERT_GT(LookUp("a well-known dog", kFallback), 0);
  EXPECT_EQ((Texts{" adj"}), Over(2, 10));
  ASSERT_GT(LookUp("dogs and/or bone", kFallback), 0);
  EXPECT_EQ((Texts{" cco"}), Over(5, 3));  // the part before the slash
  EXPECT_EQ((Texts{" slh"}), Over(8, 1));
  EXPECT_EQ((Texts{" cco"}), Over(9, 2));
  EXPECT_EQ((Texts{" nouc"}), Over(12, 4));
}

TEST_F(LookUpSynthTest, ThePossessiveSIsReadAsIsAndHas) {
  ASSERT_GT(LookUp("John's bone", kFallback), 0);
  EXPECT_EQ((Texts{" namc"}), Over(0, 4));
  EXPECT_EQ((Texts{" namc"}), Over(0, 6));
  Texts s = Over(4, 2);
  ASSERT_EQ(2u, s.size());
  EXPECT_EQ("vi1s", s[0].substr(1));
  EXPECT_EQ("vt1s", s[1].substr(1));
  EXPECT_NE(' ', s[0][0]);  // both weakened
  EXPECT_NE(' ', s[1][0]);
}

TEST_F(LookUpSynthTest, AQuotedCharacterIsReadAsItself) {
  // "q" is no word, but standing alone between quotes it is read as itself.
  ASSERT_EQ(5, LookUp("He said \"q\".", 0));
  EXPECT_EQ((Texts{" nouc"}), Over(9, 1));
  EXPECT_EQ("q", Translation(readings_[3]));
  // Not at the sentence's start, and not between unlike quotes.
  EXPECT_EQ(0, LookUp("q\" said", 0));
  EXPECT_EQ(0, LookUp("He said \"q'.", 0));
}

TEST_F(LookUpSynthTest, EveryReadingResolvesToARecord) {
  ASSERT_GT(
      LookUp("I don't know the 5mm zorbing Zorbx; John's well-known 3 dogs.", kFallback),
      0);
  for (int32_t i = 0; i < count_; ++i) {
    EXPECT_NE("?", Translation(readings_[i])) << Show(readings_[i]);
  }
}

}  // namespace
