/*
 * Tests that `BuildWordEntry` and `BuildWordEntryFromRecord` build a new record out of one reading
 * of a dictionary record. The new record has one head and one reading, and keeps the source
 * reading's texts, codes and feature items. Source records are either compiled with
 * `dict_fixture::Compile` or laid out by hand with `RecordParts`. Each built entry is split with
 * `SplitDictRecord` and compared by content with the source reading, since its offsets are laid
 * out anew. Other cases cover reading indexes outside every head, buffers that are too small, and
 * references that resolve to no record.
 */
#include "lexicon/dictionaries/word_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/lookup/reading.h"

namespace {

using dict_fixture::CodeNames;
using dict_fixture::Compile;
using dict_fixture::RecordBytes;
using dict_fixture::RecordParts;

class WordEntryTest : public dict_fixture::LexicalTablesTest {
 protected:
  void TearDown() override {
    CloseSysDict();
    LexicalTablesTest::TearDown();
  }
};

// A negative offset means no text. Mapping it to "(none)" makes two absent texts compare equal,
// and an absent text differ from any present one.
std::string TextOr(const DictRecordSections& s, int16_t offset) {
  return offset < 0 ? std::string("(none)") : std::string(s.texts + offset);
}

// The entry's one reading says what reading |index| of |from| says, by
// content: every text and quoted word is there, at its own offsets.
void ExpectSameReading(const DictRecordSections& from, int index,
                       const DictRecordSections& entry) {
  const DictReading& a = from.readings[index];
  const DictReading& b = entry.readings[0];
  EXPECT_STREQ(a.category, b.category);
  EXPECT_EQ(a.weight, b.weight);
  EXPECT_EQ(a.attr1, b.attr1);
  EXPECT_EQ(a.attr2, b.attr2);
  EXPECT_EQ(a.flag_byte, b.flag_byte);
  EXPECT_EQ(a.conj_class, b.conj_class);
  EXPECT_EQ(a.ending_code, b.ending_code);
  EXPECT_EQ(a.final_class, b.final_class);
  EXPECT_EQ(TextOr(from, a.translation), TextOr(entry, b.translation));
  EXPECT_EQ(TextOr(from, a.translation2), TextOr(entry, b.translation2));
  EXPECT_EQ(CodeNames(from, a.first_code, a.code_count),
            CodeNames(entry, b.first_code, b.code_count));
  ASSERT_EQ(a.item_count, b.item_count);
  for (int i = 0; i < a.item_count; ++i) {
    const DictFeatureItem& x = from.features[a.first_item + i];
    const DictFeatureItem& y = entry.features[b.first_item + i];
    // Only the item's first five bytes are compared raw; its codes and text are compared below by
    // name and string, because their offsets differ between the two records.
    EXPECT_EQ(0, std::memcmp(&x, &y, 5)) << i;
    EXPECT_EQ(CodeNames(from, x.first_code, DictItemCodeCount(x)),
              CodeNames(entry, y.first_code, DictItemCodeCount(y)));
    EXPECT_EQ(TextOr(from, x.text), TextOr(entry, y.text));
  }
  // The text section begins with the headword in both records.
  EXPECT_STREQ(from.texts, entry.texts);  // the headword
}

TEST_F(WordEntryTest, EntryKeepsEveryTextOfItsReading) {
  RecordBytes record;
  // Readings 1 and 2 differ only in their translation text and their category code after the
  // colons; they share one frame in the compiled record.
  ASSERT_GT(Compile("book",
                    {" nouc:::MATTER: {책}",
                     " vt1p:::\"paper\",HUMAN:VHSS{예약하다;잡다} "
                     "[O(\"seat\",of)N<+HUMAN>:!]{을} ([P(in,\"paper\")N]{에})",
                     " vt1p:::\"paper\",HUMAN: {x} [O(\"seat\",of)N<+HUMAN>:!]{을} "
                     "([P(in,\"paper\")N]{에})"},
                    &record),
            0);
  DictRecordSections from;
  ASSERT_EQ(0, SplitDictRecord(record.record(), &from));
  // The registered reference is what `BuildWordEntry` resolves under `kSourceEditedChoice`.
  Status ref = RegisterRecordAddress(record.record());
  ASSERT_GE(ref, 0);
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    RecordBytes entry;
    DictRecordSections s;
    ASSERT_EQ(0, BuildWordEntry(kSourceEditedChoice, ref, index, entry.record(),
                                entry.size(), &s));
    // Every entry must pass validation and hold one head and one reading, both at index 0. It also
    // has kind 0, a length that is a multiple of 4, and as many feature items as its source
    // reading.
    ASSERT_EQ(0, ValidateDictRecord(entry.record(), entry.size()));
    EXPECT_EQ(1, s.record->readingCount);
    EXPECT_EQ(1, s.record->headCount);
    EXPECT_EQ(0, s.record->kind);
    EXPECT_EQ(0, s.record->length % 4);
    EXPECT_EQ(from.readings[index].item_count, s.record->featureCount);
    EXPECT_EQ(0, s.readings[0].first_code);
    EXPECT_EQ(0, s.readings[0].first_item);
    EXPECT_EQ(0, s.readings[0].group);
    EXPECT_EQ(0, s.heads[0].first_reading);
    EXPECT_EQ(1, s.heads[0].reading_count);
    ExpectSameReading(from, index, s);
  }
  // The second reading's own translation and its second text stay apart.
  RecordBytes entry;
  DictRecordSections s;
  // Here the record is passed directly, with no reference to resolve.
  ASSERT_EQ(
      0, BuildWordEntryFromRecord(record.record(), 1, entry.record(), entry.size(), &s));
  EXPECT_EQ(dict_fixture::Cp("예약"), s.texts + s.readings[0].translation);
  EXPECT_EQ(dict_fixture::Cp("잡다"), s.texts + s.readings[0].translation2);
  // Reading 2 shares its frame with reading 1 in the record; the entry has a
  // copy of its own.
  EXPECT_EQ(from.readings[1].first_item, from.readings[2].first_item);
}

TEST_F(WordEntryTest, IrregularFormsOfTheHeadComeAlong) {
  RecordParts parts;
  parts.Text("go");
  int16_t went = parts.Text("went");
  parts.Text("gone");
  int16_t x = parts.Text("x");
  DictHead head0 = {};
  head0.pos = 9;
  // These head fields have to come through into an entry built from reading 0.
  head0.irregular_count = 22;
  head0.irregular_text = went;
  std::memcpy(head0.inflection, "99", 3);
  head0.reading_count = 1;
  DictHead head1 = {};
  head1.first_reading = 1;
  head1.reading_count = 1;
  parts.heads = {head0, head1};
  DictReading reading = {};
  std::memcpy(reading.category, "it1", 4);
  reading.translation = reading.translation2 = x;
  parts.readings = {reading, reading};
  // The second reading is placed in group 1 with its own frame representative.
  parts.readings[1].group = parts.readings[1].frame_rep = 1;
  RecordBytes record;
  parts.LayOut(&record);
  ASSERT_EQ(0, ValidateDictRecord(record.record(), record.size()));

  RecordBytes entry;
  DictRecordSections s;
  ASSERT_EQ(
      0, BuildWordEntryFromRecord(record.record(), 0, entry.record(), entry.size(), &s));
  EXPECT_EQ(9, s.heads[0].pos);
  EXPECT_EQ(22, s.heads[0].irregular_count);
  EXPECT_STREQ("99", s.heads[0].inflection);
  EXPECT_STREQ("went", s.texts + s.heads[0].irregular_text);
  // "went" takes 5 bytes with its terminator, so "gone" follows at offset +5: the entry keeps the
  // irregular texts adjacent, as in the source.
  EXPECT_STREQ("gone", s.texts + s.heads[0].irregular_text + 5);
  EXPECT_STREQ("x", s.texts + s.readings[0].translation);

  ASSERT_EQ(
      0, BuildWordEntryFromRecord(record.record(), 1, entry.record(), entry.size(), &s));
  // Reading 1 lies under `head1`, which has no irregular forms.
  EXPECT_EQ(0, s.heads[0].irregular_count);
}

TEST_F(WordEntryTest, ReadingOutsideEveryHeadBuildsNothing) {
  RecordParts parts;
  int16_t x = parts.Text("x");
  DictHead head = {};
  head.reading_count = 1;
  // The only head covers reading 0 alone, although two readings are laid out.
  parts.heads = {head};
  DictReading reading = {};
  std::memcpy(reading.category, "nou", 4);
  reading.translation = reading.translation2 = x;
  parts.readings = {reading, reading};
  RecordBytes record;
  parts.LayOut(&record);
  ASSERT_EQ(0, ValidateDictRecord(record.record(), record.size()));
  // Index 1 exists but lies under no head; 2 and 255 lie past the readings; -1 is negative. All
  // four are refused.
  for (int index : {1, 2, 255, -1}) {
    RecordBytes entry;
    // The output is filled with 0xAB so the check below shows that a refused build writes nothing.
    std::memset(entry.bytes(), 0xAB, entry.size());
    DictRecordSections s;
    EXPECT_EQ(status::kBadRecord,
              BuildWordEntryFromRecord(record.record(), index, entry.record(),
                                       entry.size(), &s))
        << index;
    EXPECT_EQ(0xAB, entry.bytes()[0]);
  }
  // A record that is no record builds nothing either.
  record.record()->headCount = 0;
  RecordBytes entry;
  DictRecordSections s;
  EXPECT_EQ(
      status::kBadRecord,
      BuildWordEntryFromRecord(record.record(), 0, entry.record(), entry.size(), &s));
}

TEST_F(WordEntryTest, EntryThatDoesNotFitGivesNoRoom) {
  RecordBytes record;
  ASSERT_GT(
      Compile("word", {" nouc:::: {a rather long translation text} [SN]{이}"}, &record),
      0);
  RecordBytes entry;
  DictRecordSections s;
  // 40 and 96 bytes are both too small for this entry, and 128 bytes are enough; the build reports
  // no room rather than writing a partial record.
  EXPECT_EQ(status::kNoRoom,
            BuildWordEntryFromRecord(record.record(), 0, entry.record(), 40, &s));
  EXPECT_EQ(status::kNoRoom,
            BuildWordEntryFromRecord(record.record(), 0, entry.record(), 96, &s));
  EXPECT_EQ(0, BuildWordEntryFromRecord(record.record(), 0, entry.record(), 128, &s));
}

TEST_F(WordEntryTest, PrepositionFamilyFollowsItsFrame) {
  RecordBytes record;
  ASSERT_GT(
      Compile("in", {" pre:::: {안에} [-N]", " npr:::: {안에} [-V]", " pre:::: {에}"},
              &record),
      0);
  // The category follows the frame: reading 0, written "pre" with `[-N]`, comes out "npr"; reading
  // 1, written "npr" with `[-V]`, comes out "pre"; reading 2 has no frame and stays "pre".
  const char* want[] = {"npr", "pre", "pre"};
  for (int index = 0; index < 3; ++index) {
    RecordBytes entry;
    DictRecordSections s;
    ASSERT_EQ(0, BuildWordEntryFromRecord(record.record(), index, entry.record(),
                                          entry.size(), &s));
    EXPECT_STREQ(want[index], s.readings[0].category) << index;
  }
}

TEST_F(WordEntryTest, MissingRecordsPassTheirStatusOn) {
  RecordBytes entry;
  DictRecordSections s;
  // No system dictionary is opened in this test, and no address is registered as reference 5; both
  // lookups pass on `kRecordMissing` unchanged.
  EXPECT_EQ(status::kRecordMissing,
            BuildWordEntry(kSourceSysDict, 24, 0, entry.record(), entry.size(), &s));
  EXPECT_EQ(status::kRecordMissing,
            BuildWordEntry(kSourceEditedChoice, 5, 0, entry.record(), entry.size(), &s));
}

}  // namespace
