/*
 * Checks the conversion between flag letters and flag words. ParseEntryFlags reads a letter string
 * into a flags word, a position and an extra word, and EntryFlagsText writes those three values
 * back as letters, which must parse to the same three values. A fixture writes a small symbol file
 * of name and code pairs to a per-test temporary path. It loads that file before each test and
 * frees it afterwards, so SymbolNameOf and SymbolCodeOf are checked against a known table and
 * again once it is gone.
 */
#include "lexicon/entries/entry_field_codes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/dict_flags.h"

namespace {

TEST(ParseEntryFlags, LettersAndRefusals) {
  uint32_t flags = 0, extra = 0;
  int position = 0;
  // "Nc" sets both the top bit and kDictFlagPosition in the flags word, sets position to 1 and
  // leaves extra at zero.
  ASSERT_EQ(0, ParseEntryFlags("Nc", &flags, &position, &extra));
  EXPECT_EQ(0x80000000u | kDictFlagPosition, flags);
  EXPECT_EQ(1, position);
  EXPECT_EQ(0u, extra);
  // An empty string parses with status 0 and resets flags to zero, so the value left by the
  // previous call does not carry over.
  ASSERT_EQ(0, ParseEntryFlags("", &flags, &position, &extra));
  EXPECT_EQ(0u, flags);
  // Each string is refused with kEntryBadFlag. This includes "Ncz", whose first two letters parse
  // on their own.
  for (const char* bad : {"Ncz", "@", "ct", "N!"}) {
    EXPECT_EQ(status::kEntryBadFlag, ParseEntryFlags(bad, &flags, &position, &extra))
        << bad;
  }
}

TEST(EntryFlagsText, ParsesBackToTheSameWords) {
  // The formatted text need not equal these letters; it only has to parse back to the same flags,
  // position and extra.
  for (const char* letters : {"N", "NPGBRX", "Qc", "&/%#$", "NSFAEVo"}) {
    uint32_t flags = 0, extra = 0;
    int position = 0;
    ASSERT_EQ(0, ParseEntryFlags(letters, &flags, &position, &extra)) << letters;
    char text[kDictFlagsTextSize];
    ASSERT_GE(EntryFlagsText(flags, position, extra, text, sizeof text), 0);
    uint32_t flags2 = 0, extra2 = 0;
    int position2 = 0;
    ASSERT_EQ(0, ParseEntryFlags(text, &flags2, &position2, &extra2)) << text;
    EXPECT_EQ(flags, flags2) << letters;
    EXPECT_EQ(position, position2) << letters;
    EXPECT_EQ(extra, extra2) << letters;
  }
  // Two bytes are too few for the text of this flags word, so EntryFlagsText returns kTextTooLong.
  char small[2];
  EXPECT_EQ(status::kTextTooLong,
            EntryFlagsText(0x80000000u | 0x40000u, 0, 0, small, sizeof small));
}

class EntrySymbolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any table left loaded is freed first, so LoadSymbolTable starts from an empty table.
    FreeSymbolTable();
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // Each line holds a name and its code.
    std::fputs("ANIMAL 12\nHUMAN 7\nMATTER 1000\n", f);
    std::fclose(f);
    ASSERT_EQ(0, LoadSymbolTable(path_.c_str()));
  }
  void TearDown() override {
    FreeSymbolTable();
    std::remove(path_.c_str());
  }

  // The current test's name is part of the path, so each test writes and removes its own file.
  std::string path_ = ::testing::TempDir() + "entry_symbols_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                      ".ft";
};

TEST_F(EntrySymbolTest, KnownAndUnknown) {
  const char* name = "unchanged";
  // A known code returns 1 and sets the name. Codes 0 and 8 are not in the table: they return 0
  // and leave the pointer as it was.
  EXPECT_EQ(1, SymbolNameOf(7, &name));
  EXPECT_STREQ("HUMAN", name);
  name = "unchanged";
  EXPECT_EQ(0, SymbolNameOf(0, &name));
  EXPECT_EQ(0, SymbolNameOf(8, &name));
  EXPECT_STREQ("unchanged", name);

  int32_t code = -1;
  EXPECT_EQ(1, SymbolCodeOf("MATTER", &code));
  EXPECT_EQ(1000, code);
  code = -1;
  // Lookup by name is case sensitive, so "matter" misses. An empty name misses too, and a miss
  // leaves code at -1.
  EXPECT_EQ(0, SymbolCodeOf("matter", &code));
  EXPECT_EQ(0, SymbolCodeOf("", &code));
  EXPECT_EQ(-1, code);

  // Once the table is freed, both lookups miss, even for names that were loaded.
  FreeSymbolTable();
  EXPECT_EQ(0, SymbolNameOf(7, &name));
  EXPECT_EQ(0, SymbolCodeOf("HUMAN", &code));
}

}  // namespace
