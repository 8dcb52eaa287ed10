/*
 * Keeps one side's lines line-for-line in up to three FieldBuffers: text always, and attributes
 * and user only when the constructor's flags ask for them. Cell 0 of each text line is a header
 * made of the line's length and the flags of the parallel arrays that this line really has. A
 * parallel buffer stores a one-cell placeholder for each line without that array, so line numbers
 * stay aligned across buffers. Each write reserves room in every buffer before storing anything.
 * The per-cell accessors count cells from 1, since cell 0 is the header.
 */
#include "client/editor/model/field_set.h"

#include <algorithm>
#include <new>

FieldSet::FieldSet(uint16_t cellFlags, uint16_t side)
    : cellFlags_(cellFlags), side_(side) {
  // A failed nothrow new leaves a null buffer, which ok() reports.
  text_.reset(new (std::nothrow) FieldBuffer("fText"));
  if (cellFlags & kCellAttributes)
    attributes_.reset(new (std::nothrow) FieldBuffer("fAtrb"));
  if (cellFlags & kCellUser) user_.reset(new (std::nothrow) FieldBuffer("fUser"));
}

bool FieldSet::ok() const {
  // Each buffer that the flags require must exist and hold its first allocation.
  return text_ && text_->ok() &&
         (!(cellFlags_ & kCellAttributes) || (attributes_ && attributes_->ok())) &&
         (!(cellFlags_ & kCellUser) || (user_ && user_->ok()));
}

void FieldSet::ClearFieldSet() {
  // Keeps each buffer's memory.
  for (FieldBuffer* b : {text_.get(), attributes_.get(), user_.get()}) {
    if (b) b->ResetFieldBuffer();
  }
}

FieldBuffer* FieldSet::Parallel(uint16_t arrayFlag) const {
  return arrayFlag == kCellAttributes ? attributes_.get()
         : arrayFlag == kCellUser     ? user_.get()
                                      : nullptr;
}

uint16_t FieldSet::FieldSetLineFlags(uint32_t line) const {
  const int first = text_ ? text_->GetFieldLineFirstCell(line) : -1;
  // Answers 0 for a missing or empty line.
  return first < 0 ? 0 : static_cast<uint16_t>(first);
}

int FieldSet::FieldSetLineLength(uint32_t line) const {
  const int cells = text_ ? text_->GetFieldLineLength(line) : -1;
  // Subtracts the header cell, so a header-only line answers 0 and a missing line answers -1.
  return cells < 1 ? -1 : cells - 1;
}

uint32_t FieldSet::FieldSetByteLength(uint32_t line, uint32_t fromCell) const {
  Cell* cells = nullptr;
  const int count = text_ ? text_->GetFieldLine(line, &cells) : -1;
  if (count < 1) return 0;
  uint32_t bytes = 0;
  for (int p = static_cast<int>(std::max<uint32_t>(fromCell, 1)); p < count; ++p) {
    // A cell with a non-zero low byte counts 2 bytes, any other counts 1: cells 0x4100 and 0x4142
    // give 3.
    bytes += (cells[p] & 0xFF) != 0 ? 2 : 1;
  }
  return bytes;
}

int FieldSet::ReserveAll(uint32_t cells) {
  for (FieldBuffer* b : {text_.get(), attributes_.get(), user_.get()}) {
    if (b == nullptr) continue;
    const int reserved = b->ReserveFieldRoom(cells);
    // Stops at the first failure; earlier buffers may have grown, but no line has changed yet.
    if (reserved != 0) return reserved;
  }
  return 0;
}

namespace {

// The cells of |source| as a stored line: cell 0 claims only the parallel
// arrays that the set keeps.
struct LineParts {
  const Cell* text = nullptr;
  Cell first = 0;
  // A count of 1 means the header cell alone.
  uint32_t count = 1;
  const uint16_t* attributes = nullptr;
  const uint16_t* user = nullptr;
};

LineParts PartsOf(const CellString& source, uint16_t setFlags) {
  LineParts parts;
  parts.text = source.cells();
  parts.count = uint32_t{source.Length()} + 1;
  // Only flags that both the source and the set hold enter the header, so a set without user cells
  // never claims them.
  parts.first =
      static_cast<Cell>(source.Length() | (source.Flags() & setFlags & kCellFlagsMask));
  if (parts.first & kCellAttributes) parts.attributes = source.attributes();
  if (parts.first & kCellUser) parts.user = source.user();
  return parts;
}

// Stores |parts| as line |line| of each buffer: a new line (|replace|
// false) or in place of the old one.  Room has been made in every buffer, so
// nothing here fails.
void StoreLine(FieldBuffer* text, FieldBuffer* attributes, FieldBuffer* user,
               uint32_t line, bool replace, const LineParts& parts) {
  auto put = [&](FieldBuffer* b, const uint16_t* cells, Cell placeholder) {
    if (b == nullptr) return;
    if (cells == nullptr) {
      // A line without this array gets a one-cell placeholder, which keeps the buffers' line
      // numbers equal.
      replace ? b->ReplaceFilledFieldLine(line, placeholder, 0, 1)
              : b->InsertFilledFieldLine(line - 1, placeholder, 0, 1);
    } else {
      replace ? b->ReplaceFieldLine(line, cells, parts.count)
              : b->InsertFieldLine(line - 1, cells, parts.count);
    }
  };
  put(text, parts.text, parts.first);
  // The copied source cell 0 is overwritten with the header that PartsOf built.
  if (parts.text) text->SetFieldLineFirstCell(line, parts.first);
  put(attributes, parts.attributes, 0);
  put(user, parts.user, 0);
}

}  // namespace

int FieldSet::FieldSetInsertLine(uint32_t after, const CellString& cells) {
  if (!ok() || after > text_->lineCount()) return -1;
  const LineParts parts = PartsOf(cells, cellFlags_);
  const int reserved = ReserveAll(parts.count);
  if (reserved != 0) return reserved;
  // Stores as line after + 1 and answers the cells stored, header included.
  StoreLine(text_.get(), attributes_.get(), user_.get(), after + 1, false, parts);
  return static_cast<int>(parts.count);
}

int FieldSet::FieldSetDeleteLine(uint32_t line) {
  if (!ok() || line == 0 || line > text_->lineCount()) return -1;
  for (FieldBuffer* b : {text_.get(), attributes_.get(), user_.get()}) {
    // Deleting in every buffer keeps the lines aligned.
    if (b) b->DeleteFieldLine(line);
  }
  return 0;
}

int FieldSet::FieldSetReplaceLine(uint32_t line, const CellString& cells) {
  if (!ok() || line == 0 || line > text_->lineCount()) return -1;
  const LineParts parts = PartsOf(cells, cellFlags_);
  const int reserved = ReserveAll(parts.count);
  if (reserved != 0) return reserved;
  StoreLine(text_.get(), attributes_.get(), user_.get(), line, true, parts);
  return static_cast<int>(parts.count);
}

int FieldSet::FieldSetGetLine(uint32_t line, CellString* out) const {
  if (out == nullptr || !text_) return -1;
  Cell* cells = nullptr;
  const int count = text_->GetFieldLine(line, &cells);
  if (count < 1) return -1;
  // A parallel line is used only when it is as long as the text line.
  auto parallel = [&](uint16_t flag) -> const uint16_t* {
    FieldBuffer* b = Parallel(flag);
    Cell* p = nullptr;
    // The array is omitted when the header lacks its flag, the set lacks the buffer, or the stored
    // line is shorter than the text line.
    if (!(cells[0] & flag) || b == nullptr || b->GetFieldLine(line, &p) < count)
      return nullptr;
    return p;
  };
  return out->SetCellStringArrays(cells, static_cast<uint32_t>(count),
                                  parallel(kCellAttributes), parallel(kCellUser));
}

int FieldSet::FieldSetLineArray(uint32_t line, uint16_t arrayFlag, Cell** out) const {
  // Flag 0 selects the text buffer, whose line includes the header cell.
  FieldBuffer* b = arrayFlag == 0 ? text_.get() : Parallel(arrayFlag);
  if (b == nullptr) return -1;
  return b->GetFieldLine(line, out);
}

int FieldSet::FieldSetChangeLineFlags(uint32_t line, uint16_t newFlags) {
  const int first = text_ ? text_->GetFieldLineFirstCell(line) : -1;
  if (first < 0) return -1;
  // This count includes the header, so a line that gains an array gets one entry per text cell.
  const uint32_t count = static_cast<uint32_t>(text_->GetFieldLineLength(line));
  auto change = [&](uint16_t flag, uint16_t fill) -> int {
    // The header is read again for each array, so the user step sees the attribute step's change.
    const uint16_t old = static_cast<uint16_t>(text_->GetFieldLineFirstCell(line));
    FieldBuffer* b = Parallel(flag);
    const bool wanted = (newFlags & flag) != 0;
    const bool present = (old & flag) != 0;
    if (wanted == present) return 0;
    if (b == nullptr) {
      // Asking for an array the set does not keep fails; dropping one it does not keep only clears
      // the bit.
      if (wanted) return -1;
    } else {
      const int old_first = b->GetFieldLineFirstCell(line);
      const Cell keep = old_first < 0 ? 0 : static_cast<Cell>(old_first);
      // A gained array is filled with |fill| after cell 0; a dropped one shrinks to its one-cell
      // placeholder.
      const int replaced = wanted ? b->ReplaceFilledFieldLine(line, keep, fill, count)
                                  : b->ReplaceFilledFieldLine(line, keep, 0, 1);
      if (replaced != 0) return replaced;
    }
    text_->SetFieldLineFirstCell(
        line, static_cast<Cell>(wanted ? (old | flag) : (old & ~flag)));
    return 0;
  };
  const int attributes = change(kCellAttributes, kPlainAttribute);
  // Attributes go first, and a failure there leaves the user array untouched.
  if (attributes != 0) return attributes;
  return change(kCellUser, 0);
}

int FieldSet::GetParallel(uint32_t line, uint16_t arrayFlag, uint32_t cell,
                          uint16_t fallback) const {
  FieldBuffer* b = Parallel(arrayFlag);
  const int length = FieldSetLineLength(line);
  if (b == nullptr || cell == 0 || length < 0 || cell > static_cast<uint32_t>(length) ||
      !(FieldSetLineFlags(line) & arrayFlag)) {
    return fallback;
  }
  Cell* p = nullptr;
  if (b->GetFieldLine(line, &p) <= static_cast<int>(cell)) return fallback;
  return p[cell];
}

int FieldSet::SetParallel(uint32_t line, uint16_t arrayFlag, uint32_t cell,
                          uint16_t value) {
  const int length = FieldSetLineLength(line);
  if (Parallel(arrayFlag) == nullptr || cell == 0 || length < 0 ||
      cell > static_cast<uint32_t>(length)) {
    return -1;
  }
  const uint16_t flags = FieldSetLineFlags(line);
  // A line without this array first gets one, filled as FieldSetChangeLineFlags does: writing cell
  // 3 of a five-cell line adds a six-cell array and then sets entry 3.
  if (!(flags & arrayFlag) && FieldSetChangeLineFlags(line, flags | arrayFlag) != 0)
    return -1;
  Cell* p = nullptr;
  if (Parallel(arrayFlag)->GetFieldLine(line, &p) <= static_cast<int>(cell)) return -1;
  p[cell] = value;
  return 0;
}

uint16_t FieldSet::FieldSetGetAttribute(uint32_t line, uint32_t cell) const {
  return static_cast<uint16_t>(GetParallel(line, kCellAttributes, cell, kPlainAttribute));
}

int FieldSet::FieldSetSetAttribute(uint32_t line, uint32_t cell, uint16_t value) {
  return SetParallel(line, kCellAttributes, cell, value);
}

int FieldSet::FillParallel(uint32_t line, uint16_t arrayFlag, uint32_t fromCell,
                           uint32_t count, uint16_t value) {
  int set = 0;
  for (uint32_t i = 0; i < count; ++i, ++set) {
    // Cells start at 1 at the earliest; the fill stops at the first failure.
    if (SetParallel(line, arrayFlag, std::max<uint32_t>(fromCell, 1) + i, value) != 0)
      break;
  }
  // Answers the cells set: fromCell 4 and count 5 on a five-cell line set cells 4 and 5 and answer
  // 2.
  return set;
}

int FieldSet::FieldSetFillAttributes(uint32_t line, uint32_t fromCell, uint32_t count,
                                     uint16_t value) {
  return FillParallel(line, kCellAttributes, fromCell, count, value);
}

uint16_t FieldSet::FieldSetGetUser(uint32_t line, uint32_t cell) const {
  return static_cast<uint16_t>(GetParallel(line, kCellUser, cell, 0));
}

int FieldSet::FieldSetSetUser(uint32_t line, uint32_t cell, uint16_t value) {
  return SetParallel(line, kCellUser, cell, value);
}

int FieldSet::FieldSetFillUser(uint32_t line, uint32_t fromCell, uint32_t count,
                               uint16_t value) {
  return FillParallel(line, kCellUser, fromCell, count, value);
}

int FieldSet::FieldSetIsDoubleByte(uint32_t line, uint32_t cell) const {
  Cell* cells = nullptr;
  const int count = text_ ? text_->GetFieldLine(line, &cells) : -1;
  // -1 for cell 0, a missing line or a cell past the end; otherwise 1 when the low byte is
  // non-zero.
  if (cell == 0 || count < 1 || cell >= static_cast<uint32_t>(count)) return -1;
  return (cells[cell] & 0xFF) != 0 ? 1 : 0;
}
