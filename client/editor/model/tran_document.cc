/*
 * Writes a store's sentences to a translation document file and reads them back, with the blocks
 * in the file's fixed order: the two settings records, then the work file's chunk index and chunk
 * text, then one record per sentence. Saving reads each sentence's extra data and packed spans
 * from the store, re-packs spans for sentences flagged as changed, and renumbers word lists as it
 * goes. Loading reads the front blocks first but holds them in a Blocks value, inserts each
 * sentence after |at|, and applies the blocks to the work file only when every sentence has come
 * in. If any step fails, the inserted sentences are deleted again. CheckTranDocument runs the same
 * load into a throwaway store.
 */
#include "client/editor/model/tran_document.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "client/editor/model/editor_status.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/tran_doc_file.h"
#include "client/editor/model/work_file.h"
#include "platform/little_endian.h"

namespace {

// Lets the Handle free the TranDocFile on every early return, so no path below has to call
// DeleteTranDocFile itself.
struct HandleCloser {
  void operator()(TranDocFile* file) const { DeleteTranDocFile(file); }
};
using Handle = std::unique_ptr<TranDocFile, HandleCloser>;

// A failed write with no recorded status still gives a nonzero failure (kWriteFailed), so callers
// never mistake it for success.
int StatusOf(const TranDocFile* file) {
  return file->status != 0 ? file->status : editor_status::kWriteFailed;
}

// The CP949 text of a side; empty for a side that is not there.
std::string SideText(TextStore* store, uint32_t n, uint16_t side) {
  CellString cells;
  if (store->GetSentenceCells(n, &cells, side) < 0) return std::string();
  return cells.CellStringToText();
}

}  // namespace

int SaveTranDocument(const char* path, TextStore* store, MarkedSpanList* spans,
                     uint8_t mode, const TranDocSettings& settings, int* spansDropped,
                     uint32_t first, uint32_t last) {
  // The count is cleared before any early return, so it is never left stale on failure.
  if (spansDropped) *spansDropped = 0;
  Handle file(NewTranDocFile());
  if (!file) return editor_status::kNoMemory;
  if (!TranDocCreate(file.get(), path)) return StatusOf(file.get());
  WorkFile* work = store->workFile();
  // The index buffer is chunkCount times the entry size, matching what WorkFileStoreChunkIndex
  // fills; it is empty when no work file is attached.
  std::vector<uint8_t> index(work ? static_cast<size_t>(WorkFileChunkIndexSize(work))
                                  : 0);
  if (work) WorkFileStoreChunkIndex(work, index.data());
  // With no pool bytes, an empty literal is passed, so the write gets a non-null pointer with a
  // zero length.
  const char* pool = work && work->pool.bytes ? work->pool.bytes : "";
  const uint32_t pool_size = work ? static_cast<uint32_t>(work->pool.length) : 0;
  if (!TranDocWriteTranSettings(file.get(), settings.translation.data(),
                                static_cast<uint32_t>(settings.translation.size())) ||
      !TranDocWriteDictSettings(file.get(), settings.dictionary.data(),
                                static_cast<uint32_t>(settings.dictionary.size())) ||
      !TranDocWriteChunkIndex(file.get(), index.data(),
                              static_cast<uint32_t>(index.size())) ||
      !TranDocWriteChunkText(file.get(), pool, pool_size)) {
    return StatusOf(file.get());
  }
  // Both buffers are allocated once at their block maximums and reused by every sentence.
  std::vector<uint8_t> data(tran_doc::kMaxDataBlock);
  std::vector<uint8_t> packed(tran_doc::kMaxSpansBlock);
  uint16_t lists = 0;
  // Sentences are numbered from 1. With the defaults and 5 sentences, first 0 becomes 1 and last
  // becomes 5, so sentences 1 to 5 are saved.
  last = std::min(last, store->GetSentenceCount());
  for (uint32_t n = std::max<uint32_t>(first, 1); n <= last; ++n) {
    uint16_t work_value = 0;
    // The lengths are reset on each pass because ReadSentenceExtra overwrites them with the
    // lengths it actually read.
    uint32_t data_length = static_cast<uint32_t>(data.size());
    uint32_t spans_length = static_cast<uint32_t>(packed.size());
    const int16_t extra = store->ReadSentenceExtra(
        n, &work_value, data.data(), &data_length, packed.data(), &spans_length);
    if (extra < 0) return extra;
    // A result of zero means nothing extra is stored, so neither stale buffer contents nor lengths
    // are written.
    if (extra == 0) data_length = spans_length = 0;
    SentenceInfo info;
    store->GetSentenceInfo(n, &info);
    if ((info.flags & kSentenceChanged) && spans != nullptr) {
      uint16_t size = 0;
      const int saved = spans->SaveSentence(n, &size, packed.data(),
                                            static_cast<uint32_t>(packed.size()));
      if (saved < 0 && spansDropped) ++*spansDropped;
      // A kSpanLimit result still writes the |size| bytes that were packed, and the sentence
      // counts as dropped. Any other failure writes no spans.
      spans_length = saved == 0 || saved == editor_status::kSpanLimit ? size : 0;
    }
    // A nonzero list field at offset 4 is replaced by a running count, so the first such sentence
    // gets 1, the next 2, and so on, whatever it held before.
    if (spans_length >= kPackedHeadBytes &&
        little_endian::LoadI16(packed.data() + 4) != 0) {
      little_endian::StoreI16(packed.data() + 4, static_cast<int16_t>(++lists));
    }
    const std::string source = SideText(store, n, 0);
    const std::string translation = SideText(store, n, 1);
    if (!TranDocWriteSentence(file.get(), work_value, source.c_str(), translation.c_str(),
                              info, data.data(), data_length, packed.data(),
                              spans_length)) {
      return StatusOf(file.get());
    }
  }
  uint16_t head = kNoChunk;
  uint16_t tail = kNoChunk;
  if (work) WorkFileGetHeadTail(work, &head, &tail);
  TranDocSetHeaderInfo(file.get(), mode, head, tail);
  // The header is rewritten only after every block and sentence is in, so it records the mode and
  // the head and tail chunks.
  if (!TranDocRewriteHeader(file.get())) return StatusOf(file.get());
  return 0;
}

namespace {

// The blocks in front of the sentences, read before any sentence and put
// into the work file only once every sentence has come in, so that a file
// that fails half way leaves the window's page markup as it was.
struct Blocks {
  std::vector<uint8_t> index;
  std::vector<char> text;
  uint16_t head = kNoChunk;
  uint16_t tail = kNoChunk;
};

int ReadBlocks(TranDocFile* file, bool withChunks, TranDocSettings* settings,
               Blocks* blocks) {
  // The strings are sized from the header's section sizes, so each read fills its record exactly.
  std::string translation(file->header.sections[tran_doc::kTranSettings].size, '\0');
  std::string dictionary(file->header.sections[tran_doc::kDictSettings].size, '\0');
  if (TranDocReadTranSettings(file, translation.data(),
                              static_cast<uint32_t>(translation.size())) < 0 ||
      TranDocReadDictSettings(file, dictionary.data(),
                              static_cast<uint32_t>(dictionary.size())) < 0) {
    return editor_status::kReadFailed;
  }
  if (settings) {
    settings->translation = std::move(translation);
    settings->dictionary = std::move(dictionary);
  }
  // Without a work file the chunk blocks are not read and |blocks| keeps its empty defaults.
  if (!withChunks) return 0;
  blocks->index.resize(TranDocChunkIndexSize(file));
  blocks->text.resize(TranDocChunkTextSize(file));
  if (TranDocReadChunkIndex(file, blocks->index.data(),
                            static_cast<uint32_t>(blocks->index.size())) < 0 ||
      TranDocReadChunkText(file, blocks->text.data(),
                           static_cast<uint32_t>(blocks->text.size())) < 0 ||
      blocks->text.size() > INT32_MAX) {
    return editor_status::kReadFailed;
  }
  TranDocGetHeaderInfo(file, &blocks->head, &blocks->tail);
  return 0;
}

// Replaces the work file's chunk index and pool text with the saved ones, then sets head and tail.
// It is called only after every sentence loaded.
int ApplyBlocks(const Blocks& blocks, WorkFile* work) {
  if (!WorkFileLoadChunkIndex(work, blocks.index.data(),
                              static_cast<uint32_t>(blocks.index.size())) ||
      !WorkFileLoadChunkText(work, blocks.text.data(),
                             static_cast<int32_t>(blocks.text.size()))) {
    return editor_status::kReadFailed;
  }
  WorkFileSetHeadTail(work, blocks.head, blocks.tail);
  return 0;
}

}  // namespace

int LoadTranDocument(const char* path, TextStore* store, MarkedSpanList* spans,
                     uint32_t at, uint8_t* mode, TranDocSettings* settings) {
  // |at| may equal the count, which appends after the last sentence.
  if (at > store->GetSentenceCount()) return editor_status::kBadArgument;
  Handle file(NewTranDocFile());
  std::unique_ptr<TranDocSentence> record(new (std::nothrow) TranDocSentence);
  if (!file || !record) return editor_status::kNoMemory;
  if (!TranDocOpen(file.get(), path)) return file->status;
  // The mode is read now but handed to the caller only on success.
  const uint8_t file_mode = TranDocGetHeaderInfo(file.get(), nullptr, nullptr);
  WorkFile* work = store->workFile();
  TranDocSettings read_settings;
  Blocks blocks;
  const int read_blocks =
      ReadBlocks(file.get(), work != nullptr, &read_settings, &blocks);
  if (read_blocks < 0) return read_blocks;
  uint32_t read = 0;
  int failure = 0;
  while (TranDocReadSentence(file.get(), record.get())) {
    // With at = 3, the first record becomes sentence 4, inserted after sentence 3.
    const uint32_t n = at + read + 1;
    CellString source(0, kCellFlagsMask);
    CellString translation(0, kCellFlagsMask);
    if (source.SetCellStringText(record->source) < 0 ||
        translation.SetCellStringText(record->translation) < 0) {
      failure = editor_status::kReadFailed;
      break;
    }
    const int16_t inserted = store->InsertSentencePair(
        n - 1, source, translation, &record->info, record->workValue, 0);
    if (inserted < 0) {
      failure = inserted;
      break;
    }
    // |read| counts the insertion at once, so a later span or extra failure still removes this
    // sentence.
    ++read;
    if (spans != nullptr &&
        spans->LoadSentence(n, record->spansLength, record->spans) < 0) {
      failure = editor_status::kReadFailed;
      break;
    }
    const int16_t extra =
        store->WriteSentenceExtra(n, record->workValue, record->data, record->dataLength,
                                  record->spans, record->spansLength);
    if (extra < 0) {
      failure = extra;
      break;
    }
  }
  // A zero status means the loop ended at the end of the file. A nonzero status means reading
  // stopped on an error.
  if (failure == 0 && file->status != 0) failure = file->status;
  if (failure == 0 && work != nullptr) failure = ApplyBlocks(blocks, work);
  if (failure != 0) {
    // Deletion runs from the highest number down. With at = 3 and read = 2, sentence 5 goes first,
    // then 4.
    for (uint32_t n = at + read; n > at; --n) store->DeleteSentence(n);
    return failure;
  }
  if (mode) *mode = file_mode;
  if (settings) *settings = std::move(read_settings);
  return static_cast<int>(read);
}

// The store and span list are owned here and freed on return, so only the count or the failure
// status remains.
int CheckTranDocument(const char* path, uint16_t flags) {
  auto store = std::make_unique<TextStore>(flags);
  auto spans = std::make_unique<MarkedSpanList>(store.get(), flags);
  store->AttachSpanList(spans.get());
  return LoadTranDocument(path, store.get(), spans.get(), 0, nullptr, nullptr);
}
