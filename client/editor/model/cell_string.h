// One side of one sentence in the form the editor works on: an array of
// 16-bit cells, one per character, with optional parallel arrays of
// attribute cells and user cells, and a buffer for the text converted back to
// CP949 bytes.
//
// A single-byte character c is the cell c * 256; a two-byte character is
// lead * 256 + trail, so a cell is double-byte exactly when its low byte is
// not 0.  Which bytes open a two-byte character is the shared CP949 test of
// platform/dbcs.h; a lead byte at the very end of a text stands alone.
//
// Cell 0 of the cell array holds the flags (0x8000 attribute cells present,
// 0x4000 user cells present) and the length (lower 14 bits, at most 16383);
// cells 1 to length are the text.  Positions are cell numbers 1 to length; in
// the range operations a position of 0 counts as 1 and a count reaching past
// the end stops at the end.
//
// Nothing is cut silently: a text or an insertion longer than a string can
// hold is refused or answered with kBufferTooSmall, and the text buffer
// always holds the whole string.  Allocation failures answer -1 and leave the
// string as it was.

#ifndef VELL_CLIENT_EDITOR_MODEL_CELL_STRING_H_
#define VELL_CLIENT_EDITOR_MODEL_CELL_STRING_H_

#include <cstddef>
#include <cstdint>

using Cell = uint16_t;

inline constexpr uint16_t kCellAttributes = 0x8000;  // attribute cells present
inline constexpr uint16_t kCellUser = 0x4000;        // user cells present
inline constexpr uint16_t kCellFlagsMask = 0xC000;
inline constexpr uint16_t kCellLengthMask = 0x3FFF;
// The most cells a string holds besides cell 0.
inline constexpr uint16_t kMaxCells = 16383;
static_assert(kMaxCells == kCellLengthMask);

// The attribute of a cell without a mark, and the blank.
inline constexpr uint16_t kPlainAttribute = 210;
inline constexpr Cell kBlankCell = 0x2000;

// Search modes of FindCells.
inline constexpr int kFindForward = 0x2;
inline constexpr int kFindExactCase = 0x4;

// One cell as handed out: the string's flags, the text cell, its attribute
// (210 without attribute cells) and its user value (0 without user cells).
struct CellInfo {
  uint16_t flags = 0;
  Cell cell = 0;
  uint16_t attribute = kPlainAttribute;
  uint16_t user = 0;
};
static_assert(sizeof(CellInfo) == 8);

class CellString {
 public:
  // An empty string without arrays; InitCellString gives it some.
  CellString() = default;
  CellString(uint16_t capacity, uint16_t flags) { ConstructCellString(capacity, flags); }
  ~CellString() { FreeCellString(); }
  CellString(const CellString&) = delete;
  CellString& operator=(const CellString&) = delete;
  CellString(CellString&& other) noexcept;
  CellString& operator=(CellString&& other) noexcept;

  // Life cycle.
  int InitCellString(uint16_t capacity, uint16_t flags);
  int ConstructCellString(uint16_t capacity, uint16_t flags) {
    return InitCellString(capacity, flags);
  }
  // Capacity = the text's byte length (at most kMaxCells), flags 0, then the
  // text; the result of SetCellStringText.
  int ConstructCellStringFromText(const char* text);
  void FreeCellString();
  int CopyCellString(const CellString& other);
  // New capacity, or -1 (capacity 0, or no memory).  Values over kMaxCells
  // become kMaxCells; the length is cut to the new capacity.
  int ResizeCellString(uint32_t capacity);
  int ChangeCellStringFlags(uint16_t flags);

  // Contents.  The text operations answer the cell count, -1 for a null text
  // or a string without arrays, and kBufferTooSmall when the text holds more
  // characters than fit (the cells that fit are filled).
  int SetCellStringText(const char* text);
  int FillCellsFromText(const char* text);
  // Cells copied; kBufferTooSmall when the other is longer than the capacity.
  int CopyCellStringContents(const CellString& other);
  // From the raw arrays of a stored line: |count| cells with cell 0.  -1 when
  // the line is longer than a string can hold or its cell 0 claims more cells
  // than |count|.
  int SetCellStringArrays(const Cell* cells, uint32_t count, const uint16_t* attributes,
                          const uint16_t* user);
  void ClearCellString();
  // arrayFlag 0 the cells, kCellAttributes, kCellUser: length + 1, or -1.
  int GetCellArray(uint16_t arrayFlag, uint16_t** out) const;

  int GetCellInfoAt(uint32_t position, CellInfo* info) const;
  // -1 on an empty string (there is no cell to write).
  int SetCellInfoAt(uint32_t position, const CellInfo& info);
  int InsertCellInfoAt(uint32_t after, const CellInfo& info);
  int DeleteCellAt(uint32_t position) { return DeleteCellRange(position, 1); }
  // New length; kBufferTooSmall (nothing inserted) when the result would be
  // longer than kMaxCells; -1 without memory.
  int InsertCellString(uint32_t after, const CellString& other);
  int AppendCellString(const CellString& other) {
    return InsertCellString(Length(), other);
  }
  // Copies |count| cells from |from| into |other|, which grows to hold them.
  int CopyCellRange(uint32_t from, uint32_t count, CellString* other) const;
  // Cells removed.
  int DeleteCellRange(uint32_t from, uint32_t count);

  uint16_t GetAttributeAt(uint32_t position) const {
    return ParallelAt(kCellAttributes, position, kPlainAttribute);
  }
  int SetAttributeAt(uint32_t position, uint16_t value) {
    return SetParallelAt(kCellAttributes, position, value);
  }
  int FillAttributes(uint32_t from, uint32_t count, uint16_t value) {
    return FillParallel(kCellAttributes, from, count, value);
  }
  uint16_t GetAttributeHighAt(uint32_t position) const {
    return GetAttributeAt(position) & 0xFF00;
  }
  int SetAttributeLowAt(uint32_t position, uint8_t low);
  uint16_t GetUserAt(uint32_t position) const {
    return ParallelAt(kCellUser, position, 0);
  }
  int SetUserAt(uint32_t position, uint16_t value) {
    return SetParallelAt(kCellUser, position, value);
  }
  int FillUser(uint32_t from, uint32_t count, uint16_t value) {
    return FillParallel(kCellUser, from, count, value);
  }
  int SetAttributeCell0(uint16_t value);
  int SetUserCell0(uint16_t value);
  int ResetMarks();
  int TrimMarkedSpanBlanks();

  // Conversions and measures.
  //
  // cells[1..] from the NUL-terminated text, at most maxCells; cells[0] = the
  // count (no flags).  Returns the count, -1 for a null text.  |consumed|,
  // when given, gets the bytes taken, so that a caller sees a text cut short.
  static int MultiByteToCells(const char* text, Cell* cells, uint32_t maxCells,
                              size_t* consumed = nullptr);
  // The whole text in the string's own buffer, NUL-terminated.
  const char* CellStringToText();
  // Into the caller's buffer of |size| bytes: the bytes written without the
  // NUL, or kBufferTooSmall when not all fit (the characters that fit are
  // written and terminated).
  int CellStringToBuffer(char* buffer, size_t size) const;
  uint32_t CellStringByteLength(uint32_t from) const;
  uint32_t CellStringByteLengthTo(uint32_t cell) const;
  uint32_t ByteOffsetToCell(uint32_t offset) const;
  bool IsDoubleByteCell(uint32_t position) const;
  bool IsDoubleByteAtOffset(uint32_t n) const;
  static Cell UpperCaseCell(Cell cell);
  int FindCells(const CellString& pattern, uint32_t from, int mode) const;
  int FindCellString(const CellString& pattern, uint32_t from, int mode) const;

  // Fields.
  uint16_t capacity() const { return capacity_; }
  uint16_t Flags() const { return cells_ ? (cells_[0] & kCellFlagsMask) : 0; }
  uint16_t Length() const { return cells_ ? (cells_[0] & kCellLengthMask) : 0; }
  bool HasAttributes() const { return attributes_ != nullptr; }
  bool HasUser() const { return user_ != nullptr; }
  // Cell at |position| (0 is the flags and length cell); 0 past the length.
  Cell CellAt(uint32_t position) const {
    return (cells_ && position <= Length()) ? cells_[position] : 0;
  }
  const Cell* cells() const { return cells_; }
  const uint16_t* attributes() const { return attributes_; }
  const uint16_t* user() const { return user_; }
  uint16_t textSize() const { return textSize_; }

 private:
  void SetLength(uint32_t length) {
    cells_[0] = static_cast<Cell>(Flags() | (length & kCellLengthMask));
  }
  bool IsMarked(uint32_t position) const;
  // The attribute (kCellAttributes) or user (kCellUser) array and its cells:
  // reads answer |fallback| out of range, writes add the array when missing
  // and answer -1 out of range; a fill stops at the first failure.
  uint16_t* ParallelArray(uint16_t arrayFlag) const;
  uint16_t ParallelAt(uint16_t arrayFlag, uint32_t position, uint16_t fallback) const;
  int SetParallelAt(uint16_t arrayFlag, uint32_t position, uint16_t value);
  int FillParallel(uint16_t arrayFlag, uint32_t from, uint32_t count, uint16_t value);

  uint16_t capacity_ = 0;
  Cell* cells_ = nullptr;
  uint16_t* attributes_ = nullptr;
  uint16_t* user_ = nullptr;
  uint16_t textSize_ = 0;
  char* text_ = nullptr;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_CELL_STRING_H_
