/*
 * Checks that OpenLexicalTables loads the symbol table first, then the grammar codes, then the key
 * index. It stops with kCannotOpen at the first table that fails. Tables loaded before the failure
 * stay loaded until CloseLexicalTables runs, and closing empties them, so SymbolToCode and
 * IsPosCategoryName answer 0.
 */
#include "lexicon/dictionaries/lexical_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/entries/code_letters.h"

namespace {

using dict_fixture::GrammarBase;
using dict_fixture::TestFile;

class LexicalTablesOpenTest : public ::testing::Test {
 protected:
  // Writes the symbol file and a companion file with the same name plus "n" that lists HUMAN.
  void SetUp() override {
    symbols_ = TestFile(".ft");
    dict_fixture::WriteFile(symbols_, dict_fixture::kSymbols);
    dict_fixture::WriteFile(symbols_ + "n", "HUMAN 10\n");
  }
  void TearDown() override {
    CloseLexicalTables();
    std::remove(symbols_.c_str());
    std::remove((symbols_ + "n").c_str());
  }
  std::string symbols_;
};

// The system dictionary of the built dictionary folder.
std::string SysBase() { return VELL_DATA_DIR "/sys/sys"; }

TEST_F(LexicalTablesOpenTest, LoadsSymbolsThenGrammarCodes) {
  ASSERT_EQ(0, OpenLexicalTables(SysBase().c_str(), "", symbols_.c_str(),
                                 GrammarBase().c_str()));
  // The code of HUMAN comes from the loaded table, and is 7 here even though the companion file
  // says 10.
  EXPECT_EQ(7, SymbolToCode("HUMAN"));
  EXPECT_EQ(1, IsPosCategoryName("nouc"));
  CloseLexicalTables();
  EXPECT_EQ(0, SymbolToCode("HUMAN"));
  EXPECT_EQ(0, IsPosCategoryName("nouc"));
}

// A missing symbol file stops the start before the grammar is read.
TEST_F(LexicalTablesOpenTest, FirstFailureEndsTheStart) {
  EXPECT_EQ(status::kCannotOpen, OpenLexicalTables("main", "", TestFile(".none").c_str(),
                                                   GrammarBase().c_str()));
  EXPECT_EQ(0, IsPosCategoryName("nouc"));  // the grammar was not loaded
  // A bad grammar path fails after the symbols have loaded.
  EXPECT_EQ(status::kCannotOpen,
            OpenLexicalTables("main", "", symbols_.c_str(), TestFile("grammar").c_str()));
  EXPECT_EQ(7, SymbolToCode("HUMAN"));  // open until the tables are closed
  CloseLexicalTables();
  EXPECT_EQ(0, SymbolToCode("HUMAN"));
}

// With symbols and grammar good, the missing key index fails last.
TEST_F(LexicalTablesOpenTest, AMissingKeyIndexEndsTheStart) {
  EXPECT_EQ(status::kCannotOpen,
            OpenLexicalTables(TestFile(".none").c_str(), "", symbols_.c_str(),
                              GrammarBase().c_str()));
  EXPECT_EQ(1, IsPosCategoryName("nouc"));  // the tables before it stay loaded
}

}  // namespace
