// The TextStore's edits across sentences (block deletion, split, join) and
// the one-step undo.
//
// Before such an edit the store saves the sentences it touches into its undo
// buffers: for saved sentence k (from 0) line 2k + 1 of the undo FieldSet
// holds its source and line 2k + 2 its translation, and entry k + 1 of the
// undo SentenceTable its entry.  Undoing writes them back.

#include <algorithm>

#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/work_file.h"

namespace {

// A cell counts as marked when its attribute is not the plain one or its user value is nonzero;
// JoinCore asks this of the two cells that meet at the join.
bool IsMarkedCell(const CellString& cells, uint32_t position) {
  return cells.GetAttributeAt(position) != kPlainAttribute ||
         cells.GetUserAt(position) != 0;
}

// A cell whose low byte is zero is taken as a single-byte character, so for example 0x4100 passes
// and 0x4142 does not.
bool IsSingleByte(Cell cell) { return (cell & 0xFF) == 0; }

}  // namespace

// Undo buffers.

void TextStore::ClearUndo() {
  // Both buffers are checked because a failed allocation in the constructor leaves them missing.
  if (undoLines_) undoLines_->ClearFieldSet();
  if (undoEntries_) undoEntries_->ClearSentenceTable();
}

int TextStore::SaveForUndo(uint32_t n) {
  if (!undoLines_) return -1;
  CellString source(0, cellFlags_);
  CellString translation(0, cellFlags_);
  if (GetSentenceCells(n, &source, 0) < 0) return -1;
  // When the translation cannot be read, an empty line is saved in its place so the buffer still
  // holds whole pairs.
  if (translation_ && GetSentenceCells(n, &translation, 1) < 0)
    translation.ClearCellString();
  const uint32_t lines = undoLines_->FieldSetLineCount();
  if (undoLines_->FieldSetInsertLine(lines, source) < 0) return -1;
  // If the translation line fails, the source line just added at lines + 1 is taken out again, so
  // SavedCount never counts half a pair.
  if (undoLines_->FieldSetInsertLine(lines + 1, translation) < 0) {
    undoLines_->FieldSetDeleteLine(lines + 1);
    return -1;
  }
  // Sentence n's entry, or a zeroed one when there is no table, is appended at count() so that
  // entry k + 1 stays beside saved sentence k.
  if (undoEntries_) {
    const SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr;
    const SentenceTableEntry saved = entry ? *entry : SentenceTableEntry{};
    undoEntries_->InsertSentenceEntry(undoEntries_->count(), saved.flags, saved.valueA,
                                      saved.valueB);
  }
  return 0;
}

uint32_t TextStore::SavedCount() const {
  // Two lines per saved sentence: 6 lines make 3 sentences, and an odd leftover line is not
  // counted.
  return undoLines_ ? undoLines_->FieldSetLineCount() / 2 : 0;
}

int TextStore::SavedSentence(uint32_t k, CellString* source, CellString* translation,
                             SentenceTableEntry* entry) const {
  if (k >= SavedCount()) return -1;
  if (undoLines_->FieldSetGetLine(2 * k + 1, source) < 0 ||
      undoLines_->FieldSetGetLine(2 * k + 2, translation) < 0) {
    return -1;
  }
  const SentenceTableEntry* saved = undoEntries_ ? undoEntries_->Entry(k + 1) : nullptr;
  *entry = saved ? *saved : SentenceTableEntry{};
  return 0;
}

// Overwrites sentence n in place without changing the sentence count. The translation is written
// only when that side already has line n, and flags go through SetSentenceEntryFlags while values
// A and B are set directly.
int TextStore::RewriteSentence(uint32_t n, const CellString& source,
                               const CellString& translation,
                               const SentenceTableEntry& entry) {
  if (source_->FieldSetReplaceLine(n, source) < 0) return -1;
  if (translation_ && n <= translation_->FieldSetLineCount() &&
      translation_->FieldSetReplaceLine(n, translation) < 0) {
    return -1;
  }
  if (SentenceTableEntry* live = sentences_ ? sentences_->Entry(n) : nullptr) {
    sentences_->SetSentenceEntryFlags(n, entry.flags);
    live->valueA = entry.valueA;
    live->valueB = entry.valueB;
  }
  changed_ = 1;
  return 0;
}

// Block deletion.

int TextStore::DeleteBlock(const BlockRange& range, Caret* caret) {
  // The sentence limit may be raised for one insertion inside; it is back
  // whatever the outcome.
  const uint32_t limit = maxSentences_;
  // The core narrows the kind and may shift the bounds, so it works on a copy; a caller without a
  // caret still gets a place for one.
  BlockRange adjusted = range;
  Caret ignored;
  const int result = DeleteBlockCore(&adjusted, caret ? caret : &ignored);
  // Puts back the limit that DeleteBlockCore may have raised by one to add the empty front
  // sentence.
  maxSentences_ = limit;
  return result;
}

int TextStore::DeleteBlockCore(BlockRange* range, Caret* caret) {
  // The cached edit is committed first, so the stored lines that are saved for undo hold the
  // latest text.
  if (!undoLines_ || !source_ || CommitEditSentence() != 0) return -1;
  uint16_t kind = range->kind;
  // Kinds 0, 4 and 0x20 delete nothing and answer 0. Otherwise bits 0x4 and 0x20 are dropped, so
  // 0x14 becomes 0x10.
  if (kind == 0 || kind == 4 || kind == 0x20) return 0;
  kind &= static_cast<uint16_t>(~(0x0004 | 0x0020));
  range->kind = kind;
  const uint32_t count = GetSentenceCount();
  int deleted = 0;
  // Whole sentences need 1 <= first <= last <= count; anything else answers -1 before any change.
  if (kind & kRangeWholeSentences) {
    if (range->firstSentence > range->lastSentence || range->firstSentence == 0 ||
        range->lastSentence > count) {
      return -1;
    }
    // One column only: its cells are cleared and the sentences stay. Bit 0 picks the side, so kind
    // 17 clears the source (side 0) and kind 18 the translation (side 1).
    if (range->firstSide == range->lastSide) {
      const uint16_t side = static_cast<uint16_t>(1 - (kind & 1));
      if (SideSet(side) == nullptr) return -1;
      // Every sentence is saved before any is cleared, so saved sentence k is sentence
      // firstSentence + k, which is how UndoDeleteBlock reads them back.
      ClearUndo();
      for (uint32_t s = range->firstSentence; s <= range->lastSentence; ++s) {
        if (SaveForUndo(s) != 0) return -1;
      }
      for (uint32_t s = range->firstSentence; s <= range->lastSentence; ++s) {
        const int length = GetSentenceLength(s, side);
        if (ClearSentenceSide(s, side) != 0) return -1;
        // The count adds each cleared side's length, and a negative length counts as 0.
        deleted += std::max(length, 0);
      }
      *caret = {range->firstSentence, 1, side};
    } else {
      // Deleting every sentence: an empty sentence goes in at the front and the range moves down
      // one. For example, with 3 sentences the range 1..3 becomes 2..4, and sentence 1 is the new
      // empty one.
      if (range->firstSentence == 1 && range->lastSentence == count) {
        // The document never becomes empty: an empty sentence goes in front.
        if (maxSentences_ != 0) ++maxSentences_;
        CellString empty(0, cellFlags_);
        const int16_t inserted = InsertSentence(0, empty, 0, nullptr, 0, 0, 0);
        if (inserted < 0) return inserted;
        ++range->firstSentence;
        ++range->lastSentence;
        range->kind = kind = static_cast<uint16_t>(kind | kRangeEmptyInserted);
      }
      ClearUndo();
      blockUndoExtras_.clear();
      for (uint32_t s = range->firstSentence; s <= range->lastSentence; ++s) {
        if (SaveForUndo(s) != 0) return -1;
        // A work-file entry is kept only for a sentence the file has an entry for, at index s - 1.
        // If any is missing, the list is shorter than the range, and the undo makes new extras
        // instead.
        if (workFile_ != nullptr && static_cast<int64_t>(s) <= workFile_->entryCount)
          blockUndoExtras_.push_back(workFile_->entries[s - 1]);
      }
      // Deleting from the last sentence back keeps the lower numbers in the range valid while the
      // loop runs.
      for (uint32_t s = range->lastSentence; s >= range->firstSentence; --s) {
        deleted +=
            std::max(GetSentenceLength(s, 0), 0) + std::max(GetSentenceLength(s, 1), 0);
        if (DeleteSentence(s) != 0) return -1;
      }
      *caret = {range->firstSentence, 0, 0};
    }
  } else {
    // A cell range must lie in one side of one existing sentence.
    const uint32_t n = range->firstSentence;
    if (n != range->lastSentence || range->firstSide != range->lastSide || n == 0 ||
        n > count) {
      return -1;
    }
    // A first cell of 0 counts as 1. For cells 3 to 7 that gives 5 cells, deleted from cell 3.
    const uint16_t first = std::max<uint16_t>(range->firstCell, 1);
    const int cells = int{range->lastCell} - first + 1;
    if (cells < 1) return -1;
    ClearUndo();
    if (SaveForUndo(n) != 0) return -1;
    // Any negative status from DeleteCells becomes -1.
    deleted = DeleteCells(n, first, static_cast<uint32_t>(cells), range->firstSide);
    if (deleted < 0) return -1;
    *caret = {n, static_cast<uint16_t>(2 * first), range->firstSide};
  }
  // The undo range keeps the adjusted kind and bounds, with lastCell holding the caret's cell.
  // Column 2 × first is halved back, so deleting from cell 3 gives column 6 and lastCell 3; the
  // whole-sentence cases give 0.
  blockUndoRange_ = *range;
  blockUndoRange_.lastCell = static_cast<uint16_t>(caret->column / 2);
  // Writes back whatever side the deletion steps left cached.
  CommitEditSentence();
  changed_ = 1;
  // Block deletion replaces any earlier kind instead of joining it.
  SetLastEditKind(kEditBlockDelete);
  return deleted;
}

// Split and join.

int16_t TextStore::SplitSentence(uint32_t n, uint32_t position, uint16_t side) {
  // A sentence past the end splits the last one. The split is refused when one more sentence would
  // pass the limit, where 0 means no limit.
  const uint32_t count = GetSentenceCount();
  if (n == 0 || count == 0) return -1;
  n = std::min(n, count);
  if (maxSentences_ != 0 && count + 1 > maxSentences_) return -1;
  if (position == 0) position = 1;
  // Loads the side into the edit cache; its length decides the case, and value B is taken for the
  // new sentence.
  if (BeginEditSentence(n, side) != 0) return -1;
  const uint32_t length = editCells_->Length();
  const uint16_t valueB = savedValueB_;
  CellString empty(0, cellFlags_);
  int16_t result = 0;
  bool cut = false;
  // Splitting before the first cell puts an empty sentence in front of n; nothing is saved because
  // the undo only deletes it again.
  if (position == 1) {
    const int16_t inserted = InsertSentence(n - 1, empty, side, nullptr, 0, 0, 0);
    if (inserted < 0) return inserted;
  } else if (position <= length) {
    // Saves from a pending block deletion are kept, since its undo still needs them; sentence n is
    // then the last saved sentence.
    if (!(lastEditKind_ & kEditBlockDelete)) ClearUndo();
    if (SaveForUndo(n) != 0) return -1;
    CellString tail(0, cellFlags_);
    // Cells from position to the end move to the new sentence. With length 10 and position 4,
    // cells 4..10 move and 1..3 stay.
    if (editCells_->CopyCellRange(position, length - position + 1, &tail) < 0) return -1;
    editCells_->DeleteCellRange(position, length - position + 1);
    if (CommitEditSentence() != 0) return -1;
    // A translation tail loses its marks in the new sentence.
    if (side == 1) tail.ResetMarks();
    const int16_t inserted = InsertSentence(n, tail, side, nullptr, 0, valueB, 0);
    // The cut is already stored, so a refused insertion puts sentence n back from the copy saved
    // just above.
    if (inserted < 0) {
      CellString source(0, cellFlags_);
      CellString translation(0, cellFlags_);
      SentenceTableEntry entry;
      if (SavedSentence(SavedCount() - 1, &source, &translation, &entry) == 0) {
        RewriteSentence(n, source, translation, entry);
      }
      return inserted;
    }
    // Both halves hold other text than before: their spans are packed afresh.
    SetEntryBits(n, kSentenceChanged);
    SetEntryBits(n + 1, kSentenceChanged);
    cut = true;
    result = 1;
  } else {
    // Splitting past the last cell adds an empty sentence after n, with n's value B.
    const int16_t inserted = InsertSentence(n, empty, side, nullptr, 0, valueB, 0);
    if (inserted < 0) return inserted;
  }
  SetLastEditKind(kEditSplit);
  // The position is capped at 16 bits. lastSentence is n + 1 only when text was cut, and UndoSplit
  // relies on that to decide whether to restore sentence n.
  undoRange_ = {kEditSplit,
                n,
                static_cast<uint16_t>(std::min<uint32_t>(position, UINT16_MAX)),
                side,
                cut ? n + 1 : 0,
                0,
                side};
  return result;
}

// Joins sentence n onto sentence n - 1. A number past the end means the last sentence, and fewer
// than two sentences means nothing to do.
int16_t TextStore::JoinSentences(uint32_t n, uint16_t side, int force) {
  if (!undoLines_ || !source_) return -1;
  if (n < 2) return 0;
  n = std::min(n, GetSentenceCount());
  if (n < 2) return 0;
  if (CommitEditSentence() != 0) return -1;
  return JoinCore(n, side, force);
}

int16_t TextStore::JoinCore(uint32_t n, uint16_t side, int force) {
  // Without paired sides the translation column is left alone.
  const bool withTranslation = Paired() && n <= translation_->FieldSetLineCount();
  CellString first(0, cellFlags_);
  CellString second(0, cellFlags_);
  CellString firstTranslation(0, cellFlags_);
  CellString secondTranslation(0, cellFlags_);
  if (GetSentenceCells(n - 1, &first, 0) < 0 || GetSentenceCells(n, &second, 0) < 0)
    return -1;
  if (withTranslation && (GetSentenceCells(n - 1, &firstTranslation, 1) < 0 ||
                          GetSentenceCells(n, &secondTranslation, 1) < 0)) {
    return -1;
  }
  // A second sentence without text on either side is just deleted, and the word-list and limit
  // checks are skipped.
  const bool hasText = second.Length() > 0 || secondTranslation.Length() > 0;
  // A negative answer, meaning no table, counts as word list 0.
  const uint16_t listA = static_cast<uint16_t>(std::max(GetSentenceWordList(n - 1), 0));
  const uint16_t listB = static_cast<uint16_t>(std::max(GetSentenceWordList(n), 0));
  uint16_t joinedList = listA;
  bool blank = false;
  if (hasText) {
    // Everything that can refuse the join is decided before anything changes.
    const bool mustMerge = listA != 0 && listB != 0 && listA != listB;
    const bool dropsList = force == 1 && listB != 0 && listB != listA;
    if (first.Length() > 0 && second.Length() > 0) {
      // A blank goes between the two sources when both boundary cells are
      // marked (the second's marks go when its word list is dropped), or
      // when they are two single-byte characters of which neither is a blank.
      const uint32_t last = first.Length();
      const Cell a = first.CellAt(last);
      const Cell b = second.CellAt(1);
      blank = (IsMarkedCell(first, last) && !dropsList && IsMarkedCell(second, 1)) ||
              (a != kBlankCell && b != kBlankCell && IsSingleByte(a) && IsSingleByte(b));
    }
    // Both sides' joined byte counts are checked before any change, and the blank counts as one
    // source byte.
    const uint32_t sourceBytes =
        first.CellStringByteLength(1) + (blank ? 1 : 0) + second.CellStringByteLength(1);
    const uint32_t translationBytes = firstTranslation.CellStringByteLength(1) +
                                      secondTranslation.CellStringByteLength(1);
    if (CheckSideBytes(sourceBytes) != 0 || CheckSideBytes(translationBytes) != 0)
      return -100;
    if (uint32_t{first.Length()} + (blank ? 1 : 0) + second.Length() > kMaxCells ||
        uint32_t{firstTranslation.Length()} + secondTranslation.Length() > kMaxCells) {
      return -1;
    }
    // If the first sentence has no list, the joined sentence takes the second's. Different lists
    // are merged only when a span list is attached, and with force 1 a differing second list is
    // dropped.
    if (force != 1 && listA == 0) {
      joinedList = listB;
    } else if (force != 1 && mustMerge && spans_ != nullptr) {
      const int countA = spans_->WordCount(listA);
      const int merged = spans_->JoinWordLists(listA, listB, &secondTranslation);
      if (merged < 0) return -999;
      joinedList = static_cast<uint16_t>(merged);
      // The second sentence's words now follow the first's in the list.
      MarkedSpanList::RenumberSpans(&second, countA);
    } else if (dropsList) {
      // Its word list is dropped, so the second sentence's spans go too.
      second.ResetMarks();
      secondTranslation.ResetMarks();
    }
  }
  // The two sentences become saved sentences 0 and 1, which UndoJoin reads back.
  ClearUndo();
  if (SaveForUndo(n - 1) != 0 || SaveForUndo(n) != 0) return -1;
  int16_t result = 0;
  if (!hasText) {
    result = DeleteSentence(n);
  } else {
    // The first translation's marks are reset both in the store and in the copy about to be
    // written over it.
    if (translation_) ResetSideMarks(n - 1, 1);
    if (withTranslation) firstTranslation.ResetMarks();
    if (blank) {
      CellInfo cell;
      cell.flags = kCellFlagsMask;
      cell.cell = kBlankCell;
      // The blank is put at the front of the second source before it is appended.
      second.InsertCellInfoAt(0, cell);
    }
    if (first.AppendCellString(second) < 0 ||
        (withTranslation && firstTranslation.AppendCellString(secondTranslation) < 0)) {
      return -1;
    }
    // The joined text goes into n - 1 before n is deleted, and only then are n - 1's word list and
    // changed flags set.
    if (source_->FieldSetReplaceLine(n - 1, first) < 0 ||
        (withTranslation &&
         translation_->FieldSetReplaceLine(n - 1, firstTranslation) < 0)) {
      return -1;
    }
    result = DeleteSentence(n);
    SetSentenceWordList(n - 1, joinedList);
    MarkSentenceChanged(n - 1, side);
  }
  CommitEditSentence();
  SetLastEditKind(kEditJoin);
  // Records the pair n - 1 and n for UndoJoin.
  undoRange_ = {kEditJoin, n - 1, 0, side, n, 0, side};
  return result;
}

// Undo.

void TextStore::SetLastEditKind(uint16_t kind) {
  // Cell, insert and split edits keep a pending block deletion: with kind 0x2, setting kEditSplit
  // gives 0x12. Other kinds replace everything.
  if (kind == kEditCells || kind == kEditInsert || kind == kEditSplit) {
    lastEditKind_ = static_cast<uint16_t>(kind | (lastEditKind_ & kEditBlockDelete));
  } else {
    lastEditKind_ = kind;
  }
}

void TextStore::ClearLastEditKind(uint16_t kind) {
  // Clears just that bit for the kinds that can stand beside a block deletion; any other kind
  // clears all.
  if (kind == kEditCells || kind == kEditInsert || kind == kEditSplit) {
    lastEditKind_ &= static_cast<uint16_t>(~kind);
  } else {
    lastEditKind_ = 0;
  }
}

int16_t TextStore::RecordInsertUndo(const BlockRange& range) {
  // Refused when the commit fails or a sentence is still cached. The range is stored exactly as
  // the caller built it.
  if (CommitEditSentence() != 0 || editSentence_ != 0) return -1;
  undoRange_ = range;
  changed_ = 1;
  SetLastEditKind(kEditInsert);
  return 0;
}

// Runs the undo for the kind without the block bit, then the block-deletion undo. Kind 0x12 undoes
// the split and then the deletion.
int16_t TextStore::UndoLastEdit(BlockRange* range) {
  const uint16_t kind = lastEditKind_;
  const bool block = (kind & kEditBlockDelete) != 0;
  int16_t result = -1;
  switch (kind & static_cast<uint16_t>(~kEditBlockDelete)) {
    case kEditCells:
      result = UndoCellEdit();
      break;
    case kEditInsert:
      result = UndoInsert();
      break;
    case kEditSplit:
      result = UndoSplit();
      break;
    case kEditJoin:
      result = UndoJoin();
      break;
    case kEditRewrite:
      result = UndoRewrite();
      break;
    default:
      break;
  }
  if (block) {
    const int16_t blockResult = UndoDeleteBlock();
    // A pure block deletion takes its own result, and a failed block undo always wins.
    if (result == -1 && kind == kEditBlockDelete) result = blockResult;
    if (blockResult < 0) result = blockResult;
    if (range) *range = blockUndoRange_;
  } else if (range) {
    *range = undoRange_;
  }
  return result;
}

// Works only while the edit is still cached and uncommitted. The stored line keeps the old text,
// so dropping the cache discards the edit.
int16_t TextStore::UndoCellEdit() {
  if (!undoLines_ || editSentence_ == 0) return -1;
  const uint32_t n = editSentence_;
  if (editSide_ == 0 && translation_ && otherCells_ &&
      n <= translation_->FieldSetLineCount()) {
    // The translation as it was cached, before the source edit reset its marks.
    translation_->FieldSetReplaceLine(n, *otherCells_);
  }
  if (SentenceTableEntry* entry = sentences_ ? sentences_->Entry(n) : nullptr) {
    sentences_->SetSentenceEntryFlags(n, savedFlags_);
    entry->valueA = savedValueA_;
    entry->valueB = savedValueB_;
  }
  // Only lastSentence and lastSide tell the caller where the undone edit was.
  undoRange_ = {0, 0, 0, 0, n, 0, editSide_};
  // The stored line still holds the text from before the edit.
  editSentence_ = 0;
  editSide_ = 0;
  lastEditKind_ &= static_cast<uint16_t>(~kEditCells);
  return 0;
}

// Undoes the insertion described by the range that RecordInsertUndo stored.
int16_t TextStore::UndoInsert() {
  if (CommitEditSentence() != 0) return -1;
  BlockRange& range = undoRange_;
  if (range.kind & kRangeNothingToRestore) {
    // Nothing to restore: the range just points at cell 1 of sentence 1.
    range.firstSentence = range.lastSentence = 1;
    range.firstCell = range.lastCell = 1;
  } else if (range.kind & kRangeWholeSentences) {
    // The inserted sentences go from last to first; the s >= 1 test stops the loop when the range
    // starts at 0.
    for (uint32_t s = range.lastSentence; s >= range.firstSentence && s >= 1; --s) {
      DeleteSentence(s);
    }
    if (range.kind & kRangeEmptyInserted) {
      CellString empty(0, cellFlags_);
      InsertSentence(0, empty, 0, nullptr, 0, 0, 0);
    }
  } else {
    // A cell range needs lastCell at least firstCell + 1. The last saved sentence, if any, is
    // written back over firstSentence.
    if (int{range.lastCell} - int{range.firstCell} < 1) return -1;
    if (SavedCount() >= 1) {
      CellString source(0, cellFlags_);
      CellString translation(0, cellFlags_);
      SentenceTableEntry entry;
      if (SavedSentence(SavedCount() - 1, &source, &translation, &entry) != 0 ||
          RewriteSentence(range.firstSentence, source, translation, entry) != 0) {
        return -1;
      }
    }
  }
  lastEditKind_ &= static_cast<uint16_t>(~kEditInsert);
  // The range shrinks to its first position with kind and firstSentence zeroed. A range of 3..5
  // leaves lastSentence 3.
  range.lastSentence = range.firstSentence;
  range.lastCell = range.firstCell;
  range.kind = 0;
  range.firstSentence = 0;
  return 0;
}

int16_t TextStore::UndoSplit() {
  if (CommitEditSentence() != 0) return -1;
  const uint32_t n = undoRange_.firstSentence;
  if (n == 0) return -1;
  // Cell 1 or less means the split only added an empty sentence in front of n.
  if (undoRange_.firstCell <= 1) {
    // The empty sentence put in before sentence n.
    DeleteSentence(n);
  } else {
    // Sentence n is restored only when text was cut, and then the added sentence n + 1 is deleted.
    if (undoRange_.lastSentence == n + 1) {
      CellString source(0, cellFlags_);
      CellString translation(0, cellFlags_);
      SentenceTableEntry entry;
      if (SavedSentence(SavedCount() - 1, &source, &translation, &entry) != 0 ||
          RewriteSentence(n, source, translation, entry) != 0) {
        return -1;
      }
    }
    DeleteSentence(n + 1);
  }
  lastEditKind_ &= static_cast<uint16_t>(~kEditSplit);
  return 0;
}

// Needs the join's range and both saved sentences. Saved sentence 1 goes back in at n with its
// entry and work-file extra, then n - 1 is rewritten from saved sentence 0.
int16_t TextStore::UndoJoin() {
  if (undoRange_.kind != kEditJoin || CommitEditSentence() != 0 || SavedCount() < 2)
    return -1;
  const uint32_t n = undoRange_.lastSentence;
  CellString source(0, cellFlags_);
  CellString translation(0, cellFlags_);
  SentenceTableEntry entry;
  if (SavedSentence(1, &source, &translation, &entry) != 0) return -1;
  if (InsertLines(n - 1, source, translation, Paired()) != 0) return -1;
  if (sentences_)
    sentences_->InsertSentenceEntry(n - 1, entry.flags, entry.valueA, entry.valueB);
  RestoreSentenceExtra(n);
  if (SavedSentence(0, &source, &translation, &entry) != 0 ||
      RewriteSentence(n - 1, source, translation, entry) != 0) {
    return -1;
  }
  lastEditKind_ = 0;
  return 0;
}

int16_t TextStore::UndoDeleteBlock() {
  if (CommitEditSentence() != 0) return -1;
  const BlockRange& range = blockUndoRange_;
  CellString source(0, cellFlags_);
  CellString translation(0, cellFlags_);
  SentenceTableEntry entry;
  int16_t result = 0;
  if (range.kind & kRangeWholeSentences) {
    const uint32_t sentences = range.lastSentence - range.firstSentence + 1;
    // One column: each saved sentence k is written over firstSentence + k.
    if (range.firstSide == range.lastSide) {
      for (uint32_t k = 0; k < sentences; ++k) {
        if (SavedSentence(k, &source, &translation, &entry) != 0 ||
            RewriteSentence(range.firstSentence + k, source, translation, entry) != 0) {
          result = -1;
          break;
        }
      }
    } else {
      // The deleted sentences go back after firstSentence - 1. When an empty front sentence was
      // added, it is deleted first and they go back from the front: range 2..4 returns as 1..3.
      uint32_t after = range.firstSentence - 1;
      if (range.kind & kRangeEmptyInserted) {
        // Take the empty sentence out first, so the count never passes the
        // limit on the way back.
        DeleteSentence(1);
        after = 0;
      }
      for (uint32_t k = 0; k < sentences; ++k) {
        if (SavedSentence(k, &source, &translation, &entry) != 0 ||
            InsertLines(after + k, source, translation, Paired()) != 0) {
          result = -1;
          break;
        }
        if (sentences_) {
          sentences_->InsertSentenceEntry(after + k, entry.flags, entry.valueA,
                                          entry.valueB);
        }
        // The sentence's own work-file entry when it was kept, else a new one.
        if (workFile_ == nullptr || blockUndoExtras_.size() != sentences ||
            WorkFilePutBackEntry(workFile_, static_cast<int32_t>(after + k),
                                 blockUndoExtras_[k]) < 0) {
          InsertSentenceExtra(after + k + 1, 0);
        }
      }
      changed_ = 1;
    }
  } else if (SavedSentence(0, &source, &translation, &entry) != 0 ||
             RewriteSentence(range.firstSentence, source, translation, entry) != 0) {
    result = -1;
  }
  // The undo buffers and kept extras are emptied, so the same deletion cannot be undone twice.
  lastEditKind_ &= static_cast<uint16_t>(~kEditBlockDelete);
  ClearUndo();
  blockUndoExtras_.clear();
  return result;
}

// Rewrites of several sentences.

int16_t TextStore::BeginRewrite() {
  // Starts afresh: a pending block deletion is dropped along with the old undo data.
  if (!undoLines_ || CommitEditSentence() != 0) return -1;
  ClearUndo();
  rewritten_.clear();
  undoRange_ = BlockRange{};
  lastEditKind_ = kEditRewrite;
  return 0;
}

int16_t TextStore::RewriteSide(uint32_t n, const CellString& cells, uint16_t side) {
  if (lastEditKind_ != kEditRewrite || SideSet(side) == nullptr || n == 0 ||
      n > GetSentenceCount()) {
    return -1;
  }
  // The limits are checked before the first save, so a refused side leaves nothing saved for that
  // sentence.
  if (const int16_t limit = CheckCellLimit(side, cells.Length())) return limit;
  if (const int16_t bytes = CheckSideBytes(cells.CellStringByteLength(1))) return bytes;
  const bool first =
      std::find(rewritten_.begin(), rewritten_.end(), n) == rewritten_.end();
  // Only the first change of a sentence saves it, so saved sentence k belongs to rewritten_[k].
  // The undo range names the first sentence changed.
  if (first) {
    if (SaveForUndo(n) != 0) return -1;
    rewritten_.push_back(n);
    if (rewritten_.size() == 1) undoRange_ = {0, 0, 0, 0, n, 0, side};
  }
  int16_t result = ReplaceSentenceCells(n, cells, side, 1);
  // A failed commit turns a success into -1. Resetting the kind keeps the rewrite as the last edit
  // after the cell edit has set its own kind.
  if (CommitEditSentence() != 0 && result == 0) result = -1;
  // The cell edit above is part of this one.
  lastEditKind_ = kEditRewrite;
  return result;
}

int16_t TextStore::UndoRewrite() {
  if (CommitEditSentence() != 0) return -1;
  CellString source(0, cellFlags_);
  CellString translation(0, cellFlags_);
  SentenceTableEntry entry;
  int16_t result = 0;
  // Puts sentences back in reverse order of first change and keeps going after a failure,
  // answering -1 if any failed or if nothing was rewritten.
  for (size_t k = rewritten_.size(); k-- > 0;) {
    if (SavedSentence(static_cast<uint32_t>(k), &source, &translation, &entry) != 0 ||
        RewriteSentence(rewritten_[k], source, translation, entry) != 0) {
      result = -1;
    }
  }
  if (rewritten_.empty()) result = -1;
  rewritten_.clear();
  lastEditKind_ = 0;
  return result;
}
