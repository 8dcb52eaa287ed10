#include "lexicon/inflection/inflection_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

std::string Cp(const char* utf8) { return text_encoding::Cp949(utf8); }

int ClassOf(const std::string& translation, int pos) {
  int cls = -1;
  EXPECT_EQ(0, ClassFromEnding(translation.c_str(), pos, &cls));
  return cls;
}

int Index(char letter) { return ClassIndexOfLetter(letter); }

TEST(ClassLetters, IndexAndLetter) {
  EXPECT_EQ(0, Index(' '));
  EXPECT_EQ(1, Index('I'));
  EXPECT_EQ(1, Index('i'));  // upper-cased first
  EXPECT_EQ(26, Index('J'));
  for (char bad : {'\0', '?', '1', '*', '\xB0'}) {
    EXPECT_EQ(status::kEntryBadKoreanForm, Index(bad)) << int(bad);
    EXPECT_EQ(status::kEntryBadKoreanForm, IsClassLetter(bad)) << int(bad);
  }
  for (int i = 0; i < kInflectionClassCount; ++i) {
    char letter = 0;
    ASSERT_EQ(0, ClassLetterOf(i, &letter));
    EXPECT_EQ(i, Index(letter));
    EXPECT_EQ(0, IsClassLetter(letter));
  }
  char letter = 'q';
  EXPECT_EQ(status::kEntryBadKoreanForm, ClassLetterOf(-1, &letter));
  EXPECT_EQ(status::kEntryBadKoreanForm, ClassLetterOf(27, &letter));
  EXPECT_EQ('q', letter);
}

// Every row of every table: its ending has the table's length in two-byte
// characters, its letter is a class letter, and no ending is listed twice.
TEST(ClassEndingTables, RowsAgreeWithTheirClasses) {
  const ClassEndingTable* tables = ClassEndingTables();
  std::set<std::string> seen[kClassEndingTableCount];
  for (int t = 0; t < kClassEndingTableCount; ++t) {
    ASSERT_GT(tables[t].count, 0) << t;
    for (int i = 0; i < tables[t].count; ++i) {
      const ClassEndingRow& row = tables[t].rows[i];
      ASSERT_EQ(2u * tables[t].characters, row.ending.size()) << t << "/" << i;
      for (size_t k = 0; k < row.ending.size(); k += 2) {
        EXPECT_TRUE(dbcs::IsLeadByte(row.ending[k])) << t << "/" << i;
      }
      EXPECT_FALSE(row.class_name.empty());
      int cls = Index(row.letter);
      ASSERT_GT(cls, 0) << row.letter;
      EXPECT_TRUE(seen[t].insert(row.ending).second)
          << "duplicate ending " << t << "/" << i;
    }
  }
}

TEST(ClassFromEnding, ByEndingAndPartOfSpeech) {
  struct Case {
    const char* translation;  // UTF-8
    int pos;
    char letter;
  } cases[] = {
      // Three characters before two before one.
      {"べんきょうさせる", 9, 'I'},
      {"なさる", 10, 'Y'},
      {"もってくる", 11, 'X'},
      {"する", 9, 'Z'},
      {"まわる", 9, 'R'},  // わる is no entry of the two-character table
      {"たべる", 9, 'I'},
      {"かく", 9, 'K'},
      {"およぐ", 11, 'G'},
      {"いう", 9, 'W'},
      {"いく", 9, 'C'},
      // Adjective tables come after the verb tables.
      {"うつくしい", 3, 'O'},
      {"たかい", 3, 'A'},
      {"しずかだ", 3, 'D'},
      {"だ", 3, 'D'},
      // Only verbs and adjectives have classes.
      {"かく", 0, ' '},
      {"かく", 6, ' '},
      {"かく", 27, ' '},
      // Korean translations match no ending.
      {"먹다", 9, ' '},
      {"아름답다", 3, ' '},
      {"", 9, ' '},
      // The ending must be two-byte characters at the end.
      {"かくx", 9, ' '},
      {"abc", 9, ' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Index(c.letter), ClassOf(Cp(c.translation), c.pos)) << c.translation;
  }
}

// Endings are taken from the trailing run of two-byte characters, whatever
// single bytes stand before it.
TEST(ClassFromEnding, SingleBytesBeforeTheEnding) {
  EXPECT_EQ(Index('I'), ClassOf("x" + Cp("させる"), 9));
  EXPECT_EQ(Index('I'), ClassOf("a" + Cp("せる"), 9));
  EXPECT_EQ(Index('K'), ClassOf("12" + Cp("く"), 11));
  // A lead byte cut off by the end of the text ends no character.
  EXPECT_EQ(0, ClassOf(Cp("かく") + "\xB0", 9));
}

TEST(ConjFormLetters, IndexAndLetter) {
  const char letters[] = "ZMLWYBOSTKRCPFAN";
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(i, FormIndexOfLetter(letters[i]));
    EXPECT_EQ(letters[i], FormLetterOf(i));
  }
  for (char bad : {'\0', 'z', 'X', '1'})
    EXPECT_EQ(-1, FormIndexOfLetter(bad)) << int(bad);
  EXPECT_EQ('\0', FormLetterOf(-1));
  EXPECT_EQ('\0', FormLetterOf(16));
}

}  // namespace
