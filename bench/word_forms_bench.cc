// Taking the ending off a finished phrase (what a quoted title or a nested
// unit says again in another form): a phrase whose stem is a start of the
// text (먹는다), one whose stem the ending changed (연다, 잘랐다) and the
// worst case, a long text these values do not generate at all, where every
// start and each of its changed last syllables is tried.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/korean/word_forms.h"
#include "platform/text_encoding.h"

namespace {

void TakeOff(benchmark::State& state, int type, int form, const std::string& utf8,
             int32_t options = 0, int32_t modal = 0) {
  const std::string text = text_encoding::Cp949(utf8);
  char buffer[kWordTextSize];
  for (auto _ : state) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    KoreanInflection inflection{
        type, form, 0, options, modal, buffer, kWordFormDataEditing};
    benchmark::DoNotOptimize(InflectKoreanWord(&inflection));
  }
}

void BM_StemIsAStart(benchmark::State& state) {
  TakeOff(state, 25, 6, "새 창에서 이미지 파일을 먹는다");
}
BENCHMARK(BM_StemIsAStart);

void BM_StemChangedByTheEnding(benchmark::State& state) {
  TakeOff(state, 19, 3, "새 창에서 이미지 파일을 연다");
}
BENCHMARK(BM_StemChangedByTheEnding);

void BM_NotGenerated(benchmark::State& state) {
  std::string text;
  while (text.size() < 600) text += "이미지의 차원 중 하나를 바꾸면 ";
  TakeOff(state, 25, 3, text + "다른 차원을 바꿉니까");
}
BENCHMARK(BM_NotGenerated);

// The same with an auxiliary (수 있다), whose rules run for every try.
void BM_NotGeneratedWithAuxiliary(benchmark::State& state) {
  std::string text;
  while (text.size() < 600) text += "이미지의 차원 중 하나를 바꾸면 ";
  TakeOff(state, 25, 3, text + "다른 차원을 바꿉니까", 0x20000, 1);
}
BENCHMARK(BM_NotGeneratedWithAuxiliary);

}  // namespace

BENCHMARK_MAIN();
