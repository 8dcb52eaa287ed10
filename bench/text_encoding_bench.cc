// Folding outside text to CP949 and showing outside CP949 text, over 3.7 MB
// inputs of the kinds a person opens by mistake: a CP949 file read as UTF-8
// (almost every byte above 0x7F is not UTF-8), a Windows-1252 file, UTF-8
// full of characters CP949 lacks; and the usual case, Korean and English in
// UTF-8, which must not get slower.  Bytes per second is the figure.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

constexpr size_t kBytes = 3700000;

std::string Repeat(const std::string& piece) {
  std::string text;
  text.reserve(kBytes + piece.size());
  while (text.size() < kBytes) text += piece;
  return text;
}

// Korean prose with English words, in CP949: not UTF-8.
const std::string& Cp949Text() {
  static const std::string text = Repeat(text_encoding::Cp949(
      "이 프로그램은 자유 소프트웨어입니다. You can redistribute it 그리고 "
      "수정할 수 있습니다; 자세한 내용은 GNU 일반 공중 사용 허가서를 보십시오.\n"));
  return text;
}

// Western European prose in Windows-1252: an accented letter or a euro sign
// every few words.
const std::string& Windows1252Text() {
  static const std::string text = Repeat(
      "The caf\xE9 in M\xFCnchen charges \x80 3,50 for a na\xEFve cr\xE8me "
      "br\xFBl\xE9\x65 \x96 \x93quite\x94 cheap, se\xF1or.\n");
  return text;
}

// UTF-8 where most characters are ones CP949 lacks (Thai, emoji) between
// English words.
const std::string& LackingUtf8Text() {
  static const std::string text = Repeat(
      "Thai \u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 and \U0001F600\U0001F389 "
      "\u2013 caf\u00e9 \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35.\n");
  return text;
}

// The usual case: Korean and English in UTF-8, everything held by CP949.
const std::string& KoreanUtf8Text() {
  static const std::string text = Repeat(
      "이 프로그램은 자유 소프트웨어입니다. You can redistribute it \u201cfreely\u201d; "
      "자세한 내용은 GNU 일반 공중 사용 허가서를 보십시오.\n");
  return text;
}

void Fold(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    text_encoding::FoldedText folded = text_encoding::Utf8ToCp949Folding(text);
    benchmark::DoNotOptimize(folded.cp949.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_FoldCp949TextReadAsUtf8(benchmark::State& state) { Fold(state, Cp949Text()); }
BENCHMARK(BM_FoldCp949TextReadAsUtf8)->Unit(benchmark::kMillisecond);

void BM_FoldWindows1252Text(benchmark::State& state) { Fold(state, Windows1252Text()); }
BENCHMARK(BM_FoldWindows1252Text)->Unit(benchmark::kMillisecond);

void BM_FoldUtf8LackingInCp949(benchmark::State& state) {
  Fold(state, LackingUtf8Text());
}
BENCHMARK(BM_FoldUtf8LackingInCp949)->Unit(benchmark::kMillisecond);

void BM_FoldKoreanUtf8(benchmark::State& state) { Fold(state, KoreanUtf8Text()); }
BENCHMARK(BM_FoldKoreanUtf8)->Unit(benchmark::kMillisecond);

// Showing outside CP949 text: a Windows-1252 file taken for CP949 (a euro
// sign or an accented letter before a blank begins no CP949 character), and
// CP949 text itself.
void Show(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::string shown = text_encoding::Cp949ToUtf8Lossy(text);
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ShowWindows1252TextAsCp949(benchmark::State& state) {
  Show(state, Windows1252Text());
}
BENCHMARK(BM_ShowWindows1252TextAsCp949)->Unit(benchmark::kMillisecond);

void BM_ShowCp949Text(benchmark::State& state) { Show(state, Cp949Text()); }
BENCHMARK(BM_ShowCp949Text)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
