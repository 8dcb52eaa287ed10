// Fuzzes the page text library.  The first byte selects the options: bits
// 0-2 the scanner options A, B, C, bit 3 page-kind detection off, bits 4-7
// the chunk size the page is fed in (1 to 16, times 61).  The rest is the page.
//
// Each filled queue is re-broken into sentences and read back; each sentence
// goes through the inline tags and back unchanged.  The checks: segments fit
// the reader's buffer, the queue never holds much more than its limit, and a
// sentence restored at its own positions keeps every byte of its text and
// tags, and one restored into a shorter translation keeps every tag.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/web/html_tags.h"
#include "client/web/inline_tags.h"
#include "client/web/page_scanner.h"
#include "client/web/page_splitter.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadQueue(SegmentQueue* queue) {
  std::vector<char> work(queue->lines.begin(), queue->lines.end());
  work.resize(std::max<size_t>(65536, work.size() * 4 + 16), '\0');
  int32_t length = 0;
  int32_t result =
      vorn_split::SplitSentences(work.data(), static_cast<int32_t>(work.size()), &length);
  Check(result == 0 || result == 1 || result < 0);
  ReplaceQueueLines(queue, result < 0 ? std::string() : std::string(work.data()));
  std::string segment;
  SegmentKind kind;
  while (GetNextSegment(queue, 1024, &segment, &kind)) {
    Check(segment.size() <= 1023);
    std::string plain;
    InlineTagTable table;
    SentenceMarkup markup;
    if (ExtractInlineTags(segment, &plain, &table, &markup) != inline_tags::kOk) continue;
    Check(table.count <= inline_tags::kMaxEntries);
    uint8_t segments[inline_tags::kSegmentTableBytes];
    InlineTagsToSegments(table, plain, segments);
    Check(ReadInlineTagPositions(segments, &table));
    std::string restored = RestoreInlineTags(plain, table, markup);
    std::string expected = RemoveGroupMarks(segment);
    std::sort(restored.begin(), restored.end());
    std::sort(expected.begin(), expected.end());
    Check(restored == expected);
    // A translation that kept a third of the sentence, read at the sentence's
    // own positions: every tag still comes back.
    size_t tag_bytes = markup.lead.size() + markup.trail.size();
    for (int32_t i = 0; i < table.count; ++i) {
      tag_bytes += InlineTagOpening(table, i).size() + InlineTagClosing(table, i).size();
    }
    std::string shorter =
        RestoreInlineTags(plain.substr(0, plain.size() / 3), table, markup);
    Check(shorter.size() >= tag_bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t options_byte = data[0];
  std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t chunk = static_cast<size_t>((options_byte >> 4) + 1) * 61;

  SegmentOptions options;
  InitSegmentOptions(&options);
  options.detect_page_kind = (options_byte & 8) ? 0 : 1;
  auto scanner = NewPageScanner(&options);
  auto queue = NewSegmentQueue(&options);
  SetPageScanOptions(scanner.get(), options_byte & 7, "http://x/");
  vorn_split::SplitSentences(nullptr, 0, nullptr);

  auto drain = [&] {
    while (SegmentPageText(scanner.get(), queue.get()) == 1) {
      Check(queue->lines.size() <= page_scan::kHeldLimit + 4096);
      Check(queue->markup.size() <= page_scan::kHeldLimit + 4096);
      queue->markup.clear();
      ReadQueue(queue.get());
    }
  };
  for (size_t i = 0; i < page.size(); i += chunk) {
    if (FeedPageScanner(scanner.get(), page.data() + i,
                        std::min(chunk, page.size() - i))) {
      drain();
    }
  }
  FeedPageScanner(scanner.get(), nullptr, 0);
  drain();
  Check(SegmentPageText(scanner.get(), queue.get()) == 0);
  return 0;
}
