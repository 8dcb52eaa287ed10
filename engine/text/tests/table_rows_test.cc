// Tables drawn in text: the cells of a row, the ruling lines, the splitter
// that keeps each row a piece of its own, and rows translated cell by cell
// through the whole engine, their bars in their columns.

#include "engine/text/table_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "engine/text/sentence_split.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using text_encoding::Utf8;

// The cells of a row, as UTF-8 texts; "room" gives each cell's room in
// CP949 bytes after a "/".
std::vector<std::string> Cells(const char* utf8, bool with_room = false) {
  std::string text = Cp949(utf8);
  TableCell cells[kMaxTableCells];
  int32_t n = TableRowCells(text.c_str(), static_cast<int32_t>(text.size()), cells,
                            kMaxTableCells);
  std::vector<std::string> out;
  for (int32_t i = 0; i < n; ++i) {
    std::string cell = Utf8(text.substr(cells[i].start, cells[i].length));
    if (with_room) cell += "/" + std::to_string(cells[i].room);
    out.push_back(cell);
  }
  return out;
}

TEST(TableRows, CellsOfARow) {
  struct Case {
    const char* row;
    std::vector<std::string> cells;
  } cases[] = {
      {"│Attribute  │Type    │Default│", {"Attribute/11", "Type/8", "Default/7"}},
      {"┃ a ┃ b c ┃", {"a/2", "b c/4"}},
      // Cells of blanks stay cells: they keep their columns.
      {"│    │Describes the keys.│", {"/4", "Describes the keys./19"}},
      // No bar outside: the text before the first bar and after the last is a cell.
      {"Name │ Value", {"Name/5", "Value/5"}},
      {"| Name | Value |", {"Name/5", "Value/6"}},
      {"|a|b|", {"a/1", "b/1"}},
      // A "|" among box bars is text.
      {"│a | b│c│", {"a | b/5", "c/1"}},
      // No row: no letters, prose with a bar, a row of one "|".
      {"│ 12 │ 34 │", {}},
      {"├────┼────┤", {}},
      {"Use a | b to join them.", {}},
      {"| not a row", {}},
      {"|a|", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.cells, Cells(c.row, true));
  }
}

TEST(TableRows, TooManyCellsAreNoRow) {
  std::string row = "│";
  for (int i = 0; i <= kMaxTableCells; ++i) row += "a│";
  EXPECT_TRUE(Cells(row.c_str()).empty());
  TableCell cells[2];
  std::string three = Cp949("│a│b│c│");
  EXPECT_EQ(0,
            TableRowCells(three.c_str(), static_cast<int32_t>(three.size()), cells, 2));
  EXPECT_EQ(0, TableRowCells(nullptr, 4, cells, 2));
}

TEST(TableRows, RulingLines) {
  for (const char* line : {"├────┼────┤", "┌──┬──┐", "└──┴──┘", "│    │    │",
                           "+------+------+", "|---|:---:|", "  +====+====+", "━━━━"}) {
    std::string text = Cp949(line);
    EXPECT_TRUE(IsTableRuling(text.c_str(), static_cast<int32_t>(text.size()))) << line;
  }
  for (const char* line :
       {"│a │b │", "a --- b", "-- Joe", "x = y", "--all|--none", "", "=="}) {
    std::string text = Cp949(line);
    EXPECT_FALSE(IsTableRuling(text.c_str(), static_cast<int32_t>(text.size()))) << line;
  }
}

// The splitter keeps every row and every ruling line a piece of its own, as
// it stands; a ruling line is not to be translated (a small type letter).
TEST(TableRows, SplitterKeepsEachRowWhole) {
  std::string input = Cp949(
      "0The attributes: see the table.\n"
      "0┌─────────┬──────────────┐\n"
      "0│flags: x │Set it. Then go.│\n"
      "0├─────────┼──────────────┤\n"
      "0│group    │None          │\n"
      "0└─────────┴──────────────┘\n"
      "0+------+------+\n"
      "0| Name | Value |\n"
      "0The text goes on here.\n");
  std::vector<char> buffer(input.begin(), input.end());
  buffer.resize(sentence_split::kWorkBufferSize);
  SplitSentences(nullptr, 0, nullptr);
  int32_t length = 0;
  ASSERT_EQ(0,
            SplitSentences(buffer.data(), static_cast<int32_t>(buffer.size()), &length));
  std::string out = Utf8(std::string(buffer.data()));
  EXPECT_EQ(
      " PThe attributes:\n"
      "  see the table.\n"
      "i ┌─────────┬──────────────┐\n"
      " P│flags: x │Set it. Then go.│\n"
      "iP├─────────┼──────────────┤\n"
      " P│group    │None          │\n"
      "iP└─────────┴──────────────┘\n"
      "iP+------+------+\n"
      " P| Name | Value |\n"
      " PThe text goes on here.\n",
      out);
}

class TableTranslation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  static void TearDownTestSuite() { EngEnd(); }

  static std::string Translate(const char* english) {
    std::string text = Cp949(english);
    char out[4096];
    Status s =
        EngTranslateSimple(0, text.c_str(), nullptr, sizeof out, out, nullptr, nullptr);
    if (s < 0) return "(status " + std::to_string(s) + ")";
    return Utf8(out);
  }
};

// Each cell is translated alone, as a heading or a value, and padded to its
// room, so that the bars stay in their columns; a translation wider than its
// cell moves the bars behind it, one blank kept before the next.
TEST_F(TableTranslation, CellsTranslateAloneInTheirColumns) {
  struct Row {
    const char* english;
    const char* korean;
  };
  const Row rows[] = {
      {"│Name      │Value     │", "│이름      │값        │"},
      {"│size      │The size of the file.  │", "│크기      │파일의 크기.           │"},
      {"│ │Delete the file.     │", "│ │파일을 삭제하라.     │"},
      {"| Name | Value |", "| 이름 | 값    |"},
      // No bar behind the last cell: no blanks after it.
      {"Name  │ Value", "이름  │ 값"},
      {"│Type │x│", "│유형 │x│"},
      // Too wide (four bytes in three): the bar moves, one blank before it
      // as in the English; none where the English had none.
      {"│Go │x│", "│간다 │x│"},
      {"│Go│x│", "│간다│x│"},
      {"│Tea│Go │", "│차 │간다 │"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    EXPECT_EQ(row.korean, Translate(row.english));
  }
}

// A cell's translation does not run into the next: every bar of the row
// stays, in order, and no word of one cell comes out in another.
TEST_F(TableTranslation, BarsStayAndCellsKeepTheirOrder) {
  std::string out = Translate("│Delete the file.│Name│Open the window.│");
  ASSERT_EQ(4u, [&] {
    size_t n = 0;
    for (size_t at = out.find("│"); at != std::string::npos; at = out.find("│", at + 1))
      ++n;
    return n;
  }()) << out;
  size_t file = out.find("파일");
  size_t name = out.find("이름");
  size_t window = out.find("창");
  ASSERT_NE(std::string::npos, file) << out;
  ASSERT_NE(std::string::npos, name) << out;
  ASSERT_NE(std::string::npos, window) << out;
  EXPECT_LT(file, name) << out;
  EXPECT_LT(name, window) << out;
}

}  // namespace
