// The rows of a table drawn in text: cells between vertical bars of the
// box-drawing characters ("│Attribute  │Type    │Default│", "┃a ┃b ┃") or
// of ASCII ("| Name | Value |"), and the ruling lines between them
// ("├────┼────┤", "+------+------+", "|---|:--:|").
//
// The sentence splitter keeps each row and each ruling line a piece of its
// own, as it stands: a ruling line is no text and is not translated.  A row
// is translated cell by cell: each cell that holds text is a translation unit
// of its own, translated alone, under a root unit that holds the row as its
// frame (as a template does); each translation takes its cell's place, with
// blanks behind it to the cell's width, so that the bars stay in their
// columns wherever the Korean is not wider than the English.  A translation
// wider than its cell moves the bars behind it to the right, one blank kept
// before the next bar when the English had one.  Widths are counted in CP949
// bytes: a Hangul syllable takes two columns, as it does in a terminal.

#ifndef VELL_ENGINE_TEXT_TABLE_ROWS_H_
#define VELL_ENGINE_TEXT_TABLE_ROWS_H_

#include <cstdint>

#include "lexicon/base/status.h"

// One cell of a row: its text without the blanks around it, and its room,
// from its first byte of text to the bar that closes it (the end of the row
// for a last cell with no bar behind it).
struct TableCell {
  int16_t start;   // first byte of text
  int16_t length;  // bytes of text (0: a cell of blanks)
  int16_t room;    // bytes from start to the closing bar
};

inline constexpr int32_t kMaxTableCells = 32;

// The cells of the row |length| bytes at |text| (CP949), at most |room|, in
// |cells|: their number, or 0 when the text is no row of a table.  A row
// holds a bar of the box-drawing characters, or opens and ends with "|" with
// one more "|" between; and some cell holds a letter.
int32_t TableRowCells(const char* text, int32_t length, TableCell* cells, int32_t room);

// Whether the |length| bytes at |text| rule a table: box-drawing characters
// with blanks between, or "+", "|" and ":" joining runs of "-" or "=" (at
// least three in a run).
bool IsTableRuling(const char* text, int32_t length);

// Translates the table row |text| (its cells as TableRowCells finds them)
// cell by cell into the current unit's text, as said above, with the
// look-up flags and the option word of the text.  Each cell is read as a
// noun phrase first (a heading or a value: "Name" is 이름, not an order); a
// clause in a cell still reads as a clause.  The root unit's result (0), or
// a negative status: status::kBadArgument for a text that is no row.
Status TranslateTableRow(const char* text, int32_t lookup_flags, int32_t option_word);

#endif  // VELL_ENGINE_TEXT_TABLE_ROWS_H_
