#include "lexicon/entries/entry_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/entries/code_letters.h"
#include "platform/text_encoding.h"

namespace {

using dict_fixture::CodeNames;
using dict_fixture::Compile;
using dict_fixture::Cp;
using dict_fixture::RecordBytes;
using text_encoding::Utf8;

struct ItemWant {
  char label;
  char category;
  int form;
  int a_marks;
  int b_marks;
  std::vector<std::string> codes;
  const char* particle;  // UTF-8; null for none
};

struct ReadingWant {
  const char* text;  // UTF-8 reading text
  char weight;
  const char* category;
  uint32_t attr1;
  uint32_t attr2;
  int flag_byte;
  int conj_class;
  int ending_code;
  const char* translation;   // UTF-8
  const char* translation2;  // UTF-8
  int final_class;
  std::vector<std::string> codes;
  std::vector<ItemWant> items;
};

class EntryCompilerTest : public dict_fixture::LexicalTablesTest {};

// Each text compiles into a record that validates and splits back into the
// reading, items, codes and texts that the text spells.
TEST_F(EntryCompilerTest, ReadingTextsReadBackThroughTheSections) {
  const int kNoLetter = VerbFormIndex('\0');
  // clang-format off
  const std::vector<ReadingWant> cases = {
      // text; weight, category, attr1, attr2, flag byte, class, ending;
      // translations, final class; codes; feature items
      {"+numc:::: {12}", '+', "numc", 0, 0, 0, 0, 0, "12", "12", 1, {}, {}},
      {"+numc:::DIGIT: {열둘} [-N<UNIT,NUMBER>]", '+', "numc", 0, 0, 0, 0, 0,
       "열둘", "열둘", 0, {"DIGIT"},
       {{'-', 'N', kNoLetter, 0, 2, {"UNIT", "NUMBER"}, nullptr}}},
      {"+numc:::: {열} [=A]{의} [-N<-UNIT>]", '+', "numc", 0, 0, 0, 0, 0,
       "열", "열", 0, {},
       {{'=', 'A', kNoLetter, 0, 0, {}, "의"},
        {'-', 'N', kNoLetter | 32, 0, 1, {"UNIT"}, nullptr}}},
      {" vt1p::::VHSS{공부하다;배우다} [ON]{을}", ' ', "vt1p", 0, 0, 0, 1, 0x99,
       "공부", "배우다", 7, {},
       {{'O', 'N', kNoLetter, 0, 0, {}, "을"}}},
      {" adj:NPcD:x!::AH{조용한}", ' ', "adj", 0x44010000, 0x80060000, 1, 2, 0,
       "조용", "조용", 0, {}, {}},
      {" it1:::HUMAN: {읽다} [P(of,\"a book\")N<+HUMAN,MATTER>:x?-=]D{다가} ([=A]{의}) [S]",
       ' ', "it1", 0, 0, 0, 0, 0, "읽다", "읽다", 1, {"HUMAN"},
       {{'P', 'N', VerbFormIndex('D') | 16, 2 | 0x30, 2 | 0x30,
         {"of", "\"a book\"", "HUMAN", "MATTER"}, "다가"},
        {'=', 'A', kNoLetter | 0x80, 0, 0, {}, "의"},
        {'S', 'N', kNoLetter, 0, 0, {}, nullptr}}},
      // Escaped field and brace characters are kept, their backslashes dropped.
      {" nouc:::: {a\\:b\\}c}", ' ', "nouc", 0, 0, 0, 0, 0, "a:b}c", "a:b}c", 1, {}, {}},
      // An unknown feature is left out; a repeated quoted word is one text.
      {" nouc:::NOSUCH,HUMAN, \"x y\" ,\"x y\": {사람}", ' ', "nouc", 0, 0, 0, 0, 0,
       "사람", "사람", 0, {"HUMAN", "\"x y\"", "\"x y\""}, {}},
      // A bad weight letter becomes a blank, an unknown code "nous".
      {"Qnouc:::: {책}", ' ', "nouc", 0, 0, 0, 0, 0, "책", "책", 0, {}, {}},
      {" zzzz:::: {책}", ' ', "nous", 0, 0, 0, 0, 0, "책", "책", 0, {}, {}},
      // A translation without its class's ending is kept whole.
      {" vt1p::::VHSS{먹다}", ' ', "vt1p", 0, 0, 0, 1, 0x99, "먹다", "먹다", 1, {}, {}},
      // A frame that cannot be read ends the frames; the ones before stay.
      {" nouc:::: {책} [SN]{이} [S(of]", ' ', "nouc", 0, 0, 0, 0, 0, "책", "책", 0, {},
       {{'S', 'N', kNoLetter, 0, 0, {}, "이"}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordBytes out;
    int16_t reading_of_entry = -2;
    ASSERT_GT(Compile("word", {c.text}, &out, &reading_of_entry), 0);
    EXPECT_EQ(0, reading_of_entry);
    ASSERT_EQ(0, ValidateDictRecord(out.record(), out.size()));
    DictRecordSections s;
    ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
    ASSERT_EQ(1, s.record->readingCount);
    EXPECT_STREQ("word", s.texts);
    const DictReading& r = s.readings[0];
    EXPECT_EQ(c.weight, r.weight);
    EXPECT_STREQ(c.category, r.category);
    EXPECT_EQ(c.attr1, static_cast<uint32_t>(r.attr1));
    EXPECT_EQ(c.attr2, static_cast<uint32_t>(r.attr2));
    EXPECT_EQ(c.flag_byte, r.flag_byte);
    EXPECT_EQ(c.conj_class, r.conj_class);
    EXPECT_EQ(c.ending_code, r.ending_code);
    EXPECT_EQ(c.translation, Utf8(s.texts + r.translation));
    EXPECT_EQ(c.translation2, Utf8(s.texts + r.translation2));
    EXPECT_EQ(c.final_class, r.final_class);
    EXPECT_EQ(c.codes, CodeNames(s, r.first_code, r.code_count));
    ASSERT_EQ(c.items.size(), r.item_count);
    for (size_t i = 0; i < c.items.size(); ++i) {
      const ItemWant& want = c.items[i];
      const DictFeatureItem& item = s.features[r.first_item + i];
      SCOPED_TRACE(i);
      EXPECT_EQ(want.label, item.label);
      EXPECT_EQ(want.category, item.category);
      EXPECT_EQ(want.form, item.form);
      EXPECT_EQ(want.a_marks, item.a_marks);
      EXPECT_EQ(want.b_marks, item.b_marks);
      EXPECT_EQ(want.codes, CodeNames(s, item.first_code, DictItemCodeCount(item)));
      if (want.particle == nullptr) {
        EXPECT_LT(item.text, 0);
      } else {
        ASSERT_GE(item.text, 0);
        EXPECT_EQ(want.particle, Utf8(s.texts + item.text));
      }
    }
  }
}

TEST_F(EntryCompilerTest, QuotedWordsShareOneText) {
  RecordBytes out;
  ASSERT_GT(Compile("w", {" nouc:::\"abc\",\"abc\": {x} [S(\"abc\")N]"}, &out), 0);
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
  ASSERT_EQ(3, s.record->codeCount);
  EXPECT_LT(s.codes[0], 0);
  EXPECT_EQ(s.codes[0], s.codes[1]);
  EXPECT_EQ(s.codes[0], s.codes[2]);
}

// The report hook hears about each problem; level 2 for those that fail.
std::vector<std::string> g_reports;
void Record(int level, const char*, const char* message) {
  g_reports.push_back(std::to_string(level) + " " + message);
}

TEST_F(EntryCompilerTest, HeadFieldsThatCannotBeReadFailTheReading) {
  struct Case {
    const char* text;
    const char* report;
  } cases[] = {
      {"+numc:::: 12", "2 No translation is specified"},
      {"+numc:::: {12", "2 Translation must be surrounded by { }"},
      {"+numc::: {12}", "2 The format is wrong.)"},
      {"+numc", "2 The format is wrong.)"},
      {"", "2 The format is wrong.)"},
  };
  EntryReportHook previous = SetEntryReportHook(Record);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    g_reports.clear();
    DictReading readings[1];
    DictFeatureItem items[4];
    int16_t codes[4];
    char texts[64] = "head";
    EntryCompileArea area = {items, 4, 0, codes, 4, 0, texts, 64, 5};
    EXPECT_EQ(kEntryNotCompiled, CompileDictEntry(c.text, readings, 0, &area));
    EXPECT_EQ(5, area.text_length);
    EXPECT_EQ(0, area.code_count);
    ASSERT_FALSE(g_reports.empty());
    EXPECT_EQ(c.report, g_reports.back());
  }
  SetEntryReportHook(previous);
}

TEST_F(EntryCompilerTest, FifteenWordsInAFrameCompileSixteenDoNot) {
  auto frame = [](int words) {
    std::string list;
    for (int i = 0; i < words; ++i)
      list += std::string(i ? "," : "") + "\"w" + std::to_string(i) + "\"";
    return " nouc:::: {x} [S(" + list + ")N]";
  };
  RecordBytes out;
  ASSERT_GT(Compile("w", {frame(15)}, &out), 0);
  EXPECT_EQ(1, out.record()->featureCount);
  EXPECT_EQ(15, out.record()->codeCount);
  ASSERT_GT(Compile("w", {frame(16)}, &out), 0);
  EXPECT_EQ(0, out.record()->featureCount);
  EXPECT_EQ(0, out.record()->codeCount);
  EXPECT_EQ(0, ValidateDictRecord(out.record(), out.size()));
}

// The word list in ( ) and the feature list in < > of a case frame: a list
// that does not close inside the frame or holds too many words drops the
// frame; an empty one is only warned about.
TEST_F(EntryCompilerTest, BracketListsOfAFrameReportTheirProblems) {
  auto many = [](int words) {
    std::string list;
    for (int i = 0; i < words; ++i) list += std::string(i ? "," : "") + "HUMAN";
    return list;
  };
  struct Case {
    std::string frame;
    const char* report;
    int feature_count;
  } cases[] = {
      {"[S(\"a\"N]", "2 You have to surrounde word by ( )  within [ ]", 0},
      {"[S(\"a\"]N)", "2 You have to surrounde word by ( )  within [ ]", 0},
      {"[S(" + many(16) + ")N]", "2 Too many words in ( )", 0},
      {"[S()N]", "1 You put nothing between ( and )", 1},
      {"[SN<HUMAN]", "2 FEATURE must be surrounded by < >", 0},
      {"[SN<+" + many(16) + ">]", "2 Too many FEATURES in < >", 0},
      {"[SN<->]", "1 No FEATURE in < >", 1},
  };
  EntryReportHook previous = SetEntryReportHook(Record);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    g_reports.clear();
    RecordBytes out;
    ASSERT_GT(Compile("w", {" nouc:::: {x} " + c.frame}, &out), 0);
    EXPECT_EQ(c.feature_count, out.record()->featureCount);
    EXPECT_NE(std::find(g_reports.begin(), g_reports.end(), c.report), g_reports.end());
  }
  SetEntryReportHook(previous);
}

TEST_F(EntryCompilerTest, GroupsAndSharedFrames) {
  RecordBytes out;
  ASSERT_GT(Compile("w",
                    {" nous:::: {가} [ON]{을}",   // 0: a group of its own
                     " noun:::: {나} [ON]{을}",   // 1: n counts as s; same frames as 0
                     " nous:::: {다} [SN]{이}",   // 2: same group, other frames
                     "+nous:::: {라} [ON]{을}",   // 3: other weight: a new group
                     "+nous:::: {마} [ON]{을}"},  // 4: group 3, frames of 3
                    &out),
            0);
  DictRecordSections s;
  ASSERT_EQ(0, ValidateDictRecord(out.record(), out.size()));
  ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
  ASSERT_EQ(5, s.record->readingCount);
  const int groups[] = {0, 0, 0, 3, 3};
  const int reps[] = {0, 0, 2, 3, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(groups[i], s.readings[i].group) << i;
    EXPECT_EQ(reps[i], s.readings[i].frame_rep) << i;
  }
  EXPECT_EQ(s.readings[0].first_item, s.readings[1].first_item);
  EXPECT_EQ(s.readings[3].first_item, s.readings[4].first_item);
  EXPECT_NE(s.readings[0].first_item, s.readings[2].first_item);
  // The shared frames are stored once per group.
  EXPECT_EQ(3, s.record->featureCount);
}

TEST(FindUnescaped, SkipsEscapesAndDoubleByteCharacters) {
  // 0x5C as the trail byte of a double-byte character is not a backslash, and
  // a ':' escaped by a backslash does not count.
  const std::string text = std::string("a\\:b") + "\x81\x5C" + ":c";
  const char* at = FindUnescaped(text.c_str(), ':');
  ASSERT_NE(nullptr, at);
  EXPECT_EQ(6, at - text.c_str());
  EXPECT_EQ(nullptr, FindUnescaped("a\\:b", ':'));
  EXPECT_EQ(nullptr, FindUnescaped("ab\\", ':'));
  EXPECT_EQ(nullptr, FindUnescaped("", ':'));
}

TEST(LastSyllableFinal, ByTheLastCharacter) {
  EXPECT_EQ(0, LastSyllableFinal(""));
  EXPECT_EQ(1, LastSyllableFinal(Cp("책x").c_str()));
  EXPECT_EQ(0, LastSyllableFinal(Cp("책").c_str()));   // a final consonant
  EXPECT_EQ(1, LastSyllableFinal(Cp("가").c_str()));   // ㅏ
  EXPECT_EQ(10, LastSyllableFinal(Cp("기").c_str()));  // ㅣ
}

}  // namespace
