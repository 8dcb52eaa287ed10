// The learning dictionary: opening it, learning translations and parts of
// speech, the learnt translation and part of speech of a word, deleting.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/tests/user_dict_fixture.h"
#include "lexicon/entries/dict_entry_keys.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

using dict_fixture::Cp;
using dict_fixture::RecordBytes;
using text_encoding::Utf8;
using Lines = std::vector<std::string>;

constexpr int32_t kFromUserDict = 0x10;

class LearnDictTest : public user_dict_fixture::UserDictTest {
 protected:
  void SetUp() override {
    UserDictTest::SetUp();
    source_ = OpenStore("source");
    ASSERT_GE(source_, 0);
  }

  // The record of |headword| in the source dictionary after adding |text|.
  RecordBytes Source(const std::string& text, const std::string& headword) {
    EXPECT_EQ(0, Add(source_, text));
    DictKeyState state;
    RecordBytes record = StoredRecord(source_, headword, &state);
    EXPECT_TRUE(state.found) << headword;
    return record;
  }

  Status Learn(RecordBytes& record, int reading, int32_t kind = kFromUserDict) {
    DictRecordSections s;
    EXPECT_EQ(0, SplitDictRecord(record.record(), &s));
    return LearnWord(kind, &s, reading);
  }

  // The learnt translation of |headword| for a reading of |tag|.
  std::string Learnt(const std::string& headword, const char* tag = "+nous",
                     int32_t kind = 128) {
    DictReading current = {};
    current.weight = tag[0];
    std::strncpy(current.category, tag + 1, 4);
    int32_t flags = 0;
    uint8_t classes[2] = {0xFF, 0xFF};
    const char* text =
        GetLearntEquiv(kind, Cp(headword.c_str()).c_str(), &current, &flags, classes);
    return text != nullptr ? Utf8(text) : "(none)";
  }

  KeyedFile source_ = -1;
};

TEST_F(LearnDictTest, NothingIsLearntWithoutFlagsOrDictionary) {
  RecordBytes apple = Source("apple:사과\n", "apple");
  EXPECT_EQ(0, Learn(apple, 0));
  EXPECT_EQ(0, LearnHinShi("apple", FindPosCode("nous")));
  SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
  EXPECT_EQ(status::kLearnDictError, Learn(apple, 0));
  EXPECT_EQ(status::kLearnDictError, LearnHinShi("apple", FindPosCode("nous")));
  EXPECT_EQ(0, IsWordLearningOn());
  EXPECT_EQ("(none)", Learnt("apple"));
  dict_fixture::RecordBytes out;
  EXPECT_EQ(status::kBadHandle, ReadLearnRecord(4, out.record(), out.size()));
  DelLearnEntries("apple");  // nothing to do
}

TEST_F(LearnDictTest, TheNewerTranslationReplacesTheOlder) {
  ASSERT_EQ(0, OpenLearnDict(Path("learn.ldc").c_str()));
  SetLearnFlags(kLearnTranslations);
  EXPECT_EQ(1, IsLearnDictOpen());
  EXPECT_EQ(1, IsWordLearningOn());
  EXPECT_EQ(0, IsHinShiLearningOn());
  RecordBytes apple = Source("apple:사과\napple:애플\n", "apple");

  EXPECT_EQ(1, Learn(apple, 1));
  EXPECT_EQ("애플", Learnt("apple"));
  EXPECT_EQ(1, Learn(apple, 0));
  EXPECT_EQ("사과", Learnt("apple"));
  // One entry of one reading.
  KeyedFile h = LearnDictStoreHandle();
  EXPECT_EQ((Lines{"!!!!TOP!!!!=!!!!TOP!!!!(n):!!!!TOP!!!!\n", "apple=apple(n):사과\n"}),
            Listing(h));
  DictKeyState state;
  RecordBytes learnt = StoredRecord(h, "apple", &state);
  EXPECT_EQ(1, learnt.record()->readingCount);
  EXPECT_EQ(1, state.reference_count);
  dict_fixture::RecordBytes read;
  EXPECT_EQ(0, ReadLearnRecord(state.value, read.record(), read.size()));

  // A reading of the learning dictionary itself is learnt already.
  EXPECT_EQ(1, Learn(apple, 1, kSourceLearnDict));
  EXPECT_EQ("사과", Learnt("apple"));
  // Synthesized readings are not learnt.
  EXPECT_EQ(0, Learn(apple, 1, 4));
  EXPECT_EQ(status::kLearnDictError, Learn(apple, 7));
  EXPECT_EQ("사과", Learnt("apple"));

  // Learnt translations stand for words from the dictionaries only, and for
  // a reading of the same word class.
  EXPECT_EQ("(none)", Learnt("apple", "+nous", kSourceLearnDict));
  EXPECT_EQ("(none)", Learnt("apple", "+nous", 4));
  EXPECT_EQ("사과", Learnt("apple", "+nous", 0x13));
  EXPECT_EQ("(none)", Learnt("apple", "Xit1"));
  EXPECT_EQ("(none)", Learnt("pear"));
}

TEST_F(LearnDictTest, TheLearntTranslationOutlivesTheSession) {
  ASSERT_EQ(0, OpenLearnDict(Path("kept").c_str()));
  SetLearnFlags(kLearnTranslations);
  RecordBytes book = Source("book:책\nbook:장부\n", "book");
  ASSERT_EQ(1, Learn(book, 1));
  ASSERT_EQ(0, CloseLearnDict());
  EXPECT_EQ(0, IsLearnDictOpen());
  EXPECT_EQ("(none)", Learnt("book"));
  ASSERT_EQ(0, OpenLearnDict(Path("kept").c_str()));
  EXPECT_EQ("장부", Learnt("book"));
}

TEST_F(LearnDictTest, UnlearnableCategoriesAreRefused) {
  ASSERT_EQ(0, OpenLearnDict(Path("learn").c_str()));
  SetLearnFlags(kLearnTranslations);
  for (const char* category : {"prd", "npr", "pre", "cma"}) {
    std::string line = std::string("so(n:+") + category + "):그렇게\n";
    RecordBytes so = Source(line, "so");
    DictRecordSections s;
    ASSERT_EQ(0, SplitDictRecord(so.record(), &s));
    int last = so.record()->readingCount - 1;
    ASSERT_STREQ(category, s.readings[last].category);
    EXPECT_EQ(0, LearnWord(kFromUserDict, &s, last)) << category;
    EXPECT_EQ(1, IsUnlearnablePos(category));
  }
  EXPECT_EQ(0, IsUnlearnablePos("nous"));
  DictKeyState state;
  ASSERT_EQ(0, FindDictKey(LearnDictStoreHandle(), "so", &state));
  EXPECT_FALSE(state.found);
}

TEST_F(LearnDictTest, PartsOfSpeechAreLearntBesideTranslations) {
  ASSERT_EQ(0, OpenLearnDict(Path("learn").c_str()));
  SetLearnFlags(kLearnPartsOfSpeech);
  int32_t nouc = FindPosCode("nouc");
  int32_t it1 = FindPosCode("it1");
  ASSERT_GT(nouc, 0);
  ASSERT_GT(it1, 0);
  int32_t category = -1;
  EXPECT_EQ(0, GetLearntHinShi("kite", &category));
  EXPECT_EQ(1, LearnHinShi("kite", nouc));
  EXPECT_EQ(4, GetLearntHinShi("kite", &category));
  EXPECT_EQ(nouc, category);
  // A part of speech alone gives no translation and lists nothing.
  EXPECT_EQ("(none)", Learnt("kite"));
  EXPECT_EQ("", Entry(LearnDictStoreHandle(), "kite"));

  SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
  RecordBytes kite = Source("kite:연\n", "kite");
  EXPECT_EQ(1, Learn(kite, 0));
  EXPECT_EQ("연", Learnt("kite"));
  EXPECT_EQ(4, GetLearntHinShi("kite", &category));
  EXPECT_EQ(nouc, category);
  // A new part of speech takes the place of the old one.
  EXPECT_EQ(1, LearnHinShi("kite", it1));
  EXPECT_EQ(4, GetLearntHinShi("kite", &category));
  EXPECT_EQ(it1, category);
  EXPECT_EQ("연", Learnt("kite"));
  DictKeyState state;
  ASSERT_EQ(0, FindDictKey(LearnDictStoreHandle(), "kite", &state));
  EXPECT_EQ(2, state.reference_count);
  // With the flag off, no part of speech is given.
  SetLearnFlags(kLearnTranslations);
  EXPECT_EQ(0, GetLearntHinShi("kite", &category));
}

TEST_F(LearnDictTest, DeletingTakesEveryKeyThatTheWordMatches) {
  ASSERT_EQ(0, OpenLearnDict(Path("learn").c_str()));
  SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
  RecordBytes lower = Source("apple:사과\n", "apple");
  RecordBytes upper = Source("Apple:애플\n", "Apple");
  ASSERT_EQ(1, Learn(lower, 0));
  ASSERT_EQ(1, Learn(upper, 0));
  ASSERT_EQ(1, LearnHinShi("pear", FindPosCode("nouc")));
  KeyedFile h = LearnDictStoreHandle();
  ASSERT_EQ(3u, Listing(h).size());  // the top marker, "Apple", "apple"

  // Lower case in the word matches only lower case in a key.
  DelLearnEntries("apple");
  h = LearnDictStoreHandle();
  EXPECT_EQ((Lines{"!!!!TOP!!!!=!!!!TOP!!!!(n):!!!!TOP!!!!\n", "Apple=Apple(n):애플\n"}),
            Listing(h));
  DelLearnEntries("APPLE");
  DelLearnEntries("pear");
  h = LearnDictStoreHandle();
  EXPECT_EQ(1u, Listing(h).size());
  int32_t category = -1;
  EXPECT_EQ(0, GetLearntHinShi("pear", &category));
  ScopedCaseMode any(kCaseAnyLetter);
  EXPECT_EQ("(none)", Learnt("Apple"));
}

TEST_F(LearnDictTest, OpeningByPath) {
  EXPECT_EQ(status::kCannotOpen, OpenLearnDict(""));
  EXPECT_EQ(status::kCannotOpen, OpenLearnDict(nullptr));
  // A path of 251 characters is taken, one of 252 is not.
  std::string path = scratch_.path().string();
  while (path.size() + 1 + 100 < 251) {
    path += "/" + std::string(99, 'd');
    std::filesystem::create_directories(path);
  }
  path += "/" + std::string(251 - path.size() - 1, 'f');
  ASSERT_EQ(251u, path.size());
  EXPECT_EQ(status::kNameTooLong, OpenLearnDict((path + "g").c_str()));
  EXPECT_EQ(0, OpenLearnDict(path.c_str()));
  EXPECT_EQ(kDictKindLearnFile, IsLearnDictFile((path + ".ldc").c_str()));

  ASSERT_EQ(0, OpenLearnDict(Path("first").c_str()));
  ASSERT_EQ(0, OpenLearnDict(Path("second").c_str()));
  // The open dictionary answers from its path, without opening its files.
  std::filesystem::remove(Path("second.ldc"));
  EXPECT_EQ(kDictKindLearnFile, IsLearnDictFile(Path("second.key").c_str()));
  // Another is opened for reading to see.
  EXPECT_EQ(kDictKindLearnFile, IsLearnDictFile(Path("first.ldc").c_str()));
  EXPECT_EQ(0, IsLearnDictFile(Path("none.ldc").c_str()));
  EXPECT_EQ(0, IsLearnDictFile(""));
  EXPECT_STREQ(Path("second").c_str(), LearnDictBasePath());
  EXPECT_EQ(0, CloseLearnDict());
  EXPECT_EQ(nullptr, LearnDictBasePath());
  EXPECT_EQ(-1, LearnDictStoreHandle());
  EXPECT_EQ(0, CloseLearnDict());
}

}  // namespace
