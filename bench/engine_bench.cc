// Whole-engine throughput: words per CPU-second of TranslateSimple over the
// licence texts of /usr/share/common-licenses repeated eight times, on the
// built dictionary folder.  VELL_BENCH_TEXT names another text file to
// translate instead (bench/apertium_compare.sh passes the text it gives
// Apertium, so both translate the same words).
//
// The text is cut into sentences by the engine's sentence splitter, as the
// client does (not timed); words are blank-separated runs of the sentences.  The
// counter words_per_cpu_second divides the words of all iterations by the
// process CPU time they took.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"
#include "tools/evaluation/engine_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLicenceFolder = "/usr/share/common-licenses";
constexpr int kRepeats = 8;
// Thirteen words, for the round trip of one TranslateSimple.
constexpr char kThirteenWords[] =
    "The library in the city will open its doors to everyone next spring.";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The licence texts (regular files; the links name the same texts again),
// eight times over.
std::string LicenceTexts() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kLicenceFolder))
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string once;
  for (const fs::path& p : files) once += ReadFile(p) + "\n\n";
  std::string text;
  for (int i = 0; i < kRepeats; ++i) text += once;
  return text;
}

int64_t CountWords(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  int64_t n = 0;
  while (in >> word) ++n;
  return n;
}

struct Corpus {
  std::vector<std::string> pieces;  // CP949
  int64_t words = 0;
};

const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    const char* other = std::getenv("VELL_BENCH_TEXT");
    std::string text = other != nullptr ? ReadFile(other) : LicenceTexts();
    for (const std::string& piece : TextSentences(text)) {
      std::string cp949;
      // Characters that CP949 lacks are dropped with their piece.
      if (!text_encoding::Utf8ToCp949(piece, &cp949).ok) continue;
      c.words += CountWords(piece);
      c.pieces.push_back(std::move(cp949));
    }
    return c;
  }();
  return corpus;
}

double CpuSeconds() {
  timespec t = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
  timespec t = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_EngineOverLicenceTexts(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (EngInit(VELL_DATA_DIR) < 0) {
    state.SkipWithError("the engine does not start on the built dictionary folder");
    return;
  }
  EngSetMode("C");  // as tools/evaluate measures: capitals find their entries
  static std::vector<char> output(65536);
  double cpu = 0;
  // CPU seconds of every piece in every iteration.
  std::vector<double> took(corpus.pieces.size());
  std::map<std::string, double> fastest;  // each distinct piece's best time
  int64_t words = 0;
  for (auto _ : state) {
    double start = CpuSeconds();
    for (size_t i = 0; i < corpus.pieces.size(); ++i) {
      double piece_start = ThreadCpuSeconds();
      Status s = EngTranslateSimple(0, corpus.pieces[i].c_str(), nullptr,
                                    static_cast<int32_t>(output.size()), output.data(),
                                    nullptr, nullptr);
      benchmark::DoNotOptimize(s);
      took[i] = ThreadCpuSeconds() - piece_start;
    }
    cpu += CpuSeconds() - start;
    words += corpus.words;
    for (size_t i = 0; i < corpus.pieces.size(); ++i) {
      auto [at, added] = fastest.emplace(corpus.pieces[i], took[i]);
      if (!added) at->second = std::min(at->second, took[i]);
    }
  }
  EngEnd();
  // The slowest piece: the piece whose best time (over its repeats in the
  // text, which holds each licence eight times) is the longest, so that a
  // moment when the machine was busy does not count.
  double slowest = 0;
  const std::string* slowest_piece = nullptr;
  for (const auto& [piece, seconds] : fastest)
    if (seconds > slowest) {
      slowest = seconds;
      slowest_piece = &piece;
    }
  if (slowest_piece != nullptr && std::getenv("VELL_BENCH_SHOW_SLOWEST") != nullptr)
    std::fprintf(stderr, "slowest piece (%.2f ms, CP949): %s\n", slowest * 1000,
                 slowest_piece->c_str());
  state.counters["words"] = static_cast<double>(corpus.words);
  state.counters["words_per_cpu_second"] = cpu > 0 ? static_cast<double>(words) / cpu : 0;
  state.counters["slowest_piece_ms"] = slowest * 1000;
}
BENCHMARK(BM_EngineOverLicenceTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

// One sentence of 13 words through TranslateSimple, the engine's own time
// for what a client's round trip over the bus carries (bench/bus_bench.cc
// measures that round trip).
void BM_TranslateSimple13Words(benchmark::State& state) {
  if (EngInit(VELL_DATA_DIR) < 0) {
    state.SkipWithError("the engine does not start on the built dictionary folder");
    return;
  }
  static std::vector<char> output(65536);
  for (auto _ : state) {
    Status s = EngTranslateSimple(0, kThirteenWords, nullptr,
                                  static_cast<int32_t>(output.size()), output.data(),
                                  nullptr, nullptr);
    benchmark::DoNotOptimize(s);
  }
  EngEnd();
}
BENCHMARK(BM_TranslateSimple13Words)->Unit(benchmark::kMicrosecond);

// Engine start on the built dictionary folder (the Init target is 100 ms).
void BM_EngineInit(benchmark::State& state) {
  for (auto _ : state) {
    if (EngInit(VELL_DATA_DIR) < 0) {
      state.SkipWithError("the engine does not start on the built dictionary folder");
      return;
    }
    state.PauseTiming();
    EngEnd();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EngineInit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
