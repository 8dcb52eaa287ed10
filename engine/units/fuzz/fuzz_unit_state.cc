// Feeds EngSetInfo arbitrary state records: each is either refused, leaving
// the state as it was, or taken over so that the word queries and GetInfo
// work on it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/control/engine_entry.h"

namespace {

bool g_ready = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready) {
    g_ready = EngInit(VELL_DATA_DIR) == 0;
    if (!g_ready) __builtin_trap();
  }
  uint8_t table[200] = {};
  char output[64];
  if (EngTranslateSimple(0, "A text (with two words) in it.", nullptr, sizeof output,
                         output, table, nullptr) < 0) {
    __builtin_trap();
  }
  std::vector<uint8_t> before(kMaxUnitInfo);
  uint8_t source[200];
  uint8_t target[200];
  Status before_length = EngGetInfo(before.data(), kMaxUnitInfo, source, target);

  std::vector<uint8_t> record(data, data + size);
  uint8_t no_segments[200] = {};
  Status s = EngSetInfo("", "", record.data(), static_cast<int32_t>(record.size()),
                        no_segments, nullptr);
  std::vector<uint8_t> after(kMaxUnitInfo);
  Status after_length = EngGetInfo(after.data(), kMaxUnitInfo, source, target);
  if (s < 0) {
    // A refused record changes nothing.
    if (after_length != before_length ||
        std::memcmp(before.data(), after.data(), before_length) != 0) {
      __builtin_trap();
    }
    return 0;
  }
  int16_t spans[kEquivSpanValues];
  for (int32_t position = 0; position < 8; ++position) {
    EngGetEquiv(0, position, spans);
    EngGetEquiv(1, position, spans);
  }
  char text[4096];
  EngGetTrnTxt(sizeof text, text);
  int32_t word_size = sizeof text;
  EngGetWord(0, &word_size, text, 0);
  EngSetTran(0);
  return 0;
}
