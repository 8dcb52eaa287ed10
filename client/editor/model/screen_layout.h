// ScreenLayout: the geometry and position state of one edit window over its
// TextStore: the window's size and margins, the widths of its columns (one
// column, or the source and the translation side by side), the map from
// screen rows to sentence lines, the line breaks of the sentence being laid
// out, the caret, the block selection and the highlighted ranges.
//
// The window measures and draws; the layout keeps the numbers.  It asks the
// window how many rows a sentence takes (LayoutWindow::SentenceRows), and
// while measuring, the window reports the sentence's wrapped lines through
// AddBreak; the layout reads their first cells back with GetBreak.
//
// Rows are numbered 0 to rows + 1: row 0 is the line just above the window,
// rows 1 to rows the visible lines and row rows + 1 the line just below.
// Sentences count from 1, wrapped lines from 1, cells from 1; 0xFFFF means
// "none" in the line and cell maps.
//
// Caret columns are half cells: the caret stands before cell
// (column + 1) / 2, so the start of a side is column 1 and its end, after n
// cells, 2n + 1.

#ifndef VELL_CLIENT_EDITOR_MODEL_SCREEN_LAYOUT_H_
#define VELL_CLIENT_EDITOR_MODEL_SCREEN_LAYOUT_H_

#include <cstdint>
#include <vector>

#include "client/editor/model/text_store.h"

class ScreenLayout;

// What the layout asks of its window.
class LayoutWindow {
 public:
  virtual ~LayoutWindow() = default;
  // The rows |sentence| takes; each wrapped line is reported through
  // layout.AddBreak first.
  virtual int SentenceRows(ScreenLayout& layout, uint32_t sentence) = 0;
};

// Layout flags (the edit window's creation flags).
inline constexpr uint16_t kLayoutWrap = 0x02;
inline constexpr uint16_t kLayoutMarkColumn = 0x10;
inline constexpr uint16_t kLayoutGutter = 0x20;
inline constexpr uint16_t kLayoutTwoColumns = 0x40;
inline constexpr uint16_t kLayoutKeepEmptyBreaks = 0x80;

inline constexpr uint16_t kNoLine = 0xFFFF;

// Selection kinds besides those of BlockRange: correspondence marks shown.
inline constexpr uint16_t kSelectionHighlights = 0x20;
// Cell draw bits CellDrawFlags adds.
inline constexpr uint16_t kDrawHighlighted = 0x0100;
inline constexpr uint16_t kDrawSelected = 0x0200;

inline constexpr int kMaxHighlightRanges = 10;

// A caret place: sentence, half-cell column and side.
struct TextPosition {
  uint32_t sentence = 0;
  uint16_t column = 0;
  uint16_t side = 0;
};

struct HighlightRange {
  int16_t start = 0;   // first cell
  int16_t length = 0;  // in cells
};

class ScreenLayout {
 public:
  // CreateScreenLayout.
  ScreenLayout(LayoutWindow* window, TextStore* store, uint16_t flags, uint16_t style,
               int16_t charWidth, uint32_t lineHeight, int32_t lineSpacing,
               uint32_t width, uint32_t height, int16_t margin, uint32_t extraA,
               uint32_t extraB);
  ScreenLayout(const ScreenLayout&) = delete;
  ScreenLayout& operator=(const ScreenLayout&) = delete;

  int ResizeScreenLayout(uint32_t width, uint32_t height);
  // A negative spacing leaves the spacing as it is.
  int SetCellMetrics(int16_t charWidth, uint32_t lineHeight, int32_t lineSpacing);
  void SetLayoutExtras(uint32_t extraA, uint32_t extraB);
  int CountRows() const;

  // The row map; rows below 0 count as 0 and past rows + 1 as rows + 1; -1
  // for an array the layout does not keep.
  int64_t GetRowSentence(int row) const;
  int GetRowLine(int row) const;
  int GetRowSourceCell(int row) const;
  int GetRowTranslationCell(int row) const;
  // The last row that shows a sentence, and its sentence; 0 and 0xFFFF when
  // none does.
  uint32_t GetLastShownSentence(int* row) const;

  // Break tables.
  void ResetBreaks();
  void AddBreak(uint32_t sentence, int sourceCell, int translationCell);
  // The first cells of wrapped line |line| (taken into 1..breakCount) of the
  // break sentence; the break sentence, or -1 when there is none.
  int64_t GetBreak(int line, int* sourceCell, int* translationCell) const;
  int breakCount() const { return static_cast<int>(sourceBreaks_.size()); }
  uint32_t breakSentence() const { return breakSentence_; }

  // Laying out and scrolling.
  int ScrollRows(int delta);
  int LayoutFrom(uint32_t sentence, int line);
  int LayoutEndingAt(uint32_t sentence, int line);
  int ScrollPage(int direction);
  int RelayoutFromSentence(uint32_t sentence);

  // Caret.
  void ResetCaret();
  void SetCaret(uint32_t sentence, uint16_t column, uint16_t side);
  void GetCaret(uint32_t* sentence, uint16_t* column, uint16_t* side) const;
  void GetCaretCell(uint32_t* sentence, uint16_t* cell, uint16_t* side) const;

  // Selection.
  int ClearSelection();
  static uint16_t ClassifySelection(const BlockRange& range);
  // The selection between two caret places, in either order: 0 unchanged,
  // 1 new, 2 changed, -1 empty (cleared).  Mode 4 selects the whole
  // sentences from one to the other.  Inside one sentence the range holds
  // the cells between the two places (first and last cell, as DeleteBlock
  // takes them).
  int SetSelection(const TextPosition& anchor, const TextPosition& caret, int mode);
  uint16_t GetSelection(BlockRange* range) const;
  const BlockRange& selection() const { return selection_; }

  // Highlights (correspondence marks).  The table: source range count,
  // translation range count, then per range a byte offset and a byte length
  // in the side's multibyte text.
  void ClearHighlights();
  void SetHighlights(uint32_t sentence, const int16_t* table);
  uint32_t GetHighlights(std::vector<HighlightRange>* source,
                         std::vector<HighlightRange>* translation) const;
  bool HasHighlights() const { return (selection_.kind & kSelectionHighlights) != 0; }

  // The selected cells into |out| (source 0 or translation 1): the first
  // highlighted range of that side, a one-sentence selection, or the
  // single-byte word around the caret; -1 when there is none.
  int GetSelectedCells(CellString* out, uint16_t which) const;

  uint16_t CellDrawFlags(uint16_t attribute, uint32_t sentence, uint32_t cell,
                         uint16_t side) const;

  // Geometry.
  uint16_t flags() const { return flags_; }
  uint16_t style() const { return style_; }
  int rows() const { return rows_; }
  int16_t charWidth() const { return charWidth_; }
  uint32_t lineHeight() const { return lineHeight_; }
  int32_t lineSpacing() const { return lineSpacing_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t innerWidth() const { return innerWidth_; }
  uint32_t innerHeight() const { return innerHeight_; }
  int16_t margin() const { return margin_; }
  uint32_t gutterWidth() const { return gutterWidth_; }
  uint32_t markWidth() const { return markWidth_; }
  uint32_t columnWidth() const { return columnWidth_; }
  uint32_t secondColumnWidth() const { return secondColumnWidth_; }
  uint32_t extraA() const { return extraA_; }
  uint32_t extraB() const { return extraB_; }
  TextStore* store() const { return store_; }

 private:
  bool Wraps() const { return (flags_ & kLayoutWrap) != 0; }
  void ComputeGeometry();
  void AllocateRowMap();
  void ClearRow(int row);
  void SetRow(int row, uint32_t sentence, int line);
  int RowsOf(uint32_t sentence);
  // The line after / before (sentence, line); false past the ends.
  bool NextLine(uint32_t* sentence, int* line);
  bool PreviousLine(uint32_t* sentence, int* line);
  int ClampRow(int row) const;

  LayoutWindow* window_;
  TextStore* store_;
  uint16_t flags_;
  uint16_t style_;
  int rows_ = 0;
  std::vector<uint32_t> rowSentence_;
  std::vector<uint16_t> rowLine_;
  std::vector<uint16_t> rowSourceCell_;
  std::vector<uint16_t> rowTranslationCell_;
  uint32_t breakSentence_ = 0;
  std::vector<uint16_t> sourceBreaks_;
  std::vector<uint16_t> translationBreaks_;
  uint32_t height_ = 0;
  uint32_t width_ = 0;
  int16_t charWidth_ = 0;
  uint32_t lineHeight_ = 0;
  int32_t lineSpacing_ = 0;
  uint32_t innerHeight_ = 0;
  uint32_t innerWidth_ = 0;
  uint32_t extraA_ = 0;
  uint32_t extraB_ = 0;
  int16_t margin_ = 0;
  uint32_t gutterWidth_ = 0;
  uint32_t markWidth_ = 0;
  uint32_t columnWidth_ = 0;
  uint32_t secondColumnWidth_ = 0;
  uint32_t caretSentence_ = 1;
  uint16_t caretColumn_ = 1;
  uint16_t caretSide_ = 0;
  BlockRange selection_;
  uint32_t highlightSentence_ = 0;
  std::vector<HighlightRange> highlightSource_;
  std::vector<HighlightRange> highlightTranslation_;
};

// Wrapping a side into lines of at most |columns| columns (a double-byte
// cell takes two): the first cell of each line into |starts| (line 1 starts
// at cell 1; an empty side has one line).  A line breaks after its last blank
// when it has one, else before the cell that does not fit.
void WrapCells(const CellString& cells, int columns, std::vector<uint16_t>* starts);

// The window's measure of a sentence for a layout: wraps each side to its
// column count, reports every line through AddBreak and answers the row
// count (the longer side's line count).
int ReportSentenceBreaks(ScreenLayout& layout, const TextStore& store, uint32_t sentence,
                         int sourceColumns, int translationColumns);

// The columns that cells |from| to |to| - 1 of |cells| take.
int CellColumns(const CellString& cells, uint32_t from, uint32_t to);
// The cell before which a caret |column| columns after the left edge of cell
// |from| stands (a column inside a double-byte cell stands before it); at
// most |last| + 1.
uint32_t CellAtColumn(const CellString& cells, uint32_t from, uint32_t last, int column);

#endif  // VELL_CLIENT_EDITOR_MODEL_SCREEN_LAYOUT_H_
