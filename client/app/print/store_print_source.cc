/*
 * Supplies print_layout's units from a TextStore. In the two-side form a unit is one sentence with
 * both sides' texts; otherwise it is the paragraph line that text_forms::ParagraphText joins from
 * |first| on, with its layout bits and last sentence.
 */
#include "client/app/print/store_print_source.h"

#include <cstdlib>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/text_forms.h"
#include "client/editor/model/text_store.h"

namespace {

bool SideOf(const TextStore& store, uint32_t n, uint16_t side, std::string* out) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return false;
  *out = cells.CellStringToText();
  return true;
}

}  // namespace

bool StorePrintSource::Fetch(int mode, uint32_t first, uint32_t last,
                             print_layout::PrintUnit* unit) {
  *unit = print_layout::PrintUnit{};
  if (mode == print_layout::kModeBoth) {
    unit->last = first;
    return SideOf(store_, first, 0, &unit->english) &&
           SideOf(store_, first, 1, &unit->korean);
  }
  const auto side = static_cast<uint16_t>(mode == print_layout::kModeKorean ? 1 : 0);
  uint32_t size = 1024;
  char* buffer = static_cast<char*>(std::malloc(size));
  if (buffer == nullptr) return false;
  uint32_t sentence = first;
  uint16_t layout = 0;
  // ParagraphText gets the buffer and its size by address and moves |sentence| on to the last
  // sentence it took; whatever buffer it leaves is the one freed below.
  const int status = text_forms::ParagraphText(store_, side, &sentence, last, &buffer,
                                               &size, &layout, 1, document_kind_);
  if (status == 0) {
    (side == 0 ? unit->english : unit->korean) = buffer;
    unit->layout = layout;
    unit->last = sentence;
  }
  std::free(buffer);
  return status == 0;
}
