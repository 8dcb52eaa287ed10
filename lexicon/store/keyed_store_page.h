// Leaf pages of the keyed record store, as byte buffers in memory.
//
// A page buffer is page_size bytes followed by kKeyedKeyGuard zero bytes.  The
// functions here trust the page they are given: a page read from a file goes
// through ValidatePage first.

#ifndef VELL_LEXICON_STORE_KEYED_STORE_PAGE_H_
#define VELL_LEXICON_STORE_KEYED_STORE_PAGE_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_format.h"
#include "lexicon/store/sorted_search.h"

namespace keyed_store {

inline PageHead GetPageHead(const uint8_t* page) { return DecodePageHead(page); }
inline void SetPageHead(uint8_t* page, const PageHead& head) {
  EncodePageHead(head, page);
}

inline PageEntry GetPageEntry(const uint8_t* page, int32_t i) {
  return DecodePageEntry(page + kPageHeadSize + i * kPageEntrySize);
}
inline void SetPageEntry(uint8_t* page, int32_t i, const PageEntry& entry) {
  EncodePageEntry(entry, page + kPageHeadSize + i * kPageEntrySize);
}

// Bytes free between the entry rows and the keys.
inline int32_t PageRoom(const uint8_t* page) {
  PageHead head = GetPageHead(page);
  return head.free_end - kPageHeadSize - kPageEntrySize * head.count;
}

// A page with no entries and its keys' area empty.
void MakeEmptyPage(uint8_t* page, int32_t page_size);

// -1003 unless the page's count, free end and every entry's key (offset and
// length) lie inside its page_size bytes and every record size is >= 0.
Status ValidatePage(const uint8_t* page, int32_t page_size, KeyLengthFn key_length);

// Searches the page's entries; unique takes any equal entry, otherwise the
// first of the equal ones.
SortedSearch SearchPage(const uint8_t* page, const void* key, KeyCompareFn compare,
                        bool unique);

// Stores key below the free end and gives its offset.  The caller has checked
// that length bytes are free (PageRoom).
int32_t StorePageKey(uint8_t* page, const void* key, int32_t length);

// Opens a row at position and writes entry into it.  The caller has checked
// PageRoom for the row.
void InsertPageEntry(uint8_t* page, int32_t position, const PageEntry& entry);

// Builds in to (an empty page) the entries from..count-1 of page from, in order.
// Sets to's first-key offset from the first key moved.
void MovePageEntries(const uint8_t* from, int32_t first, uint8_t* to,
                     KeyLengthFn key_length);

// Rebuilds page from into to (page_size bytes) with only its live entries, their
// keys stored again from the page end downward in entry order.  The second
// form takes only the live entries among the first count.
void CompactPage(const uint8_t* from, int32_t page_size, uint8_t* to,
                 KeyLengthFn key_length);
void CompactPage(const uint8_t* from, int32_t count, int32_t page_size, uint8_t* to,
                 KeyLengthFn key_length);

}  // namespace keyed_store

#endif  // VELL_LEXICON_STORE_KEYED_STORE_PAGE_H_
