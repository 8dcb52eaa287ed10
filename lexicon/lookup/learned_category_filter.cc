/*
 * Decides whether a part-of-speech code passes the filter bits of a mode word: with no bit set
 * every code passes, otherwise one matching set bit is enough.
 */
#include "lexicon/lookup/learned_category_filter.h"

bool LearnedCategoryKeeps(PosCode code, int32_t mode) {
  if ((mode & kFilterBits) == 0) return true;
  auto wanted = static_cast<int32_t>((static_cast<uint32_t>(mode) >> 12) & 0xFF);
  int category = code >> kPosCategoryShift;
  if ((mode & kFilterWordClass) && PosCodeWordClass(category) == wanted) return true;
  if ((mode & kFilterGroup) && ClassifyPosCode(category) == wanted) return true;
  return (mode & kFilterTopByte) &&
         static_cast<uint32_t>(code >> 8) == static_cast<uint32_t>(mode) >> 24;
}
