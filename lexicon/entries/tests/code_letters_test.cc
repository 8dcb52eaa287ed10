/*
 * Tests the tables and lookups that turn dictionary code letters into numbers: part-of-speech
 * letter classes, subclass letters and category names, the conjugation class table, conjugation
 * indices and ending matches, verb form letters, and ending-code nibbles. Only the grammar name
 * test needs loaded data; it loads the built grammar file, checks every name against its number in
 * both directions, then frees it, after which the same lookups answer 0. The other tests read
 * built-in tables only.
 */
#include "lexicon/entries/code_letters.h"

#include <gtest/gtest.h>

#include <string>

#include "lexicon/grammar/grammar_codes.h"
#include "platform/text_encoding.h"

namespace {

// Converts a UTF-8 literal to Cp949 so that expected endings and stems compare in the same byte
// encoding as the table and the matchers.
std::string Cp(const char* utf8) { return text_encoding::Cp949(utf8); }

TEST(PosLetterClass, CaseLettersAndOthers) {
  struct Case {
    char letter;
    char cls;
  } cases[] = {{'S', 'N'}, {'O', 'N'}, {'P', 'N'}, {'C', 'A'}, {'V', 'V'},
               {'D', 'D'}, {'Q', 0},   {'-', 0},   {'=', 0},   {' ', 0},
               {'\0', 0},  {'T', 0},   {'s', 0},   {'N', 0}};
  // Only upper-case S, O and P give class N; C gives A, and V and D give themselves; lower case,
  // 'N' itself, punctuation, blank and NUL all give 0.
  for (const auto& c : cases) EXPECT_EQ(c.cls, PosLetterClass(c.letter)) << c.letter;
}

// Subclass letters and category names as the built grammar file has them.
TEST(GrammarNames, ByNameAndNumber) {
  ASSERT_EQ(0, LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar"));
  for (char c : std::string(" +-=@&%!?X")) EXPECT_EQ(1, IsPosSubclassLetter(c)) << c;
  // The explicit length 4 keeps the trailing '\0' in the string, so the NUL letter is checked as
  // well.
  for (char c : std::string("Qa*\0", 4)) EXPECT_EQ(0, IsPosSubclassLetter(c)) << int(c);
  struct Case {
    const char* name;
    int known;
  } cases[] = {{"nouc", 1}, {"noun", 1}, {"noul", 1}, {"it1", 1}, {"it1 ", 1},
               {"numc", 1}, {"vt1p", 1}, {"noux", 0}, {"xyz", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.known, IsPosCategoryName(c.name)) << c.name;
  // Every name of the file gives back its own number, and the number its name.
  const GrammarCodeTables& g = GrammarCodes();
  for (int i = 0; i < g.name_count; ++i) {
    char name[kPosNameSize] = {g.names[i].name[0], g.names[i].name[1], g.names[i].name[2],
                               g.names[i].name[3], '\0'};
    EXPECT_EQ(g.names[i].number, FindPosCode(name)) << name;
    char back[kPosNameSize];
    PosCodeName(g.names[i].number, back);
    EXPECT_STREQ(name, back);
  }
  FreeGrammarCodes();
  EXPECT_EQ(0, IsPosCategoryName("nouc"));
  EXPECT_EQ(0, IsPosSubclassLetter('+'));
}

TEST(ConjClassTable, RowsAsListed) {
  const ConjClassRow* t = ConjClassTable();
  struct Row {
    int index;
    char letter;
    const char* ending;
    size_t length;
    const char* code;
  } rows[] = {
      {0, 'z', "", 0, "z"},     {1, 'H', "하다", 4, "VH"}, {2, 'h', "한", 2, "AH"},
      {5, 'o', "", 0, "AO"},    {14, 's', "은", 2, "AS"},  {16, 'c', "운", 2, "VC"},
      {18, 'b', "운", 2, "AB"}, {22, 'T', "다", 2, "AY"},  {23, 'Z', "인", 2, "AZ"},
      {24, 'N', "의", 2, "AN"}, {25, 'K', "다", 2, "V0"},  {27, 'x', "", 0, "AX"}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.letter, t[r.index].letter) << r.index;
    EXPECT_EQ(Cp(r.ending), t[r.index].ending) << r.index;
    // The length is in Cp949 bytes, two per Hangul syllable, so "하다" has length 4 and an empty
    // ending has length 0.
    EXPECT_EQ(r.length, t[r.index].ending.size()) << r.index;
    EXPECT_STREQ(r.code, t[r.index].code) << r.index;
  }
  // Every letter names one row.
  for (int i = 0; i < kConjClassCount; ++i)
    for (int j = i + 1; j < kConjClassCount; ++j) EXPECT_NE(t[i].letter, t[j].letter);
}

TEST(ConjClassIndex, ByLetterAndByCode) {
  struct Case {
    const char* text;
    int by_letter;
    int by_code;
  } cases[] = {
      {"", 0, 0},        {" ", 0, 0},       {"z", 0, 0},     {"H", 1, -1},
      {"VH", -1, -1},  // no letter V; no "{" at index 4
      {"VHSS{", -1, 1},  {"AH{", -1, 2},    {"AH", -1, -1},  {"A", -1, -1},
      {"VCSS{", -1, 15}, {"V0SS{", -1, 25}, {"A0{", -1, 26}, {"AQ{", -1, -1},
      {"XY", -1, -1},    {"x", 27, -1},     {"?", -1, -1},   {"s", 14, -1},
  };
  // ConjClassIndex reads a single letter; ConjCodeIndex needs a two-letter code followed by '{' at
  // index 4 ("VHSS{" gives 1) or at index 2 ("AH{" gives 2), and "AH" alone gives -1; the empty
  // and blank texts give 0 for both.
  for (const auto& c : cases) {
    EXPECT_EQ(c.by_letter, ConjClassIndex(c.text)) << c.text;
    EXPECT_EQ(c.by_code, ConjCodeIndex(c.text)) << c.text;
  }
}

TEST(ConjEndings, StemsAndBeginnings) {
  char stem[64];
  struct Case {
    int row;
    const char* text;
    int matches;
    const char* stem;
  } cases[] = {
      {1, "공부하다", 1, "공부"}, {1, "공부한", 0, "공부한"},
      {2, "깨끗한", 1, "깨끗"},   {3, "다", 1, ""},
      {3, "가", 0, "가"},         {0, "가다", 1, "가다"},
      {5, "무엇", 1, "무엇"},     {28, "가다", 1, "가다"},
      {-1, "가다", 1, "가다"},    {3, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::string text = Cp(c.text);
    // On a match the stem is the text without the row's ending ("공부하다" on row 1 gives "공부");
    // without one the stem is the whole text. Row 0, the empty-ending row 5 and the out-of-range
    // rows 28 and -1 all match.
    EXPECT_EQ(c.matches, ConjEndingMatches(c.row, text.c_str(), stem, sizeof(stem)))
        << c.row << " " << c.text;
    EXPECT_EQ(Cp(c.stem), stem) << c.row << " " << c.text;
  }
  // "다" (B4 D9) must end on a character boundary: here D9 is a trail byte.
  const char broken[] = "\xB0\xB4\xD9";
  EXPECT_EQ(0, ConjEndingMatches(3, broken, stem, sizeof(stem)));
  char small[3];
  // The stem "가나" needs four bytes plus a terminator, more than the three-byte buffer holds.
  EXPECT_EQ(status::kTextTooLong,
            ConjEndingMatches(3, Cp("가나다").c_str(), small, sizeof(small)));

  // The ending is matched at the start of the text ("하다가" matches row 1's "하다"); row 0 matches
  // anything, and the out-of-range row 40 matches nothing.
  EXPECT_EQ(1, MatchConjEnding(1, Cp("하다가").c_str()));
  EXPECT_EQ(0, MatchConjEnding(1, Cp("하").c_str()));
  EXPECT_EQ(1, MatchConjEnding(0, Cp("아무거나").c_str()));
  EXPECT_EQ(0, MatchConjEnding(40, Cp("다").c_str()));
}

TEST(VerbForms, LettersAndPrefixes) {
  const std::string letters = "LYDSTMGKR1234BF";
  for (int i = 0; i < kVerbFormCount; ++i) {
    // Each letter's place in the string is its index; '\0' shares index 3 with 'S'. Because every
    // prefix length is 0, SkipFormPrefix returns the text unchanged, even for index 99.
    EXPECT_EQ(i, VerbFormIndex(letters[i]));
    EXPECT_EQ(0, VerbFormTable[i].prefix_length);
  }
  EXPECT_EQ(3, VerbFormIndex('\0'));
  EXPECT_EQ(-1, VerbFormIndex('*'));
  EXPECT_EQ(-1, VerbFormIndex('Z'));
  const char* text = "abc";
  EXPECT_EQ(text, SkipFormPrefix(0, text));
  EXPECT_EQ(text, SkipFormPrefix(99, text));
}

TEST(EndingCodes, Nibbles) {
  struct Case {
    const char* letters;
    int value;
  } cases[] = {{"00", 0x00}, {"II", 0x11}, {"SS", 0x99}, {"BU", 0x85},
               {"GK", 0x26}, {"DC", 0x77}, {"J0", 0x50}, {"X0", 0},
               {"", 0},      {"I", 0x10},  {"IX", 0x10}, {"iI", 0}};
  // The first letter gives the high nibble and the second the low ("BU" gives 0x85). An unknown
  // first letter gives 0 ("iI", "X0"), while a missing or unknown second letter leaves only the
  // low nibble 0 ("I", "IX").
  for (const auto& c : cases) EXPECT_EQ(c.value, EndingCodeValue(c.letters)) << c.letters;
}

}  // namespace
