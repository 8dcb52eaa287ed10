#include "engine/units/translation_unit.h"

#include "engine/units/edited_word_cache.h"
#include "lexicon/grammar/grammar_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

Status Add(int32_t start, int32_t length, int32_t type = 5) {
  return AddUnit(start, length, type, 3, 8, 1);
}

TEST(RangeRelation, ComparesStartsAndEnds) {
  struct Case {
    int32_t s1, l1, s2, l2;
    int want;
  } cases[] = {
      {0, 2, 3, 2, kRangesDisjoint}, {0, 3, 3, 2, kRangesDisjoint},
      {0, 4, 3, 2, kRangesCrossing}, {3, 4, 0, 4, kRangesCrossing},
      {5, 2, 0, 5, kRangesDisjoint}, {1, 2, 1, 2, kRangesEqual},
      {1, 2, 0, 5, kRangeInside},    {0, 2, 0, 5, kRangeInside},
      {3, 2, 0, 5, kRangeInside},    {0, 5, 1, 2, kRangeContains},
      {0, 5, 0, 2, kRangeContains},  {0, 5, 3, 2, kRangeContains},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, RangeRelation(c.s1, c.l1, c.s2, c.l2))
        << c.s1 << "+" << c.l1 << " vs " << c.s2 << "+" << c.l2;
  }
}

class UnitTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, ResetUnits("the big dog saw a small cat   ")); }
  const TranUnit& U(int k) { return Units().units[k]; }
};

TEST_F(UnitTableTest, AddingARangeThatEnclosesUnitsMovesThemUnder) {
  ASSERT_EQ(0, Add(0, 30));
  EXPECT_EQ(27, U(0).length);  // trailing blanks cut off
  ASSERT_EQ(1, Add(4, 3));     // "big"
  ASSERT_EQ(2, Add(18, 5));    // "small"
  ASSERT_EQ(3, Add(0, 11));    // "the big dog" encloses unit 1
  EXPECT_EQ(3, U(1).parent);
  EXPECT_EQ(0, U(3).parent);
  ASSERT_EQ(2, U(0).child_count);
  EXPECT_EQ(2, Units().children[0][0]);
  EXPECT_EQ(3, Units().children[0][1]);   // the new unit is the last child
  EXPECT_EQ(3, FindParentUnit(0, 8, 3));  // "dog"
  EXPECT_EQ(1, FindParentUnit(0, 4, 3));
  EXPECT_EQ(1, FindChildUnitByRange(3, 4, 3));
  EXPECT_EQ(-1, FindChildUnitByRange(0, 4, 3));
}

TEST_F(UnitTableTest, AddingUnitZerosRangeAgainMakesAChildOverTheOthers) {
  ASSERT_EQ(0, Add(0, 27));
  ASSERT_EQ(1, Add(4, 3));
  ASSERT_EQ(2, Add(0, 27));
  EXPECT_EQ(0, U(2).parent);
  EXPECT_EQ(2, U(1).parent);
  ASSERT_EQ(1, U(0).child_count);
  // Any other unit's range again only changes that unit's type.
  EXPECT_EQ(1, Add(4, 3, 11));
  EXPECT_EQ(11, U(1).result.unit_type);
  EXPECT_EQ(3, Units().header.unit_count);
}

TEST_F(UnitTableTest, RefusesEmptyCrossingAndOutsideRanges) {
  ASSERT_EQ(0, Add(0, 27));
  EXPECT_EQ(status::kBadRange, Add(27, 3));  // blanks only
  EXPECT_EQ(status::kBadRange, Add(4, 0));
  ASSERT_EQ(1, Add(4, 7));                    // "big dog"
  EXPECT_EQ(status::kBadRange, Add(8, 7));    // "dog saw" crosses it
  EXPECT_EQ(status::kBadRange, Add(25, 10));  // beyond the text
  EXPECT_EQ(status::kBadRange, Add(-1, 3));
  EXPECT_EQ(0, UnitLeadingBlanks(1));
  ASSERT_EQ(2, Add(15, 2));  // " a"
  EXPECT_EQ(1, UnitLeadingBlanks(2));
}

TEST_F(UnitTableTest, HoldsAtMost128Units) {
  ASSERT_EQ(0, ResetUnits(std::string(300, 'x').c_str()));
  ASSERT_EQ(0, Add(0, 300));
  for (int k = 1; k < kMaxUnits; ++k) ASSERT_EQ(k, Add(2 * k, 1)) << k;
  EXPECT_EQ(status::kNoRoom, Add(290, 1));
}

TEST_F(UnitTableTest, UnitTextNeedsRoomForEachPartAndItsTerminator) {
  ASSERT_EQ(0, Add(0, 27));
  ASSERT_EQ(0, SetUnitTranslation(0, "abc"));
  ASSERT_EQ(0, SetUnitFrameTexts(0, "<", ">"));
  char out[8];
  EXPECT_EQ(0, GetUnitText(0, out, 6));
  EXPECT_STREQ("<abc>", out);
  EXPECT_EQ(status::kTextTooLong, GetUnitText(0, out, 5));
  EXPECT_EQ(status::kBadArgument, GetUnitText(1, out, 8));
  EXPECT_EQ(status::kBadArgument, GetUnitText(0, nullptr, 8));
  EXPECT_EQ(kUnitInUse | kUnitHasOutput | kUnitOutputFromOutside, U(0).flags);
}

TEST_F(UnitTableTest, RemovingAResultLowersTheSlicesBehindIt) {
  ASSERT_EQ(0, Add(0, 27));
  ASSERT_EQ(1, Add(4, 3));
  ASSERT_EQ(2, Add(18, 5));
  // Give each unit a result of its own size: unit k gets k + 1 words.
  for (int k = 0; k < 3; ++k) {
    OpenUnitAtEnd(k);
    UnitView view;
    ASSERT_EQ(0, BuildUnitView(k, &view));
    for (int w = 0; w <= k; ++w) {
      std::memset(&view.result.words[w], 0, sizeof(TranWord));
      view.result.words[w].position = static_cast<int16_t>(10 * k + w);
      view.result.items[w] =
          OutputItem{static_cast<int16_t>(w), 1, static_cast<int16_t>(w), 0};
    }
    view.result.header.word_count = view.result.header.item_count =
        static_cast<int16_t>(k + 1);
    TranUnit& u = Units().units[k];
    u.result = view.result.header;
    u.flags |= kUnitHasResult;
    Units().header.word_total += k + 1;
    Units().header.item_total += k + 1;
  }
  EXPECT_EQ(6, Units().header.word_total);
  EXPECT_EQ(1, U(1).first_word);
  EXPECT_EQ(3, U(2).first_word);
  RemoveUnitData(1);
  EXPECT_EQ(4, Units().header.word_total);
  EXPECT_EQ(0, U(0).first_word);
  EXPECT_EQ(1, U(2).first_word);  // lowered by unit 1's two words
  EXPECT_EQ(1, U(2).first_item);
  EXPECT_EQ(20, Units().words[U(2).first_word].position);
  // Moving unit 0 to the end keeps its words and puts them behind unit 2's.
  MoveUnitDataToEnd(0);
  EXPECT_EQ(0, U(2).first_word);
  EXPECT_EQ(3, U(0).first_word);
  EXPECT_EQ(0, Units().words[U(0).first_word].position);
}

TEST_F(UnitTableTest, AppendingAWordGoesToTheOpenUnitWhileThereIsRoom) {
  ASSERT_EQ(0, Add(0, 27));
  ASSERT_EQ(1, Add(4, 3));
  OpenUnitAtEnd(0);
  TranWord word = {};
  word.position = 4;
  word.length = 3;
  const OutputItem slot = {2, 5, -1, kLinkNone};
  const OutputItem affix = {7, 0, -1, kLinkNone};
  // Another unit than the open one has no room.
  EXPECT_EQ(status::kNoRoom, UnitAppendWord(1, word, slot, nullptr));
  EXPECT_EQ(0, UnitAppendWord(0, word, slot, nullptr));
  EXPECT_EQ(2, UnitAppendWord(0, word, slot, &affix));  // the second item's index
  EXPECT_EQ(2, U(0).result.word_count);
  EXPECT_EQ(3, U(0).result.item_count);
  EXPECT_EQ(2, Units().header.word_total);
  EXPECT_EQ(3, Units().header.item_total);
  EXPECT_NE(0, U(0).flags & kUnitHasResult);
  // Each word names its item and each item its word.
  const TranWord* words = Units().words + U(0).first_word;
  const OutputItem* items = Units().items + U(0).first_item;
  EXPECT_EQ(1, words[1].item);
  EXPECT_EQ(1, items[1].word);
  EXPECT_EQ(7, items[2].position);
  // A full word table refuses the word and leaves the totals as they were.
  Units().header.word_total = kWordCapacity;
  EXPECT_EQ(status::kNoRoom, UnitAppendWord(0, word, slot, nullptr));
  EXPECT_EQ(2, U(0).result.word_count);
  Units().header.word_total = 2;
  Units().header.item_total = kItemCapacity - 1;
  EXPECT_EQ(status::kNoRoom, UnitAppendWord(0, word, slot, &affix));
  EXPECT_EQ(3, U(0).result.item_count);
}

// The unit's edited words go to the edited-word cache at the range's start
// plus their position; a word the user did not touch does not.
TEST_F(UnitTableTest, WordCheckCachesTheUnitsEditedWords) {
  ASSERT_EQ(0, Add(0, 27));
  ASSERT_EQ(1, Add(4, 3));
  ASSERT_EQ(0, LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar"));
  ClearEditedWords();
  EXPECT_EQ(status::kBadArgument, UnitWordCheck(0, 100));  // no result yet
  OpenUnitAtEnd(0);
  const OutputItem slot = {0, 3, -1, kLinkNone};
  TranWord chosen_pos = {};
  chosen_pos.position = 4;
  chosen_pos.length = 3;
  chosen_pos.edit_flags = 0x04;
  chosen_pos.category = static_cast<int16_t>(FindPosCode("nouc"));
  TranWord untouched = {};
  untouched.position = 8;
  untouched.length = 3;
  ASSERT_EQ(0, UnitAppendWord(0, chosen_pos, slot, nullptr));
  ASSERT_EQ(0, UnitAppendWord(0, untouched, slot, nullptr));
  EXPECT_EQ(0, UnitWordCheck(0, 100));
  EXPECT_EQ(1, EditedWordCount());
  EXPECT_EQ(0, FindEditedWord(104, 3));
  EXPECT_EQ(-1, FindEditedWord(108, 3));
  ClearEditedWords();
}

}  // namespace
