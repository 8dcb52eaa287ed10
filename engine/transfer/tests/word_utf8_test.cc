// Words whose text is not CP949 (an unknown word keeps the bytes the user
// typed) pass through the transfer rules that read Korean texts untouched.

#include "engine/transfer/word_utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

TEST(WordTextUtf8, ConvertsCp949AndRefusesOtherBytes) {
  struct Case {
    const char* cp949;
    bool ok;
    std::string utf8;
  };
  const std::string apple = text_encoding::Cp949("사과");
  const Case cases[] = {
      {apple.c_str(), true, "사과"},
      {"abc", true, "abc"},
      {"", true, ""},
      {nullptr, true, ""},
      {"\xC9"
       "ase",
       false, ""},  // a lead byte without its trail byte
      {"\xFF\xFF", false, ""},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(c.ok, WordTextUtf8(c.cp949, &out)) << (c.cp949 ? c.cp949 : "(null)");
    EXPECT_EQ(c.utf8, out);
    EXPECT_EQ(c.utf8, WordTextUtf8OrEmpty(c.cp949));
  }
}

class ForeignBytes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  static void TearDownTestSuite() { EngEnd(); }
};

// Each sentence puts a word that is not CP949 where a rule reads the Korean
// text: a verb of existence, a counted noun, an amount, a time word, a joined
// clause.  The translation must finish and keep the word's bytes.
TEST_F(ForeignBytes, SentencesWithNonCp949WordsTranslate) {
  const char* sentences[] = {
      "He said \"\xC9"
      "ase\" -- well -- left.",
      "There is \xC9"
      "ase on the table.",
      "I bought three \xC9"
      "ases.",
      "It lasts about \xC9"
      "ase hours.",
      "We met \xC9"
      "ase last week.",
      "If \xC9"
      "ase rains, we stay home.",
  };
  for (const char* english : sentences) {
    char out[4096];
    Status s = EngTranslateSimple(0, english, nullptr, sizeof out, out, nullptr, nullptr);
    ASSERT_GE(s, 0) << english;
    EXPECT_NE(nullptr, std::strstr(out, "\xC9")) << english;
  }
}

}  // namespace
