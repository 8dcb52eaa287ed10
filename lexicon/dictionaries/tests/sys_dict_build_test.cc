// The system dictionary built from entry text: records of headwords gathered
// from anywhere in the text, keys of every inflected form found through the
// engine's key search, and the report of bad lines.

#include "lexicon/dictionaries/sys_dict_build.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/dictionaries/tests/generated_entries.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Utf8;

constexpr char kStamp[] = "99-02-01 00:00:00";

class SysDictBuildTest : public dict_fixture::LexicalTablesTest {
 protected:
  void SetUp() override {
    LexicalTablesTest::SetUp();
    base_ = dict_fixture::TestFile("_" + std::to_string(getpid()));
  }
  void TearDown() override {
    CloseSysDictKeys();
    CloseSysDict();
    CloseLookUpCaches();
    for (const char* ext : {".Dbs", ".dky", ".dkp"}) std::remove((base_ + ext).c_str());
    LexicalTablesTest::TearDown();
  }

  Status Build(const std::string& utf8) {
    return BuildSysDictFromEntryText(utf8, base_.c_str(), kStamp, &problems_);
  }

  void BuildAndOpen(const std::string& utf8) {
    ASSERT_EQ(0, Build(utf8));
    ASSERT_TRUE(problems_.empty());
    ASSERT_EQ(0, OpenSysDictKeys(base_.c_str(), ""));
    ASSERT_EQ(0, OpenSysDict(base_.c_str(), "", nullptr, 0));
  }

  // The length of the first key that matches all of |utf8| (0 for none);
  // with |readings|, the key's readings as "tag headword translation".
  int32_t Find(const std::string& utf8, std::vector<std::string>* readings = nullptr) {
    std::string text = text_encoding::Cp949(utf8);
    auto n = static_cast<int32_t>(text.size());
    int32_t length = SysDictFirst(text.c_str(), n, n);
    if (length <= 0 || readings == nullptr) return length;
    alignas(Reading) Reading items[64];
    ReadingList list;
    InitReadingList(&list, items, sizeof items);
    int32_t count = SysDictReadings(&list, length, 0, 0, 0);
    EXPECT_GT(count, 0);
    for (int32_t i = 0; i < count; ++i) readings->push_back(Shown(items[i]));
    return length;
  }

  std::string Shown(const Reading& r) {
    char tag[kPosTagSize];
    FormatPosTag(static_cast<PosCode>(r.posCode), tag);
    DictRecord* record = nullptr;
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) < 0) return "?";
    DictRecordSections s;
    if (SplitDictRecord(record, &s) < 0 || r.readingIndex >= s.record->readingCount)
      return "?";
    return std::string(tag + 1) + " " + Utf8(s.texts) + " " +
           Utf8(s.texts + s.readings[r.readingIndex].translation);
  }

  bool Written() {
    std::FILE* f = std::fopen((base_ + ".Dbs").c_str(), "rb");
    if (f != nullptr) std::fclose(f);
    return f != nullptr;
  }

  std::string base_;
  std::vector<SysDictBuildProblem> problems_;
};

using Lines = std::vector<std::string>;

// A byte-order mark, CRLF line ends, comments, empty lines, continuation
// lines, and the lines of one headword far apart.
constexpr char kEntries[] =
    "\xEF\xBB\xBF| verbs\r\n"
    "run(v,9804,ran):달리다 (K)::[SN]   | ran, run, runs, running\r\n"
    ":운영하다 (H)::[SN][ON]\r\n"
    "\r\n"
    "see(vt,9900,saw,seen):보다 (K)::[SN][ON]\n"
    "   | nouns\n"
    "child(n,9,children):아이\n"
    "saw(n,*):톱\n"
    "good(a,99,better,best):좋은 (k)\n"
    "well(adv,99,better,best):잘\n"
    "run(n,*):달리기\n";

TEST_F(SysDictBuildTest, EveryFormFindsItsHeadwordsRecord) {
  BuildAndOpen(kEntries);
  struct Case {
    const char* text;
    Lines readings;
  } cases[] = {
      // The headword's own key: its reading groups, the "i" verb also as the
      // present form, then the past participle "run".
      {"run",
       {"ii1 run 달리", "vi1p run 달리", "it1 run 운영", "vt1p run 운영",
        "nous run 달리기", "pi1 run 달리", "pt1 run 운영"}},
      {"ran", {"vi1c run 달리", "vt1c run 운영"}},
      {"runs", {"vi1s run 달리", "vt1s run 운영", "noup run 달리기"}},
      {"running", {"gi1s run 달리", "ri1 run 달리", "gt1s run 운영", "rt1 run 운영"}},
      {"children", {"noup child 아이"}},
      // Two records' forms share one key.
      {"better", {"adk good 좋은", "av6 well 잘"}},
      // A headword that is a form of another lists its own record first.
      {"saw", {"nous saw 톱", "vt1c see 보"}},
      {"seen", {"pt1 see 보"}},
  };
  for (const Case& c : cases) {
    Lines readings;
    EXPECT_EQ(static_cast<int32_t>(std::string(c.text).size()), Find(c.text, &readings))
        << c.text;
    EXPECT_EQ(c.readings, readings) << c.text;
  }
  for (const char* absent : {"runz", "runned", "childs", "seed", "gooder", "ru"})
    EXPECT_EQ(0, Find(absent)) << absent;
}

// Codes made for an entry take the system dictionary's plain subclass, a
// blank, where a user dictionary marks them X; codes given keep theirs.
TEST_F(SysDictBuildTest, MadeCodesTakeThePlainSubclass) {
  BuildAndOpen("run(v):달리다 (K)::[SN]\nrun(v:+it1):운영하다 (H)\nif(conj):만약");
  auto tags = [](const char* text) {
    alignas(Reading) Reading items[16];
    ReadingList list;
    InitReadingList(&list, items, sizeof items);
    auto n = static_cast<int32_t>(std::strlen(text));
    std::vector<std::string> out;
    if (SysDictFirst(text, n, n) != n) return out;
    int32_t count = SysDictReadings(&list, n, 0, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
      char tag[kPosTagSize];
      FormatPosTag(static_cast<PosCode>(items[i].posCode), tag);
      out.push_back(tag);
    }
    return out;
  };
  EXPECT_EQ((Lines{" ii1", " vi1p", "+it1", "+vt1p"}), tags("run"));
  EXPECT_EQ((Lines{"+cif"}), tags("if"));
}

// The key of a headword matches it only where the text's word ends.
TEST_F(SysDictBuildTest, AKeyMatchesOnlyAWholeWord) {
  BuildAndOpen(kEntries);
  // In "runs" the key "run" does not match: the first match is "runs" itself
  // and no other follows.
  EXPECT_EQ(4, SysDictFirst("runs", 3, 4));
  EXPECT_EQ(0, SysDictNext("runs", 4));
  EXPECT_EQ(3, SysDictFirst("run away", 3, 8));
  EXPECT_EQ(3, SysDictFirst("run,", 3, 4));
  EXPECT_EQ(0, SysDictFirst("runz", 3, 4));
}

TEST_F(SysDictBuildTest, CaseModes) {
  BuildAndOpen(kEntries);
  struct Case {
    int32_t mode;
    const char* text;
    int32_t length;
  } cases[] = {
      {kCaseExact, "run", 3},         {kCaseExact, "Run", 0},
      {kCaseFirstLetter, "Run", 3},   {kCaseFirstLetter, "Ran", 3},
      {kCaseFirstLetter, "RUN", 0},   {kCaseAnyLetter, "RUN", 3},
      {kCaseAnyLetter, "RuNNinG", 7}, {kCaseAnyLetter, "RUNZ", 0},
  };
  for (const Case& c : cases) {
    ScopedCaseMode mode(c.mode);
    EXPECT_EQ(c.length, Find(c.text)) << c.mode << " " << c.text;
  }
}

TEST_F(SysDictBuildTest, ABadLineIsReportedWithItsNumberAndNothingIsWritten) {
  struct Case {
    std::string text;
    int32_t line;
    Status status;
  } cases[] = {
      {"go(x):가다", 1, status::kEntryBadPos},
      {"| comment\n\nrun(v)", 3, status::kEntryBadFormat},
      {"go(v):가다 (가)", 1, status::kEntryBadKoreanForm},
      {"give(vt):주다::[XN]", 1, status::kEntryBadSituation},
      {"go(vi,9909,went,gone):가다", 1, status::kEntryIrregularCount},
      {":뛰다", 1, status::kEntryBadHeadword},
      {"go:", 1, status::kEntryNoTranslation},
      {"book:책\nbox:상자\nbook:책", 3, status::kEntryDuplicate},
      {"this(a: zzz):이", 1, status::kBadArgument},
      {"a:b\nx:\xFF", 2, status::kBadArgument},
      {"x:\xF0\x9F\x98\x80", 1, status::kBadArgument},  // an emoji: not in CP949
      {std::string("x:a\0b", 5), 1, status::kBadArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, Build(c.text)) << c.text;
    ASSERT_FALSE(problems_.empty()) << c.text;
    EXPECT_EQ(c.line, problems_[0].line) << c.text;
    EXPECT_EQ(c.status, problems_[0].status) << c.text;
    EXPECT_FALSE(problems_[0].message.empty()) << c.text;
    EXPECT_FALSE(Written()) << c.text;
  }
}

TEST_F(SysDictBuildTest, EveryBadLineIsReportedInLineOrder) {
  EXPECT_EQ(status::kEntryBadPos, Build("a:b\ngo(x):가다\nc:d\ngo(y):가다\nrun(v)"));
  ASSERT_EQ(3u, problems_.size());
  EXPECT_EQ(2, problems_[0].line);
  EXPECT_EQ(4, problems_[1].line);
  EXPECT_EQ(5, problems_[2].line);
  EXPECT_EQ(status::kEntryBadFormat, problems_[2].status);
  EXPECT_NE(std::string::npos, problems_[2].message.find("no translation part"));
}

// A key entry holds at most 127 records: a form shared by more is refused
// with the key named.
TEST_F(SysDictBuildTest, AKeyOfTooManyRecordsIsRefused) {
  std::string text;
  for (int i = 0; i < 128; ++i) text += "w" + std::to_string(i) + "(n,9,same):x\n";
  EXPECT_EQ(status::kNoRoom, Build(text));
  ASSERT_EQ(1u, problems_.size());
  EXPECT_EQ(0, problems_[0].line);
  EXPECT_NE(std::string::npos, problems_[0].message.find("\"same\""));
  EXPECT_EQ(0, Build(text.substr(text.find('\n') + 1)));  // 127 fit
}

// Keys longer than a block index row's 14 bytes, all alike in them, over
// many blocks of the key file: each is still found by its own search.
TEST_F(SysDictBuildTest, LongKeysAlikeInTheirFirst14Bytes) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "internationalization" + std::to_string(i) + "(n,*):국제화\n";
  BuildAndOpen(text);
  for (int i = 0; i < 300; i += 7) {
    std::string word = "internationalization" + std::to_string(i);
    EXPECT_EQ(static_cast<int32_t>(word.size()), Find(word)) << word;
    EXPECT_EQ(static_cast<int32_t>(word.size() + 1), Find(word + "s")) << word;
  }
  EXPECT_EQ(0, Find("internationalization"));
}

TEST_F(SysDictBuildTest, StatusTexts) {
  EXPECT_EQ("unknown feature name or word (-10004)",
            EntryStatusText(status::kEntryBadFeature));
  EXPECT_EQ("status -2000", EntryStatusText(status::kCannotOpen));
}

}  // namespace

namespace {

// The builder takes a dictionary of 100,000 entries; every key of a sample of
// them is found with its word's record.
TEST_F(SysDictBuildTest, ADictionaryOf100000Entries) {
  constexpr size_t kEntries = 100000;
  BuildAndOpen(generated_entries::EntryText(kEntries));
  for (size_t i = 0; i < kEntries; i += 101) {
    for (const std::string& key : generated_entries::Keys(i)) {
      std::vector<std::string> readings;
      ASSERT_EQ(static_cast<int32_t>(key.size()), Find(key, &readings)) << key;
      for (const std::string& r : readings)
        EXPECT_NE(std::string::npos, r.find(" " + generated_entries::Word(i) + " "))
            << key << ": " << r;
      ResetSentenceCaches();
    }
  }
  EXPECT_EQ(0, Find(generated_entries::Word(kEntries)));
}

}  // namespace
