// The page of the page-road benchmarks: one of Debian's HTML manuals of
// about 100 KB, written over and over through whatever page translation
// hooks are installed.

#ifndef VELL_BENCH_PAGE_ROAD_H_
#define VELL_BENCH_PAGE_ROAD_H_

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "client/web/page_writer.h"

namespace page_road {

namespace fs = std::filesystem;

// Debian's manuals, in order of preference; the first that exists and
// weighs 80 to 200 KB is the page.
inline constexpr const char* kPages[] = {
    "/usr/share/doc/ccache/manual.html",
    "/usr/share/doc/bzip2/manual.html",
    "/usr/share/doc/valgrind/html/manual-core-adv.html",
    "/usr/share/doc/python3/python-policy.html",
};

inline std::string FindPage() {
  for (const char* page : kPages) {
    std::error_code error;
    auto size = fs::file_size(page, error);
    if (!error && size >= 80 * 1024 && size <= 200 * 1024) return page;
  }
  return {};
}

inline std::string Output() {
  return (fs::temp_directory_path() /
          ("page-road-" + std::to_string(::getpid()) + ".html"))
      .string();
}

// Writes the page over and over with the hooks installed; false when it
// could not.
inline bool RunPage(benchmark::State& state) {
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
inline benchmark::Counter PerPage(benchmark::State& state, int64_t count) {
  return benchmark::Counter(
      static_cast<double>(count) /
      static_cast<double>(std::max<int64_t>(1, state.iterations())));
}

}  // namespace page_road

#endif  // VELL_BENCH_PAGE_ROAD_H_
