#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/analysis/semantic_hierarchy.h"
#include "engine/control/engine_control.h"
#include "engine/control/engine_entry.h"
#include "engine/control/version_stamp.h"
#include "engine/grammar/grammar_rules.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/grammar/grammar_codes.h"

namespace {

namespace fs = std::filesystem;

TEST(EngineStart, OpensEveryModuleInOrderAndClosesThem) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  EXPECT_TRUE(EngineIsOpen());
  // The symbol table, the grammar's codes and its rules, and the semantic
  // hierarchy are loaded.
  EXPECT_EQ(311, SymbolToCode("it"));
  EXPECT_NE(0, SymbolToCode("HUMAN") & 0x7000);  // a category of the hierarchy
  EXPECT_GT(GrammarCodes().category_count, 0);
  EXPECT_GT(GrammarRules().rule_count, 0);
  EXPECT_TRUE(SemanticHierarchyLoaded());
  // The semantic features took their codes from the symbol table.
  const SemanticFeature* features = SemanticFeatureTable();
  EXPECT_STREQ("ACTION", features[0].name);
  EXPECT_EQ(SymbolToCode("ACTION"), features[0].code);
  EXPECT_STREQ("it", features[11].name);
  EXPECT_EQ(311, features[11].code);
  EXPECT_STREQ("WEATHER", features[kSemanticFeatureCount - 1].name);
  EXPECT_EQ(SymbolToCode("WEATHER"), features[kSemanticFeatureCount - 1].code);
  for (int i = 0; i < kSemanticFeatureCount; ++i)
    EXPECT_NE(0, features[i].code) << features[i].name;
  // Start values.
  EXPECT_EQ(63, RecognizerOptions);
  EXPECT_EQ(kOptionK, GetOptionWord());
  EXPECT_EQ(kLookUpFallback, GetLookUpFlags());
  EXPECT_EQ(0, GetSFlag());
  EXPECT_EQ(30, ParserLimit(0));
  EXPECT_EQ(20, ParserLimit(1));
  EXPECT_EQ(56, ParserLimit(2));
  EXPECT_STREQ(VELL_DATA_DIR "/sys/sys", SystemDictBase());
  EXPECT_STREQ(VELL_DATA_DIR "/sys/sys.ft", FeatureFilePath());
  EXPECT_STREQ(VELL_DATA_DIR "/sys/grammar", GrammarPath());
  EXPECT_STREQ(VELL_DATA_DIR "/sys/chdb.tbl", SubstitutionTablePath());

  EngEnd();
  EXPECT_FALSE(EngineIsOpen());
  EXPECT_EQ(0, SymbolToCode("it"));
  EXPECT_EQ(0, GrammarCodes().category_count);
  EXPECT_EQ(0, GrammarRules().rule_count);

  // And it starts again.
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  EXPECT_EQ(311, SymbolToCode("it"));
  EngEnd();
}

TEST(EngineStart, AMissingFileEndsTheStartWithItsStatus) {
  struct Case {
    const char* missing;
    // Modules opened before the failing one stay open until EngEnd.
    bool symbols_loaded;
    bool grammar_loaded;
  } cases[] = {{"sys.ft", false, false},
               {"grammar.dat", true, false},
               {"sys.Dbs", true, true},
               {"sys.fta", true, true},
               {"sys.ftm", true, true}};
  for (const Case& c : cases) {
    fs::path folder =
        fs::path(::testing::TempDir()) / (std::string("dict_without_") + c.missing);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder / "sys" / c.missing);
    EXPECT_EQ(status::kCannotOpen, EngInit(folder.c_str())) << c.missing;
    EXPECT_FALSE(EngineIsOpen());
    EXPECT_EQ(c.symbols_loaded, SymbolToCode("it") == 311) << c.missing;
    EXPECT_EQ(c.grammar_loaded, GrammarCodes().category_count > 0) << c.missing;
    EngEnd();
    fs::remove_all(folder);
  }
}

// The hierarchy decides which sense of a word its slots take: an engine
// without it would translate worse and say nothing.  A hierarchy file that
// cannot be read fails the start as a missing one does, and a damaged one
// with its own status.
TEST(EngineStart, AnUnreadableOrDamagedSemanticHierarchyFailsTheStart) {
  for (const char* file : {"sys.fta", "sys.ftm"}) {
    fs::path folder = fs::path(::testing::TempDir()) / (std::string("dict_bad_") + file);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder / "sys" / file);
    fs::create_directory(folder / "sys" / file);  // there, but no file to read
    EXPECT_EQ(status::kCannotOpen, EngInit(folder.c_str())) << file;
    EXPECT_FALSE(EngineIsOpen()) << file;
    EXPECT_FALSE(SemanticHierarchyLoaded()) << file;
    EngEnd();
    fs::remove(folder / "sys" / file);
    if (std::string(file) == "sys.fta") {
      std::ofstream(folder / "sys" / file) << std::string(2000, 'A') << "\n";
    } else {
      std::ofstream(folder / "sys" / file)
          << "r 40\n";  // more children than a level holds
    }
    EXPECT_EQ(status::kBadRecord, EngInit(folder.c_str())) << file;
    EXPECT_FALSE(EngineIsOpen()) << file;
    EngEnd();
    fs::remove_all(folder);
  }
}

TEST(EngineStart, RefusesAMissingOrOverlongFolder) {
  EXPECT_EQ(status::kBadArgument, EngInit(nullptr));
  std::string longest(kMaxDictFolder, 'd');
  std::string too_long(kMaxDictFolder + 1, 'd');
  EXPECT_EQ(status::kBadArgument, EngInit(too_long.c_str()));
  // A folder of the longest length is taken (and then not found).
  EXPECT_EQ(status::kCannotOpen, EngInit(longest.c_str()));
  EngEnd();
}

TEST(EngineStart, StampsEncodeDateAndHourInFourLetters) {
  struct Case {
    const char* text;
    const char* letters;
  } cases[] = {
      {"99-03-10 16:10:42", "GUDJ"},    // the build stamp, v = 82072
      {"99-02-01 00:00:00", "GSGY"},    // v = 744 + 8928 x 9
      {"1999/02/01", "GSGY"},           // any separators, a four-digit year
      {"2021-01-01 00:00:00", "AAAA"},  // 2021 is beyond the 31 years
      {"90-01-01 00:00:00", "AAAA"},
      {"", "AAAA"},
      {"90-13-32 24:00:00", "AAAA"},  // months, days and hours out of range are 0
      {"90--02", "AABB"},             // two separators in a row leave a 0: D = 2
      {"99999999999999999999-1-1", "AAAA"},
  };
  for (const Case& c : cases) {
    char out[5];
    EncodeStamp(c.text, out);
    EXPECT_STREQ(c.letters, out) << c.text;
  }
}

TEST(EngineStart, VersionCarriesTheBuildDictionaryAndRuleStamps) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  char version[kVersionStringSize + 8];
  std::memset(version, 'x', sizeof version);
  ASSERT_EQ(0, EngVersion(version));
  EXPECT_EQ(18u, std::strlen(version));
  // The built folder's system dictionary is stamped 99-02-01 00:00:00.
  EXPECT_EQ(0, std::strncmp(version, "SWGUDJ-DGSGY", 12)) << version;
  char rules[kGrammarRuleStampSize];
  GrammarRuleStamp(rules);
  char rule_letters[5];
  EncodeStamp(rules, rule_letters);
  EXPECT_EQ(std::string("-R") + rule_letters, std::string(version + 12)) << version;
  EXPECT_EQ(status::kBadArgument, EngVersion(nullptr));
  EngEnd();
}

TEST(EngineStart, DictionaryKindsByExtension) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  std::string base = SystemDictBase();
  EXPECT_EQ(1, EngGetDicKind((base + ".DKY").c_str()));
  EXPECT_EQ(1, EngGetDicKind((base + ".dbs").c_str()));
  EXPECT_EQ(0, EngGetDicKind((base + ".txt").c_str()));
  EXPECT_EQ(0, EngGetDicKind(base.c_str()));
  EXPECT_EQ(0, EngGetDicKind(nullptr));
  EngEnd();
}

}  // namespace
