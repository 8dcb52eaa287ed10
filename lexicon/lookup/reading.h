// One reading of a token: the unit of a sentence's ReadingList.
//
// The readings of one token lie next to each other in the list.  The record a
// reading points at is found from (sourceKind, recordRef) by GetDictRecord
// (lexicon/dictionaries/dict_record_cache.h): 2 and 7 a registered record address; 32 the
// learning dictionary; 64 the second system dictionary; 128 the system
// dictionary; a kind with bit 0x10 a user dictionary (its list code); a kind
// with bit 0x04 and without 0x10 an offset in the per-sentence record buffer.

#ifndef VELL_LEXICON_LOOKUP_READING_H_
#define VELL_LEXICON_LOOKUP_READING_H_

#include <cstdint>

// Source kinds of a reading.
inline constexpr int32_t kSourceRecordAddress = 2;  // also 7: a registered record
inline constexpr int32_t kSourceEditedChoice = 7;
inline constexpr int32_t kSourceBufferBit = 0x04;  // without 0x10: a record buffer offset
inline constexpr int32_t kSourceUserDictBit = 0x10;
inline constexpr int32_t kSourceLearnDict = 32;
inline constexpr int32_t kSourceSecondSysDict = 64;
inline constexpr int32_t kSourceSysDict = 128;

// Marks of a reading's flags.
inline constexpr uint16_t kReadingKeptByLearnedCategory = 0x4000;

struct Reading {
  int16_t start;         // byte offset of the token in the sentence
  int16_t length;        // bytes of text the reading covers
  int16_t posCode;       // PosCode of the reading
  uint8_t readingIndex;  // index of the reading inside its DictRecord
  uint8_t sourceKind;    // where the record lives (kinds above)
  int32_t recordRef;     // file offset, key, address reference or buffer offset
  uint16_t flags;        // token flags at look-up time and the look-up's marks
};
static_assert(sizeof(Reading) == 16);

#endif  // VELL_LEXICON_LOOKUP_READING_H_
