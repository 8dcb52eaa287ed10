/*
 * The cells of all lines share one malloc'd array with a single gap. lineIndex_ records the line
 * boundaries on both sides of that gap. Each insert, delete or replace first calls
 * ReserveFieldRoom, then MoveFieldGap to bring the gap to the edit point, and finally rewrites the
 * index entries there. Reads choose their pair of index entries by which side of the gap the line
 * lies on.
 */
#include "client/editor/model/field_buffer.h"

#include <cstdlib>
#include <cstring>

#include "client/editor/model/editor_alerts.h"

FieldBuffer::FieldBuffer(const char* name, uint32_t indexStep, uint32_t cellStep)
    : name_(name), indexStep_(indexStep), cellStep_(cellStep) {
  // Two entries beyond the step, because the index holds lineCount + 2 positions while
  // indexCapacity_ counts lines.
  lineIndex_ =
      static_cast<uint32_t*>(std::malloc((size_t{indexStep_} + 2) * sizeof(uint32_t)));
  if (lineIndex_ == nullptr) {
    editor_alerts::Alert(editor_alerts::kIndexInitFailed);
    return;
  }
  cells_ = static_cast<Cell*>(std::malloc(size_t{cellStep_} * sizeof(Cell)));
  if (cells_ == nullptr) {
    editor_alerts::Alert(editor_alerts::kCellsInitFailed);
    std::free(lineIndex_);
    lineIndex_ = nullptr;
    return;
  }
  indexCapacity_ = indexStep_;
  lineIndex_[0] = 0;
  // With no lines, entry 0 starts the gap and entry 1, which is also the array's end, ends it, so
  // the whole array is gap.
  lineIndex_[1] = cellStep_;
}

void FieldBuffer::DestroyFieldBuffer() {
  std::free(lineIndex_);
  std::free(cells_);
  lineIndex_ = nullptr;
  cells_ = nullptr;
  lineCount_ = 0;
  gapLine_ = 0;
  indexCapacity_ = 0;
}

void FieldBuffer::ResetFieldBuffer() {
  if (!ok()) return;
  // The array's end is kept, so after the reset all allocated cells form one gap again.
  const uint32_t end = lineIndex_[lineCount_ + 1];
  lineCount_ = 0;
  gapLine_ = 0;
  lineIndex_[0] = 0;
  lineIndex_[1] = end;
}

int FieldBuffer::MoveFieldGap(uint32_t target) {
  if (!ok() || target > lineCount_) return -1;
  // Moving to the current position, or in an empty buffer, copies nothing.
  if (target == gapLine_ || lineCount_ == 0) return 0;
  uint32_t* e = lineIndex_;
  const uint32_t g = gapLine_;
  const uint32_t gap = e[g + 1] - e[g];
  if (target > g) {
    // Lines g + 1 .. target move to the front of the gap.
    std::memmove(cells_ + e[g], cells_ + e[g + 1],
                 (e[target + 1] - e[g + 1]) * sizeof(Cell));
    for (uint32_t k = g + 1; k <= target; ++k) e[k] = e[k + 1] - gap;
  } else {
    // Lines target + 1 .. g move to the end of the gap.
    const uint32_t moved = e[g] - e[target];
    std::memmove(cells_ + e[g + 1] - moved, cells_ + e[target], moved * sizeof(Cell));
    // Reverse of the example above: moved = 9 - 3 = 6 cells go to 16 - 6 = 10, and e[2] = 3 + 7 =
    // 10.
    for (uint32_t k = g; k >= target + 1; --k) e[k] = e[k - 1] + gap;
  }
  gapLine_ = target;
  return 0;
}

int FieldBuffer::ReserveFieldRoom(uint32_t cells) {
  if (!ok()) return -1;
  // Grows by one step before the index fills, so at least the lineCount + 3 entries one more line
  // needs are always allocated.
  if (lineCount_ + 2 > indexCapacity_) {
    const uint32_t capacity = indexCapacity_ + indexStep_;
    void* grown = std::realloc(lineIndex_, (size_t{capacity} + 2) * sizeof(uint32_t));
    if (grown == nullptr) {
      editor_alerts::Alert(editor_alerts::kIndexGrowFailed);
      return kFieldIndexGrowFailed;
    }
    lineIndex_ = static_cast<uint32_t*>(grown);
    indexCapacity_ = capacity;
  }
  const uint64_t gap = lineIndex_[gapLine_ + 1] - lineIndex_[gapLine_];
  // A line of |cells| cells needs a gap of at least cells + 2.
  if (gap > uint64_t{cells} + 1) return 0;
  // As many steps as the line needs, so that a line of any length fits.
  const uint64_t missing = uint64_t{cells} + 2 - gap;
  // Example: cells 20000 and a gap of 100 give missing 19902 and two steps of 16384.
  const uint64_t steps = (missing + cellStep_ - 1) / cellStep_;
  const uint64_t size = uint64_t{lineIndex_[lineCount_ + 1]} + steps * cellStep_;
  // Caps the array so its size in bytes still fits in 32 bits, as FieldCellBytes reports it.
  if (size > UINT32_MAX / sizeof(Cell)) {
    editor_alerts::Alert(editor_alerts::kCellsGrowFailed);
    return kFieldCellsGrowFailed;
  }
  // With the gap at the end, realloc keeps every line and the new cells simply lengthen the gap.
  MoveFieldGap(lineCount_);
  void* grown = std::realloc(cells_, size * sizeof(Cell));
  if (grown == nullptr) {
    editor_alerts::Alert(editor_alerts::kCellsGrowFailed);
    return kFieldCellsGrowFailed;
  }
  cells_ = static_cast<Cell*>(grown);
  // The gap is at the end, so this entry is both the array's new end and the gap's new end.
  lineIndex_[lineCount_ + 1] = static_cast<uint32_t>(size);
  return 0;
}

int FieldBuffer::InsertLine(uint32_t after, const Cell* cells, Cell firstCell, Cell fill,
                            uint32_t count) {
  if (!ok() || after > lineCount_) return -1;
  const int reserved = ReserveFieldRoom(count);
  if (reserved != 0) return reserved;
  MoveFieldGap(after);
  uint32_t* e = lineIndex_;
  // After the move, e[after] is the end of line |after| and the front of the gap, where the new
  // line is written.
  const uint32_t start = e[after];
  if (cells != nullptr) {
    std::memcpy(cells_ + start, cells, size_t{count} * sizeof(Cell));
  } else if (count > 0) {
    cells_[start] = firstCell;
    for (uint32_t i = 1; i < count; ++i) cells_[start + i] = fill;
  }
  // Shifts entries after + 1 .. lineCount + 1 up one; the new entry after + 1 ends the new line
  // and starts the shrunken gap.
  std::memmove(e + after + 2, e + after + 1, (lineCount_ + 1 - after) * sizeof(uint32_t));
  e[after + 1] = start + count;
  ++lineCount_;
  // The gap now follows the new line, so consecutive inserts in order copy no cells.
  gapLine_ = after + 1;
  return 0;
}

int FieldBuffer::InsertFieldLine(uint32_t after, const Cell* cells, uint32_t count) {
  // A null |cells| is accepted only with count 0, which stores an empty line.
  if (cells == nullptr && count > 0) return -1;
  return InsertLine(after, cells, 0, 0, count);
}

int FieldBuffer::InsertFilledFieldLine(uint32_t after, Cell firstCell, Cell fill,
                                       uint32_t count) {
  return InsertLine(after, nullptr, firstCell, fill, count);
}

int FieldBuffer::DeleteFieldLine(uint32_t line) {
  if (!ok() || line == 0 || line > lineCount_) return -1;
  // With the gap after |line|, dropping entry |line| merges the line's cells into the gap, which
  // now starts at e[line - 1].
  MoveFieldGap(line);
  std::memmove(lineIndex_ + line, lineIndex_ + line + 1,
               (lineCount_ + 1 - line) * sizeof(uint32_t));
  --lineCount_;
  --gapLine_;
  return 0;
}

int FieldBuffer::ReplaceFieldLine(uint32_t line, const Cell* cells, uint32_t count) {
  if (!ok() || line == 0 || line > lineCount_ || (cells == nullptr && count > 0))
    return -1;
  // Room first: deleting the old line only adds to the gap.
  const int reserved = ReserveFieldRoom(count);
  if (reserved != 0) return reserved;
  DeleteFieldLine(line);
  // Inserting after line - 1 gives the new line the old number, with the gap right after it.
  return InsertLine(line - 1, cells, 0, 0, count);
}

int FieldBuffer::ReplaceFilledFieldLine(uint32_t line, Cell firstCell, Cell fill,
                                        uint32_t count) {
  if (!ok() || line == 0 || line > lineCount_) return -1;
  const int reserved = ReserveFieldRoom(count);
  if (reserved != 0) return reserved;
  DeleteFieldLine(line);
  return InsertLine(line - 1, nullptr, firstCell, fill, count);
}

int FieldBuffer::GetFieldLine(uint32_t line, Cell** out) const {
  if (!ok() || line == 0 || line > lineCount_) return -1;
  const uint32_t* e = lineIndex_;
  const uint32_t start = line <= gapLine_ ? e[line - 1] : e[line];
  const uint32_t end = line <= gapLine_ ? e[line] : e[line + 1];
  // The pointer lasts only until the next operation that moves the gap or reallocates.
  if (out) *out = cells_ + start;
  return static_cast<int>(end - start);
}

Cell* FieldBuffer::GetFieldLinePointer(uint32_t line) const {
  Cell* p = nullptr;
  return GetFieldLine(line, &p) < 0 ? nullptr : p;
}

int FieldBuffer::GetFieldLineLength(uint32_t line) const {
  return GetFieldLine(line, nullptr);
}

int FieldBuffer::GetFieldLineFirstCell(uint32_t line) const {
  Cell* p = nullptr;
  // An empty line answers -1, the same as a missing one.
  return GetFieldLine(line, &p) < 1 ? -1 : p[0];
}

int FieldBuffer::SetFieldLineFirstCell(uint32_t line, Cell value) {
  Cell* p = nullptr;
  if (GetFieldLine(line, &p) < 1) return -1;
  p[0] = value;
  return 0;
}

uint32_t FieldBuffer::FieldCellBytes() const {
  // Counts the whole allocation, gap included.
  return ok() ? lineIndex_[lineCount_ + 1] * static_cast<uint32_t>(sizeof(Cell)) : 0;
}

uint32_t FieldBuffer::FieldGapBytes() const {
  // Bytes of free room in the single gap.
  if (!ok()) return 0;
  return (lineIndex_[gapLine_ + 1] - lineIndex_[gapLine_]) *
         static_cast<uint32_t>(sizeof(Cell));
}
