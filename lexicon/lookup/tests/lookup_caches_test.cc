#include "lexicon/lookup/lookup_caches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/word_cache.h"

namespace {

bool NoMemory(size_t) { return false; }

class LookUpCachesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLookUpCacheMemoryProbe(nullptr);
    ASSERT_EQ(0, OpenLookUpCaches());
    ASSERT_TRUE(ResultCacheIsOn());
    ASSERT_TRUE(WordCacheIsOn());
  }
  void TearDown() override {
    CloseLookUpCaches();
    SetLookUpCacheMemoryProbe(nullptr);
  }

  // A record of |body| bytes, each the low byte of |seed|.
  static std::vector<uint8_t> Record(int16_t body, uint8_t seed) {
    std::vector<uint8_t> r(static_cast<size_t>(16 + body), seed);
    std::memcpy(r.data(), &body, sizeof body);
    return r;
  }

  ScopedCaseMode mode_{kCaseExact};
};

// ---- Result cache -------------------------------------------------------

TEST_F(LookUpCachesTest, ARecordedSearchAnswersTheSameWordFollowedByADelimiter) {
  ASSERT_EQ(0, ResultCacheRecord("run away", kMarkPrimaryDict, 3, 3, 4096));
  const ResultCacheEntry* e = nullptr;
  struct Case {
    const char* text;
    int32_t minimum;
    bool hit;
  } cases[] = {
      {"run away", 3, true},  {"run,", 3, true},  {"run", 3, true},
      {"run.", 3, true},      {"runs", 3, false}, {"running", 3, false},
      {"Run away", 3, false},  // the cache answers byte-equal texts only
      {"run away", 2, false},  // another minimum is another request
      {"rub", 3, false},
  };
  for (const Case& c : cases) {
    int32_t marks = ResultCacheFind(c.text, c.minimum, &e);
    EXPECT_EQ(c.hit ? kMarkPrimaryDict : 0, marks) << c.text;
    EXPECT_EQ(c.hit, e != nullptr) << c.text;
  }
  ASSERT_NE(0, ResultCacheFind("run away", 3, &e));
  EXPECT_EQ(4096, e->primaryPosition);
  EXPECT_EQ(-1, e->secondaryPosition);
  EXPECT_EQ(3, e->keyLength);
  EXPECT_STREQ("run", ResultCacheKeyText(e));
}

TEST_F(LookUpCachesTest, EachSourceAddsItsMarkAndValueToTheEntry) {
  ASSERT_EQ(0, ResultCacheRecord("new york city", kMarkLearnDict, 3, 3, 0x107));
  ASSERT_EQ(0, ResultCacheRecord("new york city", kMarkUserDict | 4, 3, 8, 9));
  ASSERT_EQ(0, ResultCacheRecord("new york city", kMarkSecondaryDict, 3, 8, 800));
  ASSERT_EQ(0, ResultCacheRecord("new york city", kMarkPrimaryDict, 3, 3, 300));
  const ResultCacheEntry* e = nullptr;
  int32_t marks = ResultCacheFind("new york city", 3, &e);
  EXPECT_EQ(kMarkLearnDict | kMarkUserDict | 4 | kMarkSecondaryDict | kMarkPrimaryDict,
            marks);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(7, e->learnValue);     // the low byte of a new entry's value
  EXPECT_EQ(1, e->userValues[4]);  // a later source of an entry sets 1
  EXPECT_EQ(800, e->secondaryPosition);
  EXPECT_EQ(300, e->primaryPosition);
  EXPECT_EQ(3, e->keyLength);
  EXPECT_STREQ("new", ResultCacheKeyText(e));
}

TEST_F(LookUpCachesTest, AKeyThatSortsFirstReplacesTheKeptKeyAndItsLength) {
  // Two texts of one entry (same first 2 bytes): the second search's key
  // sorts before the kept one and is longer.  The kept copy grows with it.
  ASSERT_EQ(0, ResultCacheRecord("run", kMarkPrimaryDict, 2, 3, 500));
  ASSERT_EQ(0, ResultCacheRecord("ru-ba-dub", kMarkPrimaryDict, 2, 9, 100));
  const ResultCacheEntry* e = nullptr;
  EXPECT_EQ(0, ResultCacheFind("run", 2, &e));  // no longer the kept key
  ASSERT_EQ(kMarkPrimaryDict, ResultCacheFind("ru-ba-dub now", 2, &e));
  EXPECT_EQ(9, e->keyLength);
  EXPECT_STREQ("ru-ba-dub", ResultCacheKeyText(e));
  EXPECT_EQ(100, e->primaryPosition);
  // A key that sorts after it changes nothing.
  ASSERT_EQ(0, ResultCacheRecord("ruby", kMarkPrimaryDict, 2, 4, 900));
  ASSERT_NE(0, ResultCacheFind("ru-ba-dub", 2, &e));
  EXPECT_EQ(100, e->primaryPosition);
}

TEST_F(LookUpCachesTest, MinimumsBeyondAByteAreNotCached) {
  std::string text(300, 'x');
  EXPECT_EQ(0, ResultCacheRecord(text.c_str(), kMarkPrimaryDict, 256, 300, 8));
  EXPECT_EQ(0, ResultCacheFind(text.c_str(), 256, nullptr));
  // 256 would be kept as 0 in the byte; the request of 0 must not see it.
  EXPECT_EQ(0, ResultCacheFind(text.c_str(), 0, nullptr));
  EXPECT_EQ(0, ResultCacheRecord(text.c_str(), kMarkPrimaryDict, 255, 300, 8));
  EXPECT_EQ(kMarkPrimaryDict, ResultCacheFind(text.c_str(), 255, nullptr));
}

TEST_F(LookUpCachesTest, AUserListIndexBeyondTheValuesIsRefusedAndTheWordNeverAnswers) {
  for (int index = 11; index <= 15; ++index) {
    SCOPED_TRACE(index);
    ASSERT_EQ(0, ClearLookUpCaches());
    ASSERT_EQ(0, ResultCacheRecord("fish", kMarkPrimaryDict, 4, 4, 64));
    EXPECT_EQ(
        status::kBadArgument,
        ResultCacheRecord("fish", static_cast<uint8_t>(kMarkUserDict | index), 4, 4, 3));
    // A hit would skip that user dictionary: the word must be searched again.
    EXPECT_EQ(0, ResultCacheFind("fish", 4, nullptr));
    // Also when the refused record comes first and others follow.
    EXPECT_EQ(
        status::kBadArgument,
        ResultCacheRecord("cat", static_cast<uint8_t>(kMarkUserDict | index), 3, 3, 3));
    ASSERT_EQ(0, ResultCacheRecord("cat", kMarkPrimaryDict, 3, 3, 64));
    EXPECT_EQ(0, ResultCacheFind("cat", 3, nullptr));
  }
  ASSERT_EQ(0, ResultCacheRecord("dog", kMarkUserDict | 10, 3, 3, 5));
  const ResultCacheEntry* e = nullptr;
  ASSERT_NE(0, ResultCacheFind("dog", 3, &e));
  EXPECT_EQ(5, e->userValues[10]);
}

TEST_F(LookUpCachesTest, BadRecordsAreRefused) {
  EXPECT_EQ(status::kBadArgument, ResultCacheRecord("x", 0x00, 1, 1, 0));
  EXPECT_EQ(status::kBadArgument, ResultCacheRecord("x", 0xC0, 1, 1, 0));
  EXPECT_EQ(status::kBadArgument, ResultCacheRecord("x", 0x81, 1, 1, 0));
  EXPECT_EQ(status::kBadArgument, ResultCacheRecord("xy", kMarkPrimaryDict, 1, 5, 0));
  EXPECT_EQ(status::kBadArgument, ResultCacheRecord("x", kMarkPrimaryDict, 1, -1, 0));
  EXPECT_EQ(status::kBadArgument, ResultCacheRecord(nullptr, kMarkPrimaryDict, 1, 1, 0));
  EXPECT_EQ(0, ResultCacheFind("x", 1, nullptr));
}

TEST_F(LookUpCachesTest, TheCaseModeOfASearchIsPartOfItsEntry) {
  {
    ScopedCaseMode exact(kCaseExact);
    ASSERT_EQ(0, ResultCacheRecord("Apple pie", kMarkUserDict | 1, 5, 5, 1));
    EXPECT_EQ(kMarkUserDict | 1, ResultCacheFind("Apple pie", 5, nullptr));
  }
  // Under another mode the system dictionary might match "apple": no hit.
  ScopedCaseMode first(kCaseFirstLetter);
  EXPECT_EQ(0, ResultCacheFind("Apple pie", 5, nullptr));
}

TEST_F(LookUpCachesTest, LongKeysAndManyWordsNeverStopTheCache) {
  // The longest key a record may carry fits the pool: it is kept whole.
  constexpr int32_t kLongest = 0x7FFF;
  static_assert(kResultCacheKeyPoolBytes > kLongest);
  std::string huge(kLongest, 'h');
  EXPECT_EQ(0, ResultCacheRecord(huge.c_str(), kMarkPrimaryDict, 4, kLongest, 8));
  EXPECT_EQ(kMarkPrimaryDict, ResultCacheFind(huge.c_str(), 4, nullptr));
  EXPECT_EQ(
      status::kBadArgument,
      ResultCacheRecord((huge + "h").c_str(), kMarkPrimaryDict, 4, kLongest + 1, 8));
  // Long keys evict others until they fit.
  for (int i = 0; i < 2000; ++i) {
    std::string word =
        "w" + std::to_string(i) + std::string(static_cast<size_t>(i % 90), 'z');
    auto length = static_cast<int32_t>(word.size());
    ASSERT_EQ(0, ResultCacheRecord(word.c_str(), kMarkPrimaryDict, length, length, i));
    const ResultCacheEntry* e = nullptr;
    ASSERT_EQ(kMarkPrimaryDict, ResultCacheFind(word.c_str(), length, &e)) << word;
    EXPECT_EQ(i, e->primaryPosition);
  }
  std::string big(kLongest - 100, 'b');
  EXPECT_EQ(0, ResultCacheRecord(big.c_str(), kMarkPrimaryDict, 3, kLongest - 100, 1));
  EXPECT_EQ(kMarkPrimaryDict, ResultCacheFind(big.c_str(), 3, nullptr));
}

TEST_F(LookUpCachesTest, ClearEmptiesTheResultCache) {
  ASSERT_EQ(0, ResultCacheRecord("tree", kMarkPrimaryDict, 4, 4, 10));
  ASSERT_EQ(0, ClearLookUpCaches());
  EXPECT_EQ(0, ResultCacheFind("tree", 4, nullptr));
}

// ---- Word cache -------------------------------------------------------

TEST_F(LookUpCachesTest, AStoredRecordIsFoundByKindAndReference) {
  std::vector<uint8_t> r = Record(40, 0xAB);
  ASSERT_EQ(0, WordCacheStore(128, 4096, r.data()));
  const uint8_t* copy = WordCacheFind(128, 4096);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, std::memcmp(r.data(), copy, r.size()));
  EXPECT_EQ(nullptr, WordCacheFind(64, 4096));
  EXPECT_EQ(nullptr, WordCacheFind(128, 4096 + kWordCacheBuckets));  // same bucket
  // A record kept already stays as it is.
  std::vector<uint8_t> other = Record(40, 0xCD);
  ASSERT_EQ(0, WordCacheStore(128, 4096, other.data()));
  EXPECT_EQ(0xAB, WordCacheFind(128, 4096)[20]);
  // Negative references (never made by the look-up) stay in range too.
  ASSERT_EQ(0, WordCacheStore(64, -5, other.data()));
  EXPECT_NE(nullptr, WordCacheFind(64, -5));
}

TEST_F(LookUpCachesTest, RecordsWithoutAValidLengthAreRefused) {
  for (int16_t body : {int16_t{0}, int16_t{-3}, int16_t{0x4001}}) {
    std::vector<uint8_t> r(32, 0);
    std::memcpy(r.data(), &body, sizeof body);
    EXPECT_EQ(status::kBadArgument, WordCacheStore(128, 8, r.data())) << body;
  }
  EXPECT_EQ(nullptr, WordCacheFind(128, 8));
  std::vector<uint8_t> largest = Record(0x4000, 1);
  EXPECT_EQ(0, WordCacheStore(128, 8, largest.data()));
}

TEST_F(LookUpCachesTest, ARecordLookedUpAgainOutlivesRecordsThatWereNot) {
  std::vector<uint8_t> r = Record(64, 7);
  ASSERT_EQ(0, WordCacheStore(128, 1, r.data()));
  ASSERT_NE(nullptr, WordCacheFind(128, 1));  // use count 2
  const int32_t last = 2 * kWordCacheSlots + 100;
  for (int32_t ref = 2; ref <= last; ++ref) {
    ASSERT_EQ(0, WordCacheStore(128, ref, r.data()));
    AdvanceWordCacheSentence();
  }
  EXPECT_NE(nullptr, WordCacheFind(128, 1));
  EXPECT_EQ(nullptr, WordCacheFind(128, 2));
  EXPECT_NE(nullptr, WordCacheFind(128, last));
}

TEST_F(LookUpCachesTest, AmongEquallyUsedRecordsThoseOfEarlierSentencesGoFirst) {
  std::vector<uint8_t> r = Record(64, 7);
  // Half the slots for records of sentence 0, then half for sentence 1 fill
  // them all.
  const int32_t half = kWordCacheSlots / 2;
  const int32_t second = 100000;
  const int32_t third = 200000;
  for (int32_t ref = 0; ref < half; ++ref)
    ASSERT_EQ(0, WordCacheStore(128, ref, r.data()));
  AdvanceWordCacheSentence();
  EXPECT_EQ(1, WordCacheSentence());
  for (int32_t ref = second; ref < second + half; ++ref)
    ASSERT_EQ(0, WordCacheStore(128, ref, r.data()));
  // Each new record of the current sentence takes the slot just freed, the
  // first in slot order; equally used records of the earlier sentence still
  // go before it, oldest first.
  for (int32_t ref = third; ref < third + 100; ++ref)
    ASSERT_EQ(0, WordCacheStore(128, ref, r.data()));
  for (int32_t ref = second; ref < second + half; ++ref)
    EXPECT_NE(nullptr, WordCacheFind(128, ref)) << ref;
  for (int32_t ref = third; ref < third + 100; ++ref)
    EXPECT_NE(nullptr, WordCacheFind(128, ref)) << ref;
  for (int32_t ref = 0; ref < 100; ++ref)
    EXPECT_EQ(nullptr, WordCacheFind(128, ref)) << ref;
  EXPECT_NE(nullptr, WordCacheFind(128, 100));
}

TEST_F(LookUpCachesTest, ThePoolEvictsUntilALargeRecordFits) {
  // The pool holds fewer than kWordCachePoolBytes / 0x4000 records of 0x4000.
  std::vector<uint8_t> big = Record(0x4000, 3);
  const int32_t count = static_cast<int32_t>(kWordCachePoolBytes / 0x4000) + 8;
  for (int32_t ref = 0; ref < count; ++ref) {
    ASSERT_EQ(0, WordCacheStore(128, ref, big.data()));
    ASSERT_NE(nullptr, WordCacheFind(128, ref));
  }
  EXPECT_EQ(nullptr, WordCacheFind(128, 0));
  std::vector<uint8_t> small = Record(8, 9);
  ASSERT_EQ(0, WordCacheStore(32, 77, small.data()));
  EXPECT_EQ(0, std::memcmp(small.data(), WordCacheFind(32, 77), small.size()));
}

TEST_F(LookUpCachesTest, ClearEmptiesTheWordCacheAndRestartsTheSentenceCount) {
  std::vector<uint8_t> r = Record(10, 1);
  ASSERT_EQ(0, WordCacheStore(128, 5, r.data()));
  AdvanceWordCacheSentence();
  ASSERT_EQ(0, ClearLookUpCaches());
  EXPECT_EQ(nullptr, WordCacheFind(128, 5));
  EXPECT_EQ(0, WordCacheSentence());
}

// ---- Opening without memory to spare -------------------------------------

TEST_F(LookUpCachesTest, WithoutMemoryToSpareBothCachesStayOffAndDoNothing) {
  SetLookUpCacheMemoryProbe(&NoMemory);
  ASSERT_EQ(0, OpenLookUpCaches());
  EXPECT_FALSE(ResultCacheIsOn());
  EXPECT_FALSE(WordCacheIsOn());
  EXPECT_EQ(0, ResultCacheRecord("word", kMarkPrimaryDict, 4, 4, 8));
  EXPECT_EQ(0, ResultCacheFind("word", 4, nullptr));
  std::vector<uint8_t> r = Record(10, 1);
  EXPECT_EQ(0, WordCacheStore(128, 5, r.data()));
  EXPECT_EQ(nullptr, WordCacheFind(128, 5));
  EXPECT_EQ(0, ClearLookUpCaches());
  // With memory again, a reopening brings them back.
  SetLookUpCacheMemoryProbe(nullptr);
  ASSERT_EQ(0, OpenLookUpCaches());
  EXPECT_TRUE(ResultCacheIsOn());
  EXPECT_TRUE(WordCacheIsOn());
}

}  // namespace
