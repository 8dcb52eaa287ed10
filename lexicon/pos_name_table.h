// The part-of-speech names of dictionary entry text and their numbers.

#ifndef VELL_LEXICON_POS_NAME_TABLE_H_
#define VELL_LEXICON_POS_NAME_TABLE_H_

struct PosNameRow {
  const char* name;
  int number;  // the record's part-of-speech number
};

inline constexpr int kPosNameCount = 11;
extern const PosNameRow PosNameTable[kPosNameCount];

// The number of a part-of-speech name (matched exactly, case counts); -1 when
// the name is not in the table.
int PosNumberOfName(const char* name);

#endif  // VELL_LEXICON_POS_NAME_TABLE_H_
