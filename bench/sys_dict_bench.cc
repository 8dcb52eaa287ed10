// The system dictionary builder over 100,000 generated entries (nouns, verbs
// and adjectives in turn, about 300,000 keys with their inflected forms),
// and key look-ups on the dictionary it builds: the engine's key search of a
// word (SysDictFirst) and the readings of the key found (SysDictReadings).
// Entry text is generated once at start-up; the build benchmark includes the
// builder's reading back of every key and record.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/sys_dict_build.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/dictionaries/tests/generated_entries.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/sys_dict_source.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kEntries = 100000;
constexpr char kStamp[] = "99-02-01 00:00:00";

struct Setup {
  std::string text;  // the generated entry text
  std::string base;  // the dictionary the look-ups read
  // Words looked up in turn: the keys of every 7th entry, and a word that
  // is no key after each of those entries.
  std::vector<std::string> words;
  size_t keys = 0;
};

std::string TempBase(const char* name) {
  return (fs::temp_directory_path() /
          (std::string(name) + "." + std::to_string(getpid())))
      .string();
}

void Remove(const std::string& base) {
  for (const char* ext : {".Dbs", ".dky", ".dkp"}) std::remove((base + ext).c_str());
}

const Setup& Prepared() {
  static Setup* setup = [] {
    auto* s = new Setup;
    std::string data = std::string(VELL_DATA_DIR) + "/sys/";
    if (LoadGrammarCodes((data + "grammar").c_str()) < 0 ||
        LoadSymbolTable((data + "sys.ft").c_str()) < 0) {
      std::fprintf(stderr, "sys_dict_bench: cannot load the tables of %s\n",
                   data.c_str());
      std::exit(1);
    }
    s->text = generated_entries::EntryText(kEntries);
    s->base = TempBase("sys_dict_bench");
    std::vector<SysDictBuildProblem> problems;
    if (BuildSysDictFromEntryText(s->text, s->base.c_str(), kStamp, &problems) < 0 ||
        OpenSysDictKeys(s->base.c_str(), "") < 0) {
      std::fprintf(stderr, "sys_dict_bench: cannot build or open the dictionary: %s\n",
                   problems.empty() ? "" : problems[0].message.c_str());
      std::exit(1);
    }
    for (size_t i = 0; i < kEntries; i += 7) {
      for (const std::string& key : generated_entries::Keys(i)) s->words.push_back(key);
      s->words.push_back(generated_entries::Word(i) + "x");
    }
    for (size_t i = 0; i < kEntries; ++i) s->keys += generated_entries::Keys(i).size();
    std::atexit([] { Remove(TempBase("sys_dict_bench")); });
    return s;
  }();
  return *setup;
}

void BM_BuildSysDict(benchmark::State& state) {
  const Setup& s = Prepared();
  std::string base = TempBase("sys_dict_bench_build");
  for (auto _ : state) {
    Status st = BuildSysDictFromEntryText(s.text, base.c_str(), kStamp, nullptr);
    if (st < 0) state.SkipWithError("the build failed");
  }
  Remove(base);
  state.counters["entries"] = static_cast<double>(kEntries);
  state.counters["keys"] = static_cast<double>(s.keys);
  state.counters["entries_per_second"] = benchmark::Counter(
      static_cast<double>(kEntries) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_KeyLookUps(benchmark::State& state) {
  const Setup& s = Prepared();
  ScopedCaseMode mode(static_cast<int32_t>(state.range(0)));
  alignas(Reading) static Reading readings[256];
  int64_t found = 0;
  for (auto _ : state) {
    for (const std::string& word : s.words) {
      auto n = static_cast<int32_t>(word.size());
      int32_t length = SysDictFirst(word.c_str(), n, n);
      if (length > 0) {
        ReadingList list;
        InitReadingList(&list, readings, sizeof readings);
        benchmark::DoNotOptimize(SysDictReadings(&list, length, 0, 0, 0));
        ++found;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.words.size()));
  state.counters["look_ups"] = static_cast<double>(s.words.size());
  state.counters["found_per_pass"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_BuildSysDict)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyLookUps)
    ->Arg(kCaseExact)
    ->Arg(kCaseAnyLetter)
    ->ArgName("case_mode")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
