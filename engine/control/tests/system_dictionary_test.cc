// The engine started on the built dictionary folder reads the words of a
// sentence from the system dictionary that the build made.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/control/engine_entry.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

class SystemDictionary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override { EngEnd(); }

  // The system-dictionary readings of the sentence, by the text they cover,
  // as "category translation".
  std::map<std::string, std::set<std::string>> LookUp(const char* utf8) {
    std::string text = Cp949(utf8);
    alignas(Reading) Reading readings[256];
    int16_t start = 0;
    auto length = static_cast<int16_t>(text.size());
    Status count =
        LookUpSentence(text.c_str(), readings, sizeof readings, &start, &length, 0, 1);
    EXPECT_GT(count, 0) << utf8;
    std::map<std::string, std::set<std::string>> out;
    for (Status i = 0; i < count; ++i) {
      const Reading& r = readings[i];
      if (r.sourceKind != kSourceSysDict) continue;
      DictRecord* record = nullptr;
      DictRecordSections s;
      std::string shown = "?";
      if (GetDictRecord(r.sourceKind, r.recordRef, &record) == 0 &&
          SplitDictRecord(record, &s) == 0 && r.readingIndex < record->readingCount) {
        char tag[kPosTagSize];
        FormatPosTag(static_cast<PosCode>(r.posCode), tag);
        shown = std::string(tag + 1) + " " +
                Utf8(s.texts + s.readings[r.readingIndex].translation);
      }
      out[Utf8(text.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.length)))]
          .insert(shown);
    }
    return out;
  }
};

TEST_F(SystemDictionary, TheSentencesWordsComeFromTheSystemDictionary) {
  std::map<std::string, std::set<std::string>> found =
      LookUp("She ran to the big houses with her children.");
  // The first word may be capitalized.
  EXPECT_EQ((std::set<std::string>{"prns 그녀"}), found["She"]);
  EXPECT_EQ((std::set<std::string>{"vi1c 달리", "vt1c 실행"}), found["ran"]);
  // "to" is a preposition and the mark of an infinitive.
  EXPECT_EQ((std::set<std::string>{"inf 에", "pre 에"}), found["to"]);
  EXPECT_EQ((std::set<std::string>{"ar4 "}), found["the"]);  // articles are not spoken
  EXPECT_EQ((std::set<std::string>{"adj 큰"}), found["big"]);
  EXPECT_EQ((std::set<std::string>{"noup 집"}), found["houses"]);
  EXPECT_EQ((std::set<std::string>{"pre 와 함께"}), found["with"]);
  EXPECT_EQ((std::set<std::string>{"prns 그녀", "pos 그녀의"}), found["her"]);
  EXPECT_EQ((std::set<std::string>{"noup 아이"}), found["children"]);
  EXPECT_EQ((std::set<std::string>{"per ."}), found["."]);
}

TEST_F(SystemDictionary, FormsOfBeHaveAndDo) {
  std::map<std::string, std::set<std::string>> found =
      LookUp("He was happy and has done it.");
  EXPECT_EQ((std::set<std::string>{"auxc 고 있었다", "vi1c 이", "vi1c 있"}),
            found["was"]);
  EXPECT_EQ((std::set<std::string>{"adj 행복"}), found["happy"]);
  EXPECT_EQ((std::set<std::string>{"auxz 었다", "vt1s 있"}), found["has"]);
  // "Done" alone is also the interjection that reports work finished.
  EXPECT_EQ((std::set<std::string>{"int 완료", "pt1 "}), found["done"]);
}

}  // namespace
