// The result cache: where each dictionary's search found its first key for a
// word prefix, so that the next search for the same word resumes there.
//
// An entry is keyed by the text at the look-up position, the request's minimum
// length and the key case mode in force (a search under another case mode may
// find other keys).  It records the first key that matched and, per source,
// that the source found something and where: the primary and secondary system
// key index (their key-file offsets), the learning dictionary and the user
// dictionaries (one value each).  A look-up that finds an entry asks only the
// sources that the entry marks.
//
// The cache is optional: while it is off (not created, or dropped for want of
// memory) a find misses and a record does nothing.

#ifndef VELL_LEXICON_LOOKUP_RESULT_CACHE_H_
#define VELL_LEXICON_LOOKUP_RESULT_CACHE_H_

#include <cstdint>

#include "lexicon/base/status.h"

// Marks of the sources; a user dictionary's mark carries its list index in
// the low 4 bits.
inline constexpr uint8_t kMarkPrimaryDict = 0x80;
inline constexpr uint8_t kMarkSecondaryDict = 0x40;
inline constexpr uint8_t kMarkLearnDict = 0x20;
inline constexpr uint8_t kMarkUserDict = 0x10;
inline constexpr uint8_t kMarkUserIndexMask = 0x0F;

// One value per user-dictionary list index 0 .. 10.
inline constexpr int kResultCacheUserValues = 11;
// The minimum length is kept in a byte: longer requests are not cached.
inline constexpr int32_t kResultCacheMaxMinimum = 255;

// Sized by measurement: over the licence texts of /usr/share/common-licenses
// (17 texts, 44,800 look-ups that ask the cache) 256 slots with 6144 bytes of
// keys found 68 % of the look-ups, 1,024 slots 84 %, 2,048 slots 90 % and
// 4,096 no more; the pool keeps the 24 bytes a slot it had.
inline constexpr int kResultCacheSlots = 2048;
inline constexpr int kResultCacheBuckets = 2047;
inline constexpr uint32_t kResultCacheKeyPoolBytes = 0xC000;

struct ResultCacheEntry {
  uint32_t keyText;  // offset of the key copy in the key pool; ResultCacheKeyText
  uint8_t marks;
  uint8_t minLength;
  int16_t keyLength;
  int32_t primaryPosition;    // -1 none
  int32_t secondaryPosition;  // -1 none
  uint8_t learnValue;
  uint8_t userValues[kResultCacheUserValues];
  uint8_t caseMode;  // KeyCaseMode of the searches recorded here
  // Set when a search's result could not be kept whole (a user list index
  // beyond the values, a key too long for the pool): the entry then never
  // answers, so that no source is skipped on its word.
  uint8_t unusable;
};

// Creates the cache (false when memory is short); an existing one is kept.
bool CreateResultCache();
void DestroyResultCache();
// Forgets every entry.
void ClearResultCache();
bool ResultCacheIsOn();

// The entry's marks when an entry for (text, minimum) exists, its key is at
// least |minimum| long, the text begins with the key byte for byte and a
// delimiter follows it there; else 0.  On a hit *found (when not null) points
// at the entry until the cache next changes.
int32_t ResultCacheFind(const char* text, int32_t minimum,
                        const ResultCacheEntry** found);

// Records that the search of the source |mark| found its first key, of
// |keyLength| bytes, at |text| (the look-up text at the position: the copy kept
// is the text's own bytes, so a later hit needs the same spelling) for a
// request of |minimum| bytes.  |value| is the key-file offset for the system
// marks, or its low byte the value of the learning or user dictionary.  0
// (also when the cache is off, or the minimum is above kResultCacheMaxMinimum:
// nothing is kept then); status::kBadArgument for a mark that names no single
// source, a user list index above 10, or a text shorter than |keyLength|;
// status::kNoRoom when not even a stub entry fits.
Status ResultCacheRecord(const char* text, uint8_t mark, int32_t minimum,
                         int32_t keyLength, int32_t value);

// The key copy of an entry handed out by ResultCacheFind.
const char* ResultCacheKeyText(const ResultCacheEntry* entry);

#endif  // VELL_LEXICON_LOOKUP_RESULT_CACHE_H_
