// Choosing a word's equivalent through the engine's entries, as the server
// calls them (GetEquiv, GetWord, SetWord, GetTrnTxt), with senses of a user
// dictionary of the test's own: which senses count as the word's current one,
// the code the choice leaves in the edited-word cache, and the form of a verb
// whose ending an auxiliary carries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/units/edited_word_cache.h"
#include "engine/words/tests/word_entries.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using Texts = std::vector<std::string>;
using word_entries::Current;
using word_entries::Translate;
using word_entries::WordAt;

class ChosenEquivalent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(word_entries::StartWithChoiceDictionary(scratch_));
  }
  void TearDown() override { EngEnd(); }

  void AddSenses(const char* headword, const char* senses) {
    int32_t number = 0;
    ASSERT_EQ(0, EngSetDict(headword, Cp949(senses).c_str(), &number));
  }

  static Texts Equivalents(int32_t word) {
    Status st = 0;
    return word_entries::GetWord(word, &st);
  }

  test_files::ScratchFolder scratch_{"word_choice"};
};

// A sense is the word's current one only when its frame's semantic codes are
// the ones the word's slots hold: the sense the sentence chose ("package" as
// its object) comes first, and the other sense with the same Korean is still
// offered, behind it, instead of counting as current too and pushing the
// next sense forward.
TEST_F(ChosenEquivalent, TheCurrentSenseIsTheOneWhoseFrameTheWordHas) {
  AddSenses("install",
            "install(vt):설치하다 (H)::[SN][ON<\"package\">]\n"
            "install(vt):설치하다 (H)::[SN][ON]\n"
            "install(vt):배치하다 (H)::[SN][ON]");
  ASSERT_EQ("패키지를 설치하라.", Translate("Install the package."));
  int32_t word = WordAt(0);
  ASSERT_GE(word, 0);
  EXPECT_EQ((Texts{"((현재 역))", "설치하다<--choice", "배치하다<--choice", "설치하다"}),
            Equivalents(word));
  ASSERT_EQ(0, EngSetWord(word, 2));
  EXPECT_EQ("패키지를 배치하라.", Current());
}

// The code a choice leaves in the edited-word cache carries the item number
// of the word in its low byte, beside the chosen translation's mark and part
// of speech.
TEST_F(ChosenEquivalent, TheEditCodeCarriesTheItemNumber) {
  AddSenses("install",
            "install(vt):설치하다 (H)::[SN][ON]\n"
            "install(vt):배치하다 (H)::[SN][ON]");
  ASSERT_EQ("패키지를 설치하라.", Translate("Install the package."));
  int32_t word = WordAt(0);
  ASSERT_GT(word, 0);
  ASSERT_EQ((Texts{"((현재 역))", "설치하다", "배치하다<--choice"}), Equivalents(word));
  ASSERT_EQ(0, EngSetWord(word, 2));
  EXPECT_EQ("패키지를 배치하라.", Current());
  int32_t entry = FindEditedWord(0, 7);
  ASSERT_GE(entry, 0);
  int32_t code = EditedWordCodeAt(entry);
  EXPECT_EQ(word, code & 0xFF);
  EXPECT_EQ(kEditChosenTranslation, code & kEditChosenTranslation);
}

// A verb whose ending its auxiliary carries (달릴 | 수 있다): the ending
// goes back into the auxiliary's item behind the blank that item already
// stands after.
TEST_F(ChosenEquivalent, TheAuxiliaryKeepsOneBlankBeforeItsEnding) {
  ASSERT_EQ("그는 빨리 달릴 수 있다.", Translate("He can run fast."));
  int32_t word = WordAt(7);
  ASSERT_GE(word, 0);
  Texts list = Equivalents(word);
  ASSERT_GE(list.size(), 2u);
  ASSERT_EQ("달리다", list[1]);
  ASSERT_EQ(0, EngSetWord(word, 1));
  EXPECT_EQ("그는 빨리 달릴 수 있다.", Current());
}

}  // namespace
