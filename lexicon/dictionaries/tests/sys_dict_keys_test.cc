#include "lexicon/dictionaries/sys_dict_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "lexicon/store/paged_dict_writer.h"
#include "lexicon/store/tests/key_index_fixture.h"

namespace {

using namespace key_index_fixture;

class SysDictKeysTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseSysDictKeys();
    CloseLookUpCaches();
    RemovePair(main_);
    RemovePair(second_);
  }

  // Writes the primary (and the secondary when |second| is not empty) and
  // opens them.
  void Open(const std::vector<KeyIndexEntry>& main,
            const std::vector<KeyIndexEntry>& second = {}) {
    ASSERT_EQ(0, WritePagedDict(main_.c_str(), main));
    if (!second.empty()) {
      ASSERT_EQ(0, WritePagedDict(second_.c_str(), second));
    }
    ASSERT_EQ(0, OpenSysDictKeys(main_.c_str(), second.empty() ? "" : second_.c_str()));
    ASSERT_EQ(!second.empty(), SysDictHasSecondary());
  }

  // The merged stream from the first key that matches |text|.
  std::vector<std::string> Stream(const char* text, int32_t minimum) {
    std::vector<std::string> keys;
    const char* key;
    EXPECT_EQ(0, SysKeyFirst(text, minimum, &key));
    while (key != nullptr) {
      keys.push_back(key);
      EXPECT_EQ(0, SysKeyNext(&key));
    }
    return keys;
  }

  // The source kinds of the current key's readings.
  std::vector<int> Kinds() {
    SysKeyReading items[paged_dict_format::kMaxReadingItems];
    int32_t n = SysKeyReadings(items, paged_dict_format::kMaxReadingItems);
    EXPECT_GE(n, 0);
    std::vector<int> kinds;
    for (int32_t i = 0; i < n; ++i) kinds.push_back(items[i].sourceKind);
    return kinds;
  }

  // The lengths the system source gives for |text|, shortest first.
  std::vector<int32_t> Lengths(const std::string& text, int32_t minimum) {
    std::vector<int32_t> lengths;
    auto room = static_cast<int32_t>(text.size());
    int32_t length = SysDictFirst(text.c_str(), minimum, room);
    while (length > 0) {
      lengths.push_back(length);
      length = SysDictNext(text.c_str(), room);
    }
    EXPECT_EQ(0, length);
    return lengths;
  }

  std::string main_ = BasePath("main");
  std::string second_ = BasePath("second");
  ScopedCaseMode mode_{kCaseExact};
};

TEST_F(SysDictKeysTest, OpeningNeedsThePrimaryOnly) {
  const char* key;
  EXPECT_EQ(status::kNotInitialized, SysKeyFirst("a", 1, &key));
  EXPECT_EQ(status::kCannotOpen, OpenSysDictKeys(main_.c_str(), ""));
  ASSERT_EQ(0, WritePagedDict(main_.c_str(), EntriesFor({"a", "b"})));
  EXPECT_EQ(0, OpenSysDictKeys(main_.c_str(), second_.c_str()));  // no such secondary
  EXPECT_FALSE(SysDictHasSecondary());
  EXPECT_EQ(0, SysKeyFirst("b", 1, &key));
  EXPECT_STREQ("b", key);
  // A short index is a primary that cannot be opened; a count that does not
  // fit the key file is a damaged one.
  std::string index = ReadFile(main_ + ".dkp");
  WriteFile(main_ + ".dkp", index.substr(0, 10));
  EXPECT_EQ(status::kCannotOpen, OpenSysDictKeys(main_.c_str(), ""));
  index[0] = 9;
  WriteFile(main_ + ".dkp", index);
  EXPECT_EQ(status::kBadRecord, OpenSysDictKeys(main_.c_str(), ""));
  EXPECT_EQ(status::kNotInitialized, SysKeyNext(&key));
}

TEST_F(SysDictKeysTest, TheTwoDictionariesAreReadAsOneStreamInKeyOrder) {
  Open(EntriesFor({"a", "c", "e", "new", "new york"}),
       EntriesFor({"b", "c", "d", "new york city"}, true));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e", "new", "new york",
                                      "new york city"}),
            Stream("a", 1));
  // A word in both gives the secondary's readings only.
  const char* key;
  ASSERT_EQ(0, SysKeyFirst("c", 1, &key));
  ASSERT_STREQ("c", key);
  EXPECT_EQ((std::vector<int>{kSourceSecondDict, kSourceSecondDict}), Kinds());
  int32_t primary, secondary;
  SysKeyPositions(&primary, &secondary);
  EXPECT_GT(primary, 0);
  EXPECT_GT(secondary, 0);
  ASSERT_EQ(0, SysKeyNext(&key));
  ASSERT_STREQ("d", key);
  EXPECT_EQ((std::vector<int>{kSourceSecondDict, kSourceSecondDict}), Kinds());
  ASSERT_EQ(0, SysKeyNext(&key));
  ASSERT_STREQ("e", key);
  EXPECT_EQ((std::vector<int>{kSourceMainDict, kSourceMainDict}), Kinds());
}

TEST_F(SysDictKeysTest, EveryKeyThatBeginsTheTextIsFoundShortestFirst) {
  Open(EntriesFor({"new", "new age", "new york", "newark"}),
       EntriesFor({"new york city", "new yorker"}, true));
  EXPECT_EQ((std::vector<int32_t>{3, 8, 13}), Lengths("new york city", 3));
  EXPECT_EQ((std::vector<int32_t>{3, 8, 13}), Lengths("new york city hall", 3));
  EXPECT_EQ((std::vector<int32_t>{3}), Lengths("new yorkers", 3));
  EXPECT_EQ((std::vector<int32_t>{}), Lengths("news", 3));
  // A key longer than the room is refused; nexts end there too.
  EXPECT_EQ(0, SysDictFirst("new york city", 4, 3));
  EXPECT_EQ(3, SysDictFirst("new york city", 3, 12));
  EXPECT_EQ(8, SysDictNext("new york city", 12));
  EXPECT_EQ(0, SysDictNext("new york city", 12));
}

TEST_F(SysDictKeysTest, ASecondaryEntryWithoutReadingsHidesTheWordOnly) {
  std::vector<KeyIndexEntry> second = EntriesFor({"new", "new york city"}, true);
  second[0].readings.clear();
  Open(EntriesFor({"new", "new york", "new york city", "old"}), second);
  EXPECT_EQ((std::vector<int32_t>{}), Lengths("new", 3));
  // The longer keys at the position are still found.
  EXPECT_EQ((std::vector<int32_t>{8, 13}), Lengths("new york city", 3));
  // Hidden in the middle of the stream.
  std::vector<KeyIndexEntry> hides = EntriesFor({"new york"}, true);
  hides[0].readings.clear();
  CloseSysDictKeys();
  ASSERT_EQ(0, WritePagedDict(second_.c_str(), hides));
  ASSERT_EQ(0, OpenSysDictKeys(main_.c_str(), second_.c_str()));
  EXPECT_EQ((std::vector<int32_t>{3, 13}), Lengths("new york city", 3));
  EXPECT_EQ((std::vector<std::string>{"new", "new york city", "old"}), Stream("new", 3));
}

TEST_F(SysDictKeysTest, ASecondaryKeyThatSortsAfterThePrimaryDoesNotHideIt) {
  std::vector<KeyIndexEntry> second = EntriesFor({"new york"}, true);
  second[0].readings.clear();
  Open(EntriesFor({"new"}), second);
  ASSERT_EQ(3, SysDictFirst("new york", 3, 8));
  EXPECT_EQ((std::vector<int>{kSourceMainDict, kSourceMainDict}), Kinds());
  // With nothing to hide, the empty entry is a key without readings.
  ASSERT_EQ(8, SysDictNext("new york", 8));
  EXPECT_EQ((std::vector<int>{}), Kinds());
  EXPECT_EQ(0, SysDictNext("new york", 8));
}

TEST_F(SysDictKeysTest, CaseVariantsOfBothDictionariesMeetUnderTheCaseModes) {
  Open(EntriesFor({"aardvark", "Apple", "apple pie"}), EntriesFor({"apple"}, true));
  {
    ScopedCaseMode exact(kCaseExact);
    EXPECT_EQ((std::vector<int32_t>{5}), Lengths("Apple pie", 5));
    EXPECT_EQ((std::vector<int32_t>{5, 9}), Lengths("apple pie", 5));
    EXPECT_EQ((std::vector<std::string>{"aardvark", "Apple", "apple", "apple pie"}),
              Stream("aardvark", 8));
  }
  {
    ScopedCaseMode first(kCaseFirstLetter);
    EXPECT_EQ((std::vector<int32_t>{5, 5, 9}), Lengths("Apple pie", 5));
  }
  {
    // Under mode 2 "Apple" and "apple" are one key: the secondary's entry
    // stands for both.
    ScopedCaseMode any(kCaseAnyLetter);
    EXPECT_EQ((std::vector<std::string>{"aardvark", "apple", "apple pie"}),
              Stream("aardvark", 8));
    const char* key;
    ASSERT_EQ(0, SysKeyFirst("aardvark", 8, &key));
    ASSERT_EQ(0, SysKeyNext(&key));
    ASSERT_STREQ("apple", key);
    EXPECT_EQ((std::vector<int>{kSourceSecondDict, kSourceSecondDict}), Kinds());
    int32_t primary, secondary;
    SysKeyPositions(&primary, &secondary);
    EXPECT_GT(primary, 0);  // the primary's "Apple" is current as well
    EXPECT_GT(secondary, 0);
  }
}

using ReadingFields = std::tuple<int, int, int, int, int, int32_t, int>;

ReadingFields Fields(const Reading& r) {
  return {r.start,      r.length,    r.posCode, r.readingIndex,
          r.sourceKind, r.recordRef, r.flags};
}

TEST_F(SysDictKeysTest, ReadingsOfTheCurrentKeyPassTheLearnedCategoryFilter) {
  KeyIndexEntry bank{"bank",
                     {MainDictReference(4096), SecondDictReference(512)},
                     {{0x1231, 0, 0}, {0x2452, 1, 3}, {0x12A0, 0, 1}},
                     false};
  Open(std::vector<KeyIndexEntry>{bank});
  ASSERT_EQ(4, SysDictFirst("bank", 4, 10));
  Reading buffer[8];
  ReadingList list;
  ASSERT_EQ(0, InitReadingList(&list, buffer, sizeof buffer));
  ASSERT_EQ(3, SysDictReadings(&list, 4, 7, 0x8001, 0x0D));
  EXPECT_EQ((ReadingFields{7, 4, 0x1231, 0, 128, 4096, 0x8001}), Fields(buffer[0]));
  EXPECT_EQ((ReadingFields{7, 4, 0x2452, 3, 64, 512, 0x8001}), Fields(buffer[1]));
  EXPECT_EQ((ReadingFields{7, 4, 0x12A0, 1, 128, 4096, 0x8001}), Fields(buffer[2]));
  // 0x400: the PosCode's high byte against the mode's; with 0x200 as well the
  // kept readings carry flag 0x4000.
  ASSERT_EQ(0, InitReadingList(&list, buffer, sizeof buffer));
  ASSERT_EQ(2, SysDictReadings(&list, 4, 0, 0, 0x12000400));
  EXPECT_EQ(0x1231, buffer[0].posCode);
  EXPECT_EQ(0x12A0, buffer[1].posCode);
  EXPECT_EQ(0, buffer[0].flags);
  ASSERT_EQ(0, InitReadingList(&list, buffer, sizeof buffer));
  ASSERT_EQ(1, SysDictReadings(&list, 4, 0, 1, 0x24000600));
  EXPECT_EQ(0x2452, buffer[0].posCode);
  EXPECT_EQ(0x4001, buffer[0].flags);
  // A full list is reported.
  ASSERT_EQ(0, InitReadingList(&list, buffer, 2 * sizeof(Reading)));
  EXPECT_EQ(status::kNoRoom, SysDictReadings(&list, 4, 0, 0, 0));
  // No current key: nothing to decode.
  EXPECT_EQ(0, SysDictFirst("banks", 5, 10));
  EXPECT_EQ(status::kShortRead, SysDictReadings(&list, 4, 0, 0, 0));
  CloseSysDictKeys();
  EXPECT_EQ(status::kShortRead, SysDictReadings(&list, 4, 0, 0, 0));
}

// A damaged entry is found when the keys open, not at each later search.
TEST_F(SysDictKeysTest, DamagedKeysFailTheOpen) {
  Open(EntriesFor({"alpha", "beta", "gamma"}));
  CloseSysDictKeys();
  std::string keys = ReadFile(main_ + ".dky");
  keys[8] = 0;  // the first entry's length
  keys[9] = 0;
  WriteFile(main_ + ".dky", keys);
  EXPECT_EQ(status::kBadRecord, OpenSysDictKeys(main_.c_str(), ""));
  EXPECT_EQ(status::kNotInitialized, SysDictFirst("alpha", 5, 10));
  const char* key;
  EXPECT_EQ(status::kNotInitialized, SysKeyResume("alpha", 5, 8, -1, &key));
}

// The result cache must not change what a look-up finds: the system
// dictionary's matches with the cache on (first search recording, later ones
// resuming from the recorded positions) equal those with the cache off, for
// words that share their first bytes, under interleaved case modes.
class CachedLookUpTest : public SysDictKeysTest {
 protected:
  using Matches = std::vector<std::pair<int32_t, std::vector<ReadingFields>>>;

  // The system source as the token look-up asks it: the result cache first.
  Matches LookUp(const std::string& text, int32_t minimum) {
    Matches found;
    auto room = static_cast<int32_t>(text.size());
    const ResultCacheEntry* entry = nullptr;
    int32_t marks = ResultCacheFind(text.c_str(), minimum, &entry);
    int32_t length;
    if (marks & (kMarkPrimaryDict | kMarkSecondaryDict)) {
      ++hits_;
      length = SysDictFirstCached(text.c_str(), minimum, room, entry);
    } else {
      EXPECT_EQ(0, marks);  // only the system dictionary records here
      length = SysDictFirst(text.c_str(), minimum, room);
    }
    while (length > 0) {
      Reading buffer[16];
      ReadingList list;
      InitReadingList(&list, buffer, sizeof buffer);
      int32_t n = SysDictReadings(&list, length, 0, 0, 0);
      EXPECT_GE(n, 0);
      std::vector<ReadingFields> readings;
      for (int32_t i = 0; i < n; ++i) readings.push_back(Fields(buffer[i]));
      found.emplace_back(length, readings);
      length = SysDictNext(text.c_str(), room);
    }
    EXPECT_EQ(0, length) << text;
    return found;
  }

  int hits_ = 0;
};

TEST_F(CachedLookUpTest, CachedLookUpsFindWhatUncachedOnesFind) {
  std::vector<std::string> words = FixtureWords();
  std::vector<std::string> second_words = {"apple", "Apple pie", "new",       "new york",
                                           "run",   "running",   "zoo keeper"};
  SortKeys(&second_words);
  std::vector<KeyIndexEntry> second = EntriesFor(second_words, true);
  for (KeyIndexEntry& e : second) {
    if (e.key == "new york") e.readings.clear();  // hidden
  }
  Open(EntriesFor(words), second);

  std::vector<std::string> texts =
      TextsFor({"apple", "apple pie", "new", "new york", "new york city", "run",
                "running", "polish", "us", "may", "international business", "zoo"});
  const int modes[] = {kCaseExact, kCaseFirstLetter, kCaseAnyLetter};
  std::vector<std::vector<Matches>> uncached(3);
  ASSERT_FALSE(ResultCacheIsOn());
  int matched = 0;
  for (int m = 0; m < 3; ++m) {
    ScopedCaseMode mode(modes[m]);
    for (const std::string& t : texts) {
      uncached[m].push_back(LookUp(t, static_cast<int32_t>(FirstWordLength(t))));
      if (!uncached[m].back().empty()) ++matched;
    }
  }
  ASSERT_GT(matched, 100);

  ASSERT_EQ(0, OpenLookUpCaches());
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < texts.size(); ++i) {
      // Interleave the modes and walk the texts in a different order each
      // pass, so entries made for one text are met by others.
      size_t t = pass == 1 ? texts.size() - 1 - i : i;
      for (int m = 0; m < 3; ++m) {
        ScopedCaseMode mode(modes[(m + pass) % 3]);
        int mi = (m + pass) % 3;
        EXPECT_EQ(uncached[static_cast<size_t>(mi)][t],
                  LookUp(texts[t], static_cast<int32_t>(FirstWordLength(texts[t]))))
            << "pass " << pass << " mode " << modes[mi] << " text '" << texts[t] << "'";
      }
    }
  }
  EXPECT_GT(hits_, 200);
}

}  // namespace
