/*
 * Tests the layout helpers. PartOfSpeechText sets words over their tag names in columns. TagName
 * maps a tag number to its short name. WrapExplanation cuts explanation text into lines no wider
 * than a byte width and gives table rows shared tab stops. CentredLeft derives a left edge from
 * two widths. Korean cases build CP949 input with text_encoding::Cp949 and read it back through
 * text_encoding::Utf8.
 */
#include "client/grammar/checker_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace grammar {
namespace {

// Builds a WordRecord from its text and its first three tags, with b and c defaulting to 0. In the
// "to" case below, the third tag left at 0 shows no name, so only two names are joined with " + ".
WordRecord Word(const char* text, uint8_t a, uint8_t b = 0, uint8_t c = 0) {
  WordRecord w;
  w.text = text;
  w.tags[0] = a;
  w.tags[1] = b;
  w.tags[2] = c;
  return w;
}

// Each column is as wide as the longer of word and tag text, with the smaller half of the spare
// space on the left, followed by one separating blank. "(v,sim-past)" is 12 wide and "ran" is 3,
// so the 9 spare columns give 4 blanks before "ran" and 5 after, then the separator.
TEST(PartOfSpeechText, CentresTheShorterPieceOverTheLonger) {
  EXPECT_EQ(PartOfSpeechText({Word("I", 24), Word("ran", 48)}),
            "    I         ran      \n(pro,nom) (v,sim-past) ");
  // "(prep + inf_to)" is 15 wide and "to" is 2, so the 13 spare columns give 6 blanks before and 7
  // after, plus the separator.
  EXPECT_EQ(PartOfSpeechText({Word("to", 56, 52)}), "      to        \n(prep + inf_to) ");
  // Equal lengths: no padding.
  EXPECT_EQ(PartOfSpeechText({Word("abcde", 2)}), "abcde \n(art) ");
  // A tag number past the named ones gives an empty name rather than a failure.
  EXPECT_EQ(TagName(68), "phrase");
  EXPECT_EQ(TagName(69), "");
}

TEST(PartOfSpeechText, SixtyFiveColumnsStayOnOnePairOfLines) {
  // Five words of 12 columns each and one of 4: 5 * 13 = 65.
  std::vector<WordRecord> words(5, Word("abcdefghijkl", 0));
  const std::string one = PartOfSpeechText(words);
  EXPECT_EQ(one.find("\n\n"), std::string::npos);
  // A sixth word takes the row past 65 columns, so it starts a second pair of lines after an empty
  // line. That pair begins with the blank before the centred "x".
  words.push_back(Word("x", 0));
  const std::string two = PartOfSpeechText(words);
  EXPECT_NE(two.find("\n\n "), std::string::npos);
}

// Keeps only each line's text, so cases compare against plain strings and ignore tab stops.
std::vector<std::string> Texts(const std::vector<ExplanationLine>& lines) {
  std::vector<std::string> out;
  for (const ExplanationLine& l : lines) out.push_back(l.text);
  return out;
}

// At width 9, "one two" (7 bytes) takes nothing more, because " three" would make it 13, and the
// blank at each break is dropped. A CR, a CR LF pair and the byte 1 each end a line. A word longer
// than the width is cut at the width.
TEST(WrapExplanation, BreaksAtBlanksAndLineEnds) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Fits the width.", 72, {"Fits the width."}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"a\rb\r\nc\1d", 72, {"a", "b", "c", "d"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Texts(WrapExplanation(c.text, c.width)), c.lines);
  }
}

// Width counts bytes and a CP949 syllable is two, so width 3 holds one syllable per line. The
// trailing '.' may not start a line, so it stays with the last syllable. Nothing here is a blank
// to drop, so the joined lines give back every byte.
TEST(WrapExplanation, NeverSplitsAKoreanCharacterNorStartsWithClosingMark) {
  using text_encoding::Cp949;
  const std::string korean = Cp949("가나다라마바사아자차카타");
  for (int width = 3; width < 12; ++width) {
    SCOPED_TRACE(width);
    const std::vector<ExplanationLine> lines = WrapExplanation(korean + ".", width);
    std::string joined;
    for (const ExplanationLine& l : lines) {
      EXPECT_LE(static_cast<int>(l.text.size()), width);
      EXPECT_NE(l.text[0], '.');
      text_encoding::Utf8(l.text);  // aborts on a split character
      joined += l.text;
    }
    EXPECT_EQ(joined, korean + ".");
  }
}

// The full-width openers stay with what follows them, the full-width
// closers and stops with what comes before: at width 10 "가나다라（마바사"
// breaks before the bracket, and no line starts with 」 or 。.
TEST(WrapExplanation, FullWidthBracketsAndStopsKeepTheirPlace) {
  using text_encoding::Cp949;
  // Width 10 holds five syllables. In the first two cases the fifth character is an opener, which
  // may not end a line, so it moves down. In the next four cases the character just past the cut
  // may not start a line, so the syllable before it moves down with it.
  struct Case {
    const char* text;
    int width;
    std::vector<const char*> lines;
  } cases[] = {
      {"가나다라（마바사", 10, {"가나다라", "（마바사"}},
      {"가나다라「마바사", 10, {"가나다라", "「마바사"}},
      {"가나다라마」바사", 10, {"가나다라", "마」바사"}},
      {"가나다라마。바사", 10, {"가나다라", "마。바사"}},
      {"가나다라마、바사", 10, {"가나다라", "마、바사"}},
      {"가나다라마％바사", 10, {"가나다라", "마％바사"}},
      // Neither an opener before nor a closer after the cut: it stays.
      {"가나다라마바사아", 10, {"가나다라마", "바사아"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> want;
    for (const char* line : c.lines) want.push_back(Cp949(line));
    EXPECT_EQ(Texts(WrapExplanation(Cp949(c.text), c.width)), want);
  }
  // Over every width, a long text of both.
  const std::string text = Cp949("「가나」다라。마바（사아）자차、카타」파하。");
  // For every width from 4 up, no line starts with a closer or stop, and none ends with an opener.
  // An opener is three bytes in UTF-8, hence the test on the last three bytes.
  for (int width = 4; width < 20; ++width) {
    SCOPED_TRACE(width);
    std::string joined;
    for (const ExplanationLine& l : WrapExplanation(text, width)) {
      const std::string utf8 = text_encoding::Utf8(l.text);
      for (const char* no_start : {"」", "。", "、", "）"})
        EXPECT_NE(0u, utf8.rfind(no_start, 0)) << utf8;
      for (const char* no_end : {"「", "（"})
        EXPECT_FALSE(utf8.size() >= 3 && utf8.substr(utf8.size() - 3) == no_end) << utf8;
      joined += l.text;
    }
    EXPECT_EQ(joined, text);
  }
}

// Only the rows after line ends that hold tabs get stops; the heading line gets none.
TEST(WrapExplanation, TablesGetCommonTabStops) {
  const std::vector<ExplanationLine> lines =
      WrapExplanation("Head\r\ta apple\tan apple\r\tan book\ta book", 72);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].tab_stops.empty());
  // A marker column (empty, width 0 here is not 1) and columns of up to 8:
  // stops every (8 + 2) * 7 units.
  EXPECT_EQ(lines[1].tab_stops, (std::vector<int>{70, 140}));
  // The marker cells "*" and "-" are one wide and the widest text cell, "three", is five. The
  // expected stops work out as (1 + 1) * 7 = 14 and 14 + (5 + 2) * 7 = 63.
  const std::vector<ExplanationLine> marked =
      WrapExplanation("*\tone\ttwo\r-\tthree\tfour", 72);
  EXPECT_EQ(marked[0].tab_stops, (std::vector<int>{14, 63}));
}

// (1024 - 400) / 2 = 312 is already a multiple of eight, so it comes back unchanged.
TEST(CentredLeft, RoundsDownToEight) {
  EXPECT_EQ(CentredLeft(1024, 400), 312);
  EXPECT_EQ(CentredLeft(800, 101), 352);
}

}  // namespace
}  // namespace grammar
