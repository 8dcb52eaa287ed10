/*
 * Binary search over a table of fixed-size rows whose third word is the offset of each row's key
 * in a separate key area. The caller's callback does every comparison.
 */
#include "lexicon/store/sorted_search.h"

#include "platform/little_endian.h"

namespace {

int32_t RowKeyOffset(const uint8_t* row) {
  return little_endian::LoadI32(row + kSortedRowKeyField);
}

int32_t CompareRow(const void* key, const uint8_t* rows, int32_t i,
                   const uint8_t* key_area, KeyCompareFn compare) {
  return compare(key, key_area + RowKeyOffset(rows + i * kSortedRowSize));
}

}  // namespace

SortedSearch SearchSorted(const void* key, const uint8_t* rows, int32_t count,
                          const uint8_t* key_area, KeyCompareFn compare) {
  SortedSearch result;
  int32_t lo = 0;
  int32_t hi = count;
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int32_t order = CompareRow(key, rows, mid, key_area, compare);
    if (order > 0) {
      lo = mid + 1;
    } else if (order < 0) {
      hi = mid;
    } else {
      result.match = mid;
      return result;
    }
  }
  // On a miss, lo and hi meet at the number of rows ordering before the key. Searching keys 10,
  // 20, 30 for 25 gives hi 2, so predecessor 1 and successor 2.
  result.predecessor = hi - 1;
  result.successor = hi < count ? hi : -1;
  return result;
}

SortedSearch SearchSortedFirst(const void* key, const uint8_t* rows, int32_t count,
                               const uint8_t* key_area, KeyCompareFn compare) {
  SortedSearch result = SearchSorted(key, rows, count, key_area, compare);
  if (result.match >= 0) {
    // The binary search can stop on any of several equal rows, so this steps back one row at a
    // time to the first.
    while (result.match > 0 &&
           CompareRow(key, rows, result.match - 1, key_area, compare) == 0) {
      --result.match;
    }
  }
  return result;
}
