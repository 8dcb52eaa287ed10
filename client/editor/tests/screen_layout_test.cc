/*
 * Tests the screen layout of a text store: the row count from the inner height, column widths,
 * wrapping sentences into rows, scrolling, selections, the caret, highlights and the cell-wrapping
 * helpers. FakeWindow stands in for the window. Each of its SentenceRows calls is counted and
 * passes the sentence to ReportSentenceBreaks with one column count for both sides, and that is
 * how the layout learns its line breaks. Fill builds the store, and Layout builds a layout whose
 * rows are 10 high. Rows renders each row as sentence.line@source cell, from row 0 to one past the
 * last shown row.
 */
#include "client/editor/model/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using editor_fixtures::Cells;
using text_encoding::Cp949;

constexpr uint16_t kBilingual = kStoreBilingual | kStorePairedSides;

// A window whose columns hold |columns| character columns on each side.
class FakeWindow : public LayoutWindow {
 public:
  // The store is held by reference, so it must outlive the window.
  explicit FakeWindow(const TextStore& store, int columns)
      : store_(store), columns_(columns) {}
  int SentenceRows(ScreenLayout& layout, uint32_t sentence) override {
    ++asked;
    // The same column count is given for the source and the translation side.
    return ReportSentenceBreaks(layout, store_, sentence, columns_, columns_);
  }
  int asked = 0;

 private:
  const TextStore& store_;
  int columns_;
};

void Fill(TextStore* store,
          const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [source, translation] : pairs) {
    ASSERT_EQ(store->InsertSentencePair(store->GetSentenceCount(), Cells(source),
                                        Cells(translation), nullptr, 0, 0),
              0);
  }
}

// A layout of |rows| rows of height 10 over |store|.
ScreenLayout Layout(LayoutWindow* window, TextStore* store, uint16_t flags, int rows) {
  // The height passed is rows times 10 plus 6, the same 6 that RowsFitTheInnerHeight adds to each
  // inner height; with a line height of 10 and spacing 0, exactly |rows| rows fit.
  return ScreenLayout(window, store, flags, 8, 8, 10, 0, 1000,
                      static_cast<uint32_t>(rows * 10 + 6), 3, 0, 20000);
}

std::vector<std::string> Rows(const ScreenLayout& layout) {
  std::vector<std::string> rows;
  // Rows 0 and rows()+1 lie just outside the shown rows; in the wrap test, row 0 reads
  // 0.65535@65535 when row 1 holds the first line of the store.
  for (int r = 0; r <= layout.rows() + 1; ++r) {
    rows.push_back(std::to_string(layout.GetRowSentence(r)) + "." +
                   std::to_string(layout.GetRowLine(r)) + "@" +
                   std::to_string(layout.GetRowSourceCell(r)));
  }
  return rows;
}

// n rows fit when n line heights plus n-1 spacings fit: 5×16+4×4 = 96, so an inner height of 96
// gives 5 rows and 95 gives 4. With spacing -3, the expected 10 rows are 10×10 = 100, with no
// spacing counted.
TEST(ScreenLayoutTest, RowsFitTheInnerHeight) {
  struct Case {
    uint32_t innerHeight, lineHeight;
    int32_t spacing;
    int rows;
  } cases[] = {{100, 16, 4, 5}, {96, 16, 4, 5}, {95, 16, 4, 4},
               {16, 16, 4, 1},  {15, 16, 4, 0}, {100, 10, -3, 10}};
  for (const Case& c : cases) {
    TextStore store(kBilingual);
    ScreenLayout layout(nullptr, &store, 0, 8, 8, c.lineHeight, c.spacing, 400,
                        c.innerHeight + 6, 3, 0, 20000);
    EXPECT_EQ(layout.rows(), c.rows) << c.innerHeight << " " << c.spacing;
  }
}

TEST(ScreenLayoutTest, ColumnWidths) {
  TextStore store(kBilingual);
  // With no mark column, the two columns split the width 1000 evenly.
  ScreenLayout two(nullptr, &store, kLayoutTwoColumns, 8, 8, 16, 0, 1000, 200, 3, 0, 0);
  EXPECT_EQ(two.columnWidth(), 500u);
  EXPECT_EQ(two.secondColumnWidth(), 500u);
  ScreenLayout marked(nullptr, &store, kLayoutTwoColumns | kLayoutMarkColumn, 8, 8, 16, 0,
                      1001, 200, 3, 0, 0);
  EXPECT_EQ(marked.markWidth(), 38u);  // (3 + 16) x 2
  // The mark column is taken off first; the two columns share the remaining 1001-38 = 963.
  EXPECT_EQ(marked.columnWidth() + marked.secondColumnWidth(), 1001u - 38u);
  // Too narrow for two columns: the mark column takes the width.
  ScreenLayout narrow(nullptr, &store, kLayoutTwoColumns, 8, 8, 16, 0, 28, 200, 3, 0, 0);
  EXPECT_EQ(narrow.columnWidth(), 0u);
  EXPECT_EQ(narrow.markWidth(), 28u);
}

TEST(ScreenLayoutTest, WrappingMapsRowsToLines) {
  TextStore store(kBilingual);
  // "aaaa bbbb cccc" in 6 columns: three lines.
  Fill(&store, {{"aaaa bbbb cccc", Cp949("가나다")}, {"x", "y"}, {"zz", ""}});
  FakeWindow window(store, 6);
  ScreenLayout layout = Layout(&window, &store, kLayoutWrap | kLayoutTwoColumns, 4);
  ASSERT_EQ(layout.LayoutFrom(1, 1), 0);
  EXPECT_EQ(Rows(layout), (std::vector<std::string>{"0.65535@65535", "1.1@1", "1.2@6",
                                                    "1.3@11", "2.1@1", "3.1@1"}));
  // The Korean side wraps by two columns a syllable: 가나다 in 6 columns is one line.
  EXPECT_EQ(layout.GetRowTranslationCell(1), 1);
  // The translation has one line only, so the second row of sentence 1 has no translation cell.
  EXPECT_EQ(layout.GetRowTranslationCell(2), kNoLine);
  // Measuring a sentence again gives the same lines.
  EXPECT_EQ(window.SentenceRows(layout, 1), 3);
  EXPECT_EQ(window.SentenceRows(layout, 1), 3);
  EXPECT_EQ(layout.breakCount(), 3);
  ASSERT_EQ(layout.ScrollRows(2), 2);
  EXPECT_EQ(layout.GetRowSentence(1), 1);
  EXPECT_EQ(layout.GetRowLine(1), 3);
  EXPECT_EQ(layout.GetRowSentence(0), 1);
  EXPECT_EQ(layout.GetRowLine(0), 2);
  EXPECT_EQ(layout.GetRowSentence(4), 0);
  ASSERT_EQ(layout.ScrollRows(-3), 2);  // only two lines above
  EXPECT_EQ(layout.GetRowLine(1), 1);
  EXPECT_EQ(layout.ScrollRows(-1), 0);
  int row = 0;
  // Counted from the top layout 1.1, 1.2, 1.3, 2.1, sentence 2 is the last one shown, on row 4.
  EXPECT_EQ(layout.GetLastShownSentence(&row), 2u);
  EXPECT_EQ(row, 4);
  ASSERT_EQ(layout.LayoutEndingAt(3, 1), 0);
  EXPECT_EQ(layout.GetRowLine(1), 2);
  EXPECT_EQ(layout.GetRowSentence(4), 3);
}

TEST(ScreenLayoutTest, RelayoutAfterAnEditRefillsFromTheSentence) {
  TextStore store(kBilingual);
  Fill(&store, {{"a", ""}, {"b", ""}, {"c", ""}});
  FakeWindow window(store, 6);
  ScreenLayout layout = Layout(&window, &store, kLayoutWrap | kLayoutTwoColumns, 4);
  layout.LayoutFrom(1, 1);
  // Sentence 2 grows from one line to three in 6 columns; relayout from it shifts sentence 3 down
  // to row 5.
  ASSERT_EQ(store.ReplaceSentenceCells(2, Cells("bbbb bbbb bbbb"), 0, 1), 0);
  ASSERT_EQ(layout.RelayoutFromSentence(2), 0);
  EXPECT_EQ(Rows(layout)[1], "1.1@1");
  EXPECT_EQ(Rows(layout)[2], "2.1@1");
  EXPECT_EQ(Rows(layout)[4], "2.3@11");
  EXPECT_EQ(Rows(layout)[5], "3.1@1");
  // Sentence 4 is past the count and sentence 0 is none, so both return -1.
  EXPECT_EQ(layout.RelayoutFromSentence(4), -1);
  EXPECT_EQ(layout.RelayoutFromSentence(0), -1);
}

TEST(ScreenLayoutTest, WithoutWrappingEachRowIsASentence) {
  TextStore store(kBilingual);
  Fill(&store, {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}});
  ScreenLayout layout = Layout(nullptr, &store, kLayoutTwoColumns, 3);
  layout.LayoutFrom(1, 1);
  // Without wrapping, a page of 3 rows moves the top from sentence 1 to sentence 3.
  EXPECT_EQ(layout.ScrollPage(1), 0);
  EXPECT_EQ(layout.GetRowSentence(1), 3);
  // Scrolling stops with the last sentence on row 1 and returns 0; a further step down returns -1.
  EXPECT_EQ(layout.ScrollRows(10), 0);
  EXPECT_EQ(layout.GetRowSentence(1), 5);
  EXPECT_EQ(layout.GetRowSentence(2), 0);
  EXPECT_EQ(layout.ScrollRows(1), -1);
  layout.LayoutFrom(1, 1);
  EXPECT_EQ(layout.ScrollRows(-1), 0);
  EXPECT_EQ(layout.GetRowSentence(1), 1);
  EXPECT_EQ(layout.GetRowLine(1), -1);  // no line map without wrapping
}

TEST(ScreenLayoutTest, BreaksOfALongSentenceAreAllKept) {
  TextStore store(kStoreOneSide);
  CellString empty = Cells("");
  // A one-side store with one empty sentence is enough, because the breaks are added by hand.
  ASSERT_GE(store.InsertSentence(0, empty, 0, nullptr, 0, 0, 0), 0);
  ScreenLayout layout(nullptr, &store, kLayoutWrap, 8, 8, 10, 0, 100, 100, 3, 0, 0);
  for (int k = 1; k <= 700; ++k) layout.AddBreak(1, k, -1);
  ASSERT_EQ(layout.breakCount(), 700);
  int source = 0;
  // All 700 breaks are kept; an index past the last break returns the last one, at source cell
  // 700.
  EXPECT_EQ(layout.GetBreak(600, &source, nullptr), 1);
  EXPECT_EQ(source, 600);
  EXPECT_EQ(layout.GetBreak(9999, &source, nullptr), 1);
  EXPECT_EQ(source, 700);
  layout.AddBreak(2, 1, 1);  // past the last sentence: ignored
  EXPECT_EQ(layout.breakSentence(), 1u);
}

TEST(ScreenLayoutTest, SelectionKindsAndCells) {
  TextStore store(kBilingual);
  Fill(&store, {{"abc", "x"}, {"d", "y"}, {"e", "z"}, {"f", ""}, {"g", ""}});
  ScreenLayout layout = Layout(nullptr, &store, kLayoutTwoColumns, 3);
  struct Case {
    TextPosition anchor, caret;
    uint16_t kind;
  } cases[] = {
      {{3, 1, 0}, {5, 3, 1}, 19}, {{2, 1, 0}, {4, 1, 0}, 17}, {{4, 1, 1}, {2, 1, 1}, 18},
      {{1, 1, 0}, {1, 5, 0}, 1},  {{1, 2, 1}, {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    layout.SetSelection(c.anchor, c.caret, 0);
    EXPECT_EQ(layout.selection().kind, c.kind)
        << c.anchor.sentence << "-" << c.caret.sentence;
  }
  // Columns 1 to 5 cover cells 1 and 2, whichever end the anchor is.
  EXPECT_EQ(layout.SetSelection({1, 5, 0}, {1, 1, 0}, 0), 1);
  EXPECT_EQ(layout.selection().firstCell, 1);
  EXPECT_EQ(layout.selection().lastCell, 2);
  EXPECT_EQ(layout.SetSelection({1, 1, 0}, {1, 5, 0}, 0), 0);
  EXPECT_EQ(layout.SetSelection({1, 1, 0}, {1, 7, 0}, 0), 2);
  // The base flags 210 come back with kDrawSelected added for a selected cell on side 0, and
  // unchanged for side 1.
  EXPECT_EQ(layout.CellDrawFlags(210, 1, 3, 0), 210 | kDrawSelected);
  EXPECT_EQ(layout.CellDrawFlags(210, 1, 3, 1), 210);
  CellString out;
  // The selection over columns 1 to 7 gives cells 1 to 3, the whole "abc".
  ASSERT_GE(layout.GetSelectedCells(&out, 0), 0);
  EXPECT_STREQ(out.CellStringToText(), "abc");
  // With the kind given as 4 across two sentences, GetSelectedCells returns -1.
  EXPECT_EQ(layout.SetSelection({2, 0, 0}, {3, 0, 0}, 4), 2);
  EXPECT_EQ(layout.selection().kind, 4);
  EXPECT_EQ(layout.GetSelectedCells(&out, 0), -1);
  // ClearSelection returns 1 while a selection exists and 0 once it is gone.
  EXPECT_EQ(layout.ClearSelection(), 1);
  EXPECT_EQ(layout.ClearSelection(), 0);
}

TEST(ScreenLayoutTest, CaretCellsAndTheWordAroundIt) {
  TextStore store(kBilingual);
  Fill(&store, {{"see the cat", Cp949("고양이")}});
  ScreenLayout layout = Layout(nullptr, &store, kLayoutTwoColumns, 3);
  layout.SetCaret(1, 7, 0);
  uint16_t cell = 0;
  layout.GetCaretCell(nullptr, &cell, nullptr);
  EXPECT_EQ(cell, 4);
  // Column 0 is moved up to column 1.
  layout.SetCaret(1, 0, 0);
  uint16_t column = 0;
  layout.GetCaret(nullptr, &column, nullptr);
  EXPECT_EQ(column, 1);
  layout.SetCaret(1, 12, 0);  // before cell 6, inside "the"
  CellString word;
  ASSERT_GE(layout.GetSelectedCells(&word, 0), 0);
  EXPECT_STREQ(word.CellStringToText(), "the");
  layout.SetCaret(1, 2, 1);  // on a syllable
  // With the caret on a syllable of the translation, no word is taken and -1 comes back.
  EXPECT_EQ(layout.GetSelectedCells(&word, 1), -1);
}

TEST(ScreenLayoutTest, HighlightsBecomeTheSelection) {
  TextStore store(kBilingual);
  Fill(&store, {{"see the cat", Cp949("그 고양이를 보다")}});
  ScreenLayout layout = Layout(nullptr, &store, kLayoutTwoColumns, 3);
  // Source "cat" (bytes 8-10), translation "고양이" (bytes 3-8).
  const int16_t table[] = {1, 1, 8, 3, 3, 6};
  layout.SetHighlights(1, table);
  ASSERT_TRUE(layout.HasHighlights());
  std::vector<HighlightRange> source, translation;
  EXPECT_EQ(layout.GetHighlights(&source, &translation), 1u);
  ASSERT_EQ(source.size(), 1u);
  // The byte offsets become cells counted from 1, with each double-byte syllable one cell: source
  // byte 8 is cell 9, and translation bytes 3 to 8 are the three cells from 3.
  EXPECT_EQ(source[0].start, 9);
  EXPECT_EQ(source[0].length, 3);
  ASSERT_EQ(translation.size(), 1u);
  EXPECT_EQ(translation[0].start, 3);
  EXPECT_EQ(translation[0].length, 3);
  // Setting highlights also sets the selection, with kSelectionHighlights added to its kind.
  EXPECT_EQ(layout.selection().kind, 1 | kSelectionHighlights);
  EXPECT_EQ(layout.CellDrawFlags(210, 1, 4, 1), 210 | kDrawHighlighted);
  EXPECT_EQ(layout.CellDrawFlags(210, 1, 9, 0), 210 | kDrawHighlighted | kDrawSelected);
  uint16_t column = 0;
  layout.GetCaret(nullptr, &column, nullptr);
  EXPECT_EQ(column, 18);
  // A range past the text ends that side's list; too many ranges do nothing.
  const int16_t past[] = {2, 0, 0, 3, 50, 2};
  layout.SetHighlights(1, past);
  layout.GetHighlights(&source, &translation);
  EXPECT_EQ(source.size(), 1u);
  const int16_t many[] = {6, 5};
  layout.SetHighlights(1, many);
  layout.GetHighlights(&source, nullptr);
  EXPECT_EQ(source.size(), 1u);
  layout.ClearHighlights();
  EXPECT_FALSE(layout.HasHighlights());
}

TEST(ScreenLayoutTest, WrapCellsBreaksAtBlanksAndInsideLongWords) {
  struct Case {
    std::string text;
    int columns;
    std::vector<uint16_t> starts;
  } cases[] = {
      {"", 5, {1}},
      {"abcdefghij", 4, {1, 5, 9}},
      {"ab cd ef", 5, {1, 7}},
      {"ab cd ef", 4, {1, 4, 7}},
      {"ab   cd", 3, {1, 6}},
      {Cp949("가나다라"), 5, {1, 3}},
      {"a" + Cp949("가나"), 4, {1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> starts;
    // Blanks at a break are skipped: "ab cd ef" in 5 columns breaks after "ab cd" and resumes at
    // cell 7. A syllable takes two columns, so "가나다라" in 5 columns puts two syllables on each
    // line. Empty text still has one line, starting at 1.
    WrapCells(Cells(c.text), c.columns, &starts);
    EXPECT_EQ(starts, c.starts) << c.text;
  }
  CellString mixed = Cells("a" + Cp949("가") + "b");
  // "a" takes one column, "가" two and "b" one, four in all.
  EXPECT_EQ(CellColumns(mixed, 1, 4), 4);
  EXPECT_EQ(CellAtColumn(mixed, 1, 3, 0), 1u);
  EXPECT_EQ(CellAtColumn(mixed, 1, 3, 2), 2u);  // inside the syllable
  EXPECT_EQ(CellAtColumn(mixed, 1, 3, 3), 3u);
  // Column 2 falls inside the syllable and maps to its cell 2; a column past the end maps to cell
  // 4, one past the last cell.
  EXPECT_EQ(CellAtColumn(mixed, 1, 3, 9), 4u);
}

}  // namespace
