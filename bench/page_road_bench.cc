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
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bench/page_road.h"
#include "client/web/page_writer.h"
#include "client/web/tests/server_core_hooks.h"

namespace {

using page_road::PerPage;
using page_road::RunPage;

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
