/*
 * Tests the helpers that act on runs of Reading entries: shifting a tag's subclass letter by some
 * steps, resetting a run's start and widening its lengths, or-ing flags into a run, placing a
 * whole run at one span with shifted subclasses, and filtering part of a ReadingList so each
 * reading is kept, weakened or dropped. Most tests load the lexical tables through the fixture,
 * since tags are parsed and shifted with them; one runs without tables.
 */
#include "lexicon/lookup/reading_runs.h"

#include <gtest/gtest.h>

#include <vector>

#include "lexicon/dictionaries/tests/dict_record_fixture.h"
#include "lexicon/grammar/grammar_codes.h"

namespace {

class ReadingRunsTest : public dict_fixture::LexicalTablesTest {};

TEST_F(ReadingRunsTest, ShiftPosSubclassMovesDownTheTable) {
  struct Case {
    const char* tag;
    int n;
    const char* shifted;
  };
  // A large count such as 40 from '=' still lands on '#'.
  for (const Case& c :
       {Case{" nouc", 0, " nouc"}, Case{" nouc", 1, "@nouc"}, Case{"+nouc", 5, "-nouc"},
        Case{" aux", 3, "%aux"}, Case{"=adj", 40, "#adj"}}) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(ParsePosTag(c.shifted), ShiftPosSubclass(ParsePosTag(c.tag), c.n));
  }
}

TEST(ReadingRunsNoGrammarTest, ShiftWithoutTablesKeepsTheCode) {
  // Without loaded tables the code comes back as it was.
  EXPECT_EQ(0x0133, ShiftPosSubclass(0x0133, 2));
}

TEST_F(ReadingRunsTest, RunOperations) {
  // Both readings start at 1; the last fields 0x1 and 0x2 are the flags that OrRunFlags extends.
  Reading run[2] = {{1, 2, static_cast<int16_t>(ParsePosTag(" nouc")), 0, 128, 0, 0x1},
                    {1, 3, static_cast<int16_t>(ParsePosTag("+adj")), 1, 128, 0, 0x2}};
  // run[0] moves to 5, and each length grows by the last argument: 2 becomes 3 and 3 becomes 4.
  MoveRunStart(run, 2, 5, 1);
  EXPECT_EQ(5, run[0].start);
  EXPECT_EQ(3, run[0].length);
  EXPECT_EQ(4, run[1].length);
  OrRunFlags(run, 2, 0x10);
  EXPECT_EQ(0x11, run[0].flags);
  EXPECT_EQ(0x12, run[1].flags);
  // The flags are replaced, not or-ed (0x11 and 0x12 become 0x8000), and each subclass moves one
  // step: " nouc" to "@nouc", "+adj" to " adj".
  PlaceRunShifted(run, 2, 7, 9, 0x8000, 1);
  for (const Reading& r : run) {
    EXPECT_EQ(7, r.start);
    EXPECT_EQ(9, r.length);
    EXPECT_EQ(0x8000, r.flags);
  }
  EXPECT_EQ(ParsePosTag("@nouc"), static_cast<PosCode>(run[0].posCode));
  EXPECT_EQ(ParsePosTag(" adj"), static_cast<PosCode>(run[1].posCode));
}

TEST_F(ReadingRunsTest, FilterWeakensAndDrops) {
  Reading readings[4] = {};
  for (int i = 0; i < 4; ++i) {
    readings[i].start = static_cast<int16_t>(i);
    readings[i].posCode = static_cast<int16_t>(ParsePosTag(" nouc"));
  }
  ReadingList list;
  InitReadingList(&list, readings, sizeof readings);
  // The list is sized in bytes, and marking it full makes the four readings present.
  list.used = sizeof readings;
  // Reading 0 stays, 1 is dropped, 2 is weakened, 3 is outside the run.
  auto test = [](const Reading& r, void*) {
    return r.start == 1 ? kFilterDrop : r.start == 2 ? kFilterWeaken : kFilterKeep;
  };
  // The dropped reading is removed and the list closes up, so the weakened one and the untouched
  // reading 3 slide down one place.
  ASSERT_EQ(2, FilterRun(&list, 0, 3, test, nullptr, 2));
  ASSERT_EQ(3, ReadingCount(&list));
  EXPECT_EQ(0, readings[0].start);
  EXPECT_EQ(2, readings[1].start);
  EXPECT_EQ(ParsePosTag("&nouc"), static_cast<PosCode>(readings[1].posCode));
  EXPECT_EQ(3, readings[2].start);
  EXPECT_EQ(ParsePosTag(" nouc"), static_cast<PosCode>(readings[2].posCode));
}

}  // namespace
