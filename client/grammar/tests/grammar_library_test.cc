#include "client/grammar/grammar_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/grammar/grammar_rules.h"
#include "client/grammar/tests/checker_fixture.h"

namespace grammar {
namespace {

using checker_fixture::CheckerFolder;

struct Shown {
  uint8_t type;
  uint8_t number;
  std::string span;
  std::string candidate;  // "" for a spelling error
};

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
  void SetUp() override {
    InitRecord init = folder_.Init();
    ASSERT_EQ(lib_.Ginit(1, init, user_), kDone);
  }
  CheckerFolder folder_;
  GrammarLibrary lib_;
  UserBlock user_;
};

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
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, c.expected[i].type);
      EXPECT_EQ(got[i].number, c.expected[i].number);
      EXPECT_EQ(got[i].span, c.expected[i].span);
      EXPECT_EQ(got[i].candidate, c.expected[i].candidate);
    }
  }
}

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
  EXPECT_EQ(lib_.SpellingAlternatives("zzqxj", &list, &state, 2, user_), kDone);
  EXPECT_TRUE(list.empty());
}

TEST_F(LibraryTest, PersonalWordsAreKeptAcrossARestart) {
  PersonalDictionaryRecord rec;
  rec.path = folder_.Path("personal.dic");
  std::vector<std::string> list;
  ASSERT_EQ(lib_.PersonalDictionary(2, rec, user_), kBadParameters)
      << "adding before opening";
  ASSERT_EQ(lib_.PersonalDictionary(1, rec, user_), kDone);
  EXPECT_EQ(Check(lib_, user_, "Vellish is fine.").size(), 1u);
  rec.word = "Vellish";
  ASSERT_EQ(lib_.PersonalDictionary(2, rec, user_), kDone);
  EXPECT_TRUE(Check(lib_, user_, "Vellish is fine.").empty());
  EXPECT_EQ(lib_.SpellingAlternatives("Vellish", &list, nullptr, 1, user_),
            kAlternativesAskAgain);
  rec.word = "two words";
  EXPECT_EQ(lib_.PersonalDictionary(2, rec, user_), kBadParameters);
  ASSERT_EQ(lib_.EndUse(1, user_), kDone);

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
  ASSERT_EQ(lib_.Gprofile(kTypeWordUse, 0, kProfileSetRun, &status, kRuleArticle, user_),
            kDone);
  EXPECT_TRUE(Check(lib_, user_, "A apple.").empty());
  ASSERT_EQ(lib_.Gprofile(kTypeWordUse, 0, kProfileQuery, &status, kRuleArticle, user_),
            kDone);
  EXPECT_EQ(status, kRuleOff);
  status = kRuleOff;
  ASSERT_EQ(lib_.Gprofile(kTypeCapitals, 0, kProfileSetLongTerm, &status,
                          kRuleSentenceCapital, user_),
            kDone);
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
  ASSERT_EQ(again.Gprofile(kTypeCapitals, 0, kProfileSetRun, &status,
                           kRuleSentenceCapital, user),
            kDone);
  ASSERT_EQ(again.Gprofile(kTypeCapitals, 0, kProfileQuery, &status, kRuleSentenceCapital,
                           user),
            kDone);
  EXPECT_EQ(status, kRuleOffLongTerm) << "on for the run, off for good";
  EXPECT_EQ(Check(again, user, "the cat sat.").size(), 1u);
  EXPECT_EQ(Check(again, user, "A apple.").size(), 1u) << "run state not kept";
}

TEST(LibraryInit, MissingFilesAndRepeatedStart) {
  CheckerFolder folder;
  GrammarLibrary lib;
  UserBlock user;
  InitRecord init = folder.Init();
  init.files[0] = folder.Path("sys/none.dat");
  EXPECT_EQ(lib.Ginit(1, init, user), kOpenError);
  EXPECT_EQ(init.failing_file, 0);
  init = folder.Init();
  EXPECT_EQ(lib.Ginit(2, init, user), kBadParameters) << "mode 2 before 1";
  EXPECT_EQ(lib.Ginit(1, init, user), kDone);
  EXPECT_EQ(init.failing_file, kNoFailingFile);
  EXPECT_EQ(lib.Ginit(1, init, user), kAlreadyInitialised);
  std::ofstream(folder.Path("sys/gen3mjpa.dat")) << "/nonexistent/en_XX\n";
  GrammarLibrary other;
  EXPECT_EQ(other.Ginit(1, init, user), kBadDatabase);
}

TEST(SentenceLength, EndsAtFinalPunctuationOrLineEnd) {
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
