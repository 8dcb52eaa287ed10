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
#include "server/completion_sink.h"
#include "server/engine_binding.h"
#include "server/server_core.h"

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

void RunPage(benchmark::State& state, int64_t* sentences) {
  std::string page = FindPage();
  if (page.empty()) {
    state.SkipWithError("no Debian HTML manual of 80-200 KB under /usr/share/doc");
    return;
  }
  std::string out = Output();
  SegmentOptions options;
  InitSegmentOptions(&options);
  for (auto _ : state) {
    if (WritePageOutput(page.c_str(), out.c_str(), nullptr, options, nullptr, nullptr,
                        5) != 1) {
      state.SkipWithError("the page writer failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(page)));
  state.counters["sentences"] = benchmark::Counter(
      static_cast<double>(*sentences) / std::max<int64_t>(1, state.iterations()));
  state.SetLabel(page);
  fs::remove(out);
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
  RunPage(state, &sentences);
  SetPageTranslateHooks({});
}
BENCHMARK(PageRoadIdentity)->Name("PageRoad/Identity")->Unit(benchmark::kMillisecond);

class NoCompletions : public CompletionSink {
 public:
  void CompletionQueued() override {}
  void DeliverCompletion(const CompletionNotice&) override {}
};

void PageRoadServer(benchmark::State& state) {
  EngineBinding engine;
  NoCompletions sink;
  ServerCore server(engine, sink);
  int32_t id = 0;  // no window: every translation is answered in the call
  if (server.Init(VELL_DATA_DIR, 30000, &id) != 0 || id <= 0) {
    state.SkipWithError("the server could not start the engine");
    return;
  }
  int64_t sentences = 0;
  int64_t failures = 0;
  std::vector<uint8_t> info(65536);
  PageTranslateHooks hooks;
  hooks.translate = [&](int32_t mode, const char* text, int32_t* length, char* out,
                        uint8_t* segs) {
    ++sentences;
    SegmentBytes segments;
    std::memcpy(segments.data(), segs, segments.size());
    // In: the capacity; out: the length with its NUL.
    int32_t size = *length;
    int32_t status = server.TranslateSimple(
        id, mode, text, &size, std::span<char>(out, static_cast<size_t>(*length)),
        segments, 0);
    std::memcpy(segs, segments.data(), segments.size());
    *length = std::max(0, size - 1);
    if (status < 0) ++failures;
    return status;
  };
  hooks.fetch_positions = [&](int32_t* length, char*, uint8_t* segs) {
    SegmentBytes segments{};
    int32_t size = static_cast<int32_t>(info.size());
    int32_t status = server.GetInfo(id, &size, info, segments);
    std::memcpy(segs, segments.data(), segments.size());
    *length = 0;
    return status;
  };
  SetPageTranslateHooks(hooks);
  RunPage(state, &sentences);
  SetPageTranslateHooks({});
  state.counters["failed"] = benchmark::Counter(static_cast<double>(failures) /
                                                std::max<int64_t>(1, state.iterations()));
  server.End(id);
}
BENCHMARK(PageRoadServer)->Name("PageRoad/Server")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
