// A gap buffer of 16-bit cells holding one line per sentence, with a line
// index: the storage under every side of a TextStore.
//
// Lines are numbered from 1.  The gap lies after line gapLine; inserting or
// deleting a line moves the gap there first, so that editing one sentence
// after another in order keeps the gap near the edit point.  The index holds
// lineCount + 2 cell positions: for a line k at or before the gap, entry k - 1
// is its first cell and entry k the position after its last; for a line after
// the gap, entries k and k + 1.  Entries gapLine and gapLine + 1 bound the
// gap, and the last entry is the end of the cell array.
//
// Memory grows by fixed steps (100 index entries, 16384 cells), as many steps
// as a line needs, and never shrinks.  A failed growth shows its message
// (editor_alerts.h), answers its code and leaves the buffer as it was.

#ifndef VELL_CLIENT_EDITOR_MODEL_FIELD_BUFFER_H_
#define VELL_CLIENT_EDITOR_MODEL_FIELD_BUFFER_H_

#include <cstdint>
#include <string>

using Cell = uint16_t;

inline constexpr uint32_t kFieldIndexStep = 100;
inline constexpr uint32_t kFieldCellStep = 16384;

// Growth failures of ReserveFieldRoom.
inline constexpr int kFieldIndexGrowFailed = -2;
inline constexpr int kFieldCellsGrowFailed = -3;

class FieldBuffer {
 public:
  // CreateFieldBuffer: an empty buffer whose whole cell array is gap.  When
  // the first allocation fails the buffer is unusable (ok() false) and its
  // operations answer -1.
  explicit FieldBuffer(const char* name, uint32_t indexStep = kFieldIndexStep,
                       uint32_t cellStep = kFieldCellStep);
  ~FieldBuffer() { DestroyFieldBuffer(); }
  FieldBuffer(const FieldBuffer&) = delete;
  FieldBuffer& operator=(const FieldBuffer&) = delete;

  bool ok() const { return lineIndex_ != nullptr && cells_ != nullptr; }
  void DestroyFieldBuffer();
  // No lines; the memory is kept.
  void ResetFieldBuffer();
  int MoveFieldGap(uint32_t line);
  // Room for one more line of |cells| cells: 0, or the growth's code.
  int ReserveFieldRoom(uint32_t cells);
  // A line of |count| cells after line |after| (0: at the front).
  int InsertFieldLine(uint32_t after, const Cell* cells, uint32_t count);
  // A line whose cell 0 is |firstCell| and whose other count - 1 cells are
  // |fill|.
  int InsertFilledFieldLine(uint32_t after, Cell firstCell, Cell fill, uint32_t count);
  int DeleteFieldLine(uint32_t line);
  // Leaves the old line in place when the new one cannot be stored.
  int ReplaceFieldLine(uint32_t line, const Cell* cells, uint32_t count);
  int ReplaceFilledFieldLine(uint32_t line, Cell firstCell, Cell fill, uint32_t count);
  // Cells of the line and a pointer to them; -1 for line 0 or past the end.
  int GetFieldLine(uint32_t line, Cell** out) const;
  Cell* GetFieldLinePointer(uint32_t line) const;
  int GetFieldLineLength(uint32_t line) const;
  int GetFieldLineFirstCell(uint32_t line) const;
  int SetFieldLineFirstCell(uint32_t line, Cell value);
  uint32_t FieldCellBytes() const;
  uint32_t FieldGapBytes() const;

  const std::string& name() const { return name_; }
  uint32_t lineCount() const { return lineCount_; }
  uint32_t gapLine() const { return gapLine_; }
  uint32_t indexCapacity() const { return indexCapacity_; }
  // Cells allocated.
  uint32_t cellCapacity() const { return lineIndex_ ? lineIndex_[lineCount_ + 1] : 0; }

 private:
  int InsertLine(uint32_t after, const Cell* cells, Cell firstCell, Cell fill,
                 uint32_t count);

  std::string name_;
  uint32_t lineCount_ = 0;
  uint32_t gapLine_ = 0;
  uint32_t* lineIndex_ = nullptr;
  uint32_t indexStep_;
  uint32_t indexCapacity_ = 0;
  Cell* cells_ = nullptr;
  uint32_t cellStep_;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_FIELD_BUFFER_H_
