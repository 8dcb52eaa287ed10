/*
 * Holds up to kMultiWordRows phrases with their readings and matches the text against them.
 * MultiWordFirst picks a row of exactly the given length, MultiWordNext goes on from that row to
 * longer ones, and MultiWordReadings appends the readings of the row found last. The three share
 * that row through g_found, so MultiWordReadings must follow a First or Next call. While
 * g_rows_in_use is zero, both searches give 0 at once.
 */
#include "lexicon/lookup/multi_word_table.h"

#include <cstdlib>
#include <cstring>

#include "lexicon/base/char_class.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/dictionaries/dict_record_cache.h"
#include "lexicon/lookup/reading.h"

namespace {

MultiWordRow g_rows[kMultiWordRows];
// Index of the row found last; -1 makes MultiWordReadings append nothing and makes MultiWordNext
// start at row 0.
int32_t g_found = -1;
// Rows in use; the searches end at once while there are none.
int32_t g_rows_in_use = 0;

bool InUse(const MultiWordRow& row) { return row.record != nullptr; }

bool Begins(const char* text, const MultiWordRow& row) {
  return MatchDictKey(text, row.phrase, static_cast<size_t>(row.length)) == 0;
}

}  // namespace

int32_t MultiWordFirst(const char* text, int32_t length) {
  g_found = -1;
  if (g_rows_in_use == 0) return 0;
  for (int32_t i = 0; i < kMultiWordRows; ++i) {
    const MultiWordRow& row = g_rows[i];
    if (InUse(row) && row.length == length && Begins(text, row)) {
      g_found = i;
      return row.length;
    }
  }
  return 0;
}

int32_t MultiWordNext(const char* text, int32_t length) {
  if (g_rows_in_use == 0) return 0;
  // The scan starts after the row found last, so earlier rows are not reached again; a failed scan
  // leaves g_found as it was.
  for (int32_t i = g_found + 1; i < kMultiWordRows; ++i) {
    const MultiWordRow& row = g_rows[i];
    if (!InUse(row) || row.length <= length) continue;
    // Keeps Begins from comparing past a NUL: a 10-byte row is skipped when only 7 bytes of text
    // remain.
    if (strnlen(text, static_cast<size_t>(row.length)) < static_cast<size_t>(row.length))
      continue;
    if (WordEndsAt(text + row.length) && Begins(text, row)) {
      g_found = i;
      return row.length;
    }
  }
  return 0;
}

Status MultiWordReadings(ReadingList* list, int32_t length, int32_t start,
                         uint16_t flags) {
  if (g_found < 0) return 0;
  const MultiWordRow& row = g_rows[g_found];
  int32_t appended = 0;
  for (int32_t i = 0; i < row.readingCount; ++i) {
    Reading r{};
    r.start = static_cast<int16_t>(start);
    r.length = static_cast<int16_t>(length);
    r.posCode = row.readings[i].posCode;
    r.readingIndex = row.readings[i].readingIndex;
    r.sourceKind = kSourceRecordAddress;
    r.recordRef = row.recordRef;
    r.flags = flags;
    Status s = BufInsert(list, list->base + list->used, &r, sizeof r);
    if (s < 0) return s;
    ++appended;
  }
  return appended;
}

void ClearMultiWordTable() {
  for (MultiWordRow& row : g_rows) {
    if (row.record != nullptr) ReleaseRecordAddress(row.recordRef);
    std::free(row.phrase);
    std::free(row.readings);
    std::free(row.record);
    // Zeroing the row after the frees means a second clear frees only null pointers and releases
    // no reference twice.
    row = MultiWordRow{};
  }
  g_found = -1;
  g_rows_in_use = 0;
}
