#include "lexicon/lookup/letter_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/tests/synth_fixture.h"

namespace {

using synth_fixture::Calls;
using synth_fixture::Placed;
using synth_fixture::Words;
using PlacedList = std::vector<Placed>;

std::string Variant(const std::string& token) {
  char out[64];
  int32_t n = SpellingVariant(token.data(), token.size(), out, sizeof out);
  return n > 0 ? std::string(out, static_cast<size_t>(n)) : std::string();
}

TEST(SpellingVariantTest, FirstApplicableRow) {
  struct Case {
    const char* token;
    const char* variant;
  };
  const std::vector<Case> cases = {
      {"colour", "color"},     // "our" comes before "l" in the table
      {"color", "colour"},     //
      {"COLOUR", "COLOR"},     //
      {"realise", "realize"},  // word-end rows first
      {"realize", "realise"},  //
      {"goin'", "going"},      //
      {"organisation", "organization"},
      {"theatre", "theater"},
      {"metres", "meters"},
      {"analysed", "analyzed"},
      {"harddisk", "harddisc"},
      {"diskette", ""},  // never at the first byte
      {"judgment", "judgement"},
      {"connexion", "connection"},
      {"travelling", "traveling"},
      {"use", ""},  // "se" needs a token two bytes longer
      {"cat", ""},
      {"orb", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.variant, Variant(c.token));
  }
}

TEST(SpellingVariantTest, TableRowsComeInBothDirectionsAndInCapitals) {
  ASSERT_EQ(kSpellingVariantCount, 61);
  EXPECT_STREQ("in'", SpellingVariantTable[0].from);
  for (int i = 1; i < kSpellingVariantCount; i += 4) {
    const SpellingVariantRow* r = &SpellingVariantTable[i];
    EXPECT_STREQ(r[0].from, r[1].to);
    EXPECT_STREQ(r[0].to, r[1].from);
    std::string upper = r[0].from;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(upper, r[2].from);
    EXPECT_EQ(r[0].atEnd, r[3].atEnd);
  }
}

TEST(SpellingVariantTest, VariantThatDoesNotFitIsNone) {
  char out[6];
  EXPECT_EQ(0, SpellingVariant("colour", 6, out, 5));
  EXPECT_EQ(5, SpellingVariant("colour", 6, out, 6));
}

class LetterTokensTest : public synth_fixture::SynthTest {
 protected:
  Status Read(const std::string& sentence, int start, int length) {
    list_.used = 0;
    Calls().clear();
    span_ = Span(sentence, start, length);
    return LetterTokenReadings(text(), &span_, &list_);
  }
  TokenSpan span_;
};

TEST_F(LetterTokensTest, ReadThroughTheVariant) {
  Words() = {{"color", {" nouc"}}, {"realize", {" vt1p"}}, {"going", {" rt1"}}};
  ASSERT_EQ(1, Read("the colour red", 4, 6));
  EXPECT_EQ((PlacedList{{" nouc", 4, 6}}), Placements());
  EXPECT_EQ(6, span_.firstLength);
  EXPECT_EQ(6, span_.longestLength);
  EXPECT_EQ("color", Calls()[0].text);
  EXPECT_EQ(0, Calls()[0].span.mode & kModeFallback);
  ASSERT_EQ(1, Read("realise", 0, 7));
  EXPECT_EQ((PlacedList{{" vt1p", 0, 7}}), Placements());
  ASSERT_EQ(1, Read("goin' home", 0, 5));
  EXPECT_EQ((PlacedList{{" rt1", 0, 5}}), Placements());
}

TEST_F(LetterTokensTest, SplitIntoTwoWords) {
  Words() = {{"any one", {" prns"}}, {"any", {" det"}}};
  ASSERT_EQ(1, Read("anyone", 0, 6));
  EXPECT_EQ((PlacedList{{" prns", 0, 6}}), Placements());
  // "an yone" was tried before "any one", each as a whole phrase, without
  // special expressions.
  ASSERT_EQ(2u, Calls().size());
  EXPECT_EQ("an yone", Calls()[0].text);
  EXPECT_EQ(7, Calls()[0].span.length);
  EXPECT_EQ(0, Calls()[0].options & kRecognizeSpecialExpr);
  EXPECT_EQ(kRecognizerStartOptions, RecognizerOptions);
}

// A prefix changes what a word means: a word the dictionary does not hold is
// never given its stem's readings as they stand, whichever prefix it is.  (The
// stand-in dictionary has no records, so no reading can be rewritten to say
// the prefix either; prefixed_words_test.cc reads them with records.)
TEST_F(LetterTokensTest, APrefixedWordIsNotReadAsItsStem) {
  Words() = {{"write", {" vt1p"}}, {"readable", {" adj"}}, {"user", {" nouc"}},
             {"exist", {" vi1"}},  {"legal", {" adj"}},    {"secure", {" adj"}},
             {"agree", {" vi1"}},  {"data", {" nouc"}},    {"install", {" vt1"}},
             {"zero", {" num"}},   {"view", {" vt1"}},     {"mounted", {" vt1.pp"}}};
  const char* const words[] = {"rewrite",    "unreadable", "superuser", "nonexistent",
                               "illegal",    "insecure",   "disagree",  "metadata",
                               "preinstall", "nonzero",    "preview",   "unmounted"};
  for (const char* word : words) {
    SCOPED_TRACE(word);
    std::string sentence = std::string("a ") + word;
    EXPECT_EQ(0, Read(sentence, 2, static_cast<int>(sentence.size()) - 2));
    EXPECT_TRUE(Placements().empty());
  }
  // The stem was asked for, after every two-word split.
  Read("a rewrite", 2, 7);
  ASSERT_FALSE(Calls().empty());
  EXPECT_EQ("write", Calls().back().text);
}

TEST_F(LetterTokensTest, OtherTokensAreNotRead) {
  Words() = {{"going", {" rt1"}}, {"a b", {" nouc"}}, {"b", {" nouc"}}};
  // Not letters only.
  EXPECT_EQ(0, Read("ab1", 0, 3));
  EXPECT_EQ(0, Read("'ab", 0, 3));
  EXPECT_TRUE(Calls().empty());
  // A final "'" allows the variant only.
  EXPECT_EQ(0, Read("ab'", 0, 3));
  EXPECT_TRUE(Calls().empty());
  // Too short to split.
  EXPECT_EQ(0, Read("ab", 0, 2));
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
