// The learned-category filter of the look-up: a token's mode word may narrow
// the readings of its sources to one word class, group or category, so that a
// part of speech that the user chose (or the learning dictionary remembers)
// wins over the others.

#ifndef VELL_LEXICON_LOOKUP_LEARNED_CATEGORY_FILTER_H_
#define VELL_LEXICON_LOOKUP_LEARNED_CATEGORY_FILTER_H_

#include <cstdint>

#include "lexicon/grammar/grammar_codes.h"

// Mode bits of the filter; the wanted value stands in bits 12-19 (or, for
// 0x400, in bits 24-31).  The word-class filter is the one that a learnt or
// chosen part of speech and a contraction's first word set (the word class
// of the learnt item, of the chosen part of speech, of "X"); the readings it
// keeps are marked.
inline constexpr int32_t kFilterGroup = 0x100;
inline constexpr int32_t kFilterWordClass = 0x200;
inline constexpr int32_t kFilterTopByte = 0x400;
inline constexpr int32_t kFilterBits = kFilterWordClass | kFilterGroup | kFilterTopByte;

// Whether |mode| keeps a reading of |code|:
//   no bit of 0x700 set: every reading;
//   0x100: its category's group (ClassifyPosCode) equals (mode >> 12) & 0xFF;
//   0x200: its category's word class equals (mode >> 12) & 0xFF;
//   0x400: code >> 8 equals mode >> 24.
bool LearnedCategoryKeeps(PosCode code, int32_t mode);

#endif  // VELL_LEXICON_LOOKUP_LEARNED_CATEGORY_FILTER_H_
