/*
 * Tests for SplitSentences, which rewrites a caller's NUL-padded buffer in place. Each input line
 * opens with a digit, and the output puts each piece on its own line: two leading characters, then
 * the piece's text, then '\n'. SplitText copies a string into a buffer of a chosen capacity, runs
 * the splitter and reads back the text up to the first NUL. The splitter keeps separator words,
 * claim mode and line-length statistics between calls, so the fixture resets all three before and
 * after each test. PieceTexts strips the two-character prefixes so tests can check the size and
 * content of each piece.
 */
#include "engine/text/sentence_split.h"
#include "platform/tests/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/claim_line.h"
#include "engine/text/line_classify.h"
#include "engine/text/sepa_words.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// A line long enough never to count as short.
const std::string kLong =
    "This line of text is long enough that it never counts as a short one";

// The outcome of one split. result is the return code: 0 on success, 1 when the output was cut, or
// a status code. length is the reported output length, which tests expect to be the text's size
// plus one for its NUL.
struct Split {
  int32_t result = 0;
  int32_t length = 0;
  std::string text;
};

// The buffer is zero-filled and the input is copied up to the capacity. An input shorter than size
// is therefore NUL-terminated, and an input of size bytes or more is not, which is the
// unterminated case checked near the end of this file.
Split SplitText(const std::string& input, int32_t size = 8192) {
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  std::memcpy(buffer.data(), input.data(), std::min(input.size(), buffer.size()));
  Split s;
  s.result = SplitSentences(buffer.data(), size, &s.length);
  // Reads only up to the first NUL, so any bytes the splitter leaves past its output are ignored.
  s.text.assign(buffer.data(), std::strlen(buffer.data()));
  return s;
}

// Each test starts from and leaves behind the same splitter state, so earlier calls cannot change
// later results.
class SplitSentencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A call with no text resets the statistics to their start values and clears claim state, as
    // the statistics and claims tests show.
    SplitSentences(nullptr, 0, nullptr);
    // A definition header with no words after it leaves the separator list empty (count 0),
    // clearing words loaded by an earlier test.
    LoadSepaWords("0%define sepaword%");
    SetClaimSwitch(false);
  }
  // Restoring the same state on teardown keeps statistics and separator words from leaking into
  // the next test.
  void TearDown() override { SetUp(); }
};

TEST_F(SplitSentencesTest, PiecesTypesAndParagraphs) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"sentences", "0This is a pen. It is red.", " PThis is a pen.\n  It is red.\n"},
      {"Mrs. and No.", "0Mrs. Smith is here. No. Five is there.",
       " PMrs. Smith is here.\n  No.\n  Five is there.\n"},
      {"i.e. and e.g.", "0Use a tool, i.e. A hammer, e.g. Thor's. Then stop.",
       " PUse a tool, i.e. A hammer, e.g. Thor's.\n  Then stop.\n"},
      {"initials", "0It was written by H.J. Lu last year. Then it grew.",
       " PIt was written by H.J. Lu last year.\n  Then it grew.\n"},
      {"abbreviation before a number", "0It takes approx. 10 seconds. Then stop.",
       " PIt takes approx. 10 seconds.\n  Then stop.\n"},
      {"long word", "0It ended. The next began.", " PIt ended.\n  The next began.\n"},
      {"marks", "0Really? Yes! Note: this; that.",
       " PReally?\n  Yes!\n  Note:\n  this;\n  that.\n"},
      {"quote after a mark", "0He asked \"why?\" and left.",
       " PHe asked \"why?\" and left.\n"},
      {"quote after a period", "0\"Go home.\" She did.", " P\"Go home.\"\n  She did.\n"},
      {"lines join", "0" + kLong + ", and\n0it goes on.",
       " P" + kLong + ", and it goes on.\n"},
      {"period at a line end", "0" + kLong + " Mrs.\n0Smith came.",
       " P" + kLong + " Mrs. Smith came.\n"},
      {"short line", "0Short line here\n0next one.", " PShort line here\n  next one.\n"},
      {"tab", "0Item one\tItem two is here.", " PItem one\n SItem two is here.\n"},
      {"heading", "0Introduction\n0" + kLong + ".", "TPIntroduction\n P" + kLong + ".\n"},
      {"capitalised line that runs on",
       "0The \"Minimal Source\" for a Combined Work means the\n0Source of the Work.",
       " PThe \"Minimal Source\" for a Combined Work means the Source of the Work.\n"},
      {"capitalised start of a sentence",
       "0" + kLong +
           " (such as \"Acknowledgements\",\n"
           "0\"Dedications\", or \"History\".)  To \"Preserve the Title\"\n"
           "0of such a section when you modify it means that it stays.",
       " P" + kLong +
           " (such as \"Acknowledgements\", \"Dedications\", or \"History\".)\n"
           "  To \"Preserve the Title\" of such a section when you modify it means that "
           "it "
           "stays.\n"},
      {"heading in capitals before a lower-case line", "0NAME\n4ls - list files",
       "TPNAME\n Pls - list files\n"},
      {"box drawn in asterisks",
       "0****************************************************************\n"
       "0*                                                              *\n"
       "0*  The text of the box is long and it runs on over its lines   *\n"
       "0*  as the text of a paragraph does.  Its risk is with You.     *\n"
       "0*  Should it fail, you pay for all of the repairs that it needs *\n"
       "0*  and for nothing else.                                        *\n"
       "0****************************************************************",
       "iP****************************************************************\n"
       " PThe text of the box is long and it runs on over its lines as the text of a "
       "paragraph does.\n  Its risk is with You.\n"
       "  Should it fail, you pay for all of the repairs that it needs and for nothing "
       "else.\n"
       "iP****************************************************************\n"},
      {"fields", "0Status: recommendation, stable\n0Version: 1.0\n\n0" + kLong + ".",
       " PStatus: recommendation, stable\n  Version: 1.0\n P" + kLong + ".\n"},
      {"heading in capitals", "0TERMS OF USE FOR THE TOOLS\n0" + kLong + ".",
       "TPTERMS OF USE FOR THE TOOLS\n P" + kLong + ".\n"},
      {"paragraph in capitals",
       "0THE TOOLS COME AS THEY ARE, WITH NO PROMISE OF ANY\n"
       "0KIND THAT THEY WORK FOR WHAT YOU NEED THEM FOR.  WE OWE YOU\n"
       "0NOTHING IF THEY FAIL.",
       " PTHE TOOLS COME AS THEY ARE, WITH NO PROMISE OF ANY KIND THAT THEY WORK FOR "
       "WHAT "
       "YOU NEED THEM FOR.\n  WE OWE YOU NOTHING IF THEY FAIL.\n"},
      {"list",
       "01. The first point is this one and it is long enough for a line.\n"
       "02. The second one.",
       "LP1. The first point is this one and it is long enough for a line.\n"
       "L 2. The second one.\n"},
      {"list item over lines",
       "0* apt-get fetches packages and the information about them\n"
       "2from the sources that it trusts\n"
       "0* apt-cache tells what is known of the packages",
       "LP* apt-get fetches packages and the information about them from the sources "
       "that it trusts\n"
       "L * apt-cache tells what is known of the packages\n"},
      {"dash inside a paragraph", "0" + kLong + " and\n0- 5 is the answer.",
       " P" + kLong + " and - 5 is the answer.\n"},
      {"markup lines",
       "0Save it as a file:\n2<busconfig>\n4<limit name=\"auth_timeout\">5000</limit>\n"
       "2</busconfig>",
       " PSave it as a file:\n P<busconfig>\n P<limit "
       "name=\"auth_timeout\">5000</limit>\n"
       "  </busconfig>\n"},
      {"angle bracket opening prose", "0<see the note> The rest follows.",
       " P<see the note>\n  The rest follows.\n"},
      {"list of numbers only", "01. 2000 3000", "lP1. 2000 3000\n"},
      {"rule line", "0" + kLong + "\n0-----\n0More text.",
       " P" + kLong + "\niP-----\n PMore text.\n"},
      {"rule in a line", "0Text before ---- text after the rule here.",
       " PText before\n  ----\n  text after the rule here.\n"},
      {"short rule in a line", "0A -- B is fine.", " PA -- B is fine.\n"},
      {"rule at a line end", "0" + kLong + " --\n0" + kLong + ".",
       " P" + kLong + "\n  --\n  " + kLong + ".\n"},
      {"numbers only", "01999 2000 2001", "iP1999 2000 2001\n"},
      {"empty line", "0Para one.\n\n0Para two.", " PPara one.\n PPara two.\n"},
      {"indented", "0" + kLong + ".\n4" + kLong + ".",
       " P" + kLong + ".\n P" + kLong + ".\n"},
      {"square bracket piece", "0[see the note] The rest follows.",
       " P[see the note]\n  The rest follows.\n"},
      {"round bracket", "0(see the note) The rest follows.",
       " P(see the note) The rest follows.\n"},
      {"tag passage", "0Bold \\[<b>\\]text\\[</b>\\] here. Next",
       " PBold \\[<b>\\]text\\[</b>\\] here.\n  Next\n"},
      {"period in a passage", "0A \\[x. Y\\] b.", " PA \\[x. Y\\] b.\n"},
      {"break escape", "0Next \\| broken off here.", " PNext\n  broken off here.\n"},
      {"link end", "0See this.  \\[</A>\\] Next one.",
       " PSee this.\\[</A>\\]\n  Next one.\n"},
      {"hyphen joins", "0" + kLong + " infor-\n0mation.",
       " P" + kLong + " information.\n"},
      {"hyphen before a capital", "0" + kLong + " well-\n0Known.",
       " P" + kLong + " well- Known.\n"},
      {"blanks", "0Many    blanks   here.  ", " PMany blanks here.\n"},
      {"windows line ends", "0One.\r\n0Two.\r\n", " POne.\n  Two.\n"},
  };
  // Each case calls SetUp again: the statistics learned from one case's lines would change which
  // lines count as short in the next one.
  for (const Case& c : cases) {
    SetUp();
    Split s = SplitText(c.in);
    EXPECT_EQ(c.out, s.text) << c.name;
    EXPECT_EQ(0, s.result) << c.name;
    // A successful split reports the output's length including its NUL.
    EXPECT_EQ(static_cast<int32_t>(s.text.size() + 1), s.length) << c.name;
  }
}

TEST_F(SplitSentencesTest, KoreanAndEnglishMixed) {
  // Full-width 。 and ． end pieces just as '.' does, while the full-width brackets and the digit
  // stay inside their piece.
  std::string in = Cp949(
      "0나는 학생입니다. I am a student. 그는 선생님입니다。그렇다.\n"
      "0가격은 ５달러（세금 포함）입니다．");
  Split s = SplitText(in);
  // The splitter works on CP949 bytes, so its output is converted to UTF-8 before it is compared
  // with the literal.
  EXPECT_EQ(
      " P나는 학생입니다.\n"
      "  I am a student.\n"
      "  그는 선생님입니다。\n"
      "  그렇다.\n"
      "  가격은 ５달러（세금 포함）입니다．\n",
      Utf8(s.text));
}

TEST_F(SplitSentencesTest, HangulIsNeverTakenForPunctuation) {
  // Syllables whose trail bytes are ASCII letters, and an extension syllable.
  std::string in = Cp949("0똠방각하 갂깎 펲. Next one.");
  Split s = SplitText(in);
  // The only break expected is at the ASCII period followed by a blank. Any split inside the
  // Hangul run would change this output.
  EXPECT_EQ(Cp949(" P똠방각하 갂깎 펲.\n  Next one.\n"), s.text);
}

TEST_F(SplitSentencesTest, SeparatorWords) {
  // A text that opens with the definition header loads the lines after it as separator words and
  // produces no output. This one loads three words.
  Split def = SplitText("0%define sepaword%\n0however,\n0|and then|\n0but");
  EXPECT_EQ("", def.text);
  EXPECT_EQ(0, def.length);
  EXPECT_EQ(0, def.result);
  EXPECT_EQ(3, LoadedSepaWords().count);

  Split s =
      SplitText("0I came, however, he left. Small but strong. We ate and then we slept.");
  // Traced: "however," and "and then" end their piece, and "but" starts a new one, even though
  // none of these places has a sentence mark.
  EXPECT_EQ(
      " PI came, however,\n  he left.\n  Small\n  but strong.\n"
      "  We ate and then\n  we slept.\n",
      s.text);

  // Loading the header with no words empties the list, and "but" then no longer breaks the piece.
  Split empty = SplitText("0%define sepaword%");
  EXPECT_EQ(0, LoadedSepaWords().count);
  EXPECT_EQ(" PSmall but strong.\n", SplitText("0Small but strong.").text);
}

TEST_F(SplitSentencesTest, ClaimHeadingSeparatesNumberedClaims) {
  std::string claims =
      "0What is claimed is:\n"
      "01. A device comprising a part that turns and a part that stays still when\n"
      "0the first part turns around its own axis at a speed set by the user, and\n"
      "02. The device of claim 1.";
  // The heading stays a plain " P" piece, and the first claim follows it with an "L " prefix
  // because of the numbered line.
  std::string heading = " PWhat is claimed is:\n";
  std::string claim1 =
      "L 1. A device comprising a part that turns and a part that stays still when "
      "the first part turns around its own axis at a speed set by the user, and";
  // Without patent mode the second number stays with the first claim.
  EXPECT_EQ(heading + claim1 + " 2.\n  The device of claim 1.\n", SplitText(claims).text);

  SetUp();
  SetClaimSwitch(true);
  // With claim mode on, "2." starts its own "L " piece instead of trailing the first claim.
  EXPECT_EQ(heading + claim1 + "\nL 2. The device of claim 1.\n", SplitText(claims).text);
  EXPECT_TRUE(ClaimState());
  // A call with no text clears the claim state that the run above set.
  SplitSentences(nullptr, 0, nullptr);
  EXPECT_FALSE(ClaimState());
}

TEST_F(SplitSentencesTest, NullTextResetsTheStatistics) {
  // A 30-character line is short against the start values (average 70).
  std::string in = "0abcd efgh ijkl mnop qrst uvwx yz\n0next words here.";
  std::string two = " Pabcd efgh ijkl mnop qrst uvwx yz\n  next words here.\n";
  std::string one = " Pabcd efgh ijkl mnop qrst uvwx yz next words here.\n";
  // With the start average of 70, the 30-character first line is short, so the break after it is
  // kept.
  EXPECT_EQ(two, SplitText(in).text);

  // Many lines of ten characters bring the averages down ...
  for (int i = 0; i < 50; ++i) SplitText("0abcd efgh\n0abcd efgh\n0abcd efgh");
  EXPECT_LT(CurrentSplitterStats().average_length, 15);
  EXPECT_EQ(one, SplitText(in).text);

  // ... and a call without text puts them back.
  EXPECT_EQ(0, SplitSentences(nullptr, 0, nullptr));
  const SplitterStats& st = CurrentSplitterStats();
  EXPECT_EQ(10, st.line_count);
  EXPECT_EQ(70, st.average_length);
  EXPECT_EQ(700, st.total_length);
  EXPECT_EQ(5, st.short_count);
  EXPECT_EQ(20, st.short_average_length);
  EXPECT_EQ(100, st.short_total_length);
  EXPECT_EQ(two, SplitText(in).text);
}

TEST_F(SplitSentencesTest, StatisticsNeverOverflow) {
  // Totals so close to the limit of 32 bits that one more line would pass it.
  SplitterStats near_limit = {1 << 21, 0, INT32_MAX - 1000, 1 << 21, 0, INT32_MAX - 1000};
  // (INT32_MAX - 1000) / 2^21 truncates to 1023. Ten more lines of 2000 characters would push the
  // raw total past INT32_MAX, so the test expects the totals to stay positive and the average to
  // stay near 1024.
  near_limit.average_length = near_limit.total_length / near_limit.line_count;
  SetSplitterStatsForTesting(near_limit);
  std::string line = "0" + std::string(2000, 'a');
  for (int i = 0; i < 10; ++i) SplitText(line);
  const SplitterStats& st = CurrentSplitterStats();
  EXPECT_GT(st.total_length, 0);
  EXPECT_GT(st.line_count, 0);
  EXPECT_NEAR(1024, st.average_length, 2);
}

TEST_F(SplitSentencesTest, FullBufferCutsTheOutput) {
  std::string in = "0";
  for (int i = 0; i < 20; ++i) in += "Go home. ";
  // The input is 1 + 20 × 9 = 181 bytes and the capacity is 182. The full output would be 20
  // eleven-byte pieces, 220 bytes, so it cannot fit.
  int32_t size = static_cast<int32_t>(in.size() + 1);  // the output is longer
  Split s = SplitText(in, size);
  EXPECT_EQ(1, s.result);
  EXPECT_LE(s.length, size);
  EXPECT_EQ(static_cast<int32_t>(s.text.size() + 1), s.length);
  // The cut falls after a whole piece. The first two pieces are intact and the text ends with
  // '\n'.
  EXPECT_EQ(" PGo home.\n  Go home.\n", s.text.substr(0, 22));
  EXPECT_EQ('\n', s.text.back());

  // Four bytes cannot hold " PHello.\n", so no piece is written. The reported length of 1 counts
  // only the NUL.
  Split tiny = SplitText("0Hello.", 4);
  EXPECT_EQ(1, tiny.result);
  EXPECT_EQ("", tiny.text);
  EXPECT_EQ(1, tiny.length);
}

TEST_F(SplitSentencesTest, ShortTextsWorkInAtMost4096Bytes) {
  std::string pieces = "0";
  // 1023 pairs of "a" and a tab make 2047 bytes, which is within kLongInput.
  for (int i = 0; i < 1023; ++i) pieces += "a\t";
  ASSERT_LE(pieces.size(), sentence_split::kLongInput);
  Split s = SplitText(pieces, 20000);
  // Even with 20000 bytes offered, an input this short is split within kWorkBufferSize, so the
  // output is cut and result is 1.
  EXPECT_EQ(1, s.result);
  EXPECT_LE(s.length, static_cast<int32_t>(sentence_split::kWorkBufferSize));
}

TEST_F(SplitSentencesTest, LongTextsWorkInTheCallersCapacity) {
  std::string pieces = "0";
  // 1100 pairs make 2201 bytes, past kLongInput, so the caller's capacity is used instead.
  for (int i = 0; i < 1100; ++i) pieces += "a\t";
  ASSERT_GT(pieces.size(), sentence_split::kLongInput);
  Split s = SplitText(pieces, 20000);
  EXPECT_EQ(0, s.result);
  // Each "a" becomes a four-byte piece, " Pa\n" for the first and " Sa\n" after a tab: 1100 × 4
  // bytes plus the NUL.
  EXPECT_EQ(1100 * 4 + 1, s.length);
  EXPECT_EQ(" Pa\n Sa\n", s.text.substr(0, 8));

  // A capacity of only 2202 bytes, one more than the input, cannot hold the 4401-byte output, so
  // this split is cut.
  Split cut = SplitText(pieces, static_cast<int32_t>(pieces.size() + 1));
  EXPECT_EQ(1, cut.result);
  EXPECT_LE(cut.length, static_cast<int32_t>(pieces.size() + 1));
}

// The texts of the pieces of a split, without their type letters.
std::vector<std::string> PieceTexts(const std::string& split) {
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at < split.size()) {
    size_t end = split.find('\n', at);
    if (end == std::string::npos) end = split.size();
    pieces.push_back(split.substr(at + 2, end - at - 2));
    at = end + 1;
  }
  return pieces;
}

// No piece grows past what the engine translates as one text: a long list
// with no sentence end is cut after a comma once it is long, a long run of
// words at a blank, and a run with no blank before the longest piece; the
// pieces hold the whole text.
TEST_F(SplitSentencesTest, LongPiecesAreCutAtASoundPlace) {
  std::string list;
  for (int i = 0; i < 300; ++i) list += "src/part" + std::to_string(i) + ".c, ";
  list += "src/last.c";
  std::string words;
  for (int i = 0; i < 500; ++i) words += "word ";
  words += "end";
  const std::string run(5000, 'a');
  struct Case {
    const std::string& text;
    const char* joint;  // between pieces: the blank where it was cut, or none
  };
  // The list and the word run are cut at a blank that no piece keeps, so they are rejoined with a
  // blank. The run of 5000 'a' has no blank and is rejoined directly, which checks that no byte is
  // lost.
  for (const Case& c : {Case{list, " "}, Case{words, " "}, Case{run, ""}}) {
    SCOPED_TRACE(c.text.substr(0, 20));
    Split s = SplitText("0" + c.text, 40000);
    ASSERT_EQ(0, s.result);
    std::vector<std::string> pieces = PieceTexts(s.text);
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string& piece : pieces) {
      // Every piece is bounded both in bytes and in words, where words are counted as blanks plus
      // one.
      EXPECT_LE(piece.size(), sentence_split::kLongestPiece);
      EXPECT_LE(std::count(piece.begin(), piece.end(), ' ') + 1,
                sentence_split::kPieceWords);
      joined += (joined.empty() ? "" : c.joint) + piece;
    }
    EXPECT_EQ(c.text, joined);
  }
  // The list is cut after a comma, once it is long.
  std::vector<std::string> pieces = PieceTexts(SplitText("0" + list, 40000).text);
  // The first cut of the file list lands just after a comma, and only once the piece has reached
  // kPieceCutFrom bytes.
  EXPECT_EQ(',', pieces[0].back());
  EXPECT_GE(pieces[0].size(), sentence_split::kPieceCutFrom);
  // A list of short words, once it has many.
  std::string letters;
  for (int i = 0; i < 300; ++i) letters += "x, ";
  // Each "x, " is a tiny comma-ended word. The cut comes after exactly kPieceCommaWords of them,
  // leaving the rest and "y" as a second piece.
  pieces = PieceTexts(SplitText("0" + letters + "y", 40000).text);
  ASSERT_EQ(2u, pieces.size());
  EXPECT_EQ(sentence_split::kPieceCommaWords,
            std::count(pieces[0].begin(), pieces[0].end(), ' ') + 1);
  // A text that is not long is one piece.
  EXPECT_EQ(" Pa, b, c\n", SplitText("0a, b, c").text);
}

// The caller keeps its text when the long input's buffer cannot be had, and
// the next call splits it as usual.
TEST_F(SplitSentencesTest, AllocationFailureLeavesTheTextAsItWas) {
  // 3001 bytes is more than kLongInput (2201 bytes was already past it), so the split needs the
  // long input's buffer.
  std::string in = "0" + std::string(3000, 'a');
  sentence_split::FailNextAllocationForTesting();
  Split s = SplitText(in, 4000);
  EXPECT_EQ(status::kNoMemory, s.result);
  EXPECT_EQ(0, s.length);
  // On kNoMemory the reported length is 0 and the buffer still holds the input byte for byte.
  EXPECT_EQ(in, s.text);
  // The forced failure applies to one call only, so this split proceeds and rewrites the text.
  Split again = SplitText(in, 8000);
  EXPECT_EQ(0, again.result);
  EXPECT_GT(again.length, 3000);
  EXPECT_NE(in, again.text);
}

TEST_F(SplitSentencesTest, BadArgumentsAndUnterminatedText) {
  char buffer[8] = "0Hello";
  int32_t length = 99;
  // A capacity of 0 is rejected, and the out-length is still set, to 0.
  EXPECT_EQ(status::kBadArgument, SplitSentences(buffer, 0, &length));
  EXPECT_EQ(0, length);

  // No NUL within the capacity: the text ends at its last byte, and the
  // output, longer than the text, is cut to the capacity.
  char full[12];
  // Twelve bytes with no NUL: a leading '0' and eleven 'a'.
  std::memset(full, 'a', sizeof full);
  full[0] = '0';
  // The output does not fit, so result is 1. The cut text " Paaaa\n" is 7 characters, and its
  // reported length is 8 with the NUL.
  EXPECT_EQ(1, SplitSentences(full, sizeof full, &length));
  EXPECT_STREQ(" Paaaa\n", full);
  EXPECT_EQ(8, length);
}

}  // namespace
