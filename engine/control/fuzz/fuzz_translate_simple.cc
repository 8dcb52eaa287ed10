// Feeds EngTranslateSimple arbitrary texts, unit types, segment tables and
// output sizes, then carries the state out and back in.
//
// Input: byte 0 the unit type, byte 1 the output size / 8, byte 2 the number
// of segments (any value up to 255, so counts beyond 32 come too), then 5
// bytes per segment (kind, first and last as little-endian i16 without the
// kind's high byte), then the text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "platform/little_endian.h"

namespace {

bool g_ready = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready) {
    g_ready = EngInit(VELL_DATA_DIR) == 0;
    if (!g_ready) __builtin_trap();
  }
  if (size < 3) return 0;
  int32_t unit_type = data[0] % 16;
  int32_t output_size = data[1] * 8 + 1;
  int32_t segments = data[2];
  size_t at = 3;
  // A segment table block: count, then kind, first and last per segment.
  uint8_t table[200] = {};
  little_endian::StoreI16(table, static_cast<int16_t>(segments));
  for (int32_t i = 0; i < segments; ++i) {
    if (at + 5 > size) return 0;
    if (i < 33) {
      little_endian::StoreI16(table + 2 + 6 * i, data[at]);
      table[4 + 6 * i] = data[at + 1];
      table[5 + 6 * i] = data[at + 2];
      table[6 + 6 * i] = data[at + 3];
      table[7 + 6 * i] = data[at + 4];
    }
    at += 5;
  }
  std::string text(reinterpret_cast<const char*>(data + at), size - at);
  std::vector<char> output(output_size);
  uint8_t target[200] = {};
  Status s = EngTranslateSimple(unit_type, text.c_str(), nullptr, output_size,
                                output.data(), table, target);
  if (s < 0) return 0;
  if (std::memchr(output.data(), '\0', output.size()) == nullptr) __builtin_trap();

  // The state goes out and comes back unchanged.
  std::vector<uint8_t> record(kMaxUnitInfo);
  uint8_t source_out[200];
  uint8_t target_out[200];
  Status length = EngGetInfo(record.data(), kMaxUnitInfo, source_out, target_out);
  if (length < 0) __builtin_trap();
  uint8_t no_segments[200] = {};
  if (EngSetInfo(text.c_str(), output.data(), record.data(), length, no_segments,
                 nullptr) < 0) {
    __builtin_trap();
  }
  std::vector<uint8_t> again(kMaxUnitInfo);
  Status length2 = EngGetInfo(again.data(), kMaxUnitInfo, source_out, target_out);
  if (length2 != length || std::memcmp(record.data(), again.data(), length) != 0) {
    __builtin_trap();
  }
  return 0;
}
