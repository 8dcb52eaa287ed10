/*
 * Builds one two-reading record for "book" through the fixture, then damages a single field per
 * case through the section pointers that SplitDictRecord returns, and expects ValidateDictRecord
 * to refuse it with kBadRecord. Those pointers point into the record's own bytes, so a write
 * through them changes the record that is validated next. Further tests check the record length
 * against the bytes available, where SplitDictRecord places the sections, and that CopyDictRecord
 * validates its aligned copy. The last tests cover irregular-form ranges, the category swaps of
 * FixPosByFeature and the cases in which NamesOwnVerb holds.
 */
#include "lexicon/dictionaries/dict_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/dictionaries/tests/dict_record_fixture.h"

namespace {

using dict_fixture::Compile;
using dict_fixture::RecordBytes;

// Fixture whose CompileBase gives every test the same valid record, so each failure comes from the
// change made in that test alone.
class DictRecordTest : public dict_fixture::LexicalTablesTest {
 protected:
  // Two readings with codes, a quoted word, feature items, particles and a
  // second translation.
  void CompileBase(RecordBytes* out) {
    // Compile returns a positive value on success; the two lines are the record's two readings.
    ASSERT_GT(Compile("book",
                      {" nouc:::MATTER,\"paper\": {책;서적} [S(of)N<+HUMAN>]{이}",
                       " vt1p::::VHSS{예약하다} [ON]{을} [P(in)N]{에}"},
                      out),
              0);
    // The undamaged record must pass, so a later kBadRecord can only come from that case's one
    // change.
    ASSERT_EQ(0, ValidateDictRecord(out->record(), out->size()));
  }
};

TEST_F(DictRecordTest, CorruptRecordsAreRefused) {
  using Mutation = std::function<void(DictRecordSections&)>;
  struct Case {
    const char* what;
    Mutation damage;
  };
  // The texts section runs from textsOffset to the end of the body, so its size is length minus
  // textsOffset.
  auto text_size = [](DictRecordSections& s) {
    return s.record->length - s.record->textsOffset;
  };
  // Each case breaks one rule: a section offset out of order or out of bounds, an index past its
  // array, or a fixed-size text with no NUL.
  const std::vector<Case> cases = {
      {"body over the limit", [](auto& s) { s.record->length = 0x4000; }},
      {"negative body", [](auto& s) { s.record->length = -4; }},
      {"no head", [](auto& s) { s.record->headCount = 0; }},
      {"no reading", [](auto& s) { s.record->readingCount = 0; }},
      {"readings inside the heads", [](auto& s) { s.record->readingsOffset = 8; }},
      {"readings not aligned", [](auto& s) { s.record->readingsOffset += 2; }},
      {"readings past the end", [](auto& s) { s.record->readingCount = 200; }},
      {"features inside the readings", [](auto& s) { s.record->featuresOffset -= 8; }},
      {"features past the end", [](auto& s) { s.record->featuresOffset = 0x3000; }},
      {"codes inside the features", [](auto& s) { s.record->codesOffset -= 2; }},
      {"codes past the body", [](auto& s) { s.record->codeCount = 250; }},
      {"texts before the codes' end", [](auto& s) { s.record->textsOffset -= 2; }},
      {"texts past the body",
       [](auto& s) { s.record->textsOffset = s.record->length + 1; }},
      {"head covers too many readings", [](auto& s) { s.heads[0].reading_count = 3; }},
      {"head range starts past the readings",
       [](auto& s) { s.heads[0].first_reading = 2; }},
      {"inflection code without NUL",
       [](auto& s) { std::memset(s.heads[0].inflection, 'x', 6); }},
      {"irregular forms past the texts",
       [](auto& s) { s.heads[0].irregular_count = 60; }},
      {"irregular text offset negative",
       [](auto& s) {
         // The count is set to 1 so that the negative offset is actually used as a form's text.
         s.heads[0].irregular_count = 1;
         s.heads[0].irregular_text = -1;
       }},
      {"category without NUL",
       [](auto& s) { std::memset(s.readings[1].category, 'v', 5); }},
      {"group index past the readings", [](auto& s) { s.readings[0].group = 2; }},
      {"frame index past the readings", [](auto& s) { s.readings[1].frame_rep = 9; }},
      {"translation past the texts",
       [&](auto& s) { s.readings[0].translation = static_cast<int16_t>(text_size(s)); }},
      {"second translation negative", [](auto& s) { s.readings[1].translation2 = -3; }},
      {"reading codes past the array", [](auto& s) { s.readings[0].code_count = 9; }},
      {"reading items past the array", [](auto& s) { s.readings[1].first_item = 3; }},
      {"item codes past the array", [](auto& s) { s.features[0].b_marks |= 0x0F; }},
      {"item text past the texts", [](auto& s) { s.features[1].text = 0x2000; }},
      {"quoted word past the texts", [](auto& s) { s.codes[1] = -0x2000; }},
      {"last text without NUL",
       [&](auto& s) {
         // Every byte after the headword's NUL becomes a letter: the texts
         // that the readings name run off the end.
         std::memset(s.texts + 5, 'z', static_cast<size_t>(text_size(s) - 5));
       }},
  };
  // Each case recompiles the record, so damage from one case never carries into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordBytes out;
    CompileBase(&out);
    DictRecordSections s;
    // Splitting must succeed on the clean record, because the damage is written through s.
    ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
    c.damage(s);
    // The same bytes that damage just changed through s are validated here.
    EXPECT_EQ(status::kBadRecord, ValidateDictRecord(out.record(), out.size()));
  }
}

TEST_F(DictRecordTest, RecordMustFitWhatIsAvailable) {
  RecordBytes out;
  CompileBase(&out);
  // Header plus body length: exactly the bytes the record claims, which must be available.
  size_t need = kDictRecordHeaderSize + static_cast<size_t>(out.record()->length);
  EXPECT_EQ(0, ValidateDictRecord(out.record(), need));
  EXPECT_EQ(status::kBadRecord, ValidateDictRecord(out.record(), need - 1));
  // Fifteen bytes are refused as too few for this record.
  EXPECT_EQ(status::kBadRecord, ValidateDictRecord(out.record(), 15));
  EXPECT_EQ(status::kBadRecord, ValidateDictRecord(nullptr, need));
}

TEST_F(DictRecordTest, SplitRefusesSectionsOutsideTheBody) {
  RecordBytes out;
  CompileBase(&out);
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
  // Heads are the first section, at the very start of the body; texts begin at body plus
  // textsOffset, and their first string is the headword.
  EXPECT_EQ(out.body(), reinterpret_cast<uint8_t*>(s.heads));
  EXPECT_EQ(out.body() + out.record()->textsOffset, reinterpret_cast<uint8_t*>(s.texts));
  EXPECT_STREQ("book", s.texts);
  // A texts offset 4 bytes past the body's end must make the split fail.
  out.record()->textsOffset = static_cast<int16_t>(out.record()->length + 4);
  EXPECT_EQ(status::kBadRecord, SplitDictRecord(out.record(), &s));
}

// A caller's record, at any alignment, is checked and split in a copy.
TEST_F(DictRecordTest, CopyDictRecordChecksTheCopy) {
  RecordBytes out;
  CompileBase(&out);
  size_t need = kDictRecordHeaderSize + static_cast<size_t>(out.record()->length);
  // Copying to offset 1 of a byte vector leaves the record unaligned.
  std::vector<uint8_t> unaligned(need + 1);
  std::memcpy(unaligned.data() + 1, out.bytes(), need);
  auto buffer = std::make_unique<DictRecordBuffer>();
  DictRecordSections s;
  ASSERT_EQ(0, CopyDictRecord(unaligned.data() + 1, need, buffer.get(), &s));
  // On success, s describes the copy held in buffer, not the caller's bytes.
  EXPECT_EQ(buffer->bytes, reinterpret_cast<uint8_t*>(s.record));
  EXPECT_STREQ("book", s.texts);
  // A length one byte short passes the argument checks, and the copy is then refused as a bad
  // record.
  EXPECT_EQ(status::kBadRecord, CopyDictRecord(out.bytes(), need - 1, buffer.get(), &s));
  // A null source, or a length over kDictRecordMaxBytes, is refused as a bad argument.
  EXPECT_EQ(status::kBadArgument, CopyDictRecord(nullptr, need, buffer.get(), &s));
  EXPECT_EQ(status::kBadArgument,
            CopyDictRecord(out.bytes(), kDictRecordMaxBytes + 1, buffer.get(), &s));
}

TEST_F(DictRecordTest, IrregularFormsOfAHeadAreChecked) {
  dict_fixture::RecordParts parts;
  parts.Text("go");
  // Text appends a string to the texts and returns its offset; "went" and "gone" follow each
  // other.
  int16_t went = parts.Text("went");
  parts.Text("gone");
  int16_t translation = parts.Text("x");
  DictHead head = {};
  head.irregular_count = 22;  // two forms, code given explicitly
  head.irregular_text = went;
  head.reading_count = 1;
  parts.heads = {head};
  DictReading reading = {};
  std::memcpy(reading.category, "it1", 4);
  reading.translation = reading.translation2 = translation;
  parts.readings = {reading};
  RecordBytes out;
  parts.LayOut(&out);
  // Two forms starting at "went" cover "went" and "gone", both inside the texts.
  EXPECT_EQ(0, ValidateDictRecord(out.record(), out.size()));
  DictRecordSections s;
  ASSERT_EQ(0, SplitDictRecord(out.record(), &s));
  s.heads[0].irregular_text = translation;  // "x" is the last text: one form only
  EXPECT_EQ(status::kBadRecord, ValidateDictRecord(out.record(), out.size()));
}

// With label '-' and item category 'N', "pre" becomes "npr" ("prex" becomes "nprx"). With '-' and
// 'V', "npr" becomes "pre". A category already matching its item, a label other than '-', or
// another category stays as it is.
TEST_F(DictRecordTest, FixPosByFeatureSwapsPrepositionFamilies) {
  struct Case {
    const char* category;
    char label;
    char item_category;
    const char* fixed;
  } cases[] = {{"pre", '-', 'N', "npr"}, {"prex", '-', 'N', "nprx"},
               {"npr", '-', 'V', "pre"}, {"pre", '-', 'V', "pre"},
               {"npr", '-', 'N', "npr"}, {"pre", 'S', 'N', "pre"},
               {"nou", '-', 'N', "nou"}};
  for (const auto& c : cases) {
    DictReading reading = {};
    // Copying at most size minus one bytes into the zeroed reading keeps a NUL at the end.
    std::strncpy(reading.category, c.category, sizeof reading.category - 1);
    reading.item_count = 1;
    DictFeatureItem item = {c.label, c.item_category, 0, 0, 0, 0, -1};
    // Only readings and features are set; the other section pointers stay null.
    DictRecordSections s = {};
    s.readings = &reading;
    s.features = &item;
    FixPosByFeature(&s);
    EXPECT_STREQ(c.fixed, reading.category)
        << c.category << " " << c.label << c.item_category;
  }
}

// A reading names a verb of its own only with the ending code's value, a
// conjugation row and a text apart from its translation; records that use
// those bytes otherwise (an edited word's: its modal number and verb form,
// one text) name none, and an old record's zeros none.
TEST(NamesOwnVerb, OnlyTheWholeMark) {
  // Each false case breaks one part of the mark. There is a zero ending code, translation2 equal
  // to translation (4), a passive class of 0 or 28, or ending code 5. Extra bits above
  // kLexicalPassive (0x30) still count, as the second case shows.
  struct Case {
    uint8_t ending_code;
    uint8_t passive_class;
    int16_t translation2;
    bool names;
  } cases[] = {
      {kLexicalPassive, 25, 8, true},
      {0x30 | kLexicalPassive, 19, 8, true},
      {0, 0, 4, false},
      {kLexicalPassive, 25, 4, false},
      {kLexicalPassive, 0, 8, false},
      {kLexicalPassive, 28, 8, false},
      {5, 25, 8, false},
  };
  for (const Case& c : cases) {
    DictReading reading = {};
    reading.ending_code = c.ending_code;
    reading.passive_class = c.passive_class;
    // Translation is fixed at 4: translation2 of 8 names a separate text, and 4 repeats the
    // translation.
    reading.translation = 4;
    reading.translation2 = c.translation2;
    EXPECT_EQ(c.names, NamesOwnVerb(reading))
        << int{c.ending_code} << " " << int{c.passive_class} << " " << c.translation2;
  }
}

}  // namespace
