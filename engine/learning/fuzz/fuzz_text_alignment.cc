// Fuzzes the alignment of a stored text with an edited one and the edit
// script of the stored text's spans.  The first byte selects the family (bit
// 0) and the span width (bits 1-3); the rest is the stored text and the edited
// text, split at the first NUL.  The stored text's spans are cut from it at
// every blank, or at every few bytes.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/learning/text_alignment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t options = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t cut = rest.find('\0');
  std::string stored = rest.substr(0, cut);
  std::string edited = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
  if (stored.size() > 2000 || edited.size() > 2000) return 0;
  edited = edited.substr(0, edited.find('\0'));
  TokenFamily family = (options & 1) != 0 ? TokenFamily::kOutput : TokenFamily::kSource;

  auto a = std::make_unique<TextAlignment>();
  if (AlignTexts(stored.c_str(), edited.c_str(), family, a.get()) != 0) return 0;
  if (a->block_count < 0 || a->block_count > kMaxAlignBlocks) std::abort();
  if (a->differences < 0 || a->differences > a->block_count) std::abort();
  // A matched block is matched on both sides (the blanks between its tokens
  // may differ); every block lies in its text.
  for (int32_t b = 0; b < a->block_count; ++b) {
    const AlignBlock& s = a->stored_blocks[b];
    const AlignBlock& e = a->edited_blocks[b];
    if (s.start < 0 || s.length < 0 || s.start + s.length > a->stored_length)
      std::abort();
    if (e.start < 0 || e.length < 0 || e.start + e.length > a->edited_length)
      std::abort();
    if ((s.kind == kBlockMatched) != (e.kind == kBlockMatched)) std::abort();
  }

  int32_t width = (options >> 1) & 7;
  std::vector<TextSpan> spans;
  size_t i = 0;
  while (i < stored.size() && spans.size() < kMaxEditRecords) {
    size_t start = i;
    if (width == 0) {
      while (i < stored.size() && stored[i] != ' ') ++i;
    } else {
      i += width;
      if (i > stored.size()) i = stored.size();
    }
    spans.push_back({static_cast<int16_t>(start), static_cast<int16_t>(i - start)});
    while (i < stored.size() && stored[i] == ' ') ++i;
  }
  std::vector<EditRecord> records(kMaxEditRecords);
  int32_t n = BuildEditScript(*a, spans.data(), static_cast<int32_t>(spans.size()),
                              records.data());
  if (n < 0 || n > kMaxEditRecords) std::abort();
  int32_t end = 0;
  for (int32_t k = 0; k < n; ++k) {
    const EditRecord& r = records[k];
    if (r.operation < kEditKept || r.operation > kEditInserted) std::abort();
    if (r.new_start < 0 || r.new_length < 0 ||
        r.new_start + r.new_length > a->edited_length)
      std::abort();
    // The new spans follow one another through the edited text.
    if (r.operation != kEditDeleted && r.new_length > 0) {
      if (r.new_start < end) std::abort();
      end = r.new_start + r.new_length;
    }
  }
  return 0;
}
