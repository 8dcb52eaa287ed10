#include "client/web/selection_word.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

TEST(SelectionWordTest, NormalisesWhatTheUserSelected) {
  struct Case {
    std::string selection;
    std::string word;
  } cases[] = {
      {"frobnicate", "frobnicate"},
      {"  \"frobnicate,\"\n", "frobnicate"},
      {"(look up)", "look up"},
      {"look   --\t up!!", "look up"},
      {"-- 42 --", "42"},
      {Cp949("\"사전\"을 봐"), Cp949("사전 을 봐")},
      {Cp949("…"), Cp949("…")},  // a double-byte character is kept as it is
      {"!?.,", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.word, LookUpWordFromSelection(c.selection)) << c.selection;
  }
}

TEST(SelectionWordTest, CutsNeverSplitACharacter) {
  // Only the first 256 bytes are read: a Korean syllable across byte 256
  // is left out whole.
  EXPECT_EQ("abcdef", LookUpWordFromSelection(std::string(250, '-') + "abcdefgh"));
  EXPECT_EQ("", LookUpWordFromSelection(std::string(255, '-') + Cp949("가") + "zzz"));
  EXPECT_EQ(Cp949("가"),
            LookUpWordFromSelection(std::string(254, '-') + Cp949("가") + "zzz"));

  std::string korean;
  for (int i = 0; i < 150; ++i) korean += Cp949("가");
  std::string word = LookUpWordFromSelection(korean);
  EXPECT_EQ(200u, word.size());
  EXPECT_EQ(korean.substr(0, 200), word);
  // A word that ends at byte 199 leaves no room for a blank and the next
  // character, and the word ends without its trailing blank.
  std::string spaced = std::string(199, 'b') + " c";
  EXPECT_EQ(std::string(199, 'b'), LookUpWordFromSelection(spaced));
  // A lead byte at the end of the text is no character.
  EXPECT_EQ("ab", LookUpWordFromSelection(std::string("ab") + '\xB0'));
}

}  // namespace
