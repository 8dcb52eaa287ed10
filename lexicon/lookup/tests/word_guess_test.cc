#include "lexicon/lookup/word_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/tests/synth_fixture.h"

namespace {

using TagList = std::vector<std::string>;

class WordGuessTest : public synth_fixture::SynthTest {
 protected:
  // The guesses of |token| standing alone, mid-sentence.
  std::vector<std::string> Guess(const std::string& token, int32_t mode = kModeFallback,
                                 uint16_t flags = 0) {
    list_.used = 0;
    TokenSpan span =
        Span("x " + token + " y", 2, static_cast<int>(token.size()), flags, mode);
    Status added = UnknownWordEntries(text(), &span, &list_);
    EXPECT_EQ(Count(), added);
    return Tags();
  }
};

TEST_F(WordGuessTest, ByShape) {
  struct Case {
    std::string token;
    TagList tags;
  };
  const std::vector<Case> cases = {
      {"1234", {"+numc", "-nouc"}},      {"12kg", {"+numc", " uex", "-nouc"}},
      {"A380", {"+namc", "-nouc"}},      {"R&D", {"+namc", "=nouc"}},
      {"qux", {"+untc", "@nouc"}},       {"blorp", {"+nouc", "=adj", "=av1"}},
      {std::string(32, 'q'), {" nouc"}}, {"Zorbo", {"+namc", "=nouc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.tags, Guess(c.token));
  }
}

TEST_F(WordGuessTest, ByEnding) {
  struct Case {
    const char* token;
    TagList tags;
  };
  const std::vector<Case> cases = {
      {"blorping", {" rt1", " gt1s", " ri1", " gi1s", "-no3s"}},
      {"blorpize", {" it1", " vt1p", "&ii1", "&vi1p", "=nouc"}},
      {"blorply", {"!av1", "@adj", "%it1", "-vt1p", "=nouc"}},
      {"blorpable", {" adj", "-nous"}},
      {"blorpance", {" nous", "&it1", "&vt1p", "-ii1", "-vi1p"}},
      {"blorpies", {" noup", "-vt1s", "-vi1s"}},
      {"blorped", {" vt1c", " pt1", " vi1c", " pi1", " ad1", "-no6c"}},
      {"blorpest", {" adj", "@av1", "%no6s", "-vt1p", "-it1", "-vi1p", "-ii1"}},
      {"blorpate", {" vt1p", " it1", "&vi1p", "&ii1", "%adj", "=nous"}},
      {"blorpant", {"+adj", "%vt1p", "%it1", "-vi1p", "-ii1", "-nouc"}},
      {"blorpan", {" nous", "&adj"}},
      // The ending must be shorter than the word: "ing" alone is a short word.
      {"ing", {"+untc", "@nouc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.tags, Guess(c.token));
  }
}

TEST_F(WordGuessTest, CapitalizedWordMidSentence) {
  // Case mode 0: the first ending table, else a name; the second table is
  // not tried.
  EXPECT_EQ((TagList{" rt1", " gt1s", " ri1", " gi1s", "-no3s"}), Guess("Blorping"));
  EXPECT_EQ((TagList{"+namc", "=nouc"}), Guess("Blorpate"));
  // The first word of a sentence in folded case: read as a lower-case word.
  KeyCaseMode = 1;
  EXPECT_EQ((TagList{" vt1p", " it1", "&vi1p", "&ii1", "%adj", "=nous"}),
            Guess("Blorpate", kModeFallback, kTokenFirstWord));
  // Inside the sentence a capital still makes a name, in any case mode;
  // folding every capital, whatever its ending.
  KeyCaseMode = 2;
  EXPECT_EQ((TagList{"+namc", "=nouc"}), Guess("Blorpate"));
  EXPECT_EQ((TagList{"+namc", "=nouc"}), Guess("BLORPATE"));
  EXPECT_EQ((TagList{"+namc", "=nouc"}), Guess("Blorpinger"));
}

TEST_F(WordGuessTest, NameInsideSentenceIsMarked) {
  struct Case {
    const char* token;
    uint16_t flags;
    bool name;
  };
  const Case cases[] = {
      {"Kowalczyk", 0, true},
      {"GNUTLS", 0, true},
      {"Kowalczyk", kTokenFirstWord, false},  // a capital that opens a sentence
      {"Blorping", 0, false},                 // read by its ending
      {"kowalczyk", 0, false},
      {"Zorbo2", 0, false},
      {"Micha\xA9\xA9", 0, true},  // a Latin letter of CP949 beyond ASCII
      {"Bj\xA9\xAArn", kTokenFirstWord, true},
      {"Zor\xA1\xE0"
       "bo",
       0, false},  // a mark that is no letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    Guess(c.token, kModeFallback, c.flags);
    ASSERT_GT(Count(), 0);
    for (int i = 0; i < Count(); ++i) {
      EXPECT_EQ(c.name, (At(i).flags & kTokenProperName) != 0);
      EXPECT_NE(0, At(i).flags & kTokenSynthesized);
    }
  }
}

// At the head a capital says nothing, but one before another capitalised
// word begins a name, and so does a capitalised word alone in brackets (a
// credit's name, wherever the brackets stand), one alone in its sentence
// and one with capitals inside.
TEST_F(WordGuessTest, AtTheHeadACapitalBeforeAnotherBeginsAName) {
  KeyCaseMode = 1;
  struct Case {
    const char* text;
    int start;
    int length;
    bool name;
  };
  const Case cases[] = {
      {"Wouter Verhelst fixed it", 0, 6, true},
      {"Junio C Hamano", 0, 5, true},
      {"Wouter fixed it", 0, 6, false},   // a small letter after it
      {"Blorping Foo", 0, 8, true},       // a name whatever its ending
      {"Wouter  Verhelst", 0, 6, false},  // not right after one blank
      // Capitals inside a word no dictionary holds: an identifier's or an
      // acronym's, a name at the head too.
      {"GVariant has a type", 0, 8, true},
      {"OAuth is used", 0, 5, true},
      {"WOUTER VERHELST", 0, 6, true},
      {"Gvariant has a type", 0, 8, false},
      {"GVar1ant has a type", 0, 8, false},  // a digit: the shape readers' token
      // Alone in its sentence, a name by itself (a signature line), unless
      // its ending makes it a word ("Blorpified": a change log's verb).
      {"Bristow", 0, 7, true},
      {"  Bristow.", 2, 7, true},
      {"Blorpified.", 0, 10, false},
      {"- Bristow", 2, 7, false},
      {"(Ed)", 1, 2, true},
      {"zip.c (Ed)", 7, 2, true},
      {"[Matthias]", 1, 8, true},
      {"(Blorping it)", 1, 8, false},  // more than the word in the brackets
      {"(Blorping]", 1, 8, false},     // brackets that do not match
      {"(blorping)", 1, 8, false},     // no capital
      // Latin letters that no English word holds: a name at the head too.
      {"Micha\xA9\xA9 Kiedrowicz fixed it", 0, 7, true},
      {"\xA8\xA1var fixed it", 0, 5, true},
      {"bj\xA9\xAArn fixed it", 0, 6, false},  // no capital
      // Right after an initial, the surname it opens.
      {"J.T. Conklin fixed it", 5, 7, true},
      {"Bruno P. Kinoshita, Gary Gregory.", 9, 9, true},
      {"This is A. Blorped it", 11, 7, true},
      {"Fix it. Blorping", 8, 8, false},  // a sentence's end, not an initial
      {"PR. Blorping", 4, 8, false},      // two capitals are no initial
      // Before a comma: a name of a list of credits.
      {"Onno, Lee Burton", 0, 4, true},
      {"Blorping, it works", 0, 8, false},  // its ending makes it a word
      {"Onno said so", 0, 4, false},
      // A credit in brackets that a line or an abbreviation broke: the name
      // before its closing bracket, or after its opening one at the end.
      {"Lukyanov).", 0, 8, true},
      {"Spieler]", 0, 7, true},
      {"It works on MinGW [Chr.", 19, 3, true},
      {"It works on MinGW (Ed", 19, 2, true},
      {"[Chr. said so", 1, 3, false},   // the sentence goes on
      {"It works: Chr", 10, 3, false},  // no bracket right before
      // A nickname between the first name and the surname.
      {"John (J5) Palmieri", 0, 4, true},
      {"Simon 'corecode' Schubert fixed it", 0, 5, true},
      {"John (J5) fixed it", 0, 4, false},
      {"John (a b) Palmieri", 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    list_.used = 0;
    TokenSpan span = Span(c.text, c.start, c.length, kTokenFirstWord, kModeFallback);
    ASSERT_GT(UnknownWordEntries(text(), &span, &list_), 0);
    EXPECT_EQ(c.name, (At(0).flags & kTokenProperName) != 0);
    if (c.name) EXPECT_EQ((TagList{"+namc", "=nouc"}), Tags());
  }
}

TEST_F(WordGuessTest, TranslationIsTheWord) {
  Guess("blorping");
  EXPECT_EQ("blorping", Translation(At(0)));
  EXPECT_EQ(kSourceGuessed, At(0).sourceKind);
  EXPECT_EQ(0x100, At(0).flags);
  Guess("1234");
  EXPECT_EQ(kSourceSynthesized, At(0).sourceKind);
}

TEST_F(WordGuessTest, LearnedWordClassDecides) {
  auto mode = [](int word_class) {
    return kModeFallback | 0x200 | word_class << kModeLearnedClassShift;
  };
  EXPECT_EQ((TagList{" vt1p", " it1", " vi1p", " ii1"}), Guess("blorpable", mode(0)));
  EXPECT_EQ((TagList{" adj"}), Guess("blorping", mode(2)));
  EXPECT_EQ((TagList{" av1"}), Guess("blorping", mode(3)));
  EXPECT_EQ((TagList{" no3c"}), Guess("blorping", mode(4)));
  // Another class: the word's own guesses.
  EXPECT_EQ((TagList{" rt1", " gt1s", " ri1", " gi1s", "-no3s"}),
            Guess("blorping", mode(5)));
}

TEST_F(WordGuessTest, EditedWordIsANoun) {
  TokenSpan span = Span("a zork b", 2, 4, kTokenEditedWord);
  ASSERT_EQ(1, EditedWordEntry(text(), &span, &list_));
  EXPECT_EQ("!nouc", Tag(At(0)));
  EXPECT_EQ("zork", Translation(At(0)));
  span = Span("a zork b", 2, 4, 0);
  EXPECT_EQ(0, EditedWordEntry(text(), &span, &list_));
}

// A comparison kept as written is also the condition of a clause (cnd), so
// that "when x == 0" is a clause; an expression that compares nothing is a
// noun alone.
TEST_F(WordGuessTest, EditedComparisonIsAlsoACondition) {
  TokenSpan span = Span("if x == 0 then", 3, 6, kTokenEditedWord);
  ASSERT_EQ(2, EditedWordEntry(text(), &span, &list_));
  EXPECT_EQ("!nouc", Tag(At(0)));
  EXPECT_EQ(" cnd", Tag(At(1)));
  EXPECT_EQ("x == 0", Translation(At(1)));
  list_.used = 0;
  span = Span("set x = y + 1 now", 4, 9, kTokenEditedWord);
  ASSERT_EQ(1, EditedWordEntry(text(), &span, &list_));
  EXPECT_EQ("!nouc", Tag(At(0)));
}

TEST_F(WordGuessTest, PartGuesses) {
  TokenSpan span = Span("well-blorping", 5, 8);
  ASSERT_EQ(5, GuessPartByEnding(text(), &span, &list_));
  EXPECT_EQ(" rt1", Tag(At(0)));
  EXPECT_EQ(5, At(0).start);
  EXPECT_EQ(8, At(0).length);
  list_.used = 0;
  span = Span("and/zz", 3, 3);
  ASSERT_EQ(1, GuessPartAsNoun(text(), &span, &list_));
  EXPECT_EQ("=nouc", Tag(At(0)));
  EXPECT_EQ("/zz", Translation(At(0)));
}

}  // namespace
