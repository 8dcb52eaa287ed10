// Writes a user dictionary and a learning dictionary, each as the three files
// in one input, as the seed corpus of the user dictionary fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lexicon/dictionaries/fuzz/user_dict_fuzz_input.h"
#include "lexicon/dictionaries/tests/user_dict_fixture.h"
#include "platform/tests/test_files.h"

namespace {

using user_dict_fixture::UserDictTest;

class UserDictSeedsTest : public UserDictTest {
 protected:
  void WriteSeed(const std::string& base, const char* records, const std::string& name) {
    using test_files::ReadFile;
    std::string seed = user_dict_fuzz::JoinInput(
        ReadFile(base + ".key"), ReadFile(base + ".dir"), ReadFile(base + "." + records));
    test_files::WriteFile(test_files::FuzzSeedFolder("fuzz_user_dict") / name, seed);
  }
};

TEST_F(UserDictSeedsTest, WritesDictionariesAsSeeds) {
  ASSERT_EQ(0, AddWritableUserDict(Path("seed").c_str(), 0, 1, 1));
  KeyedFile h = WritableUserDictHandle();
  ASSERT_EQ(0, Add(h,
                   "apple:사과\n"
                   "apple pie:사과 파이\n"
                   "box(n,*):상자\n"
                   "run(v):달리다\n"
                   "run(n):달리기\n"
                   "put(vt):놓다::[ON<HUMAN>][P(in)N]{에}\n"
                   "new york city:뉴욕시\n"));
  ASSERT_EQ(0, WriteMarkerText(h, kDescriptionMarker, "seed"));
  // The three markers and the six headwords.
  ASSERT_EQ(9u, Listing(h).size());
  ASSERT_EQ(0, CloseUserDicts());
  WriteSeed(Path("seed"), "udc", "user_dict");

  ASSERT_EQ(0, OpenLearnDict(Path("learn").c_str()));
  SetLearnFlags(kLearnTranslations | kLearnPartsOfSpeech);
  ASSERT_EQ(1, LearnHinShi("run", 5));
  ASSERT_EQ(1, LearnHinShi("apple", 6));
  ASSERT_EQ(0, CloseLearnDict());
  WriteSeed(Path("learn"), "ldc", "learn_dict");
}

}  // namespace
