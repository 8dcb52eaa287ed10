/*
 * Turns the layer-1 and layer-2 marks on a sentence's cells into a list of at most 31 spans and
 * back, and keeps every word list of a window in one growing byte pool. CollectSpans reads the
 * source marks and FindTranslationSpans the runs on the translation that carry each span's number.
 * Pack and Unpack move the list and its word list to and from a PackedSpans block, and ApplySpans
 * clears both sides' marks and writes the list back as marks. FindTranslationSpans, Pack,
 * GetSpanTable and SetSpanTable refuse any n other than sentence_, so a collect or unpack for n
 * must come first.
 */
#include "client/editor/model/marked_spans.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "client/editor/model/editor_status.h"
#include "client/editor/model/text_store.h"
#include "platform/little_endian.h"

namespace {

// The library loads a signed value; the cast keeps the bit pattern, so a stored 0xFFFF reads back
// as 65535.
uint16_t Load16(const uint8_t* p) {
  return static_cast<uint16_t>(little_endian::LoadI16(p));
}
void Store16(uint8_t* p, uint16_t v) {
  little_endian::StoreI16(p, static_cast<int16_t>(v));
}

// The offsets grow 50 entries at a time and the pool in whole multiples of 10240 bytes.
inline constexpr uint32_t kWordIndexStep = 50;
inline constexpr uint32_t kWordPoolStep = 10240;

// The layer-1 and layer-2 numbers of a user value.
int Layer1Number(uint16_t user) { return (user >> 3) & 0x1F; }
// Bits 11 to 15; for example 0x0819 gives layer-2 number 1 and, through Layer1Number, layer-1
// number 3.
int Layer2Number(uint16_t user) { return (user >> 11) & 0x1F; }

// Cells first .. last of a side of |length| cells, or false when none.
bool ClipRange(uint32_t first, uint32_t last, uint32_t length, uint32_t* from,
               uint32_t* to) {
  // Either end unknown means no range; for example first 0, last 4 on 3 cells clips to 1..3, while
  // first 5 on 3 cells gives from 5 > to 3 and so false.
  if (first == kSpanNotKnown || last == kSpanNotKnown) return false;
  *from = std::max<uint32_t>(first, 1);
  *to = std::min(last, length);
  return *from <= *to;
}

// The marks of span |position| (from 1) of kind |kind| on a cell: layer 2
// when the cell is already in a layer-1 span.
void MarkCell(CellString* cells, uint32_t p, int position, uint16_t kind, bool hasWord) {
  uint16_t attribute = cells->GetAttributeAt(p);
  uint16_t user = cells->GetUserAt(p);
  // Number and kind share one byte: position 3 with kind 1 gives 3*8+1 = 25, so position must stay
  // below 32 and kind below 8.
  const auto value = static_cast<uint16_t>(position * 8 + kind);
  // The flags are only ever ORed in, so the layer is chosen from what the cell already holds;
  // callers reset the marks first, as ApplySpans does.
  if (attribute & kMarkLayer1) {
    attribute |= kMarkLayer2 | (kind == 1 ? kMarkLayer2Kind1 : 0) |
                 (hasWord ? kMarkLayer2Word : 0);
    user = static_cast<uint16_t>((user & 0x00FF) | (value << 8));
  } else {
    attribute |= kMarkLayer1 | (kind == 1 ? kMarkLayer1Kind1 : 0) |
                 (hasWord ? kMarkLayer1Word : 0);
    user = static_cast<uint16_t>((user & 0xFF00) | value);
  }
  cells->SetAttributeAt(p, attribute);
  cells->SetUserAt(p, user);
}

}  // namespace

uint16_t SpanKindToPhraseCode(uint16_t kind) {
  static constexpr uint16_t kCodes[8] = {5, 4, 6, 11, 9, 7, 8, 10};
  // Kinds 8 and up get the same code as kind 0.
  return kind < 8 ? kCodes[kind] : 5;
}

int CheckWordList(const uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size < 2) return -1;
  const uint32_t count = Load16(bytes);
  // The sum is taken in 64 bits so that a large count or length cannot wrap past |size|; for
  // example count 2 with lengths 3 and 1 needs 2+4 header bytes, then 4 and 2 word bytes, 12 in
  // all.
  uint64_t at = 2 + 2 * uint64_t{count};
  if (at > size) return -1;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t length = Load16(bytes + 2 + 2 * k);
    if (at + length + 1 > size || bytes[at + length] != 0) return -1;
    at += length + 1;
  }
  // Trailing bytes after the last word make the list invalid too.
  return at == size ? static_cast<int>(size) : -1;
}

// Word lists.

WordListStore::~WordListStore() {
  std::free(offsets_);
  std::free(pool_);
}

int WordListStore::StoreWordList(const uint8_t* bytes, uint32_t size) {
  if (CheckWordList(bytes, size) < 0) return -1;
  // List numbers are u16, so 65535 lists fill the store.
  if (count_ == UINT16_MAX) return editor_status::kNoMemory;
  if (count_ >= indexCapacity_) {
    const uint32_t capacity =
        std::min<uint32_t>(indexCapacity_ + kWordIndexStep, UINT16_MAX);
    // offsets_ holds one more entry than lists: list N runs from offsets_[N-1] to offsets_[N]. On
    // a failed realloc the old block stays in place and unchanged.
    void* grown = std::realloc(offsets_, sizeof(uint32_t) * (size_t{capacity} + 1));
    if (grown == nullptr) return editor_status::kNoMemory;
    offsets_ = static_cast<uint32_t*>(grown);
    indexCapacity_ = static_cast<uint16_t>(capacity);
  }
  if (uint64_t{poolUsed_} + size > poolCapacity_) {
    const uint64_t needed = uint64_t{poolUsed_} + size;
    // The shortfall is rounded up to the step: 10000 used of 10240 plus 500 bytes needs 260 more,
    // which grows the pool to 20480.
    const uint64_t capacity =
        poolCapacity_ +
        (needed - poolCapacity_ + kWordPoolStep - 1) / kWordPoolStep * kWordPoolStep;
    if (capacity > UINT32_MAX) return editor_status::kNoMemory;
    void* grown = std::realloc(pool_, static_cast<size_t>(capacity));
    if (grown == nullptr) return editor_status::kNoMemory;
    pool_ = static_cast<uint8_t*>(grown);
    poolCapacity_ = static_cast<uint32_t>(capacity);
  }
  std::memcpy(pool_ + poolUsed_, bytes, size);
  // The pool may move on growth, so pointers got earlier from List or Word are no longer valid
  // after this call.
  offsets_[count_] = poolUsed_;
  poolUsed_ += size;
  offsets_[count_ + 1] = poolUsed_;
  // The returned number counts from 1 and equals the new list count.
  return ++count_;
}

const uint8_t* WordListStore::List(uint16_t number, uint32_t* size) const {
  if (number == 0 || number > count_) return nullptr;
  if (size) *size = offsets_[number] - offsets_[number - 1];
  return pool_ + offsets_[number - 1];
}

int WordListStore::WordCount(uint16_t number) const {
  const uint8_t* list = List(number, nullptr);
  return list ? Load16(list) : 0;
}

const char* WordListStore::Word(uint16_t number, int k, uint16_t* length) const {
  const uint8_t* list = List(number, nullptr);
  if (list == nullptr || k < 1 || k > Load16(list)) return nullptr;
  const int count = Load16(list);
  uint32_t at = 2 + 2 * static_cast<uint32_t>(count);
  // Skips the words before k, each its length plus its NUL; with lengths 3 and 1, word 2 starts at
  // 6+3+1 = 10.
  for (int i = 1; i < k; ++i) at += Load16(list + 2 * i) + 1u;
  if (length) *length = Load16(list + 2 * k);
  return reinterpret_cast<const char*>(list + at);
}

// The span list.

MarkedSpanList::MarkedSpanList(TextStore* store, uint16_t flags, void* window)
    : flags_(flags), window_(window), store_(store) {}

MarkedSpanList::~MarkedSpanList() = default;

void MarkedSpanList::Clear() {
  // The spans and count stay; only the store, window and every stored word list go, so wordList_
  // no longer names a list.
  window_ = nullptr;
  store_ = nullptr;
  words_.reset();
}

void MarkedSpanList::Reset() {
  sentence_ = 0;
  count_ = 0;
  wordList_ = 0;
  words_.reset();
}

WordListStore* MarkedSpanList::Words() {
  // Created on first need; nothrow leaves it null when memory fails, and callers turn that into
  // kNoMemory.
  if (!words_) words_.reset(new (std::nothrow) WordListStore);
  return words_.get();
}

bool MarkedSpanList::AddSpan(const MarkedSpan& span) {
  // Only 31 of the 32 places are ever used, as a span number has five bits.
  if (count_ >= kMaxSpans) return false;
  spans_[count_++] = span;
  return true;
}

int MarkedSpanList::CollectSpans(uint32_t n) {
  sentence_ = n;
  count_ = 0;
  wordList_ = 0;
  if (store_ == nullptr) return 0;
  // A negative answer from the store counts as no word list.
  wordList_ = static_cast<uint16_t>(std::max(store_->GetSentenceWordList(n), 0));
  CellString cells;
  if (store_->GetSentenceCells(n, &cells, 0) < 0) return 0;
  const uint32_t length = cells.Length();
  auto marks = [&](uint32_t p) { return cells.GetAttributeAt(p) & kMarkLayers; };
  uint16_t previous = 0;
  for (uint32_t p = 1; p <= length; ++p) {
    const uint16_t m = marks(p);
    const uint16_t attribute = cells.GetAttributeAt(p);
    const uint16_t user = cells.GetUserAt(p);
    // A span of the layer whose kind and number sit |shift| bits up in the
    // user value, running to |last|.
    auto add = [&](uint32_t last, int shift, uint16_t wordBit) {
      // The word is the span's own number when the word bit is set, since LoadHtmlSentence gives
      // tag k number k and word k.
      const auto number = static_cast<uint16_t>((user >> (shift + 3)) & 0x1F);
      return AddSpan({static_cast<uint16_t>((user >> shift) & 7),
                      static_cast<uint16_t>((attribute & wordBit) ? number : 0),
                      static_cast<uint16_t>(p), static_cast<uint16_t>(last),
                      kSpanNotKnown, kSpanNotKnown});
    };
    // A layer-1 span starts where the previous cell had no marks and runs while the next cell has
    // any mark. With marks 0, L1, L1|L2, L1|L2, L1 on cells 1 to 5 it covers 2..5.
    if ((m & kMarkLayer1) && previous == 0) {
      uint32_t last = p;
      while (last < length && marks(last + 1) != 0) ++last;
      if (!add(last, 0, kMarkLayer1Word)) return editor_status::kSpanLimit;
    }
    // A layer-2 span starts after a cell that was unmarked or layer 1 only, and stops before a
    // cell that is unmarked or layer 1 only; in the example above it covers 3..4.
    if ((m & kMarkLayer2) && (previous == 0 || previous == kMarkLayer1)) {
      uint32_t last = p;
      while (last < length && marks(last + 1) != 0 && marks(last + 1) != kMarkLayer1)
        ++last;
      if (!add(last, 8, kMarkLayer2Word)) return editor_status::kSpanLimit;
    }
    previous = m;
  }
  return count_;
}

int MarkedSpanList::FindTranslationSpans(uint32_t n) {
  if (n != sentence_ || store_ == nullptr) return -1;
  CellString cells;
  const bool has_translation = store_->GetSentenceCells(n, &cells, 1) >= 0;
  const uint32_t length = has_translation ? cells.Length() : 0;
  // Span k of the list is matched to translation cells carrying number k in either layer, so list
  // positions and stored numbers must agree, as ApplySpans makes them.
  for (int k = 1; k <= count_; ++k) {
    auto carries = [&](uint32_t p) {
      const uint16_t user = cells.GetUserAt(p);
      return Layer1Number(user) == k || Layer2Number(user) == k;
    };
    MarkedSpan& span = spans_[k - 1];
    // 0..0 means not found; it stays so when the sentence has no translation.
    span.translationFirst = span.translationLast = 0;
    for (uint32_t p = 1; p <= length; ++p) {
      if (!carries(p)) continue;
      uint32_t last = p;
      while (last < length && carries(last + 1)) ++last;
      span.translationFirst = static_cast<uint16_t>(p);
      span.translationLast = static_cast<uint16_t>(last);
      break;
    }
  }
  return count_;
}

int MarkedSpanList::Pack(uint32_t n, uint16_t* size, uint8_t* buffer, uint32_t capacity) {
  if (n != sentence_ || size == nullptr) return -1;
  *size = 0;
  uint32_t list_size = 0;
  const uint8_t* list =
      (wordList_ != 0 && words_) ? words_->List(wordList_, &list_size) : nullptr;
  if (count_ == 0 && list == nullptr) return 0;
  // For example 2 spans with a 12-byte list: 6 + 2*12 + 12 = 42 bytes.
  const uint32_t total = kPackedHeadBytes + kPackedSpanBytes * count_ + list_size;
  if (total > kMaxPackedBytes || total > capacity || buffer == nullptr) {
    return editor_status::kBufferTooSmall;
  }
  Store16(buffer, static_cast<uint16_t>(total));
  Store16(buffer + 2, count_);
  // A list number that is not in the store packs as no list, so the block then ends after its
  // records.
  Store16(buffer + 4, list ? wordList_ : 0);
  uint8_t* at = buffer + kPackedHeadBytes;
  for (int k = 0; k < count_; ++k, at += kPackedSpanBytes) {
    const MarkedSpan& s = spans_[k];
    const uint16_t fields[6] = {
        s.kind,           s.word, s.sourceFirst, s.sourceLast, s.translationFirst,
        s.translationLast};
    for (int f = 0; f < 6; ++f) Store16(at + 2 * f, fields[f]);
  }
  if (list) std::memcpy(at, list, list_size);
  *size = static_cast<uint16_t>(total);
  return 0;
}

int MarkedSpanList::Unpack(uint32_t n, uint32_t size, const uint8_t* buffer) {
  // The state is cleared before any check, so a rejected block leaves an empty list for sentence
  // n.
  sentence_ = n;
  count_ = 0;
  wordList_ = 0;
  if (buffer == nullptr || size < kPackedHeadBytes) return 0;
  const uint16_t count = Load16(buffer + 2);
  const uint16_t list = Load16(buffer + 4);
  const uint32_t spans_end = kPackedHeadBytes + kPackedSpanBytes * count;
  if (Load16(buffer) != size || count > kMaxSpans || spans_end > size) return -1;
  // A nonzero list field must have bytes after the records, and a zero one must not.
  if ((list == 0) != (spans_end == size)) return -1;
  // Records go to a local array so that spans_ changes only after every record and the list pass.
  MarkedSpan spans[kSpanPlaces];
  for (int k = 0; k < count; ++k) {
    const uint8_t* at = buffer + kPackedHeadBytes + kPackedSpanBytes * k;
    spans[k] = {Load16(at),     Load16(at + 2), Load16(at + 4),
                Load16(at + 6), Load16(at + 8), Load16(at + 10)};
    // MarkCell keeps a kind in three bits.
    if (spans[k].kind > 7) return -1;
  }
  if (list != 0) {
    WordListStore* words = Words();
    if (words == nullptr) return editor_status::kNoMemory;
    const int stored = words->StoreWordList(buffer + spans_end, size - spans_end);
    if (stored < 0) return stored;
    // The list gets a new number in this window's store; the number written in the block is only
    // tested for nonzero.
    wordList_ = static_cast<uint16_t>(stored);
  }
  std::copy(spans, spans + count, spans_);
  count_ = count;
  return count_;
}

int MarkedSpanList::ApplySpans(uint32_t n) {
  if (store_ == nullptr) return -1;
  // Marks are reset before the cells are read, so MarkCell starts from clear cells and picks layer
  // 1 for the first span on a cell.
  store_->ResetSideMarks(n, 0);
  store_->ResetSideMarks(n, 1);
  store_->SetSentenceWordList(n, wordList_);
  for (uint16_t side = 0; side <= 1; ++side) {
    CellString cells;
    if (store_->GetSentenceCells(n, &cells, side) < 0) continue;
    // A failure here returns -1 after both sides' marks and the word list were already reset.
    if (cells.ChangeCellStringFlags(kCellFlagsMask) != 0) return -1;
    bool marked = false;
    for (int k = 0; k < count_; ++k) {
      const MarkedSpan& span = spans_[k];
      const uint32_t first = side == 0 ? span.sourceFirst : span.translationFirst;
      const uint32_t last = side == 0 ? span.sourceLast : span.translationLast;
      uint32_t from = 0;
      uint32_t to = 0;
      if (!ClipRange(first, last, cells.Length(), &from, &to)) continue;
      for (uint32_t p = from; p <= to; ++p)
        MarkCell(&cells, p, k + 1, span.kind, span.word > 0);
      marked = true;
    }
    // A side that no span lands on keeps its reset cells; translation ranges of 0 or kSpanNotKnown
    // clip to nothing.
    if (!marked) continue;
    for (uint32_t p = 1; p <= cells.Length(); ++p) {
      store_->SetCellAttribute(n, p, cells.GetAttributeAt(p), side);
      store_->SetCellUser(n, p, cells.GetUserAt(p), side);
    }
  }
  // One commit covers both sides and the word list, and runs even when nothing was marked.
  store_->CommitEditSentence();
  return count_;
}

int MarkedSpanList::SaveSentence(uint32_t n, uint16_t* size, uint8_t* buffer,
                                 uint32_t capacity) {
  // Pack's own error takes precedence over the span-limit code.
  const bool over = CollectSpans(n) == editor_status::kSpanLimit;
  FindTranslationSpans(n);
  const int packed = Pack(n, size, buffer, capacity);
  if (packed < 0) return packed;
  return over ? editor_status::kSpanLimit : 0;
}

int MarkedSpanList::LoadSentence(uint32_t n, uint32_t size, const uint8_t* buffer) {
  // A failed block skips ApplySpans, and so does an empty one, which leaves the sentence's
  // existing marks as they are.
  const int count = Unpack(n, size, buffer);
  // A word list without spans is kept with the sentence too.
  if (count >= 1 || (count == 0 && wordList_ != 0)) ApplySpans(n);
  return count;
}

int MarkedSpanList::GetSourceSpans(uint32_t n, uint16_t* table) {
  CollectSpans(n);
  return GetSpanTable(n, table, nullptr);
}

int MarkedSpanList::GetSpanTable(uint32_t n, uint16_t* sourceTable,
                                 uint16_t* translationTable) {
  // The table must hold 1 + 3*count_ words; unknown ranges keep kSpanNotKnown in both offset
  // words.
  if (n != sentence_ || store_ == nullptr) return -1;
  for (uint16_t side = 0; side <= 1; ++side) {
    uint16_t* table = side == 0 ? sourceTable : translationTable;
    if (table == nullptr) continue;
    CellString cells;
    const bool present = store_->GetSentenceCells(n, &cells, side) >= 0;
    table[0] = count_;
    for (int k = 0; k < count_; ++k) {
      const MarkedSpan& span = spans_[k];
      uint16_t* row = table + 1 + 3 * k;
      row[0] = SpanKindToPhraseCode(span.kind);
      row[1] = row[2] = kSpanNotKnown;
      const uint32_t first = side == 0 ? span.sourceFirst : span.translationFirst;
      const uint32_t last = side == 0 ? span.sourceLast : span.translationLast;
      uint32_t from = 0;
      uint32_t to = 0;
      if (!present || first == 0 || !ClipRange(first, last, cells.Length(), &from, &to))
        continue;
      row[1] = static_cast<uint16_t>(cells.CellStringByteLengthTo(from - 1));
      // The last offset is the byte length through |to| less one, the last byte of that cell;
      // cells of 1, 2 and 1 bytes with range 2..3 give offsets 1 and 3.
      row[2] = static_cast<uint16_t>(cells.CellStringByteLengthTo(to) - 1);
    }
  }
  return 0;
}

int MarkedSpanList::SetSpanTable(uint32_t n, const uint16_t* table) {
  // Only the translation ranges change; the count must match the collected list.
  if (n != sentence_ || store_ == nullptr || table == nullptr || table[0] != count_)
    return -1;
  CellString cells;
  store_->GetSentenceCells(n, &cells, 1);
  for (int k = 0; k < count_; ++k) {
    const uint16_t* row = table + 1 + 3 * k;
    MarkedSpan& span = spans_[k];
    if (row[1] == kSpanNotKnown || row[2] == kSpanNotKnown) {
      span.translationFirst = span.translationLast = kSpanNotKnown;
    } else {
      // Offsets are inclusive and counted from 0, so 1 is added before turning each into a cell.
      span.translationFirst = static_cast<uint16_t>(cells.ByteOffsetToCell(row[1] + 1u));
      span.translationLast = static_cast<uint16_t>(cells.ByteOffsetToCell(row[2] + 1u));
    }
  }
  return count_;
}

int MarkedSpanList::LoadSpanTable(uint32_t n, const uint16_t* table, uint16_t* size,
                                  uint8_t* buffer, uint32_t capacity) {
  const int set = SetSpanTable(n, table);
  if (set < 0) return set;
  ApplySpans(n);
  return Pack(n, size, buffer, capacity);
}

int MarkedSpanList::LoadPackedAndTable(uint32_t n, uint32_t size, const uint8_t* buffer,
                                       uint16_t* sourceTable,
                                       uint16_t* translationTable) {
  const int count = Unpack(n, size, buffer);
  if (count < 0) return count;
  return GetSpanTable(n, sourceTable, translationTable);
}

int MarkedSpanList::LoadHtmlSentence(const char* plainText, const InlineTag* tags,
                                     int tagCount, CellString* cells) {
  if (plainText == nullptr || cells == nullptr) return -1;
  count_ = 0;
  wordList_ = 0;
  // An empty text clears the cells and leaves no word list.
  if (plainText[0] == '\0') {
    cells->ClearCellString();
    return 0;
  }
  if (cells->SetCellStringText(plainText) < 0 ||
      cells->ChangeCellStringFlags(kCellFlagsMask) != 0) {
    return -1;
  }
  if (tags == nullptr || tagCount <= 0) return 0;
  // A tag's number is a span number: the tags past 31 cannot be named.
  const int used = std::min(tagCount, kMaxSpans);
  // The head holds the count and one length per word; the words are appended below it with their
  // NULs.
  std::vector<uint8_t> list(2 + 2 * static_cast<size_t>(used));
  Store16(list.data(), static_cast<uint16_t>(used));
  for (int k = 1; k <= used; ++k) {
    const InlineTag& tag = tags[k - 1];
    const char* text = tag.text ? tag.text : "";
    const size_t length = std::strlen(text);
    if (length >= UINT16_MAX) return -1;
    // A leading '*' makes kind 1; the character stays in the stored word, where GetSpanWord reads
    // it.
    const uint16_t kind = text[0] == '*' ? 1 : 0;
    const uint32_t from = cells->ByteOffsetToCell(tag.first + 1);
    // first + 1 and end name the first and last enclosed byte counted from 1; a tag with end <=
    // first marks no cell but still has its word stored.
    const uint32_t to = tag.end > tag.first ? cells->ByteOffsetToCell(tag.end) : 0;
    for (uint32_t p = from; p <= to && p <= cells->Length(); ++p) {
      // Tags are marked in order, so an outer tag must come before the tags inside it; a third
      // level fails with the earlier tags' marks left on the cells.
      if (cells->GetAttributeAt(p) & kMarkLayer2) return -1;
      MarkCell(cells, p, k, kind, true);
    }
    Store16(list.data() + 2 * k, static_cast<uint16_t>(length));
    list.insert(list.end(), text, text + length + 1);
  }
  WordListStore* words = Words();
  if (words == nullptr) return editor_status::kNoMemory;
  const int stored =
      words->StoreWordList(list.data(), static_cast<uint32_t>(list.size()));
  if (stored < 0) return stored;
  wordList_ = static_cast<uint16_t>(stored);
  // The first 31 tags are stored and marked before the span-limit code is returned.
  return tagCount > kMaxSpans ? editor_status::kSpanLimit : 0;
}

int MarkedSpanList::CollectHtmlTags(uint32_t n, uint16_t side, InlineTag* tags,
                                    int capacity) {
  CollectSpans(n);
  // Translation ranges are only filled in when that side is asked for.
  if (side == 1) FindTranslationSpans(n);
  if (wordList_ == 0 || !words_ || store_ == nullptr) return 0;
  CellString cells;
  if (store_->GetSentenceCells(n, &cells, side) < 0) return 0;
  int found = 0;
  for (int k = 0; k < count_ && found < capacity; ++k) {
    const MarkedSpan& span = spans_[k];
    uint16_t length = 0;
    const char* word =
        span.word > 0 ? words_->Word(wordList_, span.word, &length) : nullptr;
    const uint32_t first = side == 0 ? span.sourceFirst : span.translationFirst;
    const uint32_t last = side == 0 ? span.sourceLast : span.translationLast;
    uint32_t from = 0;
    uint32_t to = 0;
    if (word == nullptr || first == 0 ||
        !ClipRange(first, last, cells.Length(), &from, &to)) {
      continue;
    }
    // first and end are produced in the same form that LoadHtmlSentence takes; the word pointer
    // lives only until the word pool next grows.
    tags[found++] = {cells.CellStringByteLengthTo(from - 1),
                     cells.CellStringByteLengthTo(to), word};
  }
  return found;
}

int MarkedSpanList::GetSpanWord(uint32_t n, int k, char* word, size_t wordCapacity,
                                char* second, size_t secondCapacity) {
  if (store_ == nullptr || !words_) return 0;
  // Uses the store's current list number for n, not wordList_.
  const int list = store_->GetSentenceWordList(n);
  uint16_t length = 0;
  const char* stored =
      list > 0 ? words_->Word(static_cast<uint16_t>(list), k, &length) : nullptr;
  if (stored == nullptr) return 0;
  // The flag character is skipped; for "*abc\tdef" (length 8) the text is "abc\tdef", word "abc",
  // second "def", and the result 1.
  const char* text = length > 0 ? stored + 1 : stored;
  const size_t text_length = length > 0 ? length - 1u : 0;
  const char* tab = static_cast<const char*>(std::memchr(text, '\t', text_length));
  const size_t word_length = tab ? static_cast<size_t>(tab - text) : text_length;
  const size_t second_length = tab ? text_length - word_length - 1 : 0;
  if (word == nullptr || word_length + 1 > wordCapacity ||
      (second != nullptr && second_length + 1 > secondCapacity)) {
    return editor_status::kBufferTooSmall;
  }
  std::memcpy(word, text, word_length);
  word[word_length] = '\0';
  if (second) {
    if (tab) std::memcpy(second, tab + 1, second_length);
    second[second_length] = '\0';
  }
  return length > 0 && stored[0] == '*' ? 1 : 0;
}

int MarkedSpanList::GetSpanValue(uint32_t n, int k) {
  CollectSpans(n);
  return (k >= 1 && k <= count_) ? spans_[k - 1].word : 0;
}

int MarkedSpanList::Repack(uint32_t n, uint16_t* size, uint8_t* buffer,
                           uint32_t capacity) {
  // Uses the spans already in the list, from an earlier unpack, set or collect; nothing is
  // collected here.
  if (count_ > 0 && wordList_ != 0) {
    sentence_ = n;
    ApplySpans(n);
    return Pack(n, size, buffer, capacity);
  }
  if (size) *size = 0;
  return 0;
}

int MarkedSpanList::WordCount(uint16_t list) const {
  return words_ ? words_->WordCount(list) : 0;
}

int MarkedSpanList::StoreWordList(const uint8_t* bytes, uint32_t size) {
  WordListStore* words = Words();
  return words ? words->StoreWordList(bytes, size) : editor_status::kNoMemory;
}

void MarkedSpanList::RenumberSpans(CellString* cells, int by) {
  for (uint32_t p = 1; p <= cells->Length(); ++p) {
    uint16_t user = cells->GetUserAt(p);
    const int first = Layer1Number(user);
    const int second = Layer2Number(user);
    // Bits 3 to 7: with by 2, user 0x0819 becomes 0x0829 here and 0x1829 after the layer-2 step.
    if (first != 0 && first + by <= kMaxSpans) {
      user = static_cast<uint16_t>((user & ~0x00F8) | ((first + by) << 3));
    }
    if (user > 2047 && second != 0 && second + by <= kMaxSpans) {
      user = static_cast<uint16_t>((user & ~0xF800) | ((second + by) << 11));
    }
    // Only changed cells are written back.
    if (user != cells->GetUserAt(p)) cells->SetUserAt(p, user);
  }
}

int MarkedSpanList::JoinWordLists(uint16_t listA, uint16_t listB, CellString* cells) {
  if (!words_) return 0;
  const int countA = words_->WordCount(listA);
  const int countB = words_->WordCount(listB);
  // With one list empty the other is returned as is and no cell is renumbered.
  if (countA == 0) return listB;
  if (countB == 0) return listA;
  if (countA + countB > kMaxSpans) return -1;
  std::vector<uint8_t> joined(2 + 2 * static_cast<size_t>(countA + countB));
  Store16(joined.data(), static_cast<uint16_t>(countA + countB));
  int k = 1;
  for (uint16_t list : {listA, listB}) {
    const int count = words_->WordCount(list);
    for (int i = 1; i <= count; ++i, ++k) {
      uint16_t length = 0;
      const char* word = words_->Word(list, i, &length);
      // The new list takes A's words then B's, so B's word i becomes countA+i; with 2 and 3 words,
      // B's word 1 becomes word 3. Both old lists stay stored.
      Store16(joined.data() + 2 * k, length);
      joined.insert(joined.end(), word, word + length + 1);
    }
  }
  const int stored =
      words_->StoreWordList(joined.data(), static_cast<uint32_t>(joined.size()));
  if (stored < 0) return stored;
  // Renumbering happens only after the joined list was stored, so a failed store leaves the cells
  // unchanged.
  if (cells) RenumberSpans(cells, countA);
  return stored;
}
