#include "client/editor/model/sentence_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/editor/model/editor_alerts.h"

SentenceTable::SentenceTable(uint16_t flags) : flags_(flags) {
  entries_ = static_cast<SentenceTableEntry*>(
      std::calloc(kSentenceTableStep, sizeof(SentenceTableEntry)));
  if (entries_ == nullptr) {
    editor_alerts::Alert(editor_alerts::kTableInitFailed);
    return;
  }
  capacity_ = kSentenceTableStep;
}

void SentenceTable::DestroySentenceTable() {
  std::free(entries_);
  entries_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}

void SentenceTable::ClearSentenceTable() {
  if (!ok()) return;
  std::fill(entries_, entries_ + count_ + 2, SentenceTableEntry{});
  count_ = 0;
}

int SentenceTable::InsertSentenceEntry(uint32_t after, uint16_t flags, uint16_t valueA,
                                       uint16_t valueB) {
  if (!ok() || count_ == UINT16_MAX) return -1;
  if (count_ + 10 > capacity_) {
    const int32_t capacity = capacity_ + kSentenceTableStep;
    void* grown = std::realloc(entries_, sizeof(SentenceTableEntry) * size_t(capacity));
    if (grown == nullptr) return -1;
    entries_ = static_cast<SentenceTableEntry*>(grown);
    std::fill(entries_ + capacity_, entries_ + capacity, SentenceTableEntry{});
    capacity_ = capacity;
  }
  if (after > count_) after = count_;
  std::memmove(entries_ + after + 2, entries_ + after + 1,
               sizeof(SentenceTableEntry) * (count_ - after));
  entries_[after + 1] = {Stored(flags), valueA, valueB};
  ++count_;
  entries_[count_ + 1] = {};
  return 0;
}

int SentenceTable::DeleteSentenceEntry(uint32_t n) {
  if (!ok() || count_ == 0) return -1;
  if (n < 1) n = 1;
  if (n > count_) n = count_;
  std::memmove(entries_ + n, entries_ + n + 1, sizeof(SentenceTableEntry) * (count_ - n));
  --count_;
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
  entry->flags = Stored(flags);
  return 0;
}

SentenceTableEntry* SentenceTable::Entry(uint32_t n) {
  return (ok() && n >= 1 && n <= count_) ? entries_ + n : nullptr;
}

const SentenceTableEntry* SentenceTable::Entry(uint32_t n) const {
  return (ok() && n >= 1 && n <= count_) ? entries_ + n : nullptr;
}
