// The page road: a 100 KB web page (one of Debian's HTML manuals under
// /usr/share/doc, read at run time) scanned, split into sentences and
// written back as a translated page.
//
//   PageRoad/Identity  every sentence given back as it came: the cost of the
//                      page library alone (scanner, splitter, inline tags,
//                      writer, charset conversions and files);
//   PageRoad/Server    every sentence translated by the server core with the
//                      real engine and dictionaries, in-process (the bus hop
//                      that vorn adds is not counted).
// Reports the page's bytes per second and the sentences of each run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "client/web/page_writer.h"
#include "client/web/tests/server_core_hooks.h"

namespace {

namespace fs = std::filesystem;

// Debian's manuals, in order of preference; the first that exists and
// weighs 80 to 200 KB is the page.
constexpr const char* kPages[] = {
    "/usr/share/doc/ccache/manual.html",
    "/usr/share/doc/bzip2/manual.html",
    "/usr/share/doc/valgrind/html/manual-core-adv.html",
    "/usr/share/doc/python3/python-policy.html",
};

std::string FindPage() {
  for (const char* page : kPages) {
    std::error_code error;
    auto size = fs::file_size(page, error);
    if (!error && size >= 80 * 1024 && size <= 200 * 1024) return page;
  }
  return {};
}

std::string Output() {
  return (fs::temp_directory_path() /
          ("page-road-" + std::to_string(::getpid()) + ".html"))
      .string();
}

// Writes the page over and over with the hooks installed; false when it
// could not.
bool RunPage(benchmark::State& state) {
  std::string page = FindPage();
  if (page.empty()) {
    state.SkipWithError("no Debian HTML manual of 80-200 KB under /usr/share/doc");
    return false;
  }
  std::string out = Output();
  SegmentOptions options;
  InitSegmentOptions(&options);
  for (auto _ : state) {
    if (WritePageOutput(page.c_str(), out.c_str(), nullptr, options, nullptr, nullptr,
                        5) != 1) {
      state.SkipWithError("the page writer failed");
      fs::remove(out);
      return false;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(page)));
  state.SetLabel(page);
  fs::remove(out);
  return true;
}

// A count per written page.
benchmark::Counter PerPage(benchmark::State& state, int64_t count) {
  return benchmark::Counter(
      static_cast<double>(count) /
      static_cast<double>(std::max<int64_t>(1, state.iterations())));
}

void PageRoadIdentity(benchmark::State& state) {
  int64_t sentences = 0;
  uint8_t positions[200];
  PageTranslateHooks hooks;
  hooks.translate = [&](int32_t, const char* text, int32_t* length, char* out,
                        uint8_t* segs) {
    ++sentences;
    std::memcpy(positions, segs, sizeof positions);
    size_t n = std::min(std::strlen(text), static_cast<size_t>(*length));
    std::memcpy(out, text, n);
    if (n < static_cast<size_t>(*length)) out[n] = '\0';
    *length = static_cast<int32_t>(n);
    return 0;
  };
  hooks.fetch_positions = [&](int32_t* length, char*, uint8_t* segs) {
    std::memcpy(segs, positions, sizeof positions);
    *length = 0;
    return 0;
  };
  SetPageTranslateHooks(hooks);
  if (RunPage(state)) state.counters["sentences"] = PerPage(state, sentences);
  SetPageTranslateHooks({});
}
BENCHMARK(PageRoadIdentity)->Name("PageRoad/Identity")->Unit(benchmark::kMillisecond);

void PageRoadServer(benchmark::State& state) {
  ServerCorePageHooks server(VELL_DATA_DIR);
  if (!server.ok()) {
    state.SkipWithError("the server could not start the engine");
    return;
  }
  server.Install();
  if (!RunPage(state)) return;
  state.counters["sentences"] = PerPage(state, server.sentences());
  state.counters["failed"] = PerPage(state, server.failures());
}
BENCHMARK(PageRoadServer)->Name("PageRoad/Server")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
