// Runs sequences of edits on a bilingual document, as the edit window makes
// them: typing, pasting and deleting cells, marking spans, splitting and
// joining sentences, deleting blocks, pasting, inserting and deleting
// sentences.  After every edit the store's tables agree with each other and
// the limits hold; an edit that is undone right away leaves the document
// exactly as it was: texts, marks, sentence entries and each sentence's
// work-file data.
//
// Input: a byte for the operation, then the bytes its arguments take; a
// byte of the operation also says whether it is undone at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/editor/model/editor_model.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/work_file.h"
#include "platform/process_scratch.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Below(uint32_t limit) { return limit == 0 ? 0 : Next() % limit; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// One side of one sentence: its cells with their marks.
std::string Side(const TextStore& store, uint32_t n, uint16_t side) {
  CellString cells;
  if (store.GetSentenceCells(n, &cells, side) < 0) return "<missing>";
  std::string out;
  for (uint32_t p = 1; p <= cells.Length(); ++p) {
    for (uint16_t v : {cells.CellAt(p), cells.GetAttributeAt(p), cells.GetUserAt(p)}) {
      out.push_back(static_cast<char>(v & 0xFF));
      out.push_back(static_cast<char>(v >> 8));
    }
  }
  return out;
}

struct Sentence {
  std::string source;
  std::string translation;
  int flags = 0;
  uint16_t valueA = 0;
  int wordList = 0;
  uint16_t workValue = 0;
  std::string data;
  std::string spans;
  bool operator==(const Sentence&) const = default;
};

std::vector<Sentence> Snapshot(TextStore* store) {
  std::vector<Sentence> document;
  for (uint32_t n = 1; n <= store->GetSentenceCount(); ++n) {
    Sentence s;
    s.source = Side(*store, n, 0);
    s.translation = Side(*store, n, 1);
    s.flags = store->GetSentenceFlags(n);
    SentenceInfo info;
    store->GetSentenceInfo(n, &info);
    s.valueA = info.valueA;
    s.wordList = store->GetSentenceWordList(n);
    char data[64];
    char spans[64];
    uint32_t data_length = sizeof data;
    uint32_t spans_length = sizeof spans;
    if (store->ReadSentenceExtra(n, &s.workValue, data, &data_length, spans,
                                 &spans_length) != 1) {
      __builtin_trap();
    }
    s.data.assign(data, data_length);
    s.spans.assign(spans, spans_length);
    document.push_back(std::move(s));
  }
  return document;
}

void CheckTables(EditorModel* m) {
  const uint32_t count = m->store.GetSentenceCount();
  if (count > m->store.maxSentences()) __builtin_trap();
  if (m->work->entryCount != static_cast<int32_t>(count)) __builtin_trap();
  for (uint32_t n = 1; n <= count; ++n) {
    if (m->store.GetSentenceFlags(n) < 0 || m->store.GetSentenceLength(n, 1) < 0)
      __builtin_trap();
    for (uint16_t side : {uint16_t{0}, uint16_t{1}}) {
      if (m->store.GetSentenceByteLength(n, 1, side) >
          static_cast<int>(m->store.maxSideBytes())) {
        __builtin_trap();
      }
    }
  }
  if (m->store.GetSentenceFlags(count + 1) != -1) __builtin_trap();
}

CellString Text(Bytes* in) {
  std::string text;
  const uint32_t length = in->Below(6);
  for (uint32_t i = 0; i < length; ++i) {
    const uint8_t pick = in->Next();
    // Blanks, letters and two-byte characters, which decide the join's blank.
    if (pick % 4 == 0) {
      text += ' ';
    } else if (pick % 4 == 3) {
      text += "\xB0\xA1";
    } else {
      text += static_cast<char>('a' + pick % 26);
    }
  }
  CellString cells(0, kCellFlagsMask);
  cells.SetCellStringText(text.c_str());
  return cells;
}

// One edit; true when it is one that the store's undo takes back.
bool Edit(EditorModel* m, Bytes* in) {
  TextStore& store = m->store;
  const uint32_t count = store.GetSentenceCount();
  const uint32_t n = 1 + in->Below(count + 1);
  const auto side = static_cast<uint16_t>(in->Below(2));
  const uint32_t length =
      static_cast<uint32_t>(std::max(store.GetSentenceLength(n, side), 0));
  switch (in->Below(12)) {
    case 0: {
      CellInfo info;
      info.cell =
          in->Next() % 3 == 0 ? 0xB0A1 : static_cast<Cell>(('a' + in->Below(26)) << 8);
      return store.InsertCellInfo(n, in->Below(length + 2), info, side) == 0;
    }
    case 1:
      return store.DeleteCells(n, in->Below(length + 2), 1 + in->Below(4), side) > 0;
    case 2: {
      // A span over some cells, with a word list number in the entry.
      const uint32_t from = 1 + in->Below(length + 1);
      const uint32_t to = from + in->Below(4);
      const uint16_t user =
          static_cast<uint16_t>((1 + in->Below(31)) << 3 | in->Below(8));
      for (uint32_t p = from; p <= to && p <= length; ++p) {
        store.SetCellAttribute(n, p, kPlainAttribute | 0x0400, side);
        store.SetCellUser(n, p, user, side);
      }
      store.SetSentenceWordList(n, static_cast<uint16_t>(in->Below(3)));
      store.CommitEditSentence();
      return false;
    }
    case 3:
      return store.SplitSentence(n, in->Below(length + 3), side) >= 0;
    case 4:
      // Sentence 1, or a document of one sentence, has nothing to join.
      return store.JoinSentences(n, side, static_cast<int>(in->Below(2))) >= 0 &&
             n >= 2 && count >= 2;
    case 5: {
      static const uint16_t kKinds[] = {1, 2, 17, 18, 19};
      BlockRange range;
      range.kind = kKinds[in->Below(5)];
      range.firstSentence = n;
      range.lastSentence = range.kind & kRangeWholeSentences ? n + in->Below(3) : n;
      range.firstSide = range.lastSide = range.kind == 2 || range.kind == 18 ? 1 : 0;
      if (range.kind == 19) range.lastSide = 1;
      range.firstCell = static_cast<uint16_t>(in->Below(length + 1));
      range.lastCell = static_cast<uint16_t>(range.firstCell + in->Below(4));
      Caret caret;
      return store.DeleteBlock(range, &caret) > 0;
    }
    case 6:
      store.InsertSentencePair(in->Below(count + 1), Text(in), Text(in), nullptr, 0,
                               static_cast<uint16_t>(in->Below(3)));
      return false;
    case 7:
      store.DeleteSentence(n);
      return false;
    case 8: {
      const std::string data(in->Below(40), static_cast<char>('A' + in->Below(26)));
      const std::string spans(in->Below(20), 's');
      store.WriteSentenceExtra(n, static_cast<uint16_t>(in->Next()), data.data(),
                               static_cast<uint32_t>(data.size()), spans.data(),
                               static_cast<uint32_t>(spans.size()));
      return false;
    }
    case 9: {
      // Cells pasted into one sentence, as the edit window records them.
      const CellString paste = Text(in);
      const uint32_t after = in->Below(length + 1);
      if (paste.Length() < 2 || store.InsertCells(n, after, paste, side, 1) != 0)
        return false;
      BlockRange range;
      range.kind = side == 0 ? 1 : 2;
      range.firstSentence = range.lastSentence = n;
      range.firstCell = static_cast<uint16_t>(after + 1);
      range.lastCell = static_cast<uint16_t>(after + paste.Length());
      range.firstSide = range.lastSide = side;
      return store.RecordInsertUndo(range) == 0;
    }
    case 10: {
      // Whole sentences pasted after sentence |after|.
      const uint32_t after = in->Below(count + 1);
      const uint32_t pasted = 1 + in->Below(3);
      for (uint32_t k = 0; k < pasted; ++k) {
        if (store.InsertSentencePair(after + k, Text(in), Text(in), nullptr, 0, 0) != 0)
          return false;
      }
      BlockRange range;
      range.kind = 19;
      range.firstSentence = after + 1;
      range.lastSentence = after + pasted;
      range.lastSide = 1;
      return store.RecordInsertUndo(range) == 0;
    }
    default:
      return store.ReplaceSentenceCells(n, Text(in), side, 1) == 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetWorkFileFolder(process_scratch::Folder("fuzz_text_store_edits"));
    return true;
  }();
  (void)ready;
  Bytes in(data, size);
  // A plain bilingual document or one read from a page (cell storage limit,
  // bit 0 of the stored flags cleared).
  const uint16_t kind = in.Next() & 1 ? kStoreBilingualHtml : kStoreBilingual;
  EditorModel m(kind | kStorePairedSides, 1, false);
  if (m.work == nullptr) __builtin_trap();
  for (const char* s : {"One two.", "Three four five.", "Six"}) {
    CellString source(0, kCellFlagsMask);
    source.SetCellStringText(s);
    CellString translation(0, kCellFlagsMask);
    translation.SetCellStringText("\xB0\xA1\xB3\xAA");
    if (m.store.InsertSentencePair(m.store.GetSentenceCount(), source, translation,
                                   nullptr, 0, 0) != 0) {
      __builtin_trap();
    }
  }
  // The document before a block deletion that was left standing, while the
  // edit after it is the next one: typing, pasting or a split after a block
  // deletion are undone together with it.
  std::vector<Sentence> before_block;
  bool block_pending = false;
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    const uint8_t how = in.Next();
    const bool undo_now = how & 1;
    const bool with_block = block_pending && (how & 2);
    m.store.CommitEditSentence();
    // An edit to undo at once is the only one the undo may take back (an
    // edit that is refused leaves the kind of the one before it), unless it
    // is undone with the block deletion before it.
    if (undo_now && !with_block) m.store.ClearLastEditKind(0);
    const std::vector<Sentence> before = Snapshot(&m.store);
    const bool undoable = Edit(&m, &in);
    CheckTables(&m);
    const uint16_t kind_after = m.store.GetLastEditKind();
    block_pending = undoable && kind_after == kEditBlockDelete;
    if (block_pending) before_block = before;
    if (undo_now && undoable) {
      // Both together when the edit kept the block deletion's undo.
      const bool together = with_block && kind_after != kEditBlockDelete &&
                            (kind_after & kEditBlockDelete) != 0;
      BlockRange range;
      if (m.store.UndoLastEdit(&range) == 0) {
        m.store.CommitEditSentence();
        if (Snapshot(&m.store) != (together ? before_block : before)) __builtin_trap();
        CheckTables(&m);
      }
      block_pending = false;
    }
  }
  return 0;
}
