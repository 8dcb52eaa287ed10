// One reading of a token: the unit of a sentence's ReadingList.
//
// Readings of one token lie next to each other in the list.  The record a
// reading points at is found from (sourceKind, recordRef): 2 and 7 the
// reference is the record's address; 32 the learning dictionary; 64 the
// second system dictionary; 128 the system dictionary; a kind with bit 0x10 a
// user dictionary (its list code); a kind with bit 0x04 and without 0x10 an
// offset in the per-sentence record buffer.

#ifndef VELL_LEXICON_READING_H_
#define VELL_LEXICON_READING_H_

#include <cstdint>

struct Reading {
  int16_t start;         // byte offset of the token in the sentence
  int16_t length;        // bytes of text the reading covers
  int16_t posCode;       // PosCode of the reading
  uint8_t readingIndex;  // index of the reading inside its record
  uint8_t sourceKind;
  int32_t recordRef;
  uint16_t flags;  // token flags at look-up time and the look-up's marks
};
static_assert(sizeof(Reading) == 16);

// Reading flags set by the look-up.
inline constexpr uint16_t kReadingLearnedCategory = 0x4000;

#endif  // VELL_LEXICON_READING_H_
