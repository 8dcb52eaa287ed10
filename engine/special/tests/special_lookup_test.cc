// Special expressions as the look-up gives them to the parser: the engine
// started on the built dictionary folder, a sentence looked up, and the
// synthesized readings of its expressions with their tags and translations.

#include <gtest/gtest.h>

#include <cstring>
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

class SpecialLookUp : public ::testing::Test {
 protected:
  // Each test runs on a freshly started engine; a failed start stops the test before it looks
  // anything up.
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override { EngEnd(); }

  // The synthesized readings of the sentence (source kinds 4 and 6), by the
  // text they cover, as "tag translation" for every entry of their record.
  std::map<std::string, std::set<std::string>> Synthesized(const char* utf8) {
    // The look-up works on CP949, so every reading's start and length count CP949 bytes, not UTF-8
    // ones.
    std::string text = Cp949(utf8);
    // A single static buffer shared by every call; its size goes to the look-up in bytes, not in
    // readings.
    alignas(Reading) static Reading readings[4096];
    int16_t start = 0;
    auto length = static_cast<int16_t>(text.size());
    Status count =
        LookUpSentence(text.c_str(), readings, sizeof readings, &start, &length, 0x08, 1);
    // On failure the empty map is still returned, so each expectation that follows fails with the
    // printed set instead of crashing.
    EXPECT_GT(count, 0) << utf8;
    std::map<std::string, std::set<std::string>> out;
    for (Status i = 0; i < count; ++i) {
      const Reading& r = readings[i];
      if (r.sourceKind != 4 && r.sourceKind != 6) continue;
      DictRecord* record = nullptr;
      DictRecordSections s;
      // A reading whose record cannot be fetched or split is skipped, so its expression just goes
      // missing from the map.
      if (GetDictRecord(r.sourceKind, r.recordRef, &record) != 0 ||
          SplitDictRecord(record, &s) != 0)
        continue;
      // The covered text is turned back into UTF-8 so that the map's keys match the UTF-8 strings
      // the tests look for.
      std::string covered =
          Utf8(text.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.length)));
      // Each entry of the record becomes "category translation", for example "numc 3마리", with the
      // translation read at its offset into the record's texts.
      for (int32_t k = 0; k < record->readingCount; ++k) {
        out[covered].insert(std::string(s.readings[k].category) + " " +
                            Utf8(s.texts + s.readings[k].translation));
      }
    }
    return out;
  }
};

TEST_F(SpecialLookUp, ACountedNounTakesItsCounter) {
  std::map<std::string, std::set<std::string>> found = Synthesized("I have 3 dogs.");
  // Indexing the map inserts an empty set when "3" was not covered, so the checks below fail
  // rather than read a missing key.
  const std::set<std::string>& three = found["3"];
  EXPECT_TRUE(three.count("numc 3")) << ::testing::PrintToString(three);
  EXPECT_TRUE(three.count("numc 3개")) << ::testing::PrintToString(three);
  // The counter of animals, from the number units of the dictionary folder.
  EXPECT_TRUE(three.count("numc 3마리")) << ::testing::PrintToString(three);
  EXPECT_TRUE(three.count("numc 3명")) << ::testing::PrintToString(three);
}

TEST_F(SpecialLookUp, ADateIsOneReadingOverItsWords) {
  std::map<std::string, std::set<std::string>> found = Synthesized("on 12 May 1999");
  const std::set<std::string>& date = found["12 May 1999"];
  EXPECT_TRUE(date.count("nadc 1999년 5월 12일")) << ::testing::PrintToString(date);
  EXPECT_TRUE(date.count("nodc 1999년 5월 12일")) << ::testing::PrintToString(date);
}

TEST_F(SpecialLookUp, ReadingsOfAmountsTimesAndKeptTexts) {
  struct Case {
    const char* sentence;
    const char* covered;
    const char* reading;
  };
  const Case cases[] = {
      {"It costs $5 million.", "$5 million", "uex 500만달러"},
      {"It rose 50% today.", "50%", "uex 50%"},
      {"We waited 3 hours.", "3 hours", "nadc 3시간"},
      {"Come at 3:30 p.m. today.", "3:30 p.m.", "nadc 오후 3시 30분"},
      {"He was born in the 1990s.", "the 1990s", "nouc 1990년대"},
      {"It is his 21st birthday.", "21st", "nodc 21번째"},
      {"Call 555-1234 now.", "555-1234", "nouc 555-1234"},
      {"See http://example.com/a.", "http://example.com/a", "nouc http://example.com/a"},
      {"Mail john@example.com today.", "john@example.com", "nouc john@example.com"},
  };
  // A failing case does not stop the loop; its message names the sentence and prints every reading
  // found over the covered text.
  for (const Case& c : cases) {
    std::map<std::string, std::set<std::string>> found = Synthesized(c.sentence);
    EXPECT_TRUE(found[c.covered].count(c.reading))
        << c.sentence << ": " << ::testing::PrintToString(found[c.covered]);
  }
}

}  // namespace
