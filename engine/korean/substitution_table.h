// The substitution table "sys/chdb.tbl" of the dictionary folder: pairs of
// texts, the first to be replaced by the second, held in memory from engine
// start to engine end.  Sentence translation does not consult it.
//
// File: plain CP949 text, one pair a line, the two texts as the first two
// runs of non-blank characters (blank, tab, vertical tab, form feed and line
// ends separate them); anything after the second is ignored, and a line
// without two texts is skipped.  A line longer than 4098 bytes is read as
// several.  A missing file is no error: the table stays empty.

#ifndef VELL_ENGINE_KOREAN_SUBSTITUTION_TABLE_H_
#define VELL_ENGINE_KOREAN_SUBSTITUTION_TABLE_H_

#include <cstdint>

#include "lexicon/base/status.h"

struct SubstitutionEntry {
  char* from;  // NUL-terminated CP949
  char* to;
  int32_t from_length;
  int32_t to_length;
};

// The longest line read at once, with its terminator.
inline constexpr int kSubstitutionLineSize = 4099;

// Loads the table from |path|, freeing any table loaded before.  Gives the
// number of pairs loaded: 0 for an empty path, a file that cannot be opened
// or one without pairs; status::kNoMemory when the table cannot be allocated
// (it is then empty).
Status LoadSubstitutionTable(const char* path);

// Frees the table; it is then empty.
void FreeSubstitutionTable();

// The number of pairs loaded, and pair |index| (0 to count - 1; null outside).
int32_t SubstitutionCount();
const SubstitutionEntry* SubstitutionAt(int32_t index);

#endif  // VELL_ENGINE_KOREAN_SUBSTITUTION_TABLE_H_
