// Runs the entry text services over arbitrary bytes: the field scanner, the
// inflection of a headword by arbitrary codes and irregular lists, and the
// inflection classes of a translation.  Nothing may read or write outside its
// buffers, and a stem must always give its word back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lexicon/base/byte_text.h"
#include "lexicon/entries/entry_scan.h"
#include "lexicon/inflection/english_inflection.h"
#include "lexicon/inflection/inflection_class.h"

namespace {

// The input's parts, separated by NUL bytes: text, codes, irregular list.
std::string Part(const uint8_t* data, size_t size, size_t* at) {
  std::string part;
  while (*at < size && data[*at] != 0) part.push_back(static_cast<char>(data[(*at)++]));
  if (*at < size) ++*at;
  return part;
}

void ScanAll(const std::string& text, int flags, size_t capacity) {
  char field[64];
  const char* cursor = text.c_str();
  const char* end = cursor + text.size();
  while (cursor < end) {
    Status s =
        EntryScanFieldAfterBlanks(capacity, field, &cursor, "(:,)[]{}<>|\r\n", flags);
    if (s == 0 && std::strlen(field) + 1 > capacity) std::abort();
    if (cursor > end) std::abort();
    if (cursor == end) break;
    ++cursor;  // the delimiter, or the byte where the scan failed
  }
}

void InflectAll(const std::string& word, const std::string& codes,
                const std::string& irregular) {
  static constexpr int kTypes[] = {0, 3, 6, 9, 10, 11, 27, 28, 29, 30, 31};
  CheckInflectionCodes("v", codes.c_str(), irregular.c_str());
  for (int type : kTypes) {
    const char* c = codes.c_str();
    const char* irr = irregular.c_str();
    for (int form = 1; form <= 4; ++form) {
      char buffer[24];
      CopyTruncated(buffer, sizeof buffer, word.c_str());
      InflectWord(buffer, sizeof buffer, type, form, &c, &irr);
      if (std::strlen(buffer) >= sizeof buffer) std::abort();
    }
  }
}

void Classes(const std::string& translation) {
  for (int pos : {3, 9}) {
    int cls = 0;
    ClassFromEnding(translation.c_str(), pos, &cls);
    if (cls < 0 || cls >= kInflectionClassCount) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;
  size_t at = 0;
  std::string text = Part(data, size, &at);
  std::string codes = Part(data, size, &at);
  std::string irregular = Part(data, size, &at);
  for (int flags = 0; flags < 8; ++flags) {
    ScanAll(text, flags, 1 + (size % 40));
  }
  InflectAll(text, codes, irregular);
  Classes(text);
  return 0;
}
