#include "lexicon/lookup/token_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/lookup/tests/lookup_fixture.h"
#include "lexicon/lookup/token_span.h"

namespace {

using Texts = std::vector<std::string>;

class TokenLookUpTest : public lookup_fixture::LookUpTest {
 protected:
  // Looks up the token of |length| bytes at |start| of |utf8|.
  Status Token(const std::string& utf8, int32_t start, int32_t length, int32_t mode = 0,
               uint16_t flags = 0) {
    text_ = text_encoding::Cp949(utf8);
    span_ = TokenSpan{};
    span_.start = static_cast<int16_t>(start);
    span_.end = static_cast<int16_t>(text_.size());
    span_.length = static_cast<int16_t>(length);
    span_.flags = flags;
    span_.mode = mode;
    InitReadingList(&list_, readings_, sizeof readings_);
    count_ = LookUpToken(text_.c_str(), &span_, &list_);
    return count_;
  }

  TokenSpan span_{};
  ReadingList list_{};
};

TEST_F(TokenLookUpTest, EveryLengthOfAPhraseShortestFirst) {
  ASSERT_EQ(3, Token("new york city is big", 0, 3, 0, kTokenFirstWord));
  EXPECT_EQ((Texts{"new/adj", "new york/namc", "new york city/namc"}), Shown());
  EXPECT_EQ(3, span_.firstLength);
  EXPECT_EQ(13, span_.longestLength);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kTokenFirstWord, readings_[i].flags);
  // Folding the first letter leaves the capitals inside a phrase as they are.
  ASSERT_EQ(1, Token("New York City is big", 0, 3, 0, kTokenFirstWord));
  ASSERT_EQ(3, Token("New York City is big", 0, 3, kModeFoldAll));
  EXPECT_EQ(13, span_.longestLength);
}

TEST_F(TokenLookUpTest, TheRoomBoundsTheMatches) {
  text_ = "new york city";
  span_ = TokenSpan{};
  span_.end = 8;  // the token may not cover "city"
  span_.length = 3;
  InitReadingList(&list_, readings_, sizeof readings_);
  count_ = LookUpToken(text_.c_str(), &span_, &list_);
  EXPECT_EQ((Texts{"new/adj", "new york/namc"}), Shown());
  EXPECT_EQ(8, span_.longestLength);
}

TEST_F(TokenLookUpTest, ACapitalFirstLetterByPosition) {
  struct Case {
    int32_t mode;
    uint16_t flags;
    int32_t default_mode;
    Texts shown;
  } cases[] = {
      // The first word of a sentence folds its first letter.
      {0, kTokenFirstWord, kCaseExact, {"Apple/namc", "Apple/nouc"}},
      // Mid-sentence it does not...
      {0, 0, kCaseExact, {"Apple/namc"}},
      // ...unless the token folds every letter, or takes the default mode.
      {kModeFoldAll, 0, kCaseExact, {"Apple/namc", "Apple/nouc"}},
      {kModeDefaultCase, 0, kCaseAnyLetter, {"Apple/namc", "Apple/nouc"}},
      {0, 0, kCaseAnyLetter, {"Apple/namc"}},
  };
  for (const Case& c : cases) {
    SetDefaultCaseMode(c.default_mode);
    Token("Apple pie", 0, 5, c.mode, c.flags);
    EXPECT_EQ(c.shown, Shown()) << c.mode << " " << c.flags << " " << c.default_mode;
  }
  // Lower case is never read as upper case.
  Token("apple pie", 0, 5, kModeFoldAll);
  EXPECT_EQ((Texts{"apple/nouc"}), Shown());
  // A word that begins with a capital keeps its key's case.
  EXPECT_EQ(1, Token("the John", 4, 4));
}

TEST_F(TokenLookUpTest, NothingFoundWithoutFallbackGivesNoReading) {
  EXPECT_EQ(0, Token("zzz yes", 0, 3));
  EXPECT_EQ(0, span_.firstLength);
  EXPECT_EQ(0, span_.longestLength);
  EXPECT_EQ(0u, list_.used);
}

TEST_F(TokenLookUpTest, TheModesFilterKeepsOneCategory) {
  Reopen({{"book", " nouc:::: {책}", " vt1p::::VHSS{예약하다}"}});
  ASSERT_EQ(2, Token("book", 0, 4));
  PosCode noun = ParsePosTag(" nouc");
  PosCode verb = ParsePosTag(" vt1p");
  // Bits 0x400: the category byte of the PosCode in bits 24-31.
  int32_t keep_verb = 0x400 | static_cast<int32_t>((verb >> 8) << 24);
  ASSERT_EQ(1, Token("book", 0, 4, keep_verb));
  EXPECT_EQ(verb, static_cast<PosCode>(readings_[0].posCode));
  int32_t keep_noun = 0x400 | static_cast<int32_t>((noun >> 8) << 24);
  ASSERT_EQ(1, Token("book", 0, 4, keep_noun));
  EXPECT_EQ(noun, static_cast<PosCode>(readings_[0].posCode));
}

TEST_F(TokenLookUpTest, ANegativeSpanIsRefused) {
  text_ = "book";
  span_ = TokenSpan{};
  span_.start = -1;
  span_.end = 4;
  span_.length = 4;
  InitReadingList(&list_, readings_, sizeof readings_);
  EXPECT_EQ(status::kBadArgument, LookUpToken(text_.c_str(), &span_, &list_));
  span_.start = 0;
  span_.length = -1;
  EXPECT_EQ(status::kBadArgument, LookUpToken(text_.c_str(), &span_, &list_));
}

TEST_F(TokenLookUpTest, AFullListIsReported) {
  InitReadingList(&list_, readings_, 2 * sizeof(Reading));
  text_ = "new york city";
  span_ = TokenSpan{};
  span_.end = 13;
  span_.length = 3;
  EXPECT_EQ(status::kNoRoom, LookUpToken(text_.c_str(), &span_, &list_));
  EXPECT_EQ(2 * sizeof(Reading), list_.used);  // what was appended stays
}

}  // namespace
