/*
 * Sentence entries live in a calloc'd array indexed from 1 that grows by kSentenceTableStep
 * through realloc, and beside it a Fenwick tree over the lock bits. Insertion and deletion shift
 * the later entries with memmove and only lower lockBuilt_, so the tree is rebuilt lazily from the
 * first moved entry by the next CountLocked. A flags write instead adjusts the tree in place
 * through AddLock. CountLocked finishes any pending build and answers with two prefix sums.
 */
#include "client/editor/model/sentence_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/editor/model/editor_alerts.h"

// calloc zeroes the whole first step, so entry 0 and the entry after the last start out 0; on
// failure capacity_ stays 0.
SentenceTable::SentenceTable(uint16_t flags) : flags_(flags) {
  entries_ = static_cast<SentenceTableEntry*>(
      std::calloc(kSentenceTableStep, sizeof(SentenceTableEntry)));
  if (entries_ == nullptr) {
    editor_alerts::Alert(editor_alerts::kTableInitFailed);
    return;
  }
  capacity_ = kSentenceTableStep;
}

// Afterwards ok() is false and every operation refuses; the destructor calling it again only frees
// a null pointer.
void SentenceTable::DestroySentenceTable() {
  std::free(entries_);
  entries_ = nullptr;
  capacity_ = 0;
  count_ = 0;
  lockTree_.clear();
  lockBuilt_ = 0;
}

void SentenceTable::ClearSentenceTable() {
  if (!ok()) return;
  // Zeroes entries 0 .. count + 1, the old sentences and their 0 entry, so entry 1 becomes the new
  // 0 entry.
  std::fill(entries_, entries_ + count_ + 2, SentenceTableEntry{});
  count_ = 0;
  lockBuilt_ = 0;
}

int SentenceTable::InsertSentenceEntry(uint32_t after, uint16_t flags, uint16_t valueA,
                                       uint16_t valueB) {
  if (!ok() || count_ == UINT16_MAX) return -1;
  // Grows while fewer than 10 entries are spare: capacity 1000 with count 991 grows to 2000, and
  // the new tail is zeroed. A failed realloc leaves the table untouched and answers -1.
  if (count_ + 10 > capacity_) {
    const int32_t capacity = capacity_ + kSentenceTableStep;
    void* grown = std::realloc(entries_, sizeof(SentenceTableEntry) * size_t(capacity));
    if (grown == nullptr) return -1;
    entries_ = static_cast<SentenceTableEntry*>(grown);
    std::fill(entries_ + capacity_, entries_ + capacity, SentenceTableEntry{});
    capacity_ = capacity;
  }
  if (after > count_) after = count_;
  // Fenwick node i covers only entries up to i, so nodes up to |after| stay valid while the
  // entries after it shift.
  LockTreeStale(after);
  // Moves entries after + 1 .. count up one place: count 3, after 1 moves 2 and 3 to 3 and 4, the
  // new entry takes 2 and entry 5 is zeroed.
  std::memmove(entries_ + after + 2, entries_ + after + 1,
               sizeof(SentenceTableEntry) * (count_ - after));
  entries_[after + 1] = {Stored(flags), valueA, valueB};
  ++count_;
  entries_[count_ + 1] = {};
  return 0;
}

int SentenceTable::DeleteSentenceEntry(uint32_t n) {
  if (!ok() || count_ == 0) return -1;
  // Out-of-range numbers are clamped: 0 deletes the first sentence, anything past the count the
  // last.
  if (n < 1) n = 1;
  if (n > count_) n = count_;
  LockTreeStale(n - 1);
  std::memmove(entries_ + n, entries_ + n + 1, sizeof(SentenceTableEntry) * (count_ - n));
  --count_;
  // The slot that held the old last entry becomes the 0 entry.
  entries_[count_ + 1] = {};
  return 0;
}

int SentenceTable::GetSentenceEntryFlags(uint32_t n) const {
  const SentenceTableEntry* entry = Entry(n);
  return entry ? Stored(entry->flags) : -1;
}

int SentenceTable::SetSentenceEntryFlags(uint32_t n, uint16_t flags) {
  SentenceTableEntry* entry = Entry(n);
  if (entry == nullptr) return -1;
  const uint32_t was = Lock(*entry);
  entry->flags = Stored(flags);
  // Both lock bits are read after Stored, so a 0x5000 table never counts a lock.
  if (Lock(*entry) != was) AddLock(n, Lock(*entry) != 0 ? 1 : -1);
  return 0;
}

uint32_t SentenceTable::CountLocked(uint32_t first, uint32_t last) const {
  if (!ok()) return 0;
  // CountLocked(0, 10) with 5 entries counts 1 .. 5; an empty table gives last 0 and so 0.
  first = std::max<uint32_t>(first, 1);
  last = std::min<uint32_t>(last, count_);
  if (first > last) return 0;
  BuildLockTree();
  return LockedUpTo(last) - LockedUpTo(first - 1);
}

void SentenceTable::AddLock(uint32_t n, int delta) {
  // Climbs by the lowest set bit (3, 4, 8, ...); a delta of -1 wraps to 0xFFFFFFFF and subtracts
  // modulo 2^32. Nodes past lockBuilt_ are skipped and pick the bit up at the rebuild.
  for (uint32_t i = n; i <= lockBuilt_; i += i & (0u - i))
    lockTree_[i] += static_cast<uint32_t>(delta);
}

uint32_t SentenceTable::LockedUpTo(uint32_t n) const {
  uint32_t locked = 0;
  // Descends by the lowest set bit: n 6 adds node 6 (entries 5-6) and node 4 (1-4). Needs n no
  // greater than lockBuilt_.
  for (uint32_t i = n; i > 0; i -= i & (0u - i)) locked += lockTree_[i];
  return locked;
}

void SentenceTable::BuildLockTree() const {
  if (lockBuilt_ >= count_) return;
  if (lockTree_.size() < size_t{count_} + 1) lockTree_.resize(size_t{count_} + 1);
  // Node i is its own entry and the nodes that cover the entries below it
  // down to i - (i & -i) + 1, all of them built before it.
  for (uint32_t i = lockBuilt_ + 1; i <= count_; ++i) {
    uint32_t locked = Lock(entries_[i]);
    const uint32_t low = i - (i & (0u - i));
    // i 8 adds nodes 7, 6 and 4; i 6 adds only node 5 and stops at 4.
    for (uint32_t j = i - 1; j > low; j -= j & (0u - j)) locked += lockTree_[j];
    lockTree_[i] = locked;
  }
  lockBuilt_ = count_;
}

SentenceTableEntry* SentenceTable::Entry(uint32_t n) {
  // Entry 0 and the 0 entry after the last give nullptr.
  return (ok() && n >= 1 && n <= count_) ? entries_ + n : nullptr;
}

const SentenceTableEntry* SentenceTable::Entry(uint32_t n) const {
  return (ok() && n >= 1 && n <= count_) ? entries_ + n : nullptr;
}
