/*
 * Runs GrammarLibrary end to end over a temporary checker folder from checker_fixture. Each
 * LibraryTest starts a library with Ginit mode 1, checks sentences with Gcs and reads the findings
 * that the call leaves in the UserBlock. The tests cover which rules fire and their candidates,
 * how findings over one stretch are linked into a group, result codes, spelling-only mode,
 * dictionary suggestions and their order, the Korean rule texts, and the personal dictionary and
 * rule states across a new library. They also cover start-up failures and the free functions
 * EditDistance and SentenceLength.
 */
#include "client/grammar/grammar_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/grammar/grammar_rules.h"
#include "client/grammar/tests/checker_fixture.h"
#include "platform/text_encoding.h"

namespace grammar {
namespace {

using checker_fixture::CheckerFolder;

// What a test compares of one finding: its rule type and number, the bytes it covers, and only its
// first candidate.
struct Shown {
  uint8_t type;
  uint8_t number;
  std::string span;
  std::string candidate;  // "" for a spelling error
};

// Checks the whole sentence in quick mode and turns each finding into a Shown. The span is cut
// from user.sentence, the library's copy, by the finding's start and length. The tests read
// user.errors after each call as holding that call's findings alone; the consumed count is never
// looked at.
std::vector<Shown> Check(GrammarLibrary& lib, UserBlock& user,
                         const std::string& sentence, int* result = nullptr) {
  int32_t consumed = 0;
  const int r = lib.Gcs(sentence, static_cast<int32_t>(sentence.size()), kCheckQuick, 0,
                        &consumed, user);
  if (result != nullptr) *result = r;
  std::vector<Shown> out;
  for (const ErrorRecord& e : user.errors) {
    out.push_back({e.rule_type, e.rule_number, user.sentence.substr(e.start, e.length),
                   e.candidates.empty() ? "" : e.candidates[0]});
  }
  return out;
}

class LibraryTest : public ::testing::Test {
 protected:
  // Each test gets its own folder and library. Ginit mode 1 must succeed, and the ASSERT ends the
  // test at once if it does not.
  void SetUp() override {
    InitRecord init = folder_.Init();
    ASSERT_EQ(lib_.Ginit(1, init, user_), kDone);
  }
  CheckerFolder folder_;
  GrammarLibrary lib_;
  UserBlock user_;
};

// Articles follow the sound of the next word, not its first letter. "an hour", "a user", "a
// one-way", "a European", "an FBI" and "a UN" pass, while "a honest" and "an user" are flagged. A
// capitalised article gets a capitalised candidate ("A" becomes "An"). Findings come in sentence
// order, so "a  the" yields the double article first and then the double space inside it.
TEST_F(LibraryTest, FindsEachKindOfErrorWithItsCandidate) {
  struct Case {
    const char* sentence;
    std::vector<Shown> expected;
  } cases[] = {
      {"The cat sat on the mat.", {}},
      {"The the cat sat.", {{kTypeWordUse, kRuleRepeatedWord, "The the", ""}}},
      {"I ate a apple.", {{kTypeWordUse, kRuleArticle, "a", "an"}}},
      {"I read an book.", {{kTypeWordUse, kRuleArticle, "an", "a"}}},
      {"A apple fell.", {{kTypeWordUse, kRuleArticle, "A", "An"}}},
      {"He waited an hour for a user of a one-way street.", {}},
      {"She is a honest woman.", {{kTypeWordUse, kRuleArticle, "a", "an"}}},
      {"He is an user.", {{kTypeWordUse, kRuleArticle, "an", "a"}}},
      {"It was a European car and an unusual one.", {}},
      {"An FBI agent and a UN report.", {}},
      {"the cat sat.", {{kTypeCapitals, kRuleSentenceCapital, "the", "The"}}},
      // An article before an article keeps the one that fits.
      {"I ate a an apple.", {{kTypeWordUse, kRuleDoubleArticle, "a an", "an"}}},
      {"I read an a book.", {{kTypeWordUse, kRuleDoubleArticle, "an a", "a"}}},
      {"He read the a book.", {{kTypeWordUse, kRuleDoubleArticle, "the a", "the"}}},
      {"A an apple fell.", {{kTypeWordUse, kRuleDoubleArticle, "A an", "An"}}},
      {"He has a  the book.",
       {{kTypeWordUse, kRuleDoubleArticle, "a  the", "a"},
        {kTypePunctuation, kRuleDoubleSpace, "  ", " "}}},
      {"iPhone users sat.", {}},
      {"Yes , we did .",
       {{kTypePunctuation, kRuleSpaceBefore, " ,", ","},
        {kTypePunctuation, kRuleSpaceBefore, " .", "."}}},
      {"Two  spaces here.", {{kTypePunctuation, kRuleDoubleSpace, "  ", " "}}},
      {"Wait ... then go.", {}},
      {"I recieved teh letter.",
       {{kTypeSpelling, kRuleMisspelled, "recieved", ""},
        {kTypeSpelling, kRuleMisspelled, "teh", ""}}},
      {"Mail me at jdoe@exmple.com or see www.exmple.org now.", {}},
      {"NASA and XYZQ use 3rd-party tools.", {}},
      {"He had had enough, and that that is so.", {}},
      {"Part a of the form.", {}},
      // Left alone: what the rules cannot judge.
      {"We met at 9 a.m. in the U.S. office.", {}},
      {"It is an 8-hour day and a 1990s car.", {}},
      {"Hello, world! Is it \"done\"?", {}},
      {"See (the list) [below] for more.", {}},
      {"Use a URL or an HTML page.", {}},
      {"It's the dog's bone, isn't it?", {}},
      {"The well-known e-mail arrived.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const std::vector<Shown> got = Check(lib_, user_, c.sentence);
    // ASSERT on the count stops the whole test at the first sentence with the wrong number of
    // findings. The field checks after it carry on past a mismatch.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, c.expected[i].type);
      EXPECT_EQ(got[i].number, c.expected[i].number);
      EXPECT_EQ(got[i].span, c.expected[i].span);
      EXPECT_EQ(got[i].candidate, c.expected[i].candidate);
    }
  }
}

// "the a book" keeps either article; each is a candidate, in the
// sentence's order.
TEST_F(LibraryTest, BothArticlesThatFitAreOffered) {
  Check(lib_, user_, "He read the a book.");
  ASSERT_EQ(1u, user_.errors.size());
  EXPECT_EQ((std::vector<std::string>{"the", "a"}), user_.errors[0].candidates);
  // The same holds for "an": both articles are offered, the first one first.
  Check(lib_, user_, "We saw the an owl.");
  ASSERT_EQ(1u, user_.errors.size());
  EXPECT_EQ((std::vector<std::string>{"the", "an"}), user_.errors[0].candidates);
}

// Findings over one stretch are the alternatives of a group: each a ring
// of one member, the first linked to the second, each with its choices (a
// spelling member's from the dictionary).  Findings apart stand alone.
TEST_F(LibraryTest, FindingsOverOneStretchComeAsAGroup) {
  // Here the misspelling and the missing capital cover the same word. Each member_link points to
  // its own finding's index (0 and 1). The spelling finding's alternative_link points to the
  // capital finding at 1, and -1 ends the chain. Inside the group the spelling finding carries the
  // dictionary's choices, whereas alone, as in the cases above, it carries none.
  Check(lib_, user_, "teh cat sat.");
  ASSERT_EQ(2u, user_.errors.size());
  const ErrorRecord& spelling = user_.errors[0];
  const ErrorRecord& capital = user_.errors[1];
  EXPECT_EQ(kTypeSpelling, spelling.rule_type);
  EXPECT_EQ(kTypeCapitals, capital.rule_type);
  EXPECT_EQ(0, spelling.member_link);
  EXPECT_EQ(1, spelling.alternative_link);
  EXPECT_EQ(1, capital.member_link);
  EXPECT_EQ(-1, capital.alternative_link);
  ASSERT_FALSE(spelling.candidates.empty());
  EXPECT_EQ("the", spelling.candidates[0]);
  EXPECT_EQ(std::vector<std::string>{"Teh"}, capital.candidates);

  // A repeated word in a group offers the word once in place of both.
  Check(lib_, user_, "Teh teh cat sat.");
  // There are three findings: the misspelt "Teh", then the repeated word, which the first links to
  // as alternative 1 and which offers "Teh" once with no alternative span, and then the second
  // "teh" apart.
  ASSERT_EQ(3u, user_.errors.size());
  EXPECT_EQ(kTypeSpelling, user_.errors[0].rule_type);
  EXPECT_EQ(kRuleRepeatedWord, user_.errors[1].rule_number);
  EXPECT_EQ(1, user_.errors[0].alternative_link);
  EXPECT_EQ(std::vector<std::string>{"Teh"}, user_.errors[1].candidates);
  EXPECT_FALSE(user_.errors[1].has_alternative_span);
  // The second misspelling stands alone.
  EXPECT_EQ(-1, user_.errors[2].member_link);
  EXPECT_EQ(-1, user_.errors[2].alternative_link);

  // Two misspellings on different words form no group, so every link is -1.
  Check(lib_, user_, "I recieved teh letter.");
  for (const ErrorRecord& e : user_.errors) {
    EXPECT_EQ(-1, e.member_link);
    EXPECT_EQ(-1, e.alternative_link);
  }
}

// Nothing found gives kNothingToShow, and a finding gives kDone. kMaxErrors + 1 unknown words give
// kTooManyErrors. A sentence one byte over kMaxSentenceBytes comes back kSkipped.
TEST_F(LibraryTest, ResultsSayWhatWasFound) {
  int r = 0;
  Check(lib_, user_, "All is well.", &r);
  EXPECT_EQ(r, kNothingToShow);
  Check(lib_, user_, "A apple.", &r);
  EXPECT_EQ(r, kDone);
  std::string many;
  for (int i = 0; i < kMaxErrors + 1; ++i) many += "zqx ";
  Check(lib_, user_, many + ".", &r);
  EXPECT_EQ(r, kTooManyErrors);
  Check(lib_, user_, std::string(kMaxSentenceBytes + 1, 'a'), &r);
  EXPECT_EQ(r, kSkipped);
  // Korean (CP949) text is never judged.
  Check(lib_, user_, "\xC7\xD1\xB1\xDB \xB9\xAE\xC0\xE5.", &r);
  EXPECT_EQ(r, kNothingToShow);
}

// Ginit mode 2 on a started library takes the new check mode. In spelling-only mode a repeated
// word and a lower-case start are ignored, and a misspelling returns kSpellingOnly rather than
// kDone.
TEST_F(LibraryTest, SpellingOnlyModeLeavesGrammarAlone) {
  InitRecord init = folder_.Init();
  init.check_mode = kModeSpellingOnly;
  ASSERT_EQ(lib_.Ginit(2, init, user_), kDone);
  int r = 0;
  EXPECT_TRUE(Check(lib_, user_, "the the apple.", &r).empty());
  EXPECT_EQ(r, kNothingToShow);
  EXPECT_EQ(Check(lib_, user_, "teh apple.", &r).size(), 1u);
  EXPECT_EQ(r, kSpellingOnly);
}

TEST_F(LibraryTest, SuggestsSpellingsFromTheDictionary) {
  std::vector<std::string> list;
  int16_t state = 0;
  ASSERT_EQ(lib_.SpellingAlternatives("recieve", &list, &state, 0, user_),
            kAlternativesComplete);
  EXPECT_NE(std::find(list.begin(), list.end(), "receive"), list.end());
  // Each call replaces the list: after "recieve" filled it, "zzqxj" leaves it empty and returns
  // kDone, not kAlternativesComplete.
  EXPECT_EQ(lib_.SpellingAlternatives("zzqxj", &list, &state, 2, user_), kDone);
  EXPECT_TRUE(list.empty());
}

// The word the writer meant comes first: the nearest by edit distance, and
// for a capitalised word the common word before Hunspell's names.
TEST_F(LibraryTest, SuggestionsComeNearestFirst) {
  const struct {
    const char* word;
    const char* first;
  } cases[] = {
      {"Teh", "The"},         {"teh", "the"},           {"Thier", "Their"},
      {"recieve", "receive"}, {"Recieve", "Receive"},   {"becuase", "because"},
      {"wierd", "weird"},     {"langauge", "language"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<std::string> list;
    // The state pointer may be null.
    ASSERT_EQ(lib_.SpellingAlternatives(c.word, &list, nullptr, 0, user_),
              kAlternativesComplete);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], c.first);
    // After the first suggestion, no entry may be farther from the word by edit distance than the
    // one before it.
    for (size_t i = 1; i < list.size(); ++i)
      EXPECT_LE(EditDistance(c.word, list[i - 1]), EditDistance(c.word, list[i]))
          << list[i - 1] << " before " << list[i];
  }
}

// A swap of two neighbouring letters counts as one edit, so "wierd" to "weird" and "Teh" to "The"
// are 1. "kitten" to "sitting" is 3, two substitutions and an insertion. Case differences cost
// nothing.
TEST(EditDistance, CountsEachEditOnceWithoutRegardToCase) {
  const struct {
    const char* a;
    const char* b;
    size_t distance;
  } cases[] = {
      {"Teh", "The", 1},        {"teh", "THE", 1},     {"abc", "abc", 0},
      {"", "abc", 3},           {"wierd", "weird", 1}, {"adress", "address", 1},
      {"kitten", "sitting", 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
}

// What the check dialog shows of each rule: its message, name and
// explanation, in Korean (CP949, as every text of the library).
TEST_F(LibraryTest, RuleTextsAreKorean) {
  const struct {
    uint8_t type;
    uint8_t number;
    const char* message;
    const char* name;
  } cases[] = {
      {kTypeSpelling, kRuleMisspelled, "사전에 없는 단어입니다.", "철자 오류"},
      {kTypeWordUse, kRuleRepeatedWord, "같은 단어가 두 번 이어집니다.", "단어 반복"},
      {kTypeWordUse, kRuleArticle,
       "모음 소리 앞에는 \"an\", 자음 소리 앞에는 \"a\"를 씁니다.", "a와 an"},
      {kTypeCapitals, kRuleSentenceCapital, "문장은 대문자로 시작합니다.",
       "문장의 첫 글자"},
      {kTypePunctuation, kRuleSpaceBefore, "이 문장 부호 앞에는 공백을 두지 않습니다.",
       "문장 부호 앞의 공백"},
      {kTypePunctuation, kRuleDoubleSpace, "단어 사이에 공백이 두 개 있습니다.",
       "이중 공백"},
  };
  // For the error kind, Gmessage fills short_text with the rule's message. For the explanation
  // kind it fills short_text with the rule's name and explanation with the longer text. Every text
  // comes back in CP949 and is compared after Utf8.
  for (const auto& c : cases) {
    ErrorRecord e;
    e.rule_type = c.type;
    e.rule_number = c.number;
    MessageRecord m;
    m.kind = kMessageError;
    ASSERT_EQ(lib_.Gmessage(1, e, m, user_), kDone);
    EXPECT_EQ(text_encoding::Utf8(m.short_text), c.message);
    m.kind = kMessageExplanation;
    ASSERT_EQ(lib_.Gmessage(1, e, m, user_), kDone);
    EXPECT_EQ(text_encoding::Utf8(m.short_text), c.name);
    // Hangul in every explanation (the article's table of examples too).
    const std::string explanation = text_encoding::Utf8(m.explanation);
    EXPECT_TRUE(std::any_of(explanation.begin(), explanation.end(), [](char ch) {
      const auto b = static_cast<unsigned char>(ch);
      return b >= 0xEA && b <= 0xED;  // the lead bytes of the Hangul syllables
    })) << explanation;
  }
  // Gdesc hands back a pointer to the rule file's description. Its type names must come in the
  // same order as the types in the table above.
  const RuleFileDescription* d = nullptr;
  ASSERT_EQ(lib_.Gdesc(1, 0, 0, &d, nullptr, 0, user_), kDone);
  std::vector<std::string> types;
  for (const auto& [type, name] : d->types) types.push_back(text_encoding::Utf8(name));
  EXPECT_EQ(types,
            (std::vector<std::string>{"철자", "단어 사용", "대문자", "문장 부호"}));
}

TEST_F(LibraryTest, PersonalWordsAreKeptAcrossARestart) {
  PersonalDictionaryRecord rec;
  rec.path = folder_.Path("personal.dic");
  std::vector<std::string> list;
  // Mode 2 adds rec.word, but only once mode 1 has opened the dictionary at rec.path.
  ASSERT_EQ(lib_.PersonalDictionary(2, rec, user_), kBadParameters)
      << "adding before opening";
  ASSERT_EQ(lib_.PersonalDictionary(1, rec, user_), kDone);
  EXPECT_EQ(Check(lib_, user_, "Vellish is fine.").size(), 1u);
  rec.word = "Vellish";
  ASSERT_EQ(lib_.PersonalDictionary(2, rec, user_), kDone);
  EXPECT_TRUE(Check(lib_, user_, "Vellish is fine.").empty());
  // A word now known gets kAlternativesAskAgain instead of suggestions.
  EXPECT_EQ(lib_.SpellingAlternatives("Vellish", &list, nullptr, 1, user_),
            kAlternativesAskAgain);
  rec.word = "two words";
  // A word containing a blank is refused.
  EXPECT_EQ(lib_.PersonalDictionary(2, rec, user_), kBadParameters);
  ASSERT_EQ(lib_.EndUse(1, user_), kDone);

  // A second library opening the same path knows the word, so the addition outlives the first
  // library.
  GrammarLibrary again;
  UserBlock user;
  InitRecord init = folder_.Init();
  ASSERT_EQ(again.Ginit(1, init, user), kDone);
  PersonalDictionaryRecord rec2;
  rec2.path = rec.path;
  ASSERT_EQ(again.PersonalDictionary(1, rec2, user), kDone);
  EXPECT_TRUE(Check(again, user, "Vellish is fine.").empty());
}

TEST_F(LibraryTest, RuleStatesForTheRunAndTheLongTerm) {
  uint8_t status = kRuleOff;
  // Gprofile takes the rule type first and the rule number last, and status works both ways: set
  // actions read it and a query writes it. Turning the article rule off for the run silences "A
  // apple.".
  ASSERT_EQ(lib_.Gprofile(kTypeWordUse, 0, kProfileSetRun, &status, kRuleArticle, user_),
            kDone);
  EXPECT_TRUE(Check(lib_, user_, "A apple.").empty());
  ASSERT_EQ(lib_.Gprofile(kTypeWordUse, 0, kProfileQuery, &status, kRuleArticle, user_),
            kDone);
  EXPECT_EQ(status, kRuleOff);
  status = kRuleOff;
  // The sentence-capital rule goes off for the long term, which the new library below must still
  // see.
  ASSERT_EQ(lib_.Gprofile(kTypeCapitals, 0, kProfileSetLongTerm, &status,
                          kRuleSentenceCapital, user_),
            kDone);
  // 9 is not a rule type, hence kBadParameters.
  EXPECT_EQ(lib_.Gprofile(9, 0, kProfileQuery, &status, 1, user_), kBadParameters);

  GrammarLibrary again;
  UserBlock user;
  InitRecord init = folder_.Init();
  ASSERT_EQ(again.Ginit(1, init, user), kDone);
  ASSERT_EQ(again.Gprofile(kTypeCapitals, 0, kProfileQuery, &status, kRuleSentenceCapital,
                           user),
            kDone);
  EXPECT_EQ(status, kRuleOff);
  EXPECT_TRUE(Check(again, user, "the cat sat.").empty());
  status = kRuleOn;
  // Switching the capital rule on for the run, over its long-term off, makes a query answer
  // kRuleOffLongTerm, while checks find the missing capital again.
  ASSERT_EQ(again.Gprofile(kTypeCapitals, 0, kProfileSetRun, &status,
                           kRuleSentenceCapital, user),
            kDone);
  ASSERT_EQ(again.Gprofile(kTypeCapitals, 0, kProfileQuery, &status, kRuleSentenceCapital,
                           user),
            kDone);
  EXPECT_EQ(status, kRuleOffLongTerm) << "on for the run, off for good";
  EXPECT_EQ(Check(again, user, "the cat sat.").size(), 1u);
  // The first library's run-only article setting does not carry over to the new library.
  EXPECT_EQ(Check(again, user, "A apple.").size(), 1u) << "run state not kept";
}

TEST(LibraryInit, MissingFilesAndRepeatedStart) {
  CheckerFolder folder;
  GrammarLibrary lib;
  UserBlock user;
  InitRecord init = folder.Init();
  // A data file that cannot be opened gives kOpenError, and failing_file names its index in
  // init.files, here 0.
  init.files[0] = folder.Path("sys/none.dat");
  EXPECT_EQ(lib.Ginit(1, init, user), kOpenError);
  EXPECT_EQ(init.failing_file, 0);
  init = folder.Init();
  // Mode 2 is refused until mode 1 has succeeded, and a second mode 1 returns kAlreadyInitialised.
  EXPECT_EQ(lib.Ginit(2, init, user), kBadParameters) << "mode 2 before 1";
  EXPECT_EQ(lib.Ginit(1, init, user), kDone);
  EXPECT_EQ(init.failing_file, kNoFailingFile);
  EXPECT_EQ(lib.Ginit(1, init, user), kAlreadyInitialised);
  // The data file now names a dictionary that does not exist. The file still opens, but a fresh
  // library reports kBadDatabase.
  std::ofstream(folder.Path("sys/gen3mjpa.dat")) << "/nonexistent/en_XX\n";
  GrammarLibrary other;
  EXPECT_EQ(other.Ginit(1, init, user), kBadDatabase);
}

TEST(SentenceLength, EndsAtFinalPunctuationOrLineEnd) {
  // The length runs through the stop, any closing quote after it, and the blanks and line ends
  // that follow. "One. " is 5, "He said \"Go.\" " is 14, and "End." with two blanks and two CR LF
  // pairs is 4 + 2 + 4 = 10. "e.g." does not end the sentence, text with no end is one sentence,
  // and empty text gives 0.
  struct Case {
    const char* text;
    size_t length;
  } cases[] = {
      {"One. Two.", 5},
      {"Is it? Yes.", 7},
      {"He said \"Go.\" Then left.", 14},
      {"See e.g. the list. Next.", 19},
      {"A line\r\nNext", 8},
      {"A line\nNext", 7},
      {"No end", 6},
      {"End.  \r\n\r\nNext", 10},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SentenceLength(c.text), c.length);
  }
}

}  // namespace
}  // namespace grammar
