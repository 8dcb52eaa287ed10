// Reads any bytes as an HTML page into a document and writes the page back:
// nothing reads past a buffer, and every sentence names the head chunk or a
// chunk that the work file holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/editor/model/editor_model.h"
#include "client/editor/model/page_text.h"
#include "platform/process_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetWorkFileFolder(process_scratch::Folder("fuzz_page_text"));
    return true;
  }();
  (void)ready;
  const std::string page(reinterpret_cast<const char*>(data), size);
  EditorModel model(kStoreBilingual | kStorePairedSides, 9101);
  if (model.work == nullptr) return 0;
  const page_text::PageLoad load =
      page_text::LoadHtmlPage(&model.store, &model.spans, model.work, page, 0);
  if (!load.page) {
    if (model.store.GetSentenceCount() != 0) __builtin_trap();
    return 0;
  }
  for (uint32_t n = 1; n <= model.store.GetSentenceCount(); ++n) {
    uint16_t value = kNoChunk;
    if (model.store.ReadSentenceExtra(n, &value, nullptr, nullptr, nullptr, nullptr) != 1)
      __builtin_trap();
    if (value != kNoChunk && value >= model.work->chunkCount) __builtin_trap();
  }
  page_text::PageHtmlText(model.store, &model.spans, model.work, 0);
  page_text::PageHtmlText(model.store, &model.spans, model.work, 1);
  return 0;
}
