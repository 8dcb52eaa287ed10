// The part-of-speech names of dictionary entry text: their numbers, the case
// frames a sense of each may have, and the dictionary flag letters it may carry.

#ifndef VELL_LEXICON_ENTRIES_POS_NAME_TABLE_H_
#define VELL_LEXICON_ENTRIES_POS_NAME_TABLE_H_

#include "lexicon/base/status.h"

struct PosNameRow {
  const char* name;
  int number;  // the record's part-of-speech number
  // The allowed (case letter, second letter) pairs of a sense group, as pairs
  // separated by blanks.
  const char* case_pairs;
  // The allowed flag letters; null allows every letter, "" none.
  const char* flag_letters;
};

inline constexpr int kPosNameCount = 11;
extern const PosNameRow PosNameTable[kPosNameCount];

// The number of a part-of-speech name (matched exactly, case counts); -1 when
// the name is not in the table.
int PosNumberOfName(const char* name);
// The row of a name; null when the name is not in the table.
const PosNameRow* PosNameRowOf(const char* name);
// The name of a part-of-speech number; null when no row has it.
const char* PosNameOfNumber(int number);

// 0 when the part of speech allows a sense group of the pair; status::kEntryBadPos
// for an unknown name, status::kEntryBadSituation for a pair it does not allow.
Status CheckPosCasePair(const char* pos_name, char case_letter, char second_letter);
// 0 when every one of |letters| is allowed for the part of speech;
// status::kEntryBadPos for an unknown name, status::kEntryBadFlag otherwise.
Status CheckPosFlagLetters(const char* pos_name, const char* letters);

#endif  // VELL_LEXICON_ENTRIES_POS_NAME_TABLE_H_
