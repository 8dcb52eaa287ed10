/*
 * Keeps leaf pages whose entry rows grow upward after the head while their keys are stored
 * downward from the page end, with the free bytes between. ValidatePage bounds-checks a page read
 * from a file before the other functions may trust it. SearchPage binary-searches the rows, and
 * StorePageKey followed by InsertPageEntry adds one entry, the key first since the row holds its
 * offset. MovePageEntries and CompactPage rebuild into another page by appending entries one by
 * one, which restores the keys in entry order.
 */
#include "lexicon/store/keyed_store_page.h"

#include <cstring>

namespace keyed_store {

void MakeEmptyPage(uint8_t* page, int32_t page_size) {
  std::memset(page, 0, static_cast<size_t>(page_size) + kKeyedKeyGuard);
  SetPageHead(page, {0, page_size, 0, 0});
}

Status ValidatePage(const uint8_t* page, int32_t page_size, KeyLengthFn key_length) {
  PageHead head = GetPageHead(page);
  // Bounding count before rows_end is computed keeps the product from overflowing.
  if (head.count < 0 || head.count > (page_size - kPageHeadSize) / kPageEntrySize) {
    return status::kNoProgress;
  }
  int32_t rows_end = kPageHeadSize + head.count * kPageEntrySize;
  if (head.free_end < rows_end || head.free_end > page_size) return status::kNoProgress;
  for (int32_t i = 0; i < head.count; ++i) {
    PageEntry entry = GetPageEntry(page, i);
    if (entry.size < 0) return status::kNoProgress;
    // The offset is checked before key_length reads the key, so that call never starts outside the
    // page.
    if (entry.key_offset < head.free_end || entry.key_offset >= page_size) {
      return status::kNoProgress;
    }
    int32_t length = key_length(page + entry.key_offset);
    if (length <= 0 || length > page_size - entry.key_offset) return status::kNoProgress;
  }
  return status::kOk;
}

SortedSearch SearchPage(const uint8_t* page, const void* key, KeyCompareFn compare,
                        bool unique) {
  int32_t count = GetPageHead(page).count;
  const uint8_t* rows = page + kPageHeadSize;
  return unique ? SearchSorted(key, rows, count, page, compare)
                : SearchSortedFirst(key, rows, count, page, compare);
}

int32_t StorePageKey(uint8_t* page, const void* key, int32_t length) {
  PageHead head = GetPageHead(page);
  // The key's offset is the new free end; a length above PageRoom would run it into the rows.
  head.free_end -= length;
  std::memcpy(page + head.free_end, key, static_cast<size_t>(length));
  SetPageHead(page, head);
  return head.free_end;
}

void InsertPageEntry(uint8_t* page, int32_t position, const PageEntry& entry) {
  PageHead head = GetPageHead(page);
  uint8_t* row = page + kPageHeadSize + position * kPageEntrySize;
  // Shifts rows position..count-1 up one row; position equal to count appends.
  std::memmove(row + kPageEntrySize, row,
               static_cast<size_t>(head.count - position) * kPageEntrySize);
  EncodePageEntry(entry, row);
  head.count += 1;
  SetPageHead(page, head);
}

namespace {

// Appends |entry| of page |from| with its key to the end of page |to|.
void AppendPageEntry(const uint8_t* from, PageEntry entry, uint8_t* to,
                     KeyLengthFn key_length) {
  const uint8_t* key = from + entry.key_offset;
  entry.key_offset = StorePageKey(to, key, key_length(key));
  PageHead head = GetPageHead(to);
  // A key never sits at offset 0, where the head is, so zero marks a page with no key yet.
  if (head.first_key == 0) {
    head.first_key = entry.key_offset;
    SetPageHead(to, head);
  }
  InsertPageEntry(to, head.count, entry);
}

}  // namespace

void MovePageEntries(const uint8_t* from, int32_t first, uint8_t* to,
                     KeyLengthFn key_length) {
  int32_t count = GetPageHead(from).count;
  for (int32_t i = first; i < count; ++i)
    AppendPageEntry(from, GetPageEntry(from, i), to, key_length);
}

void CompactPage(const uint8_t* from, int32_t page_size, uint8_t* to,
                 KeyLengthFn key_length) {
  CompactPage(from, GetPageHead(from).count, page_size, to, key_length);
}

void CompactPage(const uint8_t* from, int32_t count, int32_t page_size, uint8_t* to,
                 KeyLengthFn key_length) {
  MakeEmptyPage(to, page_size);
  for (int32_t i = 0; i < count; ++i) {
    PageEntry entry = GetPageEntry(from, i);
    // Entries with a negative value are dropped, and their key bytes with them.
    if (entry.value >= 0) AppendPageEntry(from, entry, to, key_length);
  }
}

}  // namespace keyed_store
