#include "lexicon/dictionaries/sys_dict_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "lexicon/lookup/tests/lookup_fixture.h"

namespace {

class SysDictWriterTest : public dict_fixture::LexicalTablesTest {
 protected:
  void TearDown() override {
    CloseSysDictKeys();
    CloseSysDict();
    for (const char* ext : {".Dbs", ".dky", ".dkp"}) std::remove((base_ + ext).c_str());
    LexicalTablesTest::TearDown();
  }
  std::string base_ = lookup_fixture::DictBase();
};

TEST_F(SysDictWriterTest, WordsAreSortedMergedAndReadBack) {
  ASSERT_EQ(0, lookup_fixture::WriteWords(
                   base_, {{"zoo", " nouc:::: {동물원}"},
                           {"book", " nouc:::: {책}"},
                           {"book", " vt1p::::VHSS{예약하다}", "no reading text"},
                           {"empty", "not a reading"}}));
  ASSERT_EQ(0, OpenSysDictKeys(base_.c_str(), ""));
  ASSERT_EQ(0, OpenSysDict(base_.c_str(), "", nullptr, 0));
  char stamp[kSysDictStampSize];
  SysDictStamp(stamp);
  EXPECT_STREQ("99-02-01 00:00:00", stamp);
  EXPECT_EQ(4, SysDictFirst("book", 4, 4));
  alignas(Reading) Reading readings[4];
  ReadingList list;
  InitReadingList(&list, readings, sizeof readings);
  ASSERT_EQ(2, SysDictReadings(&list, 4, 0, 0, 0));
  EXPECT_EQ(ParsePosTag(" nouc"), static_cast<PosCode>(readings[0].posCode));
  EXPECT_EQ(ParsePosTag(" vt1p"), static_cast<PosCode>(readings[1].posCode));
  DictRecord* record = nullptr;
  ASSERT_EQ(0, GetDictRecord(readings[1].sourceKind, readings[1].recordRef, &record));
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(record, &s));
  EXPECT_STREQ("book", s.texts);
  EXPECT_EQ(
      "예약",  // the stem of a "하다" verb
      text_encoding::Utf8(s.texts + s.readings[readings[1].readingIndex].translation));
  EXPECT_EQ(0, SysDictFirst("empty", 5, 5));  // no reading compiled: not written
  EXPECT_EQ(3, SysDictFirst("zoo", 3, 3));
}

TEST_F(SysDictWriterTest, BadArgumentsAreRefused) {
  std::vector<SysDictWord> words = {{"", {" nouc:::: {x}"}}};
  EXPECT_EQ(status::kBadArgument,
            WriteSysDict(base_.c_str(), words, "99-02-01 00:00:00"));
  EXPECT_EQ(status::kBadArgument, WriteSysDict(base_.c_str(), {}, "99-02-01"));
}

}  // namespace
