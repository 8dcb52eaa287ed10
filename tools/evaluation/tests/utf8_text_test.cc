/*
 * Checks the evaluation text helpers. HangulWords must split and filter words, and HasPlaceholder
 * must tell a pattern's ~ slot from a tilde in paths, home directories and ranges. TextSentences
 * must rejoin wrapped lines and fold characters CP949 lacks, and SpellCheck is tried against the
 * system Korean dictionary. The dictionary test skips itself when the files are absent.
 */
#include "tools/evaluation/utf8_text.h"

#include <gtest/gtest.h>

#include "tools/evaluation/engine_run.h"
#include "tools/evaluation/spell_check.h"

namespace {

TEST(HangulWords, StripsPunctuationAndSkipsMixedWords) {
  std::vector<std::string> expected = {"나는", "학교에", "갔다", "책"};
  // Words holding digits or Latin letters (1990년에, C로) are dropped, as are words with no Hangul,
  // while quotes and punctuation around a word are stripped, so "책" is kept.
  EXPECT_EQ(expected,
            utf8_text::HangulWords("나는 학교에, 갔다. 1990년에 C로 \"책\" the ..."));
  EXPECT_TRUE(utf8_text::HangulWords("  \t\n").empty());
}

TEST(HasPlaceholder, FindsAPatternsSlotAndNotTheSignsOfTheSource) {
  struct Case {
    const char* text;
    bool placeholder;
  } cases[] = {
      {"거기에 어떤 ~도 없는 업데이트에", true},
      {"자식~", true},
      {"~의 목록", true},
      {"a ~ b", true},
      {"~/bin 폴더를 엽니다.", false},
      {"~user의 파일", false},
      {"10~20 바이트", false},
      {"업데이트가 없습니다.", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.placeholder, utf8_text::HasPlaceholder(c.text)) << c.text;
}

TEST(HangulWords, IdeographicSpaceSeparatesWords) {
  std::vector<std::string> expected = {"가", "나"};
  EXPECT_EQ(expected, utf8_text::HangulWords("가\u3000나"));
}

TEST(TextSentences, TheSplitterJoinsTheLinesOfASentenceAndSeparatesSentences) {
  std::vector<std::string> expected = {
      "This program is free software, you can redistribute it and modify it under the "
      "terms of the licence that comes with it.",
      "The second sentence follows on the same line as the end of the first one.",
      "A new paragraph begins here and says a little more about the program."};
  // The two sentences sharing a line are split apart, the wrapped lines of the first are joined
  // with single spaces, and the blank line starts a new piece.
  EXPECT_EQ(
      expected,
      TextSentences("This program is free software, you can redistribute it and modify\n"
                    "it under the terms of the licence that comes with it.  The second\n"
                    "sentence follows on the same line as the end of the first one.\n"
                    "\n"
                    "A new paragraph begins here and says a little more about the "
                    "program.\n"));
}

// Read as the workbench reads a document: a letter CP949 lacks keeps its
// bare letter, so that a name is not cut in two; a character with no fold
// is the lost mark.
TEST(TextSentences, CharactersThatCp949LacksAreFoldedAsTheWorkbenchDoes) {
  std::vector<std::string> sentences = TextSentences(
      "Thanks to Bj\u00F6rn and Jos\u00E9 for the Bokm\u00E5l text \U0001F600 here.\n");
  ASSERT_EQ(1u, sentences.size());
  EXPECT_NE(std::string::npos, sentences[0].find("Bjorn and Jose for the Bokmal text"))
      << sentences[0];
  // The emoji has no fold, so no byte of its UTF-8 form (lead byte 0xF0) may survive; the next
  // check finds the lost mark U+25A1 in its place.
  EXPECT_EQ(std::string::npos, sentences[0].find("\xF0"));
  EXPECT_NE(std::string::npos, sentences[0].find("\u25A1")) << sentences[0];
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
