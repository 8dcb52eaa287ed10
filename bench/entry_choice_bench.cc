// Parse-structure building over the licence texts with the memo of entry
// choices on and off: what keeping each word's choice for the surroundings it
// met saves over choosing every word of every tree afresh.
//
// What it measures: for every sentence of the corpus (the lines of GPL-3,
// Apache-2.0 and MPL-2.0 joined and cut after ". ", "? ", "! ", "; " and
// ": "), BuildParseStructure asking for 10 parses (the most that Translate
// asks for), after a look-up pass and ParseChart that are not timed.  The
// argument: 1 with the memo, 0 without (every word matched in full).
// Reported: the time per pass and, as counters, the trees built per sentence
// and the share of the choices of words with frames taken from the memo.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/licence_sentences.h"
#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_builder.h"
#include "engine/analysis/slot_matching.h"
#include "engine/control/engine_control.h"
#include "lexicon/base/server_hooks.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"

namespace {

constexpr size_t kMaxSentence = 2048;

void BM_BuildTreesEntryMemo(benchmark::State& state) {
  static const std::vector<std::string> sentences =
      LicenceSentences({"GPL-3", "Apache-2.0", "MPL-2.0"}, kMaxSentence);
  const bool memo = state.range(0) != 0;
  if (EngineInit(VELL_DATA_DIR) != 0) {
    state.SkipWithError("the engine cannot start on the built dictionary folder");
    return;
  }
  SetEntryChoiceMemo(memo);
  std::vector<uint8_t> reading_buffer(65536);
  std::vector<uint8_t> parse_buffer(65536);
  int64_t sentences_done = 0;
  int64_t evaluated = 0;
  int64_t chosen = 0;
  int64_t repeated = 0;
  for (auto _ : state) {
    for (const std::string& s : sentences) {
      state.PauseTiming();
      // Each sentence has the time of a translation of its own: the pauses
      // would otherwise add up to the time-out.
      MarkDefaultBusy();
      int16_t start = 0;
      auto length = static_cast<int16_t>(s.size());
      Status count = LookUpSentence(s.c_str(), reading_buffer.data(),
                                    static_cast<int32_t>(reading_buffer.size()), &start,
                                    &length, 0x08, 1);
      ++sentences_done;
      ReadingList list{reading_buffer.data(),
                       static_cast<uint32_t>(reading_buffer.size()),
                       static_cast<uint32_t>(count > 0 ? count * sizeof(Reading) : 0)};
      bool parsed = count > 0 && ParseChart(0, &list, count, s.c_str(), 0) >= 0;
      state.ResumeTiming();
      if (!parsed) continue;
      BuildParseStructure(10, &list, count, parse_buffer.data(),
                          static_cast<int32_t>(parse_buffer.size()));
      evaluated += LastBuildCounts().trees_built;
      chosen += LastEntryMemoCounts().chosen;
      repeated += LastEntryMemoCounts().repeated;
    }
  }
  state.counters["trees built/sentence"] =
      sentences_done > 0 ? static_cast<double>(evaluated) / sentences_done : 0;
  state.counters["from the memo %"] =
      chosen + repeated > 0 ? 100.0 * static_cast<double>(repeated) / (chosen + repeated)
                            : 0;
  SetEntryChoiceMemo(true);
  EngineTerm();
}
BENCHMARK(BM_BuildTreesEntryMemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
