/*
 * Tests CellString, which keeps text as 16-bit cells numbered from 1, with optional attribute and
 * user cells beside them. The cases convert CP949 text to cells and back, measure bytes, insert,
 * delete, copy, search and trim marked spans. They also check every limit: a string's own
 * capacity, kMaxCells and a caller's buffer, each reported as editor_status::kBufferTooSmall or
 * -1. The helpers read cells and text back so that each case compares against plain vectors and
 * strings.
 */
#include "client/editor/model/cell_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/editor/model/editor_status.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

// Text starts at cells()[1]; cell 0 is not text, so the copy skips it and takes Length() cells.
std::vector<Cell> CellsOf(const CellString& s) {
  return std::vector<Cell>(s.cells() + 1, s.cells() + 1 + s.Length());
}

std::string TextOf(CellString& s) { return s.CellStringToText(); }

TEST(CellStringTest, ConvertsTextToCellsAndBack) {
  // Each cell puts a single byte in its high byte with a zero low byte ('a' is 0x6100), and a
  // double-byte character as lead and trail bytes ("가" is 0xB0A1).
  struct Case {
    const char* name;
    std::string text;
    std::vector<Cell> cells;
  } cases[] = {
      {"ascii and hangul", Cp949("a가b"), {0x6100, 0xB0A1, 0x6200}},
      // The shared lead-byte test: 0x81 leads a pair, 0xFE stands alone.
      {"low lead byte", "\x81\x41x", {0x8141, 0x7800}},
      {"byte that leads nothing",
       "\xFE"
       "a",
       {0xFE00, 0x6100}},
      // A lead byte at the very end is not read past.
      {"lead byte at the end", "ab\xB0", {0x6100, 0x6200, 0xB000}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    CellString s;
    // The answer is the cell count. The byte length from position 1 must equal the input's size,
    // so "a가b" gives 1 + 2 + 1 = 4 bytes.
    ASSERT_EQ(s.ConstructCellStringFromText(c.text.c_str()),
              static_cast<int>(c.cells.size()))
        << c.name;
    EXPECT_EQ(CellsOf(s), c.cells) << c.name;
    EXPECT_EQ(s.CellStringByteLength(1), c.text.size()) << c.name;
    EXPECT_EQ(TextOf(s), c.text) << c.name;
  }
}

TEST(CellStringTest, TextBufferHoldsTheWholeString) {
  // 2000 two-byte characters are 4000 bytes: all of them come back.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += Cp949("가");
  // With capacity 2000 and every flag set, all 4000 bytes come back, so converting to text has no
  // smaller limit of its own.
  CellString s(2000, kCellFlagsMask);
  ASSERT_EQ(s.FillCellsFromText(text.c_str()), 2000);
  EXPECT_EQ(TextOf(s), text);

  // A caller's buffer that is too small is reported, cut on a character.
  char small[6];
  // Six bytes hold two characters and the NUL (5 bytes); a third character would need 7, so the
  // text is cut between characters, never inside a pair.
  EXPECT_EQ(s.CellStringToBuffer(small, sizeof small), editor_status::kBufferTooSmall);
  EXPECT_EQ(std::string(small), Cp949("가가"));
  char exact[9];
  CellString four;
  s.CopyCellRange(1, 4, &four);
  // Cells 1 to 4 copied out make 8 bytes; a 9-byte buffer holds them and the NUL, and the answer
  // is the byte count.
  EXPECT_EQ(four.CellStringToBuffer(exact, sizeof exact), 8);
}

TEST(CellStringTest, TextLongerThanTheCapacityIsReported) {
  CellString s(3, 0);
  // A string made with capacity 3 keeps the first three characters and reports the rest instead of
  // growing.
  EXPECT_EQ(s.FillCellsFromText("abcdef"), editor_status::kBufferTooSmall);
  EXPECT_EQ(TextOf(s), "abc");
  // Text of more characters than any string holds.
  std::string huge(kMaxCells + 5, 'x');
  CellString t;
  // SetCellStringText grows the string, but only up to kMaxCells, and still reports the cut.
  EXPECT_EQ(t.SetCellStringText(huge.c_str()), editor_status::kBufferTooSmall);
  EXPECT_EQ(t.Length(), kMaxCells);
}

TEST(CellStringTest, ResizeCapsAndKeepsTheText) {
  CellString s;
  s.ConstructCellStringFromText("hello");
  // A size above kMaxCells is capped at it, a smaller size drops the trailing cells, and size 0 is
  // refused with -1.
  EXPECT_EQ(s.ResizeCellString(20000), kMaxCells);
  EXPECT_EQ(TextOf(s), "hello");
  EXPECT_EQ(s.ResizeCellString(3), 3);
  EXPECT_EQ(TextOf(s), "hel");
  EXPECT_EQ(s.ResizeCellString(0), -1);
}

TEST(CellStringTest, InsertionThatWouldPassTheLimitIsRefused) {
  std::string full(kMaxCells, 'a');
  CellString s;
  ASSERT_EQ(s.SetCellStringText(full.c_str()), kMaxCells);
  CellString ten;
  ten.ConstructCellStringFromText("0123456789");
  // The whole insertion is refused: length and text stay as they were, with no part of
  // "0123456789" inserted.
  EXPECT_EQ(s.InsertCellString(5, ten), editor_status::kBufferTooSmall);
  EXPECT_EQ(s.Length(), kMaxCells);
  EXPECT_EQ(TextOf(s), full);
  CellInfo info;
  info.cell = 0x6200;
  // A one-cell insertion into a full string answers -1, not kBufferTooSmall.
  EXPECT_EQ(s.InsertCellInfoAt(3, info), -1);
}

TEST(CellStringTest, InsertionCarriesAttributesAndUserValues) {
  CellString s(10, kCellFlagsMask);
  s.FillCellsFromText("abcd");
  s.SetAttributeAt(2, 0x4D2);
  CellString plain;
  plain.ConstructCellStringFromText("XY");
  // Inserted cells without attributes take the attribute of the cell they
  // follow; their user values are 0.
  ASSERT_EQ(s.InsertCellString(2, plain), 6);
  EXPECT_EQ(TextOf(s), "abXYcd");
  EXPECT_EQ(s.GetAttributeAt(3), 0x4D2);
  EXPECT_EQ(s.GetAttributeAt(4), 0x4D2);
  EXPECT_EQ(s.GetAttributeAt(5), kPlainAttribute);
  // Inserting a string into itself.
  ASSERT_EQ(s.InsertCellString(0, s), 12);
  EXPECT_EQ(TextOf(s), "abXYcdabXYcd");
}

TEST(CellStringTest, TypedCharacterJoinsASpanOnlyInsideIt) {
  struct Case {
    const char* name;
    uint32_t after;
    uint16_t attribute;
    uint16_t user;
  } cases[] = {
      {"inside the span", 2, 0x4D2, 0x0009},
      {"after its last cell", 3, kPlainAttribute, 0},
      {"at the front", 0, kPlainAttribute, 0},
      {"at the end", 5, kPlainAttribute, 0},
  };
  for (const Case& c : cases) {
    CellString s(10, kCellFlagsMask);
    s.FillCellsFromText("abcde");
    // Cells 1 to 3 ("abc") form one span: attribute 0x4D2, user value 0x0009.
    for (uint32_t p = 1; p <= 3; ++p) {
      s.SetAttributeAt(p, 0x4D2);
      s.SetUserAt(p, 0x0009);
    }
    CellInfo info;
    info.cell = 0x7A00;
    ASSERT_EQ(s.InsertCellInfoAt(c.after, info), 6) << c.name;
    EXPECT_EQ(s.CellAt(c.after + 1), 0x7A00) << c.name;
    EXPECT_EQ(s.GetAttributeAt(c.after + 1), c.attribute) << c.name;
    EXPECT_EQ(s.GetUserAt(c.after + 1), c.user) << c.name;
  }
}

TEST(CellStringTest, SetCellInfoOnAnEmptyStringChangesNothing) {
  CellString s(4, 0);
  CellInfo info;
  info.flags = kCellAttributes;
  info.cell = 0x4100;
  info.attribute = 0x555;
  // On an empty string the call answers -1, leaves cell 0 alone and adds no attribute cells, even
  // though |info| carries kCellAttributes.
  EXPECT_EQ(s.SetCellInfoAt(1, info), -1);
  EXPECT_EQ(s.cells()[0], 0);
  EXPECT_FALSE(s.HasAttributes());
  // On a string with text a position past the end writes the last cell.
  s.FillCellsFromText("xy");
  // Position 9 on "xy" writes cell 2, which becomes 'A' (0x4100) with attribute 0x555, while cell
  // 1 stays plain; the answer is 0.
  EXPECT_EQ(s.SetCellInfoAt(9, info), 0);
  EXPECT_EQ(TextOf(s), "xA");
  EXPECT_EQ(s.GetAttributeAt(2), 0x555);
  EXPECT_EQ(s.GetAttributeAt(1), kPlainAttribute);
}

TEST(CellStringTest, RangesCountPositionZeroAsOneAndStopAtTheEnd) {
  CellString s;
  s.ConstructCellStringFromText("abcdef");
  // Position 0 counts as 1, so "ab" goes. Then (3, 100) on "cdef" stops at the end after two
  // cells, and a start past the end removes nothing; each answer is the number of cells removed.
  EXPECT_EQ(s.DeleteCellRange(0, 2), 2);
  EXPECT_EQ(TextOf(s), "cdef");
  EXPECT_EQ(s.DeleteCellRange(3, 100), 2);
  EXPECT_EQ(TextOf(s), "cd");
  EXPECT_EQ(s.DeleteCellRange(9, 1), 0);
  CellString out;
  // Only one cell is left from position 2 of "cd", so one cell ("d") is copied and counted.
  EXPECT_EQ(s.CopyCellRange(2, 50, &out), 1);
  EXPECT_EQ(TextOf(out), "d");
}

TEST(CellStringTest, ByteMeasures) {
  CellString s;
  // "a가b나" is 1 + 2 + 1 + 2 bytes. Bytes up to and including cell 2 are 3; bytes from cell 2 to
  // the end are 2 + 1 + 2 = 5; from a position past the end, 0.
  s.ConstructCellStringFromText(Cp949("a가b나").c_str());
  EXPECT_EQ(s.CellStringByteLengthTo(2), 3u);
  EXPECT_EQ(s.CellStringByteLength(2), 5u);
  EXPECT_EQ(s.CellStringByteLength(9), 0u);
  // An offset ending inside "가" (2) or just after it (3) both map to 2, and an offset past the
  // text maps to Length() + 1 = 5.
  EXPECT_EQ(s.ByteOffsetToCell(0), 0u);
  EXPECT_EQ(s.ByteOffsetToCell(2), 2u);
  EXPECT_EQ(s.ByteOffsetToCell(3), 2u);
  EXPECT_EQ(s.ByteOffsetToCell(4), 3u);
  EXPECT_EQ(s.ByteOffsetToCell(99), 5u);
  // Offset 1 is the lead byte of "가"; offsets 0 and 3 are 'a' and 'b'.
  EXPECT_FALSE(s.IsDoubleByteAtOffset(0));
  EXPECT_TRUE(s.IsDoubleByteAtOffset(1));
  EXPECT_FALSE(s.IsDoubleByteAtOffset(3));
}

TEST(CellStringTest, FindsPatterns) {
  struct Case {
    const char* text;
    const char* pattern;
    uint32_t from;
    int mode;
    int found;
  } cases[] = {
      {"xaby", "ab", 1, kFindForward, 4},
      // The search never moves back into a partial match.
      {"aab", "ab", 1, kFindForward, -1},
      {"xaby", "AB", 1, kFindForward, 4},
      {"xaby", "AB", 1, kFindForward | kFindExactCase, -1},
      {"xabyab", "ab", 7, 0, 4},
      {"xaby", "ab", 5, 0, 1},
      {"ab", "ab", 1, kFindForward, 3},
      {"", "ab", 1, kFindForward, 0},
  };
  for (const Case& c : cases) {
    CellString text;
    text.ConstructCellStringFromText(c.text);
    CellString pattern;
    pattern.ConstructCellStringFromText(c.pattern);
    EXPECT_EQ(text.FindCellString(pattern, c.from, c.mode), c.found)
        << c.text << " / " << c.pattern << " mode " << c.mode;
  }
}

TEST(CellStringTest, MarkedSpansNeverBeginOrEndWithABlank) {
  CellString s(10, kCellFlagsMask);
  s.FillCellsFromText("a bc d");
  // Cells 2 to 5 (" bc ") marked as one span.
  for (uint32_t p = 2; p <= 5; ++p) {
    s.SetAttributeAt(p, kPlainAttribute | 0x0400);
    s.SetUserAt(p, 0x0008);
  }
  EXPECT_EQ(s.TrimMarkedSpanBlanks(), 2);
  EXPECT_EQ(s.GetAttributeAt(2), kPlainAttribute);
  EXPECT_EQ(s.GetUserAt(2), 0);
  EXPECT_EQ(s.GetAttributeAt(3), kPlainAttribute | 0x0400);
  EXPECT_EQ(s.GetAttributeAt(5), kPlainAttribute);
  EXPECT_EQ(s.ResetMarks(), 4);
}

TEST(CellStringTest, SetsStringFromStoredLineArrays) {
  // Cell 0 holds the flags and the count (kCellAttributes | 2), followed by two text cells. The
  // attribute array runs beside it from index 0, and the null user array leaves user values at 0.
  const Cell cells[] = {kCellAttributes | 2, 0x6100, 0x6200};
  const uint16_t attributes[] = {0, 0x111, 0x222};
  CellString s(0, kCellFlagsMask);
  EXPECT_EQ(s.SetCellStringArrays(cells, 3, attributes, nullptr), 2);
  EXPECT_EQ(TextOf(s), "ab");
  EXPECT_EQ(s.GetAttributeAt(2), 0x222);
  EXPECT_EQ(s.GetUserAt(2), 0);
  // A line whose cell 0 claims more cells than it holds.
  const Cell broken[] = {5, 0x6100};
  // Cell 0 claims 5 cells but only one follows, so the arrays are refused with -1.
  EXPECT_EQ(s.SetCellStringArrays(broken, 2, nullptr, nullptr), -1);
}

}  // namespace
