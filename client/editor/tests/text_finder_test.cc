/*
 * Exercises FindInCells, the raw cell search, and TextFinder, which keeps the find and replace
 * texts and the last successful options between calls while moving a FindPlace through the store.
 * FindText searches, or with kReplace replaces, the selection; ReplaceOnce replaces it and selects
 * the next match; ReplaceAll replaces from the caret down. Fixture tests load CP949 sentence
 * pairs, read sides back as UTF-8, and use UndoLastEdit to show how many edits a call left.
 */
#include "client/editor/model/text_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Cells;
using text_encoding::Cp949;
using text_encoding::Utf8;
using namespace text_finder;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

class TextFinderTest : public ::testing::Test {
 protected:
  // Sentences of (source, translation) pairs, UTF-8.
  void Load(const std::vector<std::pair<std::string, std::string>>& sentences) {
    uint32_t at = 0;
    for (const auto& [source, translation] : sentences) {
      ASSERT_EQ(store().InsertSentencePair(at++, Cells(Cp949(source)),
                                           Cells(Cp949(translation)), nullptr, 0, 0),
                0);
    }
  }
  TextStore& store() { return model_.store; }
  std::string Side(uint32_t n, uint16_t side) {
    // Converts the stored CP949 side back to UTF-8 so it compares against UTF-8 literals.
    return Utf8(editor_fixtures::SideText(store(), n, side));
  }
  // The replacement defaults to empty, so each call resets both texts on the shared finder.
  void Texts(const std::string& find, const std::string& replace = {}) {
    finder_.set_find_text(Cp949(find));
    finder_.set_replace_text(Cp949(replace));
  }

  EditorModel model_{kBilingual, 7102};
  TextFinder finder_;
};

TEST(FindInCellsTest, FindsEachOccurrenceByDirectionAndCase) {
  const CellString text = Cells(Cp949("aab Cat cat 고양이 cat"));
  //                                   1234567890123 4 5 6789
  struct Case {
    const char* pattern;
    bool matchCase;
    bool down;
    uint32_t limit;
    uint32_t found;
  };
  // Cells: Cat 5-7, cat 9-11, 고양이 13-15, cat 17-19. Searching down, a match must start at or after
  // the limit; the result is its first cell, or 0. So from 6 the next cat is at 9, and from 18 no
  // match has room.
  const Case cases[] = {
      // A match that starts inside a partial one is still found.
      {"ab", false, true, 1, 2},
      {"cat", false, true, 1, 5},
      {"cat", true, true, 1, 9},
      {"cat", false, true, 6, 9},
      {"cat", false, true, 18, 0},
      {"고양이", false, true, 1, 13},
      {"cat", false, false, 20, 17},
      // Up: the match must end before the limit.
      {"cat", false, false, 19, 9},
      {"cat", true, false, 9, 0},
      {"CAT", false, false, 12, 9},
      {"", false, true, 1, 0},
      {"much longer than the text itself, by far", false, true, 1, 0},
  };
  // Up with limit 19, the cat at 17..19 does not end before it, so 9 is found; matching case up
  // from 9 finds nothing, since 5..7 is Cat.
  for (const Case& c : cases) {
    EXPECT_EQ(FindInCells(text, Cells(Cp949(c.pattern)), c.matchCase, c.down, c.limit),
              c.found)
        << c.pattern << " down " << c.down << " from " << c.limit;
  }
}

TEST_F(TextFinderTest, SearchesRunThroughTheCaretsSideSentenceBySentence) {
  Load({{"The cat sleeps.", "고양이가 잔다."},
        {"No animal here.", "동물이 없다."},
        {"A cat and a CAT.", "고양이와 고양이."}});
  struct Case {
    const char* find;
    uint16_t options;
    FindPlace from;
    int result;
    TextStretch selected;
    uint32_t caretCell;
  };
  // Down, the caret lands after the match; up, on its first cell. A miss clears the selection and
  // leaves the caret. The search does not wrap and keeps to the caret's side.
  const Case cases[] = {
      {"cat", kDown, {1, 1, 0, {}}, kFound, {1, 5, 7, 0}, 8},
      {"cat", kDown, {1, 8, 0, {}}, kFound, {3, 3, 5, 0}, 6},
      {"cat", kDown, {3, 6, 0, {}}, kFound, {3, 13, 15, 0}, 16},
      {"cat", kDown | kMatchCase, {3, 6, 0, {}}, kNotFound, {}, 6},
      {"cat", kDown, {3, 16, 0, {}}, kNotFound, {}, 16},
      // Up from the start of sentence 3 finds the one of sentence 1.
      {"cat", 0, {3, 1, 0, {}}, kFound, {1, 5, 7, 0}, 5},
      {"cat", 0, {3, 16, 0, {}}, kFound, {3, 13, 15, 0}, 13},
      // The translation column.
      {"고양이", kDown, {1, 1, 1, {}}, kFound, {1, 1, 3, 1}, 4},
      {"고양이", kDown, {2, 1, 1, {}}, kFound, {3, 1, 3, 1}, 4},
      {"고양이", kDown, {2, 1, 0, {}}, kNotFound, {}, 1},
      // Down from a selection: past it, wherever the caret stands.
      {"cat", kDown, {3, 3, 0, {3, 3, 5, 0}}, kFound, {3, 13, 15, 0}, 16},
      {"", kDown, {1, 1, 0, {}}, kEmptyFindText, {}, 1},
  };
  for (const Case& c : cases) {
    Texts(c.find);
    FindPlace place = c.from;
    EXPECT_EQ(finder_.FindText(&store(), c.options, &place), c.result) << c.find;
    EXPECT_EQ(place.selection.sentence, c.selected.sentence) << c.find;
    EXPECT_EQ(place.selection.firstCell, c.selected.firstCell) << c.find;
    EXPECT_EQ(place.selection.lastCell, c.selected.lastCell) << c.find;
    EXPECT_EQ(place.selection.side, c.selected.side) << c.find;
    EXPECT_EQ(place.caretCell, c.caretCell) << c.find;
  }
}

TEST_F(TextFinderTest, TheLastOptionsAreThoseOfTheLastSuccessfulSearch) {
  Load({{"cat CAT", ""}});
  Texts("CAT");
  FindPlace place;
  ASSERT_EQ(finder_.FindText(&store(), kDown | kMatchCase, &place), kFound);
  EXPECT_EQ(place.selection.firstCell, 5u);
  // A failed search keeps them.
  ASSERT_EQ(finder_.FindText(&store(), kDown, &place), kNotFound);
  EXPECT_EQ(finder_.last_options(), kDown | kMatchCase);
  place = FindPlace{};
  // A fresh FindPlace starts at the top; kLastOptions brings back kDown | kMatchCase, so cell 5 is
  // found rather than the lowercase cat at 1.
  EXPECT_EQ(finder_.FindText(&store(), kLastOptions, &place), kFound);
  EXPECT_EQ(place.selection.firstCell, 5u);
}

TEST_F(TextFinderTest, ReplacingTheSelectionNeedsTheFindTextAndOneStretch) {
  Load({{"The cat sleeps.", "고양이가 잔다."}});
  struct Case {
    const char* find;
    uint16_t options;
    TextStretch selection;
    int result;
    const char* source;
    const char* translation;
  };
  // The selection is replaced only when it holds exactly the find text under the options: a case
  // mismatch or the stretch 5..8 ("cat ") gives kNotTheFindText, and an empty selection gives
  // kNotAStretch.
  const Case cases[] = {
      {"cat", 0, {1, 5, 7, 0}, kReplaced, "The dog sleeps.", "고양이가 잔다."},
      {"CAT",
       kMatchCase,
       {1, 5, 7, 0},
       kNotTheFindText,
       "The cat sleeps.",
       "고양이가 잔다."},
      {"cat", 0, {1, 5, 8, 0}, kNotTheFindText, "The cat sleeps.", "고양이가 잔다."},
      {"cat", 0, {}, kNotAStretch, "The cat sleeps.", "고양이가 잔다."},
      {"고양이", 0, {1, 1, 3, 1}, kReplaced, "The cat sleeps.", "dog가 잔다."},
  };
  for (const Case& c : cases) {
    Texts(c.find, "dog");
    FindPlace place{1, 1, c.selection.side, c.selection};
    EXPECT_EQ(
        finder_.FindText(&store(), static_cast<uint16_t>(kReplace | c.options), &place),
        c.result)
        << c.find;
    EXPECT_EQ(Side(1, 0), c.source) << c.find;
    EXPECT_EQ(Side(1, 1), c.translation) << c.find;
    if (c.result == kReplaced) {
      // The caret lands after the three cells of dog (5+3 = 8 in the source, 1+3 = 4 in the
      // translation), and the selection is cleared.
      EXPECT_EQ(place.caretCell, c.selection.firstCell + 3u);
      EXPECT_EQ(place.selection.sentence, 0u);
      ASSERT_EQ(store().UndoLastEdit(nullptr), 0);
    }
    // Every case ends on the original text, because nothing was replaced or the undo took it back,
    // so the cases stay independent.
    EXPECT_EQ(Side(1, 0), "The cat sleeps.");
    EXPECT_EQ(Side(1, 1), "고양이가 잔다.");
  }
}

TEST_F(TextFinderTest, ReplaceOnceReplacesTheMatchAndSelectsTheNext) {
  Load({{"cat cat", "고양이"}, {"a cat", "고양이"}});
  Texts("cat", "kitten");
  FindPlace place;
  ASSERT_EQ(finder_.FindText(&store(), kDown, &place), kFound);
  // The first cat (1..3) becomes kitten; the next match is then the cat at cell 8, after six cells
  // and a blank.
  ASSERT_EQ(finder_.ReplaceOnce(&store(), 0, &place), kFound);
  EXPECT_EQ(Side(1, 0), "kitten cat");
  EXPECT_EQ(place.selection.firstCell, 8u);
  ASSERT_EQ(finder_.ReplaceOnce(&store(), 0, &place), kFound);
  EXPECT_EQ(place.selection.sentence, 2u);
  EXPECT_EQ(finder_.ReplaceOnce(&store(), 0, &place), kNotFound);
  EXPECT_EQ(Side(2, 0), "a kitten");
  // Each replacement is its own edit: the undo takes back the last one.
  ASSERT_EQ(store().UndoLastEdit(nullptr), 0);
  EXPECT_EQ(Side(2, 0), "a cat");
  EXPECT_EQ(Side(1, 0), "kitten kitten");
}

TEST_F(TextFinderTest, ReplaceAllIsOneEditInEitherColumn) {
  struct Case {
    uint16_t side;
    const char* find;
    const char* replace;
    uint16_t options;
    FindPlace from;
    int count;
    std::vector<std::string> sides;
  };
  const std::vector<std::pair<std::string, std::string>> document = {
      {"The cat sat.", "고양이가 앉았다."},
      {"Cats and a cat.", "고양이들과 고양이."},
      {"No pets.", "애완동물 없음."}};
  // Without kMatchCase, Cats also matches and becomes dogs, for 3 in side 0. Replacing a with aa
  // from sentence 2 hits cells 2, 6, 10 and 13: the search resumes past each inserted aa, so the
  // count is 4.
  const Case cases[] = {
      {0,
       "cat",
       "dog",
       0,
       {1, 1, 0, {}},
       3,
       {"The dog sat.", "dogs and a dog.", "No pets."}},
      {0,
       "cat",
       "dog",
       kMatchCase,
       {1, 1, 0, {}},
       2,
       {"The dog sat.", "Cats and a dog.", "No pets."}},
      // From the caret down only.
      {0,
       "cat",
       "dog",
       0,
       {2, 2, 0, {}},
       1,
       {"The cat sat.", "Cats and a dog.", "No pets."}},
      // A replacement that holds the find text does not run away.
      {0,
       "a",
       "aa",
       0,
       {2, 1, 0, {}},
       4,
       {"The cat sat.", "Caats aand aa caat.", "No pets."}},
      {1,
       "고양이",
       "개",
       0,
       {1, 1, 1, {}},
       3,
       {"개가 앉았다.", "개들과 개.", "애완동물 없음."}},
      {1,
       "고양이",
       "개",
       0,
       {3, 1, 1, {}},
       0,
       {"고양이가 앉았다.", "고양이들과 고양이.", "애완동물 없음."}},
  };
  for (const Case& c : cases) {
    store().ClearTextStore();
    Load(document);
    Texts(c.find, c.replace);
    FindPlace place = c.from;
    EXPECT_EQ(finder_.ReplaceAll(&store(), c.options, &place), c.count) << c.find;
    for (uint32_t n = 1; n <= 3; ++n)
      EXPECT_EQ(Side(n, c.side), c.sides[n - 1]) << c.find << " " << n;
    // Only counted cases undo, because a ReplaceAll that changes nothing leaves no edit. One undo
    // restores every sentence on both sides, so the replacements formed a single edit.
    if (c.count > 0) {
      ASSERT_EQ(store().UndoLastEdit(nullptr), 0) << c.find;
      for (uint32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(Side(n, 0), document[n - 1].first) << c.find;
        EXPECT_EQ(Side(n, 1), document[n - 1].second) << c.find;
      }
    }
  }
}

TEST_F(TextFinderTest, AReplaceAllThatFindsNothingKeepsTheEditBeforeIt) {
  Load({{"The cat sat.", ""}});
  ASSERT_EQ(store().InsertCells(1, 1, Cells("X"), 0, 1), 0);
  Texts("dog", "cat");
  FindPlace place;
  EXPECT_EQ(finder_.ReplaceAll(&store(), 0, &place), 0);
  // The undo takes back the inserted X, showing that the search that found no dog recorded no
  // edit.
  ASSERT_EQ(store().UndoLastEdit(nullptr), 0);
  EXPECT_EQ(Side(1, 0), "The cat sat.");
}

TEST_F(TextFinderTest, AnUndoBringsTheSentenceFlagsBack) {
  // A replacement marks its sentence changed; the undo brings the flags back.
  Load({{"a cat", "고양이"}});
  // The undo must restore exactly this value, not merely clear kSentenceChanged.
  store().SetSentenceFlags(1, 0x0001);
  Texts("cat", "dog");
  FindPlace place;
  ASSERT_EQ(finder_.ReplaceAll(&store(), 0, &place), 1);
  EXPECT_NE(store().GetSentenceFlags(1) & kSentenceChanged, 0);
  ASSERT_EQ(store().UndoLastEdit(nullptr), 0);
  EXPECT_EQ(store().GetSentenceFlags(1), 0x0001);
  // Nothing further to undo.
  EXPECT_LT(store().UndoLastEdit(nullptr), 0);
}

TEST_F(TextFinderTest, AReplacementTooLongForTheSideLeavesItAsItWas) {
  std::string text(1000, 'x');
  text.append(" cat");
  ASSERT_EQ(store().InsertSentencePair(0, Cells(text), Cells(""), nullptr, 0, 0), 0);
  Texts("cat", std::string(60, 'y'));
  FindPlace place;
  // The side is 1004 bytes; swapping cat for 60 bytes would make 1061, so the count is 0 and the
  // side is unchanged.
  EXPECT_EQ(finder_.ReplaceAll(&store(), 0, &place), 0);
  EXPECT_EQ(Side(1, 0), text);
}

}  // namespace
