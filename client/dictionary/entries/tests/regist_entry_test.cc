/*
 * Tests the registration entry text. One table holds fields with the CP949 line BuildRegistEntry
 * must make from them. Another holds fields it must refuse, with their message and the text that
 * message names. The remaining tests cover the forms RegularRegistForms proposes, and
 * PrepareEditorText with EntryLineHeadword and EditorTextHasEntries. Expected entries are written
 * in UTF-8 and converted with Cp949 before comparing.
 */
#include "client/dictionary/entries/regist_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

struct EntryCase {
  int pos;
  const char* word;
  const char* translation;
  RegistForms forms;
  const char* entry;  // UTF-8
};

// What the dialog sends for the fields as the user leaves them.
const EntryCase kEntryCases[] = {
    {regist::kNoun, "child", "아이", {"children"}, "child(n,9,children):아이"},
    {regist::kNoun, "child", "아이", {"childs"}, "child(n,*):아이"},
    {regist::kNoun, "child", "아이", {""}, "child(n):아이"},
    {regist::kAdverb, "fast", "빨리", {"faster", "fastest"}, "fast(adv,*):빨리"},
    {regist::kAdverb,
     "carefully",
     "조심스럽게",
     {"carefully", "carefully"},
     "carefully(adv):조심스럽게"},
    {regist::kAdjective,
     "good",
     "좋은",
     {"better", "best"},
     "good(a,99,better,best):좋은"},
    {regist::kAdjective, "big", "큰", {"bigger", "bigst"}, "big(a,09,bigst):큰"},
    {regist::kAdjective, "red", "빨간", {"redder", ""}, "red(a,*):빨간"},
    {regist::kVerb,
     "frobnicate",
     "조작하다",
     {"frobnicated", "frobnicated", "frobnicates", "frobnicating"},
     "frobnicate(v,*):조작하다 (H)::[SN][ON]"},
    {regist::kVerb,
     "frob",
     "조작하다",
     {"frobbed", "frob", "frobs", ""},
     "frob(v,0900,frob):조작하다 (H)::[SN][ON]"},
    {regist::kVerb,
     "frob",
     "조작하다",
     {"", "", "", ""},
     "frob(v):조작하다 (H)::[SN][ON]"},
    {regist::kVerb,
     "give up",
     "포기하다",
     {"gave up", "given up", "gives up", "giving up"},
     "give up(v,9900,gave up,given up):포기하다 (H)::[SN][ON]"},
    {regist::kVerb,
     "wring",
     "비틀다",
     {"wrung", "wrung", "", ""},
     "wring(v,9900,wrung,wrung):비틀다 (K)::[SN][ON]"},
    {regist::kConjunction, "whereas", "반면에", {}, "whereas(conj):반면에"},
    {regist::kPreposition, "amid", "가운데", {"ignored"}, "amid(prep):가운데"},
    {regist::kUnit, "byte", "바이트", {"bytes"}, "byte(unit):[UNIT]바이트"},
    {regist::kUnit, "kilo", "킬로", {"kilo"}, "kilo(unit,9,kilo):[UNIT]킬로"},
    // Blanks around the translation do not reach the entry.
    {regist::kNoun, "dog", "  개 ", {"dogs"}, "dog(n,*):개"},
};

// The cases show how forms are coded. "big" with "bigger" and "bigst" becomes "09,bigst": the
// rule's form takes 0, and a differing form takes 9 and is written out. "frob" with frobbed, frob,
// frobs and an empty field becomes "0900,frob", the empty "-ing" also taking 0. Forms that all
// match give "*", all-empty fields give no code, and unit entries put "[UNIT]" before the Korean.
// The Korean's class shows as (H) for 조작하다 and (K) for 비틀다.
TEST(RegistEntryTest, BuildsTheEntryLineOfEachPartOfSpeech) {
  for (const EntryCase& c : kEntryCases) {
    RegistFields fields{c.pos, c.word, c.translation, c.forms};
    std::string entry;
    std::string argument;
    EXPECT_EQ(0, BuildRegistEntry(fields, &entry, &argument))
        << c.word << ": " << argument;
    EXPECT_EQ(Cp949(c.entry), entry) << c.word;
  }
}

struct BadCase {
  const char* what;
  int pos;
  std::string word;
  std::string translation;
  RegistForms forms;
  int32_t message;
  const char* argument;
};

// Fields that are refused: the message, what it names, and no entry.
const BadCase kBadCases[] = {
    {"empty Korean", regist::kVerb, "frob", "", {}, regist::kMsgNoTranslation, ""},
    {"blank Korean", regist::kNoun, "frob", " \t ", {}, regist::kMsgNoTranslation, ""},
    {"empty word", regist::kNoun, "", "개", {}, regist::kMsgNoWord, ""},
    {"a form with a blank",
     regist::kVerb,
     "frobnicate",
     "조작하다",
     {"frob nicated"},
     regist::kMsgFormWords,
     "frob nicated"},
    {"a phrasal form without its particle",
     regist::kVerb,
     "give up",
     "포기하다",
     {"gaveup"},
     regist::kMsgFormWords,
     "gaveup"},
    {"61 characters",
     regist::kNoun,
     std::string(61, 'a'),
     "개",
     {},
     regist::kMsgTooLong,
     ""},
    {"61 characters of Korean",
     regist::kNoun,
     "dog",
     [] {
       // Sixty-one Korean characters take three UTF-8 bytes each, 183 bytes in all, so the limit
       // counts characters, not bytes.
       std::string k;
       for (int i = 0; i < 61; ++i) k += "개";
       return k;
     }(),
     {},
     regist::kMsgTooLong,
     ""},
    {"a character CP949 lacks",
     regist::kNoun,
     "dog",
     "개\xF0\x9F\x90\xB6",
     {},
     regist::kMsgNotCp949,
     "\xF0\x9F\x90\xB6"},
    {"a dash CP949 lacks in a form",
     regist::kNoun,
     "dog",
     "개",
     {"dog\xE2\x80\x94s"},
     regist::kMsgNotCp949,
     "\xE2\x80\x94"},
    {"a parenthesis in the word",
     regist::kNoun,
     "dog(s",
     "개",
     {},
     regist::kMsgBadCharacter,
     "("},
    {"a colon in the Korean",
     regist::kNoun,
     "dog",
     "개:N",
     {},
     regist::kMsgBadCharacter,
     ":"},
    {"a comma in a form",
     regist::kVerb,
     "go",
     "가다",
     {"went,gone"},
     regist::kMsgBadCharacter,
     ","},
};

// Each case starts with "left over" in |entry| to show that a refusal empties it. |argument| holds
// only the offending text: the one character CP949 lacks, for instance, rather than the whole
// field.
TEST(RegistEntryTest, RefusesBadFieldsWithTheirMessageAndBuildsNothing) {
  for (const BadCase& c : kBadCases) {
    RegistFields fields{c.pos, c.word, c.translation, c.forms};
    std::string entry = "left over";
    std::string argument;
    EXPECT_EQ(c.message, BuildRegistEntry(fields, &entry, &argument)) << c.what;
    EXPECT_EQ(c.argument, argument) << c.what;
    EXPECT_TRUE(entry.empty()) << c.what;
  }
}

// A phrasal verb inflects only its first word, so "pick up" becomes "picked up". A part of speech
// without forms, and an empty word, both give four empty strings.
TEST(RegistEntryTest, ProposesTheRegularFormsOfEachPartOfSpeech) {
  EXPECT_EQ((RegistForms{"frobnicated", "frobnicated", "frobnicates", "frobnicating"}),
            RegularRegistForms(regist::kVerb, "frobnicate"));
  EXPECT_EQ((RegistForms{"picked up", "picked up", "picks up", "picking up"}),
            RegularRegistForms(regist::kVerb, "pick up"));
  EXPECT_EQ((RegistForms{"childs", "", "", ""}),
            RegularRegistForms(regist::kNoun, "child"));
  EXPECT_EQ((RegistForms{"happier", "happiest", "", ""}),
            RegularRegistForms(regist::kAdjective, "happy"));
  EXPECT_EQ((RegistForms{}), RegularRegistForms(regist::kPreposition, "amid"));
  EXPECT_EQ((RegistForms{}), RegularRegistForms(regist::kNoun, ""));
}

TEST(RegistEntryTest, TheEditorSendsTheLinesOfItsWordAndPointsAtAnyOther) {
  std::string out;
  int line = -1;
  const std::string text =
      Cp949("frob(v,*):조작하다\r\n| a note\r\n\r\n\tfrob(n):조작\xE3\x80\x80 \r\n");
  std::vector<int> origins;
  EXPECT_EQ(0, PrepareEditorText("frob", text, &out, &line, &origins));
  EXPECT_EQ(Cp949("frob(v,*):조작하다\nfrob(n):조작\n"), out);
  // A success leaves |line| at 0.
  EXPECT_EQ(0, line);
  EXPECT_EQ((std::vector<int>{1, 4}), origins);

  EXPECT_EQ(-4998,
            PrepareEditorText("frob", Cp949("frob(n):가\nfrab(n):나\n"), &out, &line));
  EXPECT_EQ(2, line);
  EXPECT_EQ(-30010,
            PrepareEditorText("frob", "frob(n):" + std::string(250, 'a'), &out, &line));
  EXPECT_EQ(1, line);
  // An escaped parenthesis belongs to the headword.
  EXPECT_EQ("a(b", EntryLineHeadword("a\\(b (n):x"));
  EXPECT_EQ(0, PrepareEditorText("a(b", "a\\(b(n):x", &out, &line));

  // Only blanks, tabs, line ends and a double-width blank give false. Any other character, even
  // after blanks, gives true.
  EXPECT_FALSE(EditorTextHasEntries(" \t\r\n\xE3\x80\x80\n"));
  EXPECT_TRUE(EditorTextHasEntries(" \n x"));
}

}  // namespace
