// Decoding a page or a news article whose bytes are not in its charset, as
// a dropped file of random bytes is: 2 MB of random bytes read as UTF-8 and
// as EUC-KR (nearly every other byte refused), and random bytes taken as
// UTF-8 on their way to CP949.  The time must grow with the length, not its
// square: compare the 256 KB and the 2 MB figures.  Bytes per second is the
// figure.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/page_encoding.h"

namespace {

std::string RandomBytes(size_t n) {
  std::mt19937 random(63);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The page decoder over |state.range(0)| random bytes, in the page writer's
// chunks of 4000 bytes.
void DecodeRandomBytes(benchmark::State& state, const char* charset) {
  const std::string page = RandomBytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    page_encoding::Utf8Decoder decoder;
    decoder.Open(charset);
    std::string out;
    for (size_t at = 0; at < page.size(); at += 4000) {
      const size_t n = std::min<size_t>(4000, page.size() - at);
      decoder.Decode(std::string_view(page).substr(at, n), at + n == page.size(), &out);
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// One call over the whole text, as a news article is decoded.
void DecodeRandomBytesWhole(benchmark::State& state) {
  const std::string page = RandomBytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(page_encoding::Cp949ToUtf8Replacing(page));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void RandomBytesToCp949(benchmark::State& state) {
  const std::string text = RandomBytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(page_encoding::Utf8ToCp949KeepingAll(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK_CAPTURE(DecodeRandomBytes, utf8, "UTF-8")
    ->Arg(256 << 10)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeRandomBytes, euc_kr, "EUC-KR")
    ->Arg(256 << 10)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeRandomBytesWhole)
    ->Arg(256 << 10)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RandomBytesToCp949)
    ->Arg(256 << 10)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
