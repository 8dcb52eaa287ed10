// The text, attribute and user FieldBuffers of one side of a document, kept
// in step: line k of each belongs to sentence k.
//
// A text line is a CellString body: cell 0 holds the line's cell flags
// (0x8000 has attributes, 0x4000 has user values) and its length, then the
// cells.  An attribute or user line has as many cells as its text line when
// the text line's flag says so, else one placeholder cell.  A line is stored
// in every buffer or in none: room is made in all of them first.

#ifndef VELL_CLIENT_EDITOR_MODEL_FIELD_SET_H_
#define VELL_CLIENT_EDITOR_MODEL_FIELD_SET_H_

#include <cstdint>
#include <memory>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/field_buffer.h"

class FieldSet {
 public:
  // CreateFieldSet: "fText" always, "fAtrb" with 0x8000, "fUser" with 0x4000.
  FieldSet(uint16_t cellFlags, uint16_t side);
  ~FieldSet() = default;
  FieldSet(const FieldSet&) = delete;
  FieldSet& operator=(const FieldSet&) = delete;

  bool ok() const;
  void ClearFieldSet();

  uint32_t FieldSetLineCount() const { return text_ ? text_->lineCount() : 0; }
  uint32_t FieldSetCellBytes() const { return text_ ? text_->FieldCellBytes() : 0; }
  uint32_t FieldSetGapBytes() const { return text_ ? text_->FieldGapBytes() : 0; }
  // The text line's cell 0 (flags and length); 0 out of range.
  uint16_t FieldSetLineFlags(uint32_t line) const;
  // Cells of the line without cell 0; -1 out of range.
  int FieldSetLineLength(uint32_t line) const;
  uint32_t FieldSetByteLength(uint32_t line, uint32_t fromCell) const;
  // The text cell count, or a negative code (nothing stored).
  int FieldSetInsertLine(uint32_t after, const CellString& cells);
  int FieldSetDeleteLine(uint32_t line);
  int FieldSetReplaceLine(uint32_t line, const CellString& cells);
  // Fills |out| from the line; the string keeps its own flags.
  int FieldSetGetLine(uint32_t line, CellString* out) const;
  int FieldSetLineArray(uint32_t line, uint16_t arrayFlag, Cell** out) const;
  int FieldSetChangeLineFlags(uint32_t line, uint16_t newFlags);
  uint16_t FieldSetGetAttribute(uint32_t line, uint32_t cell) const;
  int FieldSetSetAttribute(uint32_t line, uint32_t cell, uint16_t value);
  int FieldSetFillAttributes(uint32_t line, uint32_t fromCell, uint32_t count,
                             uint16_t value);
  uint16_t FieldSetGetUser(uint32_t line, uint32_t cell) const;
  int FieldSetSetUser(uint32_t line, uint32_t cell, uint16_t value);
  int FieldSetFillUser(uint32_t line, uint32_t fromCell, uint32_t count, uint16_t value);
  int FieldSetIsDoubleByte(uint32_t line, uint32_t cell) const;

  uint16_t cellFlags() const { return cellFlags_; }
  uint16_t side() const { return side_; }
  const FieldBuffer* text() const { return text_.get(); }

 private:
  // The buffer of a parallel array (kCellAttributes or kCellUser).
  FieldBuffer* Parallel(uint16_t arrayFlag) const;
  int ReserveAll(uint32_t cells);
  int GetParallel(uint32_t line, uint16_t arrayFlag, uint32_t cell,
                  uint16_t fallback) const;
  int SetParallel(uint32_t line, uint16_t arrayFlag, uint32_t cell, uint16_t value);
  int FillParallel(uint32_t line, uint16_t arrayFlag, uint32_t fromCell, uint32_t count,
                   uint16_t value);

  uint16_t cellFlags_;
  uint16_t side_;
  std::unique_ptr<FieldBuffer> text_;
  std::unique_ptr<FieldBuffer> attributes_;
  std::unique_ptr<FieldBuffer> user_;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_FIELD_SET_H_
