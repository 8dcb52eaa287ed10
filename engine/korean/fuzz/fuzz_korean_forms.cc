// Fuzzes the Korean word forms and the output joiner: conjugates a random
// stem by a random ending type, form, option word and modal number, takes the
// endings off again, chooses and combines its particle, and joins the pieces
// into the sentence buffer.  Input layout: korean_forms_fuzz_input.h.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/korean/fuzz/korean_forms_fuzz_input.h"
#include "engine/korean/output_text.h"
#include "engine/korean/particles.h"
#include "engine/korean/word_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using korean_forms_fuzz::kHeaderSize;
  if (size < kHeaderSize) return 0;
  int type = data[0] % 30;
  int form = data[1] % 17;
  uint32_t options =
      data[2] | data[3] << 8 | data[4] << 16 | static_cast<uint32_t>(data[5]) << 24;
  int modal = data[6] % 17;
  uint8_t data_byte = data[7];
  int mode = (data[8] & 0x03) - 1;
  bool small = (data[8] & korean_forms_fuzz::kSmallBuffer) != 0;

  const char* rest = reinterpret_cast<const char*>(data + kHeaderSize);
  size_t rest_size = size - kHeaderSize;
  size_t stem_length = std::find(rest, rest + rest_size, '\0') - rest;
  size_t capacity = small ? 24 : kWordTextSize;
  static char stem[kWordTextSize];
  static char attachment[kWordTextSize];
  static char particle[kWordTextSize];
  size_t n = std::min(stem_length, capacity - 1);
  std::memcpy(stem, rest, n);
  stem[n] = '\0';
  const char* particle_text = rest + std::min(stem_length + 1, rest_size);
  size_t particle_length =
      std::min<size_t>(rest + rest_size - particle_text, sizeof particle - 1);
  std::memcpy(particle, particle_text, particle_length);
  particle[particle_length] = '\0';
  attachment[0] = '\0';

  // The stem alone, then the whole word form.
  char copy[kWordTextSize];
  std::memcpy(copy, stem, n + 1);
  InflectKorean(type, form, copy, capacity, nullptr, data_byte);

  uint8_t mark = 0;
  int final_form = form;
  WordFormBuffers buffers{stem, capacity, attachment, capacity, particle, capacity};
  GenerateWordForm(type, &final_form, &mark, options, modal, buffers, data_byte);

  CombineParticles(ParticleSources{stem, type, options, nullptr, 0, particle, false},
                   particle, capacity, final_form);
  ChooseParticleByFinal(stem, particle, capacity);
  ChooseParticleForm(stem, particle, capacity);

  ResetOutputText();
  AppendOutputText(stem, mode);
  AppendOutputText(attachment, mode);
  AppendOutputText(particle, -1);
  if (OutputTextLength() > static_cast<int32_t>(kOutputTextLimit) ||
      std::strlen(OutputText()) != static_cast<size_t>(OutputTextLength()))
    __builtin_trap();

  char whole[kWordTextSize];
  std::memcpy(whole, stem, std::strlen(stem) + 1);
  AttachWordText(whole, sizeof whole, attachment);
  KoreanInflection inflection{type,  form,  0,        static_cast<int32_t>(options),
                              modal, whole, data_byte};
  InflectKoreanWord(&inflection);
  return 0;
}
