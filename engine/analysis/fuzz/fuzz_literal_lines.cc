// Fuzzes the finder of spans kept as written.  Byte 0 is the number of
// segments already in the table (up to 40, so a full table comes too); the
// rest is the text, cut at its first NUL.  Every span appended must lie in
// the text, be kept untranslated, meet no other segment and respect the
// table's room.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/analysis/literal_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text.resize(std::min(text.size(), static_cast<size_t>(kMaxTextLength)));
  text.resize(std::strlen(text.c_str()));
  int32_t length = static_cast<int32_t>(text.size());

  SegmentTable table = {};
  int16_t given = static_cast<int16_t>(std::min<int>(data[0] % 41, kMaxSegmentCount));
  // The caller's segments: short spans spread over the text, one a byte.
  for (int16_t i = 0; i < given; ++i) {
    int16_t at = static_cast<int16_t>(length > 0 ? (i * 37) % length : 0);
    table.entries[i] = {5, at, at};
  }
  table.count = given;
  int32_t added = AddLiteralSegments(text.c_str(), &table);
  if (added < 0 || given + added != table.count || table.count > kMaxSegmentCount)
    std::abort();
  for (int16_t i = given; i < table.count; ++i) {
    const SegmentEntry& e = table.entries[i];
    if (e.kind != kUnitTypeNoTranslation || e.first < 0 || e.last < e.first ||
        e.last >= length)
      std::abort();
    for (int16_t j = 0; j < table.count; ++j)
      if (j != i && table.entries[j].first <= e.last && e.first <= table.entries[j].last)
        std::abort();
  }
  IsEntryDate(text.c_str(), length);
  return 0;
}
