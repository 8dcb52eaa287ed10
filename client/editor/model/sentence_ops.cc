/*
 * Helpers that read and change one sentence of a TextStore, chosen by sentence number and side:
 * turning cells into multibyte text, mapping a cell to a byte offset, finding word edges, and
 * marking phrase cells through attribute and user bits. Other helpers join every sentence into one
 * text with CRLF after each sentence, or strip leading quote characters from lines. Sentences and
 * cells count from 1.
 */
#include "client/editor/model/sentence_ops.h"

#include <algorithm>
#include <cstring>

#include "client/editor/model/page_text.h"
#include "client/editor/model/text_store.h"

namespace sentence_ops {
namespace {

// The cells as multibyte text, however long.
std::string CellsText(const CellString& cells) {
  // The buffer takes the byte length the cells report plus one for the terminator; the result is
  // then cut at the first NUL, so no unused tail is kept.
  std::string text(cells.CellStringByteLength(1) + 1, '\0');
  if (cells.CellStringToBuffer(text.data(), text.size()) < 0) return {};
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace

int CellToByteOffset(const TextStore& store, uint32_t n, uint32_t cell, uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return -1;
  // Cells 0 and 1 both give offset 0; cell 3 gives the byte length of the first two cells.
  if (cell <= 1) return 0;
  return static_cast<int>(cells.CellStringByteLengthTo(cell - 1));
}

bool IsWordDelimiterCell(Cell cell) {
  // A nonzero trail byte marks a double-byte cell. A single-byte cell is a delimiter when it is a
  // control, space or ASCII punctuation, except apostrophe, hyphen and underscore, which stay
  // inside words.
  const unsigned lead = cell >> 8;
  const unsigned trail = cell & 0xFF;
  if (trail != 0) return lead == 0xA1;  // ideographic punctuation
  if (lead <= 0x20 || lead == 0x7F) return true;
  if (lead == '\'' || lead == '-' || lead == '_') return false;
  return (lead >= 0x21 && lead <= 0x2F) || (lead >= 0x3A && lead <= 0x40) ||
         (lead >= 0x5B && lead <= 0x60) || (lead >= 0x7B && lead <= 0x7E);
}

uint32_t FindWordEdge(const TextStore& store, uint32_t n, uint32_t cell, int direction,
                      uint16_t mask, uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0 || cells.Length() == 0) return 0;
  const uint32_t length = cells.Length();
  // An out-of-range cell is clamped, so cell 0 becomes 1. A delimiter only ends a word when none
  // of its attribute bits are in |mask|.
  cell = std::clamp<uint32_t>(cell, 1, length);
  auto ends = [&](uint32_t p) {
    return IsWordDelimiterCell(cells.CellAt(p)) && (cells.GetAttributeAt(p) & mask) == 0;
  };
  // Starting on a delimiter returns that cell. Otherwise the walk stops on the word's first or
  // last cell: in "ab cd", going back from cell 5 stops at 4 because cell 3 is a space.
  if (ends(cell)) return cell;
  if (direction < 0) {
    while (cell > 1 && !ends(cell - 1)) --cell;
  } else {
    while (cell < length && !ends(cell + 1)) ++cell;
  }
  return cell;
}

int16_t SetSentenceText(TextStore* store, uint32_t n, std::string_view cp949,
                        uint16_t side) {
  const std::string text(cp949);
  CellString cells(0, store->cellFlags());
  if (cells.SetCellStringText(text.c_str()) < 0) return -1;
  return store->ReplaceSentenceCells(n, cells, side, 1);
}

std::string GetSentenceText(TextStore& store, MarkedSpanList* spans, uint32_t n,
                            uint16_t side, int mode) {
  if (n < 1 || n > store.GetSentenceCount()) return {};
  // Mode 1 with spans gives tagged text; anything else gives the plain cell text.
  if (mode == 1 && spans != nullptr)
    return page_text::SentenceWithTags(store, spans, n, side);
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return {};
  return CellsText(cells);
}

int16_t MarkPhraseCell(TextStore* store, uint32_t n, uint32_t cell, int mode,
                       uint16_t kind, uint16_t side) {
  if (mode != 1 && mode != 2) return -1;
  CellInfo info;
  if (store->GetCellInfo(n, cell, &info, side) < 0) return -1;
  uint16_t attribute = store->GetCellAttribute(n, cell, side);
  uint16_t user = store->GetCellUser(n, cell, side);
  // Mode 1 keeps |kind| in user bits 0-2 and mode 2 in bits 8-10; kind 1 adds one more attribute
  // bit in either mode. A nonzero result from the attribute write returns before the user word is
  // written.
  if (mode == 1) {
    attribute |= kind == 1 ? 0x1400 : 0x0400;
    user = static_cast<uint16_t>((user & ~0x0007u) | (kind & 0x7u));
  } else {
    attribute |= kind == 1 ? 0x2C00 : 0x0C00;
    user = static_cast<uint16_t>((user & ~0x0700u) | (kind & 0x7u) << 8);
  }
  if (const int16_t result = store->SetCellAttribute(n, cell, attribute, side))
    return result;
  return store->SetCellUser(n, cell, user, side);
}

int GetCellUserField(const TextStore& store, uint32_t n, uint32_t cell, int mode,
                     uint16_t side) {
  const uint16_t user = store.GetCellUser(n, cell, side);
  // Both modes read a five-bit field: bits 11-15 for mode 2, bits 3-7 otherwise.
  return mode == 2 ? user >> 11 & 0x1F : user >> 3 & 0x1F;
}

bool HasMarkedCells(const TextStore& store, uint32_t n, uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return false;
  for (uint32_t p = 1; p <= cells.Length(); ++p) {
    // The mask covers the attribute bits that both MarkPhraseCell modes set.
    if (cells.GetAttributeAt(p) & 0x0C00) return true;
  }
  return false;
}

int AllTextSize(const TextStore& store, uint16_t side) {
  const uint32_t count = store.GetSentenceCount();
  if (count == 0) return 0;
  // One byte for the terminator, then each sentence's bytes plus two for CRLF; a negative length
  // counts as zero.
  int size = 1;
  for (uint32_t n = 1; n <= count; ++n)
    size += std::max(store.GetSentenceByteLength(n, 1, side), 0) + 2;
  return size;
}

int AllText(const TextStore& store, uint16_t side, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  int used = 0;
  for (uint32_t n = 1; n <= store.GetSentenceCount(); ++n) {
    CellString cells;
    if (store.GetSentenceCells(n, &cells, side) < 0) break;
    const std::string text = CellsText(cells);
    const int length = static_cast<int>(text.size());
    // A sentence that would not fit with its CRLF and the terminator ends the copy, so only whole
    // sentences are written. The count returned leaves out the NUL.
    if (used + length + 2 + 1 > capacity) break;
    std::memcpy(buffer + used, text.data(), text.size());
    used += length;
    buffer[used++] = '\r';
    buffer[used++] = '\n';
  }
  buffer[used] = '\0';
  return used;
}

std::string AllText(const TextStore& store, uint16_t side) {
  // The buffer has at least one byte, so the buffer overload always gets a positive capacity.
  std::string text(static_cast<size_t>(std::max(AllTextSize(store, side), 1)), '\0');
  text.resize(static_cast<size_t>(
      AllText(store, side, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string StripLineQuotes(std::string_view text, std::string_view quotes) {
  // Only bytes below 0x80 count as quotes, so no byte of a double-byte character matches.
  if (quotes.empty()) quotes = kDefaultQuotes;
  auto isQuote = [&](char c) {
    return static_cast<unsigned char>(c) < 0x80 &&
           quotes.find(c) != std::string_view::npos;
  };
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    size_t k = 0;
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    // When the first non-blank character is a quote, all leading quotes and blanks are dropped: "
    // > > hi\n" becomes "hi\n". Other lines are copied whole, newline included.
    if (k < line.size() && isQuote(line[k])) {
      while (k < line.size() && (isQuote(line[k]) || line[k] == ' ' || line[k] == '\t'))
        ++k;
      out.append(line.substr(k));
    } else {
      out.append(line);
    }
    start = end;
  }
  return out;
}

}  // namespace sentence_ops
