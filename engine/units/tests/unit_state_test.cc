/*
 * Checks that the unit table saves to a little-endian record, padded to a multiple of four bytes,
 * and that EngSetInfo restores it byte for byte. Locate walks a record to find each of its
 * sections, so the tests can corrupt single fields at known offsets and expect a particular status
 * code. Translate stores every translation keyed by the record's bytes, and Restore uses that map
 * to pass the record's own texts back, since a text that differed would be taken as a correction.
 * After every refused restore, Info must still equal the state that was current before.
 */
#include "engine/units/unit_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/units/translation_unit.h"
#include "platform/little_endian.h"

namespace {

using Record = std::vector<uint8_t>;

int16_t GetI16(const Record& r, size_t at) {
  return little_endian::LoadI16(r.data() + at);
}
void PutI16(Record* r, size_t at, int16_t v) {
  little_endian::StoreI16(r->data() + at, v);
}

// Where the parts of a record made by SaveUnitState lie.
struct Parts {
  int units;
  // Each unit entry is 40 bytes. For three units the word table starts at 12 + 120 = 132.
  size_t unit_at;  // unit k at unit_at + 40 k
  size_t words_at;
  size_t source_at;
  std::vector<size_t> outputs_at;
  size_t children_at;
  size_t frames_at;
  // The record's size is this offset rounded up to a multiple of four, for example 301 gives 304.
  size_t end;  // before the padding
};

// The header is 12 bytes: byte 1 holds the unit count, and the 16-bit counts at offsets 2, 4, 6
// and 8 are multiplied by 36, 8, 12 and 1 to skip the tables. Next come the NUL-terminated source,
// one NUL-terminated output per unit, the child lists sized by byte 26 of each unit entry, and the
// frame texts sized by the 16-bit fields at 28 and 30.
Parts Locate(const Record& r) {
  Parts p;
  p.units = r[1];
  p.unit_at = 12;
  p.words_at = p.unit_at + 40 * p.units;
  size_t at = p.words_at + 36 * GetI16(r, 2) + 8 * GetI16(r, 4) + 12 * GetI16(r, 6) +
              GetI16(r, 8);
  p.source_at = at;
  at += std::strlen(reinterpret_cast<const char*>(&r[at])) + 1;
  // One output string is present even when there are no units.
  for (int k = 0; k < (p.units > 0 ? p.units : 1); ++k) {
    p.outputs_at.push_back(at);
    at += std::strlen(reinterpret_cast<const char*>(&r[at])) + 1;
  }
  p.children_at = at;
  for (int k = 0; k < p.units; ++k) at += r[p.unit_at + 40 * k + 26];
  p.frames_at = at;
  for (int k = 0; k < p.units; ++k) {
    for (size_t field : {28u, 30u}) {
      int16_t n = GetI16(r, p.unit_at + 40 * k + field);
      // A zero or negative frame length adds no bytes.
      if (n > 0) at += n;
    }
  }
  p.end = at;
  return p;
}

// The quoted passage and the bracketed passage give three units in all, as the round-trip test
// asserts.
constexpr char kText[] = "He said \"the big dog\" ran (very fast) away.";

class UnitStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override { EngEnd(); }

  Record Translate(const char* text, int32_t unit_type = 0) {
    char out[4096];
    uint8_t source[200] = {};
    EXPECT_EQ(0, EngTranslateSimple(unit_type, text, nullptr, sizeof out, out, source,
                                    nullptr));
    Record r = Info();
    translations_[r] = out;
    return r;
  }

  Record Info() {
    Record r(kMaxUnitInfo);
    uint8_t source[200];
    uint8_t target[200];
    Status n = EngGetInfo(r.data(), kMaxUnitInfo, source, target);
    EXPECT_GT(n, 0);
    // On failure the record is left empty rather than sized to a negative count.
    r.resize(n > 0 ? n : 0);
    return r;
  }

  // The texts given are the record's own (a text that differs would be taken
  // as the user's correction): the translation the record was made with, or
  // for a record changed since, the one given.
  Status Restore(const Record& r, const char* source = kText, const char* given = "") {
    uint8_t segments[200] = {};
    auto known = translations_.find(r);
    // A record a test has changed is not in the map, so the caller's text is used, which is empty
    // by default.
    std::string translation = known != translations_.end() ? known->second : given;
    return EngSetInfo(source, translation.c_str(), r.data(),
                      static_cast<int32_t>(r.size()), segments, nullptr);
  }

  std::map<Record, std::string> translations_;
};

// The smallest record is 12 header bytes, a NUL for the empty source and a NUL for one empty
// output, which makes 14, padded to 16. The buffer is first filled with 0xAB so the test can see
// that the padding is written as zeros too.
TEST_F(UnitStateTest, AnEmptyStateSavesAsSixteenBytes) {
  ASSERT_EQ(0, ResetUnits(""));
  uint8_t buffer[64];
  std::memset(buffer, 0xAB, sizeof buffer);
  ASSERT_EQ(16, SaveUnitState(buffer, sizeof buffer));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(0, buffer[i]) << i;
  EXPECT_EQ(status::kNoRoom, SaveUnitState(buffer, 13));
  EXPECT_EQ(status::kNoRoom, SaveUnitState(buffer, 15));  // no room for the padding
  EXPECT_EQ(0, RestoreUnitState(buffer, 14));
  EXPECT_EQ(0, Units().header.unit_count);
}

TEST_F(UnitStateTest, GetInfoThenSetInfoGivesTheSameBytesBack) {
  Record first = Translate(kText);
  char translation[4096];
  ASSERT_EQ(0, EngGetTrnTxt(sizeof translation, translation));
  Parts p = Locate(first);
  ASSERT_EQ(3, p.units);
  EXPECT_EQ(0u, first.size() % 4);
  // Proves the padding is at most three bytes.
  EXPECT_EQ(first.size(), (p.end + 3) / 4 * 4);
  EXPECT_STREQ(kText, reinterpret_cast<const char*>(&first[p.source_at]));

  // Another translation replaces the state, so the restore below has something to overwrite.
  Translate("Something else entirely.");
  ASSERT_EQ(0, Restore(first));
  EXPECT_EQ(first, Info());
  char out[4096];
  ASSERT_EQ(0, EngGetTrnTxt(sizeof out, out));
  EXPECT_STREQ(translation, out);
}

TEST_F(UnitStateTest, ATextWithAStrayEscapeMarkComesBackUnchanged) {
  // The "\}" lies inside an unclosed "\[" passage, so it is no mark there and
  // stays in the stored text; restoring must not blank it now.
  const char* text = "Keep \\[this \\} apart.";
  Record first = Translate(text);
  char translation[64];
  ASSERT_EQ(0, EngGetTrnTxt(sizeof translation, translation));
  Translate("Other.");
  char stored[64];
  ASSERT_EQ(0, Restore(first, text));
  EXPECT_EQ(first, Info());
  ASSERT_EQ(0, EngGetTrnTxt(sizeof stored, stored));
  EXPECT_STREQ(translation, stored);
  // The two bytes of the unclosed "\[" are blanked in place, which keeps every offset the same,
  // while the "\}" stays.
  EXPECT_STREQ("Keep   this \\} apart.", Units().source);
}

TEST_F(UnitStateTest, FrameTextsTravelWithTheState) {
  // In this unit type "1) " becomes unit 0's leading frame text.
  Record first = Translate("1) Push the button.", kUnitTypeParseModeOne);
  Translate("Other.");
  ASSERT_EQ(0, Restore(first, "1) Push the button."));
  EXPECT_EQ(first, Info());
  EXPECT_STREQ("1) ", Units().leading[0]);

  // With its frame length 0 the unit takes no frame text, bytes left or not.
  Parts p = Locate(first);
  // Only unit 0's frame length is set to zero; its frame bytes stay in the record.
  PutI16(&first, p.unit_at + 28, 0);
  // The changed record is no longer in the map, so unit 0's stored output is passed as the
  // translation.
  std::string output = reinterpret_cast<const char*>(&first[p.outputs_at[0]]);
  ASSERT_EQ(0, Restore(first, "1) Push the button.", output.c_str()));
  EXPECT_STREQ("", Units().leading[0]);
}

// Every corruption is applied to a copy of the good record. Shortfalls in size come back as
// kBadArgument or kNoRoom depending on where the record ends, while counts, links and offsets out
// of range come back as kBadRecord.
TEST_F(UnitStateTest, CorruptRecordsAreRefusedAndChangeNothing) {
  const Record good = Translate(kText);
  const Parts p = Locate(good);
  auto unit = [&](int k, size_t field) { return p.unit_at + 40 * k + field; };
  struct Case {
    const char* what;
    std::function<void(Record*)> corrupt;
    Status want;
  } cases[] = {
      {"shorter than a header", [](Record* r) { r->resize(11); }, status::kBadArgument},
      {"129 units", [](Record* r) { (*r)[1] = 129; }, status::kBadRecord},
      {"more units than bytes", [](Record* r) { (*r)[1] = 100; }, status::kBadArgument},
      {"384 words", [](Record* r) { PutI16(r, 2, 384); }, status::kBadRecord},
      {"negative words", [](Record* r) { PutI16(r, 2, -1); }, status::kBadRecord},
      {"1152 items", [](Record* r) { PutI16(r, 4, 1152); }, status::kBadRecord},
      {"1152 entries", [](Record* r) { PutI16(r, 6, 1152); }, status::kBadRecord},
      {"4098 bytes", [](Record* r) { PutI16(r, 8, 4098); }, status::kBadRecord},
      {"cut inside the words", [&](Record* r) { r->resize(p.words_at + 10); },
       status::kBadArgument},
      {"cut inside the source", [&](Record* r) { r->resize(p.source_at + 5); },
       status::kNoRoom},
      {"cut inside unit 0's output", [&](Record* r) { r->resize(p.outputs_at[0] + 5); },
       status::kNoRoom},
      {"cut inside unit 1's output", [&](Record* r) { r->resize(p.outputs_at[1] + 2); },
       status::kBadArgument},
      {"a source of 2100 bytes",
       [&](Record* r) {
         r->resize(p.source_at);
         r->insert(r->end(), 2100, 'a');
         r->push_back(0);
       },
       status::kBadRecord},
      {"reserved word 128", [](Record* r) { PutI16(r, 10, 128); }, status::kBadRecord},
      {"a child count of 200", [&](Record* r) { (*r)[unit(0, 26)] = 200; },
       status::kBadRecord},
      {"a child outside the units", [&](Record* r) { (*r)[p.children_at] = 7; },
       status::kBadRecord},
      {"a unit its own child", [&](Record* r) { (*r)[p.children_at] = 0; },
       status::kBadRecord},
      {"a child listed twice", [&](Record* r) { (*r)[p.children_at + 1] = 1; },
       status::kBadRecord},
      {"a unit its own parent", [&](Record* r) { (*r)[unit(1, 25)] = 1; },
       status::kBadRecord},
      {"parents in a ring",
       [&](Record* r) {
         // Units 1 and 2 list each other, and each names the other as parent.
         (*r)[unit(0, 26)] = 0;
         (*r)[unit(1, 26)] = 1;
         (*r)[unit(2, 26)] = 1;
         (*r)[p.children_at] = 2;
         (*r)[p.children_at + 1] = 1;
         (*r)[unit(1, 25)] = 2;
         (*r)[unit(2, 25)] = 1;
       },
       status::kBadRecord},
      {"a parent that does not list its child", [&](Record* r) { (*r)[unit(1, 25)] = 2; },
       status::kBadRecord},
      {"a parent outside the units", [&](Record* r) { (*r)[unit(1, 25)] = 9; },
       status::kBadRecord},
      {"words beyond the total", [&](Record* r) { PutI16(r, unit(2, 32), 300); },
       status::kBadRecord},
      {"two units over the same words", [&](Record* r) { PutI16(r, unit(2, 32), 0); },
       status::kBadRecord},
      {"items beyond the total", [&](Record* r) { PutI16(r, unit(0, 4), 500); },
       status::kBadRecord},
      {"a unit beyond the source", [&](Record* r) { PutI16(r, unit(1, 22), 2000); },
       status::kBadRecord},
      {"a negative unit start", [&](Record* r) { PutI16(r, unit(1, 20), -5); },
       status::kBadRecord},
      {"a frame of 3000 bytes", [&](Record* r) { PutI16(r, unit(0, 28), 3000); },
       status::kBadRecord},
      {"a frame longer than the rest", [&](Record* r) { PutI16(r, unit(0, 30), 1000); },
       status::kBadArgument},
  };
  for (const Case& c : cases) {
    Record bad = good;
    c.corrupt(&bad);
    EXPECT_EQ(c.want, Restore(bad)) << c.what;
    // Each refusal must leave the current state exactly as the good record describes it.
    EXPECT_TRUE(good == Info()) << c.what;
  }
  // A null record with a nonzero size is refused in the same way.
  EXPECT_EQ(status::kBadArgument, EngSetInfo(kText, "", nullptr, 100, nullptr, nullptr));
  EXPECT_EQ(good, Info());
}

TEST_F(UnitStateTest, ASegmentTableThatDoesNotFitTheRestoredTextIsRefused) {
  const Record good = Translate(kText);
  Translate("Short.");
  const Record other = Info();
  uint8_t segments[200] = {};
  segments[0] = 1;    // one segment
  segments[4] = 200;  // first offset 200: beyond the restored text
  segments[6] = 210;
  char out[64];
  // The current translation, that of "Short.", is passed, so the only mismatch is the segment
  // table.
  ASSERT_EQ(0, EngGetTrnTxt(sizeof out, out));
  EXPECT_EQ(status::kBadArgument,
            EngSetInfo(kText, out, good.data(), static_cast<int32_t>(good.size()),
                       segments, nullptr));
  EXPECT_EQ(other, Info());
}

}  // namespace

namespace {

// A restored state has no candidates: SetTran must not load those of the
// sentence translated last in its place.
TEST_F(UnitStateTest, ARestoredStateHasNoCandidatesOfAnotherSentence) {
  Record first = Translate("I love you.");
  char before[256];
  ASSERT_EQ(0, EngGetTrnTxt(sizeof before, before));
  Translate("He went to the bank.");
  ASSERT_EQ(0, Restore(first, "I love you."));
  // The restored state has no candidates, so selecting one is refused; the checks that follow show
  // that the translation text and the record stay as they were.
  EXPECT_EQ(status::kBadArgument, EngSetTran(0));
  char after[256];
  ASSERT_EQ(0, EngGetTrnTxt(sizeof after, after));
  EXPECT_STREQ(before, after);
  EXPECT_EQ(first, Info());
}

}  // namespace
