// Look-ups in the built reference dictionaries, as the dictionary browser
// makes them: find a headword and read its entry (a word that is there), or
// find the headword that follows a missing word.  Each should take well
// under a millisecond.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/dictionary/catalog/dic_catalog.h"
#include "client/dictionary/files/ref_dict_file.h"

namespace {

const std::string kSys = std::string(VELL_DATA_DIR) + "/sys/";

// Every 7th headword of the dictionary, to spread the look-ups over its blocks.
std::vector<std::string> SomeHeadwords(RefDictFile* dict) {
  std::vector<std::string> words;
  int n = 0;
  for (int32_t st = dict->DictDbFirst(); st == 1; st = dict->StepNextKey()) {
    if (n++ % 7 == 0 && dict->FetchKey() == 0) words.push_back(dict->key());
  }
  return words;
}

// Finds a headword of the dictionary |name| (a file of kind Dict) and reads
// its entry.
template <typename Dict>
void LookUpAndEntry(benchmark::State& state, const char* name) {
  Dict dict;
  if (dict.OpenRefDict(kSys + name, refdict::kRead) < 0) {
    state.SkipWithError("the reference dictionary is not built");
    return;
  }
  const std::vector<std::string> words = SomeHeadwords(&dict);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& word = words[i++ % words.size()];
    if (dict.FindHeadword(word.c_str()) < 1) state.SkipWithError("headword not found");
    benchmark::DoNotOptimize(dict.ReadEntry());
  }
  state.counters["headwords"] = static_cast<double>(words.size());
}
void BM_EnglishLookUpAndEntry(benchmark::State& state) {
  LookUpAndEntry<EngRefDictFile>(state, "eiwa");
}
BENCHMARK(BM_EnglishLookUpAndEntry)->Unit(benchmark::kMicrosecond);

void BM_KoreanLookUpAndEntry(benchmark::State& state) {
  LookUpAndEntry<DbcsRefDictFile>(state, "waei");
}
BENCHMARK(BM_KoreanLookUpAndEntry)->Unit(benchmark::kMicrosecond);

// The browser's whole look-up: the catalogue finds the word in every
// English dictionary and formats its lines.
void BM_CatalogueSearch(benchmark::State& state) {
  CDicCatalog catalog;
  if (catalog.Open(kSys) != 0) {
    state.SkipWithError("no built reference dictionaries");
    return;
  }
  const char* words[] = {"run", "house", "beautiful", "xylophonist", "child", "quickly"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(catalog.SearchHeadword(0x401, words[i++ % 6], 0));
  }
}
BENCHMARK(BM_CatalogueSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
