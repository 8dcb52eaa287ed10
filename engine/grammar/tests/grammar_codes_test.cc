/*
 * Tests the loading of a whole grammar file, code half then rule half, from images built by
 * MakeImage, and the code-table look-ups that depend on it. The fixture writes each image to a
 * scratch folder, loads both halves through Load and frees both in TearDown, so every test starts
 * with nothing loaded. The loading tests check that each short or damaged file is refused with the
 * expected status and leaves no table behind. The look-up tests check names, tags, subclasses,
 * flags and word classes against the fixture's rows, including the answers for unknown input and
 * for no tables at all.
 */
#include "lexicon/grammar/grammar_codes.h"
#include "platform/tests/test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/grammar/fuzz/grammar_image.h"
#include "engine/grammar/grammar_rules.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

using namespace grammar_image;
using test_files::WriteFile;

// Word class names are compared as CP949 bytes, so the expected names written here in UTF-8 are
// converted first.
std::string Cp(const char* utf8) { return text_encoding::Cp949(utf8); }

class GrammarFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Frees both halves even after a failed or partial load, so the next test starts from empty
    // tables.
    FreeGrammarRules();
    FreeGrammarCodes();
  }

  // Writes |bytes| as the grammar file and loads both halves; the status of
  // the first half that fails, or 0.
  Status Load(const std::string& bytes) {
    // The code loader is given the base path without the .dat under which the file is written.
    WriteFile(base_ + ".dat", bytes);
    Status st = LoadGrammarCodes(base_.c_str());
    // A failing code half stops here, so LoadGrammarRules only runs when the file is left open
    // behind the code tables.
    if (st != 0) return st;
    return LoadGrammarRules();
  }

  // base_ is declared after scratch_, and members are initialized in declaration order, so the
  // folder exists when its path is taken.
  test_files::ScratchFolder scratch_{"grammar-file"};
  std::string base_ = scratch_.Path("grammar");
};

TEST_F(GrammarFileTest, FixtureLoadsWholly) {
  Image g = MakeImage();
  ASSERT_EQ(0, Load(g.Bytes()));
  const GrammarCodeTables& codes = GrammarCodes();
  EXPECT_EQ(6, codes.category_count);
  EXPECT_EQ(9, codes.index_count);
  EXPECT_EQ(7, codes.name_count);
  EXPECT_EQ(2, codes.output_category_count);
  const GrammarRuleTables& rules = GrammarRules();
  EXPECT_EQ(3, rules.rule_count);
  EXPECT_EQ(6, rules.element_count);
  EXPECT_EQ(1, rules.rules[2].sentence_type);
  char stamp[kGrammarRuleStampSize];
  GrammarRuleStamp(stamp);
  // The header's date and time joined by one blank, as GrammarRuleStamp copies them.
  EXPECT_STREQ("2026-1-5  9:00:00", stamp);
}

TEST_F(GrammarFileTest, MissingFileAndRulesWithoutCodes) {
  EXPECT_EQ(status::kCannotOpen, LoadGrammarCodes(scratch_.Path("absent").c_str()));
  // After the missing file no grammar file is open, so the rule half refuses without reading.
  EXPECT_EQ(status::kCannotOpen, LoadGrammarRules());
  // After the codes are freed the open file is gone as well.
  ASSERT_EQ(0, Load(MakeImage().Bytes()));
  Image g = MakeImage();
  WriteFile(base_ + ".dat", g.Bytes());
  ASSERT_EQ(0, LoadGrammarCodes(base_.c_str()));
  FreeGrammarCodes();
  EXPECT_EQ(status::kCannotOpen, LoadGrammarRules());
}

// Every prefix of the file is refused as short: by the code half while its
// tables are incomplete, by the rule half after that.
TEST_F(GrammarFileTest, EveryTruncationIsShort) {
  Image g = MakeImage();
  std::string bytes = g.Bytes();
  // n stops one byte short of the whole file, so once the code half is whole the rule half is
  // always incomplete.
  for (size_t n = 0; n < bytes.size(); ++n) {
    WriteFile(base_ + ".dat", bytes.substr(0, n));
    Status codes = LoadGrammarCodes(base_.c_str());
    if (n < g.CodeSize()) {
      EXPECT_EQ(status::kShortRead, codes) << n;
      // A refused code half keeps no categories.
      EXPECT_EQ(0, GrammarCodes().category_count) << n;
      continue;
    }
    ASSERT_EQ(0, codes) << n;
    EXPECT_EQ(status::kShortRead, LoadGrammarRules()) << n;
    // A short rule half keeps no partial table.
    EXPECT_EQ(0, GrammarRules().rule_count) << n;
  }
}

struct Damage {
  const char* what;
  // Changes one field or table of a fresh image.
  std::function<void(Image*)> apply;
  Status expected;
  bool in_rules;  // the code half still loads
};

TEST_F(GrammarFileTest, DamagedFilesAreRefusedWithAStatus) {
  // Code-half cases come first, then rule-half ones. A count past the file is refused as short, a
  // negative one as a bad record. The run cost 0x82 is checked through its low five bits, 2, which
  // the rule-cost case shows is already past table 4. A jump target of 2 on element 4 is refused
  // as pointing at the element itself, so that element is third in its rule.
  const Damage cases[] = {
      {"category count past the file", [](Image* g) { g->header.category_count = 30000; },
       status::kShortRead, false},
      {"negative category count", [](Image* g) { g->header.category_count = -1; },
       status::kBadRecord, false},
      {"negative name count", [](Image* g) { g->header.name_count = -7; },
       status::kBadRecord, false},
      {"no subclass rows",
       [](Image* g) {
         g->subclasses.clear();
         g->Count();
       },
       status::kBadRecord, false},
      {"17 subclass rows",
       [](Image* g) {
         g->subclasses.resize(17, {0, 'q', 0});
         g->Count();
       },
       status::kBadRecord, false},
      {"index row past table 1", [](Image* g) { g->index[3].row = 6; },
       status::kBadRecord, false},
      {"variant past 7", [](Image* g) { g->index[3].variant = 8; }, status::kBadRecord,
       false},
      {"word class past table 5", [](Image* g) { g->categories[0].word_class = 6; },
       status::kBadRecord, false},
      {"display name without NUL",
       [](Image* g) { std::memset(g->word_classes[0].name, 'x', 16); },
       status::kBadRecord, false},
      {"name of a number past table 7", [](Image* g) { g->names[0].number = 9; },
       status::kBadRecord, false},
      {"name of an index hole", [](Image* g) { g->names[0].number = kHole; },
       status::kBadRecord, false},
      {"name of category 0", [](Image* g) { g->names[0].number = 0; }, status::kBadRecord,
       false},
      {"names out of order", [](Image* g) { std::swap(g->names[1], g->names[2]); },
       status::kBadRecord, false},
      {"rule count past the file", [](Image* g) { g->rule_header.rule_count = 30000; },
       status::kShortRead, true},
      {"negative element count", [](Image* g) { g->rule_header.element_count = -2; },
       status::kBadRecord, true},
      {"no rules",
       [](Image* g) {
         // The index rows are emptied so that no range points past the empty rule table, leaving
         // the empty table as the only fault.
         g->rules.clear();
         g->word_index[0] = {0, 0};
         g->phrase_index[1] = {0, 0};
         g->Count();
       },
       status::kBadRecord, true},
      {"rule result past table 2", [](Image* g) { g->rules[1].result = 2; },
       status::kBadRecord, true},
      {"rule result past R2",
       [](Image* g) {
         // Dropping the last R2 row leaves a rule whose result is still a phrase category but has
         // no R2 row.
         g->phrase_index.pop_back();
         g->Count();
       },
       status::kBadRecord, true},
      {"rule cost past table 4", [](Image* g) { g->rules[1].cost_row = 2; },
       status::kBadRecord, true},
      {"rule without elements", [](Image* g) { g->rules[1].element_count = 0; },
       status::kBadRecord, true},
      {"rule elements past R4", [](Image* g) { g->rules[2].element_count = 5; },
       status::kBadRecord, true},
      {"negative first element", [](Image* g) { g->rules[0].first_element = -1; },
       status::kBadRecord, true},
      {"word element past table 1",
       [](Image* g) { g->elements[3].category = kElementWord | 6; }, status::kBadRecord,
       true},
      {"phrase element past table 2", [](Image* g) { g->elements[2].category = 2; },
       status::kBadRecord, true},
      {"element both word and marker",
       [](Image* g) { g->elements[3].category = kElementWord | kElementMarker | 1; },
       status::kBadRecord, true},
      {"jump past the rule's end",
       [](Image* g) { g->elements[4].category = kElementMarker | 5; }, status::kBadRecord,
       true},
      {"jump to itself", [](Image* g) { g->elements[4].category = kElementMarker | 2; },
       status::kBadRecord, true},
      {"run cost past table 4", [](Image* g) { g->elements[4].cost_code = 0x82; },
       status::kBadRecord, true},
      {"role row past R5", [](Image* g) { g->elements[5].role = 3; }, status::kBadRecord,
       true},
      {"head role past R5", [](Image* g) { g->rules[2].head_role = 7; },
       status::kBadRecord, true},
      {"role's head past R5", [](Image* g) { g->roles[3].head = 9; }, status::kBadRecord,
       true},
      {"negative role row", [](Image* g) { g->rules[1].first_role_row = -1; },
       status::kBadRecord, true},
      {"role node past table 6", [](Image* g) { g->roles[2].node = 2; },
       status::kBadRecord, true},
      {"R1 range past R3",
       [](Image* g) {
         // The fixture has 3 rules, so the range starting at 2 with 2 rules ends past R3.
         g->word_index[0] = {2, 2};
       },
       status::kBadRecord, true},
      {"R1 negative count",
       [](Image* g) {
         // Refused for the negative count alone, since 1 + -1 stays inside R3.
         g->word_index[0] = {1, -1};
       },
       status::kBadRecord, true},
      {"R1 lists a rule of another category",
       [](Image* g) {
         // Rule 1 lies inside R3, but its first element is not a word of category row 1.
         g->word_index[1] = {1, 1};
       },
       status::kBadRecord, true},
      {"R2 lists a rule that begins with a word",
       [](Image* g) {
         // Rule 1 begins with a word element, which the phrase index may not list.
         g->phrase_index[0] = {1, 1};
       },
       status::kBadRecord, true},
  };
  // Each case starts from a fresh image, so only one fault is present at a time.
  for (const Damage& d : cases) {
    Image g = MakeImage();
    d.apply(&g);
    WriteFile(base_ + ".dat", g.Bytes());
    Status codes = LoadGrammarCodes(base_.c_str());
    if (!d.in_rules) {
      EXPECT_EQ(d.expected, codes) << d.what;
      EXPECT_EQ(0, GrammarCodes().category_count) << d.what;
      // The look-up fails as well, showing that a refused code half keeps nothing from the file.
      EXPECT_EQ(0, FindPosCode("nouc")) << d.what;
      continue;
    }
    ASSERT_EQ(0, codes) << d.what;
    EXPECT_EQ(d.expected, LoadGrammarRules()) << d.what;
    // A refused rule half keeps no rules, even though the code tables stay loaded.
    EXPECT_EQ(0, GrammarRules().rule_count) << d.what;
  }
}

TEST_F(GrammarFileTest, NamesAndNumbers) {
  ASSERT_EQ(0, Load(MakeImage().Bytes()));
  struct Case {
    const char* name;
    int number;
  } cases[] = {
      {"nouc", kNouc}, {"nous", kNous}, {"noul", kNous},  // l and n stand for s
      {"noun", kNous}, {"pt1", kPt1},   {"pt1 ", kPt1},   // 3 letters: blank or NUL
      {"aux", kAux},   {"aux ", kAux},  {"adj", kAdj},   {"zzz", kZzz}, {"noup", 0},
      {"nou", 0},      {"pt1x", 0},     {"", 0},         {"a", 0},
  };
  // An extra letter, a missing one, an unlisted stem or an empty name gives 0, the number of no
  // category.
  for (const Case& c : cases) EXPECT_EQ(c.number, FindPosCode(c.name)) << c.name;

  struct NameCase {
    int number;
    const char* name;
  } names[] = {{kNouc, "nouc"}, {kNous, "nous"},  {kPt1, "pt1"},
               {kHole, "0005"}, {0, "0000"},      {9, "0009"},
               {-1, "ffff"},    {0x1234, "1234"}, {-32768, "8000"}};
  for (const NameCase& c : names) {
    char out[kPosNameSize];
    // Numbers without a name are written as four lowercase hex digits of their 16-bit value, so -1
    // gives ffff and -32768 gives 8000.
    PosCodeName(c.number, out);
    EXPECT_STREQ(c.name, out) << c.number;
  }
}

TEST_F(GrammarFileTest, TagsAndSubclasses) {
  ASSERT_EQ(0, Load(MakeImage().Bytes()));
  EXPECT_EQ(0, FindPosSubclass(' '));
  EXPECT_EQ(2, FindPosSubclass('-'));
  // An unlisted letter gives -1 rather than a subclass number.
  EXPECT_EQ(-1, FindPosSubclass('Q'));
  struct LetterCase {
    int index;
    char letter;
    int value;
  } letters[] = {{0, ' ', 8},   {1, '+', 4},   {2, '-', 32},   {3, '-', 32},
                 {15, '-', 32}, {-1, '-', 32}, {1000, '-', 32}};
  for (const LetterCase& c : letters) {
    // Indexes outside the fixture's rows, such as -1 and 1000, give '-' and 32, the same as row 2.
    EXPECT_EQ(c.letter, PosSubclassLetter(c.index)) << c.index;
    EXPECT_EQ(c.value, PosSubclassValue(c.index)) << c.index;
  }

  struct TagCase {
    const char* tag;
    PosCode code;
    const char* formatted;
  } tags[] = {
      {"+nouc", kNouc << 4 | 1, "+nouc"},
      {" pt1", kPt1 << 4 | 0, " pt1"},
      {"-noun", kNous << 4 | 2, "-nous"},
      {"Qnouc", kNouc << 4 | 15, "-nouc"},  // unknown letter: subclass 15
      {"+xyz", 0, nullptr},
      {"", 0, nullptr},
  };
  for (const TagCase& c : tags) {
    // A tag packs its category above four subclass bits, so +nouc is kNouc << 4 | 1; an unknown
    // letter gives subclass 15, which formats as '-', and an unknown stem gives 0.
    EXPECT_EQ(c.code, ParsePosTag(c.tag)) << c.tag;
    if (c.formatted == nullptr) continue;
    char out[kPosTagSize];
    // Formatting writes the category's own name, so the alias -noun comes back as -nous.
    FormatPosTag(c.code, out);
    EXPECT_STREQ(c.formatted, out) << c.tag;
  }
  char out[kPosTagSize];
  // A category without a name is formatted as its hex number after the subclass letter.
  FormatPosTag(kHole << 4, out);
  EXPECT_STREQ(" 0005", out);
}

TEST_F(GrammarFileTest, FlagsClassesAndGroups) {
  ASSERT_EQ(0, Load(MakeImage().Bytes()));
  // The result is the masked flag bits, not a boolean: 2 for mask 6.
  EXPECT_EQ(1, TestPosFlags(kPer << 4, 1));
  EXPECT_EQ(2, TestPosFlags(kPer << 4 | 2, 6));
  EXPECT_EQ(0, TestPosFlags(kNouc << 4, 0xFF));
  EXPECT_EQ(0, TestPosFlags(kHole << 4, 0xFF));

  struct Case {
    int category;
    int word_class;
    int group;
    const char* name;
  } cases[] = {
      {kNouc, 2, 4, "명사"},   {kPt1, 1, 0, "과거분사"},  // PV is a verb
      {kPer, 3, -1, "기호"},   {kAux, 4, 1, "조돈사"},    // SY has no group
      {kAdj, 5, 2, "형용사"},  {kZzz, -1, -1, "기타"},    // no class
      {kHole, -1, -1, "기타"}, {4000, -1, -1, "기타"},   {-3, -1, -1, "기타"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.word_class, PosCodeWordClass(c.category)) << c.category;
    // Categories without a class get class -1, group -1 and the fallback name of the last cases,
    // numbers far outside the table included.
    EXPECT_EQ(c.group, ClassifyPosCode(c.category)) << c.category;
    char out[kWordClassNameSize];
    std::string expected = Cp(c.name);
    EXPECT_EQ(static_cast<Status>(expected.size()),
              WordClassName(c.category, out, sizeof(out)));
    EXPECT_EQ(expected, out) << c.category;
  }
  char small[4];
  // Two Hangul syllables take four CP949 bytes plus a NUL, which a 4-byte buffer cannot hold.
  EXPECT_EQ(status::kTextTooLong, WordClassName(kNouc, small, sizeof(small)));

  EXPECT_EQ(0, NamedWordClassNumber(kWordClassV));
  EXPECT_EQ(1, NamedWordClassNumber(kWordClassPV));
  EXPECT_EQ(3, NamedWordClassNumber(kWordClassSY));
  // Classes the file does not list have no number, so that no category falls
  // into their group by accident.
  EXPECT_EQ(-1, NamedWordClassNumber(kWordClassVI));
  EXPECT_EQ(-1, NamedWordClassNumber(kWordClassC));
}

TEST_F(GrammarFileTest, LookUpsWithoutTables) {
  // Nothing is loaded here, since every test's TearDown frees both halves; each look-up gives its
  // empty answer instead of failing.
  EXPECT_EQ(0, FindPosCode("nouc"));
  EXPECT_EQ('\0', PosSubclassLetter(0));
  EXPECT_EQ(0, PosSubclassValue(3));
  EXPECT_EQ(0, ParsePosTag("+nouc"));
  EXPECT_EQ(-1, ClassifyPosCode(1));
  EXPECT_EQ(-1, NamedWordClassNumber(kWordClassN));
  char name[kPosNameSize];
  PosCodeName(1, name);
  // Hex names need no tables.
  EXPECT_STREQ("0001", name);
}

TEST_F(GrammarFileTest, ReloadReplacesTheTables) {
  Image g = MakeImage();
  ASSERT_EQ(0, Load(g.Bytes()));
  // A second load over a damaged file keeps nothing of the first.
  g.header.category_count = -1;
  EXPECT_EQ(status::kBadRecord, Load(g.Bytes()));
  EXPECT_EQ(0, FindPosCode("nouc"));
  ASSERT_EQ(0, Load(MakeImage().Bytes()));
  // A clean load after a refused one restores the look-ups.
  EXPECT_EQ(kNouc, FindPosCode("nouc"));
}

}  // namespace
