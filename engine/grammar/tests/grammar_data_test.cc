// The grammar file built from data/grammar/grammar.txt.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/grammar/grammar_rules.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/text_encoding.h"

namespace {

class BuiltGrammar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    codes_status_ = LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar");
    rules_status_ = codes_status_ == 0 ? LoadGrammarRules() : codes_status_;
  }
  static void TearDownTestSuite() {
    FreeGrammarRules();
    FreeGrammarCodes();
  }
  void SetUp() override {
    ASSERT_EQ(0, codes_status_);
    ASSERT_EQ(0, rules_status_);
  }

  static inline Status codes_status_ = -1;
  static inline Status rules_status_ = -1;
};

// Every tag the look-up, the entry compiler and the unit entries write.
TEST_F(BuiltGrammar, TagsOfTheEngineParse) {
  const char* tags[] = {
      " no2c", "+nouc", "+nous", "-nouc", "=nouc", "@nouc", "!nouc", " noup", "-no3s",
      " no3c", "-no6c", "%no6s", "@nodc", "%nodc", "+nadc", "+namc", "+numc", "+untc",
      "!unts", " uex",  " adj",  "-adk",  "+adz",  " ad1",  "!ad3",  " av1",  "=av6",
      "!avs",  " vt1p", " vt1c", "-vt1s", " vi1p", " vi1c", "-vi1s", " it1",  " ii1",
      " rt1",  " ri1",  " gt1s", " gi1s", " pt1",  " pi1",  "!gi2",  "!ri2",  "!pi2",
      "!prv",  "!prw",  "!ppv",  "!pvb",  "+prl",  "+prr",  "+scl",  "+cco",  "+cif ",
      "+co3 ", "+co4 ", "+co5 ", "+co6 ", "+co7 ", "+co8 ", "+co9 ", "+yco ", "+pre",
      "+r11",  "+r12",  "+ipn",  "+ipo",  "+aux",  "Xii1",  "Xit1",  " no7s", " prd",
      " cma",  " slh",  " rco",  " btw",  " npr",  " ar4",  " pls",  "?nouc", "&av1",
  };
  for (const char* tag : tags) {
    PosCode code = ParsePosTag(tag);
    EXPECT_NE(0, code) << tag;
    EXPECT_NE(15, code & kPosSubclassMask) << tag << ": unknown subclass letter";
    char back[kPosTagSize];
    FormatPosTag(code, back);
    EXPECT_EQ(0, std::strncmp(tag, back, 4)) << tag << " -> " << back;
  }
}

// The transfer reads a word's type from the top three bits of its code (0 for
// a code below 0x4000), and the degree of an adjective or adverb from bits 4-6.
TEST_F(BuiltGrammar, CodesCarryTheWordType) {
  struct Case {
    const char* tag;
    int type;    // top three bits
    int degree;  // bits 4-6 for adjectives and adverbs, -1 not tested
  } cases[] = {{" vt1p", 0, -1}, {"+aux", 0, -1},  {" pre", 0, -1},  {" adj", 2, 0},
               {"-adk", 2, 2},   {"+adz", 2, 3},   {" av1", 3, 0},   {"=av6", 3, 2},
               {"+nous", 4, -1}, {" prns", 4, -1}, {"+numc", 4, -1}, {" cma", 5, -1},
               {" per", 7, -1}};
  for (const Case& c : cases) {
    PosCode code = ParsePosTag(c.tag);
    ASSERT_NE(0, code) << c.tag;
    EXPECT_EQ(c.type, code >= 0x4000 ? code >> 13 : 0) << c.tag;
    if (c.degree >= 0) EXPECT_EQ(c.degree, (code >> 4) & 7) << c.tag;
  }
  // Bare verbs sit on numbers whose low bits mark nothing (5 would mark a past
  // form, 7 a thing).
  for (const char* tag : {" it1", " ii1", " it6", " itx", " ii8"})
    EXPECT_EQ(0, (ParsePosTag(tag) >> 4) & 7) << tag;
}

// A verb category "iXY" is also keyed under "vXYp".
TEST_F(BuiltGrammar, EveryPatternVerbHasItsPlainForm) {
  const GrammarCodeTables& g = GrammarCodes();
  int patterns = 0;
  for (int i = 0; i < g.category_count; ++i) {
    const char* stem = g.categories[i].stem;
    if (stem[0] != 'i' || (stem[1] != 'i' && stem[1] != 't')) continue;
    ++patterns;
    char plain[5] = {'v', stem[1], stem[2], 'p', '\0'};
    EXPECT_NE(0, FindPosCode(plain)) << plain;
  }
  EXPECT_GT(patterns, 30);
}

TEST_F(BuiltGrammar, GroupsOfTheWordClasses) {
  struct Case {
    const char* name;
    int group;
  } cases[] = {{"vt1p", 0}, {"it1", 0},  {"gi1s", 0}, {"pt1", 0}, {"aux", 1},
               {"adj", 2},  {"ar4", 2},  {"prd", 2},  {"av1", 3}, {"nouc", 4},
               {"numc", 4}, {"untc", 4}, {"cco", 5},  {"pre", 6}, {"r11", 7},
               {"ipn", 7},  {"rco", 7},  {"cma", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.group, ClassifyPosCode(FindPosCode(c.name))) << c.name;
  for (int n = 0; n < kNamedWordClassCount; ++n)
    EXPECT_GE(NamedWordClassNumber(static_cast<NamedWordClass>(n)), 0) << n;

  // The dictionary view derives the labels of intransitive and transitive
  // verbs from the verb's class name.
  char name[kWordClassNameSize];
  ASSERT_GT(WordClassName(FindPosCode("vt1p"), name, sizeof(name)), 0);
  EXPECT_EQ(text_encoding::Cp949("타동사"), name);
}

TEST_F(BuiltGrammar, FinalStopAndParserCategories) {
  EXPECT_EQ(1, TestPosFlags(ParsePosTag(" per"), 1));
  EXPECT_EQ(0, TestPosFlags(ParsePosTag("+nouc"), 1));
  EXPECT_NE(0, FindPosCode("POS"));
  EXPECT_NE(0, FindPosCode("AV2"));
  const GrammarCodeTables& g = GrammarCodes();
  for (const char* top :
       {"SC", "TE", "CA", "SM", "NP", "FA", "BA", "AV", "HP", "VP", "SL"}) {
    bool found = false;
    for (int i = 0; i < g.phrase_count; ++i)
      if (std::strncmp(g.phrases[i].name, top, 2) == 0)
        found = (g.phrases[i].flags & 0x80);
    EXPECT_TRUE(found) << top;
  }
  EXPECT_EQ(60, g.output_category_count);
  EXPECT_GT(GrammarRules().rule_count, 1);
}

}  // namespace
