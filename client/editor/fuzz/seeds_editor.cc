// Seeds of the editor's fuzz targets.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/editor/fuzz/tran_doc_records.h"
#include "client/editor/fuzz/work_file_fuzz_input.h"
#include "client/editor/model/cell_string.h"
#include "client/editor/model/editor_model.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_buf.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/tran_doc_file.h"
#include "client/editor/model/tran_document.h"
#include "client/editor/model/work_file.h"
#include "client/fuzz/seeds.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"
#include "platform/little_endian.h"
#include "platform/process_scratch.h"
#include "platform/text_encoding.h"

namespace client_seeds {

bool WriteWorkFiles(const std::filesystem::path& folder) {
  const std::vector<work_file_fuzz::Chunk> chunks = {{0, 6}, {6, 3}, {9, 4}};
  bool ok = fuzz_seeds::Write(folder / "three_chunks",
                              work_file_fuzz::JoinInput(chunks, 0, 2, "<html><p></p>",
                                                        {{"data", "spans"}, {"", "s"}}));
  ok &=
      fuzz_seeds::Write(folder / "bad_chunk",
                        work_file_fuzz::JoinInput({{5, 100}}, 0, 0, "abc", {{"x", ""}}));
  return ok;
}

namespace {

constexpr uint16_t kPageFlags = kStoreBilingualHtml | kStorePairedSides;

const TranDocSettings kDocSettings = {std::string("MODE\0record", 11), "DICT list"};

CellString Cells(const std::string& text) {
  CellString cells(0, kCellFlagsMask);
  cells.SetCellStringText(text.c_str());
  return cells;
}

bool AppendChunk(WorkFile* work, const std::string& text, bool tail) {
  TextBuf buf;
  if (!TextBufAppend(&buf, text.data(), static_cast<int32_t>(text.size()))) return false;
  if (tail) {
    WorkFileAppendTailChunk(work, &buf);
    return true;
  }
  const int chunk = WorkFileAppendChunk(work, &buf);
  return chunk >= 0 || chunk == kHeadChunkAppended;
}

// A page read into the editor and translated: markup chunks around the
// sentences, a sentence whose link tag became a span with a word (its
// translation's span table packed with it), a plain one, both with
// translation data, and an untranslated one.
bool BuildPage(EditorModel* m) {
  bool ok = m->work != nullptr && AppendChunk(m->work, "<html><body><p>", false) &&
            AppendChunk(m->work, "</p><p>", false) &&
            AppendChunk(m->work, "</p></body></html>", true);
  const InlineTag tags[] = {{6, 10, "<a href=\"x.htm\">\t</a>"}};
  CellString source(0, kCellFlagsMask);
  ok = ok && m->spans.LoadHtmlSentence("Click here now.", tags, 1, &source) == 0;
  SentenceInfo linked{3, 0x0003};
  ok = ok && m->store.InsertSentencePair(
                 0, source, Cells(text_encoding::Cp949("지금 여기를 클릭하세요.")),
                 &linked, kNoChunk, m->spans.wordList()) == 0;
  const std::string data1(300, 'd');
  ok = ok && m->store.WriteSentenceExtra(1, kNoChunk, data1.data(), 300, nullptr, 0) == 1;
  // The server's table for the translation: span 1 is bytes 5 to 10.
  const uint16_t table[] = {1, 4, 5, 10};
  uint16_t size = 0;
  std::vector<uint8_t> packed(kMaxPackedBytes);
  ok = ok && m->spans.CollectSpans(1) == 1 &&
       m->spans.LoadSpanTable(1, table, &size, packed.data(), kMaxPackedBytes) == 0;
  SentenceInfo plain{1, 0x0001};
  ok = ok &&
       m->store.InsertSentencePair(1, Cells("The quick brown fox jumps."),
                                   Cells(text_encoding::Cp949("빠른 갈색 여우가 뛴다.")),
                                   &plain, 1, 0) == 0;
  const std::string data2(40, 'e');
  ok = ok && m->store.WriteSentenceExtra(2, 1, data2.data(), 40, nullptr, 0) == 1;
  ok = ok && m->store.InsertSentencePair(2, Cells("Not translated yet."), Cells(""),
                                         nullptr, 1, 0) == 0;
  return ok;
}

// Every sentence as its source, translation, information and data.
std::vector<std::string> Sentences(TextStore* store) {
  std::vector<std::string> out;
  std::vector<uint8_t> data(tran_doc::kMaxDataBlock);
  for (uint32_t n = 1; n <= store->GetSentenceCount(); ++n) {
    CellString source;
    CellString translation;
    SentenceInfo info;
    uint16_t work_value = 0;
    uint32_t length = static_cast<uint32_t>(data.size());
    store->GetSentenceCells(n, &source, 0);
    store->GetSentenceCells(n, &translation, 1);
    store->GetSentenceInfo(n, &info);
    if (store->ReadSentenceExtra(n, &work_value, data.data(), &length, nullptr,
                                 nullptr) != 1)
      length = 0;
    out.push_back(std::string(source.CellStringToText()) + "|" +
                  translation.CellStringToText() + "|" + std::to_string(info.valueA) +
                  "," + std::to_string(info.flags) + "," + std::to_string(work_value) +
                  "|" + std::string(reinterpret_cast<const char*>(data.data()), length));
  }
  return out;
}

// Saves |m| as the seed |name| when the saved file loads back into a fresh
// model with the same sentences and settings, and saves from there as the
// same bytes.
bool SaveChecked(const std::filesystem::path& folder, const std::string& name,
                 EditorModel* m) {
  const std::string path = process_scratch::Path("client_fuzz_seeds", name);
  const std::string again = process_scratch::Path("client_fuzz_seeds", "again.edp");
  const std::string what = "the document " + name;
  int dropped = -1;
  std::string saved;
  if (!fuzz_seeds::Check(SaveTranDocument(path.c_str(), &m->store, &m->spans, 7,
                                          kDocSettings, &dropped) == 0 &&
                             dropped == 0 && file_bytes::Read(path, &saved),
                         "cannot save " + what))
    return false;
  const std::vector<std::string> sentences = Sentences(&m->store);
  EditorModel back(kPageFlags, 2);
  uint8_t mode = 0;
  TranDocSettings settings;
  std::string saved_again;
  bool ok =
      fuzz_seeds::Check(
          LoadTranDocument(path.c_str(), &back.store, &back.spans, 0, &mode, &settings) ==
                  static_cast<int>(sentences.size()) &&
              Sentences(&back.store) == sentences && mode == 7 &&
              settings.translation == kDocSettings.translation &&
              settings.dictionary == kDocSettings.dictionary,
          what + " does not load back with its sentences") &&
      fuzz_seeds::Check(SaveTranDocument(again.c_str(), &back.store, &back.spans, mode,
                                         settings, nullptr) == 0 &&
                            file_bytes::Read(again, &saved_again) && saved_again == saved,
                        what + " does not save again as the same bytes");
  return ok && fuzz_seeds::Write(folder / name, saved);
}

// A file of the older format 2 with one record, its parts given raw: a
// header through the file's own encoder, then a record whose word at 14 is
// no length and whose data block the reader passes over.
std::string Format2File() {
  const std::string info("\x05\x00\x10\x00", 4);
  return tran_doc_records::OneRecordFile(
      2, tran_doc_records::Record(16 + 4 + 3 + 3 + 6, 6, 3, 3, 0x7777,
                                  info + std::string("ab\0xy\0", 6) + "DATA!!"));
}

}  // namespace

// Seeds of fuzz_tran_doc: a small translated page, an empty document and a
// file of the older format, each checked to load as the fuzzer loads it.
bool WriteTranDocs(const std::filesystem::path& folder) {
  SetWorkFileFolder(process_scratch::Folder("client_fuzz_seeds"));
  bool ok = true;
  {
    EditorModel page(kPageFlags, 1);
    ok &= fuzz_seeds::Check(BuildPage(&page), "cannot build the page document") &&
          SaveChecked(folder, "page.edp", &page);
  }
  {
    EditorModel empty(kPageFlags, 1);
    ok &= SaveChecked(folder, "empty.edp", &empty);
  }
  const std::string old = Format2File();
  const std::string path = process_scratch::Path("client_fuzz_seeds", "format2.edp");
  EditorModel back(kPageFlags, 3);
  std::vector<std::string> sentences;
  ok &= fuzz_seeds::Check(file_bytes::Write(path, old) &&
                              LoadTranDocument(path.c_str(), &back.store, &back.spans, 0,
                                               nullptr, nullptr) == 1 &&
                              (sentences = Sentences(&back.store)).size() == 1 &&
                              sentences[0] == "ab|xy|5,16,0|",
                          "the format 2 file does not load as its one sentence") &&
        fuzz_seeds::Write(folder / "format2.edp", old);
  SetWorkFileFolder(nullptr);
  return ok;
}

}  // namespace client_seeds
