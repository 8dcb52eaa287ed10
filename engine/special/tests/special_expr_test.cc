// The special-expression recognizer over a table of expressions: what each
// one covers, its Korean reading and its class, with the first token's own
// reading where the recognizer hands one out first.

#include "engine/special/special_expr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/special/keyword_table.h"
#include "engine/special/special_parse.h"
#include "engine/special/special_tokens.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/lookup/recognizer_options.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// One reading handed out by the recognizer. The defaulted == compares all three fields, so a whole
// reading list can be checked with one EXPECT_EQ.
struct Found {
  std::string covered;  // the English text the reading covers
  std::string korean;   // UTF-8
  int32_t expr_class;
  bool operator==(const Found&) const = default;
};

// Prints a Found in the same brace form the tables use, so a failing case shows its readings the
// way they would be written in the table.
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{\"" << f.covered << "\", \"" << f.korean << "\", " << f.expr_class
            << "}";
}

// Every reading of the match at the start of |utf8|, in the order handed out.
std::vector<Found> Readings(const std::string& utf8, bool sentence_start = false) {
  // The recognizer reads CP949. Each case is written in UTF-8, converted for the call, and its
  // results converted back before comparison.
  std::string text = Cp949(utf8);
  std::vector<Found> out;
  char korean[kMaxSpecialExprText + 1];
  int32_t cls = 0;
  uint16_t flags = 0;
  int32_t date = 0;
  // The length of the first match in bytes, or 0 when nothing matches; then the returned vector
  // stays empty.
  int32_t n =
      MatchSpecialExpr(text.c_str(), sentence_start ? 1 : 0, korean, &cls, &flags, &date);
  // Each further reading of the same position comes from NextSpecialExprReading until it returns
  // 0. For example, "3 pm." gives n = 1 ("3", class 1204) and then n = 4 ("3 pm", class 1107).
  while (n > 0) {
    // n counts CP949 bytes, so the covered part is cut before it is converted back. "￡50" covers
    // four CP949 bytes: two for the double-byte sign and two for the digits.
    out.push_back({Utf8(text.substr(0, static_cast<size_t>(n))), Utf8(korean), cls});
    n = NextSpecialExprReading(korean, &cls, &flags);
  }
  return out;
}

// An input and every reading expected from it, in order; an empty list means no match at all.
struct Case {
  const char* text;
  std::vector<Found> readings;
};

// Each case's text is streamed into the failure message, so a mismatch names the input that caused
// it.
void ExpectTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.readings, Readings(c.text)) << c.text;
}

// RecognizerOptions and KeyCaseMode are globals. Tests that change them would otherwise carry
// their settings into every later test, so both are reset before and after each test.
class SpecialExprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecognizerOptions = kRecognizerStartOptions;
    KeyCaseMode = kCaseExact;
  }
  void TearDown() override {
    RecognizerOptions = kRecognizerStartOptions;
    KeyCaseMode = kCaseExact;
  }
};

// "5/12/1999" is kept whole: the lexer reads a slash fraction that another "/digit" follows as
// separate numbers, so 5/12 does not become a fraction.
TEST_F(SpecialExprTest, DatesInTheCommonOrders) {
  ExpectTable({
      {"12 May 1999 was", {{"12 May 1999", "1999년 5월 12일", 1104}}},
      {"May 12, 1999 was", {{"May 12, 1999", "1999년 5월 12일", 1104}}},
      {"12th of May, he", {{"12th of May", "5월 12일", 1104}}},
      {"Monday, May 12, 1999.",
       {{"Monday, May 12, 1999", "1999년 5월 12일 월요일", 1104}}},
      {"Sept. 3 and", {{"Sept. 3", "9월 3일", 1104}}},
      {"May 3-5 1999", {{"May 3-5 1999", "1999년 5월 3 - 5일", 1104}}},
      {"1999/5/12 and", {{"1999/5/12", "1999/5/12", 1104}}},
      {"5/12/1999 and", {{"5/12/1999", "5/12/1999", 1104}}},
      {"mid-May.", {{"mid-May", "5월 중순 경", 1105}}},
      {"last week", {}},
  });
}

// Where a lone number is handed out first, its class is 1204: NumberTokenClass gives that class to
// kNum12, and a digit value of 1 to 12, such as 3, lexes as kNum12.
TEST_F(SpecialExprTest, TimesOfDay) {
  ExpectTable({
      {"3:30 p.m. today", {{"3:30 p.m.", "오후 3시 30분", 1110}}},
      {"10:15:30 AM", {{"10:15:30 AM", "오전 10시 15분 30초", 1110}}},
      {"9:05 PM EST", {{"9:05 PM EST", "오후 9시 05분 EST", 1110}}},
      {"10:15:30 and", {{"10:15:30", "10:15:30", 1112}}},
      {"3 pm.", {{"3", "3", 1204}, {"3 pm", "오후 3시", 1107}}},
      {"half past 3.", {{"half past 3", "3시 반", 1107}}},
      {"quarter to 5", {{"quarter to 5", "5시 15분전", 1107}}},
      {"3:30 on May 5", {{"3", "3", 1204}, {"3:30 on May 5", "5월 5일의 3:30", 1107}}},
      {"noon Monday", {{"noon Monday", "월요일의 정오", 1108}}},
      {"Monday morning", {{"Monday morning", "월요일의 아침", 1108}}},
  });
}

// The same inputs as a table, followed by a check on which grammar rules the parse reduced.
TEST_F(SpecialExprTest, BeforeAndAfterTheHour) {
  // "after" reads the minutes past the hour; "before" those to it.
  ExpectTable({
      {"10 after 5", {{"10", "10", 1204}, {"10 after 5", "5시 10분", 1107}}},
      {"10 before 5", {{"10", "10", 1204}, {"10 before 5", "5시 10분전", 1107}}},
      {"quarter after 5", {{"quarter after 5", "5시 15분", 1107}}},
      {"quarter before 5", {{"quarter before 5", "5시 15분전", 1107}}},
      {"half before 5", {{"half before 5", "5시 30분전", 1107}}},
      {"before 5", {}},
  });
  std::string before = Cp949("10 before 5");
  // The outputs are null because only the match length and the reduced rules are checked
  // afterwards.
  ASSERT_GT(MatchSpecialExpr(before.c_str(), 0, nullptr, nullptr, nullptr, nullptr), 0);
  int32_t rules[64];
  // The first rules reduced, at most 64 of them; n is how many were written.
  int32_t n = LastSpecialExprRules(rules, 64);
  std::vector<int32_t> reduced(rules, rules + n);
  // Rule 208 must be among the reduced rules and rule 50 must not, which pins down how the grammar
  // reads "before".
  EXPECT_NE(reduced.end(), std::find(reduced.begin(), reduced.end(), 208));
  EXPECT_EQ(reduced.end(), std::find(reduced.begin(), reduced.end(), 50));
}

// "18" lexes as kNum24 and so also shows class 1204. "two decades" is handed out whole, with no
// separate number reading first.
TEST_F(SpecialExprTest, DurationsAndDecades) {
  ExpectTable({
      {"3 hours", {{"3", "3", 1204}, {"3 hours", "3시간", 1214}}},
      {"2.5 days", {{"2.5", "2.5", 1211}, {"2.5 days", "2.5일", 1214}}},
      {"two weeks", {{"two", "2", 1204}, {"two weeks", "2주", 1214}}},
      {"18 months", {{"18", "18", 1204}, {"18 months", "18개월", 1214}}},
      {"two decades", {{"two decades", "20년", 1103}}},
  });
}

// The backslash is the lexer's kYen token, read as the won sign, hence 원. The full-width signs are
// matched as their CP949 byte sequences. "1,000" has class 1203 and not the year class:
// PlainNumberToken refuses kNumYear to a number written with separators, so it falls to kNumBig.
TEST_F(SpecialExprTest, MoneyInSeveralCurrencies) {
  ExpectTable({
      {"$1,200 and", {{"$1,200", "1,200달러", 1207}}},
      {"$5 million.", {{"$5 million", "5,000,000달러", 1207}}},
      {"\\5,000 a", {{"\\5,000", "5,000원", 1207}}},
      {"￡50 and", {{"￡50", "50파운드", 1207}}},
      {"€20.", {{"€20", "20유로", 1207}}},
      {"￥300", {{"￥300", "300엔", 1207}}},
      {"100 euros", {{"100", "100", 1203}, {"100 euros", "100유로", 1207}}},
      {"five dollars", {{"five", "5", 1204}, {"five dollars", "5달러", 1207}}},
      {"1,000 yen", {{"1,000", "1,000", 1203}, {"1,000 yen", "1,000엔", 1207}}},
  });
}

// "-20" is no negative number: a sign belongs to a number only at the start or after a blank, so
// "10-20" becomes a range. "1990" is 1202 because a digit value of 1000 to 3000 lexes as kNumYear.
// "21st" is an ordinal of at most 31 written in digits, so it lexes as kNumF20S, class 1201.
TEST_F(SpecialExprTest, PercentagesOrdinalsFractionsRanges) {
  ExpectTable({
      {"50% of", {{"50%", "50%", 1213}}},
      {"12.5 percent", {{"12.5", "12.5", 1211}, {"12.5 percent", "12.5퍼센트", 1213}}},
      {"21st of", {{"21st", "21", 1201}}},
      {"twenty-first time", {{"twenty-first", "21", 1201}}},
      {"3/4 of", {{"3/4", "3/4", 1211}}},
      {"three fifths", {{"three fifths", "3/5", 1211}}},
      {"10-20 people", {{"10", "10", 1204}, {"10-20", "10 - 20", 1204}}},
      {"1990-1995.", {{"1990", "1990", 1202}, {"1990-1995", "1990 - 1995", 1202}}},
  });
}

// Years with eras, decades, centuries and fiscal or GNP keywords, each read whole.
TEST_F(SpecialExprTest, YearsAndDecades) {
  ExpectTable({
      {"the year 1999", {{"the year 1999", "1999년", 1103}}},
      {"1999 A.D.", {{"1999 A.D.", "서기 1999년", 1103}}},
      {"300 B.C.", {{"300 B.C.", "기원전 300년", 1103}}},
      {"the 1990s", {{"the 1990s", "1990년대", 1103}}},
      {"'90s and", {{"'90s", "90년대", 1103}}},
      {"20th century", {{"20th century", "20 세기", 1103}}},
      {"fiscal 1999", {{"fiscal 1999", "1999 회계년도", 1102}}},
      {"1999 GNP", {{"1999 GNP", "1999년도 국민총생산", 1102}}},
  });
}

// Links, addresses, telephone numbers, notices and menu paths are kept as written, with class 1304
// and their Korean text equal to the covered text.
TEST_F(SpecialExprTest, KeptAsTheyStand) {
  ExpectTable({
      {"http://www.example.com/a?b=1.",
       {{"http://www.example.com/a?b=1", "http://www.example.com/a?b=1", 1304}}},
      {"(see http://a.org/x_(y)).", {}},
      {"http://a.org/x_(y)).", {{"http://a.org/x_(y)", "http://a.org/x_(y)", 1304}}},
      {"www.example.com, or", {{"www.example.com", "www.example.com", 1304}}},
      // A link in angle brackets keeps its brackets and is not cut at its
      // colon; a bracket that does not close it, or a word, is no link.
      {"<https://example.org/docs>.",
       {{"<https://example.org/docs>", "<https://example.org/docs>", 1304}}},
      {"<www.example.org>, or", {{"<www.example.org>", "<www.example.org>", 1304}}},
      {"<https://example.org/docs", {}},
      {"<stdio.h> and", {}},
      {"john.smith@example.co.kr.",
       {{"john.smith@example.co.kr", "john.smith@example.co.kr", 1304}}},
      {"555-1234 now", {{"555-1234", "555-1234", 1304}}},
      {"02-555-1234.", {{"02-555-1234", "02-555-1234", 1304}}},
      {"+82 2 555 1234", {{"+82 2 555 1234", "+82 2 555 1234", 1304}}},
      {"(02) 555-1234", {{"(02) 555-1234", "(02) 555-1234", 1304}}},
      {"john@localhost", {}},
      // Digits joined by a hyphen keep it: a postal code's extension, a
      // part number.
      {"02110-1301, USA", {{"02110-1301", "02110-1301", 1304}}},
      {"123-45678 is", {{"123-45678", "123-45678", 1304}}},
      // A copyright notice, its years and its holders; the point of "Inc."
      // that ends the sentence is the sentence's, and a sentence around the
      // notice goes on after its names.
      {"Copyright (C) 2008-2019, 2021, 2022 Anthony Green and Red Hat, Inc.",
       {{"Copyright (C) 2008-2019, 2021, 2022 Anthony Green and Red Hat, Inc",
         "Copyright (C) 2008-2019, 2021, 2022 Anthony Green and Red Hat, Inc", 1304}}},
      {"Copyright (c) 1998-99 Red Hat, Inc. All rights reserved.",
       {{"Copyright (c) 1998-99 Red Hat, Inc.", "Copyright (c) 1998-99 Red Hat, Inc.",
         1304}}},
      {"copyright 2004 Carol Spears. The",
       {{"copyright 2004 Carol Spears", "copyright 2004 Carol Spears", 1304}}},
      {"Copyright 2011 the Example Project and its contributors, who",
       {{"Copyright 2011 the Example Project and its contributors",
         "Copyright 2011 the Example Project and its contributors", 1304}}},
      {"Copyright (C) 2009 Jane Roe <jane@example.org>.",
       {{"Copyright (C) 2009 Jane Roe <jane@example.org>",
         "Copyright (C) 2009 Jane Roe <jane@example.org>", 1304}}},
      // The sign alone makes a notice; the word alone, or a year that is no
      // year of a notice, does not.
      {"Copyright (C) The GIMP Team",
       {{"Copyright (C) The GIMP Team", "Copyright (C) The GIMP Team", 1304}}},
      {"Copyright law protects", {}},
      {"Copyright 12 dogs", {}},
      // A menu path, its labels in their order: one word names the menu,
      // the labels after it run over small words to the next capital.
      {"Edit → Preferences → Icon Themes.",
       {{"Edit → Preferences → Icon Themes", "Edit → Preferences → Icon Themes", 1304}}},
      {"Help → Tip of the Day from",
       {{"Help → Tip of the Day", "Help → Tip of the Day", 1304}}},
      {"File → Save As... to", {{"File → Save As...", "File → Save As...", 1304}}},
      // The path of "Choose Edit → Undo" starts at Edit, not at the verb.
      {"Choose Edit → Undo",
       {{"Choose", "Choose", 1003}, {"Choose Edit", "Choose Edit", 1003}}},
      {"Edit → the menu", {}},
  });
}

// "3dogs" gives nothing: Number needs a delimiter after the digits, and NumberWithLetter takes
// exactly one letter followed by a delimiter.
TEST_F(SpecialExprTest, NumbersLabelsNamesAndMarks) {
  ExpectTable({
      {"3 dogs", {{"3", "3", 1204}}},
      {"Chapter 3, the", {{"Chapter 3", "제3 장", 1209}}},
      {"U.S. Pat. No. 5,123,456",
       {{"U.S. Pat. No. 5,123,456", "미국 특허제 5,123,456호", 1209}}},
      {"U.S. Pat. No. 5,123,456, filed May 3, 1999.",
       {{"U.S. Pat. No. 5,123,456, filed May 3, 1999",
         "1999년 5월 3일에 출원의 미국 특허제5,123,456호", 1209}}},
      {"page 12 of", {{"page 12", "12 페이지", 1209}}},
      {"Claim 5, wherein", {{"Claim 5", "청구항 5", 1305}}},
      {"5th Street", {{"5th", "5", 1201}, {"5th Street", "5번가", 1001}}},
      {"Prime Minister John Smith",
       {{"Prime Minister John Smith", "John Smith 수상", 1002}}},
      {"[x]", {{"[", "[", 1301}}},
      {"3dogs", {}},
      {"3a.", {}},
  });
}

// kNumDot is made only for the first token of a sentence start, and only when a point follows a
// number written in plain digits. As kind3 is false here, the point is appended to the text "1.".
// Without the sentence start, "1" is a plain kNum12, class 1204.
TEST_F(SpecialExprTest, ListLabelOnlyAtTheSentenceStart) {
  EXPECT_EQ((std::vector<Found>{{"1.", "1.", 1206}}), Readings("1. Introduction", true));
  EXPECT_EQ((std::vector<Found>{{"1", "1", 1204}}), Readings("1. Introduction", false));
}

// With the number bit cleared, Next never calls Number or NumberWithLetter, so "12" starts no
// token and "12 May" matches nothing.
TEST_F(SpecialExprTest, WithoutTheGrammarANumberAlone) {
  RecognizerOptions = kRecognizerStartOptions & ~kRecognizeSpecialExpr;
  EXPECT_EQ((std::vector<Found>{{"12", "12", 1203}}), Readings("12 May 1999"));
  EXPECT_EQ((std::vector<Found>{{"21st", "21", 1201}}), Readings("21st"));
  EXPECT_EQ((std::vector<Found>{}), Readings("May 1999"));
  RecognizerOptions = kRecognizerStartOptions & ~kRecognizeNumbers;
  EXPECT_EQ((std::vector<Found>{}), Readings("12 May"));
}

// The final class of each of these names is 1003, which NumberTokenClass gives to kCapWord,
// kInitial and kPrefixName alike. Only SpecialExprMatchValue tells them apart: 2 for two plain
// capitalised words, 1 with an initial or a prefixed name.
TEST_F(SpecialExprTest, NamesOfPlainCapitalisedWordsAreWeaker) {
  struct NameCase {
    const char* text;
    int32_t whole_value;
  };
  for (const NameCase& c : {NameCase{"John Smith said", 2}, NameCase{"J. Smith said", 1},
                            NameCase{"Mary McDonald said", 1}}) {
    std::string text = Cp949(c.text);
    char korean[kMaxSpecialExprText + 1];
    int32_t cls = 0;
    uint16_t flags = 0;
    int32_t n = MatchSpecialExpr(text.c_str(), 0, korean, &cls, &flags, nullptr);
    ASSERT_GT(n, 0) << c.text;
    // Drains every reading, so cls holds the class of the last reading.
    while (NextSpecialExprReading(korean, &cls, &flags) > 0) {
    }
    EXPECT_EQ(1003, cls) << c.text;
    EXPECT_EQ(c.whole_value, SpecialExprMatchValue()) << c.text;
  }
}

// The reading of "Part" depends on KeyCaseMode: exact case gives the label reading, first-letter
// mode the section reading.
TEST_F(SpecialExprTest, PartIsASectionOrALabelByTheCaseMode) {
  EXPECT_EQ((std::vector<Found>{{"Part 3", "파트 3", 1209}}), Readings("Part 3"));
  KeyCaseMode = kCaseFirstLetter;
  EXPECT_EQ((std::vector<Found>{{"Part 3", "제3 부", 1209}}), Readings("Part 3"));
}

// A long run of range parts grows as its text is written ("001 - 001 ...");
// the whole would pass the longest reading, so only the first number is read.
TEST_F(SpecialExprTest, AReadingThatWouldNotFitFallsBackOnItsFirstToken) {
  // The loop stops when another "-001" would reach 2048 bytes, leaving 512 numbers in 2047 bytes,
  // under the sentence limit. The joined reading would exceed kMaxSpecialExprText, so the parse
  // gives up and only the first token's reading remains.
  std::string text = "001";
  while (text.size() + 4 < 2048) text += "-001";
  std::vector<Found> found = Readings(text);
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ("001", found[0].covered);
  EXPECT_EQ(1210, found[0].expr_class);
  // A shorter run is read whole.
  EXPECT_EQ((std::vector<Found>{{"001", "001", 1210}, {"001-002", "001 - 002", 1210}}),
            Readings("001-002 x"));
}

TEST_F(SpecialExprTest, KeywordTableIsSortedAsTheLexerNeedsIt) {
  // Folds only the ASCII capitals, matching the order the test below requires.
  auto folded = [](const char* key) {
    std::string s = key;
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  for (int32_t i = 1; i < KeywordCount(); ++i) {
    std::string a = folded(KeywordAt(i - 1).key);
    std::string b = folded(KeywordAt(i).key);
    // Keys must ascend by folded text. Keys that fold equal must keep raw byte order, which puts
    // capitals before small letters; identical keys pass.
    EXPECT_TRUE(a < b || (a == b && std::string(KeywordAt(i - 1).key) <=
                                        std::string(KeywordAt(i).key)))
        << KeywordAt(i - 1).key << " / " << KeywordAt(i).key;
  }
}

}  // namespace
