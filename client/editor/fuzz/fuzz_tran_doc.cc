// Reads hostile translation document files into an editor's model.  Each is
// either refused with a status, the document as it was, or loaded whole; a
// loaded document then saves, and the saved file loads back to the same
// texts, sentence information and translation data.  When no sentence asks
// for its spans to be packed afresh, saving it again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/model/tran_doc_file.h"
#include "client/editor/model/tran_document.h"
#include "client/editor/model/work_file.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace {

// Both models are built with these flags, so the saved file is read back into the same kind of
// store as the first load.
constexpr uint16_t kFlags = kStoreBilingualHtml | kStorePairedSides;

struct Model : EditorModel {
  // A model whose work file could not be made traps at once, so later code can use work without
  // checking it.
  explicit Model(uint32_t number) : EditorModel(kFlags, number) {
    if (work == nullptr) __builtin_trap();
  }
};

// The fields compared after each load: both texts, the sentence information, the work value and
// the translation data. Marked spans are not part of the comparison.
struct Sentence {
  std::string source;
  std::string translation;
  uint16_t valueA = 0;
  uint16_t flags = 0;
  uint16_t workValue = 0;
  std::string data;
  bool operator==(const Sentence&) const = default;
};

// One 64 KiB buffer serves every sentence. The length is reset before each read because
// ReadSentenceExtra writes back how many bytes it filled, and any read that does not return 1
// traps.
std::vector<Sentence> Contents(TextStore* store) {
  std::vector<Sentence> sentences;
  std::vector<uint8_t> data(65536);
  for (uint32_t n = 1; n <= store->GetSentenceCount(); ++n) {
    Sentence s;
    CellString cells;
    store->GetSentenceCells(n, &cells, 0);
    s.source = cells.CellStringToText();
    store->GetSentenceCells(n, &cells, 1);
    s.translation = cells.CellStringToText();
    SentenceInfo info;
    store->GetSentenceInfo(n, &info);
    s.valueA = info.valueA;
    s.flags = info.flags;
    uint32_t length = static_cast<uint32_t>(data.size());
    if (store->ReadSentenceExtra(n, &s.workValue, data.data(), &length, nullptr,
                                 nullptr) != 1) {
      __builtin_trap();
    }
    s.data.assign(reinterpret_cast<char*>(data.data()), length);
    sentences.push_back(std::move(s));
  }
  return sentences;
}

// The raw reader alone: sections into buffers of their recorded sizes, then
// every record.
void ReadRaw(const std::string& path) {
  TranDocFile* file = NewTranDocFile();
  if (TranDocOpen(file, path.c_str())) {
    // Each buffer is one byte larger than the recorded section size. The same vector is reused for
    // the index.
    std::vector<uint8_t> block(TranDocChunkTextSize(file) + 1);
    TranDocReadChunkText(file, block.data(), static_cast<uint32_t>(block.size()));
    block.assign(TranDocChunkIndexSize(file) + 1, 0);
    TranDocReadChunkIndex(file, block.data(), static_cast<uint32_t>(block.size()));
    auto record = std::make_unique<TranDocSentence>();
    // One record object is reused until the reader reports no more records. The file object is
    // deleted whether or not the open succeeded.
    while (TranDocReadSentence(file, record.get())) {
    }
  }
  DeleteTranDocFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetWorkFileFolder(process_scratch::Folder("fuzz_tran_doc"));
    return true;
  }();
  (void)ready;
  const std::string input = process_scratch::Path("fuzz_tran_doc", "input.edp");
  const std::string first_save = process_scratch::Path("fuzz_tran_doc", "first.edp");
  const std::string second_save = process_scratch::Path("fuzz_tran_doc", "second.edp");
  if (!file_bytes::Write(input, data, size)) __builtin_trap();
  ReadRaw(input);

  // The first model holds one "keep" sentence before loading, so a refused load can be checked to
  // leave that document exactly as it was.
  Model first(1);
  CellString keep(0, kCellFlagsMask);
  keep.SetCellStringText("keep");
  if (first.store.InsertSentencePair(0, keep, keep, nullptr, 0, 0) != 0) __builtin_trap();
  const std::vector<Sentence> before = Contents(&first.store);
  uint8_t mode = 0;
  TranDocSettings settings;
  const int loaded =
      LoadTranDocument(input.c_str(), &first.store, &first.spans, 1, &mode, &settings);
  // A negative result means the file was refused. Anything else is taken to mean the whole file
  // was loaded.
  if (loaded < 0) {
    if (Contents(&first.store) != before) __builtin_trap();
    return 0;
  }
  const std::vector<Sentence> contents = Contents(&first.store);
  bool fresh_spans = false;
  // The byte comparison of the two saves runs only when no loaded sentence carries
  // kSentenceChanged.
  for (const Sentence& s : contents) fresh_spans |= (s.flags & kSentenceChanged) != 0;

  if (SaveTranDocument(first_save.c_str(), &first.store, &first.spans, mode, settings,
                       nullptr) != 0) {
    __builtin_trap();
  }
  Model second(2);
  uint8_t mode_back = 0;
  TranDocSettings settings_back;
  // The reload goes into a fresh model numbered 2, with 0 where the first load passed 1. It must
  // return one sentence per loaded sentence, equal contents, the same mode and both settings
  // strings.
  if (LoadTranDocument(first_save.c_str(), &second.store, &second.spans, 0, &mode_back,
                       &settings_back) != static_cast<int>(contents.size()) ||
      Contents(&second.store) != contents || mode_back != mode ||
      settings_back.translation != settings.translation ||
      settings_back.dictionary != settings.dictionary) {
    __builtin_trap();
  }
  if (SaveTranDocument(second_save.c_str(), &second.store, &second.spans, mode_back,
                       settings_back, nullptr) != 0) {
    __builtin_trap();
  }
  // With no changed sentence, the second save must match the first byte for byte.
  if (!fresh_spans) {
    std::string a;
    std::string b;
    if (!file_bytes::Read(first_save, &a) || !file_bytes::Read(second_save, &b) ||
        a != b) {
      __builtin_trap();
    }
  }
  return 0;
}
