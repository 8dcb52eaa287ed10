// Fuzzes the sentence splitter.  The first byte selects the options: bit 0
// the claim switch, bit 1 a reset of the statistics first, bits 2-7 the
// capacity of the buffer (0 gives room for the text and more, otherwise the
// text may be cut by a smaller buffer, its NUL included).  The rest is text.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/text/claim_line.h"
#include "engine/text/sentence_split.h"
#include "lexicon/base/status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t options = data[0];
  const char* text = reinterpret_cast<const char*>(data + 1);
  size_t length = size - 1;

  SetClaimSwitch((options & 1) != 0);
  if (options & 2) SplitSentences(nullptr, 0, nullptr);

  size_t selector = options >> 2;
  size_t capacity = selector == 0 ? length * 3 + 16 : selector * 97;
  std::vector<char> buffer(capacity, '\0');
  std::memcpy(buffer.data(), text, std::min(length, capacity));

  int32_t out_length = -1;
  int32_t result =
      SplitSentences(buffer.data(), static_cast<int32_t>(capacity), &out_length);
  if (result != 0 && result != 1 && result != status::kNoMemory) std::abort();
  if (out_length < 0 || static_cast<size_t>(out_length) > capacity) std::abort();
  if (out_length > 0) {
    // The output ends with its NUL at out_length - 1 and holds whole lines.
    if (buffer[out_length - 1] != '\0') std::abort();
    if (std::strlen(buffer.data()) != static_cast<size_t>(out_length - 1)) std::abort();
    if (out_length > 1 && buffer[out_length - 2] != '\n') std::abort();
  }
  return 0;
}
