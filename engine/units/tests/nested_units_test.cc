// Nested units inside their parent: the engine started on the built
// dictionary, the real look-up, and stand-in parse and generation stages.  A
// child (a quoted sentence, a bracketed title, a caller's segment) is
// translated first; in its parent's look-up it is one token whose readings
// carry the child's translation, and the parent's text holds it.

#include "engine/units/nested_units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/control/sentence_driver.h"
#include "engine/units/translation_unit.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// A reading of a nested unit seen in the parent's look-up.
struct UnitReading {
  // The reading's source span, cut from the CP949 text by its start and length and then converted,
  // so it can be compared with plain UTF-8 literals.
  std::string covered;  // UTF-8
  std::string tag;
  std::string translation;  // UTF-8
  // Copied from the reading unchanged; the quoted-sentence test checks that bit 0x2000 is set.
  uint16_t flags;
};

// State shared between a test body and the stage functions, which are plain function pointers with
// no context argument and so reach it through g_fixture.
struct Fixture {
  // What Generate emits as the whole translation of any unit other than unit 0.
  std::string child_translation;  // CP949
  std::vector<UnitReading> unit_readings;
  // Every text handed to LookUp, in call order, so a test can check that the child was looked up
  // before its parent.
  std::vector<std::string> looked_up;  // UTF-8
};
// Set in SetUp and dereferenced by the stages without a check, so the stages must only run between
// SetUp and TearDown.
Fixture* g_fixture = nullptr;

// Runs the real LookUpSentence and returns its count unchanged, so the engine sees the real
// readings; on the way it logs the text and, for each reading whose source kind is a nested unit,
// fetches its dictionary record to capture the category tag and translation.
Status LookUp(const char* text, void* buffer, int32_t bytes, int16_t* start,
              int16_t* length, int32_t flags, int32_t first) {
  g_fixture->looked_up.push_back(Utf8(text));
  Status n = LookUpSentence(text, buffer, bytes, start, length, flags, first);
  const auto* readings = static_cast<const Reading*>(buffer);
  for (Status i = 0; i < n; ++i) {
    const Reading& r = readings[i];
    if (r.sourceKind != kSourceKindNestedUnit) continue;
    DictRecord* record = nullptr;
    DictRecordSections s;
    UnitReading seen;
    // r.start and r.length are byte offsets into the CP949 text, so the span is cut before
    // conversion.
    seen.covered = Utf8(std::string(text + r.start, static_cast<size_t>(r.length)));
    seen.flags = r.flags;
    // If the record cannot be fetched or split, or the reading index is past its reading count,
    // tag and translation stay empty but the reading is still logged with its span and flags.
    if (GetDictRecord(r.sourceKind, r.recordRef, &record) == 0 &&
        SplitDictRecord(record, &s) == 0 && r.readingIndex < record->readingCount) {
      seen.tag = s.readings[r.readingIndex].category;
      // The translation field is an offset into the record's text area.
      seen.translation = Utf8(s.texts + s.readings[r.readingIndex].translation);
    }
    g_fixture->unit_readings.push_back(seen);
  }
  return n;
}

Status Parse(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }

// Leaves a buffer that starts with a terminating zero byte and returns 1.
Status Build(int32_t, ReadingList*, int32_t, uint8_t* buffer, int32_t) {
  buffer[0] = 0;
  return 1;
}

Status Transfer(SentenceResult*, const uint8_t*, int32_t, int32_t) { return 16; }

// Appends output to the result text, after one blank if text is already there, and adds a TranWord
// and an OutputItem that refer to each other by index. For example, with "He" already written, at
// starts as 2 and becomes 3 once the blank is added, so the item starts at byte 3.
void AppendWord(SentenceResult* view, int32_t position, int32_t length, uint8_t kind,
                const std::string& output) {
  ResultHeader& h = view->header;
  auto at = static_cast<int32_t>(std::strlen(view->output));
  if (at > 0) {
    std::strcat(view->output, " ");
    ++at;
  }
  std::strcat(view->output, output.c_str());
  TranWord& w = view->words[h.word_count];
  std::memset(&w, 0, sizeof w);
  w.position = static_cast<int16_t>(position);
  w.length = static_cast<int16_t>(length);
  w.source_kind = kind;
  w.class_letter = 'N';
  w.head = -1;
  // The word takes the next item index, and the item built below takes this word's index, which
  // keeps the two tables cross-linked.
  w.item = h.item_count;
  view->items[h.item_count] =
      OutputItem{static_cast<int16_t>(at), static_cast<int16_t>(output.size()),
                 h.word_count, kLinkNone};
  ++h.word_count;
  ++h.item_count;
}

// A child comes out as the fixture's translation; the parent keeps its words,
// and each child stands as one word: its translation.
Status Generate(SentenceResult* view, int32_t) {
  // The counts and the output are reset so that each call builds its result from nothing.
  view->header.word_count = view->header.item_count = 0;
  view->header.entry_count = view->header.byte_count = 0;
  view->header.sentence_kind = 1;
  view->output[0] = '\0';
  int32_t unit = UnitUnderTranslation();
  const UnitTable& t = Units();
  const TranUnit& u = t.units[unit];
  const std::string text = view->text;
  // Any unit other than 0 collapses to a single word that spans its whole text and carries the
  // fixture's translation.
  if (unit != 0) {
    AppendWord(view, 0, static_cast<int32_t>(text.size()), 0,
               g_fixture->child_translation);
    return 0;
  }
  // Walks the parent's own text byte by byte. Child starts are absolute, so each is made relative
  // by subtracting the parent's start.
  for (size_t p = 0; p < text.size();) {
    int32_t child = -1;
    // If several children were to start at p, the last one listed would win.
    for (int32_t i = 0; i < u.child_count; ++i) {
      int32_t c = t.children[unit][i];
      if (t.units[c].start - u.start == static_cast<int32_t>(p)) child = c;
    }
    if (child >= 0) {
      char child_text[kTextBufferSize];
      // The child's stored text, its translation with any frame texts, becomes one nested-unit
      // word over the child's full length.
      GetUnitText(child, child_text, sizeof child_text);
      AppendWord(view, static_cast<int32_t>(p), t.units[child].length,
                 kSourceKindNestedUnit, child_text);
      p += static_cast<size_t>(t.units[child].length);
      continue;
    }
    // A word ends at a blank or where a child starts.
    size_t end = p;
    auto child_starts = [&](size_t at) {
      for (int32_t i = 0; i < u.child_count; ++i)
        if (t.units[t.children[unit][i]].start - u.start == static_cast<int32_t>(at))
          return true;
      return false;
    };
    while (end < text.size() && text[end] != ' ' && (end == p || !child_starts(end)))
      ++end;
    if (end > p) {
      AppendWord(view, static_cast<int32_t>(p), static_cast<int32_t>(end - p), 0,
                 text.substr(p, end - p));
    }
    // Only one blank is skipped. A second blank gives a pass with end == p, which appends nothing
    // and moves on by one byte.
    p = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return 0;
}

// Only LookUp does real work; the other four stages are stubs, installed in this order.
const AnalysisStages kStages = {&LookUp, &Parse, &Build, &Transfer, &Generate};

class NestedUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
    g_fixture = &fixture_;
    InstallAnalysisStages(&kStages);
  }
  void TearDown() override {
    // The stages are removed before EngEnd so that no later test runs them while g_fixture still
    // points at this test's destroyed fixture.
    InstallAnalysisStages(nullptr);
    EngEnd();
  }

  // Converts the input to CP949 and translates it with unit type 0, using a zeroed 200-byte table
  // unless one is given. It returns the UTF-8 output, or an empty string if the call fails.
  std::string Translate(const char* utf8, const uint8_t* table = nullptr) {
    std::string text = Cp949(utf8);
    uint8_t none[200] = {};
    char out[4096];
    Status s = EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out,
                                  const_cast<uint8_t*>(table != nullptr ? table : none),
                                  nullptr);
    EXPECT_EQ(0, s) << utf8;
    return s == 0 ? Utf8(out) : "";
  }

  Fixture fixture_;
};

TEST_F(NestedUnits, AQuotedSentenceIsOneNounOfItsParent) {
  fixture_.child_translation = Cp949("나는 행복하다");
  std::string out = Translate("He said \"I am very happy\" to me.");
  // The child first, then the parent, in which the child is one token.
  ASSERT_EQ(2u, fixture_.looked_up.size());
  EXPECT_EQ("I am very happy", fixture_.looked_up[0]);
  ASSERT_EQ(1u, fixture_.unit_readings.size());
  const UnitReading& r = fixture_.unit_readings[0];
  EXPECT_EQ("I am very happy", r.covered);
  EXPECT_EQ("no3c", r.tag);
  EXPECT_EQ("나는 행복하다", r.translation);
  EXPECT_EQ(0x2000, r.flags & 0x2000);
  EXPECT_EQ("He said \" 나는 행복하다 \" to me.", out);
}

TEST_F(NestedUnits, ABracketedTitleTranslatesInsideItsParent) {
  fixture_.child_translation = Cp949("노인과 바다");
  std::string out = Translate("I read (The Old Man and the Sea) twice.");
  ASSERT_EQ(1u, fixture_.unit_readings.size());
  EXPECT_EQ("The Old Man and the Sea", fixture_.unit_readings[0].covered);
  EXPECT_EQ("노인과 바다", fixture_.unit_readings[0].translation);
  EXPECT_NE(std::string::npos, out.find("노인과 바다")) << out;
}

// A single bracketed word makes no child: there is one look-up and no nested readings, so
// child_translation is never used.
TEST_F(NestedUnits, AOneWordBracketIsNoUnit) {
  fixture_.child_translation = Cp949("틀림");
  Translate("I read (twice) the book.");
  EXPECT_EQ(1u, fixture_.looked_up.size());
  EXPECT_TRUE(fixture_.unit_readings.empty());
}

// The text is 20 bytes long. The range at offset 6 with length 13 is "very big dogs".
TEST_F(NestedUnits, EntriesOfAUnitByItsType) {
  // A unit of each kind over "very big dogs" of the text, its header set as
  // a translation would set it.
  ASSERT_EQ(0, ResetUnits(Cp949("I saw very big dogs.").c_str()));
  ASSERT_EQ(0, AddUnit(0, 20, 0, 3, 0, 0));
  struct Case {
    int16_t type;
    int16_t kind;  // sentence kind (for types 5, 11 and 16)
    bool cut;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {7, 0, false, {"!adj"}},   {9, 0, false, {"!av1"}},
      {5, 0, false, {"!prw"}},   {5, 0, true, {"!prv"}},
      {5, 1, false, {"!no3c"}},  {5, 103, false, {"!ri2", "!gi2"}},
      {103, 0, false, {"!ri2"}}, {12, 0, false, {"!pvb"}},
      {96, 0, false, {"!avs"}},  {16, 1, false, {"!no3c"}},
      {11, 11, false, {}},
  };
  for (const Case& c : cases) {
    // Adding a range that already exists only changes that unit's type, so every case reuses the
    // same unit and overwrites its header.
    Status unit = AddUnit(6, 13, c.type, 3, 0, 0);
    ASSERT_GT(unit, 0);
    TranUnit& u = Units().units[unit];
    u.result.unit_type = c.type;
    u.result.sentence_kind = c.kind;
    const char* entries[kMaxUnitEntries];
    // The entries point into this buffer, so each case reads them before the next call.
    static char buffer[kMaxUnitEntries * kUnitEntrySize];
    // The translation ends in a closing brace, which must come back escaped as "\}" inside the
    // entry's braces.
    int32_t n = MakeUnitEntry(unit, entries, buffer, Cp949("아주 큰 개}").c_str(), c.cut);
    std::vector<std::string> codes;
    for (int32_t i = 0; i < n; ++i) {
      std::string entry = entries[i];
      codes.push_back(entry.substr(0, entry.find(':')));
      // The Korean text is escaped inside the braces.
      EXPECT_NE(std::string::npos, entry.find(Cp949("{아주 큰 개\\}}"))) << entry;
    }
    EXPECT_EQ(c.codes, codes) << c.type << "/" << c.kind;
  }
}

}  // namespace
