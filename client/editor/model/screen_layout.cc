/*
 * Keeps the map from screen rows to sentence lines for a text view, along with the caret, the
 * selection and the search highlights it draws. Each row array has rows_ + 2 entries: row 0 is the
 * line just above the top, rows 1 to rows_ are visible, and rows_ + 1 is the line just below. When
 * lines wrap, each row also records its line within the sentence and the source and translation
 * cells that line starts at, read from the break tables. Those tables hold one sentence's line
 * starts at a time, and RowsOf is asked for whichever sentence is needed next. Layout moves line
 * by line with NextLine and PreviousLine, and every geometry change recomputes rows_ before the
 * rows are laid out again.
 */
#include "client/editor/model/screen_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The break tables grow as far as a side can have cells, so that a long
// sentence in a narrow column keeps every line.
constexpr size_t kInitialBreaks = 128;
constexpr size_t kMaxBreaks = kMaxCells + 1;
// Caps how far GetSelectedCells searches each way from the caret for the word under it.
constexpr int kMaxWordCells = 1024;

// A cell with a nonzero low byte is double-byte and takes two columns; any other cell takes one.
int CellWidth(Cell cell) { return (cell & 0xFF) != 0 ? 2 : 1; }

// Double-byte cells are never word cells; of the single-byte ones, only ASCII letters, digits, the
// apostrophe, the hyphen and the underscore are.
bool IsWordCell(Cell cell) {
  if ((cell & 0xFF) != 0) return false;
  const unsigned char c = static_cast<unsigned char>(cell >> 8);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '\'' || c == '-' || c == '_';
}

}  // namespace

// A negative lineSpacing is stored as 0.
ScreenLayout::ScreenLayout(LayoutWindow* window, TextStore* store, uint16_t flags,
                           uint16_t style, int16_t charWidth, uint32_t lineHeight,
                           int32_t lineSpacing, uint32_t width, uint32_t height,
                           int16_t margin, uint32_t extraA, uint32_t extraB)
    : window_(window),
      store_(store),
      flags_(flags),
      style_(style),
      height_(height),
      width_(width),
      charWidth_(charWidth),
      lineHeight_(lineHeight),
      lineSpacing_(std::max(lineSpacing, 0)),
      extraA_(extraA),
      extraB_(extraB),
      margin_(margin) {
  // Geometry comes first because rows_ decides how many rows AllocateRowMap sizes and ClearRow
  // then empties.
  ComputeGeometry();
  AllocateRowMap();
  for (int r = 0; r < rows_ + 2; ++r) ClearRow(r);
  if (rows_ >= 1) {
    rowSentence_[1] = 1;
    if (Wraps()) rowLine_[1] = 1;
  }
  sourceBreaks_.reserve(kInitialBreaks);
  if (flags_ & kLayoutTwoColumns) translationBreaks_.reserve(kInitialBreaks);
  ResetCaret();
  ClearSelection();
  ClearHighlights();
}

void ScreenLayout::ComputeGeometry() {
  // Example: width 800, margin 4 and charWidth 8 with a gutter and a mark column give a gutter of
  // 8 + 4 = 12 and a mark column of (4 + 16) * 2 = 40. That leaves a room of 748, split 374 and
  // 374; an odd room of 749 gives the second column 375.
  const int64_t twice = 2 * int64_t{margin_};
  innerHeight_ = static_cast<uint32_t>(std::max<int64_t>(int64_t{height_} - twice, 0));
  innerWidth_ = static_cast<uint32_t>(std::max<int64_t>(int64_t{width_} - twice, 0));
  gutterWidth_ = markWidth_ = columnWidth_ = secondColumnWidth_ = 0;
  if (flags_ & kLayoutGutter) gutterWidth_ = static_cast<uint32_t>(charWidth_ + margin_);
  if (flags_ & kLayoutMarkColumn)
    markWidth_ = static_cast<uint32_t>((margin_ + 2 * charWidth_) * 2);
  const int64_t room = int64_t{width_} - markWidth_ - gutterWidth_;
  if (flags_ & kLayoutTwoColumns) {
    // When the room is no more than twice charWidth plus both margins, both columns get width 0
    // and the mark column takes everything but the gutter.
    if (room <= (int64_t{charWidth_} + twice) * 2) {
      markWidth_ =
          static_cast<uint32_t>(std::max<int64_t>(int64_t{width_} - gutterWidth_, 0));
    } else {
      columnWidth_ = static_cast<uint32_t>(room / 2);
      secondColumnWidth_ = static_cast<uint32_t>(room - columnWidth_);
    }
  } else {
    columnWidth_ = static_cast<uint32_t>(std::max<int64_t>(room, 0));
  }
  rows_ = CountRows();
}

int ScreenLayout::CountRows() const {
  if (innerHeight_ < 1 || innerWidth_ < 1 || lineHeight_ < 1) return 0;
  const uint32_t pitch = lineHeight_ + static_cast<uint32_t>(lineSpacing_);
  uint32_t rows = innerHeight_ / pitch;
  // The last row needs no spacing below it. Example: lineHeight 18 and spacing 2 give a pitch of
  // 20; an inner height of 118 holds 118 / 20 = 5 rows, and 20 * 6 - 2 = 118 still fits a sixth.
  if (pitch * (rows + 1) - static_cast<uint32_t>(lineSpacing_) <= innerHeight_) ++rows;
  return static_cast<int>(rows);
}

void ScreenLayout::AllocateRowMap() {
  const size_t capacity = static_cast<size_t>(rows_) + 2;
  // The map only grows; a smaller window keeps the larger arrays.
  if (rowSentence_.size() >= capacity) return;
  rowSentence_.resize(capacity, 0);
  // The line and cell arrays exist only when lines wrap, and their emptiness is what ClearRow and
  // the getters test.
  if (Wraps()) {
    rowLine_.resize(capacity, kNoLine);
    rowSourceCell_.resize(capacity, kNoLine);
    if (flags_ & kLayoutTwoColumns) rowTranslationCell_.resize(capacity, kNoLine);
  }
}

void ScreenLayout::ClearRow(int row) {
  rowSentence_[row] = 0;
  if (!rowLine_.empty()) rowLine_[row] = kNoLine;
  if (!rowSourceCell_.empty()) rowSourceCell_[row] = kNoLine;
  if (!rowTranslationCell_.empty()) rowTranslationCell_[row] = kNoLine;
}

void ScreenLayout::SetRow(int row, uint32_t sentence, int line) {
  rowSentence_[row] = sentence;
  if (!Wraps()) return;
  // GetBreak reads whatever sentence the break tables hold, so RowsOf is asked for this sentence
  // first when they hold another one; a failed GetBreak leaves both cells kNoLine.
  if (breakSentence_ != sentence) RowsOf(sentence);
  int source = kNoLine;
  int translation = kNoLine;
  if (GetBreak(line, &source, &translation) < 0) source = translation = kNoLine;
  rowLine_[row] = static_cast<uint16_t>(line);
  rowSourceCell_[row] = static_cast<uint16_t>(source);
  if (!rowTranslationCell_.empty())
    rowTranslationCell_[row] = static_cast<uint16_t>(translation);
}

int ScreenLayout::ResizeScreenLayout(uint32_t width, uint32_t height) {
  if (width == width_ && height == height_) return 0;
  // The top sentence and line are kept before the geometry changes, so the view is laid out again
  // from the same place; the breaks are dropped because the column widths they were measured for
  // may differ.
  const uint32_t topSentence = rows_ >= 1 ? rowSentence_[1] : 1;
  const int topLine = (rows_ >= 1 && Wraps()) ? rowLine_[1] : 1;
  width_ = width;
  height_ = height;
  ComputeGeometry();
  AllocateRowMap();
  ResetBreaks();
  if (rows_ < 1) return 0;
  return LayoutFrom(topSentence, topLine == kNoLine ? 1 : topLine);
}

int ScreenLayout::SetCellMetrics(int16_t charWidth, uint32_t lineHeight,
                                 int32_t lineSpacing) {
  const uint32_t topSentence = rows_ >= 1 ? rowSentence_[1] : 1;
  const int topLine = (rows_ >= 1 && Wraps()) ? rowLine_[1] : 1;
  charWidth_ = charWidth;
  lineHeight_ = lineHeight;
  // A negative lineSpacing keeps the current spacing.
  if (lineSpacing >= 0) lineSpacing_ = lineSpacing;
  ComputeGeometry();
  AllocateRowMap();
  ResetBreaks();
  if (rows_ < 1) return 0;
  return LayoutFrom(topSentence, topLine == kNoLine ? 1 : topLine);
}

void ScreenLayout::SetLayoutExtras(uint32_t extraA, uint32_t extraB) {
  extraA_ = extraA;
  // extraB is replaced only when it is positive as a signed value.
  if (static_cast<int32_t>(extraB) > 0) extraB_ = extraB;
}

// A row outside 0 to rows_ + 1 reads the nearest end.
int ScreenLayout::ClampRow(int row) const { return std::clamp(row, 0, rows_ + 1); }

int64_t ScreenLayout::GetRowSentence(int row) const {
  if (rowSentence_.empty()) return -1;
  return rowSentence_[ClampRow(row)];
}

int ScreenLayout::GetRowLine(int row) const {
  return rowLine_.empty() ? -1 : rowLine_[ClampRow(row)];
}

int ScreenLayout::GetRowSourceCell(int row) const {
  return rowSourceCell_.empty() ? -1 : rowSourceCell_[ClampRow(row)];
}

int ScreenLayout::GetRowTranslationCell(int row) const {
  return rowTranslationCell_.empty() ? -1 : rowTranslationCell_[ClampRow(row)];
}

uint32_t ScreenLayout::GetLastShownSentence(int* row) const {
  // Only the visible rows are searched, from the bottom up, so row rows_ + 1 is left out; when
  // every row is empty the row is kNoLine and the answer is 0.
  for (int r = rows_; r >= 1; --r) {
    if (rowSentence_[r] != 0) {
      if (row) *row = r;
      return rowSentence_[r];
    }
  }
  if (row) *row = kNoLine;
  return 0;
}

void ScreenLayout::ResetBreaks() {
  breakSentence_ = 0;
  sourceBreaks_.clear();
  translationBreaks_.clear();
}

void ScreenLayout::AddBreak(uint32_t sentence, int sourceCell, int translationCell) {
  // A sentence outside the store adds nothing and keeps the tables as they are.
  if (store_ == nullptr || sentence < 1 || sentence > store_->GetSentenceCount()) return;
  if (sentence != breakSentence_) {
    // A new sentence starts with empty tables, so the tables hold the breaks of breakSentence_
    // alone.
    ResetBreaks();
    breakSentence_ = sentence;
  }
  // A line with neither side's start is dropped unless flags_ is at least kLayoutKeepEmptyBreaks;
  // the tables stop growing at kMaxBreaks.
  if (sourceCell < 0 && translationCell < 0 && flags_ < kLayoutKeepEmptyBreaks) return;
  if (sourceBreaks_.size() >= kMaxBreaks) return;
  sourceBreaks_.push_back(sourceCell < 0 ? kNoLine : static_cast<uint16_t>(sourceCell));
  if (flags_ & kLayoutTwoColumns) {
    translationBreaks_.push_back(
        translationCell < 0 ? kNoLine : static_cast<uint16_t>(translationCell));
  }
}

int64_t ScreenLayout::GetBreak(int line, int* sourceCell, int* translationCell) const {
  if (breakSentence_ == 0 || sourceBreaks_.empty()) return -1;
  // The line is clamped to 1 through breakCount(), so a line past the end reads the last break;
  // the translation cell is kNoLine when that table is shorter.
  const size_t k = static_cast<size_t>(std::clamp(line, 1, breakCount()) - 1);
  if (sourceCell) *sourceCell = sourceBreaks_[k];
  if (translationCell) {
    *translationCell = k < translationBreaks_.size() ? translationBreaks_[k] : kNoLine;
  }
  return breakSentence_;
}

int ScreenLayout::RowsOf(uint32_t sentence) {
  if (window_ == nullptr) {
    // With no window every sentence is one line starting at cell 1, on the translation side too in
    // two-column mode.
    AddBreak(sentence, 1, (flags_ & kLayoutTwoColumns) ? 1 : -1);
    return 1;
  }
  // The window's count is taken as at least 1, so each sentence gets a row.
  return std::max(window_->SentenceRows(*this, sentence), 1);
}

bool ScreenLayout::NextLine(uint32_t* sentence, int* line) {
  // Without wrapping each sentence is one row. At the last line of the last sentence the answer is
  // false and the position stays where it was.
  if (!Wraps() || *line >= RowsOf(*sentence)) {
    if (*sentence >= store_->GetSentenceCount()) return false;
    ++*sentence;
    *line = 1;
    return true;
  }
  ++*line;
  return true;
}

bool ScreenLayout::PreviousLine(uint32_t* sentence, int* line) {
  if (Wraps() && *line > 1) {
    --*line;
    return true;
  }
  if (*sentence <= 1) return false;
  --*sentence;
  *line = Wraps() ? RowsOf(*sentence) : 1;
  return true;
}

int ScreenLayout::LayoutFrom(uint32_t sentence, int line) {
  if (rows_ < 1) return -1;
  const uint32_t count = store_ ? store_->GetSentenceCount() : 0;
  if (count == 0) {
    for (int r = 0; r < rows_ + 2; ++r) ClearRow(r);
    return 0;
  }
  sentence = std::clamp<uint32_t>(sentence, 1, count);
  // Without wrapping, row r shows sentence + r - 1. From sentence 5 with 3 rows, rows 0 to 4 show
  // 4 to 8; any number below 1 or past the count leaves its row at 0.
  if (!Wraps()) {
    for (int r = 0; r <= rows_ + 1; ++r) {
      const int64_t s = int64_t{sentence} + r - 1;
      rowSentence_[r] = (s >= 1 && s <= count) ? static_cast<uint32_t>(s) : 0;
    }
    return 0;
  }
  // The cached breaks are dropped, so each sentence is measured again as the rows are filled.
  ResetBreaks();
  line = std::clamp(line, 1, RowsOf(sentence));
  uint32_t s = sentence;
  int l = line;
  // Row 0 gets the line before the top one, or stays empty at the start of the document.
  if (PreviousLine(&s, &l)) {
    SetRow(0, s, l);
  } else {
    ClearRow(0);
  }
  s = sentence;
  l = line;
  SetRow(1, s, l);
  bool more = true;
  for (int r = 2; r <= rows_ + 1; ++r) {
    // Once NextLine fails it is not called again, and every lower row is cleared.
    more = more && NextLine(&s, &l);
    if (more) {
      SetRow(r, s, l);
    } else {
      ClearRow(r);
    }
  }
  return 0;
}

int ScreenLayout::LayoutEndingAt(uint32_t sentence, int line) {
  const uint32_t count = store_ ? store_->GetSentenceCount() : 0;
  if (sentence > count) return -1;
  // Sentence 0 is taken as 1; a sentence past the count is refused.
  if (sentence == 0) sentence = 1;
  if (Wraps()) line = std::clamp(line, 1, RowsOf(sentence));
  uint32_t s = sentence;
  int l = Wraps() ? line : 1;
  // Steps back rows_ - 1 lines so the given line ends on the last visible row: with 10 rows it
  // moves 9 lines up, or fewer at the document's start.
  for (int k = 1; k < rows_; ++k) {
    if (!PreviousLine(&s, &l)) break;
  }
  return LayoutFrom(s, l);
}

int ScreenLayout::ScrollRows(int delta) {
  const uint32_t count = store_ ? store_->GetSentenceCount() : 0;
  if (delta == 0 || rows_ < 1 || count == 0) return 0;
  const uint32_t top = std::max<uint32_t>(rowSentence_[1], 1);
  // Without wrapping the view moves by whole sentences and answers 0, or -1 when asked to move
  // down while the last sentence is at the top. Example: top 8 of 10 with delta 5 lays out from
  // 10.
  if (!Wraps()) {
    if (delta > 0) {
      if (top >= count) return -1;
      LayoutFrom(static_cast<uint32_t>(std::min<int64_t>(int64_t{top} + delta, count)),
                 1);
    } else {
      if (top == 1) return 0;
      LayoutFrom(static_cast<uint32_t>(std::max<int64_t>(int64_t{top} + delta, 1)), 1);
    }
    return 0;
  }
  uint32_t s = top;
  int l = rowLine_[1] == kNoLine ? 1 : rowLine_[1];
  int moved = 0;
  // With wrapping the view moves line by line and the answer is the number of lines moved, which
  // is fewer than |delta| at either end of the document.
  for (int k = 0; k < std::abs(delta); ++k) {
    if (!(delta > 0 ? NextLine(&s, &l) : PreviousLine(&s, &l))) break;
    ++moved;
  }
  if (moved == 0) return 0;
  LayoutFrom(s, l);
  return moved;
}

int ScreenLayout::ScrollPage(int direction) {
  if (rows_ < 1) return 0;
  // A page keeps one row of overlap: rows_ - 1 rows, and at least 1.
  const int page = std::max(rows_ - 1, 1);
  if (!Wraps()) return ScrollRows(direction > 0 ? page : -page);
  if (direction > 0) {
    int row = 0;
    const uint32_t last = GetLastShownSentence(&row);
    // Forward, the last shown line becomes the top; when that line is already on row 1, or nothing
    // is shown, the view moves one row.
    if (last == 0 || row <= 1) return ScrollRows(1);
    return LayoutFrom(last, rowLine_[row]);
  }
  uint32_t s = std::max<uint32_t>(rowSentence_[1], 1);
  int l = rowLine_[1] == kNoLine ? 1 : rowLine_[1];
  for (int k = 0; k < page; ++k) {
    if (!PreviousLine(&s, &l)) break;
  }
  return LayoutFrom(s, l);
}

int ScreenLayout::RelayoutFromSentence(uint32_t sentence) {
  const uint32_t count = store_ ? store_->GetSentenceCount() : 0;
  if (sentence == 0 || sentence > count) return -1;
  if (rows_ < 1) return 0;
  int first = 0;
  // Laying out starts at the first row showing the sentence, or at the first empty row, and the
  // rows above it are kept. When neither is found the rows stay as they are.
  for (int r = 1; r <= rows_ + 1; ++r) {
    if (rowSentence_[r] == sentence || rowSentence_[r] == 0) {
      first = r;
      break;
    }
  }
  if (first == 0) return 0;
  // Without wrapping the whole view is laid out again from its top sentence.
  if (!Wraps()) return LayoutFrom(std::max<uint32_t>(rowSentence_[1], 1), 1);
  ResetBreaks();
  uint32_t s = 0;
  int l = 1;
  // A row that shows the sentence restarts at its line, clamped to the sentence's current line
  // count, since that count may have changed.
  if (rowSentence_[first] != 0) {
    s = rowSentence_[first];
    l = std::clamp<int>(rowLine_[first] == kNoLine ? 1 : rowLine_[first], 1, RowsOf(s));
  } else if (first > 1 && rowSentence_[first - 1] != 0) {
    s = rowSentence_[first - 1];
    l = std::clamp<int>(rowLine_[first - 1], 1, RowsOf(s));
    if (!NextLine(&s, &l)) s = 0;
  } else {
    s = sentence;
  }
  bool more = s != 0;
  for (int r = first; r <= rows_ + 1; ++r) {
    if (more) {
      SetRow(r, s, l);
      more = NextLine(&s, &l);
    } else {
      ClearRow(r);
    }
  }
  return 0;
}

// Caret.

void ScreenLayout::ResetCaret() { SetCaret(1, 1, 0); }

void ScreenLayout::SetCaret(uint32_t sentence, uint16_t column, uint16_t side) {
  caretSentence_ = sentence;
  // Column 0 becomes 1. Columns count two per cell.
  caretColumn_ = column == 0 ? 1 : column;
  caretSide_ = side;
}

void ScreenLayout::GetCaret(uint32_t* sentence, uint16_t* column, uint16_t* side) const {
  if (sentence) *sentence = caretSentence_;
  if (column) *column = caretColumn_;
  if (side) *side = caretSide_;
}

void ScreenLayout::GetCaretCell(uint32_t* sentence, uint16_t* cell,
                                uint16_t* side) const {
  if (sentence) *sentence = caretSentence_;
  // Columns 1 and 2 are cell 1, columns 3 and 4 are cell 2, and so on.
  if (cell) *cell = static_cast<uint16_t>((caretColumn_ + 1) / 2);
  if (side) *side = caretSide_;
}

// Selection.

int ScreenLayout::ClearSelection() {
  // Answers 1 when there was a selection. Resetting selection_ also clears its highlight bit.
  const bool had = selection_.kind != 0;
  selection_ = BlockRange{};
  return had ? 1 : 0;
}

uint16_t ScreenLayout::ClassifySelection(const BlockRange& range) {
  // The codes: 0 when either end is missing, 19 across the two sides, 17 or 18 over several
  // sentences of the source or the translation, and 1 or 2 within one sentence of the source or
  // the translation.
  if (range.firstSentence == 0 || range.lastSentence == 0) return 0;
  if (range.firstSide != range.lastSide) return 19;
  if (range.firstSentence != range.lastSentence) return range.firstSide == 0 ? 17 : 18;
  return range.firstSide == 0 ? 1 : 2;
}

int ScreenLayout::SetSelection(const TextPosition& anchor, const TextPosition& caret,
                               int mode) {
  TextPosition a = anchor;
  TextPosition b = caret;
  // The earlier position becomes the first: the caret goes before the anchor when it is in an
  // earlier sentence, or in the same sentence and side at a smaller column.
  if (b.sentence < a.sentence ||
      (b.sentence == a.sentence && b.side == a.side && b.column < a.column)) {
    std::swap(a, b);
  }
  BlockRange range;
  if (mode == 4) {
    // Mode 4 selects whole sentences, with 4 as the kind and in both side fields.
    range = {4, a.sentence, 0, 4, b.sentence, 0, 4};
  } else {
    range.firstSentence = a.sentence;
    range.firstSide = a.side;
    range.lastSentence = b.sentence;
    range.lastSide = b.side;
    range.kind = ClassifySelection(range);
    if (range.kind == 1 || range.kind == 2) {
      // Example: anchor column 3 and caret column 9 give cells 2 to 4. Equal cells leave an empty
      // range, which clears the selection and answers -1.
      const int first = (a.column + 1) / 2;
      const int end = (b.column + 1) / 2;
      if (first >= end) range.kind = 0;
      range.firstCell = static_cast<uint16_t>(first);
      range.lastCell = static_cast<uint16_t>(end - 1);
    }
  }
  if (range.kind == 0) {
    ClearSelection();
    return -1;
  }
  const BlockRange& old = selection_;
  const bool same = old.kind == range.kind && old.firstSentence == range.firstSentence &&
                    old.firstCell == range.firstCell &&
                    old.firstSide == range.firstSide &&
                    old.lastSentence == range.lastSentence &&
                    old.lastCell == range.lastCell && old.lastSide == range.lastSide;
  if (same) return 0;
  // Answers 0 for the same range, 1 for a new selection and 2 for a changed one.
  const int result = old.kind == 0 ? 1 : 2;
  selection_ = range;
  return result;
}

uint16_t ScreenLayout::GetSelection(BlockRange* range) const {
  if (range) *range = selection_;
  return selection_.kind;
}

// Highlights.

void ScreenLayout::ClearHighlights() {
  // Only the highlight bit is taken from the selection kind; the rest of the selection stays.
  selection_.kind &= static_cast<uint16_t>(~kSelectionHighlights);
  highlightSentence_ = 0;
  highlightSource_.clear();
  highlightTranslation_.clear();
}

void ScreenLayout::SetHighlights(uint32_t sentence, const int16_t* table) {
  if (table == nullptr || store_ == nullptr) return;
  // table[0] and table[1] count the source and translation ranges, and pairs of byte offset and
  // byte length follow, source first. A bad count changes nothing.
  const int sourceCount = table[0];
  const int translationCount = table[1];
  if (sourceCount < 0 || translationCount < 0 || sourceCount > kMaxHighlightRanges ||
      translationCount > kMaxHighlightRanges ||
      sourceCount + translationCount > kMaxHighlightRanges) {
    return;
  }
  // The caret's side is kept before ResetCaret moves the caret to the source.
  const uint16_t formerSide = caretSide_;
  ResetCaret();
  ClearSelection();
  ClearHighlights();
  highlightSentence_ = sentence;
  const int16_t* pair = table + 2;
  for (uint16_t side = 0; side < 2; ++side) {
    const int count = side == 0 ? sourceCount : translationCount;
    std::vector<HighlightRange>& ranges =
        side == 0 ? highlightSource_ : highlightTranslation_;
    CellString cells;
    const bool have = store_->GetSentenceCells(sentence, &cells, side) >= 0;
    bool fits = have;
    for (int k = 0; k < count; ++k, pair += 2) {
      const uint32_t bytes = have ? cells.CellStringByteLength(1) : 0;
      // A pair that runs past the side's bytes stops that side: its later pairs are skipped, but
      // pair still moves past them, so the translation pairs are read from their own place.
      if (!fits || pair[0] < 0 || pair[1] < 1 ||
          uint32_t(pair[0]) + uint32_t(pair[1]) > bytes) {
        fits = false;
        continue;
      }
      // Byte offsets become 1-based cells, and the length is the number of cells between the start
      // and end offsets.
      const uint32_t start = cells.ByteOffsetToCell(static_cast<uint32_t>(pair[0])) + 1;
      const uint32_t end =
          cells.ByteOffsetToCell(static_cast<uint32_t>(pair[0] + pair[1])) + 1;
      ranges.push_back({static_cast<int16_t>(start), static_cast<int16_t>(end - start)});
    }
  }
  // The source is chosen when the caret was there and it has ranges, or when the translation has
  // none.
  const bool onSource =
      (formerSide == 0 && !highlightSource_.empty()) || highlightTranslation_.empty();
  const std::vector<HighlightRange>& chosen =
      onSource ? highlightSource_ : highlightTranslation_;
  const uint16_t side = onSource ? 0 : 1;
  if (!chosen.empty()) {
    const HighlightRange& r = chosen.front();
    selection_ = {static_cast<uint16_t>(side == 0 ? 1 : 2),
                  sentence,
                  static_cast<uint16_t>(r.start),
                  side,
                  sentence,
                  static_cast<uint16_t>(r.start + r.length - 1),
                  side};
    // Column 2 * start is the second column of the start cell, so GetCaretCell gives start back.
    SetCaret(sentence, static_cast<uint16_t>(2 * r.start), side);
  }
  // The highlight bit is set even when no range fit.
  selection_.kind |= kSelectionHighlights;
}

uint32_t ScreenLayout::GetHighlights(std::vector<HighlightRange>* source,
                                     std::vector<HighlightRange>* translation) const {
  if (source) *source = highlightSource_;
  if (translation) *translation = highlightTranslation_;
  return highlightSentence_;
}

int ScreenLayout::GetSelectedCells(CellString* out, uint16_t which) const {
  if (store_ == nullptr || out == nullptr) return -1;
  if (HasHighlights()) {
    const std::vector<HighlightRange>& ranges =
        which == 0 ? highlightSource_ : highlightTranslation_;
    if (ranges.empty()) return -1;
    // With highlights, only the first range of the asked side is copied.
    return store_->CopyCells(highlightSentence_, static_cast<uint32_t>(ranges[0].start),
                             static_cast<uint32_t>(ranges[0].length), out, which);
  }
  const uint16_t kind = selection_.kind;
  if (kind == 1 || kind == 2) {
    // A one-sentence selection is copied from its own side, whatever |which| asks for.
    return store_->CopyCells(selection_.firstSentence, selection_.firstCell,
                             selection_.lastCell - selection_.firstCell + 1u, out,
                             selection_.firstSide);
  }
  // Other selection kinds give nothing; with no selection, the word at the caret is copied.
  if (kind != 0) return -1;
  CellString cells;
  if (store_->GetSentenceCells(caretSentence_, &cells, caretSide_) < 0) return -1;
  const int length = cells.Length();
  if (length == 0) return -1;
  const int cell = std::min((caretColumn_ + 1) / 2, length);
  // A caret on a double-byte cell has no word.
  if (cells.IsDoubleByteCell(static_cast<uint32_t>(cell))) return -1;
  int first = cell;
  while (first > 1 && cell - first < kMaxWordCells && IsWordCell(cells.CellAt(first - 1)))
    --first;
  int last = cell;
  // When the caret cell is not a word cell, the word is the one ending just before it: on "abc
  // def" with the caret on the blank, cells 1 to 3 are copied.
  if (!IsWordCell(cells.CellAt(static_cast<uint32_t>(cell)))) {
    last = cell - 1;
  } else {
    while (last < length && last - cell < kMaxWordCells &&
           IsWordCell(cells.CellAt(last + 1)))
      ++last;
  }
  if (last < first) return -1;
  return cells.CopyCellRange(static_cast<uint32_t>(first),
                             static_cast<uint32_t>(last - first + 1), out);
}

uint16_t ScreenLayout::CellDrawFlags(uint16_t attribute, uint32_t sentence, uint32_t cell,
                                     uint16_t side) const {
  const uint16_t kind = selection_.kind;
  // Drawing stays as it is with no store, no selection, a whole-sentence range or mode 4.
  if (store_ == nullptr || (kind & kRangeWholeSentences) || kind == 0 || kind == 4)
    return attribute;
  if ((kind & kSelectionHighlights) && sentence == highlightSentence_) {
    for (const HighlightRange& r : side == 0 ? highlightSource_ : highlightTranslation_) {
      // Ranges are half-open, covering cells start to start + length - 1.
      if (cell >= uint32_t(r.start) && cell < uint32_t(r.start + r.length)) {
        attribute |= kDrawHighlighted;
        break;
      }
    }
  }
  // The low four bits give the one-sentence kind, so the highlight bit does not hide the
  // selection.
  const uint16_t base = kind & 0x0F;
  if (((base == 1 && side == 0) || (base == 2 && side == 1)) &&
      sentence == selection_.firstSentence && cell >= selection_.firstCell &&
      cell <= selection_.lastCell) {
    attribute |= kDrawSelected;
  }
  return attribute;
}

// Measuring.

void WrapCells(const CellString& cells, int columns, std::vector<uint16_t>* starts) {
  starts->clear();
  starts->push_back(1);
  // At least 2 columns, so a double-byte cell always fits on a line.
  columns = std::max(columns, 2);
  const uint32_t length = cells.Length();
  uint32_t lineStart = 1;
  int used = 0;
  uint32_t afterBlank = 0;  // the cell after the line's last blank
  for (uint32_t p = 1; p <= length; ++p) {
    const Cell cell = cells.CellAt(p);
    const int w = CellWidth(cell);
    // A cell that would pass the width breaks the line, unless it is the line's first cell.
    if (used + w > columns && p > lineStart) {
      // A blank that would open the next line stays at this line's end.
      if (cell == kBlankCell) {
        used += w;
        afterBlank = p + 1;
        continue;
      }
      // The break goes after the line's last blank, so the word moves whole to the next line; with
      // no blank on the line it goes at this cell. Example: "hello world" in 10 columns breaks at
      // cell 7, giving starts 1 and 7.
      uint32_t next = (afterBlank > lineStart && afterBlank <= p) ? afterBlank : p;
      starts->push_back(static_cast<uint16_t>(next));
      lineStart = next;
      // The columns of the carried word, cells next up to p, start the new line's count.
      used = CellColumns(cells, next, p);
      afterBlank = 0;
      if (used + w > columns) {  // the carried word alone fills the line
        next = p;
        used = 0;
        starts->back() = static_cast<uint16_t>(next);
      }
      lineStart = next;
    }
    used += w;
    if (cell == kBlankCell) afterBlank = p + 1;
  }
}

int ReportSentenceBreaks(ScreenLayout& layout, const TextStore& store, uint32_t sentence,
                         int sourceColumns, int translationColumns) {
  // Two columns are measured only when the layout has them and store.bilingual() is true.
  const bool two = (layout.flags() & kLayoutTwoColumns) != 0 && store.bilingual();
  std::vector<uint16_t> source;
  std::vector<uint16_t> translation;
  CellString cells;
  // An unreadable sentence counts as one row and leaves the break tables as they were.
  if (store.GetSentenceCells(sentence, &cells, 0) < 0) return 1;
  if (layout.flags() & kLayoutWrap) {
    WrapCells(cells, sourceColumns, &source);
  } else {
    source.assign(1, 1);
  }
  if (two) {
    CellString other;
    if (store.GetSentenceCells(sentence, &other, 1) >= 0 &&
        (layout.flags() & kLayoutWrap)) {
      WrapCells(other, translationColumns, &translation);
    } else {
      translation.assign(1, 1);
    }
  }
  // The row count comes from the longer side; the shorter side is padded with -1, which AddBreak
  // stores as kNoLine.
  const size_t rows = std::max(source.size(), translation.size());
  // Measured again, the sentence's breaks replace those it had.
  layout.ResetBreaks();
  for (size_t k = 0; k < rows; ++k) {
    layout.AddBreak(sentence, k < source.size() ? source[k] : -1,
                    two && k < translation.size() ? translation[k] : -1);
  }
  return static_cast<int>(rows);
}

int CellColumns(const CellString& cells, uint32_t from, uint32_t to) {
  // Counts the columns of cells from to to - 1, with from at least 1 and no further than the last
  // cell. Example: from 7 to 11 over single-byte cells gives 4.
  int columns = 0;
  for (uint32_t p = std::max<uint32_t>(from, 1); p < to && p <= cells.Length(); ++p)
    columns += CellWidth(cells.CellAt(p));
  return columns;
}

uint32_t CellAtColumn(const CellString& cells, uint32_t from, uint32_t last, int column) {
  // Answers the first cell, from |from| on, whose right edge would pass |column|, with columns
  // counted from 0 at |from|; past last or the string's end it answers the cell after. Example: on
  // cells a, b and a double-byte cell, column 2 is reached by a and b, the double-byte cell would
  // reach 4, so the answer is 3.
  uint32_t p = std::max<uint32_t>(from, 1);
  int x = 0;
  while (p <= last && p <= cells.Length()) {
    const int w = CellWidth(cells.CellAt(p));
    if (x + w > column) break;
    x += w;
    ++p;
  }
  return p;
}
