// Word operations of the shipped engine through its entries: a word's
// equivalents listed and another chosen, another part of speech chosen, a
// corrected translation learnt and used in the next sentence, also after the
// engine starts again, and forgotten by DelLearn.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/words/tests/word_entries.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

using word_entries::Current;
using word_entries::GetWord;
using word_entries::Texts;
using word_entries::Translate;
using word_entries::WordAt;

class WordOperations : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { EngEnd(); }

  void Start() {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    EngSetMode("KWP");
    DictNameRecord r = {};
    r.kind = kDictKindLearning;
    std::strncpy(r.path, scratch_.Path("learn").c_str(), sizeof r.path - 1);
    ASSERT_EQ(0, EngSetDictName(1, &r));
    ASSERT_EQ(1, EngLearnDicReady());
    EngSetLearn(1);
  }

  std::vector<std::string> GetHinShi(int32_t word, Status* st) {
    char out[4096];
    int32_t size = sizeof out;
    *st = EngGetHinShi(word, &size, out);
    return *st > 0 ? Texts(out, size) : std::vector<std::string>{};
  }

  test_files::ScratchFolder scratch_{"word_operations"};
};

// The word number of "bank" in "He went to the bank.".
constexpr int32_t kBankAt = 15;

TEST_F(WordOperations, AnotherEquivalentChangesTheTranslationAndIsLearnt) {
  ASSERT_EQ("그는 은행에 갔다.", Translate("He went to the bank."));
  int32_t word = WordAt(kBankAt);
  ASSERT_GE(word, 0);
  Status st = 0;
  std::vector<std::string> list = GetWord(word, &st);
  // The current translation first, then the other sense of the noun.
  ASSERT_EQ((std::vector<std::string>{"((현재 역))", "둑"}), list);
  EXPECT_EQ(2, st);
  EXPECT_EQ(1, EngCanLearn() & 1);
  // Choice 0 is the translation as it stands; a choice past the list is refused.
  EXPECT_EQ(0, EngSetWord(word, 0));
  EXPECT_EQ("그는 은행에 갔다.", Current());
  EXPECT_EQ(status::kBadArgument, EngSetWord(word, 5));
  ASSERT_EQ(0, EngSetWord(word, 1));
  // The particle follows the new word's last syllable.
  EXPECT_EQ("그는 둑에 갔다.", Current());

  // Learnt: the next sentence with the word takes it, also after a restart.
  EXPECT_EQ("둑은 크다.", Translate("The bank is big."));
  EngEnd();
  Start();
  EXPECT_EQ("둑은 크다.", Translate("The bank is big."));
  EXPECT_EQ(1, EngDelLearn("bank"));
  EXPECT_EQ("은행은 크다.", Translate("The bank is big."));
}

TEST_F(WordOperations, WithoutLearningAChoiceStaysInItsSentence) {
  EngSetLearn(0);
  Translate("He went to the bank.");
  Status st = 0;
  int32_t word = WordAt(kBankAt);
  ASSERT_EQ(2u, GetWord(word, &st).size());
  ASSERT_EQ(0, EngSetWord(word, 1));
  EXPECT_EQ("그는 둑에 갔다.", Current());
  EXPECT_EQ("은행은 크다.", Translate("The bank is big."));
}

TEST_F(WordOperations, AnotherPartOfSpeechReanalysesTheSentence) {
  ASSERT_EQ("개는 빨리 달린다.", Translate("The dog runs fast."));
  int32_t word = WordAt(8);
  Status st = 0;
  std::vector<std::string> list = GetHinShi(word, &st);
  ASSERT_EQ((std::vector<std::string>{"자동사", "타동사", "명사"}), list);
  EXPECT_EQ(3, st);
  ASSERT_EQ(0, EngSetHinShi(word, 1));
  EXPECT_EQ("개는 빨리 실행한다.", Current());
  EXPECT_EQ(status::kBadArgument, EngSetHinShi(word, 7));
}

TEST_F(WordOperations, ACorrectedTranslationIsLearntForTheNextSentence) {
  ASSERT_EQ("그는 은행에 갔다.", Translate("He went to the bank."));
  std::vector<uint8_t> info(kMaxUnitInfo);
  std::vector<uint8_t> source_segments(200), target_segments(200);
  int32_t length = EngGetInfo(info.data(), static_cast<int32_t>(info.size()),
                              source_segments.data(), target_segments.data());
  ASSERT_GT(length, 0);
  ASSERT_EQ(0, EngSetInfo("He went to the bank.", Cp949("그는 둑에 갔다.").c_str(),
                          info.data(), length, source_segments.data(), nullptr));
  // The state follows the correction: the corrected word is a word of its own.
  EXPECT_EQ("그는 둑에 갔다.", Current());
  EXPECT_EQ("둑은 크다.", Translate("The bank is big."));
  EngEnd();
  Start();
  EXPECT_EQ("둑은 크다.", Translate("The bank is big."));
  EXPECT_EQ(1, EngDelLearn("bank"));
  EXPECT_EQ("은행은 크다.", Translate("The bank is big."));
}

TEST_F(WordOperations, ReferDictListsEverySenseByDictionaryAndPartOfSpeech) {
  char out[4096];
  int32_t size = sizeof out;
  ASSERT_EQ(1, EngReferDict("match", &size, out, 1));
  EXPECT_EQ(static_cast<int32_t>(std::strlen(out)) + 1, size);
  EXPECT_EQ(
      "《기본어사전》\r\n"
      "match 【명사】\r\n"
      "     1. 경기\r\n"
      "     2. 성냥\r\n"
      "     3. 일치\r\n"
      "match 【타동사】\r\n"
      "     1. ∼와 일치하다\r\n"
      "     2. 어울리다\r\n"
      "match 【자동사】\r\n"
      "     1. 일치하다\r\n",
      Utf8(out));
  // Cut at the last whole line that fits.
  char small[64];
  size = sizeof small;
  EXPECT_EQ(1, EngReferDict("match", &size, small, 1));
  std::string cut = small;
  std::string whole =
      Cp949("《기본어사전》\r\nmatch 【명사】\r\n     1. 경기\r\n     2. 성냥\r\n");
  EXPECT_EQ(whole, cut);
  size = sizeof out;
  EXPECT_EQ(1, EngReferDict("qqxz", &size, out, 1));
  EXPECT_EQ("이 단어는 미등록입니다．", Utf8(out));
}

}  // namespace
