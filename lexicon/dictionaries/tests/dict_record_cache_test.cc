/*
 * Tests the record cache that hands out dictionary records by source kind and offset, and the
 * record file reader under it. Most tests write a ".Dbs" file with the fixture's RecordFile (a
 * 24-byte header holding the stamp, then the records), open it with OpenSysDict and ask
 * GetDictRecord for records at the offsets RecordFile reported. Records come back from a buffer
 * that fills during a sentence and that ResetSentenceCaches empties, so asking twice for one
 * record gives one pointer. The last two tests drive the raw reader directly; its reads give the
 * offset where the next record starts.
 */
#include "lexicon/dictionaries/dict_record_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/dictionaries/sys_dict_records.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/lookup/reading.h"

namespace {

using dict_fixture::Compile;
using dict_fixture::RecordBytes;
using dict_fixture::RecordFile;
using dict_fixture::TestFile;
using dict_fixture::WriteFile;

// A compiled record for the word |word|, as the record file holds it.
std::string RecordImage(const std::string& word) {
  // One noun reading whose text is the word; the tests compare against a fresh RecordImage of the
  // same word, so equal inputs must compile to equal bytes.
  RecordBytes out;
  EXPECT_GT(Compile(word, {" nouc:::: {" + word + "}"}, &out), 0);
  return out.Image();
}

class DictRecordCacheTest : public dict_fixture::LexicalTablesTest {
 protected:
  // The dictionary is closed before its files are removed and before the fixture frees the grammar
  // and symbol tables.
  void TearDown() override {
    CloseSysDict();
    for (const auto& f : files_) std::remove(f.c_str());
    LexicalTablesTest::TearDown();
  }

  // Writes base + ".Dbs" from |records|; gives the base.
  std::string WriteDict(const std::string& name, const std::vector<std::string>& records,
                        std::vector<int32_t>* offsets) {
    std::string base = TestFile(name);
    // Listed before the write, so TearDown removes the file even when an assertion ends the test
    // early.
    files_.push_back(base + ".Dbs");
    WriteFile(base + ".Dbs", RecordFile(records, offsets));
    return base;
  }

  std::vector<std::string> files_;
};

TEST_F(DictRecordCacheTest, ReadsEachRecordOncePerSentence) {
  std::vector<int32_t> at;
  std::string base = WriteDict("main", {RecordImage("apple"), RecordImage("pear")}, &at);
  // An empty second base means no second dictionary; a null buffer of size 0 leaves the buffer to
  // the cache.
  ASSERT_EQ(0, OpenSysDict(base.c_str(), "", nullptr, 0));

  DictRecord* first = nullptr;
  // The second record is asked for first, so the buffer holds only pear and its use equals exactly
  // pear's size.
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[1], &first));
  EXPECT_EQ(0,
            std::memcmp(first, RecordImage("pear").data(), RecordImage("pear").size()));
  uint32_t used = DictRecordBufferUsed();
  EXPECT_EQ(RecordImage("pear").size(), used);

  DictRecord* again = nullptr;
  // The same offset within one sentence returns the same pointer and the buffer does not grow.
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[1], &again));
  EXPECT_EQ(first, again);
  EXPECT_EQ(used, DictRecordBufferUsed());

  DictRecord* other = nullptr;
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &other));
  EXPECT_NE(first, other);
  DictRecordSections s;
  // The texts section starts with the span given to Compile, here the headword.
  ASSERT_EQ(0, SplitDictRecord(other, &s));
  EXPECT_STREQ("apple", s.texts);

  // A read by itself gives the record's size in the buffer, 0 when it fails.
  RecordBytes scratch;
  // ReadDictRecord copies into the caller's record and gives its size; an offset that is not a
  // record start, or source -1, gives 0.
  EXPECT_EQ(static_cast<int32_t>(RecordImage("pear").size()),
            ReadDictRecord(kSourceSysDict, at[1], scratch.record()));
  EXPECT_EQ(0, std::memcmp(scratch.bytes(), RecordImage("pear").data(),
                           RecordImage("pear").size()));
  EXPECT_EQ(0, ReadDictRecord(kSourceSysDict, at[1] + 4, scratch.record()));
  EXPECT_EQ(0, ReadDictRecord(-1, at[1], scratch.record()));

  // After the reset the buffer is empty, and a record asked for again is copied anew and still
  // reads whole.
  ResetSentenceCaches();
  EXPECT_EQ(0u, DictRecordBufferUsed());
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &other));
  ASSERT_EQ(0, SplitDictRecord(other, &s));
  EXPECT_STREQ("apple", s.texts);
}

TEST_F(DictRecordCacheTest, StampComesFromTheFileHeader) {
  std::vector<int32_t> at;
  std::string base = WriteDict("main", {RecordImage("a")}, &at);
  ASSERT_EQ(0, OpenSysDict(base.c_str(), "", nullptr, 0));
  char stamp[kSysDictStampSize];
  SysDictStamp(stamp);
  // The stamp is RecordFile's default date and time from the header, joined by one blank.
  EXPECT_STREQ("99-02-01 00:00:00", stamp);
  CloseSysDict();
  SysDictStamp(stamp);
  EXPECT_STREQ("", stamp);
}

TEST_F(DictRecordCacheTest, MissingOrShortMainFileCannotBeOpened) {
  EXPECT_EQ(status::kCannotOpen, OpenSysDict(TestFile("absent").c_str(), "", nullptr, 0));
  std::string base = TestFile("short");
  files_.push_back(base + ".Dbs");
  // 23 bytes is one short of the 24-byte header, so the file is not opened.
  WriteFile(base + ".Dbs", std::string(23, '1'));
  EXPECT_EQ(status::kCannotOpen, OpenSysDict(base.c_str(), "", nullptr, 0));
}

// Sizes and offsets of the file are checked before anything is read.
TEST_F(DictRecordCacheTest, DamagedRecordsOfTheFileAreMissing) {
  std::string good = RecordImage("good");
  // The first two bytes are the record's body length, as the raw reader test below shows; bodies
  // of 0x4000 bytes and more are refused, while 0x3FFF is read there.
  auto with_length = [&](int16_t length) {
    std::string r = good;
    std::memcpy(&r[0], &length, 2);
    return r;
  };
  std::string invalid = good;
  invalid[13] = 0;  // no head
  std::vector<int32_t> at;
  std::string base = WriteDict(
      "main",
      {good, with_length(0x4001), with_length(0x4000), with_length(0), invalid, good},
      &at);
  // The last record loses its tail: its body runs past the end of the file.
  std::string file = RecordFile(
      {good, with_length(0x4001), with_length(0x4000), with_length(0), invalid, good});
  // Cutting 8 bytes keeps every offset from WriteDict but leaves the last record's body short;
  // only the tail differs from the file WriteDict wrote.
  file.resize(file.size() - 8);
  WriteFile(base + ".Dbs", file);
  ASSERT_EQ(0, OpenSysDict(base.c_str(), "", nullptr, 0));

  DictRecord* record = nullptr;
  // A good record is read first so that the failures below are seen with something already in the
  // buffer.
  EXPECT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &record));
  struct Case {
    const char* what;
    int32_t offset;
  } cases[] = {{"0x4001 body bytes", at[1]},
               {"0x4000 body bytes", at[2]},
               {"empty body", at[3]},
               {"no head", at[4]},
               {"body past the end of the file", at[5]},
               {"the file header", 0},
               {"inside the file header", 8},
               {"negative offset", -16},
               {"header past the end", static_cast<int32_t>(file.size()) - 8},
               {"past the end", static_cast<int32_t>(file.size()) + 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(status::kRecordMissing, GetDictRecord(kSourceSysDict, c.offset, &record))
        << c.what;
  }
  // Refused records leave the cache as it was: the first record is still handed out.
  EXPECT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &record));
}

TEST_F(DictRecordCacheTest, SecondDictionaryOnlyWhenNamed) {
  std::vector<int32_t> main_at;
  std::vector<int32_t> second_at;
  std::string main = WriteDict("main", {RecordImage("main")}, &main_at);
  std::string second =
      WriteDict("second", {RecordImage("padding"), RecordImage("second")}, &second_at);
  DictRecord* record = nullptr;
  DictRecordSections s;

  ASSERT_EQ(0, OpenSysDict(main.c_str(), "", nullptr, 0));
  // With no second base named, references of the second source are missing even though its file
  // exists.
  EXPECT_EQ(status::kRecordMissing,
            GetDictRecord(kSourceSecondSysDict, second_at[1], &record));
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, main_at[0], &record));
  CloseSysDict();

  ASSERT_EQ(0, OpenSysDict(main.c_str(), second.c_str(), nullptr, 0));
  ASSERT_EQ(0, GetDictRecord(kSourceSecondSysDict, second_at[1], &record));
  ASSERT_EQ(0, SplitDictRecord(record, &s));
  EXPECT_STREQ("second", s.texts);
  // The same reference of the two dictionaries is two records.
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, main_at[0], &record));
  ASSERT_EQ(0, SplitDictRecord(record, &s));
  EXPECT_STREQ("main", s.texts);

  CloseSysDict();
  // A second base whose file is absent still lets the main dictionary open; its references are
  // missing.
  ASSERT_EQ(0, OpenSysDict(main.c_str(), TestFile("absent").c_str(), nullptr, 0));
  EXPECT_EQ(status::kRecordMissing,
            GetDictRecord(kSourceSecondSysDict, second_at[1], &record));
}

TEST_F(DictRecordCacheTest, FullCacheStillHandsRecordsOut) {
  std::vector<std::string> records;
  // One record more than the cache has entries for, so the last one finds no entry free.
  for (int i = 0; i < kRecordCacheEntries + 1; ++i)
    records.push_back(RecordImage("w" + std::to_string(i)));
  std::vector<int32_t> at;
  std::string base = WriteDict("main", records, &at);
  ASSERT_EQ(0, OpenSysDict(base.c_str(), "", nullptr, 0));
  std::vector<DictRecord*> got(records.size());
  for (size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[i], &got[i])) << i;

  DictRecord* again = nullptr;
  // The first record was remembered and comes back as the same pointer.
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &again));
  EXPECT_EQ(got[0], again);
  uint32_t used = DictRecordBufferUsed();
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at.back(), &again));
  EXPECT_NE(got.back(), again);  // not remembered: copied once more
  // The uncached record is copied once more, so the buffer grows by exactly its size.
  EXPECT_EQ(used + records.back().size(), DictRecordBufferUsed());
  EXPECT_EQ(0, std::memcmp(again, records.back().data(), records.back().size()));
}

TEST_F(DictRecordCacheTest, FullBufferGivesNoRoom) {
  std::vector<int32_t> at;
  std::string base = WriteDict("main", {RecordImage("aaaa"), RecordImage("bbbb")}, &at);
  size_t one = RecordImage("aaaa").size();
  // Room for one and a half records, in 4-byte words: a 40-byte record gives (40 + 20) / 4 = 15
  // words, 60 bytes, enough for the first copy but not the second.
  std::vector<uint32_t> buffer((one + one / 2) / 4);
  ASSERT_EQ(0, OpenSysDict(base.c_str(), "", buffer.data(),
                           static_cast<uint32_t>(buffer.size() * 4)));
  DictRecord* record = nullptr;
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &record));
  // The first record lands at the very start of the caller's buffer.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.data()),
            reinterpret_cast<uint8_t*>(record));
  EXPECT_EQ(status::kNoRoom, GetDictRecord(kSourceSysDict, at[1], &record));
  // A full buffer still serves what it holds.
  EXPECT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &record));
  CloseSysDict();  // the caller's buffer is not freed

  // A buffer 2 bytes past a word boundary is not 4-byte aligned and is refused.
  EXPECT_EQ(
      status::kBadArgument,
      OpenSysDict(base.c_str(), "", reinterpret_cast<uint8_t*>(buffer.data()) + 2, 64));
}

TEST_F(DictRecordCacheTest, BufferOffsetsNameOnlyStoredRecords) {
  std::vector<int32_t> at;
  std::string base = WriteDict("main", {RecordImage("a")}, &at);
  ASSERT_EQ(0, OpenSysDict(base.c_str(), "", nullptr, 0));
  DictRecord* record = nullptr;
  ASSERT_EQ(0, GetDictRecord(kSourceSysDict, at[0], &record));  // something before it

  const std::string entry = dict_fixture::Cp("+numc:::: {열}");
  const char* entries[] = {entry.c_str()};
  int16_t reading_of_entry[1] = {-2};
  // StoreCompiledEntries compiles the entries into one record kept in the buffer and gives its
  // offset; a record already stored makes that offset greater than 0, and reading_of_entry is
  // overwritten from -2 to 0.
  Status offset = StoreCompiledEntries("10", 2, 'N', entries, 1, reading_of_entry);
  ASSERT_GT(offset, 0);
  EXPECT_EQ(0, reading_of_entry[0]);
  // Kinds 4, 5 and 6 all reach the stored record, which carries the compiled record kind.
  for (int32_t kind : {4, 5, 6}) {
    ASSERT_EQ(0, GetDictRecord(kind, offset, &record)) << kind;
    DictRecordSections s;
    ASSERT_EQ(0, SplitDictRecord(record, &s));
    EXPECT_STREQ("10", s.texts);
    EXPECT_EQ('N', s.heads[0].pos);
    EXPECT_EQ(kCompiledRecordKind, s.record->kind);
  }
  // Offsets that are not the start of a stored record, including ones beside it and far past the
  // buffer, are missing.
  for (int32_t bad : {offset + 4, offset + 2, offset - 4, -4, 0x1FFFC, 0x7FFFFFF0})
    EXPECT_EQ(status::kRecordMissing, GetDictRecord(4, bad, &record)) << bad;
  // With bit 0x10 the reference belongs to a user dictionary.
  EXPECT_EQ(status::kRecordMissing, GetDictRecord(0x14, offset, &record));

  const std::string broken = "+numc:::: 12";
  const char* none[] = {broken.c_str()};
  uint32_t used = DictRecordBufferUsed();
  // An entry that does not compile stores nothing: the buffer use is unchanged.
  EXPECT_EQ(status::kBadRecord, StoreCompiledEntries("12", 2, 'N', none, 1, nullptr));
  EXPECT_EQ(used, DictRecordBufferUsed());

  ResetSentenceCaches();
  // The reset drops stored records along with the copies.
  EXPECT_EQ(status::kRecordMissing, GetDictRecord(4, offset, &record));
}

TEST_F(DictRecordCacheTest, RegisteredRecordsAndSourcesNotThere) {
  RecordBytes out;
  ASSERT_GT(Compile("kept", {" nouc:::: {x}"}, &out), 0);
  // Registering gives a reference to the address; the same address registered again gives the same
  // reference.
  Status ref = RegisterRecordAddress(out.record());
  ASSERT_GE(ref, 0);
  EXPECT_EQ(ref, RegisterRecordAddress(out.record()));
  DictRecord* record = nullptr;
  for (int32_t kind : {kSourceRecordAddress, kSourceEditedChoice}) {
    ASSERT_EQ(0, GetDictRecord(kind, ref, &record));
    // Both kinds hand back the registered address itself rather than a copy.
    EXPECT_EQ(out.record(), record);
  }
  ReleaseRecordAddress(ref);
  EXPECT_EQ(status::kRecordMissing, GetDictRecord(kSourceEditedChoice, ref, &record));
  EXPECT_EQ(status::kRecordMissing, GetDictRecord(kSourceEditedChoice, -1, &record));
  // A record with no heads is refused at registration.
  out.record()->headCount = 0;
  EXPECT_EQ(status::kBadRecord, RegisterRecordAddress(out.record()));

  // No dictionary open at all: every reading read through the cache is missing.
  for (int32_t kind : {kSourceSysDict, kSourceLearnDict, 0x10, 0x13, 1, -1})
    EXPECT_EQ(status::kRecordMissing, GetDictRecord(kind, 24, &record)) << kind;
}

TEST(SysDictRecords, ReadsRecordsOneBehindAnother) {
  std::string base = ::testing::TempDir() + "sys_dict_records_walk";
  // The raw record header is 16 bytes: a 20-byte record with body length 4 and a 24-byte record
  // with body length 8.
  std::string a(20, '\0');
  std::string b(24, '\0');
  int16_t four = 4;
  int16_t eight = 8;
  std::memcpy(&a[0], &four, 2);
  std::memcpy(&b[0], &eight, 2);
  WriteFile(base + ".Dbs", RecordFile({a, b}));
  SysDictRecords* file = OpenSysDictRecords(base.c_str());
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(base, file->base);
  RecordBytes scratch;
  // Each read gives the offset of the next record: 24 + 20 = 44 after the first, 44 + 24 = 68
  // after the second, and 0 at the end of the file.
  EXPECT_EQ(24 + 20, ReadSysDictRecord(file, 24, scratch.record()));
  EXPECT_EQ(24 + 20 + 24, ReadSysDictRecord(file, 24 + 20, scratch.record()));
  EXPECT_EQ(8, scratch.record()->length);
  EXPECT_EQ(0, ReadSysDictRecord(file, 24 + 20 + 24, scratch.record()));
  CloseSysDictRecords(file);
  std::remove((base + ".Dbs").c_str());
  // Once the file is removed, and for an empty base, the reader does not open.
  EXPECT_EQ(nullptr, OpenSysDictRecords(base.c_str()));
  EXPECT_EQ(nullptr, OpenSysDictRecords(""));
}

// Records of every length, read in any order, arrive whole: short ones, ones
// about as long as what is read with the header, long ones; a body that runs
// past the end of the file is no record.
TEST(SysDictRecords, ReadsShortAndLongRecordsInAnyOrder) {
  std::string base = ::testing::TempDir() + "sys_dict_records_lengths";
  std::vector<std::string> records;
  // Lengths around 496 sit on either side of what the reader takes in together with the header;
  // 0x3FFF is the longest body the cache accepts.
  for (int length : {1, 100, 495, 496, 497, 1000, 5000, 0x3FFF, 3}) {
    const auto body = static_cast<int16_t>(length);
    std::string r(16 + body, '\0');
    std::memcpy(&r[0], &body, 2);
    for (int i = 16; i < 16 + body; ++i)
      r[i] = static_cast<char>('a' + (i * 7 + body) % 26);
    records.push_back(r);
  }
  std::vector<int32_t> offsets;
  std::string file = RecordFile(records, &offsets);
  // The last record claims a body longer than what is left of the file.
  std::string cut = records.back();
  int16_t claimed = 600;
  std::memcpy(&cut[0], &claimed, 2);
  offsets.push_back(static_cast<int32_t>(file.size()));
  file += cut;
  WriteFile(base + ".Dbs", file);
  SysDictRecords* handle = OpenSysDictRecords(base.c_str());
  ASSERT_NE(nullptr, handle);
  RecordBytes scratch;
  // The order jumps back and forth and reads record 3 twice, so no read may depend on the one
  // before.
  for (size_t k : {8u, 0u, 7u, 3u, 5u, 1u, 6u, 2u, 4u, 3u}) {
    const std::string& r = records[k];
    EXPECT_EQ(offsets[k] + static_cast<int64_t>(r.size()),
              ReadSysDictRecord(handle, offsets[k], scratch.record()))
        << k;
    EXPECT_EQ(0, std::memcmp(scratch.record(), r.data(), r.size())) << k;
  }
  // A body that runs past the end gives -1, unlike the 0 a read gives at the end of the file.
  EXPECT_EQ(-1, ReadSysDictRecord(handle, offsets.back(), scratch.record()));
  CloseSysDictRecords(handle);
  std::remove((base + ".Dbs").c_str());
}

}  // namespace
