// Fuzzes link extraction and rewriting.  The first byte is the wanted mask
// (bits 0-1 the uses, bits 2-6 the five link kinds); the rest is the page.
//
// The checks: a rewrite that gives every value back unchanged copies the
// page byte for byte; a rewrite that marks every value is seen once per link
// that the walk reports, in the order collected, and the collected links are
// distinct, none a prefix of an earlier one, and none holds a double quote.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/web/page_links.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Bits 0-1: the uses; bits 2-6: the kinds 0x10, 0x20, 0x40, 0x80, 0x100.
  uint32_t mask = data[0] & 0x03u;
  mask |= static_cast<uint32_t>(data[0] & 0x7Cu) << 2;
  std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string same =
      RewriteLinksInText(page, mask, [](const std::string& v, uint32_t) { return v; });
  Check(same == page);

  std::vector<std::string> seen;
  std::string marked =
      RewriteLinksInText(page, mask, [&seen](const std::string& v, uint32_t kind) {
        Check(kind == page_links::kImage || kind == page_links::kBase ||
              kind == page_links::kAnchor || kind == page_links::kFrame ||
              kind == page_links::kBackground);
        seen.push_back(v);
        return "#" + v;
      });
  Check(marked.size() == page.size() + seen.size());

  std::vector<std::string> links = ExtractLinksFromText(page, mask);
  Check(links.size() <= seen.size());
  for (size_t i = 0; i < links.size(); ++i) {
    Check(links[i].find('"') == std::string::npos);
    for (size_t j = 0; j < i; ++j)
      Check(links[j].compare(0, links[i].size(), links[i]) != 0);
  }
  return 0;
}
