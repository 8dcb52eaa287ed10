// The user dictionaries and the learning dictionary as sources of the token
// look-up: their matches at a position, shortest first, and their readings.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/tests/user_dict_fixture.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/learn_dict_lookup.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/tests/lookup_fixture.h"
#include "lexicon/lookup/user_dict_lookup.h"

namespace {

using dict_fixture::Cp;
using dict_fixture::RecordBytes;
using text_encoding::Utf8;

class DictLookUpSourceTest : public user_dict_fixture::UserDictTest {
 protected:
  void SetUp() override {
    UserDictTest::SetUp();
    InitReadingList(&list_, buffer_, sizeof buffer_);
  }
  void TearDown() override {
    DestroyResultCache();
    UserDictTest::TearDown();
  }

  // A writable dictionary |name| holding |text| (UTF-8).
  KeyedFile Dict(const std::string& name, const std::string& text) {
    EXPECT_EQ(0, AddWritableUserDict(Path(name).c_str(), 0, 1, 1));
    KeyedFile h = WritableUserDictHandle();
    EXPECT_EQ(0, Add(h, text));
    return h;
  }

  // Every match length of the user dictionaries at the text's start.
  std::vector<int32_t> UserLengths(const char* text, int32_t minimum, int32_t room) {
    std::vector<int32_t> out;
    for (int32_t n = UserDictsMatchFirst(text, minimum, room, 0); n > 0;
         n = UserDictsMatchNext(text, room, 0))
      out.push_back(n);
    return out;
  }

  std::vector<Reading> Readings() {
    const auto* r = reinterpret_cast<const Reading*>(list_.base);
    return std::vector<Reading>(r, r + list_.used / sizeof(Reading));
  }

  // The translation of a reading's record.
  std::string Translation(const Reading& r) {
    RecordBytes record;
    Status st = r.sourceKind == kSourceLearnDict
                    ? ReadLearnRecord(r.recordRef, record.record(), record.size())
                    : ReadUserDictRecord(r.sourceKind, r.recordRef, record.record(),
                                         record.size());
    EXPECT_EQ(0, st);
    DictRecordSections s;
    EXPECT_EQ(0, SplitDictRecord(record.record(), &s));
    return Utf8(s.texts + s.readings[r.readingIndex].translation);
  }

  ReadingList list_;
  alignas(4) uint8_t buffer_[64 * sizeof(Reading)];
};

TEST_F(DictLookUpSourceTest, EveryKeyThatBeginsTheTextShortestFirst) {
  Dict("words", "newt:영원\nnew york city:뉴욕시\nnew:새\nnew york:뉴욕\nnews:뉴스\n");
  // The first match is the shortest key of the run that the text begins,
  // wherever the store's search would land in it.
  EXPECT_EQ((std::vector<int32_t>{3, 8, 13}), UserLengths("new york city hall", 3, 18));
  const UserDictSlot& row = UserDictRows()[0];
  EXPECT_EQ(0, row.longest_start);
  EXPECT_EQ(13, row.longest_end);
  // Keys longer than the room end the search; keys must end a word.
  EXPECT_EQ((std::vector<int32_t>{3}), UserLengths("new york city hall", 3, 5));
  EXPECT_EQ((std::vector<int32_t>{4}), UserLengths("newt, and more", 3, 14));
  EXPECT_EQ((std::vector<int32_t>{}), UserLengths("newspaper", 3, 9));
  EXPECT_EQ((std::vector<int32_t>{}), UserLengths("new yolk", 4, 8));
  EXPECT_EQ((std::vector<int32_t>{}), UserLengths("ne", 2, 2));
  // The case mode of the token applies.
  EXPECT_EQ((std::vector<int32_t>{}), UserLengths("New York", 3, 8));
  ScopedCaseMode first(kCaseFirstLetter);
  EXPECT_EQ((std::vector<int32_t>{3, 8}), UserLengths("New york", 3, 8));
}

TEST_F(DictLookUpSourceTest, EachRowGivesItsReadingsAtItsLength) {
  Dict("a", "new york:뉴욕\n");
  Dict("b", "new:새\n");
  ASSERT_EQ(3, UserDictsMatchFirst("new york", 3, 8, 0));
  ASSERT_EQ(1, UserDictsAddReadings(&list_, 0, 3, 0x0002, 0));
  ASSERT_EQ(8, UserDictsMatchNext("new york", 8, 0));
  // Only the row that stood at the shortest length moved on.
  EXPECT_EQ(kNoUserDictMatch, UserDictRows()[1].match_length);
  EXPECT_EQ(8, UserDictRows()[0].match_length);
  ASSERT_EQ(1, UserDictsAddReadings(&list_, 0, 8, 0x0002, 0));
  EXPECT_EQ(0, UserDictsMatchNext("new york", 8, 0));

  std::vector<Reading> got = Readings();
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(0x11, got[0].sourceKind);
  EXPECT_EQ(3, got[0].length);
  EXPECT_EQ(0x0002, got[0].flags);
  EXPECT_EQ("새", Translation(got[0]));
  EXPECT_EQ(0x10, got[1].sourceKind);
  EXPECT_EQ("뉴욕", Translation(got[1]));
  // Generated codes are weakened: X becomes '!'.
  char tag[kPosTagSize];
  FormatPosTag(static_cast<PosCode>(got[1].posCode), tag);
  EXPECT_EQ('!', tag[0]);
}

TEST_F(DictLookUpSourceTest, ReadingsPassTheLearnedCategoryFilter) {
  Dict("a", "run(v):달리다\nrun(n):달리기\n");
  ASSERT_EQ(3, UserDictsMatchFirst("run", 3, 3, 0));
  int32_t all = UserDictsAddReadings(&list_, 0, 3, 0, 0x10);
  ASSERT_GT(all, 2);
  InitReadingList(&list_, buffer_, sizeof buffer_);
  int32_t noun_class = PosCodeWordClass(FindPosCode("nous"));
  int32_t mode = 0x200 | (noun_class << 12);
  ASSERT_EQ(1, UserDictsAddReadings(&list_, 0, 3, 0, mode));
  EXPECT_EQ(kReadingKeptByLearnedCategory, Readings()[0].flags);
  EXPECT_EQ("달리기", Translation(Readings()[0]));
  // A full list is told.
  ReadingList small;
  alignas(4) uint8_t one[sizeof(Reading)];
  InitReadingList(&small, one, sizeof one);
  EXPECT_EQ(status::kNoRoom, UserDictsAddReadings(&small, 0, 3, 0, 0x10));
  EXPECT_EQ(sizeof(Reading), small.used);
}

TEST_F(DictLookUpSourceTest, TheResultCacheNotesWhichDictionariesHaveKeys) {
  ASSERT_TRUE(CreateResultCache());
  Dict("a", "apple:사과\n");
  Dict("b", "pear:배\n");
  ASSERT_EQ(5, UserDictsMatchFirst("apple pie", 5, 9, 0));
  const ResultCacheEntry* entry = nullptr;
  ASSERT_EQ(kMarkUserDict | 0, ResultCacheFind("apple pie", 5, &entry));
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(1, entry->userValues[0]);
  EXPECT_EQ(0, entry->userValues[1]);
  ResultCacheEntry cached = *entry;
  EXPECT_EQ(5, UserDictsMatchFirstAlt("apple tart", 5, 10, 0, &cached));
  cached.userValues[0] = 0;
  EXPECT_EQ(0, UserDictsMatchFirstAlt("apple tart", 5, 10, 0, &cached));
  EXPECT_EQ(0, UserDictsMatchFirstAlt("apple tart", 5, 10, 0, nullptr));
}

// The learning dictionary comes first in the look-up: a translation learnt
// there is the reading that the next look-up finds for the word.
TEST_F(DictLookUpSourceTest, ALearntTranslationIsFoundOnTheNextLookUp) {
  KeyedFile user = Dict("user", "apple:사과\napple:애플\n");
  ASSERT_EQ(0, OpenLearnDict(Path("learn").c_str()));
  EXPECT_EQ(0, LearnDictMatchFirst("apple pie", 5, 9, 0, 1));  // learning is off
  SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
  EXPECT_EQ(0, LearnDictMatchFirst("apple pie", 5, 9, 0, 1));  // nothing learnt

  DictKeyState state;
  RecordBytes record = StoredRecord(user, "apple", &state);
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(record.record(), &s));
  ASSERT_EQ(1, LearnWord(0x10, &s, 1));

  ASSERT_EQ(5, LearnDictMatchFirst("apple pie", 5, 9, 0, 1));
  int32_t category = -1;
  ASSERT_EQ(1, LearnDictAddReadings(&list_, 0, 5, 0, 0, &category));
  EXPECT_EQ(-1, category);
  Reading learnt = Readings()[0];
  EXPECT_EQ(kSourceLearnDict, learnt.sourceKind);
  EXPECT_EQ("애플", Translation(learnt));
  char tag[kPosTagSize];
  FormatPosTag(static_cast<PosCode>(learnt.posCode), tag);
  EXPECT_EQ('-', tag[0]);
  EXPECT_EQ(0, LearnDictMatchNext("apple pie", 9, 0));

  // A learnt part of speech gives its word class and narrows the readings.
  ASSERT_EQ(1, LearnHinShi("apple", FindPosCode("it1")));
  ASSERT_EQ(5, LearnDictMatchFirst("apple", 5, 5, 0, 0));
  InitReadingList(&list_, buffer_, sizeof buffer_);
  category = -1;
  EXPECT_EQ(0, LearnDictAddReadings(&list_, 0, 5, 0, 0, &category));
  EXPECT_EQ(PosCodeWordClass(FindPosCode("it1")), category);

  SetLearnFlags(0);
  EXPECT_EQ(0, LearnDictMatchFirst("apple", 5, 5, 0, 0));
  EXPECT_EQ(0, LearnDictAddReadings(&list_, 0, 5, 0, 0, &category));
}

TEST_F(DictLookUpSourceTest, LearnedSpanFilter) {
  struct Case {
    int16_t start, length;
    int32_t want;
  } cases[] = {{2, 3, 1}, {4, 6, 1}, {2, 8, 0}, {0, 5, 0}, {8, 4, 0}, {12, 2, 0}};
  for (const Case& c : cases) {
    Reading r{};
    r.start = c.start;
    r.length = c.length;
    EXPECT_EQ(c.want, LearnedSpanFilter(r, 2, 10)) << c.start << "+" << c.length;
  }
}

// Through the whole look-up: the learning dictionary's reading first, then
// the user dictionary's, then the system dictionary's.
class DictSourcesInLookUpTest : public lookup_fixture::LookUpTest {
 protected:
  void TearDown() override {
    // The dictionaries and the learning switch are process-wide: the next
    // test must not look words up in them.
    CloseUserDicts();
    CloseLearnDict();
    SetLearnFlags(0);
    LookUpTest::TearDown();
    for (const char* ext : {".udc", ".ldc", ".key", ".dir"}) {
      std::filesystem::remove(base_ + "_user" + ext);
      std::filesystem::remove(base_ + "_learn" + ext);
    }
  }
  // "source kind translation" of each reading of the last look-up.
  std::vector<std::string> Sources() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < count_; ++i)
      out.push_back(std::to_string(readings_[i].sourceKind) + " " +
                    Translation(readings_[i]));
    return out;
  }
};

TEST_F(DictSourcesInLookUpTest, ALearntTranslationComesFirstInTheNextLookUp) {
  std::string user = base_ + "_user";
  ASSERT_EQ(0, AddWritableUserDict(user.c_str(), 0, 1, 1));
  KeyedFile h = WritableUserDictHandle();
  ASSERT_EQ(0, UserDictAddEntries(h, Cp("apple:능금\napple:홍옥\n").c_str()));
  ASSERT_GT(LookUp("apple"), 0);
  EXPECT_EQ((std::vector<std::string>{"16 능금", "128 사과"}), Sources());

  ASSERT_EQ(0, OpenLearnDict((base_ + "_learn").c_str()));
  SetLearnFlags(kLearnTranslations);
  DictKeyState state;
  ASSERT_EQ(0, FindDictKey(h, "apple", &state));
  RecordBytes record;
  ASSERT_EQ(0, ReadUserDictRecord(kUserDictCodeBit, state.value, record.record(),
                                  record.size()));
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(record.record(), &s));
  ASSERT_EQ(1, LearnWord(kUserDictCodeBit, &s, 1));
  ASSERT_GT(LookUp("apple"), 0);
  EXPECT_EQ((std::vector<std::string>{"32 홍옥", "16 능금", "128 사과"}), Sources());

  // The sentence's learnt span goes with the modules: a word looked up after
  // a new start is not demoted by it.
  ASSERT_GT(LongestLearnMatch().end, 0);
  Reopen(lookup_fixture::FixtureWords());
  EXPECT_EQ(0, LongestLearnMatch().end);
}

}  // namespace
