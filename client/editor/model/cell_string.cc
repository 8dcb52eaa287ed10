/*
 * Keeps one side of a sentence as malloc'd arrays of 16-bit cells, with optional attribute and
 * user arrays of the same size and a text buffer, and converts between cells and CP949 bytes. The
 * cell, attribute and user arrays each have capacity + 1 entries, and cell 0 carries the flags and
 * the length, so the flags tell which parallel arrays exist. ChangeCellStringFlags adds or drops
 * those arrays on an existing string and rebuilds cell 0 from what is present. InitCellString,
 * ResizeCellString and ChangeCellStringFlags allocate every new block before freeing an old one,
 * so a failed allocation leaves the string as it was. Edits shift all present arrays by the same
 * amount and finish with SetLength, which keeps the flag bits.
 */
#include "client/editor/model/cell_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "client/editor/model/editor_status.h"
#include "platform/dbcs.h"

namespace {

// Uninitialized room for |cells| 16-bit entries, or null; each caller fills the entries it hands
// out.
uint16_t* NewArray(uint32_t cells) {
  return static_cast<uint16_t*>(std::malloc(size_t{cells} * sizeof(uint16_t)));
}

// Both ends are inclusive, so from > to writes nothing, as when a resize keeps more cells than the
// new capacity adds.
void Fill(uint16_t* array, uint32_t from, uint32_t to, uint16_t value) {
  for (uint32_t i = from; i <= to; ++i) array[i] = value;
}

// The text buffer that holds every character of |capacity| cells and a NUL.
uint16_t TextSizeFor(uint32_t capacity) {
  // Two bytes per cell plus two covers the worst case of all double-byte cells and the NUL:
  // capacity 3 gives 8 bytes for 6 text bytes and a NUL, and kMaxCells gives 32768, which still
  // fits in 16 bits.
  return static_cast<uint16_t>((capacity + 1) * 2);
}

// A cell with a nonzero low byte holds a lead and a trail byte and converts back to two bytes; any
// other cell converts to one.
uint32_t CellBytes(Cell cell) { return (cell & 0xFF) != 0 ? 2 : 1; }

}  // namespace

// The members start null from their initializers, so the assignment frees nothing and leaves
// |other| empty.
CellString::CellString(CellString&& other) noexcept { *this = std::move(other); }

CellString& CellString::operator=(CellString&& other) noexcept {
  if (this != &other) {
    // Freeing first and then swapping hands |other| the empty state, so its destructor frees
    // nothing this string now owns.
    FreeCellString();
    std::swap(capacity_, other.capacity_);
    std::swap(cells_, other.cells_);
    std::swap(attributes_, other.attributes_);
    std::swap(user_, other.user_);
    std::swap(textSize_, other.textSize_);
    std::swap(text_, other.text_);
  }
  return *this;
}

int CellString::InitCellString(uint16_t capacity, uint16_t flags) {
  // Requests above kMaxCells are cut to it rather than refused.
  capacity = std::min(capacity, kMaxCells);
  const uint32_t n = uint32_t{capacity} + 1;
  Cell* cells = NewArray(n);
  uint16_t* attributes = (flags & kCellAttributes) ? NewArray(n) : nullptr;
  uint16_t* user = (flags & kCellUser) ? NewArray(n) : nullptr;
  const uint16_t text_size = TextSizeFor(capacity);
  char* text = static_cast<char*>(std::malloc(text_size));
  // Nothing is freed or replaced until every requested block exists, so on failure the old arrays
  // stay in place.
  if (cells == nullptr || text == nullptr || ((flags & kCellAttributes) && !attributes) ||
      ((flags & kCellUser) && !user)) {
    std::free(cells);
    std::free(attributes);
    std::free(user);
    std::free(text);
    return -1;
  }
  FreeCellString();
  std::memset(cells, 0, n * sizeof(Cell));
  // A fresh string has length 0 and only the flag bits it asked for, matching the arrays just
  // made.
  cells[0] = flags & kCellFlagsMask;
  if (attributes) {
    attributes[0] = 0;
    Fill(attributes, 1, capacity, kPlainAttribute);
  }
  if (user) std::memset(user, 0, n * sizeof(uint16_t));
  text[0] = '\0';
  capacity_ = capacity;
  cells_ = cells;
  attributes_ = attributes;
  user_ = user;
  textSize_ = text_size;
  text_ = text;
  return 0;
}

int CellString::ConstructCellStringFromText(const char* text) {
  FreeCellString();
  return SetCellStringText(text);
}

void CellString::FreeCellString() {
  std::free(cells_);
  std::free(attributes_);
  std::free(user_);
  std::free(text_);
  capacity_ = 0;
  cells_ = nullptr;
  attributes_ = nullptr;
  user_ = nullptr;
  textSize_ = 0;
  text_ = nullptr;
}

int CellString::CopyCellString(const CellString& other) {
  if (&other == this) return 0;
  if (other.cells_ == nullptr) {
    FreeCellString();
    return 0;
  }
  if (InitCellString(other.capacity_, other.Flags()) != 0) return -1;
  return CopyCellStringContents(other) < 0 ? -1 : 0;
}

int CellString::ResizeCellString(uint32_t capacity) {
  // A capacity of 0 is refused, and a string without arrays has nothing to resize.
  if (capacity == 0 || cells_ == nullptr) return -1;
  capacity = std::min<uint32_t>(capacity, kMaxCells);
  const uint32_t n = capacity + 1;
  // Entries kept, cell 0 included: shrinking 10 to 4 keeps 5 and cuts the length to 4; growing 4
  // to 10 keeps 5 and clears cells 5 to 10.
  const uint32_t keep = std::min<uint32_t>(capacity_, capacity) + 1;
  Cell* cells = NewArray(n);
  uint16_t* attributes = attributes_ ? NewArray(n) : nullptr;
  uint16_t* user = user_ ? NewArray(n) : nullptr;
  // The text buffer only grows, so after a shrink it still has room for any length the larger
  // capacity allowed.
  const uint16_t text_size = std::max(textSize_, TextSizeFor(capacity));
  char* text =
      text_size > textSize_ ? static_cast<char*>(std::malloc(text_size)) : nullptr;
  if (cells == nullptr || (attributes_ && !attributes) || (user_ && !user) ||
      (text_size > textSize_ && !text)) {
    std::free(cells);
    std::free(attributes);
    std::free(user);
    std::free(text);
    return -1;
  }
  std::memcpy(cells, cells_, keep * sizeof(Cell));
  Fill(cells, keep, capacity, 0);
  if (attributes) {
    std::memcpy(attributes, attributes_, keep * sizeof(uint16_t));
    Fill(attributes, keep, capacity, kPlainAttribute);
  }
  if (user) {
    std::memcpy(user, user_, keep * sizeof(uint16_t));
    Fill(user, keep, capacity, 0);
  }
  if (text) {
    std::memcpy(text, text_, textSize_);
    std::free(text_);
    text_ = text;
    textSize_ = text_size;
  }
  // The length is read from the old cell 0 before that array is freed, capped at the new capacity,
  // and written into the new cell 0, whose flags were copied with it.
  const uint32_t length = std::min<uint32_t>(Length(), capacity);
  std::free(cells_);
  std::free(attributes_);
  std::free(user_);
  cells_ = cells;
  attributes_ = attributes;
  user_ = user;
  capacity_ = static_cast<uint16_t>(capacity);
  SetLength(length);
  return capacity_;
}

int CellString::ChangeCellStringFlags(uint16_t flags) {
  if (cells_ == nullptr) return -1;
  const uint32_t n = uint32_t{capacity_} + 1;
  // Arrays already present keep their values; only missing ones are made, and nothing changes
  // until both allocations succeed.
  const bool add_attributes = (flags & kCellAttributes) && !attributes_;
  const bool add_user = (flags & kCellUser) && !user_;
  uint16_t* attributes = add_attributes ? NewArray(n) : nullptr;
  uint16_t* user = add_user ? NewArray(n) : nullptr;
  if ((add_attributes && !attributes) || (add_user && !user)) {
    std::free(attributes);
    std::free(user);
    return -1;
  }
  if (add_attributes) {
    attributes[0] = 0;
    Fill(attributes, 1, capacity_, kPlainAttribute);
    attributes_ = attributes;
  } else if (!(flags & kCellAttributes)) {
    std::free(attributes_);
    attributes_ = nullptr;
  }
  if (add_user) {
    std::memset(user, 0, n * sizeof(uint16_t));
    user_ = user;
  } else if (!(flags & kCellUser)) {
    std::free(user_);
    user_ = nullptr;
  }
  // Cell 0 is rebuilt from the arrays actually present, not from |flags|, so a flag bit always
  // means its array exists.
  cells_[0] = static_cast<Cell>((attributes_ ? kCellAttributes : 0) |
                                (user_ ? kCellUser : 0) | Length());
  return 0;
}

int CellString::SetCellStringText(const char* text) {
  if (text == nullptr) return -1;
  const size_t bytes = std::strlen(text);
  // Each character takes at least one byte, so a capacity of the byte length holds every character
  // unless the text exceeds kMaxCells, which FillCellsFromText then reports.
  const auto capacity = static_cast<uint16_t>(std::min<size_t>(bytes, kMaxCells));
  // Flags() is read before InitCellString replaces the arrays, so the string keeps its attribute
  // and user arrays, freshly reset.
  if (InitCellString(capacity, Flags()) != 0) return -1;
  return FillCellsFromText(text);
}

int CellString::FillCellsFromText(const char* text) {
  if (text == nullptr || cells_ == nullptr) return -1;
  // MultiByteToCells overwrites cell 0 with the bare count, so the flags are saved here and put
  // back.
  const uint16_t flags = Flags();
  size_t consumed = 0;
  const int count = MultiByteToCells(text, cells_, capacity_, &consumed);
  cells_[0] = static_cast<Cell>(flags | count);
  if (attributes_) Fill(attributes_, 1, count, kPlainAttribute);
  if (user_) Fill(user_, 1, count, 0);
  // A byte left unread means the text did not fit: capacity 3 and "abcd" fill three cells, stop at
  // 'd' and answer kBufferTooSmall.
  return text[consumed] != '\0' ? editor_status::kBufferTooSmall : count;
}

int CellString::CopyCellStringContents(const CellString& other) {
  if (cells_ == nullptr) return -1;
  if (&other == this) return Length();
  if (other.cells_ == nullptr) {
    ClearCellString();
    return 0;
  }
  // This string's arrays are first matched to the other's, so the copies below find every array
  // they need.
  if (ChangeCellStringFlags(other.Flags()) != 0) return -1;
  const uint32_t n = std::min<uint32_t>(capacity_, other.Length());
  std::memcpy(cells_ + 1, other.cells_ + 1, n * sizeof(Cell));
  cells_[0] = static_cast<Cell>(other.Flags() | n);
  if (attributes_ && other.attributes_) {
    // n + 1 entries are copied so that entry 0 of the other's parallel array comes along.
    std::memcpy(attributes_, other.attributes_, (n + 1) * sizeof(uint16_t));
  }
  if (user_ && other.user_) std::memcpy(user_, other.user_, (n + 1) * sizeof(uint16_t));
  return n < other.Length() ? editor_status::kBufferTooSmall : static_cast<int>(n);
}

int CellString::SetCellStringArrays(const Cell* cells, uint32_t count,
                                    const uint16_t* attributes, const uint16_t* user) {
  if (cells == nullptr || count == 0) return -1;
  // The length comes from the stored cell 0 and must fit in |count|: a count of 5 allows up to 4
  // text cells.
  const uint32_t length = cells[0] & kCellLengthMask;
  if (length + 1 > count) return -1;
  if (cells_ == nullptr && InitCellString(static_cast<uint16_t>(length), 0) != 0)
    return -1;
  if (capacity_ < length && ResizeCellString(length) < 0) return -1;
  std::memcpy(cells_ + 1, cells + 1, length * sizeof(Cell));
  SetLength(length);
  // This string's own arrays decide what is filled: a stored array it lacks is ignored, and one
  // the stored line lacks is reset to plain or 0.
  if (attributes_) {
    if ((cells[0] & kCellAttributes) && attributes) {
      std::memcpy(attributes_, attributes, (length + 1) * sizeof(uint16_t));
    } else {
      attributes_[0] = 0;
      Fill(attributes_, 1, length, kPlainAttribute);
    }
  }
  if (user_) {
    if ((cells[0] & kCellUser) && user) {
      std::memcpy(user_, user, (length + 1) * sizeof(uint16_t));
    } else {
      Fill(user_, 0, length, 0);
    }
  }
  return static_cast<int>(length);
}

void CellString::ClearCellString() {
  if (cells_) SetLength(0);
}

int CellString::GetCellArray(uint16_t arrayFlag, uint16_t** out) const {
  uint16_t* array = arrayFlag == kCellAttributes ? attributes_
                    : arrayFlag == kCellUser     ? user_
                    : arrayFlag == 0             ? cells_
                                                 : nullptr;
  if (array == nullptr) return -1;
  if (out) *out = array;
  // The count includes entry 0, so a caller walks entries 0 to length.
  return Length() + 1;
}

int CellString::GetCellInfoAt(uint32_t position, CellInfo* info) const {
  if (position == 0) position = 1;
  // An empty string and positions past the end fail; missing parallel arrays answer the plain
  // attribute and 0.
  if (position > Length()) return -1;
  info->flags = Flags();
  info->cell = cells_[position];
  info->attribute = attributes_ ? attributes_[position] : kPlainAttribute;
  info->user = user_ ? user_[position] : 0;
  return 0;
}

int CellString::SetCellInfoAt(uint32_t position, const CellInfo& info) {
  const uint32_t length = Length();
  if (length == 0) return -1;
  if (ChangeCellStringFlags(Flags() | (info.flags & kCellFlagsMask)) != 0) return -1;
  // An out-of-range position moves to the nearest end instead of being refused: position 0 writes
  // cell 1, and position 99 of a 5-cell string writes cell 5.
  position = std::clamp<uint32_t>(position, 1, length);
  cells_[position] = info.cell;
  // Parallel values are written only when |info| names them, so the cell's other marks stay as
  // they were.
  if (info.flags & kCellAttributes) attributes_[position] = info.attribute;
  if (info.flags & kCellUser) user_[position] = info.user;
  return 0;
}

bool CellString::IsMarked(uint32_t position) const {
  const bool attribute_marked = attributes_ && attributes_[position] != kPlainAttribute;
  const bool user_marked = user_ && user_[position] != 0;
  return attribute_marked || user_marked;
}

int CellString::InsertCellInfoAt(uint32_t after, const CellInfo& info) {
  if (cells_ == nullptr) return -1;
  const uint32_t length = Length();
  after = std::min(after, length);
  if (length >= kMaxCells || after >= kMaxCells) return -1;
  // Growing before any shift means a failed allocation leaves the text untouched.
  if (capacity_ < length + 1 && ResizeCellString(length + 1) < 0) return -1;
  // A character typed inside a marked span joins it; one typed at its end,
  // or at either end of the string, does not.
  const bool inherit = after >= 1 && after + 1 <= length && IsMarked(after + 1);
  if (ChangeCellStringFlags(Flags() | (info.flags & kCellFlagsMask)) != 0) return -1;
  // Cells after + 1 to length move up one: inserting after 2 in a 5-cell string moves cells 3 to 5
  // to 4 to 6, and the new cell becomes 3.
  const size_t moved = (length - after) * sizeof(uint16_t);
  std::memmove(cells_ + after + 2, cells_ + after + 1, moved);
  cells_[after + 1] = info.cell;
  if (attributes_) {
    std::memmove(attributes_ + after + 2, attributes_ + after + 1, moved);
    // An explicit attribute wins; otherwise a cell inside a marked span copies the cell before it,
    // and any other cell is plain.
    attributes_[after + 1] = (info.flags & kCellAttributes) ? info.attribute
                             : inherit                      ? attributes_[after]
                                                            : kPlainAttribute;
  }
  if (user_) {
    std::memmove(user_ + after + 2, user_ + after + 1, moved);
    user_[after + 1] = (info.flags & kCellUser) ? info.user : inherit ? user_[after] : 0;
  }
  SetLength(length + 1);
  return static_cast<int>(length + 1);
}

int CellString::InsertCellString(uint32_t after, const CellString& other) {
  if (cells_ == nullptr) return -1;
  // Inserting a string into itself works on a copy, because the shift would move the source cells
  // while they are read.
  if (&other == this) {
    CellString copy;
    if (copy.CopyCellString(other) != 0) return -1;
    return InsertCellString(after, copy);
  }
  const uint32_t length = Length();
  const uint32_t added = other.Length();
  if (added == 0) return static_cast<int>(length);
  const uint32_t new_length = length + added;
  // Refused before anything changes, so the string keeps its text when the sum would exceed
  // kMaxCells.
  if (new_length > kMaxCells) return editor_status::kBufferTooSmall;
  if (new_length > capacity_ && ResizeCellString(new_length) < 0) return -1;
  if (ChangeCellStringFlags(Flags() | other.Flags()) != 0) return -1;
  after = std::min(after, length);
  const size_t moved = (length - after) * sizeof(uint16_t);
  const size_t copied = added * sizeof(uint16_t);
  std::memmove(cells_ + after + 1 + added, cells_ + after + 1, moved);
  std::memcpy(cells_ + after + 1, other.cells_ + 1, copied);
  if (attributes_) {
    // Inserted text without attribute cells takes the attribute of the cell it follows, or the
    // plain attribute at the start; user values are not inherited.
    const uint16_t inherited = after == 0 ? kPlainAttribute : attributes_[after];
    std::memmove(attributes_ + after + 1 + added, attributes_ + after + 1, moved);
    if (other.attributes_) {
      std::memcpy(attributes_ + after + 1, other.attributes_ + 1, copied);
    } else {
      Fill(attributes_, after + 1, after + added, inherited);
    }
  }
  if (user_) {
    std::memmove(user_ + after + 1 + added, user_ + after + 1, moved);
    if (other.user_) {
      std::memcpy(user_ + after + 1, other.user_ + 1, copied);
    } else {
      Fill(user_, after + 1, after + added, 0);
    }
  }
  SetLength(new_length);
  return static_cast<int>(new_length);
}

int CellString::CopyCellRange(uint32_t from, uint32_t count, CellString* other) const {
  if (other == nullptr || other == this) return -1;
  if (from == 0) from = 1;
  const uint32_t length = Length();
  // Cells from |from| to the end, at most |count|: length 10, from 8, count 5 copies 3; a |from|
  // past the end copies none.
  const uint32_t n = from > length ? 0 : std::min(count, length - from + 1);
  // An empty target is created with this string's flags; an existing one gains any arrays this
  // string has and keeps its own.
  if (other->cells_ == nullptr) {
    if (other->InitCellString(static_cast<uint16_t>(n), Flags()) != 0) return -1;
  } else if (other->ChangeCellStringFlags(other->Flags() | Flags()) != 0) {
    return -1;
  }
  if (other->capacity_ < n && other->ResizeCellString(n) < 0) return -1;
  if (n > 0) {
    std::memcpy(other->cells_ + 1, cells_ + from, n * sizeof(Cell));
    if (other->attributes_) {
      if (attributes_) {
        std::memcpy(other->attributes_ + 1, attributes_ + from, n * sizeof(uint16_t));
      } else {
        Fill(other->attributes_, 1, n, kPlainAttribute);
      }
    }
    if (other->user_) {
      if (user_) {
        std::memcpy(other->user_ + 1, user_ + from, n * sizeof(uint16_t));
      } else {
        Fill(other->user_, 1, n, 0);
      }
    }
  }
  // The target's length becomes n even when n is 0, so its earlier contents are dropped.
  other->SetLength(n);
  return static_cast<int>(n);
}

int CellString::DeleteCellRange(uint32_t from, uint32_t count) {
  if (cells_ == nullptr) return -1;
  if (from == 0) from = 1;
  const uint32_t length = Length();
  if (from > length || count == 0) return 0;
  count = std::min(count, length - from + 1);
  // The cells after the removed range move down: length 10, from 4, count 3 moves cells 7 to 10
  // into 4 to 7 and leaves length 7.
  const size_t moved = (length - from - count + 1) * sizeof(uint16_t);
  std::memmove(cells_ + from, cells_ + from + count, moved);
  if (attributes_) std::memmove(attributes_ + from, attributes_ + from + count, moved);
  if (user_) std::memmove(user_ + from, user_ + from + count, moved);
  SetLength(length - count);
  return static_cast<int>(count);
}

uint16_t* CellString::ParallelArray(uint16_t arrayFlag) const {
  // Any flag other than kCellAttributes selects the user array.
  return arrayFlag == kCellAttributes ? attributes_ : user_;
}

uint16_t CellString::ParallelAt(uint16_t arrayFlag, uint32_t position,
                                uint16_t fallback) const {
  const uint16_t* array = ParallelArray(arrayFlag);
  if (array == nullptr || position == 0 || position > Length()) return fallback;
  return array[position];
}

int CellString::SetParallelAt(uint16_t arrayFlag, uint32_t position, uint16_t value) {
  if (cells_ == nullptr || position == 0 || position > Length()) return -1;
  if (!ParallelArray(arrayFlag) && ChangeCellStringFlags(Flags() | arrayFlag) != 0)
    return -1;
  ParallelArray(arrayFlag)[position] = value;
  return 0;
}

int CellString::FillParallel(uint16_t arrayFlag, uint32_t from, uint32_t count,
                             uint16_t value) {
  if (from == 0) from = 1;
  int set = 0;
  // Only writes that succeeded are counted; the first position past the length ends the fill.
  for (uint32_t i = 0; i < count; ++i, ++set) {
    if (SetParallelAt(arrayFlag, from + i, value) != 0) break;
  }
  return set;
}

int CellString::SetAttributeLowAt(uint32_t position, uint8_t low) {
  // The high byte of the current attribute is kept and the low byte replaced; without attribute
  // cells the high byte read is that of the plain attribute.
  return SetAttributeAt(position,
                        static_cast<uint16_t>(GetAttributeHighAt(position) | low));
}

int CellString::SetAttributeCell0(uint16_t value) {
  // Entry 0 of a parallel array is no text position, so it is written here; SetParallelAt refuses
  // position 0.
  if (!attributes_ && ChangeCellStringFlags(Flags() | kCellAttributes) != 0) return -1;
  attributes_[0] = value;
  return 0;
}

int CellString::SetUserCell0(uint16_t value) {
  if (!user_ && ChangeCellStringFlags(Flags() | kCellUser) != 0) return -1;
  user_[0] = value;
  return 0;
}

int CellString::ResetMarks() {
  int changed = 0;
  // Each array entry changed counts, so a cell with both a non-plain attribute and a nonzero user
  // value adds 2.
  for (uint32_t p = 1; p <= Length(); ++p) {
    if (attributes_ && attributes_[p] != kPlainAttribute) {
      attributes_[p] = kPlainAttribute;
      ++changed;
    }
    if (user_ && user_[p] != 0) {
      user_[p] = 0;
      ++changed;
    }
  }
  return changed;
}

int CellString::TrimMarkedSpanBlanks() {
  if (attributes_ == nullptr) return 0;
  const uint32_t length = Length();
  int count = 0;
  // A blank on which marks begin takes the marks of the cell before it in
  // the walk, so that no span begins or ends with a blank.
  auto visit = [&](uint32_t p, uint16_t* previous_attribute, uint16_t* previous_user) {
    const uint16_t a = attributes_[p];
    const uint16_t before = *previous_attribute & 0x0C00;
    // A span begins where either bit of 0x0C00 appears after a cell with neither, or where 0x0800
    // appears after a cell that has only 0x0400.
    const bool begins =
        ((a & 0x0C00) && before == 0) || ((a & 0x0800) && before == 0x0400);
    if (begins && cells_[p] == kBlankCell) {
      attributes_[p] = *previous_attribute;
      if (user_) user_[p] = *previous_user;
      ++count;
    }
    *previous_attribute = attributes_[p];
    *previous_user = user_ ? user_[p] : 0;
  };
  // The forward walk moves span starts past leading blanks; the backward walk, starting again from
  // plain, does the same for trailing blanks, and since a changed blank becomes the previous cell,
  // a whole run of blanks is absorbed.
  uint16_t attribute = kPlainAttribute;
  uint16_t user = 0;
  for (uint32_t p = 1; p <= length; ++p) visit(p, &attribute, &user);
  attribute = kPlainAttribute;
  user = 0;
  for (uint32_t p = length; p >= 1; --p) visit(p, &attribute, &user);
  return count;
}

int CellString::MultiByteToCells(const char* text, Cell* cells, uint32_t maxCells,
                                 size_t* consumed) {
  if (text == nullptr) return -1;
  // |cells| needs maxCells + 1 entries; the cap keeps the count within the length bits of cell 0.
  maxCells = std::min<uint32_t>(maxCells, kMaxCells);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  uint32_t count = 0;
  while (bytes[i] != 0 && count < maxCells) {
    // The byte goes to the high half: a lone byte 0x41 becomes the cell 0x4100.
    Cell cell = static_cast<Cell>(bytes[i] << 8);
    // A lead byte followed by the NUL is taken alone, so the walk never reads past the terminator.
    if (dbcs::IsLeadByte(bytes[i]) && bytes[i + 1] != 0) {
      cell = static_cast<Cell>(cell | bytes[i + 1]);
      i += 2;
    } else {
      i += 1;
    }
    cells[++count] = cell;
  }
  cells[0] = static_cast<Cell>(count);
  if (consumed) *consumed = i;
  return static_cast<int>(count);
}

const char* CellString::CellStringToText() {
  if (text_ == nullptr) return "";
  // The result is ignored: the buffer has at least two bytes per cell of capacity plus one, enough
  // for the whole string.
  CellStringToBuffer(text_, textSize_);
  return text_;
}

int CellString::CellStringToBuffer(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return editor_status::kBufferTooSmall;
  size_t at = 0;
  for (uint32_t p = 1; p <= Length(); ++p) {
    const Cell cell = cells_[p];
    const uint32_t width = CellBytes(cell);
    // Room is checked for the whole character plus the NUL, so a double-byte character is never
    // split: size 4 with 'a' and one double-byte cell writes 3 bytes and answers 3.
    if (at + width + 1 > size) {
      buffer[at] = '\0';
      return editor_status::kBufferTooSmall;
    }
    buffer[at++] = static_cast<char>(cell >> 8);
    if (width == 2) buffer[at++] = static_cast<char>(cell & 0xFF);
  }
  buffer[at] = '\0';
  return static_cast<int>(at);
}

uint32_t CellString::CellStringByteLength(uint32_t from) const {
  if (from == 0) from = 1;
  uint32_t bytes = 0;
  for (uint32_t p = from; p <= Length(); ++p) bytes += CellBytes(cells_[p]);
  return bytes;
}

uint32_t CellString::CellStringByteLengthTo(uint32_t cell) const {
  uint32_t bytes = 0;
  const uint32_t last = std::min<uint32_t>(cell, Length());
  for (uint32_t p = 1; p <= last; ++p) bytes += CellBytes(cells_[p]);
  return bytes;
}

uint32_t CellString::ByteOffsetToCell(uint32_t offset) const {
  if (offset == 0) return 0;
  uint32_t running = 0;
  // Answers the cell holding the offset-th byte counted from 1: with 'a' then a double-byte cell,
  // offset 1 gives 1, offsets 2 and 3 give 2, and offset 4 gives length + 1.
  for (uint32_t p = 1; p <= Length(); ++p) {
    running += CellBytes(cells_[p]);
    if (running >= offset) return p;
  }
  return Length() + 1u;
}

bool CellString::IsDoubleByteCell(uint32_t position) const {
  return position >= 1 && position <= Length() && (cells_[position] & 0xFF) != 0;
}

bool CellString::IsDoubleByteAtOffset(uint32_t n) const {
  if (n == 0) return false;
  uint32_t total = 0;
  uint32_t last = 0;
  // Stops at the cell holding byte index n counted from 0: with 'a' then a double-byte cell, n of
  // 1 or 2 lands on cell 2; an n at or past the end lands on the last cell.
  for (uint32_t p = 1; p <= Length(); ++p) {
    total += CellBytes(cells_[p]);
    last = p;
    if (total > n) break;
  }
  return last != 0 && IsDoubleByteCell(last);
}

Cell CellString::UpperCaseCell(Cell cell) {
  const unsigned high = cell >> 8;
  if ((cell & 0xFF) == 0 && high >= 'a' && high <= 'z') {
    return static_cast<Cell>((high - 'a' + 'A') << 8);
  }
  return cell;
}

int CellString::FindCells(const CellString& pattern, uint32_t from, int mode) const {
  // Answers -2 for a string without arrays, -3 for an empty pattern, and -1 when nothing matches.
  if (cells_ == nullptr) return -2;
  const uint32_t pattern_length = pattern.Length();
  if (pattern.cells_ == nullptr || pattern_length == 0) return -3;
  const uint32_t length = Length();
  const bool exact = (mode & kFindExactCase) != 0;
  // Without exact case, single-byte text cells are compared after folding to upper case;
  // double-byte text cells must match exactly.
  auto same = [exact](Cell text, Cell wanted) {
    if (exact || (text & 0xFF) != 0) return text == wanted;
    return UpperCaseCell(text) == UpperCaseCell(wanted);
  };
  int found = -1;
  if (mode & kFindForward) {
    // The text position never moves back: a match that begins inside a
    // partial match is not found.
    uint32_t p = 1;
    for (uint32_t t = std::max<uint32_t>(from, 1); t <= length; ++t) {
      if (same(cells_[t], pattern.cells_[p])) {
        if (++p > pattern_length) {
          // The answer is the position just past the match: "ab" in "xab" from 1 completes at cell
          // 3 and answers 4.
          found = static_cast<int>(t + 1);
          break;
        }
      } else {
        p = 1;
      }
    }
  } else {
    uint32_t p = pattern_length;
    // Walks left from the cell before |from|, matching the pattern from its last cell, and answers
    // the position just before the match: "ab" in "abx" from 4 answers 0.
    for (uint32_t t = from > 0 ? from - 1 : 0; t >= 1; --t) {
      if (same(cells_[t], pattern.cells_[p])) {
        if (--p == 0) {
          found = static_cast<int>(t - 1);
          break;
        }
      } else {
        p = pattern_length;
      }
    }
  }
  // A match of a pattern as long as the whole string also answers 0.
  if (found >= 0 && length == pattern_length) return 0;
  return found;
}

int CellString::FindCellString(const CellString& pattern, uint32_t from, int mode) const {
  const uint32_t length = Length();
  if (length == 0) return 0;
  from = std::clamp<uint32_t>(from, 1, length + 1);
  const int found = FindCells(pattern, from, mode);
  // FindCells' 0 becomes the far end in the search direction: length + 1 forward, 1 backward.
  if (found == 0) return (mode & kFindForward) ? static_cast<int>(length + 1) : 1;
  return found;
}
