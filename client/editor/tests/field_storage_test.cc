/*
 * Tests three stores of the editor model. FieldBuffer keeps numbered cell lines in a buffer with a
 * gap and a line index. FieldSet keeps a line's cells, attributes and user values in step.
 * SentenceTable holds one entry per sentence. A random run checks FieldBuffer against a vector of
 * lines; other tests pin down growth sizes, the refusals that answer -1, and the flag rule of one
 * table kind.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/field_buffer.h"
#include "client/editor/model/field_set.h"
#include "client/editor/model/sentence_table.h"

namespace {

// The count is the line's cell count, and |cells| is pointed at the line inside the buffer; a
// negative count (no such line) gives an empty vector.
std::vector<Cell> LineOf(const FieldBuffer& b, uint32_t line) {
  Cell* cells = nullptr;
  const int n = b.GetFieldLine(line, &cells);
  if (n < 0) return {};
  return std::vector<Cell>(cells, cells + n);
}

// Random inserts, deletes, replacements and reads against a plain vector of
// lines: the gap moves back and forth and the buffer grows.
TEST(FieldBufferTest, AgreesWithAPlainListOfLines) {
  FieldBuffer buffer("fText");
  std::vector<std::vector<Cell>> model;
  // The fixed seed makes all 3000 steps repeat exactly, so a failing step number always names the
  // same sequence.
  std::mt19937 random(7);
  for (int step = 0; step < 3000; ++step) {
    const uint32_t count = static_cast<uint32_t>(model.size());
    const int op = static_cast<int>(random() % 4);
    // Operations 0 and 1 both insert, so lines pile up. An empty model forces an insert, since
    // delete and replace need an existing line.
    if (op <= 1 || count == 0) {
      // |after| runs from 0 to count: 0 puts the line first, count appends it.
      const uint32_t after = random() % (count + 1);
      std::vector<Cell> line(1 + random() % 300);
      for (Cell& c : line) c = static_cast<Cell>(random());
      ASSERT_EQ(
          buffer.InsertFieldLine(after, line.data(), static_cast<uint32_t>(line.size())),
          0);
      model.insert(model.begin() + after, line);
    } else if (op == 2) {
      const uint32_t line = 1 + random() % count;
      ASSERT_EQ(buffer.DeleteFieldLine(line), 0);
      model.erase(model.begin() + (line - 1));
    } else {
      const uint32_t line = 1 + random() % count;
      std::vector<Cell> cells(random() % 50 + 1, static_cast<Cell>(step));
      ASSERT_EQ(buffer.ReplaceFieldLine(line, cells.data(),
                                        static_cast<uint32_t>(cells.size())),
                0);
      model[line - 1] = cells;
    }
    ASSERT_EQ(buffer.lineCount(), model.size());
    // The max keeps the modulus above zero while the model is empty; the probe is then not read.
    const uint32_t probe = 1 + random() % std::max<size_t>(model.size(), 1);
    if (!model.empty()) {
      ASSERT_EQ(LineOf(buffer, probe), model[probe - 1]) << "step " << step;
    }
  }
  for (uint32_t line = 1; line <= model.size(); ++line) {
    ASSERT_EQ(LineOf(buffer, line), model[line - 1]);
  }
}

TEST(FieldBufferTest, GrowsByFixedSteps) {
  FieldBuffer buffer("fText");
  // A new buffer's gap is 2 * kFieldCellStep bytes before any line goes in.
  EXPECT_EQ(buffer.FieldGapBytes(), 2u * kFieldCellStep);
  const Cell one = 7;
  // After 101 one-cell lines the index capacity has grown to two steps.
  for (int i = 0; i < 101; ++i) ASSERT_EQ(buffer.InsertFieldLine(0, &one, 1), 0);
  EXPECT_EQ(buffer.indexCapacity(), 2 * kFieldIndexStep);

  FieldBuffer cells("fText");
  std::vector<Cell> line(16383, 3);
  // One line of 16383 cells grows the cell area to a capacity of 32768.
  ASSERT_EQ(cells.InsertFieldLine(0, line.data(), 16383), 0);
  EXPECT_EQ(cells.cellCapacity(), 32768u);
}

TEST(FieldBufferTest, OneGrowthHandlesALineOfAnyLength) {
  FieldBuffer buffer("fText");
  // Fill the gap so that it is nearly used up, then insert lines that need
  // more than one step of cells.
  std::vector<Cell> filler(kFieldCellStep - 3, 1);
  ASSERT_EQ(
      buffer.InsertFieldLine(0, filler.data(), static_cast<uint32_t>(filler.size())), 0);
  for (uint32_t length : {16384u, 40000u}) {
    std::vector<Cell> line(length);
    for (uint32_t i = 0; i < length; ++i) line[i] = static_cast<Cell>(i);
    ASSERT_EQ(buffer.InsertFieldLine(1, line.data(), length), 0) << length;
    EXPECT_EQ(LineOf(buffer, 2), line);
    EXPECT_GT(buffer.FieldGapBytes(), 0u);
  }
  EXPECT_EQ(LineOf(buffer, 1), filler);
}

TEST(FieldBufferTest, DeletingTheOnlyLineLeavesAllGap) {
  FieldBuffer buffer("fText");
  const Cell cells[] = {1, 2, 3};
  buffer.InsertFieldLine(0, cells, 3);
  ASSERT_EQ(buffer.DeleteFieldLine(1), 0);
  EXPECT_EQ(buffer.lineCount(), 0u);
  EXPECT_EQ(buffer.FieldGapBytes(), buffer.FieldCellBytes());
  EXPECT_EQ(buffer.DeleteFieldLine(1), -1);
  EXPECT_EQ(buffer.InsertFieldLine(2, cells, 3), -1);
}

TEST(FieldSetTest, KeepsParallelLinesInStep) {
  FieldSet set(kCellFlagsMask, 0);
  CellString marked(8, kCellFlagsMask);
  marked.FillCellsFromText("abc");
  marked.SetAttributeAt(2, 0x4D2);
  marked.SetUserAt(3, 0x11);
  CellString plain;
  plain.ConstructCellStringFromText("xy");
  // An insertion answers the line's cell count plus one: 4 for "abc", 3 for "xy".
  ASSERT_EQ(set.FieldSetInsertLine(0, marked), 4);
  ASSERT_EQ(set.FieldSetInsertLine(1, plain), 3);
  EXPECT_EQ(set.FieldSetLineLength(2), 2);
  // A line without attribute or user cells answers the defaults.
  EXPECT_EQ(set.FieldSetGetAttribute(2, 1), kPlainAttribute);
  EXPECT_EQ(set.FieldSetGetUser(2, 1), 0);
  EXPECT_EQ(set.FieldSetGetAttribute(1, 2), 0x4D2);
  EXPECT_EQ(set.FieldSetGetUser(1, 3), 0x11);
  EXPECT_EQ(set.FieldSetGetAttribute(1, 9), kPlainAttribute);
  // Setting an attribute adds the line's attribute cells.
  ASSERT_EQ(set.FieldSetSetAttribute(2, 2, 0x777), 0);
  EXPECT_TRUE(set.FieldSetLineFlags(2) & kCellAttributes);
  EXPECT_EQ(set.FieldSetGetAttribute(2, 1), kPlainAttribute);
  EXPECT_EQ(set.FieldSetGetAttribute(2, 2), 0x777);
  EXPECT_EQ(set.FieldSetSetAttribute(2, 3, 1), -1);

  CellString back(0, kCellFlagsMask);
  ASSERT_EQ(set.FieldSetGetLine(1, &back), 3);
  EXPECT_STREQ(back.CellStringToText(), "abc");
  EXPECT_EQ(back.GetAttributeAt(2), 0x4D2);
  EXPECT_EQ(back.GetUserAt(3), 0x11);

  ASSERT_EQ(set.FieldSetChangeLineFlags(1, kCellUser), 0);
  EXPECT_EQ(set.FieldSetGetAttribute(1, 2), kPlainAttribute);
  EXPECT_EQ(set.FieldSetGetUser(1, 3), 0x11);
  ASSERT_EQ(set.FieldSetDeleteLine(1), 0);
  EXPECT_EQ(set.FieldSetLineCount(), 1u);
  EXPECT_EQ(set.FieldSetGetAttribute(1, 2), 0x777);
}

TEST(SentenceTableTest, KeepsEntriesAndTheZeroEntryAfterThem) {
  SentenceTable table(0x1000);
  // The arguments are the position to insert after, the flags, valueA and valueB. After 9 on a
  // one-entry table appends; after 1 then lands between the two.
  ASSERT_EQ(table.InsertSentenceEntry(0, 1, 10, 100), 0);
  ASSERT_EQ(table.InsertSentenceEntry(9, 2, 20, 200), 0);  // past the count: at the end
  ASSERT_EQ(table.InsertSentenceEntry(1, 3, 30, 300), 0);
  ASSERT_EQ(table.count(), 3);
  EXPECT_EQ(table.Entry(1)->valueA, 10);
  EXPECT_EQ(table.Entry(2)->valueA, 30);
  EXPECT_EQ(table.Entry(3)->valueA, 20);
  // Deleting entry 2 moves entry 3 down, and a number past the count then answers nullptr.
  ASSERT_EQ(table.DeleteSentenceEntry(2), 0);
  EXPECT_EQ(table.Entry(2)->valueB, 200);
  EXPECT_EQ(table.Entry(3), nullptr);
  // 2002 entries grow the capacity to 3 * kSentenceTableStep.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(table.InsertSentenceEntry(0, 0, 0, 0), 0);
  EXPECT_EQ(table.capacity(), 3 * kSentenceTableStep);
}

TEST(SentenceTableTest, DeletingFromAnEmptyTableKeepsTheCount) {
  SentenceTable table(0x1000);
  EXPECT_EQ(table.DeleteSentenceEntry(1), -1);
  EXPECT_EQ(table.count(), 0);
  ASSERT_EQ(table.InsertSentenceEntry(0, 0, 5, 0), 0);
  // A number past the count deletes the last entry (count 1 to 0), while any delete on an empty
  // table answers -1 and leaves the count at 0.
  EXPECT_EQ(table.DeleteSentenceEntry(7), 0);
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(table.DeleteSentenceEntry(1), -1);
  EXPECT_EQ(table.count(), 0);
}

TEST(SentenceTableTest, HtmlKindClearsBitZero) {
  SentenceTable table(0x5000);
  // In a table of kind 0x5000, bit 0 of the flags is cleared both on insert (0x0003 to 0x0002) and
  // on set (0x0011 to 0x0010); kind 0x1000 keeps 0x0003.
  table.InsertSentenceEntry(0, 0x0003, 0, 0);
  EXPECT_EQ(table.GetSentenceEntryFlags(1), 0x0002);
  table.SetSentenceEntryFlags(1, 0x0011);
  EXPECT_EQ(table.GetSentenceEntryFlags(1), 0x0010);
  SentenceTable plain(0x1000);
  plain.InsertSentenceEntry(0, 0x0003, 0, 0);
  EXPECT_EQ(plain.GetSentenceEntryFlags(1), 0x0003);
}

}  // namespace
