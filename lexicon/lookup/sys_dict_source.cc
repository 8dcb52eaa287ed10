/*
 * Looks up the system dictionary's keys that match the text at a position, and the readings of a
 * matched key, through the SysKey* key-file search. SysDictFirst starts a search and stores where
 * each key file stopped in the result cache. SysDictFirstCached starts instead from such a stored
 * entry. SysDictNext then steps to later matching keys. SysDictReadings takes no key, so it reads
 * the items of whichever key the last of those calls left the search on.
 */
#include "lexicon/lookup/sys_dict_source.h"

#include <cstdint>
#include <cstring>

#include "lexicon/base/key_compare.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/learned_category_filter.h"
#include "lexicon/store/paged_dict_format.h"

namespace {

// A key longer than |room| reads as no match: key "abcd" with room 3 gives 0, with room 4 gives 4.
int32_t LengthWithin(const char* key, int32_t room) {
  auto length = static_cast<int32_t>(std::strlen(key));
  return length > room ? 0 : length;
}

// Remembers where both key files' searches stopped for this word.
void RecordPositions(const char* text, int32_t minimum, int32_t key_length) {
  int32_t primary, secondary;
  // A negative position means that key file has no stop to record, so no cache entry is written
  // for it.
  SysKeyPositions(&primary, &secondary);
  if (secondary >= 0)
    ResultCacheRecord(text, kMarkSecondaryDict, minimum, key_length, secondary);
  if (primary >= 0)
    ResultCacheRecord(text, kMarkPrimaryDict, minimum, key_length, primary);
}

}  // namespace

int32_t SysDictFirst(const char* text, int32_t minimum, int32_t room) {
  const char* key;
  Status s = SysKeyFirst(text, minimum, &key);
  if (s < 0) return s;
  if (key == nullptr) return 0;
  auto length = static_cast<int32_t>(std::strlen(key));
  // Positions are recorded before the room check, so the cache keeps the search's stop even when
  // this key is too long to use.
  RecordPositions(text, minimum, length);
  return length > room ? 0 : length;
}

int32_t SysDictFirstCached(const char* text, int32_t minimum, int32_t room,
                           const ResultCacheEntry* positions) {
  if (positions == nullptr) return status::kBadArgument;
  const char* key;
  Status s = SysKeyResume(text, minimum, positions->primaryPosition,
                          positions->secondaryPosition, &key);
  if (s < 0) return s;
  return key == nullptr ? 0 : LengthWithin(key, room);
}

int32_t SysDictNext(const char* text, int32_t room) {
  // MatchKeyAtText decides each step: 0 is a match, negative means the key sorts after the text,
  // so no later key can match, and positive skips the key and tries the next.
  for (;;) {
    const char* key;
    Status s = SysKeyNext(&key);
    if (s < 0) return s;
    if (key == nullptr) return 0;
    int c = MatchKeyAtText(text, key, std::strlen(key));
    if (c == 0) return LengthWithin(key, room);
    if (c < 0) return 0;
  }
}

int32_t SysDictReadings(ReadingList* list, int32_t length, int32_t start, uint16_t flags,
                        int32_t mode) {
  SysKeyReading items[paged_dict_format::kMaxReadingItems];
  int32_t count = SysKeyReadings(items, paged_dict_format::kMaxReadingItems);
  if (count < 0) return count;
  uint16_t reading_flags = flags;
  // The mark is set on all readings of this call, not on each item the filter keeps.
  if (mode & kFilterWordClass) reading_flags |= kReadingKeptByLearnedCategory;
  int32_t appended = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!LearnedCategoryKeeps(items[i].posCode, mode)) continue;
    Reading r{};
    r.start = static_cast<int16_t>(start);
    r.length = static_cast<int16_t>(length);
    r.posCode = static_cast<int16_t>(items[i].posCode);
    r.readingIndex = items[i].readingIndex;
    r.sourceKind = items[i].sourceKind;
    r.recordRef = static_cast<int32_t>(items[i].recordRef);
    r.flags = reading_flags;
    // Each reading goes to the end of the used part of the list.
    Status s = BufInsert(list, list->base + list->used, &r, sizeof r);
    if (s < 0) return s;
    ++appended;
  }
  return appended;
}
