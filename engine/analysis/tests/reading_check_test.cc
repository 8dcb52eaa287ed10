// The parser's check of readings built for part of a token: a word read
// after a prefix keeps its content-word readings and loses its function-word
// readings to the last resort.

#include "engine/analysis/reading_check_hook.h"

#include <gtest/gtest.h>

#include "engine/analysis/tests/analysis_fixture.h"
#include "lexicon/grammar/grammar_codes.h"

namespace {

using analysis_fixture::AnalysisEngine;

class ReadingCheck : public AnalysisEngine {};

TEST_F(ReadingCheck, FunctionWordsBecomeTheLastResort) {
  const char* keep[] = {" it1", " vt1p", "+nous", " adj", " av1", " pt1"};
  const char* weaken[] = {" ar4", " pre", "+cco", "+aux", " prns", " per"};
  Reading readings[12] = {};
  int n = 0;
  for (const char* tag : keep)
    readings[n++].posCode = static_cast<int16_t>(ParsePosTag(tag));
  for (const char* tag : weaken)
    readings[n++].posCode = static_cast<int16_t>(ParsePosTag(tag));
  ASSERT_EQ(0, CheckReadings(readings, n));
  const int last = GrammarCodes().subclass_count - 1;
  for (int i = 0; i < n; ++i) {
    auto code = static_cast<PosCode>(readings[i].posCode);
    bool weakened = i >= 6;
    EXPECT_EQ(weakened, (code & kPosSubclassMask) == last) << i;
    // The category stays.
    EXPECT_EQ(ParsePosTag(i < 6 ? keep[i] : weaken[i - 6]) >> kPosCategoryShift,
              code >> kPosCategoryShift);
  }
  // The last resort costs 300 or more: the chart seeds it only alone.
  EXPECT_GE(PosSubclassValue(last), 300);
  EXPECT_EQ(status::kBadArgument, CheckReadings(nullptr, 1));
  EXPECT_EQ(0, CheckReadings(nullptr, 0));
}

}  // namespace
