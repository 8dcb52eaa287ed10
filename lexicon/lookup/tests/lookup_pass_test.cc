#include "lexicon/lookup/lookup_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/lookup/tests/lookup_fixture.h"
#include "lexicon/lookup/token_span.h"

namespace {

using lookup_fixture::LookUpTest;
using Texts = std::vector<std::string>;

class LookUpPassTest : public LookUpTest {
 protected:
  // Loads the symbols with the feature COMPUTING and gives the fixture's
  // words with a name, a noun with a sense of computing and two plain nouns
  // beside them, for the tests of words joined by a hyphen.
  std::vector<std::vector<std::string>> HyphenWords() {
    FreeSymbolTable();
    dict_fixture::WriteFile(symbols_,
                            std::string("COMPUTING 40\n") + dict_fixture::kSymbols);
    EXPECT_EQ(0, LoadSymbolTable(symbols_.c_str()));
    auto words = lookup_fixture::FixtureWords();
    words.push_back({"BSD", " nams:::: {BSD}"});
    words.push_back({"file", " nouc:::: {서류철}", " nouc:::COMPUTING: {파일}"});
    words.push_back({"tree", " nouc:::: {나무}"});
    words.push_back({"licence", " nouc:::: {라이선스}"});
    return words;
  }
};

TEST_F(LookUpPassTest, QuotesAroundAWordAndTheFinalPeriod) {
  ASSERT_EQ(5, LookUp("He said \"yes\"."));
  EXPECT_EQ((Texts{"He/prnc", "said/vt1c", "\"/sym", "yes/int", "./per"}), Shown());
  EXPECT_EQ(0, start_);
  EXPECT_EQ(0, length_);
  // The first word and the word after the opening quote have their first
  // letter folded; the quote itself does not.
  EXPECT_EQ(kTokenFirstWord, readings_[0].flags);
  EXPECT_EQ(0, readings_[1].flags);
  EXPECT_EQ(0, readings_[2].flags);
  EXPECT_EQ(kTokenFirstWord, readings_[3].flags);
  EXPECT_EQ("예", Translation(readings_[3]));
}

TEST_F(LookUpPassTest, APluralPossessiveOnlyWhileNoSingleQuoteIsOpen) {
  ASSERT_EQ(4, LookUp("The dogs' bone."));
  EXPECT_EQ((Texts{"The/det", "dogs'/noup", "bone/nouc", "./per"}), Shown());
  EXPECT_EQ(kReadingPluralPossessive, readings_[1].flags & kReadingPluralPossessive);

  // 'Tis opens a single quote: the "'" after dogs closes it instead.
  ASSERT_EQ(6, LookUp("'Tis the dogs' bone."));
  EXPECT_EQ((Texts{"'/sym", "Tis/vi1s", "the/det", "dogs/noup", "bone/nouc", "./per"}),
            Shown());
  EXPECT_EQ(0, readings_[3].flags & kReadingPluralPossessive);
  EXPECT_EQ(kTokenFirstWord, readings_[1].flags);
}

// Two apostrophes close a double quote opened by two backticks: the word
// in s before them is no plural possessive (``as is'', ``the dogs'').
TEST_F(LookUpPassTest, TwoApostrophesAfterSCloseAQuote) {
  ASSERT_LT(0, LookUp("He said ``the dogs''."));
  const Texts shown = Shown();
  EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), "dogs/noup"));
  for (int32_t i = 0; i < count_; ++i) {
    EXPECT_EQ(0, readings_[i].flags & kReadingPluralPossessive) << shown[i];
    EXPECT_NE(0u, shown[i].rfind("dogs'", 0)) << shown[i];
  }
}

// Typographic quotes and apostrophes read as their ASCII twins: the same
// readings with the same flags, each over the user's own bytes.
TEST_F(LookUpPassTest, TypographicQuotesReadAsTheirAsciiTwins) {
  struct Row {
    const char* ascii;
    const char* typographic;
  };
  const Row rows[] = {
      {"He said \"yes\".", "He said \u201Cyes\u201D."},
      {"He said 'yes'.", "He said \u2018yes\u2019."},
      {"The dogs' bone.", "The dogs\u2019 bone."},
      {"'Tis the dogs' bone.", "\u2018Tis the dogs\u2019 bone."},
      {"John's bone", "John\u2019s bone"},
      {"\"John's\" bone", "\u201CJohn\u2019s\u201D bone"},
  };
  // The reading's text with the typographic quotes written in ASCII.
  auto ascii = [](std::string shown) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\u2018", "'"},
                                   {"\u2019", "'"},
                                   {"\u201C", "\""},
                                   {"\u201D", "\""}})
      for (size_t at; (at = shown.find(from)) != std::string::npos;)
        shown.replace(at, from.size(), to);
    return shown;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ascii);
    Status expected_count = LookUp(row.ascii);
    ASSERT_GT(expected_count, 0);
    Texts expected = Shown();
    std::vector<uint16_t> expected_flags;
    for (int32_t i = 0; i < count_; ++i) expected_flags.push_back(readings_[i].flags);

    ASSERT_EQ(expected_count, LookUp(row.typographic));
    // Every reading lies on whole characters of the user's text (0xA1 is
    // only a quote's first byte here).
    for (int32_t i = 0; i < count_; ++i) {
      int32_t start = readings_[i].start;
      int32_t end = start + readings_[i].length;
      ASSERT_LE(end, static_cast<int32_t>(text_.size()));
      for (int32_t edge : {start, end})
        ASSERT_FALSE(edge > 0 && static_cast<unsigned char>(text_[edge - 1]) == 0xA1)
            << "reading " << i << " splits a quote";
    }
    Texts shown = Shown();
    std::transform(shown.begin(), shown.end(), shown.begin(), ascii);
    EXPECT_EQ(expected, shown);
    std::vector<uint16_t> flags;
    for (int32_t i = 0; i < count_; ++i) flags.push_back(readings_[i].flags);
    EXPECT_EQ(expected_flags, flags);
  }
}

TEST_F(LookUpPassTest, APossessiveSCopiesTheWordOverIt) {
  ASSERT_GT(LookUp("John's bone"), 0);
  Texts shown = Shown();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ("John/namc", shown[0]);
  EXPECT_EQ("John's/namc", shown[1]);
  EXPECT_EQ(kReadingPossessiveCopy, readings_[1].flags & kReadingPossessiveCopy);
  EXPECT_EQ(0, readings_[0].flags & kReadingPossessiveCopy);
  EXPECT_EQ("bone/nouc", shown.back());
}

TEST_F(LookUpPassTest, ARunOfFiveEqualSignsIsATokenAndOfFourIsNot) {
  // Five: "=====" is a token, and the bracket behind it opens the next one.
  ASSERT_EQ(4, LookUp("=====(x)"));
  EXPECT_EQ((Texts{"=====/sym", "(/prl", "x/nouc", ")/prr"}), Shown());
  // Four: the token runs on over the brackets, and no word is that long.
  EXPECT_EQ(0, LookUp("====(x)"));
  EXPECT_EQ(0, start_);
  EXPECT_EQ(7, length_);
  EXPECT_EQ(5, TokenLength("=====(x)", 0, 8, 0));
  EXPECT_EQ(7, TokenLength("====(x) y", 0, 9, 0));
}

TEST_F(LookUpPassTest, BracketsInsideATokenStayInIt) {
  ASSERT_EQ(1, LookUp("f(x)"));
  EXPECT_EQ((Texts{"f(x)/nouc"}), Shown());
  ASSERT_EQ(3, LookUp("(x)"));
  EXPECT_EQ((Texts{"(/prl", "x/nouc", ")/prr"}), Shown());
  EXPECT_EQ(4, TokenLength("f(x) y", 0, 6, 0));
  EXPECT_EQ(1, TokenLength("x) y", 0, 4, 0));
  EXPECT_EQ(3, TokenLength("a)b c", 0, 5, 0));  // a closer that ends nothing
}

TEST_F(LookUpPassTest, InitialsBeforeANameKeepTheirLastPeriod) {
  struct Case {
    const char* text;
    int32_t length;
  } cases[] = {
      {"H.J. Lu", 4},  // initials before a capitalised word
      {"J.R.R. Tolkien", 6},
      {"H.J. lu", 3},    // a small letter after: the period stands apart
      {"H.J.", 3},       // the text's end
      {"H.J.  Lu", 3},   // two blanks
      {"h.j. Lu", 3},    // small initials
      {"HJ. Lu", 2},     // no period between the letters
      {"A. Lu", 1},      // one letter alone
      {"U.S. Then", 3},  // a word that opens sentences
      {"U.S. Thence", 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.length,
              TokenLength(c.text, 0, static_cast<int32_t>(std::strlen(c.text)), 0))
        << c.text;
}

TEST_F(LookUpPassTest, AnOptionNameIsOneToken) {
  // Two dashes with a letter behind them at a token's start: an option name.
  EXPECT_EQ(5, TokenLength("--all x", 0, 7, 0));
  EXPECT_EQ(9, TokenLength("--dry-run", 0, 9, 0));
  // Dashes between words, or with no letter behind them, stand apart.
  EXPECT_EQ(4, TokenLength("well--known", 0, 11, 0));
  EXPECT_EQ(0, TokenLength("-- x", 0, 4, 0));
}

// A word joined by a hyphen to a suffix-like word is one adjective over the
// whole token: the first word's Korean (a name's, a noun's computing sense
// before its first, a word no dictionary holds as it is written) before the
// suffix's.  A compound the dictionary holds, a first word that is no noun and
// a last word that is no such suffix are read as before.
TEST_F(LookUpPassTest, AWordAndASuffixLikeWordAreOneAdjective) {
  auto words = HyphenWords();
  words.push_back({"Unix", " nams:::: {유닉스}"});
  words.push_back({"security", " nouc:::: {보안}"});
  words.push_back({"old", " adj::::AH{오래된}"});
  words.push_back({"style", " nouc:::: {양식}"});
  words.push_back({"user-friendly", " adj::::AZ{사용자 친화적인}"});
  Reopen(words);
  struct Case {
    const char* sentence;
    const char* korean;  // the first reading's, as stored: the stem of 의, 인
  };
  const Case cases[] = {
      {"BSD-style licence", "BSD 방식"},
      {"Unix-like licence", "유닉스 계열"},
      {"tree-like licence", "나무 같은"},
      {"file-based licence", "파일 기반"},
      {"security-related licence", "보안 관련"},
      {"printf-like licence", "printf 같은"},
      {"x86-only licence", "x86 전용"},
      {"POSIX-compatible licence", "POSIX 호환"},
      {"file-Specific licence", "파일 고유"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::string token(c.sentence, std::strchr(c.sentence, ' '));
    ASSERT_EQ(2, LookUp(c.sentence));
    EXPECT_EQ((Texts{token + "/adj", "licence/nouc"}), Shown());
    EXPECT_EQ(c.korean, Translation(readings_[0]));
  }
  // The dictionary's own compound; a first word that is no noun; no suffix.
  ASSERT_EQ(2, LookUp("user-friendly licence"));
  EXPECT_EQ("사용자 친화적", Translation(readings_[0]));
  for (const char* sentence : {"old-style licence", "BSD-licence style"}) {
    SCOPED_TRACE(sentence);
    ASSERT_GT(LookUp(sentence), 0);
    for (int32_t i = 0; i < count_; ++i)
      EXPECT_LT(readings_[i].length,
                static_cast<int16_t>(std::strchr(sentence, ' ') - sentence));
  }
}

// Two nouns joined by a hyphen are the compound noun of both (each in its
// sense of computing when it has one); a count and a unit are one modifier.
// A first part that is no noun, or a name, is read as before.
TEST_F(LookUpPassTest, JoinedNounsAndCountedUnitsAreOneWord) {
  auto words = HyphenWords();
  words.push_back({"old", " adj::::AH{오래된}"});
  Reopen(words);
  struct Case {
    const char* sentence;
    const char* shown;
    const char* korean;
  } cases[] = {
      {"tree-file licence", "tree-file/nouc", "나무 파일"},
      {"64-bit licence", "64-bit/adj", "64비트"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    ASSERT_EQ(2, LookUp(c.sentence));
    EXPECT_EQ((Texts{c.shown, "licence/nouc"}), Shown());
    EXPECT_EQ(c.korean, Translation(readings_[0]));
  }
  for (const char* sentence : {"old-file licence"}) {
    SCOPED_TRACE(sentence);
    ASSERT_GT(LookUp(sentence), 0);
    for (int32_t i = 0; i < count_; ++i)
      EXPECT_LT(readings_[i].length,
                static_cast<int16_t>(std::strchr(sentence, ' ') - sentence));
  }
}

TEST_F(LookUpPassTest, DotsThatOpenAWordAreAnEllipsis) {
  ASSERT_GT(LookUp("...fruit"), 0);
  Texts shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ("fruit/nouc", shown.back());
  EXPECT_EQ(3, readings_[shown.size() - 1].start);
  EXPECT_EQ(5, readings_[shown.size() - 1].length);
}

TEST_F(LookUpPassTest, AFinalPeriodInsideAWordIsAlsoReadApart) {
  ASSERT_EQ(4, LookUp("Fruit etc."));
  EXPECT_EQ((Texts{"Fruit/nouc", "etc/av1", "etc./av1", "./per"}), Shown());
  EXPECT_EQ(0, readings_[1].flags & kReadingHoldsPeriod);
  EXPECT_EQ(kReadingHoldsPeriod, readings_[2].flags & kReadingHoldsPeriod);
  // The reading that keeps the sentence's period costs more than the one
  // that leaves it to the sentence.
  EXPECT_GT(readings_[2].posCode & kPosSubclassMask,
            readings_[1].posCode & kPosSubclassMask);
  // Not at the sentence's end: no copy.
  ASSERT_EQ(2, LookUp("etc. fruit"));
  EXPECT_EQ((Texts{"etc./av1", "fruit/nouc"}), Shown());
}

// A period with a colon after it at the end is punctuation, not the word's.
TEST_F(LookUpPassTest, APeriodBeforeAFinalColonIsPunctuation) {
  EXPECT_EQ(5, TokenLength("fruit.:", 0, 7, 0));
  EXPECT_EQ(5, TokenLength("fruit.: x", 0, 9, 0));
  EXPECT_EQ(6, TokenLength("fruit.:x", 0, 8, 0));  // the colon inside a token
  ASSERT_EQ(3, LookUp("the fruit.:"));
  EXPECT_EQ((Texts{"the/det", "fruit/nouc", "./per"}), Shown());
}

TEST_F(LookUpPassTest, AWordThatEndsASentenceKeepsItsPeriod) {
  // A category that ends a sentence by itself is not split before its period.
  Reopen(
      {{"fruit", " nouc:::: {과일}"}, {"etc.", " per:::: {등}"}, {".", " per:::: {.}"}});
  ASSERT_EQ(2, LookUp("Fruit etc."));
  EXPECT_EQ((Texts{"Fruit/nouc", "etc./per"}), Shown());
}

TEST_F(LookUpPassTest, AdvancingByTheLongestMatchWithoutWordGuesses) {
  ScopedRecognizerOptions options(RecognizerOptions & ~kRecognizeWordGuesses);
  ASSERT_EQ(3, LookUp("Fruit etc."));
  EXPECT_EQ((Texts{"Fruit/nouc", "etc/av1", "etc./av1"}), Shown());
  ASSERT_EQ(3, LookUp("new york city"));
  EXPECT_EQ((Texts{"new/adj", "new york/namc", "new york city/namc"}), Shown());
}

TEST_F(LookUpPassTest, AdvancingByTheTokenReadsTheWordsInsideAPhrase) {
  ScopedRecognizerOptions options(RecognizerOptions | kRecognizeWordGuesses);
  ASSERT_EQ(5, LookUp("new york city"));
  EXPECT_EQ(
      (Texts{"new/adj", "new york/namc", "new york city/namc", "york/namc", "city/nouc"}),
      Shown());
}

TEST_F(LookUpPassTest, MarksForCommasAndPeriods) {
  Reopen(
      {{"a,b", " nouc:::: {가}"}, {"U.S.", " namc:::: {미국}"}, {".", " per:::: {.}"}});
  ASSERT_GT(LookUp("a,b U.S. a,b"), 0);
  EXPECT_EQ(kReadingHoldsComma, readings_[0].flags & 0x70);
  EXPECT_EQ(kReadingHoldsPeriod, readings_[1].flags & 0x70);
}

// A word between emphasis marks is read as the word; the marks get no
// reading, and the word after an opening mark at the head keeps its fold.
TEST_F(LookUpPassTest, EmphasisMarksAroundAWordAreReadAsNothing) {
  struct Row {
    const char* text;
    Texts shown;
  };
  const Row rows[] = {
      {"He is *not* new.", {"He/prnc", "is/vi1s", "not/av1", "new/adj", "./per"}},
      {"He is **not** new.", {"He/prnc", "is/vi1s", "not/av1", "new/adj", "./per"}},
      {"He is _not_ new.", {"He/prnc", "is/vi1s", "not/av1", "new/adj", "./per"}},
      {"*He* said yes.", {"He/prnc", "said/vt1c", "yes/int", "./per"}},
      {"He said (*yes*).",
       {"He/prnc", "said/vt1c", "(/prl", "yes/int", ")/prr", "./per"}},
      {"*The* apple, *not* the pie.",
       {"The/det", "apple/nouc", ",/cma", "not/av1", "the/det", "pie/nouc", "./per"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_GT(LookUp(row.text), 0) << start_ << " " << length_;
    EXPECT_EQ(row.shown, Shown());
  }
  ASSERT_GT(LookUp("*The* apple."), 0);
  EXPECT_EQ(kTokenFirstWord, readings_[0].flags & kTokenFirstWord);
}

// A star or an underscore that opens no pair around a word stays in its
// token: the token is then no word of the dictionary's.
TEST_F(LookUpPassTest, MarksThatWrapNoWordStayInTheToken) {
  struct Row {
    const char* text;
    int16_t start;
    int16_t length;
  };
  const Row rows[] = {
      {"He is *not new.", 6, 4},   // no closing mark
      {"He is not* new.", 6, 4},   // no opening one
      {"He is *not_ new.", 6, 5},  // marks of two kinds
      {"He is ***not*** new.", 6, 9},
      {"He is __not__ new.", 6, 7},  // a name's underscores ("__init__")
      {"He is *not*new.", 6, 8},     // the closing mark inside a token
      {"He is a*not* new.", 6, 6},
      {"He said \"*yes*\".", 9, 5},  // a quoted piece is a unit as written
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(0, LookUp(row.text));
    EXPECT_EQ(row.start, start_);
    EXPECT_EQ(row.length, length_);
  }
}

// The names of bylines and credits that no dictionary holds are read as
// names, kept as written, by their shape and the words around them: after
// an initial, in a list of credits, across a nickname, in a credit that a
// line broke, and with Latin letters CP949 holds beyond ASCII.
TEST_F(LookUpPassTest, NamesOfCreditsAreReadAsNames) {
  struct Row {
    const char* utf8;
    const char* name;  // the name's first word in the CP949 text
  };
  const Row rows[] = {
      {"Reported by J.T. Zorkovan.", "Zorkovan"},
      {"Thanks to Ann P. Blorkowitz and Lee.", "Blorkowitz"},
      {"Fix the leak (Zorko, Ann Lee)", "Zorko"},
      {"Fix the leak [Zorko, Ann Lee]", "Zorko"},
      {"Merge the branch (Zorko (Z5) Blorkowitz)", "Zorko"},
      {"Zorkspieler]", "Zorkspieler"},
      {"It works on MinGW [Zork.", "Zork"},
      {"Reported by Micha\u0142 Blorkowitz", "Micha\xA9\xA9"},
      {"Bj\u00f8rn Zorko fixed it.", "Bj\xA9\xAArn"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utf8);
    ASSERT_GT(LookUp(row.utf8, kModeFallback), 0);
    size_t at = text_.find(row.name);
    ASSERT_NE(std::string::npos, at);
    bool found = false;
    for (int i = 0; i < count_; ++i) {
      if (readings_[i].start != static_cast<int16_t>(at)) continue;
      found = true;
      EXPECT_NE(0, readings_[i].flags & kTokenProperName) << Translation(readings_[i]);
    }
    EXPECT_TRUE(found);
  }
}

// A capitalised word alone before a colon is a label ("..., Bone: ..."): it
// is read as the word, its capital folded as a first word's is.  Before any
// other mark, or with more after it than a blank, it keeps its capital.
TEST_F(LookUpPassTest, ALabelOfOneWordIsReadAsTheWord) {
  struct Row {
    const char* text;
    int32_t at;  // the capitalised word's start
    bool folded;
  } rows[] = {
      {"The pie, Bone:", 9, true},
      {"The pie, Bone: the city", 9, true},
      {"The pie, Bone, the city", 9, false},
      {"The pie, Bone:x", 9, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ASSERT_GT(LookUp(row.text, kModeFallback), 0);
    bool found = false;
    for (int i = 0; i < count_; ++i) {
      if (readings_[i].start != row.at) continue;
      found = true;
      EXPECT_EQ(row.folded, (readings_[i].flags & kTokenFirstWord) != 0);
      if (row.folded) {
        EXPECT_EQ("뼈", Translation(readings_[i]));
      }
    }
    EXPECT_TRUE(found);
  }
}

// A heading or a paragraph in capitals is read as its lower-case words,
// without the capitals mode; one capital word inside small ones is not.
TEST_F(LookUpPassTest, ASentenceInCapitalsIsReadAsItsLowerCaseWords) {
  ASSERT_EQ(4, LookUp("THE DOGS' BONE."));
  EXPECT_EQ((Texts{"THE/det", "DOGS'/noup", "BONE/nouc", "./per"}), Shown());
  EXPECT_EQ("뼈", Translation(readings_[2]));
  ASSERT_EQ(3, LookUp("JOHN SAID YES"));
  EXPECT_EQ("존", Translation(readings_[0]));
  // One word in capitals inside a sentence stays as written: no reading.
  EXPECT_EQ(0, LookUp("He said YES."));
}

TEST(WrittenInCapitalsTest, CapitalWordsAgainstSmallOnes) {
  struct Row {
    const char* text;
    bool capitals;
  };
  const Row rows[] = {
      {"TRANSITION PLAN", true},
      {"THE SOFTWARE IS PROVIDED ``AS IS'', WITHOUT WARRANTY.", true},
      {"SEE /usr/share/doc AND README.md", true},  // code counts neither way
      {"A GNU-STYLE TOOL", true},
      {"README", false},  // one word: a file name or an acronym
      {"GNU", false},
      {"See the TRANSITION PLAN below.", false},
      {"The API returns a URL.", false},
      {"MAKE AND McCabe", false},
      {"A I", false},  // single letters count neither way
      {"", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.capitals,
              WrittenInCapitals(row.text, 0, static_cast<int32_t>(std::strlen(row.text))))
        << row.text;
  // Only the given range is read.
  const char* text = "the dogs SAID YES";
  EXPECT_TRUE(WrittenInCapitals(text, 9, 17));
  EXPECT_FALSE(WrittenInCapitals(text, 0, 17));
}

TEST_F(LookUpPassTest, ASpacesOnlyTextGivesNothingAtItsEnd) {
  EXPECT_EQ(0, LookUp("   "));
  EXPECT_EQ(3, start_);
  EXPECT_EQ(0, length_);
}

TEST_F(LookUpPassTest, AnUnreadTokenIsReported) {
  // Without the fallback mode nothing is synthesized.
  EXPECT_EQ(0, LookUp("He said zzz."));
  EXPECT_EQ(8, start_);
  EXPECT_EQ(3, length_);
}

TEST_F(LookUpPassTest, ACachedLookUpGivesWhatAnUncachedOneGave) {
  const char* text = "The dogs' bone, new york city etc.";
  ASSERT_GT(LookUp(text), 0);
  Texts uncached = Shown();
  ASSERT_EQ(0, OpenLookUpCaches());
  ASSERT_GT(LookUp(text), 0);
  EXPECT_EQ(uncached, Shown());  // a miss that records
  ASSERT_GT(LookUp(text), 0);
  EXPECT_EQ(uncached, Shown());  // a hit
  std::vector<std::string> translations;
  for (int32_t i = 0; i < count_; ++i) translations.push_back(Translation(readings_[i]));
  EXPECT_EQ(std::count(translations.begin(), translations.end(), "?"), 0);
}

TEST_F(LookUpPassTest, AFullBufferIsReported) {
  text_ = "He said \"yes\".";
  int16_t start = 0;
  int16_t length = static_cast<int16_t>(text_.size());
  alignas(Reading) Reading few[3];
  EXPECT_EQ(status::kNoRoom,
            LookUpSentence(text_.c_str(), few, sizeof few, &start, &length, 0, 1));
}

TEST_F(LookUpPassTest, ArgumentsOutsideTheLimitsAreRefused) {
  std::string long_text(2049, 'a');
  int16_t start = 0;
  int16_t length = 2049;
  EXPECT_EQ(status::kTextTooLong,
            LookUpSentence(long_text.c_str(), readings_, sizeof readings_, &start,
                           &length, 0, 1));
  start = 5;
  length = 3;
  EXPECT_EQ(status::kBadArgument,
            LookUpSentence("abc", readings_, sizeof readings_, &start, &length, 0, 1));
  start = 0;
  length = 3;
  EXPECT_EQ(status::kBadArgument,
            LookUpSentence(nullptr, readings_, sizeof readings_, &start, &length, 0, 1));
  auto* odd = reinterpret_cast<uint8_t*>(readings_) + 1;
  EXPECT_EQ(status::kBadArgument, LookUpSentence("abc", odd, 64, &start, &length, 0, 1));
}

TEST_F(LookUpPassTest, ATokenAsLongAsTheSentenceLimitIsReadSafely) {
  ASSERT_EQ(0, OpenLookUpCaches());
  std::string word(2048, 'q');
  EXPECT_EQ(0, LookUp(word));
  EXPECT_EQ(0, start_);
  EXPECT_EQ(2048, length_);
  std::string words = std::string(1023, 'q') + " " + std::string(1024, 'r');
  EXPECT_EQ(0, LookUp(words));
  EXPECT_EQ(0, start_);
  EXPECT_EQ(1023, length_);
}

}  // namespace
