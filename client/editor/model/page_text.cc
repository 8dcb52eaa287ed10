#include "client/editor/model/page_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_buf.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/work_file.h"
#include "client/web/html_tags.h"
#include "client/web/inline_tags.h"
#include "client/web/page_scanner.h"
#include "client/web/page_splitter.h"

namespace page_text {
namespace {

// The longest segment read at once, so that a segment always fits a
// sentence side of the store (kMaxSideBytes), tags kept as text included; a
// longer one follows as a continuation, a sentence of its own.
constexpr size_t kSegmentBytes = std::min<size_t>(4096, kMaxSideBytes + 1);

std::string ChunkText(int status, const TextBuf& chunk) {
  if (status != 2 || chunk.bytes == nullptr) return {};
  return std::string(chunk.bytes, static_cast<size_t>(chunk.length));
}

// Re-breaks the queue's lines into one sentence a line; the lines stay as
// they are when the splitter cannot take them.
void SplitQueueLines(SegmentQueue* queue) {
  std::string sentences;
  if (vorn_split::SplitSentenceLines(
          std::string_view(queue->lines).substr(queue->read_position), &sentences))
    ReplaceQueueLines(queue, sentences);
}

class PageLoader {
 public:
  PageLoader(TextStore* store, MarkedSpanList* spans, WorkFile* work, uint32_t after)
      : store_(store), spans_(spans), work_(work), at_(after) {}

  // Whether the load has stopped at a limit of the store (its message
  // tells which): nothing more is read.
  bool stopped() const { return report_.message != 0; }

  void Queue(SegmentQueue* queue) {
    pending_ += queue->markup;
    queue->markup.clear();
    if (queue->read_position < queue->lines.size()) SplitQueueLines(queue);
    std::string segment;
    SegmentKind kind;
    while (report_.message == 0 &&
           GetNextSegment(queue, kSegmentBytes, &segment, &kind)) {
      while (!segment.empty() && (segment.back() == '\n' || segment.back() == '\r'))
        segment.pop_back();
      if (kind.kind >= segment_kind::kMarkup) {
        pending_ += RemoveGroupMarks(segment) + "\n";
        continue;
      }
      Sentence(segment, kind.flags);
    }
  }

  text_forms::LoadReport Finish(SegmentQueue* queue) {
    pending_ += queue->markup;
    queue->markup.clear();
    if (!pending_.empty()) {
      TextBuf tail;
      TextBufAppend(&tail, pending_.data(), static_cast<int32_t>(pending_.size()));
      WorkFileAppendTailChunk(work_, &tail);
    }
    if (report_.message == 0)
      report_.message =
          report_.read > 0 ? text_forms::kReadDone : text_forms::kNothingRead;
    return report_;
  }

 private:
  // The markup gathered since the last sentence starts a new batch.
  void StartBatch() {
    if (pending_.empty() && chunks_ > 0) return;
    TextBuf chunk;
    TextBufAppend(&chunk, pending_.data(), static_cast<int32_t>(pending_.size()));
    const int number = WorkFileAppendChunk(work_, &chunk);
    value_ = number >= 0 ? static_cast<uint16_t>(number) : kNoChunk;
    ++chunks_;
    pending_.clear();
  }

  void Sentence(const std::string& segment, uint16_t flags) {
    std::string plain;
    InlineTagTable table;
    SentenceMarkup markup;
    std::vector<InlineTag> tags;
    bool whole = ExtractInlineTags(segment, &plain, &table, &markup) != inline_tags::kOk;
    for (int i = 0; !whole && i < table.count; ++i) {
      const InlineTagEntry& e = table.entries[i];
      // A tag that encloses no text has no cells to stand on: the sentence
      // then keeps its tags as text, so that none is lost.
      if (e.close < e.open || e.open < 0) {
        whole = true;
        break;
      }
      tags.push_back({static_cast<uint32_t>(e.open), static_cast<uint32_t>(e.close) + 1,
                      table.text + e.text_offset});
    }
    CellString cells(0, store_->cellFlags());
    if (!whole && spans_->LoadHtmlSentence(plain.c_str(), tags.data(),
                                           static_cast<int>(tags.size()), &cells) < 0) {
      // More tags than spans can hold: they all stay in the text.
      cells = CellString(0, store_->cellFlags());
      whole = true;
    }
    if (whole) {
      tags.clear();
      cells.SetCellStringText(RemoveGroupMarks(segment).c_str());
    } else {
      pending_ += markup.lead;
    }
    StartBatch();
    if (store_->maxSentences() != 0 &&
        store_->GetSentenceCount() >= store_->maxSentences()) {
      report_.message = text_forms::kTooManySentences;
      return;
    }
    CellString empty(0, store_->cellFlags());
    SentenceInfo info;
    info.flags = flags;
    if (store_->InsertSentencePair(at_, cells, empty, &info, value_, 0) < 0) {
      report_.message = text_forms::kEditorLimit;
      return;
    }
    ++at_;
    ++report_.read;
    if (!tags.empty() && spans_->wordList() != 0)
      store_->SetSentenceWordList(at_, spans_->wordList());
    if (!whole) pending_ += markup.trail;
  }

  TextStore* store_;
  MarkedSpanList* spans_;
  WorkFile* work_;
  uint32_t at_;
  std::string pending_;
  int chunks_ = 0;
  uint16_t value_ = kNoChunk;
  text_forms::LoadReport report_;
};

uint16_t WorkValue(TextStore& store, uint32_t n) {
  uint16_t value = kNoChunk;
  if (store.ReadSentenceExtra(n, &value, nullptr, nullptr, nullptr, nullptr) != 1)
    return kNoChunk;
  return value;
}

}  // namespace

std::string SentenceWithTags(TextStore& store, MarkedSpanList* spans, uint32_t n,
                             uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return {};
  std::string text = cells.CellStringToText();
  InlineTag tags[kMaxSpans];
  const int count = spans ? spans->CollectHtmlTags(n, side, tags, kMaxSpans) : 0;
  // Untranslated passages (entities, code) stand between group marks in the
  // sentence; the page has them bare.
  if (count <= 0) return RemoveGroupMarks(text);
  InlineTagTable table;
  std::memset(&table, 0, sizeof table);
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    const size_t length = std::strlen(tags[i].text) + 1;
    if (used + length > sizeof table.text || tags[i].end <= tags[i].first) continue;
    std::memcpy(table.text + used, tags[i].text, length);
    table.entries[table.count++] = {static_cast<int16_t>(tags[i].first),
                                    static_cast<int16_t>(tags[i].end - 1),
                                    static_cast<int16_t>(used), 0};
    used += length;
  }
  return RestoreInlineTags(text, table, SentenceMarkup());
}

PageLoad LoadHtmlPage(TextStore* store, MarkedSpanList* spans, WorkFile* work,
                      std::string_view bytes, uint32_t after) {
  PageLoad load;
  SegmentOptions options;
  InitSegmentOptions(&options);
  // The page's kind and charset are decided from its first bytes.
  options.detect_page_kind = 1;
  std::unique_ptr<PageScanner> scanner = NewPageScanner(&options);
  std::unique_ptr<SegmentQueue> queue = NewSegmentQueue(&options);
  // Inline formatting stays in the sentences (as spans), so that writing
  // the page back loses none of its tags.
  SetPageScanOptions(scanner.get(),
                     page_scan::kOptionA | page_scan::kOptionB | page_scan::kOptionC,
                     nullptr);
  FeedPageScanner(scanner.get(), bytes.data(), bytes.size());
  FeedPageScanner(scanner.get(), nullptr, 0);
  if (!IsHtmlPage(*scanner) || work == nullptr || work->chunkIndex == nullptr)
    return load;
  load.page = true;
  PageLoader loader(store, spans, work, after);
  // Every pass reads the queue empty, so each byte of the page is split once;
  // a load stopped at a limit reads no further (the queue would stay full and
  // be split again and again).
  while (!loader.stopped() && SegmentPageText(scanner.get(), queue.get()) == 1)
    loader.Queue(queue.get());
  load.report = loader.Finish(queue.get());
  return load;
}

std::string PageHtmlText(TextStore& store, MarkedSpanList* spans, WorkFile* work,
                         uint16_t side) {
  std::string out;
  TextBuf chunk;
  if (work != nullptr) out += ChunkText(WorkFileGetHeadChunk(work, &chunk), chunk);
  uint16_t current = kNoChunk;
  const uint32_t count = store.GetSentenceCount();
  for (uint32_t n = 1; n <= count; ++n) {
    const uint16_t value = WorkValue(store, n);
    if (work != nullptr && value != kNoChunk && value != current) {
      out += ChunkText(WorkFileGetChunk(work, value, &chunk), chunk);
      current = value;
    }
    const uint16_t from = side == 1 && store.GetSentenceLength(n, 1) <= 0 ? 0 : side;
    out += SentenceWithTags(store, spans, n, from) + "\n";
  }
  if (work != nullptr) out += ChunkText(WorkFileGetTailChunk(work, &chunk), chunk);
  return out;
}

}  // namespace page_text
