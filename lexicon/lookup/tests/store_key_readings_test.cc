/*
 * Tests the step that turns a dictionary key's stored items into Reading entries for one span.
 * Each StoreKeyReading carries a tag code, a reading index and a record reference;
 * StoreKeyReadings appends one Reading per accepted item to a ReadingList, taking source kind,
 * start, length and flags from the StoreKeySpan and weakening the subclass letter by the
 * dictionary's style. The span's last field holds mode bits: one keeps every item of a category,
 * another filters by a learned word class. Each test starts from an empty list over an
 * eight-reading array.
 */
#include "lexicon/lookup/store_key_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

class StoreKeyReadingsTest : public dict_fixture::LexicalTablesTest {
 protected:
  void SetUp() override {
    LexicalTablesTest::SetUp();
    InitReadingList(&list_, readings_, sizeof readings_);
  }

  static int16_t Code(const char* tag) { return static_cast<int16_t>(ParsePosTag(tag)); }

  std::vector<std::string> Tags() const {
    std::vector<std::string> tags;
    // list_.used counts bytes, so dividing by sizeof(Reading) gives the number of readings.
    for (uint32_t i = 0; i < list_.used / sizeof(Reading); ++i) {
      char tag[kPosTagSize];
      FormatPosTag(static_cast<PosCode>(readings_[i].posCode), tag);
      tags.push_back(tag);
    }
    return tags;
  }

  alignas(Reading) Reading readings_[8];
  ReadingList list_{};
};

TEST_F(StoreKeyReadingsTest, EachItemBecomesAReadingOfTheSpan) {
  StoreKeyReading items[] = {{Code(" nouc"), 0, 4096},
                             {Code("+vt1p"), 1, 4096},
                             {Code(" adj"), -1, 4096}};  // names no reading
  StoreKeySpan span{0x12, 7, 4, 0x8000, 0};
  // The item whose index is -1 yields nothing, so three items give two readings, and both
  // subclasses come out as '!'.
  ASSERT_EQ(
      2, StoreKeyReadings(&list_, items, 3, span, StoreSubclassStyle::kUserDictionary));
  EXPECT_EQ((std::vector<std::string>{"!nouc", "!vt1p"}), Tags());
  EXPECT_EQ(7, readings_[1].start);
  EXPECT_EQ(4, readings_[1].length);
  EXPECT_EQ(1, readings_[1].readingIndex);
  EXPECT_EQ(0x12, readings_[1].sourceKind);
  EXPECT_EQ(4096, readings_[1].recordRef);
  EXPECT_EQ(0x8000, readings_[1].flags);
}

TEST_F(StoreKeyReadingsTest, SubclassLettersAreWeakenedByTheDictionarysStyle) {
  struct Case {
    const char* tag;
    const char* user;
    const char* learnt;
  } cases[] = {
      {" nouc", "!nouc", "-nouc"}, {"Xnouc", "!nouc", "-nouc"},
      {"@nouc", "!nouc", "-nouc"}, {"%nouc", "-nouc", "-nouc"},
      {"&nouc", "-nouc", "-nouc"}, {"=nouc", "=nouc", "=nouc"},
      {"?nouc", "?nouc", "?nouc"},
  };
  // The user style turns ' ', 'X' and '@' into '!' and '%' and '&' into '-'; the learn style turns
  // all five into '-'; '=' and '?' stay in both.
  for (const Case& c : cases) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(WeakenStoreSubclass(
                     Code(c.tag), StoreSubclassStyle::kUserDictionary)),
                 tag);
    EXPECT_STREQ(c.user, tag) << c.tag;
    FormatPosTag(static_cast<PosCode>(WeakenStoreSubclass(
                     Code(c.tag), StoreSubclassStyle::kLearnDictionary)),
                 tag);
    EXPECT_STREQ(c.learnt, tag) << c.tag;
  }
}

TEST_F(StoreKeyReadingsTest, ACategoryIsTakenOnceUnlessTheModeAsksForAll) {
  StoreKeyReading items[] = {
      {Code(" nouc"), 0, 1}, {Code("@nouc"), 1, 1}, {Code(" vt1p"), 2, 1}};
  // " nouc" and "@nouc" share a category, so without mode bit 0x10 only the first is taken, giving
  // 2; with it all 3 are.
  ASSERT_EQ(2, StoreKeyReadings(&list_, items, 3, StoreKeySpan{0x10, 0, 4, 0, 0},
                                StoreSubclassStyle::kUserDictionary));
  // Re-initialising empties the list between the two calls.
  InitReadingList(&list_, readings_, sizeof readings_);
  ASSERT_EQ(3, StoreKeyReadings(&list_, items, 3, StoreKeySpan{0x10, 0, 4, 0, 0x10},
                                StoreSubclassStyle::kUserDictionary));
}

TEST_F(StoreKeyReadingsTest, TheLearnedCategoryFilterKeepsOneWordClass) {
  PosCode verb = ParsePosTag(" vt1p");
  int32_t word_class = PosCodeWordClass(verb >> kPosCategoryShift);
  StoreKeyReading items[] = {{Code(" nouc"), 0, 1}, {Code(" vt1p"), 1, 1}};
  // Bit 0x200 asks for the filter, and the word class sits from bit 12 up, the same layout the
  // synth fixture reads back as (mode >> 12) & 0xFF.
  StoreKeySpan span{0x10, 0, 4, 0, 0x200 | (word_class << 12)};
  ASSERT_EQ(
      1, StoreKeyReadings(&list_, items, 2, span, StoreSubclassStyle::kUserDictionary));
  EXPECT_EQ((std::vector<std::string>{"!vt1p"}), Tags());
  // The span's flags are 0, so the kept reading's flags come only from the filter's mark.
  EXPECT_EQ(kReadingKeptByLearnedCategory, readings_[0].flags);
}

TEST_F(StoreKeyReadingsTest, AFullListIsReportedAndKeepsWhatWasAppended) {
  // Room for two readings only, so the third item cannot be appended.
  InitReadingList(&list_, readings_, 2 * sizeof(Reading));
  StoreKeyReading items[] = {
      {Code(" nouc"), 0, 1}, {Code(" vt1p"), 1, 1}, {Code(" adj"), 2, 1}};
  EXPECT_EQ(status::kNoRoom,
            StoreKeyReadings(&list_, items, 3, StoreKeySpan{0x10, 0, 4, 0, 0},
                             StoreSubclassStyle::kUserDictionary));
  // The failure leaves the two readings already appended in place.
  EXPECT_EQ(2 * sizeof(Reading), list_.used);
}

}  // namespace
