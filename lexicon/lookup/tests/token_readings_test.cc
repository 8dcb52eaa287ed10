/*
 * Tests AddTokenReadings and CompileEntriesToRecord on entry strings converted to CP949. SetUp
 * opens an empty system dictionary, so each test's readings come only from the entries it
 * compiles. Translation reads a reading's record back through GetDictRecord and SplitDictRecord to
 * show which entry it names. The list is not reset between Add calls, so later readings are
 * appended after earlier ones.
 */
#include "lexicon/lookup/token_readings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading.h"

namespace {

using dict_fixture::Cp;

class TokenReadingsTest : public dict_fixture::LexicalTablesTest {
 protected:
  // The empty record file is written before OpenSysDict reads it, and the dictionary is opened
  // before the list is set up.
  void SetUp() override {
    LexicalTablesTest::SetUp();
    base_ = dict_fixture::TestFile("");
    dict_fixture::WriteFile(base_ + ".Dbs", dict_fixture::RecordFile({}));
    ASSERT_EQ(0, OpenSysDict(base_.c_str(), "", nullptr, 0));
    ASSERT_EQ(0, InitReadingList(&list_, readings_, sizeof readings_));
  }
  // Teardown runs in the reverse order of SetUp: the dictionary is closed before its file is
  // removed, and the base fixture goes last.
  void TearDown() override {
    CloseSysDict();
    std::remove((base_ + ".Dbs").c_str());
    LexicalTablesTest::TearDown();
  }

  // Adds the readings of |entries| (UTF-8) for the span "10" at position 3.
  Status Add(const std::vector<std::string>& entries, uint32_t filter = 0,
             uint16_t flags = 0x8000) {
    cp_.clear();
    for (const auto& e : entries) cp_.push_back(Cp(e.c_str()));
    // The pointers are taken only after cp_ is complete, because a push_back that reallocates may
    // move the strings and leave earlier c_str() pointers dangling.
    std::vector<const char*> pointers;
    for (const auto& e : cp_) pointers.push_back(e.c_str());
    // The readings take source kind 4, start 3 and length 2, as EachReadingNamesItsOwnEntry
    // checks.
    return AddTokenReadings(&list_, 4, "10 and more", 2, 3, flags, 'N', pointers.data(),
                            static_cast<int32_t>(pointers.size()), filter);
  }

  // used counts bytes, so a list holding two readings has used equal to 2 * sizeof(Reading) and
  // Count returns 2.
  int Count() const { return static_cast<int>(list_.used / sizeof(Reading)); }
  const Reading& At(int i) const { return readings_[i]; }

  // The translation of the reading's own reading in its record.
  std::string Translation(const Reading& r) {
    DictRecord* record = nullptr;
    EXPECT_EQ(0, GetDictRecord(r.sourceKind, r.recordRef, &record));
    if (record == nullptr) return "";
    DictRecordSections s;
    EXPECT_EQ(0, SplitDictRecord(record, &s));
    EXPECT_STREQ("10", s.texts);
    EXPECT_LT(r.readingIndex, s.record->readingCount);
    // The translation is an offset into the record's texts, which begin with the key "10".
    return text_encoding::Utf8(s.texts + s.readings[r.readingIndex].translation);
  }

  std::string base_;
  Reading readings_[8];
  ReadingList list_;
  std::vector<std::string> cp_;
};

// The second entry fails to compile because its translation has no braces, yet the third reading
// still points at the third entry's translation.
TEST_F(TokenReadingsTest, EachReadingNamesItsOwnEntry) {
  // The second entry does not compile: the third keeps its own reading.
  ASSERT_EQ(2, Add({"+numc:::: {열}", "+nouc:::: 12", " nouc:::: {십}"}));
  ASSERT_EQ(2, Count());
  EXPECT_EQ("열", Translation(At(0)));
  EXPECT_EQ("십", Translation(At(1)));
  EXPECT_EQ(ParsePosTag("+numc"), static_cast<PosCode>(At(0).posCode));
  EXPECT_EQ(ParsePosTag(" nouc"), static_cast<PosCode>(At(1).posCode));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(3, At(i).start);
    EXPECT_EQ(2, At(i).length);
    EXPECT_EQ(4, At(i).sourceKind);
    EXPECT_EQ(0x8000, At(i).flags);
  }
}

TEST_F(TokenReadingsTest, RepeatedTagsInARowGiveOneReading) {
  ASSERT_EQ(1, Add({"+numc:::: {열}", "+numc:::: {십}"}));
  EXPECT_EQ(0, At(0).readingIndex);
  // The list still holds the first call's reading, so this call's three readings raise the count
  // to four. The last one has reading index 2 because its tag differs from the entry before it.
  ASSERT_EQ(3, Add({"+numc:::: {열}", " nouc:::: {십}", "+numc:::: {열}"}));
  EXPECT_EQ(4, Count());
  EXPECT_EQ(2, At(3).readingIndex);
}

TEST_F(TokenReadingsTest, FiltersByCategoryAndWordClass) {
  const std::vector<std::string> entries = {"+numc:::: {열}", " nouc:::: {십}"};
  auto category_bits = [](const char* tag) {
    return static_cast<uint32_t>(ParsePosTag(tag) >> 8 & 0xFF);
  };
  ASSERT_EQ(2, Add(entries, 0));
  // Bit 0x400 with the category byte in bits 24-31 keeps only the noun. It lands at index 2, after
  // the two readings of the first call.
  ASSERT_EQ(1, Add(entries, 0x400 | category_bits(" nouc") << 24));
  EXPECT_EQ(ParsePosTag(" nouc"), static_cast<PosCode>(At(2).posCode));
  EXPECT_EQ(0x8000, At(2).flags);

  int num_class = PosCodeWordClass(ParsePosTag("+numc") >> kPosCategoryShift);
  ASSERT_GE(num_class, 0);
  // Bit 0x200 with the word class at bit 12 keeps the number reading and marks it as kept by the
  // learned category. The 0x100 filter with class 0xFF keeps no reading.
  ASSERT_EQ(1, Add(entries, 0x200 | static_cast<uint32_t>(num_class) << 12));
  EXPECT_EQ(ParsePosTag("+numc"), static_cast<PosCode>(At(3).posCode));
  EXPECT_EQ(0x8000 | kReadingKeptByLearnedCategory, At(3).flags);
  EXPECT_EQ(0, Add(entries, 0x100 | 0xFFu << 12));
}

TEST_F(TokenReadingsTest, ListMustHoldOneReadingPerEntry) {
  ASSERT_EQ(0, InitReadingList(&list_, readings_, 2 * sizeof(Reading)));
  uint32_t used = DictRecordBufferUsed();
  // The entry that does not compile still counts for the room.
  EXPECT_EQ(status::kNoRoom, Add({"+numc:::: {1}", "+numc:::: 2", " nouc:::: {3}"}));
  EXPECT_EQ(0, Count());
  EXPECT_EQ(used, DictRecordBufferUsed());
  EXPECT_EQ(2, Add({"+numc:::: {1}", " nouc:::: {3}"}));
}

TEST_F(TokenReadingsTest, NothingCompiledAppendsNothing) {
  EXPECT_EQ(0, Add({"+numc:::: 1", "nothing"}));
  EXPECT_EQ(0, Count());
}

TEST_F(TokenReadingsTest, RecordSizeAndRoom) {
  dict_fixture::RecordBytes out;
  const std::string entry = Cp("+numc:::: {열}");
  const char* entries[] = {entry.c_str(), entry.c_str()};
  Status size = CompileEntriesToRecord("10", 'N', entries, 2, out.record(),
                                       static_cast<uint32_t>(out.size()), nullptr);
  ASSERT_GT(size, 0);
  // A record's size is a multiple of 4 and matches DictRecordBytes. The two identical entries give
  // one head with two readings.
  EXPECT_EQ(0, size % 4);
  EXPECT_EQ(static_cast<Status>(DictRecordBytes(*out.record())), size);
  EXPECT_EQ(2, out.record()->readingCount);
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
  EXPECT_EQ(2, s.heads[0].reading_count);
  EXPECT_EQ('N', s.heads[0].pos);
  EXPECT_EQ(0, s.heads[0].irregular_count);
  // Exactly the size fits; less does not, nor room for less than a reading
  // per entry.
  EXPECT_EQ(size, CompileEntriesToRecord("10", 'N', entries, 2, out.record(),
                                         static_cast<uint32_t>(size), nullptr));
  EXPECT_EQ(status::kNoRoom,
            CompileEntriesToRecord("10", 'N', entries, 2, out.record(),
                                   static_cast<uint32_t>(size - 4), nullptr));
  EXPECT_EQ(status::kNoRoom, CompileEntriesToRecord("10", 'N', entries, 2, out.record(),
                                                    16 + 12 + 63, nullptr));
}

}  // namespace
