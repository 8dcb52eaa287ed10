/*
 * Saves and restores the whole unit table as one flat byte record. SaveUnitState writes the parts
 * in a fixed order through a Writer that fails at the first part that does not fit. CheckUnitState
 * reads the same order through a bounded Reader, records where each part starts in a
 * UnitStateLayout, and checks counts, slices and parent links against the table capacities.
 * ApplyUnitState trusts that layout and copies each part back, so it must only follow a successful
 * CheckUnitState on the same record, which is what RestoreUnitState does.
 */
#include "engine/units/unit_state.h"

#include <cstring>
#include <utility>

#include "engine/control/engine_control.h"

namespace {

// The largest counts a record may carry.
constexpr int32_t kMaxRecordWords = kWordCapacity - 1;
constexpr int32_t kMaxRecordItems = kItemCapacity - 1;
constexpr int32_t kMaxRecordEntries = kEntryCapacity - 1;
constexpr int32_t kMaxRecordBytes = kByteAreaCapacity - 1;
constexpr int16_t kMaxReserved = 127;

// A writer that stops at the first part that does not fit.
class Writer {
 public:
  // |room_| counts the bytes still free and |used_| the bytes written, so their sum stays |size|.
  Writer(uint8_t* buffer, int32_t size) : out_(buffer), room_(size) {}

  bool Put(const void* data, int32_t size) {
    // A part that does not fit writes nothing, and the call fails without moving the cursor.
    if (size < 0 || size > room_) return false;
    if (size > 0) std::memcpy(out_ + used_, data, size);
    used_ += size;
    room_ -= size;
    return true;
  }
  // Writes the text and the byte after it, counting the length at most up to kMaxTextLength, so
  // every text goes out with its NUL.
  bool PutText(const char* text) {
    return Put(text, static_cast<int32_t>(strnlen(text, kMaxTextLength)) + 1);
  }
  int32_t used() const { return used_; }

 private:
  uint8_t* out_;
  int32_t room_;
  int32_t used_ = 0;
};

// A reader over the record that never passes its end.
class Reader {
 public:
  Reader(const uint8_t* record, int32_t length) : record_(record), length_(length) {}

  int32_t at() const { return at_; }
  int32_t left() const { return length_ - at_; }
  bool Skip(int64_t size) {
    if (size < 0 || size > left()) return false;
    at_ += static_cast<int32_t>(size);
    return true;
  }
  // The length of the NUL-terminated text at the cursor, looked for within
  // kTextBufferSize bytes: -1 when the record ends first, -2 when the text is
  // longer than the tables hold.
  int32_t TextLength() const {
    int32_t limit = left() < kTextBufferSize ? left() : kTextBufferSize;
    const void* nul = std::memchr(record_ + at_, '\0', limit);
    if (nul != nullptr)
      return static_cast<int32_t>(static_cast<const uint8_t*>(nul) - (record_ + at_));
    return limit == kTextBufferSize ? -2 : -1;
  }

 private:
  const uint8_t* record_;
  int32_t length_;
  int32_t at_ = 0;
};

// A slice is [first, first + count) and must lie within [0, total); an empty slice at |total|
// still fits.
bool SliceFits(int32_t first, int32_t count, int32_t total) {
  return first >= 0 && count >= 0 && first + count <= total;
}

// Half-open ranges, so touching slices do not overlap: [2,5) and [5,8) give 5 < 5, which is false.
// An empty slice never overlaps anything.
bool Overlap(int32_t first1, int32_t count1, int32_t first2, int32_t count2) {
  return count1 > 0 && count2 > 0 && first1 < first2 + count2 && first2 < first1 + count1;
}

// Each unit owns its own slice of each shared array: no two slices overlap.
bool SlicesApart(const TranUnit* units, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t j = k + 1; j < n; ++j) {
      const TranUnit& a = units[k];
      const TranUnit& b = units[j];
      if (Overlap(a.first_word, a.result.word_count, b.first_word, b.result.word_count) ||
          Overlap(a.first_item, a.result.item_count, b.first_item, b.result.item_count) ||
          Overlap(a.first_entry, a.result.entry_count, b.first_entry,
                  b.result.entry_count) ||
          Overlap(a.byte_offset, a.result.byte_count, b.byte_offset,
                  b.result.byte_count)) {
        return false;
      }
    }
  }
  return true;
}

// The parent and child links of the units in |units| must agree: each child
// number names another unit whose parent is the list's owner, no unit is
// listed twice, every unit with a parent is listed by it, and no chain of
// parents comes back to where it began.
bool LinksAgree(const TranUnit* units, int32_t n, const uint8_t* children) {
  bool listed[kMaxUnits] = {};
  const uint8_t* list = children;
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t i = 0; i < units[k].child_count; ++i) {
      int32_t c = list[i];
      // Child numbers are bytes, so they are never negative; only the upper bound needs checking.
      if (c >= n || c == k || listed[c] || units[c].parent != k) return false;
      listed[c] = true;
    }
    list += units[k].child_count;
  }
  for (int32_t k = 0; k < n; ++k) {
    int32_t p = units[k].parent;
    if (p == kNoParent) continue;
    if (p >= n || p == k || !listed[k]) return false;
    // A chain of parents longer than n steps must repeat a unit, so that is taken as a cycle.
    int32_t steps = 0;
    for (int32_t up = p; up != kNoParent; up = units[up].parent) {
      if (up >= n || ++steps > n) return false;
    }
  }
  return true;
}

}  // namespace

// Writes the parts in the order CheckUnitState reads them, and returns the number of bytes
// written.
Status SaveUnitState(uint8_t* buffer, int32_t size) {
  if (buffer == nullptr) return status::kBadArgument;
  const UnitTable& t = Units();
  const UnitHeader& h = t.header;
  int32_t n = h.unit_count;
  Writer w(buffer, size);
  if (!w.Put(&h, sizeof h) || !w.Put(t.units, n * int32_t{sizeof(TranUnit)}) ||
      !w.Put(t.words, h.word_total * int32_t{sizeof(TranWord)}) ||
      !w.Put(t.items, h.item_total * int32_t{sizeof(OutputItem)}) ||
      !w.Put(t.entries, h.entry_total * int32_t{sizeof(CaseSlot)}) ||
      !w.Put(t.bytes, h.byte_total) || !w.PutText(t.source)) {
    return status::kNoRoom;
  }
  // The reader always expects at least one output text, so an empty table still writes an empty
  // output for unit 0.
  if (n == 0) {
    if (!w.PutText("")) return status::kNoRoom;
  }
  for (int32_t k = 0; k < n; ++k) {
    if (!w.PutText(t.output[k])) return status::kNoRoom;
  }
  for (int32_t k = 0; k < n; ++k) {
    if (!w.Put(t.children[k], t.units[k].child_count)) return status::kNoRoom;
  }
  for (int32_t k = 0; k < n; ++k) {
    const TranUnit& u = t.units[k];
    if (u.leading_length > 0 && !w.Put(t.leading[k], u.leading_length)) {
      return status::kBadArgument;
    }
    if (u.trailing_length > 0 && !w.Put(t.trailing[k], u.trailing_length)) {
      return status::kBadArgument;
    }
  }
  static constexpr uint8_t kZeros[3] = {0, 0, 0};
  // Pads to a multiple of 4: with 45 bytes used, (4 - 1) % 4 = 3 zero bytes bring it to 48; with
  // 48 used, (4 - 0) % 4 adds none.
  if (!w.Put(kZeros, (4 - w.used() % 4) % 4)) return status::kNoRoom;
  return w.used();
}

// On success every offset in |layout| points inside |record|, and each text there has a NUL before
// the record ends.
Status CheckUnitState(const uint8_t* record, int32_t length, UnitStateLayout* layout) {
  if (record == nullptr || length < int32_t{sizeof(UnitHeader)})
    return status::kBadArgument;
  Reader r(record, length);
  UnitHeader& h = layout->header;
  std::memcpy(&h, record, sizeof h);
  // Cannot fail, because |length| was checked against the header size above.
  r.Skip(sizeof h);
  int32_t n = h.unit_count;
  if (n > kMaxUnits) return status::kBadRecord;

  // The unit records are copied here for the later checks; the same static array is reused on
  // every call.
  static TranUnit units[kMaxUnits];
  layout->units_at = r.at();
  if (!r.Skip(int64_t{n} * sizeof(TranUnit))) return status::kBadArgument;
  std::memcpy(units, record + layout->units_at, n * sizeof(TranUnit));

  struct Part {
    int32_t count;
    int32_t limit;
    int32_t size;
    int32_t* at;
  } parts[] = {{h.word_total, kMaxRecordWords, sizeof(TranWord), &layout->words_at},
               {h.item_total, kMaxRecordItems, sizeof(OutputItem), &layout->items_at},
               {h.entry_total, kMaxRecordEntries, sizeof(CaseSlot), &layout->entries_at},
               {h.byte_total, kMaxRecordBytes, 1, &layout->bytes_at}};
  // Each part's offset is stored before skipping it, so ApplyUnitState can copy each part from its
  // start.
  for (const Part& p : parts) {
    if (p.count < 0 || p.count > p.limit) return status::kBadRecord;
    *p.at = r.at();
    if (!r.Skip(int64_t{p.count} * p.size)) return status::kBadArgument;
  }

  // The source text and unit 0's output end the record early with -1002, the
  // other outputs with -1001.
  layout->source_at = r.at();
  int32_t text = r.TextLength();
  if (text == -2) return status::kBadRecord;
  if (text == -1) return status::kNoRoom;
  layout->source_length = text;
  // The NUL was found within the record, so skipping the text and its NUL stays in bounds.
  r.Skip(text + 1);
  // Matches the writer, which puts one output text even when there are no units.
  int32_t outputs = n > 0 ? n : 1;
  for (int32_t k = 0; k < outputs; ++k) {
    layout->outputs_at[k] = r.at();
    text = r.TextLength();
    if (text == -2) return status::kBadRecord;
    if (text == -1) return k == 0 ? status::kNoRoom : status::kBadArgument;
    r.Skip(text + 1);
  }
  if (h.reserved > kMaxReserved) return status::kBadRecord;

  layout->children_at = r.at();
  // Only the counts are checked here; the child numbers themselves are checked by LinksAgree at
  // the end.
  for (int32_t k = 0; k < n; ++k) {
    if (units[k].child_count > kMaxUnits) return status::kBadRecord;
    if (!r.Skip(units[k].child_count)) return status::kBadArgument;
  }
  layout->frames_at = r.at();
  for (int32_t k = 0; k < n; ++k) {
    // A zero or negative frame length takes no bytes from the record.
    for (int16_t frame : {units[k].leading_length, units[k].trailing_length}) {
      if (frame > kMaxTextLength) return status::kBadRecord;
      if (frame > 0 && !r.Skip(frame)) return status::kBadArgument;
    }
  }

  // The slices are checked only after every byte count is known to fit, so all counts that follow
  // are already bounded.
  for (int32_t k = 0; k < n; ++k) {
    const TranUnit& u = units[k];
    const ResultHeader& res = u.result;
    if (!SliceFits(u.first_word, res.word_count, h.word_total) ||
        !SliceFits(u.first_item, res.item_count, h.item_total) ||
        !SliceFits(u.first_entry, res.entry_count, h.entry_total) ||
        !SliceFits(u.byte_offset, res.byte_count, h.byte_total) ||
        !SliceFits(u.start, u.length, layout->source_length)) {
      return status::kBadRecord;
    }
  }
  if (!SlicesApart(units, n)) return status::kBadRecord;
  // The child lists lie within the record, because every child count was skipped successfully
  // above.
  if (!LinksAgree(units, n, record + layout->children_at)) return status::kBadRecord;
  return 0;
}

void ApplyUnitState(const uint8_t* record, const UnitStateLayout& layout) {
  UnitTable& t = Units();
  const UnitHeader& h = layout.header;
  int32_t n = h.unit_count;
  // Clears the table first, so no old entry survives past the restored counts.
  ResetUnits("");
  t.header = h;
  std::memcpy(t.units, record + layout.units_at, n * sizeof(TranUnit));
  std::memcpy(t.words, record + layout.words_at, h.word_total * sizeof(TranWord));
  std::memcpy(t.items, record + layout.items_at, h.item_total * sizeof(OutputItem));
  std::memcpy(t.entries, record + layout.entries_at, h.entry_total * sizeof(CaseSlot));
  std::memcpy(t.bytes, record + layout.bytes_at, h.byte_total);
  std::memcpy(t.source, record + layout.source_at, layout.source_length + 1);
  int32_t outputs = n > 0 ? n : 1;
  for (int32_t k = 0; k < outputs; ++k) {
    const char* text = reinterpret_cast<const char*>(record + layout.outputs_at[k]);
    // strlen stops within the record, because the check found a NUL for each output.
    std::memcpy(t.output[k], text, std::strlen(text) + 1);
  }
  const uint8_t* children = record + layout.children_at;
  for (int32_t k = 0; k < n; ++k) {
    std::memcpy(t.children[k], children, t.units[k].child_count);
    children += t.units[k].child_count;
  }
  const uint8_t* frames = record + layout.frames_at;
  for (int32_t k = 0; k < n; ++k) {
    TranUnit& u = t.units[k];
    for (auto [length, buffer] : {std::pair{u.leading_length, t.leading[k]},
                                  std::pair{u.trailing_length, t.trailing[k]}}) {
      // A negative frame length copies nothing and still leaves an empty, terminated frame text.
      int32_t taken = length > 0 ? length : 0;
      std::memcpy(buffer, frames, taken);
      buffer[taken] = '\0';
      frames += taken;
    }
  }
  // The record does not carry the modes a unit was made with: a restored unit
  // takes the engine's current ones when it is translated again.
  for (int32_t k = 0; k < n; ++k) {
    int16_t type = t.units[k].result.unit_type;
    t.lookup_flags[k] =
        GetLookUpFlags() | (type == 1 || type == 2 ? kLookUpFoldEvery : 0);
    t.option_word[k] = static_cast<int16_t>(GetOptionWord());
  }
}

// Copying starts only when the check returns 0, so a rejected record leaves the table unchanged.
Status RestoreUnitState(const uint8_t* record, int32_t length) {
  static UnitStateLayout layout;
  Status s = CheckUnitState(record, length, &layout);
  if (s < 0) return s;
  ApplyUnitState(record, layout);
  return 0;
}
