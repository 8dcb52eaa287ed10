// Binary search over sorted tables of 12-byte rows whose keys live elsewhere.
//
// The keyed record store keeps two such tables: the top index (rows point into
// the key heap) and the entries of a leaf page (rows point into the page).  A
// row is three little-endian 32-bit words; the third is the offset of the row's
// key from the start of the key area.  The keys themselves are opaque: only the
// caller's compare callback reads them.

#ifndef VELL_LEXICON_STORE_SORTED_SEARCH_H_
#define VELL_LEXICON_STORE_SORTED_SEARCH_H_

#include <cstdint>

// Orders two keys: negative, 0 or positive as a orders before, equal to or after
// b.  The store always passes the caller's key as a and a stored key as b.
using KeyCompareFn = int32_t (*)(const void* a, const void* b);

inline constexpr int32_t kSortedRowSize = 12;
inline constexpr int32_t kSortedRowKeyField = 8;  // byte offset of the key offset

// Outcome of a search; -1 means none.  Without a match, predecessor is the last
// row that orders before the key and successor the first that orders after it.
struct SortedSearch {
  int32_t match = -1;
  int32_t predecessor = -1;
  int32_t successor = -1;
};

// Any row equal to the key (for tables of unique keys).  The caller guarantees
// that every row's key offset lies inside key_area.
SortedSearch SearchSorted(const void* key, const uint8_t* rows, int32_t count,
                          const uint8_t* key_area, KeyCompareFn compare);

// The first of the rows equal to the key (for tables that hold duplicates).
SortedSearch SearchSortedFirst(const void* key, const uint8_t* rows, int32_t count,
                               const uint8_t* key_area, KeyCompareFn compare);

#endif  // VELL_LEXICON_STORE_SORTED_SEARCH_H_
