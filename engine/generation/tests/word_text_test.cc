// Editing a sentence's output through its items.

#include "engine/generation/word_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// A view over "나는 사과를 먹었다." with its items: 0 나 (word 0), 1 는, 2 사과
// (word 1), 3 를 (word 1's linked particle), 4 먹었다 (word 2), 5 ".", and
// 6 an empty item at 사과's position that belongs to nobody.
class WordText : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = SentenceResult{};
    view_.output = output_;
    view_.words = words_;
    view_.items = items_;
    view_.entries = entries_;
    view_.bytes = bytes_;
    view_.word_room = 8;
    view_.item_room = 9;
    view_.entry_room = 4;
    view_.byte_room = 64;
    std::snprintf(output_, sizeof output_, "%s", Cp949("나는 사과를 먹었다.").c_str());
    // Byte positions: 나 0, 는 2, blank 4, 사과 5, 를 9, blank 11, 먹었다 12, . 18.
    const OutputItem items[] = {{0, 2, 0, kLinkNone},  {2, 2, -1, kLinkNone},
                                {5, 4, 1, kLinkNone},  {9, 2, -1, kLinkNone},
                                {12, 6, 2, kLinkNone}, {18, 1, 3, kLinkNone},
                                {5, 0, -1, kLinkNone}};
    for (const OutputItem& item : items) items_[view_.header.item_count++] = item;
    view_.header.word_count = 4;
    // Word 1 (사과) names item 3 as its '/' slot's particle.
    words_[1].first_entry = 0;
    words_[1].entry_count = 1;
    entries_[0] = CaseSlot{'/', 'N', 0, 0x44, 0, -1, 1, 3};
    view_.header.entry_count = 1;
  }

  std::string Text() const { return Utf8(output_); }
  std::string Span(int item) const {
    return Utf8(std::string(output_ + items_[item].position, items_[item].length));
  }

  char output_[kTextBufferSize] = {};
  TranWord words_[8] = {};
  OutputItem items_[9] = {};
  CaseSlot entries_[4] = {};
  uint8_t bytes_[64] = {};
  SentenceResult view_;
};

TEST_F(WordText, ALongerTextMovesTheLaterItemsAndFixesTheParticle) {
  EXPECT_EQ(6, SetWordText(&view_, 2, Cp949("바나나").c_str()));
  EXPECT_EQ("나는 바나나를 먹었다.", Text());
  EXPECT_EQ("바나나", Span(2));
  EXPECT_EQ("를", Span(3));
  EXPECT_EQ("먹었다", Span(4));
  EXPECT_EQ(".", Span(5));
  EXPECT_EQ("나", Span(0));
  // The empty item at the word's place stays; it is nobody's particle.
  EXPECT_EQ(5, items_[6].position);
}

TEST_F(WordText, AClosedSyllableTakesTheOtherParticleForm) {
  EXPECT_EQ(2, SetWordText(&view_, 2, Cp949("책").c_str()));
  EXPECT_EQ("나는 책을 먹었다.", Text());
  EXPECT_EQ("을", Span(3));
  EXPECT_EQ("먹었다", Span(4));
}

TEST_F(WordText, TheLinkedEmptyParticleMovesWithItsWord) {
  items_[3] = OutputItem{5, 0, -1, kLinkNone};  // an empty particle at the word's place
  std::snprintf(output_, sizeof output_, "%s", Cp949("나는 사과 먹었다.").c_str());
  items_[4].position = 10;
  items_[5].position = 16;
  EXPECT_EQ(6, SetWordText(&view_, 2, Cp949("바나나").c_str()));
  EXPECT_EQ(7, items_[3].position);
  EXPECT_EQ(5, items_[6].position);
}

TEST_F(WordText, TheFinalStopIsCutAway) {
  EXPECT_EQ(0, SetWordText(&view_, 5, ""));
  EXPECT_EQ("나는 사과를 먹었다", Text());
  EXPECT_EQ(0, items_[5].length);
}

TEST_F(WordText, BadItemsAndTextsThatDoNotFitChangeNothing) {
  std::string before = Text();
  EXPECT_EQ(status::kNoEquivalent, SetWordText(&view_, 7, "x"));
  EXPECT_EQ(status::kNoEquivalent, SetWordText(&view_, -1, "x"));
  std::string long_text(kMaxTextLength - 10, 'x');
  EXPECT_EQ(status::kTextTooLong, SetWordText(&view_, 2, long_text.c_str()));
  EXPECT_EQ(before, Text());
  EXPECT_EQ(5, items_[2].position);
  EXPECT_EQ(4, items_[2].length);
}

TEST_F(WordText, AffixesSurroundTheItemAndKeepTheParticleBehind) {
  EXPECT_EQ(0, SetAffixTexts(&view_, 2, Cp949("「").c_str(), Cp949("」").c_str()));
  EXPECT_EQ("나는 「사과」를 먹었다.", Text());
  EXPECT_EQ(9, view_.header.item_count);
  EXPECT_EQ("사과", Span(2));
  EXPECT_EQ("」", Span(7));
  EXPECT_EQ("「", Span(8));
  EXPECT_EQ("를", Span(3));
  EXPECT_EQ("먹었다", Span(4));
}

TEST_F(WordText, AffixesNeedRoomForTwoItems) {
  view_.item_room = 8;
  std::string before = Text();
  EXPECT_EQ(status::kNoRoom, SetAffixTexts(&view_, 2, "(", ")"));
  EXPECT_EQ(before, Text());
  EXPECT_EQ(7, view_.header.item_count);
}

}  // namespace
