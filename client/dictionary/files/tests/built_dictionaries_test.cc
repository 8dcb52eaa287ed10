// The reference dictionaries of the built dictionary folder, read as the
// browser reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dictionary/files/ref_dict_file.h"
#include "client/dictionary/files/ref_dict_keys.h"
#include "platform/file_bytes.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

const std::string kSys = std::string(VELL_DATA_DIR) + "/sys/";

// The entry of |word|, in UTF-8: "headword | senses | field | field ...".
std::string EntryText(RefDictFile* dict, const std::string& word) {
  const int32_t found = dict->FindHeadword(Cp949(word).c_str());
  if (found <= 0) return "<not found: " + std::to_string(found) + ">";
  std::unique_ptr<RefDictEntry> e = dict->ReadEntry();
  if (!e) return "<unreadable: " + std::to_string(dict->status()) + ">";
  std::string text = Utf8(e->headword) + " | " + Utf8(e->JoinSenses());
  for (const RefDictField& f : e->fields) text += " | " + Utf8(f.text);
  return text;
}

TEST(BuiltDictionariesTest, EnglishKoreanHasSensesPartsOfSpeechAndForms) {
  EngRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(kSys + "eiwa", refdict::kRead), 0);
  EXPECT_EQ(Utf8(dict.info().name), "Orvane 영한 사전");
  const struct {
    const char* word;
    std::vector<const char*> parts;
  } kCases[] = {
      {"run",
       {"달리다《동사》", "달리기《명사》", "과거 ran", "과거분사 run",
        "3인칭 단수 현재 runs", "현재분사 running"}},
      {"child", {"아이《명사》", "복수 children"}},
      {"good", {"좋은《형용사》", "비교급 better", "최상급 best"}},
  };
  for (const auto& c : kCases) {
    const std::string text = EntryText(&dict, c.word);
    for (const char* part : c.parts)
      EXPECT_NE(text.find(part), std::string::npos) << text;
  }
}

// Every headword of the system dictionary's entry files has its entry.
TEST(BuiltDictionariesTest, EveryHeadwordOfTheEntryTextIsThere) {
  std::string text;
  ASSERT_TRUE(file_bytes::Read(
      std::string(VELL_SOURCE_DIR) + "/data/system_dictionary/entries.txt", &text));
  EngRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(kSys + "eiwa", refdict::kRead), 0);
  size_t checked = 0, at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    // A line that opens with a plain headword and its part of speech.
    const size_t paren = line.find('(');
    if (line.empty() || line[0] == '|' || line[0] == '(' || paren == std::string::npos ||
        line.find_first_of(" \\\"'") < paren)
      continue;
    const std::string word = line.substr(0, paren);
    EXPECT_GE(dict.FindHeadword(Cp949(word).c_str()), 1) << word;
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

TEST(BuiltDictionariesTest, KoreanEnglishFindsTheEnglishOfAKoreanWord) {
  DbcsRefDictFile dict;
  ASSERT_EQ(dict.OpenRefDict(kSys + "waei", refdict::kRead), 0);
  EXPECT_EQ(Utf8(dict.info().name), "Orvane 한영 사전");
  const std::string text = EntryText(&dict, "달리다");
  EXPECT_EQ(text.rfind("달리다 | ", 0), 0u) << text;
  EXPECT_NE(text.find("run《동사》"), std::string::npos) << text;
  // The word list's glosses and usage stand beside the headwords' senses.
  EXPECT_NE(text.find("말을 ~"), std::string::npos) << text;
  EXPECT_NE(text.find("어휘 등급 B"), std::string::npos) << text;
  // A word that only the word list has: its gloss is the sense.
  EXPECT_NE(EntryText(&dict, "꼼꼼하다").find("meticulous"), std::string::npos);
}

// Stepping through either dictionary meets its keys in their order.
TEST(BuiltDictionariesTest, StepsMeetTheKeysInOrder) {
  EngRefDictFile eng;
  DbcsRefDictFile korean;
  ASSERT_EQ(eng.OpenRefDict(kSys + "eiwa", refdict::kRead), 0);
  ASSERT_EQ(korean.OpenRefDict(kSys + "waei", refdict::kRead), 0);
  for (RefDictFile* dict :
       {static_cast<RefDictFile*>(&eng), static_cast<RefDictFile*>(&korean)}) {
    ASSERT_EQ(dict->DictDbFirst(), 1);
    ASSERT_EQ(dict->FetchKey(), 0);
    std::string previous = dict->key();
    size_t steps = 0;
    while (dict->StepNextKey() == 1) {
      ASSERT_EQ(dict->FetchKey(), 0);
      EXPECT_LE(dict->DictDbCompareKeys(previous.c_str(), dict->key()), 0)
          << Utf8(previous) << " / " << Utf8(dict->key());
      previous = dict->key();
      ++steps;
    }
    EXPECT_GT(steps, 1000u);
  }
}

}  // namespace
