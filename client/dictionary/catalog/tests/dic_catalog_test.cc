/*
 * Exercises CDicCatalog against small dictionaries that RefDictWriter writes into a fresh folder
 * for each test, named after the test. WriteAll builds an English side of "eiwa" and "extra" and a
 * double-byte side of "waei". Lines renders every result line as "kind:text" in UTF-8, so the
 * expectations read as plain strings. HeadwordLines keeps only the headword lines (kind -3). The
 * last test needs the installed dictionaries under VELL_DATA_DIR.
 */
#include "client/dictionary/catalog/dic_catalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/dictionary/files/ref_dict_writer.h"
#include "platform/tests/bounded_child.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

struct Word {
  const char* key;
  const char* sense;
};

// Every entry gets the same three fields. Field 10 (the sense) and field 15 ("동사") end up on the
// headword line, as in "run 달리다《동사》". Field 50 becomes a line of its own, of kind 50, "  ·과거 x".
// Version 1 and 2 is listed as "Ver = 1.02". A failing ASSERT here returns only from WriteDict,
// not from the test.
void WriteDict(const std::string& base, RefDictWriter::Kind kind, const char* name,
               std::vector<Word> words) {
  RefDictWriter w(kind);
  w.info().name = Cp949(name);
  w.info().version_major = 1;
  w.info().version_minor = 2;
  for (const Word& word : words) {
    RefDictWriterEntry e;
    e.key = Cp949(word.key);
    e.fields = {{10, Cp949(word.sense)}, {15, Cp949("동사")}, {50, Cp949("과거 x")}};
    w.Add(std::move(e));
  }
  std::string message;
  ASSERT_EQ(w.Write(base, 2, false, &message), 0) << message;
}

class CatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TEST_TMPDIR");
    folder_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/catalog_" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears whatever an earlier run left in this test's folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void WriteAll() {
    // "eiwa" is the first English name, so "extra" is dictionary 1. The English headwords of both
    // files, in order, are apple, mango, run, sing, walk and zebra, which is the order the
    // stepping test walks.
    WriteDict(
        folder_ + "/eiwa", RefDictWriter::kEnglish, "main",
        {{"apple", "사과"}, {"run", "달리다"}, {"walk", "걷다"}, {"zebra", "얼룩말"}});
    WriteDict(folder_ + "/extra", RefDictWriter::kEnglish, "extra",
              {{"run", "운영하다"}, {"sing", "노래하다"}, {"mango", "망고"}});
    WriteDict(folder_ + "/waei", RefDictWriter::kDoubleByte, "korean",
              {{"달리다", "run"}, {"걷다", "walk"}});
  }
  // The result lines in UTF-8, each as "kind:text".
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const DicResultList& r = catalog_.results();
    for (size_t i = 0; i < r.size(); ++i)
      lines.push_back(std::to_string(r.kind(i)) + ":" + Utf8(r.text(i)));
    return lines;
  }
  std::vector<std::string> HeadwordLines() {
    std::vector<std::string> out;
    for (const std::string& line : Lines())
      if (line.rfind("-3:", 0) == 0) out.push_back(line.substr(3));
    return out;
  }
  std::string folder_;
  CDicCatalog catalog_;
};

// Open is called again on the same catalogue each time the folder changes. "extra" without "eiwa"
// leaves the English side shut (-11, only kNoEnglish set). Adding "eiwa" opens two English
// dictionaries and one double-byte one. Removing "waei.wed" then shuts the double-byte side (-10).
TEST_F(CatalogTest, OpenNeedsTheFirstNameOfEachSide) {
  EXPECT_EQ(catalog_.Open(folder_), -12);
  EXPECT_EQ(catalog_.flags(), CDicCatalog::kNoDoubleByte | CDicCatalog::kNoEnglish);
  WriteDict(folder_ + "/extra", RefDictWriter::kEnglish, "extra", {{"run", "x"}});
  WriteDict(folder_ + "/waei", RefDictWriter::kDoubleByte, "korean", {{"가다", "go"}});
  EXPECT_EQ(catalog_.Open(folder_), -11);  // "extra" alone opens no English side
  EXPECT_EQ(catalog_.flags(), CDicCatalog::kNoEnglish);
  WriteDict(folder_ + "/eiwa", RefDictWriter::kEnglish, "main", {{"run", "x"}});
  EXPECT_EQ(catalog_.Open(folder_), 0);
  EXPECT_EQ(catalog_.count(false), 2);
  EXPECT_EQ(catalog_.count(true), 1);
  std::filesystem::remove(folder_ + "/waei.wed");
  EXPECT_EQ(catalog_.Open(folder_), -10);
}

// Hostile files in the dictionary folder, which a person may set: a pipe
// (an open or read would block for ever), a link to /dev/zero, a folder.
// The dictionary is passed over at once (in a child held to 20 s and 256 MB
// more memory), and the other dictionaries of its side still open.
TEST_F(CatalogTest, HostileFilesInTheFolderArePassedOverAtOnce) {
  namespace fs = std::filesystem;
  enum Kind { kPipe, kZero, kFolder };
  struct Case {
    const char* file;
    Kind kind;
    int want;     // Open's result
    int english;  // English dictionaries opened
  };
  // Breaking either file of "eiwa" shuts the whole English side (-11, none open). Breaking "extra"
  // leaves "eiwa" open (0, one). Breaking "waei" shuts only the double-byte side (-10, both
  // English open).
  const Case cases[] = {
      {"eiwa.ewx", kPipe, -11, 0}, {"eiwa.ewx", kZero, -11, 0},
      {"eiwa.ewd", kPipe, -11, 0}, {"eiwa.ewd", kFolder, -11, 0},
      {"extra.ewx", kPipe, 0, 1},  {"extra.ewd", kZero, 0, 1},
      {"waei.wex", kPipe, -10, 2}, {"waei.wed", kZero, -10, 2},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteAll();
    const std::string path = folder_ + "/" + c.file;
    fs::remove(path);
    if (c.kind == kPipe) ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    if (c.kind == kZero) fs::create_symlink("/dev/zero", path);
    if (c.kind == kFolder) fs::create_directory(path);
    // A wrong Open result exits with 100 plus that result: Open returning -12 where -11 was wanted
    // gives "exit 88". A wrong count exits 1, and a hang or memory blow-up ends the child within
    // 20 s and 256 MB.
    const std::string result = bounded_child::Run(
        [&] {
          CDicCatalog catalog;
          const int opened = catalog.Open(folder_);
          if (opened != c.want) return 100 + opened;
          return catalog.count(false) == c.english ? 0 : 1;
        },
        20, 256);
    EXPECT_EQ("exit 0", result) << c.file << " kind " << c.kind;
  }
}

TEST_F(CatalogTest, WordIsShownFromEveryDictionaryThatHoldsIt) {
  WriteAll();
  ASSERT_EQ(catalog_.Open(folder_), 0);
  // Flags 1 lack the kDoubleByteSide bit, so the English side is searched. "run" is in both
  // dictionaries, so 2 is returned. Each dictionary adds a heading with its name and number, an
  // empty line, the headword line, the field-50 line and an empty line.
  EXPECT_EQ(catalog_.SearchHeadword(1, Cp949("run"), 0), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "-2:『main :0』", "-1:", "-3:run 달리다《동사》", "50:  ·과거 x",
                         "-1:", "-2:『extra :1』", "-1:", "-3:run 운영하다《동사》",
                         "50:  ·과거 x", "-1:"}));
  EXPECT_EQ(catalog_.current_headword(), "run");
  // The last mark is the count of lines, which is the place after the last line.
  EXPECT_EQ(catalog_.results().marks().back(), catalog_.results().size());
}

TEST_F(CatalogTest, MissingWordShowsTheSmallestFollowingHeadword) {
  WriteAll();
  ASSERT_EQ(catalog_.Open(folder_), 0);
  // "kiwi" is in no dictionary, so the smallest headword after it over both dictionaries, "mango"
  // from "extra", is shown. "robin" falls before "run", which both dictionaries hold. Nothing
  // follows "zzz", so -1.
  EXPECT_EQ(catalog_.SearchHeadword(1, "kiwi", 0), 0);
  EXPECT_EQ(HeadwordLines(), std::vector<std::string>{"mango 망고《동사》"});
  EXPECT_EQ(catalog_.SearchHeadword(1, "robin", 0), 0);
  EXPECT_EQ(HeadwordLines(),
            (std::vector<std::string>{"run 달리다《동사》", "run 운영하다《동사》"}));
  EXPECT_EQ(catalog_.SearchHeadword(1, "zzz", 0), -1);
}

TEST_F(CatalogTest, SuffixLimitsTheLookUpToOneDictionary) {
  WriteAll();
  ASSERT_EQ(catalog_.Open(folder_), 0);
  // The ":1" suffix keeps only "extra", and current_headword keeps the suffix.
  EXPECT_EQ(catalog_.SearchHeadword(1, "run:1", 0), 1);
  EXPECT_EQ(HeadwordLines(), std::vector<std::string>{"run 운영하다《동사》"});
  EXPECT_EQ(catalog_.current_headword(), "run:1");
  // The next headword of dictionary 1 alone.
  EXPECT_EQ(catalog_.NextHeadword(), 1);
  // Stepping stays in dictionary 1, so "sing" follows rather than "walk".
  EXPECT_EQ(HeadwordLines(), std::vector<std::string>{"sing 노래하다《동사》"});
  // Only dictionaries 0 and 1 exist on the English side; ":1" with no word before it is also
  // refused.
  EXPECT_EQ(catalog_.SearchHeadword(1, "run:5", 0), -1);  // no dictionary 5
  EXPECT_EQ(catalog_.SearchHeadword(1, ":1", 0), -1);
}

TEST_F(CatalogTest, StepsToTheHeadwordsAroundTheOneShown) {
  WriteAll();
  ASSERT_EQ(catalog_.Open(folder_), 0);
  // No headword has been shown yet, so there is nothing to step from.
  EXPECT_EQ(catalog_.NextHeadword(), -1);  // nothing shown yet
  ASSERT_EQ(catalog_.SearchHeadword(1, "run", 0), 2);
  const char* forward[] = {"sing", "walk", "zebra"};
  for (const char* word : forward) {
    ASSERT_GE(catalog_.NextHeadword(), 1) << word;
    EXPECT_EQ(catalog_.current_headword(), word);
  }
  EXPECT_EQ(catalog_.NextHeadword(), -1);  // the last headword
  const char* back[] = {"walk", "sing", "run", "mango", "apple"};
  for (const char* word : back) {
    ASSERT_GE(catalog_.PrevHeadword(), 1) << word;
    EXPECT_EQ(catalog_.current_headword(), word);
  }
  EXPECT_EQ(catalog_.PrevHeadword(), -1);
}

TEST_F(CatalogTest, SeveralWordsBetweenADelimiterAndTheDictionaryList) {
  WriteAll();
  ASSERT_EQ(catalog_.Open(folder_), 0);
  // Each word between the "/" delimiters adds its own entries: two words found, 2.
  EXPECT_EQ(catalog_.SearchHeadword(1, "/apple/zebra/", 0), 2);
  EXPECT_EQ(HeadwordLines(),
            (std::vector<std::string>{"apple 사과《동사》", "zebra 얼룩말《동사》"}));
  EXPECT_EQ(catalog_.SearchHeadword(1, ":?", 0), 1);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "-1:", "-8:사용중인 영한 사전 정보", "-1:", "-9: 『main :0』  Ver = 1.02",
                "-9: 『extra :1』  Ver = 1.02", "-1:", "-8:사용중인 한영 사전 정보",
                "-1:", "-9: 『korean :0』  Ver = 1.02", "-1:"}));
}

// 0x402 has the kDoubleByteSide bit (2) set, 0x401 does not.
TEST_F(CatalogTest, KoreanWordsAreLookedUpOnTheDoubleByteSide) {
  WriteAll();
  ASSERT_EQ(catalog_.Open(folder_), 0);
  EXPECT_EQ(catalog_.SearchHeadword(0x402, Cp949("달리다"), 0), 1);
  // With one dictionary on the side, the heading carries no ":0" number.
  EXPECT_EQ(Lines().front(), "-2:『korean』");  // one dictionary: no number
  EXPECT_EQ(HeadwordLines(), std::vector<std::string>{"달리다 run《동사》"});
  EXPECT_EQ(catalog_.PrevHeadword(), 1);
  // Stepping back on the double-byte side gives "걷다", and current_headword carries ":0".
  EXPECT_EQ(Utf8(catalog_.current_headword()), "걷다:0");
}

TEST(BuiltCatalogTest, OpensTheInstalledDictionaries) {
  CDicCatalog catalog;
  ASSERT_EQ(catalog.Open(std::string(VELL_DATA_DIR) + "/sys"), 0);
  ASSERT_EQ(catalog.SearchHeadword(0x401, "run", 0), 1);
  ASSERT_GE(catalog.results().size(), 3u);
  EXPECT_EQ(Utf8(catalog.results().text(2)).rfind("run 달리다《동사》", 0), 0u);
  ASSERT_EQ(catalog.SearchHeadword(0x402, Cp949("달리다"), 0), 1);
  EXPECT_EQ(Utf8(catalog.results().text(2)).rfind("달리다 run《동사》", 0), 0u);
}

}  // namespace
