// Analysis throughput: look-up plus chart parse plus parse-structure
// building, sentence by sentence, over the licence texts GPL-3, Apache-2.0,
// MPL-2.0 and GFDL-1.3 of /usr/share/common-licenses, with the built system
// dictionary and grammar.
//
// What it measures: for every sentence of the corpus (the texts' lines joined,
// cut after ". ", "? ", "! ", "; " and ": ", at most 2048 bytes), the look-up
// pass, ParseChart and BuildParseStructure asking for 1 parse (as
// TranslateSimple does) or 10 (the most that Translate asks for), as the
// sentence driver calls them.  Reported per CPU second: sentences and words
// (blank-separated tokens); besides, the share of sentences that parsed
// without fragments and the parses' trees per sentence.  Transfer and Korean
// generation are not part of it: the whole engine is to reach 16,000 words per
// CPU second on this corpus, so this stage must stay well above that.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/licence_sentences.h"
#include "engine/analysis/chart_parser.h"
#include "engine/analysis/parse_builder.h"
#include "engine/control/engine_control.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/reading_list.h"

namespace {

constexpr size_t kMaxSentence = 2048;

struct Sentence {
  std::string text;
  int64_t words;
};

int64_t CountWords(const std::string& s) {
  int64_t words = 0;
  bool in_word = false;
  for (char c : s) {
    bool blank = c == ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

std::vector<Sentence> ReadSentences() {
  std::vector<Sentence> out;
  for (std::string& s :
       LicenceSentences({"GPL-3", "Apache-2.0", "MPL-2.0", "GFDL-1.3"}, kMaxSentence)) {
    int64_t words = CountWords(s);
    out.push_back({std::move(s), words});
  }
  return out;
}

// The argument: the parses asked for (1 as TranslateSimple asks, 10 as the
// most that Translate asks).
void BM_LookUpAndParse(benchmark::State& state) {
  static const std::vector<Sentence> sentences = ReadSentences();
  const auto wanted = static_cast<int32_t>(state.range(0));
  if (EngineInit(VELL_DATA_DIR) != 0) {
    state.SkipWithError("the engine cannot start on the built dictionary folder");
    return;
  }
  std::vector<uint8_t> reading_buffer(65536);
  std::vector<uint8_t> parse_buffer(65536);
  int64_t sentences_done = 0;
  int64_t words = 0;
  int64_t full = 0;
  int64_t trees = 0;
  int64_t evaluated = 0;
  for (auto _ : state) {
    for (const Sentence& s : sentences) {
      int16_t start = 0;
      auto length = static_cast<int16_t>(s.text.size());
      Status count = LookUpSentence(s.text.c_str(), reading_buffer.data(),
                                    static_cast<int32_t>(reading_buffer.size()), &start,
                                    &length, 0x08, 1);
      ++sentences_done;
      words += s.words;
      if (count <= 0) continue;
      ReadingList list{reading_buffer.data(),
                       static_cast<uint32_t>(reading_buffer.size()),
                       static_cast<uint32_t>(count * sizeof(Reading))};
      if (ParseChart(0, &list, count, s.text.c_str(), 0) < 0) continue;
      Status built = BuildParseStructure(wanted, &list, count, parse_buffer.data(),
                                         static_cast<int32_t>(parse_buffer.size()));
      evaluated += LastBuildCounts().trees_built;
      if (built > 0) {
        trees += built;
        if (!ChartUsedFragments()) ++full;
      }
    }
  }
  state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(sentences_done),
                                                     benchmark::Counter::kIsRate);
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  state.counters["full parses %"] =
      sentences_done > 0 ? 100.0 * static_cast<double>(full) / sentences_done : 0;
  state.counters["trees/sentence"] =
      sentences_done > 0 ? static_cast<double>(trees) / sentences_done : 0;
  state.counters["trees built/sentence"] =
      sentences_done > 0 ? static_cast<double>(evaluated) / sentences_done : 0;
  state.counters["sentences"] = static_cast<double>(sentences.size());
  EngineTerm();
}
BENCHMARK(BM_LookUpAndParse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
