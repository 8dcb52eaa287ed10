/*
 * Tests writing the system dictionary with `lookup_fixture::WriteWords`, opening it through
 * `OpenSysDictKeys` and then `OpenSysDict`, and reading words, readings and records back. A record
 * file whose length disagrees with the size its header states, or with what the key index needs,
 * is refused at open. It is also reported by `CheckSysDictFiles` when it shrinks while open.
 * `TearDown` closes both halves before it deletes the `.Dbs`, `.dky` and `.dkp` files, so each
 * test writes and opens its own set.
 */
#include "lexicon/dictionaries/sys_dict_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/dictionaries/sys_dict_records.h"
#include "lexicon/lookup/sys_dict_source.h"
#include "lexicon/lookup/tests/lookup_fixture.h"
#include "platform/file_bytes.h"

namespace {

class SysDictWriterTest : public dict_fixture::LexicalTablesTest {
 protected:
  void TearDown() override {
    CloseSysDictKeys();
    CloseSysDict();
    // The files are removed only after both closes above, so no open handle outlives its file.
    for (const char* ext : {".Dbs", ".dky", ".dkp"}) std::remove((base_ + ext).c_str());
    LexicalTablesTest::TearDown();
  }
  std::string base_ = lookup_fixture::DictBase();
};

// The input is out of order and names "book" twice, and "empty" has a line that is no reading.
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
  // The buffer holds four readings; `InitReadingList` is given its byte size, and the list is
  // filled from the entry that `SysDictFirst` found.
  alignas(Reading) Reading readings[4];
  ReadingList list;
  InitReadingList(&list, readings, sizeof readings);
  // Both "book" lines end up under one entry, as two readings in the order they were given.
  ASSERT_EQ(2, SysDictReadings(&list, 4, 0, 0, 0));
  EXPECT_EQ(ParsePosTag(" nouc"), static_cast<PosCode>(readings[0].posCode));
  EXPECT_EQ(ParsePosTag(" vt1p"), static_cast<PosCode>(readings[1].posCode));
  DictRecord* record = nullptr;
  // The reading's source kind and record reference lead back to its record, whose text section
  // begins with the headword.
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

// The record file is read record by record while the engine serves: one cut
// short would lose words one by one, each as if the dictionary had none.  It
// is refused when it opens, and noticed when it is cut while open.
TEST_F(SysDictWriterTest, ARecordFileThatIsNotWholeIsRefused) {
  const std::string records = base_ + ".Dbs";
  auto write = [&] {
    ASSERT_EQ(0, lookup_fixture::WriteWords(base_, {{"book", " nouc:::: {책}"},
                                                    {"dog", " nouc:::: {개}"},
                                                    {"zoo", " nouc:::: {동물원}"}}));
  };
  write();
  std::string whole;
  ASSERT_TRUE(file_bytes::Read(records, &whole));
  SysDictFileHeader header;
  // `memcpy` is used rather than a cast because the string's bytes need not be aligned for the
  // header type.
  std::memcpy(&header, whole.data(), sizeof header);
  // The writer states exactly the number of bytes it wrote.
  EXPECT_EQ(static_cast<int64_t>(whole.size()), StatedRecordFileSize(header));

  // The header's size field as blanks: a file of a writer that states none.
  auto without_size = [](std::string bytes) {
    std::memset(bytes.data() + offsetof(SysDictFileHeader, stated_size), ' ',
                sizeof(SysDictFileHeader::stated_size));
    return bytes;
  };
  // The first half of the file cuts through the records, so some of them are lost.
  const std::string half = whole.substr(0, whole.size() / 2);
  std::string other_size = whole;
  // Changing one digit of the stated size makes it disagree with the actual length.
  other_size[offsetof(SysDictFileHeader, stated_size)] = '1';
  // A blank size field is accepted when the file is whole. A cut file is still caught without it,
  // because the key index points past its end. A file cut by a single byte is also caught.
  struct Case {
    const char* name;
    std::string bytes;
    Status want;
  } cases[] = {
      {"whole", whole, 0},
      {"whole, stating no size", without_size(whole), 0},
      {"cut to half", half, status::kCannotOpen},
      {"cut to half, stating no size (the key index tells)", without_size(half),
       status::kCannotOpen},
      {"cut behind the last record's header", whole.substr(0, whole.size() - 1),
       status::kCannotOpen},
      {"stating another size", other_size, status::kCannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the record file and opens both halves again. The keys are opened before
    // the records and closed after them, so every case starts from a closed dictionary.
    ASSERT_TRUE(file_bytes::Write(records, c.bytes));
    ASSERT_EQ(0, OpenSysDictKeys(base_.c_str(), ""));
    EXPECT_EQ(c.want, OpenSysDict(base_.c_str(), "", nullptr, 0));
    CloseSysDict();
    CloseSysDictKeys();
  }

  // Cut while it is open: the next look at the files says so.
  ASSERT_TRUE(file_bytes::Write(records, whole));
  ASSERT_EQ(0, OpenSysDictKeys(base_.c_str(), ""));
  ASSERT_EQ(0, OpenSysDict(base_.c_str(), "", nullptr, 0));
  EXPECT_EQ(0, CheckSysDictFiles());
  // `truncate` halves the record file while the dictionary is still open.
  ASSERT_EQ(0, ::truncate(records.c_str(), static_cast<off_t>(whole.size() / 2)));
  EXPECT_EQ(status::kCannotOpen, CheckSysDictFiles());
  CloseSysDict();
  // The check needs the record file open; with only the keys still open, it answers not
  // initialized.
  EXPECT_EQ(status::kNotInitialized, CheckSysDictFiles());
}

TEST_F(SysDictWriterTest, BadArgumentsAreRefused) {
  // A word with an empty headword is refused.
  std::vector<SysDictWord> words = {{"", {" nouc:::: {x}"}}};
  EXPECT_EQ(status::kBadArgument,
            WriteSysDict(base_.c_str(), words, "99-02-01 00:00:00"));
  // An empty word list with a date-only stamp is refused too; this case does not tell which of the
  // two causes it.
  EXPECT_EQ(status::kBadArgument, WriteSysDict(base_.c_str(), {}, "99-02-01"));
}

}  // namespace
