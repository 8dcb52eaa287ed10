#include "tools/evaluation/utf8_text.h"

#include <gtest/gtest.h>

#include "tools/evaluation/engine_run.h"
#include "tools/evaluation/spell_check.h"

namespace {

TEST(HangulWords, StripsPunctuationAndSkipsMixedWords) {
  std::vector<std::string> expected = {"나는", "학교에", "갔다", "책"};
  EXPECT_EQ(expected, utf8_text::HangulWords("나는 학교에, 갔다. 1990년에 C로 \"책\" the ..."));
  EXPECT_TRUE(utf8_text::HangulWords("  \t\n").empty());
}

TEST(HangulWords, IdeographicSpaceSeparatesWords) {
  std::vector<std::string> expected = {"가", "나"};
  EXPECT_EQ(expected, utf8_text::HangulWords("가\u3000나"));
}

TEST(TextPieces, JoinsTheLinesOfAParagraphAndSplitsLongOnes) {
  std::vector<std::string> expected = {"One line and its next.", "Second paragraph."};
  EXPECT_EQ(expected, TextPieces("  One line\nand its next.\n\n\nSecond paragraph.\n", 100));

  std::vector<std::string> split = TextPieces("First one. Second one. Third one.", 24);
  std::vector<std::string> expected_split = {"First one. Second one.", "Third one."};
  EXPECT_EQ(expected_split, split);
}

TEST(TextPieces, APieceWithoutSentenceEndsIsCutAtBlanksWithinTheLimit) {
  for (const std::string& piece : TextPieces("aaaa bbbb cccc dddd eeee ffff", 10))
    EXPECT_LE(piece.size(), 10u) << piece;
}

TEST(SpellCheck, TheKoreanDictionaryAcceptsWellMadeForms) {
  SpellCheck speller;
  if (!speller.Open()) GTEST_SKIP() << "hunspell-ko is not installed";
  EXPECT_TRUE(speller.Accepts("학교에"));
  EXPECT_TRUE(speller.Accepts("갔다"));
  EXPECT_FALSE(speller.Accepts("갔닼밯"));
}

TEST(SpellCheck, AMissingDictionaryIsRefused) {
  SpellCheck speller;
  EXPECT_FALSE(speller.Open("/nonexistent.aff", "/nonexistent.dic"));
  EXPECT_FALSE(speller.Accepts("학교"));
}

}  // namespace
