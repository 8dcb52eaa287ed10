// Look-up throughput: the look-up pass over a few thousand lines of English
// prose (the licence texts of /usr/share/common-licenses, read at run time),
// against a system dictionary written at start-up from the words of that
// text and their most frequent pairs.  Reports tokens (blank-separated words)
// per second, with and without the look-up caches.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lexicon/base/symbol_table.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/dictionaries/sys_dict_writer.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/lookup_caches.h"
#include "lexicon/lookup/lookup_pass.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/token_lookup.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLicenceFolder = "/usr/share/common-licenses";
constexpr size_t kMaxSentence = 2048;
constexpr int32_t kLookUpMode = 0x08;  // synthesize what the dictionary lacks

struct Corpus {
  std::vector<std::string> lines;
};

// Blank-separated words of |text|'s first |length| bytes.
int64_t CountTokens(const std::string& text, size_t length) {
  int64_t tokens = 0;
  bool in_word = false;
  for (size_t i = 0; i < length && i < text.size(); ++i) {
    bool blank = text[i] == ' ';
    if (!blank && !in_word) ++tokens;
    in_word = !blank;
  }
  return tokens;
}

// The regular files of the folder (links name the same texts again).
Corpus ReadCorpus() {
  Corpus c;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kLicenceFolder)) {
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
      line.erase(
          std::remove_if(line.begin(), line.end(),
                         [](unsigned char ch) { return ch >= 0x80 || ch == '\t'; }),
          line.end());
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      if (line.size() > kMaxSentence) line.resize(kMaxSentence);
      c.lines.push_back(line);
    }
  }
  return c;
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Every word of letters or digits (letters in lower case) and the 500 most
// frequent word pairs, each with a noun reading and, for every third word, a
// verb reading too; and the punctuation of the text.
std::vector<SysDictWord> DictionaryFor(const Corpus& c) {
  std::set<std::string> words;
  std::set<std::string> symbols;
  std::map<std::string, int> pairs;
  for (const std::string& line : c.lines) {
    std::string previous;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && !std::isalnum(static_cast<unsigned char>(line[i]))) {
        if (line[i] != ' ') {
          previous.clear();
          symbols.insert(std::string(1, line[i]));
        }
        ++i;
      }
      size_t j = i;
      while (j < line.size() && std::isalnum(static_cast<unsigned char>(line[j]))) ++j;
      if (j > i) {
        std::string w = Lower(line.substr(i, j - i));
        words.insert(w);
        if (!previous.empty()) ++pairs[previous + " " + w];
        previous = w;
      }
      i = j;
    }
  }
  std::vector<std::pair<int, std::string>> frequent;
  for (const auto& [pair, n] : pairs) frequent.emplace_back(-n, pair);
  std::sort(frequent.begin(), frequent.end());
  if (frequent.size() > 500) frequent.resize(500);

  std::vector<SysDictWord> dict;
  int n = 0;
  for (const std::string& w : words) {
    SysDictWord d{w, {" nouc:::: {" + w + "}"}};
    if (++n % 3 == 0) d.readings.push_back(" vt1p::::VHSS{" + w + "}");
    dict.push_back(d);
  }
  for (const auto& [count, pair] : frequent) dict.push_back({pair, {" nouc:::: {x}"}});
  for (const std::string& p : symbols) dict.push_back({p, {" sym:::: {x}"}});
  return dict;
}

struct Setup {
  Corpus corpus;
  size_t entries = 0;
  std::string base;
};

const Setup& Prepared() {
  static Setup* setup = [] {
    auto* s = new Setup;
    s->corpus = ReadCorpus();
    s->base = (fs::temp_directory_path() / ("lookup_bench." + std::to_string(getpid())))
                  .string();
    std::string symbols = s->base + ".ft";
    std::ofstream(symbols) << "HUMAN 7\nNUMBER 12\n";
    std::ofstream(symbols + "n") << "HUMAN 10\n";  // the number units
    std::string grammar = std::string(VELL_DATA_DIR) + "/sys/grammar";
    if (LoadGrammarCodes(grammar.c_str()) < 0 || LoadSymbolTable(symbols.c_str()) < 0) {
      std::fprintf(stderr, "lookup_bench: cannot load %s.dat\n", grammar.c_str());
      std::exit(1);
    }
    std::vector<SysDictWord> words = DictionaryFor(s->corpus);
    s->entries = words.size();
    if (WriteSysDict(s->base.c_str(), words, "99-02-01 00:00:00") < 0 ||
        OpenLookUpModules(s->base.c_str(), "", symbols.c_str()) < 0 ||
        OpenSysDict(s->base.c_str(), "", nullptr, 0) < 0) {
      std::fprintf(stderr, "lookup_bench: cannot write or open the dictionary\n");
      std::exit(1);
    }
    return s;
  }();
  return *setup;
}

void LookUpCorpus(benchmark::State& state, bool caches) {
  const Setup& s = Prepared();
  if (caches) {
    OpenLookUpCaches();
  } else {
    CloseLookUpCaches();
  }
  static Reading readings[4096];
  int64_t readings_total = 0;
  int64_t tokens = 0;  // the words that the passes went over
  for (auto _ : state) {
    for (const std::string& line : s.corpus.lines) {
      int16_t start = 0;
      auto end = static_cast<int16_t>(line.size());
      Status n = LookUpSentence(line.c_str(), readings, sizeof readings, &start, &end,
                                kLookUpMode, 1);
      benchmark::DoNotOptimize(n);
      if (n > 0) readings_total += n;
      // A pass ends at the first word that nothing reads.
      tokens += CountTokens(line, n > 0 ? line.size() : static_cast<size_t>(start));
    }
  }
  state.counters["tokens"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["lines"] = static_cast<double>(s.corpus.lines.size());
  state.counters["entries"] = static_cast<double>(s.entries);
  state.counters["readings_per_pass"] =
      static_cast<double>(readings_total) / static_cast<double>(state.iterations());
  CloseLookUpCaches();
}

void BM_LookUpWithCaches(benchmark::State& state) { LookUpCorpus(state, true); }
void BM_LookUpWithoutCaches(benchmark::State& state) { LookUpCorpus(state, false); }

BENCHMARK(BM_LookUpWithCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpWithoutCaches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
