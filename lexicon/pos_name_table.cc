/*
 * Maps part-of-speech names to record numbers by a linear, exact, case-sensitive scan of a fixed
 * eleven-row table.
 */
#include "lexicon/pos_name_table.h"

#include <cstring>

const PosNameRow PosNameTable[kPosNameCount] = {
    {"n", 0},    {"v", 9},     {"vi", 10},   {"vt", 11},  {"a", 3},     {"adv", 6},
    {"rel", 29}, {"conj", 27}, {"prep", 28}, {"aux", 30}, {"unit", 31},
};

int PosNumberOfName(const char* name) {
  for (const PosNameRow& row : PosNameTable) {
    if (std::strcmp(row.name, name) == 0) return row.number;
  }
  // A name absent from all eleven rows gives -1.
  return -1;
}
