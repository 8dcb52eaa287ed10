// The text model behind one edit window: a document as numbered sentences,
// each with a source side (0, the English text) and, in the bilingual kinds,
// a translation side (1, the Korean text).  Each side of a sentence is a line
// of cells with attribute and user cells (CellString) in a FieldSet; the
// bilingual kinds keep one SentenceTable entry per sentence, and a work file,
// when one is attached, keeps each sentence's extra data.
//
// The store caches the one sentence side being edited (BeginEditSentence)
// and writes it back when another sentence is touched (CommitEditSentence);
// it checks the document limits and keeps a one-step undo of the last edit.
//
// Sentences are numbered from 1; inserting at n places the new sentence after
// sentence n (0 = at the front).  Positions inside a side are cells 1 to the
// side's length.  Results are 16-bit status codes: -1 missing member,
// sentence out of range or nothing to do; -100 a side over maxSideBytes; -101
// too many sentences; -102 a side's cell storage full; -999 the span word
// lists of a join cannot be merged; the work file's own codes from the
// sentence-extra operations.
//
// Document kinds (flags & 0xF000): 0x0000 one side with attribute cells;
// 0x4000 one side with attribute and user cells; 0x1000 bilingual (9999
// sentences, 1024 bytes a side); 0x5000 bilingual HTML (also 0x20000 cell
// bytes a side, and bit 0 of every stored sentence flags word cleared); any
// other kind one side of text cells only.  Option bit 0x0008 (paired sides)
// makes sentence insertion and deletion act on both sides at once.

#ifndef VELL_CLIENT_EDITOR_MODEL_TEXT_STORE_H_
#define VELL_CLIENT_EDITOR_MODEL_TEXT_STORE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "client/editor/model/cell_string.h"
#include "client/editor/model/field_set.h"
#include "client/editor/model/sentence_table.h"

struct WorkFile;
struct WorkFileEntry;
class MarkedSpanList;

inline constexpr uint16_t kStoreKindMask = 0xF000;
inline constexpr uint16_t kStoreOneSide = 0x0000;
inline constexpr uint16_t kStoreOneSideUser = 0x4000;
inline constexpr uint16_t kStoreBilingual = 0x1000;
inline constexpr uint16_t kStoreBilingualHtml = 0x5000;
inline constexpr uint16_t kStorePairedSides = 0x0008;

inline constexpr uint32_t kMaxSentences = 9999;
inline constexpr uint32_t kMaxSideBytes = 1024;
inline constexpr uint32_t kMaxSideCellBytes = 0x20000;

// Kinds of the last edit, for undo.  kEditBlockDelete may stand beside
// kEditCells, kEditInsert and kEditSplit.
inline constexpr uint16_t kEditCells = 0x1;
inline constexpr uint16_t kEditBlockDelete = 0x2;
inline constexpr uint16_t kEditInsert = 0x8;
inline constexpr uint16_t kEditSplit = 0x10;
inline constexpr uint16_t kEditJoin = 0x20;
// Several sentences rewritten as one edit (BeginRewrite).
inline constexpr uint16_t kEditRewrite = 0x40;

// Sentence flags bits the store sets: bit 0 when the translation side is
// edited, bit 1 on any edit (which also tells the document writer to pack
// the sentence's marked spans afresh).
inline constexpr uint16_t kSentenceTranslationEdited = 0x0001;
inline constexpr uint16_t kSentenceChanged = 0x0002;

// A block selection as the edit window gives it, and the undo ranges.
// Kinds: 1 cells of a source side, 2 cells of a translation side, 17, 18
// and 19 whole sentences of the source, translation or both columns, 4
// whole lines; 0x0010 means whole sentences and, with it, 0x0001 the source
// column; DeleteBlock adds 0x0100 when it put an empty sentence in.
struct BlockRange {
  uint16_t kind = 0;
  uint32_t firstSentence = 0;
  uint16_t firstCell = 0;
  uint16_t firstSide = 0;
  uint32_t lastSentence = 0;
  uint16_t lastCell = 0;
  uint16_t lastSide = 0;
};

inline constexpr uint16_t kRangeWholeSentences = 0x0010;
inline constexpr uint16_t kRangeEmptyInserted = 0x0100;
inline constexpr uint16_t kRangeNothingToRestore = 0x0200;

// Where DeleteBlock leaves the caret: a sentence, a column and a side.
struct Caret {
  uint32_t sentence = 0;
  uint16_t column = 0;
  uint16_t side = 0;
};

// A sentence's entry as handed out and as the document file stores it.
struct SentenceInfo {
  uint16_t valueA = 0;
  uint16_t flags = 0;
};
static_assert(sizeof(SentenceInfo) == 4);

class TextStore {
 public:
  // CreateTextStore.  A failed allocation leaves that member missing, and the
  // operations that need it answer -1.
  explicit TextStore(uint16_t flags);
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // Whole-store operations.
  void ClearTextStore();
  void AttachWorkFile(WorkFile* workFile) { workFile_ = workFile; }
  WorkFile* workFile() const { return workFile_; }
  // The span list whose word store JoinSentences merges word lists in.
  void AttachSpanList(MarkedSpanList* spans) { spans_ = spans; }
  MarkedSpanList* spanList() const { return spans_; }
  int16_t CheckStoreLimits(uint32_t newSentences, uint32_t sourceCells,
                           uint32_t translationCells) const;
  void MarkSentenceChanged(uint32_t n, uint16_t side);
  void ClearChangedFlag() { changed_ = 0; }
  uint16_t changed() const { return changed_; }
  uint32_t GetSentenceCount() const;

  // Reading a sentence side.
  uint16_t GetSentenceCellFlags(uint32_t n, uint16_t side) const;
  int GetSentenceLineCells(uint32_t n, uint16_t arrayFlag, Cell** out,
                           uint16_t side) const;
  int GetSentenceLength(uint32_t n, uint16_t side) const;
  int GetSentenceByteLength(uint32_t n, uint32_t fromCell, uint16_t side) const;
  int GetSentenceCells(uint32_t n, CellString* out, uint16_t side) const;
  int GetCellInfo(uint32_t n, uint32_t position, CellInfo* info, uint16_t side) const;
  int IsDoubleByteCellAt(uint32_t n, uint32_t position, uint16_t side) const;
  int CopyCells(uint32_t n, uint32_t fromCell, uint32_t count, CellString* out,
                uint16_t side) const;
  // -1 for a sentence out of range or a store without a sentence table.
  int GetSentenceFlags(uint32_t n) const;
  int SetSentenceFlags(uint32_t n, uint16_t value);
  // How many of sentences first .. last are locked (bit 0 of their flags),
  // in a few steps whatever the range; 0 without a sentence table.
  uint32_t CountLockedSentences(uint32_t first, uint32_t last) const;
  int GetSentenceInfo(uint32_t n, SentenceInfo* info) const;
  // Value B of the entry: the sentence's word list number (0 = none).
  int GetSentenceWordList(uint32_t n) const;
  int SetSentenceWordList(uint32_t n, uint16_t list);
  // Value A of sentence n's entry: the unit kind it was last translated as.
  int SetSentenceKind(uint32_t n, uint16_t kind);

  // Editing one side of one sentence.
  int16_t SetCellInfo(uint32_t n, uint32_t position, const CellInfo& info, uint16_t side);
  int16_t InsertCellInfo(uint32_t n, uint32_t position, const CellInfo& info,
                         uint16_t side);
  int16_t DeleteCell(uint32_t n, uint32_t position, uint16_t side);
  int16_t ReplaceSentenceCells(uint32_t n, const CellString& cells, uint16_t side,
                               int mark);
  int16_t InsertCells(uint32_t n, uint32_t position, const CellString& cells,
                      uint16_t side, int save);
  int16_t AppendCells(uint32_t n, const CellString& cells, uint16_t side);
  int16_t DeleteCells(uint32_t n, uint32_t fromCell, uint32_t count, uint16_t side);
  int16_t ClearSentenceSide(uint32_t n, uint16_t side);
  int16_t SetCellAttribute(uint32_t n, uint32_t position, uint16_t value, uint16_t side);
  int16_t SetCellUser(uint32_t n, uint32_t position, uint16_t value, uint16_t side);
  uint16_t GetCellAttribute(uint32_t n, uint32_t position, uint16_t side) const;
  uint16_t GetCellUser(uint32_t n, uint32_t position, uint16_t side) const;
  uint16_t GetCellAttributeHigh(uint32_t n, uint32_t position, uint16_t side) const {
    return GetCellAttribute(n, position, side) & 0xFF00;
  }
  int16_t SetCellAttributeLow(uint32_t n, uint32_t position, uint8_t low, uint16_t side);

  // The span bits of a cell's user value: layer 1 or 2.
  int GetSpanKindAt(uint32_t n, uint32_t position, uint16_t side, int layer) const;
  int16_t SetSpanKindAt(uint32_t n, uint32_t position, uint16_t side, int layer,
                        uint16_t kind);
  int GetSpanIndexAt(uint32_t n, uint32_t position, uint16_t side, int layer) const;
  // Every attribute back to 210 and every user value to 0; the count changed.
  int ResetSideMarks(uint32_t n, uint16_t side);

  // Sentences.
  int16_t InsertSentence(uint32_t n, const CellString& cells, uint16_t side,
                         const SentenceInfo* info, uint16_t workValue, uint16_t valueB,
                         int restore);
  int16_t InsertSentencePair(uint32_t n, const CellString& source,
                             const CellString& translation, const SentenceInfo* info,
                             uint16_t workValue, uint16_t valueB);
  int16_t DeleteSentence(uint32_t n);
  int16_t WriteSentenceExtra(uint32_t n, uint16_t workValue, const void* data,
                             uint32_t dataLength, const void* spans,
                             uint32_t spansLength);
  // The lengths are in/out: capacities in, lengths out (WorkFileReadEntry).
  int16_t ReadSentenceExtra(uint32_t n, uint16_t* workValue, void* data,
                            uint32_t* dataLength, void* spans, uint32_t* spansLength);
  int DeleteBlock(const BlockRange& range, Caret* caret);
  int16_t SplitSentence(uint32_t n, uint32_t position, uint16_t side);
  int16_t JoinSentences(uint32_t n, uint16_t side, int force);

  // Undo.
  int16_t UndoLastEdit(BlockRange* range);
  void SetLastEditKind(uint16_t kind);
  void ClearLastEditKind(uint16_t kind);
  uint16_t GetLastEditKind() const { return lastEditKind_; }
  int16_t RecordInsertUndo(const BlockRange& range);
  // One edit over several sentences (a replacement through the document):
  // BeginRewrite starts it; each RewriteSide replaces one side of a
  // sentence, keeping the sentence as it was before its first change; the
  // undo puts every sentence so kept back.  RewriteSide answers the store's
  // status (-1 outside a rewrite) and leaves the sentence as it was when
  // the new cells do not fit.
  int16_t BeginRewrite();
  int16_t RewriteSide(uint32_t n, const CellString& cells, uint16_t side);
  // The sentences the current rewrite changed, in the order of their first
  // change.
  const std::vector<uint32_t>& rewrittenSentences() const { return rewritten_; }

  // The edit cache.
  int BeginEditSentence(uint32_t n, uint16_t side);
  int CommitEditSentence();
  uint32_t editSentence() const { return editSentence_; }

  uint16_t flags() const { return flags_; }
  uint16_t cellFlags() const { return cellFlags_; }
  bool bilingual() const { return translation_ != nullptr; }
  uint32_t maxSentences() const { return maxSentences_; }
  uint32_t maxSideBytes() const { return maxSideBytes_; }
  uint32_t maxSideCellBytes() const { return maxSideCellBytes_; }
  const BlockRange& undoRange() const { return undoRange_; }
  const BlockRange& blockUndoRange() const { return blockUndoRange_; }

  void* owner = nullptr;  // the object that uses the store; never read here

 private:
  FieldSet* SideSet(uint16_t side) const;
  bool IsCached(uint32_t n, uint16_t side) const {
    return editSentence_ != 0 && n == editSentence_ && side == editSide_;
  }
  bool Paired() const { return (flags_ & kStorePairedSides) != 0 && translation_; }
  int16_t BeginCellEdit(uint32_t n, uint16_t side);
  int16_t FinishCellEdit(uint32_t n, uint16_t side, bool mark);
  int16_t CheckSideBytes(uint32_t bytes) const;
  int16_t CheckCellLimit(uint16_t side, uint32_t cells) const;
  void SetEntryBits(uint32_t n, uint16_t bits);

  int InsertSentenceExtra(uint32_t n, uint16_t workValue);
  int RestoreSentenceExtra(uint32_t n);
  int DeleteSentenceExtra(uint32_t n);
  int16_t InsertLines(uint32_t n, const CellString& source, const CellString& translation,
                      bool withTranslation);

  void ClearUndo();
  int SaveForUndo(uint32_t n);
  uint32_t SavedCount() const;
  int SavedSentence(uint32_t k, CellString* source, CellString* translation,
                    SentenceTableEntry* entry) const;
  int RewriteSentence(uint32_t n, const CellString& source, const CellString& translation,
                      const SentenceTableEntry& entry);
  int16_t UndoCellEdit();
  int16_t UndoInsert();
  int16_t UndoSplit();
  int16_t UndoJoin();
  int16_t UndoDeleteBlock();
  int16_t UndoRewrite();
  int DeleteBlockCore(BlockRange* range, Caret* caret);
  int16_t JoinCore(uint32_t n, uint16_t side, int force);

  uint16_t flags_;
  uint16_t cellFlags_ = 0;
  uint16_t changed_ = 0;
  uint32_t editSentence_ = 0;
  uint16_t editSide_ = 0;
  uint16_t savedFlags_ = 0;
  uint16_t savedValueA_ = 0;
  uint16_t savedValueB_ = 0;
  std::unique_ptr<CellString> editCells_;
  std::unique_ptr<CellString> otherCells_;
  std::unique_ptr<FieldSet> source_;
  std::unique_ptr<FieldSet> translation_;
  std::unique_ptr<SentenceTable> sentences_;
  uint16_t lastEditKind_ = 0;
  std::unique_ptr<FieldSet> undoLines_;
  std::unique_ptr<SentenceTable> undoEntries_;
  BlockRange undoRange_;
  BlockRange blockUndoRange_;
  // The work-file entries of the sentences a block deletion took out, in
  // order, so that undoing it brings back their translation data and spans.
  std::vector<WorkFileEntry> blockUndoExtras_;
  std::vector<uint32_t> rewritten_;
  uint32_t maxSideBytes_ = 0;
  uint32_t maxSentences_ = 0;
  uint32_t maxSideCellBytes_ = 0;
  WorkFile* workFile_ = nullptr;
  MarkedSpanList* spans_ = nullptr;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_TEXT_STORE_H_
