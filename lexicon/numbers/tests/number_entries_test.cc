/*
 * Tests how readings are made for numbers and special expressions. MakeNumberEntries,
 * SpecialExprEntries, NumberFallbackReadings and AnalyzeNumberToken write into the fixture's
 * list_, and the fixture's helpers (At, Tag, Tags, Headword, Translation, RecordTranslations) read
 * the readings back. With the unit file the fixture provides, the counters 개, 명 and 마리 follow the
 * base entries in that order. Tests that make several calls set list_.used back to 0 first, so
 * At(0) is always the newest reading. One test writes a unit file of its own and reopens the
 * module, and one closes it.
 */
#include "lexicon/numbers/number_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/entries/entry_templates.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/tests/synth_fixture.h"
#include "lexicon/numbers/number_units.h"

namespace {

using synth_fixture::Cp;

class NumberEntriesTest : public synth_fixture::SynthTest {};

// The call returns the number of readings it added. Its arguments give the start (7), the length
// (1) and the flags (0x8000), and the single reading carries them unchanged. Every number entry
// sits in that one reading's record as a translation.
TEST_F(NumberEntriesTest, OneReadingOfNumcOverEveryEntry) {
  ASSERT_EQ(1, MakeNumberEntries(&list_, 7, 1, 0x8000, "3", "DIGIT", 0));
  const Reading& r = At(0);
  EXPECT_EQ(7, r.start);
  EXPECT_EQ(1, r.length);
  EXPECT_EQ(ParsePosTag("+numc"), static_cast<PosCode>(r.posCode));
  EXPECT_EQ(0, r.readingIndex);
  EXPECT_EQ(kSourceSynthesized, r.sourceKind);
  EXPECT_EQ(0x8000, r.flags);
  EXPECT_EQ("3", Headword(r));
  // Four base entries, two per unit of the unit file.
  std::vector<std::string> expected = {"3",   "3",   "3개",   "3개",
                                       "3명", "3명", "3마리", "3마리"};
  EXPECT_EQ(expected, RecordTranslations(r));
}

// Slots 2 and 3 of the record take the counter only when the number is one character other than 0.
// "3" gets 3개 there, while "0" and "12" repeat the bare number.
TEST_F(NumberEntriesTest, CounterFormsOnlyForOneCharacterOtherThanZero) {
  struct Case {
    const char* number;
    bool counter;
  };
  for (const Case& c : {Case{"3", true}, Case{"0", false}, Case{"12", false}}) {
    SCOPED_TRACE(c.number);
    list_.used = 0;
    ASSERT_EQ(1, MakeNumberEntries(&list_, 0, 2, 0, c.number, "DIGIT", 0));
    std::string counted = std::string(c.number) + "개";
    std::vector<std::string> t = RecordTranslations(At(0));
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(c.counter ? counted : c.number, t[2]);
    EXPECT_EQ(c.counter ? counted : c.number, t[3]);
  }
}

TEST_F(NumberEntriesTest, NumberRenderedByItsFlags) {
  // Render bit 0x80 writes a number in words, grouped by 만.
  ASSERT_EQ(1, MakeNumberEntries(&list_, 0, 5, 0x80, "12345", "DIGIT", 0));
  EXPECT_EQ("1만2345", Translation(At(0)));
  // With render bit 0x20, a number given with separators keeps them.
  list_.used = 0;
  ASSERT_EQ(1, MakeNumberEntries(&list_, 0, 5, 0x20, "12,345", "DIGIT", 0));
  EXPECT_EQ("12,345", Translation(At(0)));
}

// The mode word packs kModeFallback, 0x200 and a learned word class shifted by
// kModeLearnedClassShift. When that class is the word class of +numc, the reading is made and
// carries 0x4000. Any other class, here numeral + 1, makes no reading and returns 0.
TEST_F(NumberEntriesTest, LearnedFilterMustLetNumcPass) {
  int32_t numeral = PosCodeWordClass(ParsePosTag("+numc") >> kPosCategoryShift);
  ASSERT_GE(numeral, 0);
  int32_t pass = kModeFallback | 0x200 | numeral << kModeLearnedClassShift;
  ASSERT_EQ(1, MakeNumberEntries(&list_, 0, 1, 0, "3", "DIGIT", pass));
  EXPECT_EQ(0x4000, At(0).flags & 0x4000);
  list_.used = 0;
  int32_t other = kModeFallback | 0x200 | (numeral + 1) << kModeLearnedClassShift;
  EXPECT_EQ(0, MakeNumberEntries(&list_, 0, 1, 0, "3", "DIGIT", other));
  EXPECT_EQ(0, Count());
}

// The entries of each class: the tags of the readings, their source kind, and
// the translation of the first.
struct ClassCase {
  int32_t expr_class;
  const char* text;
  std::vector<std::string> tags;
  // The source kind of the first reading: 6 for class 1002 and 4 for every other row of the table.
  int kind;
  const char* translation;
};

// The headword is always the expression text. The translation is usually that text too, but class
// 1201 prefixes 제 and class 1211 turns 3/4 into 4분의3. The tag list shows how many readings each
// class makes, from one up to three.
TEST_F(NumberEntriesTest, EntriesOfEachClass) {
  const std::vector<ClassCase> cases = {
      {1001, "5번가", {" no2c"}, 4, "5번가"},
      {1002, "김 박사", {"+nouc"}, 6, "김 박사"},
      {1101, "3시", {"+nadc", "@nodc"}, 4, "3시"},
      {1104, "5월 3일", {"+nadc", "@nodc"}, 4, "5월 3일"},
      {1102, "회계년도", {"@nodc"}, 4, "회계년도"},
      {1103, "1990년대", {"+nouc"}, 4, "1990년대"},
      {1200, "1000", {"+numc"}, 4, "1000"},
      {1201, "21", {" ad1", "&av1", "%nodc"}, 4, "제21"},
      {1202, "1999", {"+numc"}, 4, "1999"},
      {1206, "1.", {" nouc"}, 4, "1."},
      {1207, "$5", {" uex"}, 4, "$5"},
      {1208, "5", {"!ad1"}, 4, "5"},
      {1209, "제3조", {" nouc"}, 4, "제3조"},
      {1210, "0", {"-nouc"}, 4, "0"},
      {1211, "3/4", {"+numc"}, 4, "4분의3"},
      {1212, "'99", {"+nouc"}, 4, "'99"},
      {1301, "[", {"+prl"}, 4, "["},
      {1302, "]", {"+prr"}, 4, "]"},
      {1303, "|", {"+scl"}, 4, "|"},
      {1304, "http://a.b/c", {" nouc"}, 4, "http://a.b/c"},
      {1305, "청구항", {"+nous"}, 4, "청구항"},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.expr_class);
    list_.used = 0;
    std::string text = Cp(c.text);
    SpecialExprReading expr = {text.c_str(), c.expr_class, 0, 0};
    // Unlike MakeNumberEntries, this call takes the length before the start: the arguments 4, 2
    // give start 2 and length 4, as checked below.
    ASSERT_EQ(static_cast<int>(c.tags.size()),
              SpecialExprEntries(&list_, 4, 2, 0x8000, 0, expr));
    EXPECT_EQ(c.tags, Tags());
    EXPECT_EQ(c.kind, At(0).sourceKind);
    EXPECT_EQ(2, At(0).start);
    EXPECT_EQ(4, At(0).length);
    EXPECT_EQ(text, Headword(At(0)));
    EXPECT_EQ(c.translation, Translation(At(0)));
  }
}

TEST_F(NumberEntriesTest, UnknownClassGivesNothing) {
  // Class 1106 has no entries. The call returns 0 and adds nothing to the list.
  SpecialExprReading expr = {"12", 1106, 0, 0};
  EXPECT_EQ(0, SpecialExprEntries(&list_, 2, 0, 0, 0, expr));
  EXPECT_EQ(0, Count());
}

TEST_F(NumberEntriesTest, OrdinalEntriesSayBeonJjae) {
  SpecialExprReading expr = {"3", 1201, 0, 0};
  // The ordinal class gives three readings. The first one's record holds six forms built around 제3
  // and 3번째, with and without 에.
  ASSERT_EQ(3, SpecialExprEntries(&list_, 3, 0, 0, 0, expr));
  std::vector<std::string> expected = {"제3",       "제3번째", "제3에",
                                       "제3번째에", "제3",     "3번째"};
  EXPECT_EQ(expected, RecordTranslations(At(0)));
}

TEST_F(NumberEntriesTest, ExpressionFlagsJoinTheTokenFlags) {
  // The expression's token flags join the flags passed in: 0x8000 | 0x0020 gives 0x8020.
  SpecialExprReading date = {"5월 3일", 1104, 0x0020, 0};
  ASSERT_GT(SpecialExprEntries(&list_, 5, 0, 0x8000, 0, date), 0);
  EXPECT_EQ(0x8020, At(0).flags);
  // A clock time is marked with 0x10 as well.
  list_.used = 0;
  SpecialExprReading clock = {"3시 30분", 1111, 0x0020, 0};
  ASSERT_GT(SpecialExprEntries(&list_, 4, 0, 0, 0, clock), 0);
  // Class 1111 adds 0x10 to the token flags 0x20, giving 0x30, even though no flags were passed
  // in.
  EXPECT_EQ(0x0030, At(0).flags);
}

// For class 1003, the tag depends on KeyCaseMode and matchValue. Case mode 0 with match value 1
// gives -namc. A match value of 2 gives =namc, as does case mode 1 even with match value 1. Case
// mode 2 with match value 3 gives ?namc. Every one is marked kSourceGuessed.
TEST_F(NumberEntriesTest, NameMarkByCaseModeAndMatchValue) {
  struct Case {
    int32_t case_mode;
    int32_t match_value;
    const char* tag;
  };
  for (const Case& c : {Case{0, 1, "-namc"}, Case{0, 2, "=namc"}, Case{1, 1, "=namc"},
                        Case{2, 3, "?namc"}}) {
    SCOPED_TRACE(c.tag);
    list_.used = 0;
    KeyCaseMode = c.case_mode;
    SpecialExprReading expr = {"John Smith", 1003, 0, c.match_value};
    ASSERT_EQ(1, SpecialExprEntries(&list_, 10, 0, 0, 0, expr));
    EXPECT_EQ(c.tag, Tag(At(0)));
    EXPECT_EQ(kSourceGuessed, At(0).sourceKind);
  }
}

TEST_F(NumberEntriesTest, BracketsKeepTheirSecondForm) {
  SpecialExprReading expr = {"[", 1301, 0, 0};
  ASSERT_EQ(1, SpecialExprEntries(&list_, 1, 0, 0, 0, expr));
  // The record holds the ASCII bracket and then its full-width form.
  std::vector<std::string> expected = {"[", "［"};
  EXPECT_EQ(expected, RecordTranslations(At(0)));
}

TEST_F(NumberEntriesTest, LabelModeWritesTheLabelForm) {
  SpecialExprReading expr = {"1.", 1206, 0, 0};
  // The mode is set back to 0 before the assertions, so that a failed assertion cannot leave label
  // mode on for later tests.
  SetNumberLabelMode(1);
  Status added = SpecialExprEntries(&list_, 2, 0, 0, 0, expr);
  SetNumberLabelMode(0);
  ASSERT_EQ(1, added);
  EXPECT_EQ("1)", Translation(At(0)));
}

// Text of the recognizer goes into the braces of an entry: its syntax bytes
// must stay text.
TEST_F(NumberEntriesTest, SyntaxBytesOfTheExpressionStayText) {
  // Braces, a backslash and a semicolon must come back unchanged as the translation. They are
  // written into entry text, where a backslash makes the next character literal, so they have to
  // be escaped there.
  for (const char* url :
       {"http://a.b/{x}", "http://a.b/\\", "http://a.b/a;b", "file:c:\\x"}) {
    SCOPED_TRACE(url);
    list_.used = 0;
    SpecialExprReading expr = {url, 1304, 0, 0};
    ASSERT_EQ(1, SpecialExprEntries(&list_, 5, 0, 0, 0, expr));
    EXPECT_EQ(url, Translation(At(0)));
  }
}

TEST_F(NumberEntriesTest, RecognizerNotBuiltGivesNothing) {
  // With the recognizer not built, the call returns 0 readings.
  EXPECT_EQ(0, AnalyzeNumberToken(&list_, 3, 0, 0, 0));
}

TEST_F(NumberEntriesTest, NumberFallbackReadsANumberWithASuffix) {
  // Span(text, start, length) covers "5mm" in "5mm long". The fallback makes one +numc reading
  // over the whole span, keeps the suffix in both headword and translation, and sets the span's
  // firstLength and longestLength to 3.
  TokenSpan span = Span(Cp("5mm long"), 0, 3);
  ASSERT_EQ(1, NumberFallbackReadings(text(), &span, &list_));
  EXPECT_EQ("+numc", Tag(At(0)));
  EXPECT_EQ(0, At(0).start);
  EXPECT_EQ(3, At(0).length);
  EXPECT_EQ("5mm", Translation(At(0)));
  EXPECT_EQ("5mm", Headword(At(0)));
  EXPECT_EQ(3, span.firstLength);
  EXPECT_EQ(3, span.longestLength);

  list_.used = 0;
  span = Span("1,000kg", 0, 7);
  ASSERT_EQ(1, NumberFallbackReadings(text(), &span, &list_));
  // For "1,000kg", flag 0x20 is set both on the span and on the reading.
  EXPECT_EQ(0x20, span.flags & 0x20);
  EXPECT_EQ(0x20, At(0).flags & 0x20);
}

// What follows the number stays in its Korean: a unit, the rest of a
// version or of an address.
TEST_F(NumberEntriesTest, NumberFallbackKeepsWhatFollowsTheNumber) {
  // Dotted versions, addresses and letter suffixes are each kept whole in the translation.
  for (const char* token : {"1.8.12", "10.0.0.1", "500GB", "3x"}) {
    SCOPED_TRACE(token);
    list_.used = 0;
    TokenSpan span = Span(token, 0, static_cast<int>(std::strlen(token)));
    ASSERT_EQ(1, NumberFallbackReadings(text(), &span, &list_));
    EXPECT_EQ(token, Translation(At(0)));
  }
  // A mark that an entry's text cannot hold as it stands: no number reading.
  for (const char* token : {"5}", "5:30x", "5mm]"}) {
    SCOPED_TRACE(token);
    list_.used = 0;
    TokenSpan span = Span(token, 0, static_cast<int>(std::strlen(token)));
    EXPECT_EQ(0, NumberFallbackReadings(text(), &span, &list_));
  }
}

TEST_F(NumberEntriesTest, NumberFallbackRefusesOtherTokens) {
  // The whole token a number, an ordinal, no number at all.
  for (const char* token : {"12", "3rd", "abc", "1990s"}) {
    SCOPED_TRACE(token);
    TokenSpan span = Span(token, 0, static_cast<int>(std::strlen(token)));
    EXPECT_EQ(0, NumberFallbackReadings(text(), &span, &list_));
  }
  // None of the four added anything, so list_ did not need resetting between them.
  EXPECT_EQ(0, Count());
}

// As many units as one record holds.
TEST_F(NumberEntriesTest, EveryUnitUpToARecordsReadings) {
  // Writes kMaxNumberUnits (256) units, U0 to U255, each with the value x, then reopens the
  // module. kMaxUnitsPerNumber is (255 - 4) / 3 = 83, so the record holds 4 + 2 * 83 = 170
  // translations and ends with "3x"; later units add nothing.
  std::string units;
  for (int i = 0; i < kMaxNumberUnits; ++i) units += "U" + std::to_string(i) + " x\n";
  dict_fixture::WriteFile(feature_path_ + "n", units);
  ASSERT_EQ(0, OpenNumberModule(feature_path_.c_str()));
  ASSERT_EQ(1, MakeNumberEntries(&list_, 0, 1, 0, "3", "DIGIT", 0));
  std::vector<std::string> t = RecordTranslations(At(0));
  ASSERT_EQ(static_cast<size_t>(kNumberBaseEntries + 2 * kMaxUnitsPerNumber), t.size());
  EXPECT_EQ("3x", t.back());
}

// A number too long for all its forms in one record keeps the plain ones.
TEST_F(NumberEntriesTest, LongNumberKeepsThePlainForms) {
  std::string digits(2000, '7');
  // 2000 sevens leave a record of just two translations, the first of them the bare digits. The
  // reading still spans all 2000 characters.
  ASSERT_EQ(1, MakeNumberEntries(&list_, 0, 2000, 0, digits.c_str(), "DIGIT", 0));
  std::vector<std::string> t = RecordTranslations(At(0));
  ASSERT_EQ(2u, t.size());
  EXPECT_EQ(digits, t[0]);
  EXPECT_EQ(2000, At(0).length);
}

TEST_F(NumberEntriesTest, ClosedModuleRefuses) {
  CloseNumberModule();
  // Once the module is closed, making number entries returns kNotInitialized instead of a count.
  EXPECT_EQ(status::kNotInitialized, MakeNumberEntries(&list_, 0, 1, 0, "3", "DIGIT", 0));
}

}  // namespace
