/*
 * Tests the vorn sentence splitter at three levels. The lowest checks whether a period ends a
 * sentence, given the word and what follows it. The next checks how long a leading list label is.
 * The top runs SplitSentences over whole inputs and compares the rewritten buffer. The Ends and
 * SplitText helpers adapt plain strings to the pointer-and-length calls. The VornSplitter fixture
 * resets the splitter, its sepaword list and patent mode around each test and each table case,
 * because these settings outlive a single call.
 */
#include "client/web/page_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text/sentence_split.h"
#include "engine/text/split_rules.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

// |text| is "word next...": the period-ended word, a blank, what follows.
bool Ends(const std::string& text) {
  // The word runs up to the first blank, so its length is that blank's index; with no blank the
  // whole text is the word.
  size_t blank = text.find(' ');
  if (blank == std::string::npos) blank = text.size();
  // next skips the blank. With no blank it points at the terminating NUL, so for "end." the length
  // is 4 and next is the empty string.
  const char* next =
      blank < text.size() ? text.c_str() + blank + 1 : text.c_str() + blank;
  return vorn_split::EndsSentence(text.c_str(), static_cast<int32_t>(blank), next);
}

TEST(VornSentenceEnd, AbbreviationsAndShapes) {
  struct Case {
    const char* text;
    bool end;
  } cases[] = {
      {"Dr. Smith", false},     {"Mr. Smith", false},   {"No. Five", true},
      {"No. 5", false},         {"Hi. 5", true},        {"Hi. There", true},
      {"Hi. there", false},     {"approx. Ten", false}, {"tel. Call", false},
      {"cf. Smith", false},     {"etc. The", true},     {"U.S. Army", false},
      {"Ph.D. Student", false}, {"Hello. World", true}, {"Smith. 5", false},
      {"10. Next", true},       {"(a). Next", true},    {"A. Smith", false},
      {"x. Next", true},        {"Jan. First", false},  {"Jun. The", false},
      {"May. The", true},       {"i.e. The", false},    {"... X", false},
      {"end.", true},           {"word. ", true},       {"\"Go.\" He", true},
      {"\"Go.\" he", false},    {"(Mrs.) Smith", true}, {"vol. Two", false},
  };
  // Each case pairs a period-ended word and its follower with the expected verdict; the text is
  // streamed so a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(c.end, Ends(c.text)) << c.text;
}

// The engine's rules hold in pages too: an abbreviation before a number and
// a name's initials before a word that opens no sentence end nothing; before
// a word that opens sentences the initials' period ends one.
TEST(VornSentenceEnd, SharesTheEnginesAbbreviationsAndInitials) {
  struct Case {
    const char* text;
    bool end;
  } cases[] = {
      {"approx. 10", false}, {"incl. 5", false},     {"etc. 3", false},
      {"resp. 2", false},    {"H.J. Lu", false},     {"J.R.R. Tolkien", false},
      {"U.S. Army", false},  {"U.S. Then", true},    {"H.J. The", true},
      {"Smith. 5", false},   {"approx. Ten", false}, {"done. 5", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.end, Ends(c.text)) << c.text;
}

TEST(VornSentenceEnd, NumberBeforeAWordIsNoEndOnlyAfterASpace) {
  // At a line end the character after the word is the line's end, no space.
  std::string text = "Report.\n5 more";
  // Length 7 covers "Report."; next points at '5', which follows a newline rather than a blank,
  // and the period still ends the sentence.
  EXPECT_TRUE(vorn_split::EndsSentence(text.c_str(), 7, text.c_str() + 8));
}

TEST(VornListMarker, Shapes) {
  struct Case {
    std::string text;
    int32_t length;
    bool digit_period;
  } cases[] = {
      {"1. First", 2, true},
      {"1.a word", 2, true},
      {"1.5 million people", 0, false},
      {"1.Introduction to it", 2, true},
      {"a) item", 2, false},
      {"(iv) item", 4, false},
      {"- item", 1, false},
      {"-- item", 2, false},
      {"-5 degrees", 0, false},
      {Cp949("―― 항목"), 4, false},
      {Cp949("―항목"), 0, false},
      {Cp949("――항목"), 4, false},
      {"Note: read this", 5, false},
      {"Step-2: go", 7, false},
      {": alone", 1, false},
      {"http://x.test", 0, false},
      {"Plain words", 0, false},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of the expected value, so the check below passes only if
    // LeadingLabel actually writes it.
    bool digit_period = !c.digit_period;
    EXPECT_EQ(c.length, vorn_split::LeadingLabel(c.text.c_str(), &digit_period))
        << c.text;
    // The flag is only checked when a label was found; for a length of 0 its value is not
    // asserted.
    if (c.length > 0) {
      EXPECT_EQ(c.digit_period, digit_period) << c.text;
    }
  }
}

}  // namespace

namespace {

// result is what SplitSentences returned; text is the buffer after the call, read up to its first
// NUL.
struct Split {
  int32_t result = 0;
  std::string text;
};

// The input is copied into a zero-filled buffer of size bytes, cut to fit, and split in place. The
// returned text is whatever precedes the first NUL afterwards. The length out-value is not
// examined.
Split SplitText(const std::string& input, int32_t size = 8192) {
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  std::memcpy(buffer.data(), input.data(), std::min(input.size(), buffer.size()));
  Split s;
  int32_t length = 0;
  s.result = vorn_split::SplitSentences(buffer.data(), size, &length);
  s.text.assign(buffer.data(), std::strlen(buffer.data()));
  return s;
}

class VornSplitter : public ::testing::Test {
 protected:
  // The call with no buffer comes first, then the sepaword list and patent mode are set, giving
  // every test and case the same starting state. TearDown repeats it so patent mode switched on in
  // one test does not leak into the next.
  void SetUp() override {
    vorn_split::SplitSentences(nullptr, 0, nullptr);
    vorn_split::LoadSepaWords("0%define sepaword%");
    vorn_split::SetPatentMode(false);
  }
  void TearDown() override { SetUp(); }
};

// A line long enough never to count as short.
const std::string kLong =
    "This line of text is long enough that it never counts as a short one";

// Inputs mark each line with a leading '0'. Outputs begin each sentence with a two-character tag
// such as " P", "LP" or "iP", and continuation sentences with two blanks, each ending in a
// newline.
TEST_F(VornSplitter, WhereItDiffersFromTheEngine) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"abbreviations", "0Mr. Smith came. No. Five left. No. 5 stayed.",
       " PMr. Smith came.\n  No.\n  Five left.\n  No. 5 stayed.\n"},
      {"lower-case abbreviations", "0It is approx. Ten, cf. Smith, etc. The end.",
       " PIt is approx. Ten, cf. Smith, etc.\n  The end.\n"},
      {"lone high byte is a blank", "0word\xFFnext one \xB0.", " Pword next one .\n"},
      {"quote after a question mark", "0He asked \"why?\" and left.",
       " PHe asked \"why?\"\n  and left.\n"},
      {"period before an inline tag", "0See Mr. \\[<b>\\]Smith\\[</b>\\] today.",
       " PSee Mr.\n  \\[<b>\\]Smith\\[</b>\\] today.\n"},
      {"rule of stars", "0" + kLong + " ****", " P" + kLong + "\n  ****\n"},
      {"stars inside text", "0" + kLong + " *a* b.", " P" + kLong + " *a* b.\n"},
      {"numbers and an entity", "0\\[&#169;\\] 1999", "iP&#169; 1999\n"},
      {"letter stuck to a number",
       "01.a word that follows here and goes on for a long while.",
       "LP1. a word that follows here and goes on for a long while.\n"},
      {"label ended by a colon",
       "0Note: read the manual before you begin to work with it.",
       "LPNote: read the manual before you begin to work with it.\n"},
      {"label before a break", "0Note: \\|read the manual.",
       " PNote:\n  read the manual.\n"},
      {"short line without a mark joins", "0Short line here\n0next one.",
       " PShort line here next one.\n"},
      {"short line with a mark stays", "0Short line here:\n0next one.",
       " PShort line here:\n  next one.\n"},
  };
  for (const Case& c : cases) {
    // Resetting per case keeps one row's state, such as a pending short line, from reaching the
    // next row.
    SetUp();
    EXPECT_EQ(c.out, SplitText(c.in).text) << c.name;
  }
}

TEST_F(VornSplitter, InitialsAndAbbreviationsSplitAsInTheEngine) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"0The linker was written by H.J. Lu and others.",
       " PThe linker was written by H.J. Lu and others.\n"},
      {"0The book is by J.R.R. Tolkien in this edition.",
       " PThe book is by J.R.R. Tolkien in this edition.\n"},
      {"0The copy takes approx. 10 minutes, incl. 2 for the check.",
       " PThe copy takes approx. 10 minutes, incl. 2 for the check.\n"},
      {"0He lived in the U.S. Then he came back here.",
       " PHe lived in the U.S.\n  Then he came back here.\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(c.out, SplitText(c.in).text) << c.in;
  }
}

// Order matters here: the engine's rules are installed and its own ::SplitSentences runs first,
// keeping the quote with "and left.". The SplitText call afterwards must still split after the
// quote, showing that vorn's splitter puts back its own rules rather than inheriting the engine's.
TEST_F(VornSplitter, EngineRulesStayTheEnginesInItsOwnProcess) {
  // The engine's splitter, under its own rules, keeps the quote with the
  // text after it; vorn's installs its rules again at each call.
  SetSplitRules(kEngineSplitRules);
  std::vector<char> buffer(256, '\0');
  std::string in = "0He asked \"why?\" and left.";
  std::memcpy(buffer.data(), in.data(), in.size());
  int32_t length = 0;
  ::SplitSentences(buffer.data(), 256, &length);
  EXPECT_STREQ(" PHe asked \"why?\" and left.\n", buffer.data());
  EXPECT_EQ(" PHe asked \"why?\"\n  and left.\n", SplitText(in).text);
}

TEST_F(VornSplitter, ClaimStateLooksForEveryMarker) {
  // With patent mode on, each numbered or lettered claim line is expected to carry an "L" tag
  // followed by a blank before its label.
  vorn_split::SetPatentMode(true);
  std::string out = SplitText(
                        "0What is claimed is:\n"
                        "01. A device comprising a part that is long enough for a line,\n"
                        "0(a) a first part that is also long enough to be a line, and\n"
                        "0(b) a second part.")
                        .text;
  EXPECT_NE(std::string::npos, out.find("L 1. A device")) << out;
  EXPECT_NE(std::string::npos, out.find("L (a) a first part")) << out;
  EXPECT_NE(std::string::npos, out.find("L (b) a second part.")) << out;
}

}  // namespace
