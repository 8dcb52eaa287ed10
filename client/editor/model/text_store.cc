// The TextStore's members, the reading of sentence sides, the edits of one
// side of one sentence, and the insertion and deletion of sentences.  Block
// deletion, split, join and undo are in text_store_edit.cc.

#include "client/editor/model/text_store.h"

#include <algorithm>
#include <new>

#include "client/editor/model/work_file.h"

namespace {

// Builds a T with nothrow new and gives back null both when allocation fails and when the built
// object reports !ok(), so callers test one pointer. The arguments are taken by value.
template <typename T, typename... Args>
std::unique_ptr<T> MakeUsable(Args... args) {
  std::unique_ptr<T> made(new (std::nothrow) T(args...));
  if (made && !made->ok()) made.reset();
  return made;
}

// The byte cost of one cell as InsertCellInfo checks it: a cell with a nonzero low byte counts two
// bytes, any other one.
uint32_t CellBytes(Cell cell) { return (cell & 0xFF) != 0 ? 2 : 1; }

}  // namespace

// The store kind picks which per-cell arrays every line carries: the one-side kind keeps only
// attributes, the one-side user kind and both bilingual kinds keep all flag arrays, and any other
// kind keeps none. Only the bilingual kinds make the translation side and both sentence tables and
// set the side-byte and sentence limits here; the HTML kind also sets the cell-byte limit.
TextStore::TextStore(uint16_t flags) : flags_(flags) {
  const uint16_t kind = flags & kStoreKindMask;
  const bool bilingual = kind == kStoreBilingual || kind == kStoreBilingualHtml;
  cellFlags_ = kind == kStoreOneSide                      ? kCellAttributes
               : (kind == kStoreOneSideUser || bilingual) ? kCellFlagsMask
                                                          : 0;
  // A CellString whose cell array could not be allocated is dropped, so a null editCells_ or
  // otherCells_ is the only sign of that failure.
  auto cells = [this] {
    std::unique_ptr<CellString> made(new (std::nothrow)
                                         CellString(kMaxCells, cellFlags_));
    if (made && made->cells() == nullptr) made.reset();
    return made;
  };
  editCells_ = cells();
  source_ = MakeUsable<FieldSet>(cellFlags_, uint16_t{0});
  undoLines_ = MakeUsable<FieldSet>(cellFlags_, uint16_t{3});
  if (bilingual) {
    otherCells_ = cells();
    translation_ = MakeUsable<FieldSet>(cellFlags_, uint16_t{1});
    sentences_ = MakeUsable<SentenceTable>(flags);
    undoEntries_ = MakeUsable<SentenceTable>(flags);
    maxSideBytes_ = kMaxSideBytes;
    maxSentences_ = kMaxSentences;
    if (kind == kStoreBilingualHtml) maxSideCellBytes_ = kMaxSideCellBytes;
  }
}

TextStore::~TextStore() = default;

FieldSet* TextStore::SideSet(uint16_t side) const {
  return side == 0 ? source_.get() : side == 1 ? translation_.get() : nullptr;
}

// The cached edit is dropped, not written back: editSentence_ goes to 0 without
// CommitEditSentence, so unsaved cell edits are lost.
void TextStore::ClearTextStore() {
  changed_ = 0;
  editSentence_ = 0;
  editSide_ = 0;
  for (CellString* c : {editCells_.get(), otherCells_.get()}) {
    if (c) c->ClearCellString();
  }
  for (FieldSet* s : {source_.get(), translation_.get(), undoLines_.get()}) {
    if (s) s->ClearFieldSet();
  }
  for (SentenceTable* t : {sentences_.get(), undoEntries_.get()}) {
    if (t) t->ClearSentenceTable();
  }
  lastEditKind_ = 0;
  blockUndoExtras_.clear();
  rewritten_.clear();
}

// Returns -101 when adding newSentences would pass maxSentences_, or -102 when a side's held bytes
// (cell bytes less gap bytes) plus two bytes per new cell plus two would pass maxSideCellBytes_. A
// zero limit, a zero count or a missing side skips that test. Example: 1000 held, 10 new cells,
// limit 1020 gives 20 + 2 + 1000 = 1022, so -102.
int16_t TextStore::CheckStoreLimits(uint32_t newSentences, uint32_t sourceCells,
                                    uint32_t translationCells) const {
  if (maxSentences_ != 0 && newSentences != 0 &&
      GetSentenceCount() + newSentences > maxSentences_) {
    return -101;
  }
  if (maxSideCellBytes_ != 0) {
    auto over = [this](const FieldSet* set, uint32_t cells) {
      if (cells == 0 || set == nullptr) return false;
      const uint64_t held = set->FieldSetCellBytes() - set->FieldSetGapBytes();
      return 2 * uint64_t{cells} + 2 + held > maxSideCellBytes_;
    };
    if (over(source_.get(), sourceCells) || over(translation_.get(), translationCells)) {
      return -102;
    }
  }
  return 0;
}

// ORs bits into the entry's flags; does nothing without a sentence table or when the entry cannot
// be read (negative flags).
void TextStore::SetEntryBits(uint32_t n, uint16_t bits) {
  if (!sentences_) return;
  const int flags = sentences_->GetSentenceEntryFlags(n);
  if (flags >= 0)
    sentences_->SetSentenceEntryFlags(n, static_cast<uint16_t>(flags | bits));
}

// Sentence 0 only sets the store-wide changed_ mark. An edit to the translation also sets
// kSentenceTranslationEdited.
void TextStore::MarkSentenceChanged(uint32_t n, uint16_t side) {
  if (n > 0) {
    // The translation's marks no longer fit an edited source.
    if (side == 0 && translation_) ResetSideMarks(n, 1);
    SetEntryBits(
        n, side == 1 ? kSentenceChanged | kSentenceTranslationEdited : kSentenceChanged);
  }
  changed_ = 1;
}

// The count follows the source lines, so translation lines alone never change it.
uint32_t TextStore::GetSentenceCount() const {
  return source_ ? source_->FieldSetLineCount() : 0;
}

// Reading.

uint16_t TextStore::GetSentenceCellFlags(uint32_t n, uint16_t side) const {
  // While a sentence side sits in the edit cache, the stored line can be stale, so this and the
  // readers below read the cache instead.
  if (IsCached(n, side)) return editCells_->Flags();
  const FieldSet* set = SideSet(side);
  return set ? (set->FieldSetLineFlags(n) & kCellFlagsMask) : 0;
}

int TextStore::GetSentenceLineCells(uint32_t n, uint16_t arrayFlag, Cell** out,
                                    uint16_t side) const {
  if (IsCached(n, side)) return editCells_->GetCellArray(arrayFlag, out);
  const FieldSet* set = SideSet(side);
  return set ? set->FieldSetLineArray(n, arrayFlag, out) : -1;
}

int TextStore::GetSentenceLength(uint32_t n, uint16_t side) const {
  if (IsCached(n, side)) return editCells_->Length();
  const FieldSet* set = SideSet(side);
  return set ? set->FieldSetLineLength(n) : -1;
}

int TextStore::GetSentenceByteLength(uint32_t n, uint32_t fromCell, uint16_t side) const {
  if (IsCached(n, side))
    return static_cast<int>(editCells_->CellStringByteLength(fromCell));
  const FieldSet* set = SideSet(side);
  if (set == nullptr || set->FieldSetLineLength(n) < 0) return -1;
  return static_cast<int>(set->FieldSetByteLength(n, fromCell));
}

int TextStore::GetSentenceCells(uint32_t n, CellString* out, uint16_t side) const {
  if (out == nullptr) return -1;
  // The cached path gives 1 on success, while the stored path gives whatever FieldSetGetLine
  // returns.
  if (IsCached(n, side)) return out->CopyCellString(*editCells_) == 0 ? 1 : -1;
  const FieldSet* set = SideSet(side);
  if (set == nullptr) return -1;
  // A fresh string gets the arrays of the store's lines.
  if (out->cells() == nullptr && out->InitCellString(0, cellFlags_) != 0) return -1;
  return set->FieldSetGetLine(n, out);
}

// Position 0 reads cell 1; the cell array is 1-based and its element 0 holds the line's flags.
// Example: on a 5-cell line, position 0 reads cell 1 and position 6 gives -1; an empty line gives
// -1 for any position.
int TextStore::GetCellInfo(uint32_t n, uint32_t position, CellInfo* info,
                           uint16_t side) const {
  if (info == nullptr) return -1;
  if (IsCached(n, side)) return editCells_->GetCellInfoAt(position, info);
  const FieldSet* set = SideSet(side);
  const int length = set ? set->FieldSetLineLength(n) : -1;
  if (position == 0) position = 1;
  if (length < 0 || position > static_cast<uint32_t>(length)) return -1;
  Cell* cells = nullptr;
  set->FieldSetLineArray(n, 0, &cells);
  info->flags = cells[0] & kCellFlagsMask;
  info->cell = cells[position];
  info->attribute = set->FieldSetGetAttribute(n, position);
  info->user = set->FieldSetGetUser(n, position);
  return 0;
}

// Gives 1 or 0 for a double-byte cell, or -1 when position is 0 or past the cached line's end.
int TextStore::IsDoubleByteCellAt(uint32_t n, uint32_t position, uint16_t side) const {
  if (IsCached(n, side)) {
    if (position == 0 || position > editCells_->Length()) return -1;
    return editCells_->IsDoubleByteCell(position) ? 1 : 0;
  }
  const FieldSet* set = SideSet(side);
  return set ? set->FieldSetIsDoubleByte(n, position) : -1;
}

// An uncached line is first copied whole into a temporary string and the range is taken from it.
int TextStore::CopyCells(uint32_t n, uint32_t fromCell, uint32_t count, CellString* out,
                         uint16_t side) const {
  if (IsCached(n, side)) return editCells_->CopyCellRange(fromCell, count, out);
  CellString line;
  if (GetSentenceCells(n, &line, side) < 0) return -1;
  return line.CopyCellRange(fromCell, count, out);
}

int TextStore::GetSentenceFlags(uint32_t n) const {
  return sentences_ ? sentences_->GetSentenceEntryFlags(n) : -1;
}

uint32_t TextStore::CountLockedSentences(uint32_t first, uint32_t last) const {
  return sentences_ ? sentences_->CountLocked(first, last) : 0;
}

// Keeps the upper twelve flag bits and ORs value in. Value is not masked, so bits above the low
// four add to the kept ones. Example: flags 0x31 and value 0x2 give 0x32.
int TextStore::SetSentenceFlags(uint32_t n, uint16_t value) {
  const int flags = GetSentenceFlags(n);
  if (flags < 0) return -1;
  return sentences_->SetSentenceEntryFlags(
      n, static_cast<uint16_t>((flags & 0xFFF0) | value));
}

// The flags come through GetSentenceEntryFlags, not straight from the entry.
int TextStore::GetSentenceInfo(uint32_t n, SentenceInfo* info) const {
  const SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr;
  if (entry == nullptr || info == nullptr) return -1;
  info->valueA = entry->valueA;
  info->flags = static_cast<uint16_t>(sentences_->GetSentenceEntryFlags(n));
  return 0;
}

// The word list is the entry's valueB; -1 when there is no such entry.
int TextStore::GetSentenceWordList(uint32_t n) const {
  const SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr;
  return entry ? entry->valueB : -1;
}

int TextStore::SetSentenceWordList(uint32_t n, uint16_t list) {
  SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr;
  if (entry == nullptr) return -1;
  entry->valueB = list;
  return 0;
}

int TextStore::SetSentenceKind(uint32_t n, uint16_t kind) {
  SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr;
  if (entry == nullptr) return -1;
  entry->valueA = kind;
  return 0;
}

// The edit cache.

int TextStore::BeginEditSentence(uint32_t n, uint16_t side) {
  // A side already in the cache is left as it is, with its unsaved edits.
  if (IsCached(n, side)) return 0;
  FieldSet* set = SideSet(side);
  // Rejects sentence 0, a number past the sentence count, or a number past the side's own line
  // count.
  if (set == nullptr || !editCells_ || n == 0 || n > GetSentenceCount() ||
      n > set->FieldSetLineCount()) {
    return -1;
  }
  // Starting a new edit ends a split edit kind.
  if (lastEditKind_ & kEditSplit) lastEditKind_ = 0;
  // The cached sentence must be written back before another is loaded. If that fails, the old one
  // stays cached and nothing is loaded.
  if (CommitEditSentence() != 0) return -1;
  // The cache takes the store's flags so its arrays match the store's lines before the line is
  // read in.
  if (editCells_->ChangeCellStringFlags(cellFlags_) != 0 ||
      set->FieldSetGetLine(n, editCells_.get()) < 0) {
    return -1;
  }
  // otherCells_ holds the other side of the same sentence, emptied when that side cannot be read.
  if (otherCells_) {
    otherCells_->ChangeCellStringFlags(cellFlags_);
    const FieldSet* other = SideSet(side == 0 ? 1 : 0);
    if (other == nullptr || other->FieldSetGetLine(n, otherCells_.get()) < 0) {
      otherCells_->ClearCellString();
    }
  }
  // A snapshot of the entry as the edit began; zeros without a table or entry.
  const SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr;
  savedFlags_ = entry ? entry->flags : 0;
  savedValueA_ = entry ? entry->valueA : 0;
  savedValueB_ = entry ? entry->valueB : 0;
  editSentence_ = n;
  editSide_ = side;
  return 0;
}

// When writing back fails, the cache keeps its sentence, so a later commit can try again. Success
// clears kEditCells from the last edit kind.
int TextStore::CommitEditSentence() {
  if (editSentence_ == 0) return 0;
  FieldSet* set = SideSet(editSide_);
  if (set == nullptr || set->FieldSetReplaceLine(editSentence_, *editCells_) < 0)
    return -1;
  editSentence_ = 0;
  editSide_ = 0;
  lastEditKind_ &= static_cast<uint16_t>(~kEditCells);
  return 0;
}

// Editing one side of one sentence.

int16_t TextStore::CheckSideBytes(uint32_t bytes) const {
  // A zero limit disables the byte check.
  return (maxSideBytes_ != 0 && bytes > maxSideBytes_) ? -100 : 0;
}

// Counts cells against the one side being edited only.
int16_t TextStore::CheckCellLimit(uint16_t side, uint32_t cells) const {
  return CheckStoreLimits(0, side == 0 ? cells : 0, side == 1 ? cells : 0);
}

int16_t TextStore::BeginCellEdit(uint32_t n, uint16_t side) {
  return BeginEditSentence(n, side) == 0 ? 0 : -1;
}

// Always returns 0; the sentence is marked changed only when mark is set, but kEditCells is
// recorded either way.
int16_t TextStore::FinishCellEdit(uint32_t n, uint16_t side, bool mark) {
  if (mark) MarkSentenceChanged(n, side);
  SetLastEditKind(kEditCells);
  return 0;
}

// Overwrites a cell in place, so no limit checks are made, unlike InsertCellInfo.
int16_t TextStore::SetCellInfo(uint32_t n, uint32_t position, const CellInfo& info,
                               uint16_t side) {
  if (BeginCellEdit(n, side) != 0 || editCells_->SetCellInfoAt(position, info) != 0)
    return -1;
  return FinishCellEdit(n, side, true);
}

// The sentence is loaded first so the byte check sees its current length. Example: 99 bytes plus a
// two-byte cell against a limit of 100 gives -100.
int16_t TextStore::InsertCellInfo(uint32_t n, uint32_t position, const CellInfo& info,
                                  uint16_t side) {
  if (BeginCellEdit(n, side) != 0) return -1;
  if (const int16_t limit = CheckCellLimit(side, 1)) return limit;
  if (const int16_t bytes =
          CheckSideBytes(editCells_->CellStringByteLength(1) + CellBytes(info.cell))) {
    return bytes;
  }
  if (editCells_->InsertCellInfoAt(position, info) < 0) return -1;
  return FinishCellEdit(n, side, true);
}

// Fails when DeleteCellAt removes nothing (a result below 1).
int16_t TextStore::DeleteCell(uint32_t n, uint32_t position, uint16_t side) {
  if (BeginCellEdit(n, side) != 0 || editCells_->DeleteCellAt(position) < 1) return -1;
  return FinishCellEdit(n, side, true);
}

// The store's flags are re-applied after the copy, so the cached line keeps the store's arrays
// whatever flags cells had. Only mark 1 marks the sentence changed.
int16_t TextStore::ReplaceSentenceCells(uint32_t n, const CellString& cells,
                                        uint16_t side, int mark) {
  if (BeginCellEdit(n, side) != 0) return -1;
  if (const int16_t limit = CheckCellLimit(side, cells.Length())) return limit;
  if (const int16_t bytes = CheckSideBytes(cells.CellStringByteLength(1))) return bytes;
  if (editCells_->CopyCellStringContents(cells) < 0 ||
      editCells_->ChangeCellStringFlags(cellFlags_) != 0) {
    return -1;
  }
  return FinishCellEdit(n, side, mark == 1);
}

// The byte check uses both strings' byte lengths. With save 1, earlier undo is cleared unless the
// last edit kind has kEditBlockDelete, and the sentence is saved before the insertion. A negative
// insertion result is passed back as it is.
int16_t TextStore::InsertCells(uint32_t n, uint32_t position, const CellString& cells,
                               uint16_t side, int save) {
  if (BeginCellEdit(n, side) != 0) return -1;
  if (const int16_t limit = CheckCellLimit(side, cells.Length())) return limit;
  const uint32_t bytes =
      editCells_->CellStringByteLength(1) + cells.CellStringByteLength(1);
  if (const int16_t over = CheckSideBytes(bytes)) return over;
  if (save == 1) {
    if (!(lastEditKind_ & kEditBlockDelete)) ClearUndo();
    if (SaveForUndo(n) != 0) return -1;
  }
  const int inserted = editCells_->InsertCellString(position, cells);
  if (inserted < 0) return static_cast<int16_t>(inserted);
  return FinishCellEdit(n, side, true);
}

int16_t TextStore::AppendCells(uint32_t n, const CellString& cells, uint16_t side) {
  return InsertCells(n, UINT32_MAX, cells, side, 0);
}

// Returns the count deleted, cut to int16_t.
int16_t TextStore::DeleteCells(uint32_t n, uint32_t fromCell, uint32_t count,
                               uint16_t side) {
  if (BeginCellEdit(n, side) != 0) return -1;
  const int deleted = editCells_->DeleteCellRange(fromCell, count);
  if (deleted < 0) return -1;
  FinishCellEdit(n, side, true);
  return static_cast<int16_t>(deleted);
}

int16_t TextStore::ClearSentenceSide(uint32_t n, uint16_t side) {
  if (BeginCellEdit(n, side) != 0) return -1;
  editCells_->ClearCellString();
  return FinishCellEdit(n, side, true);
}

// Neither this nor the other cell setters below call FinishCellEdit, so the sentence is not marked
// changed and the edit kind stays as it was.
int16_t TextStore::SetCellAttribute(uint32_t n, uint32_t position, uint16_t value,
                                    uint16_t side) {
  if (BeginCellEdit(n, side) != 0) return -1;
  return static_cast<int16_t>(editCells_->SetAttributeAt(position, value));
}

int16_t TextStore::SetCellUser(uint32_t n, uint32_t position, uint16_t value,
                               uint16_t side) {
  if (BeginCellEdit(n, side) != 0) return -1;
  return static_cast<int16_t>(editCells_->SetUserAt(position, value));
}

uint16_t TextStore::GetCellAttribute(uint32_t n, uint32_t position, uint16_t side) const {
  if (IsCached(n, side)) return editCells_->GetAttributeAt(position);
  const FieldSet* set = SideSet(side);
  return set ? set->FieldSetGetAttribute(n, position) : kPlainAttribute;
}

uint16_t TextStore::GetCellUser(uint32_t n, uint32_t position, uint16_t side) const {
  if (IsCached(n, side)) return editCells_->GetUserAt(position);
  const FieldSet* set = SideSet(side);
  return set ? set->FieldSetGetUser(n, position) : 0;
}

int16_t TextStore::SetCellAttributeLow(uint32_t n, uint32_t position, uint8_t low,
                                       uint16_t side) {
  if (BeginCellEdit(n, side) != 0) return -1;
  return static_cast<int16_t>(editCells_->SetAttributeLowAt(position, low));
}

namespace {

// Layer 2 uses the high byte of the user value; any other layer uses the low byte.
int LayerShift(int layer) { return layer == 2 ? 8 : 0; }

}  // namespace

// The span kind is the low three bits of the layer's byte. The index (GetSpanIndexAt) is the five
// bits above them. Example: user 0x2B05 on layer 2 gives byte 0x2B, so kind 3 and index 5.
int TextStore::GetSpanKindAt(uint32_t n, uint32_t position, uint16_t side,
                             int layer) const {
  return (GetCellUser(n, position, side) >> LayerShift(layer)) & 0x7;
}

// Read-modify-write: only the three kind bits of the chosen layer change; the index and the other
// layer stay. kind is masked to three bits.
int16_t TextStore::SetSpanKindAt(uint32_t n, uint32_t position, uint16_t side, int layer,
                                 uint16_t kind) {
  const int shift = LayerShift(layer);
  const uint16_t user = GetCellUser(n, position, side);
  const auto value =
      static_cast<uint16_t>((user & ~(0x7 << shift)) | ((kind & 0x7) << shift));
  return SetCellUser(n, position, value, side);
}

int TextStore::GetSpanIndexAt(uint32_t n, uint32_t position, uint16_t side,
                              int layer) const {
  return (GetCellUser(n, position, side) >> (LayerShift(layer) + 3)) & 0x1F;
}

// For a stored line, the attribute and user arrays are reset in place through the pointers
// FieldSet hands out, not through the cache, and changed_ is not set. The count of cells reset is
// returned; a missing line gives 0. An array is skipped when the line lacks its flag or the array
// holds no more than length cells.
int TextStore::ResetSideMarks(uint32_t n, uint16_t side) {
  if (IsCached(n, side)) return editCells_->ResetMarks();
  FieldSet* set = SideSet(side);
  const int length = set ? set->FieldSetLineLength(n) : -1;
  if (length < 0) return 0;
  const uint16_t flags = set->FieldSetLineFlags(n);
  int changed = 0;
  auto reset = [&](uint16_t flag, uint16_t plain) {
    Cell* cells = nullptr;
    if (!(flags & flag) || set->FieldSetLineArray(n, flag, &cells) <= length) return;
    for (int p = 1; p <= length; ++p) {
      if (cells[p] != plain) {
        cells[p] = plain;
        ++changed;
      }
    }
  };
  reset(kCellAttributes, kPlainAttribute);
  reset(kCellUser, 0);
  return changed;
}

// Sentence extras.

int TextStore::InsertSentenceExtra(uint32_t n, uint16_t workValue) {
  // Without a work file nothing is recorded and 0 is returned. The insert is given n - 2, the
  // 0-based index of the sentence before sentence n (-1 when n is 1). 1 means inserted; otherwise
  // the work file's status, or -1 when that is 0.
  if (workFile_ == nullptr) return 0;
  if (WorkFileInsert(workFile_, static_cast<int32_t>(n) - 2, workValue, nullptr, 0,
                     nullptr, 0) == 1) {
    return 1;
  }
  return workFile_->status != 0 ? workFile_->status : -1;
}

int TextStore::RestoreSentenceExtra(uint32_t n) {
  if (workFile_ == nullptr) return 0;
  // Sentence n is work-file entry n - 1.
  return WorkFileRestoreEntry(workFile_, static_cast<int32_t>(n) - 1) >= 0 ? 1 : -1;
}

int TextStore::DeleteSentenceExtra(uint32_t n) {
  if (workFile_ == nullptr) return 0;
  return WorkFileDeleteEntry(workFile_, static_cast<int32_t>(n) - 1) >= 0 ? 1 : -1;
}

int16_t TextStore::WriteSentenceExtra(uint32_t n, uint16_t workValue, const void* data,
                                      uint32_t dataLength, const void* spans,
                                      uint32_t spansLength) {
  if (workFile_ == nullptr) return 0;
  const auto index = static_cast<int32_t>(n) - 1;
  // The index is checked here, before the entry's value is set. The value stays set even when the
  // write then fails.
  if (index < 0 || index >= workFile_->entryCount) return -1;
  workFile_->entries[index].value = workValue;
  if (WorkFileWriteEntry(workFile_, index, data, dataLength, spans, spansLength) == 1)
    return 1;
  return static_cast<int16_t>(workFile_->status != 0 ? workFile_->status : -1);
}

int16_t TextStore::ReadSentenceExtra(uint32_t n, uint16_t* workValue, void* data,
                                     uint32_t* dataLength, void* spans,
                                     uint32_t* spansLength) {
  if (workFile_ == nullptr) return 0;
  if (WorkFileReadEntry(workFile_, static_cast<int32_t>(n) - 1, workValue, data,
                        dataLength, spans, spansLength) == 1) {
    return 1;
  }
  return static_cast<int16_t>(workFile_->status != 0 ? workFile_->status : -1);
}

// Sentences.

int16_t TextStore::InsertLines(uint32_t n, const CellString& source,
                               const CellString& translation, bool withTranslation) {
  // A line inserted after line n becomes line n + 1, which is why the rollback deletes n + 1. Only
  // a failed translation insert undoes the source line.
  if (source_->FieldSetInsertLine(n, source) < 0) return -1;
  if (withTranslation && translation_->FieldSetInsertLine(n, translation) < 0) {
    source_->FieldSetDeleteLine(n + 1);
    return -1;
  }
  return 0;
}

int16_t TextStore::InsertSentence(uint32_t n, const CellString& cells, uint16_t side,
                                  const SentenceInfo* info, uint16_t workValue,
                                  uint16_t valueB, int restore) {
  FieldSet* set = SideSet(side);
  // The pending edit is committed first, because inserting shifts line numbers under the cached
  // sentence number.
  if (set == nullptr || !source_ || CommitEditSentence() != 0) return -1;
  // Without paired sides a translation line goes in alone and the sentence
  // entries, which follow the source lines, stay as they are.
  const bool sourceLine = side == 0 || Paired();
  // n is the line to insert after; n equal to the count appends.
  if (n > set->FieldSetLineCount() || (sourceLine && n > GetSentenceCount())) return -1;
  if (const int16_t limit =
          CheckStoreLimits(sourceLine ? 1 : 0, side == 0 ? cells.Length() : 0,
                           side == 1 ? cells.Length() : 0)) {
    return limit;
  }
  if (const int16_t over = CheckSideBytes(cells.CellStringByteLength(1))) return over;
  CellString empty(0, cellFlags_);
  if (!sourceLine) return set->FieldSetInsertLine(n, cells) < 0 ? -1 : 0;
  const bool paired = Paired();
  // A source line gets an empty translation only when the sides are paired. A translation line
  // always goes in with an empty source line, so the sentence count grows.
  const int16_t inserted = side == 0 ? InsertLines(n, cells, empty, paired)
                                     : InsertLines(n, empty, cells, true);
  if (inserted != 0) return inserted;
  if (sentences_ &&
      sentences_->InsertSentenceEntry(n, info ? info->flags : 0, info ? info->valueA : 0,
                                      valueB) != 0) {
    source_->FieldSetDeleteLine(n + 1);
    if (paired) translation_->FieldSetDeleteLine(n + 1);
    return -1;
  }
  // restore 1 brings back a work-file entry instead of making a new one.
  const int extra =
      restore == 1 ? RestoreSentenceExtra(n + 1) : InsertSentenceExtra(n + 1, workValue);
  if (extra < 0) {
    // Without its work-file entry the sentence does not go in either.
    source_->FieldSetDeleteLine(n + 1);
    if (paired) translation_->FieldSetDeleteLine(n + 1);
    if (sentences_) sentences_->DeleteSentenceEntry(n + 1);
    return static_cast<int16_t>(extra);
  }
  // The result is 0 without a work file and 1 when its entry was made, not a plain 0.
  changed_ = 1;
  return static_cast<int16_t>(extra);
}

// Unlike InsertSentence, success gives 0 even when a work-file entry was made, and an over-long
// side gives -100 whichever side it is.
int16_t TextStore::InsertSentencePair(uint32_t n, const CellString& source,
                                      const CellString& translation,
                                      const SentenceInfo* info, uint16_t workValue,
                                      uint16_t valueB) {
  if (!translation_ || !source_ || CommitEditSentence() != 0) return -1;
  if (n > GetSentenceCount() || n > translation_->FieldSetLineCount()) return -1;
  if (const int16_t limit = CheckStoreLimits(1, source.Length(), translation.Length())) {
    return limit;
  }
  if (CheckSideBytes(source.CellStringByteLength(1)) != 0 ||
      CheckSideBytes(translation.CellStringByteLength(1)) != 0) {
    return -100;
  }
  if (InsertLines(n, source, translation, true) != 0) return -1;
  auto undo_lines = [&] {
    source_->FieldSetDeleteLine(n + 1);
    translation_->FieldSetDeleteLine(n + 1);
  };
  if (sentences_->InsertSentenceEntry(n, info ? info->flags : 0, info ? info->valueA : 0,
                                      valueB) != 0) {
    undo_lines();
    return -1;
  }
  const int extra = InsertSentenceExtra(n + 1, workValue);
  if (extra < 0) {
    undo_lines();
    sentences_->DeleteSentenceEntry(n + 1);
    return static_cast<int16_t>(extra);
  }
  changed_ = 1;
  return 0;
}

// The translation line goes only when the translation has that many lines. The work-file
// deletion's result is not checked.
int16_t TextStore::DeleteSentence(uint32_t n) {
  if (!source_ || CommitEditSentence() != 0) return -1;
  if (n == 0 || n > GetSentenceCount()) return -1;
  source_->FieldSetDeleteLine(n);
  if (Paired() && n <= translation_->FieldSetLineCount())
    translation_->FieldSetDeleteLine(n);
  if (sentences_) sentences_->DeleteSentenceEntry(n);
  DeleteSentenceExtra(n);
  changed_ = 1;
  return 0;
}
