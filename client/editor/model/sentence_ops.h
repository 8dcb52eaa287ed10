// Operations on one sentence side of a TextStore that the edit window
// offers to the rest of the program: text in and out, byte offsets of
// cells, word edges, phrase marks on single cells, the whole document as
// text, and the quote marks that mail text carries at the start of its
// lines.  Sentences count from 1, cells from 1; side 0 is the source, 1 the
// translation.

#ifndef VELL_CLIENT_EDITOR_MODEL_SENTENCE_OPS_H_
#define VELL_CLIENT_EDITOR_MODEL_SENTENCE_OPS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "client/editor/model/cell_string.h"

class TextStore;
class MarkedSpanList;

namespace sentence_ops {

// The byte offset of cell |cell| in the side's multibyte text (the bytes of
// the cells before it); a cell past the end gives the side's byte length.
// -1 for a sentence or side that does not exist.
int CellToByteOffset(const TextStore& store, uint32_t n, uint32_t cell, uint16_t side);

// A cell that ends a word: a blank, a control character, ASCII punctuation
// other than the apostrophe, hyphen and underscore, and the punctuation of
// CP949's first symbol row (lead byte 0xA1: ideographic space, commas,
// full stops, quotes, brackets).
bool IsWordDelimiterCell(Cell cell);

// From |cell|, the edge of its word: with a negative |direction| the
// word's first cell, otherwise its last.  A delimiter whose attribute has
// any bit of |mask| does not end the word (mask 0x0C00 keeps a marked phrase
// whole).  A delimiter at |cell| is its own edge.  0 for an empty or
// missing side.
uint32_t FindWordEdge(const TextStore& store, uint32_t n, uint32_t cell, int direction,
                      uint16_t mask, uint16_t side);

// Replaces one side with |cp949| (every cell plain).  The store's status.
int16_t SetSentenceText(TextStore* store, uint32_t n, std::string_view cp949,
                        uint16_t side);

// One side as multibyte text; mode 1 puts the sentence's inline tags back
// into it (the text an HTML page writes).  Empty for a missing sentence.
std::string GetSentenceText(TextStore& store, MarkedSpanList* spans, uint32_t n,
                            uint16_t side, int mode);

// Marks a cell as a phrase start (mode 1: attribute bit 0x400, and 0x1000
// for kind 1; user bits 0-2 the kind) or continuation (mode 2: 0xC00, and
// 0x2000 for kind 1; user bits 8-10 the kind).  The store's status; -1 for
// another mode.
int16_t MarkPhraseCell(TextStore* store, uint32_t n, uint32_t cell, int mode,
                       uint16_t kind, uint16_t side);
// The span number of a cell: user bits 3-7 (mode 1) or 11-15 (mode 2).
int GetCellUserField(const TextStore& store, uint32_t n, uint32_t cell, int mode,
                     uint16_t side);
// Whether any cell of the side carries a phrase mark (0x400 or 0x800).
bool HasMarkedCells(const TextStore& store, uint32_t n, uint16_t side);

// The bytes the whole side takes as text: every sentence's length + 2 (CR
// LF), + 1 for the NUL; 0 for an empty document.
int AllTextSize(const TextStore& store, uint16_t side);
// The side's sentences joined by CR LF into |buffer| (at most |capacity|
// bytes with the NUL); a sentence that would not fit and everything after
// it is left out.  The bytes written without the NUL.
int AllText(const TextStore& store, uint16_t side, char* buffer, int capacity);
// The same text whole.
std::string AllText(const TextStore& store, uint16_t side);

// The quote characters a window strips when none are given.
inline constexpr char kDefaultQuotes[] = ">|";
// Removes from the start of each line the quote marks of mail: blanks, then
// a run of characters of |quotes| and the blanks between and after them
// (">> > text" gives "text").  Lines without such a run are kept as they
// are.
std::string StripLineQuotes(std::string_view text, std::string_view quotes);

}  // namespace sentence_ops

#endif  // VELL_CLIENT_EDITOR_MODEL_SENTENCE_OPS_H_
