// The per-sentence entries of a bilingual TextStore: a flags word and two
// 16-bit values for each sentence, kept in an array that grows by 1000
// entries.  Sentences are entries 1 to count; entry 0 is never used and the
// entry after the last is kept all 0.
//
// In a kind-0x5000 table (flags & 0xF000) bit 0 of every flags word is
// cleared when it is stored and when it is read.
//
// The table also counts its locked entries (bit 0 of the flags, the
// translation lock) over any range of sentences in a few steps, whatever the
// range: the command states ask whether every selected sentence is locked
// after each sentence a translation run stores, with the whole document
// selected.  The counts are a Fenwick tree over the lock bits, kept up to
// date by every write of a flags word; an insertion or a deletion moves the
// entries after it, and their part of the tree is rebuilt at the next count.

#ifndef VELL_CLIENT_EDITOR_MODEL_SENTENCE_TABLE_H_
#define VELL_CLIENT_EDITOR_MODEL_SENTENCE_TABLE_H_

#include <algorithm>
#include <cstdint>
#include <vector>

struct SentenceTableEntry {
  uint16_t flags = 0;
  uint16_t valueA = 0;
  uint16_t valueB = 0;
};
static_assert(sizeof(SentenceTableEntry) == 6);

inline constexpr int32_t kSentenceTableStep = 1000;

class SentenceTable {
 public:
  // CreateSentenceTable.  When the first allocation fails the table shows its
  // message and stays unusable (ok() false).
  explicit SentenceTable(uint16_t flags);
  ~SentenceTable() { DestroySentenceTable(); }
  SentenceTable(const SentenceTable&) = delete;
  SentenceTable& operator=(const SentenceTable&) = delete;

  bool ok() const { return entries_ != nullptr; }
  void DestroySentenceTable();
  void ClearSentenceTable();
  // The new entry becomes after + 1 (|after| past the count: at the end).
  int InsertSentenceEntry(uint32_t after, uint16_t flags, uint16_t valueA,
                          uint16_t valueB);
  // -1 (and nothing) on an empty table; |n| is taken into 1 .. count.
  int DeleteSentenceEntry(uint32_t n);
  // The flags word, or -1 for a sentence out of range.
  int GetSentenceEntryFlags(uint32_t n) const;
  int SetSentenceEntryFlags(uint32_t n, uint16_t flags);
  // The number of locked entries among first .. last (taken into 1 ..
  // count); 0 for an empty range.
  uint32_t CountLocked(uint32_t first, uint32_t last) const;
  // Entry n (1 .. count), whose values the TextStore reads and writes in
  // place (its flags only through SetSentenceEntryFlags); nullptr out of
  // range.
  SentenceTableEntry* Entry(uint32_t n);
  const SentenceTableEntry* Entry(uint32_t n) const;

  uint16_t flags() const { return flags_; }
  uint16_t count() const { return count_; }
  int32_t capacity() const { return capacity_; }

 private:
  uint16_t Stored(uint16_t flags) const {
    return (flags_ & 0xF000) == 0x5000 ? static_cast<uint16_t>(flags & ~1u) : flags;
  }

  static uint32_t Lock(const SentenceTableEntry& entry) { return entry.flags & 1u; }
  // The lock bit of entry |n| changed by |delta| (+1 or -1).
  void AddLock(uint32_t n, int delta);
  // Locks of entries 1 .. n, with the tree built that far.
  uint32_t LockedUpTo(uint32_t n) const;
  // Builds the tree up to the last entry.
  void BuildLockTree() const;
  // Entries after |n| moved: their part of the tree waits for a rebuild.
  void LockTreeStale(uint32_t n) { lockBuilt_ = std::min<uint32_t>(lockBuilt_, n); }

  uint16_t flags_;
  uint16_t count_ = 0;
  int32_t capacity_ = 0;
  SentenceTableEntry* entries_ = nullptr;
  // lockTree_[i] counts the locked entries i - (i & -i) + 1 .. i, for i up
  // to lockBuilt_.
  mutable std::vector<uint32_t> lockTree_;
  mutable uint32_t lockBuilt_ = 0;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_SENTENCE_TABLE_H_
