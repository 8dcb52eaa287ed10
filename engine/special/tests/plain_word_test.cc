// The test that lets the plain words of a sentence skip the recognizer: it
// must never pass over a position where an expression can start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "engine/special/keyword_table.h"
#include "engine/special/special_expr.h"
#include "engine/special/special_lexer.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/lookup/recognizer_options.h"
#include "platform/tests/test_files.h"

namespace {

class PlainWord : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    RecognizerOptions = kRecognizerStartOptions;
    KeyCaseMode = GetParam();
  }
  void TearDown() override {
    RecognizerOptions = kRecognizerStartOptions;
    KeyCaseMode = kCaseExact;
  }
};

TEST_P(PlainWord, OnlyWordsThatStartNothingArePlain) {
  const struct {
    const char* text;
    bool plain;
  } kCases[] = {
      {"house near the river", true},
      {"house", true},
      {"software, and", true},
      {"licence; the", true},
      {"free!", true},
      {"what?", true},
      {"copies) of", true},
      {"spring of 1999", false},  // season keyword
      {"the year 1999", false},   // keyword
      {"noon", false},            // keyword
      {"twenty dollars", false},  // number word
      {"first of all", false},    // ordinal number word
      {"one of them", false},
      {"half of it", false},
      {"a hundred people", false},
      {"quarters", false},
      {"xii", false},  // Roman numeral
      {"a book", true},
      {"ones", true},
      {"tenfold", true},
      {"de Gaulle", false},        // name prefix
      {"www.example.com", false},  // URL without a scheme
      {"http://example.com", false},
      {"mailto:someone@example.com", false},
      {"someone@example.com", false},
      {"o'clock", false},
      {"etc.", false},  // a point may belong to an expression
      {"well-known", false},
      {"Smith", false},  // capitals: names and titles
      {"12 May", false},
      {"-5", false},
      {"$5", false},
      {"", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.plain, IsPlainSmallWord(c.text)) << c.text;
}

// Every word of the development sets (numbers, dates and times among them)
// and of the licence texts that counts as plain is one where the lexer reads
// no token and nothing is kept as written, and the recognizer finds nothing
// there.
TEST_P(PlainWord, PlainWordsOfRealTextStartNoExpression) {
  const std::vector<std::string> lines = test_files::SetAndLicenceLines(VELL_SOURCE_DIR);
  ASSERT_GT(lines.size(), 500u);
  int plain = 0;
  for (const std::string& line : lines) {
    for (size_t at = 0; at < line.size(); ++at) {
      if (at > 0 && line[at - 1] != ' ') continue;
      const char* text = line.c_str() + at;
      if (!IsPlainSmallWord(text)) continue;
      ++plain;
      SpecialLexer lexer;
      lexer.Reset(text, at == 0, false);
      EXPECT_EQ(0, lexer.Next().token) << text;
      EXPECT_EQ(0, KeptTextLength(text)) << text;
      char korean[kMaxSpecialExprText + 1];
      int32_t cls = 0;
      uint16_t flags = 0;
      int32_t date = 0;
      EXPECT_EQ(0, MatchSpecialExpr(text, at == 0, korean, &cls, &flags, &date)) << text;
    }
  }
  EXPECT_GT(plain, 3000);
}

// The test in front of the keyword table never stops a keyword: not one of
// the table's own keys, written as it stands, in capitals or in small
// letters, nor one of the development sets or the licence texts.
TEST_P(PlainWord, TheKeywordTestNeverStopsAKeyword) {
  auto letters = [](const std::string& text) {
    size_t n = 0;
    while (n < text.size() && std::isalpha(static_cast<unsigned char>(text[n]))) ++n;
    return std::string_view(text.data(), n);
  };
  auto check = [&](const std::string& text) {
    if (MatchKeyword(text.c_str()).length > 0)
      EXPECT_TRUE(KeywordMayStartWithWord(letters(text))) << text;
  };
  for (int32_t row = 0; row < KeywordCount(); ++row) {
    std::string key = KeywordAt(row).key;
    std::string upper = key;
    std::string lower = key;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& k : {key, upper, lower}) {
      check(k + " is");
      check(k);
    }
    ASSERT_GT(MatchKeyword((key + " is").c_str()).length, 0) << key;
  }
  const std::vector<std::string> lines = test_files::SetAndLicenceLines(VELL_SOURCE_DIR);
  ASSERT_GT(lines.size(), 500u);
  int keywords = 0;
  int skipped = 0;
  for (const std::string& line : lines) {
    for (size_t at = 0; at < line.size(); ++at) {
      if (!std::isalpha(static_cast<unsigned char>(line[at])) ||
          (at > 0 && std::isalpha(static_cast<unsigned char>(line[at - 1]))))
        continue;
      std::string text = line.substr(at);
      bool may = KeywordMayStartWithWord(letters(text));
      if (MatchKeyword(text.c_str()).length > 0) {
        ++keywords;
        EXPECT_TRUE(may) << text;
      }
      if (!may) ++skipped;
    }
  }
  EXPECT_GT(keywords, 100);
  EXPECT_GT(skipped, 30000);
  EXPECT_FALSE(KeywordMayStartWithWord("house"));
  EXPECT_TRUE(KeywordMayStartWithWord("SEPTEMBER"));
}

// A plain word after an expression whose whole reading was still to be
// handed out leaves nothing behind.
TEST_P(PlainWord, APlainWordLeavesNothingOfTheLastMatch) {
  char korean[kMaxSpecialExprText + 1];
  int32_t cls = 0;
  uint16_t flags = 0;
  int32_t date = 0;
  ASSERT_GT(MatchSpecialExpr("3 pm.", 0, korean, &cls, &flags, &date), 0);
  EXPECT_EQ(0, MatchSpecialExpr("house is", 0, korean, &cls, &flags, &date));
  EXPECT_EQ(0, NextSpecialExprReading(korean, &cls, &flags));
  EXPECT_EQ(0, SpecialExprMatchValue());
  EXPECT_STREQ("", korean);
}

INSTANTIATE_TEST_SUITE_P(CaseModes, PlainWord,
                         ::testing::Values(kCaseExact, kCaseFirstLetter, kCaseAnyLetter));

}  // namespace
