/*
 * Tests MakeInflectedForm, which rewrites a word in place into one of its forms and reads its code
 * pattern and irregular forms through cursors it may advance. Make wraps a single call with fresh
 * cursors. One table pins the spelling rules' output and result for each part of speech and form.
 * The other tests cover cursors shared across calls, and the refusals.
 */
#include "client/dictionary/entries/inflected_forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Made {
  int result;
  std::string form;
};

// Copies |word| into a zeroed 512-byte buffer, so test words must stay shorter than that. The call
// gets pointers to local copies of |pattern| and |irregular|, so a cursor's advance never reaches
// the caller.
Made Make(const char* word, int pos, int form, const char* pattern = "*",
          const char* irregular = "") {
  char buffer[512] = {};
  std::strcpy(buffer, word);
  const int result =
      MakeInflectedForm(buffer, sizeof buffer, pos, form, &pattern, &irregular);
  return {result, buffer};
}

struct FormCase {
  const char* word;
  int pos;
  int form;
  int result;
  const char* made;
};

// The spelling rules, by part of speech and form, with the result each gives.
constexpr FormCase kRuleCases[] = {
    {"datum", kFormNoun, 0, 1, "data"},
    {"woman", kFormNoun, 0, 1, "women"},
    {"axis", kFormNoun, 0, 1, "axes"},
    {"knife", kFormNoun, 0, 1, "knives"},
    {"leaf", kFormNoun, 0, 1, "leaves"},
    {"city", kFormNoun, 0, 1, "cities"},
    {"day", kFormNoun, 0, 1, "days"},
    {"box", kFormNoun, 0, 1, "boxes"},
    {"x", kFormNoun, 0, 1, "x's"},
    {"child", kFormUnit, 0, 1, "childs"},
    {"stop", kFormVerb, 1, 15, "stopped"},
    {"stop", kFormVerb, 4, 24, "stopping"},
    {"visit", kFormVerb, 2, 18, "visited"},
    {"prefer", kFormVerb, 1, 15, "preferred"},
    {"prefer", kFormVerb, 4, 24, "preferring"},
    {"die", kFormVerb, 1, 15, "died"},
    {"die", kFormVerb, 4, 24, "dying"},
    {"panic", kFormVerb, 1, 15, "panicked"},
    {"panic", kFormVerb, 4, 24, "panicking"},
    {"cry", kFormVerb, 3, 12, "cries"},
    {"frobnicate", kFormVerb, 1, 15, "frobnicated"},
    {"frobnicate", kFormVerb, 4, 24, "frobnicating"},
    {"big", kFormAdjective, 1, 4, "bigger"},
    {"big", kFormAdjective, 2, 5, "biggest"},
    {"happy", kFormAdjective, 2, 5, "happiest"},
    {"basic", kFormAdjective, 1, 4, "basic"},
    {"beautiful", kFormAdjective, 1, 4, "beautiful"},
    {"fast", kFormAdverb, 1, 7, "faster"},
    {"fast", kFormAdverb, 2, 8, "fastest"},
    {"SHOP", kFormVerb, 1, 15, "SHOPed"},
};

// Each case runs with the default "*" pattern and no irregular forms, so only the rules decide.
// The result differs by form: a verb's form 1 gives 15, for instance, and its form 4 gives 24.
TEST(MakeInflectedFormTest, TheSpellingRulesMakeEachForm) {
  for (const FormCase& c : kRuleCases) {
    const Made made = Make(c.word, c.pos, c.form);
    EXPECT_EQ(c.result, made.result) << c.word << " " << c.pos << "/" << c.form;
    EXPECT_EQ(c.made, made.form) << c.word << " " << c.pos << "/" << c.form;
  }
}

// The same two cursors serve all four calls. Each call takes one code from "9904", and a 9 takes
// the next comma-separated irregular form, so form 1 gives "ran" and form 2 gives "run". After
// form 4 the pattern cursor has reached its end. The word is reset to "run" before each call.
TEST(MakeInflectedFormTest, CodesAndIrregularFormsTakeTheirTurnsFromTheCursors) {
  const char* pattern = "9904";
  const char* irregular = "ran,run";
  const char* const expected[] = {"ran", "run", "runs", "running"};
  for (int form = 1; form <= 4; ++form) {
    char word[64] = "run";
    ASSERT_GT(MakeInflectedForm(word, sizeof word, kFormVerb, form, &pattern, &irregular),
              0);
    EXPECT_STREQ(expected[form - 1], word);
  }
  EXPECT_STREQ("", pattern);
}

// An empty word is refused with -10007 even for part of speech 28. An unknown part of speech (12)
// or form (5) gives -10000 instead.
TEST(MakeInflectedFormTest, RefusesWhatItCannotMake) {
  EXPECT_EQ(-10007, Make("", kFormNoun, 0).result);
  EXPECT_EQ(-10007, Make("", kFormVerb, 1).result);
  EXPECT_EQ(-10007, Make("", 28, 0).result);
  EXPECT_EQ(-10000, Make("dog", 12, 0).result);
  EXPECT_EQ(-10000, Make("dog", kFormVerb, 5).result);
  // A "9" with no irregular form left, and a third person by code 5.
  EXPECT_EQ(-10007, Make("go", kFormVerb, 1, "9", "").result);
  EXPECT_EQ(-10007, Make("go", kFormVerb, 3, "5").result);
  // Parts of speech without forms leave the word alone.
  const Made conjunction = Make("and", 27, 0);
  EXPECT_EQ(127, conjunction.result);
  EXPECT_EQ("and", conjunction.form);
  // A form that does not fit the buffer is refused, never written past it.
  char small[6] = "knife";
  const char* pattern = "*";
  const char* irregular = "";
  EXPECT_LT(MakeInflectedForm(small, sizeof small, kFormNoun, 0, &pattern, &irregular),
            0);
}

}  // namespace
