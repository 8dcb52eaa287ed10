// Writes a system dictionary's key file (".dky") and block index (".dkp") in
// the layout that paged_dict.h reads (paged_dict_format.h).
//
// The dictionary builder hands over its headwords sorted, each with the
// records that hold it and one item per reading: the reading's PosCode, which
// of the entry's records holds it, and its index inside that record.

#ifndef VELL_LEXICON_STORE_PAGED_DICT_WRITER_H_
#define VELL_LEXICON_STORE_PAGED_DICT_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_codes.h"

struct KeyIndexReading {
  PosCode posCode;
  uint8_t reference;  // index into the entry's references (0 .. 126)
  uint8_t readingIndex;
};

struct KeyIndexEntry {
  std::string key;                  // non-empty, no NUL
  std::vector<int32_t> references;  // at most 127: MainDictReference, SecondDictReference
  std::vector<KeyIndexReading> readings;  // at most 255; none hides the word
  bool flag = false;                      // the entry flag bit (not used by the look-up)
};

// A record at |offset| of the main record file, or of the second one.
inline int32_t MainDictReference(int32_t offset) { return offset; }
inline int32_t SecondDictReference(int32_t offset) { return ~offset; }

// Writes |base| + ".dky" and |base| + ".dkp".  |entries| must be in strictly
// increasing order of CompareDictKeys under the exact case mode.  0;
// status::kBadArgument for an unsorted list, an empty key or one holding a
// NUL, too many references or readings, a reading naming a reference the
// entry lacks, an entry longer than the 2048-byte read window, or a key file
// beyond 2 GB; status::kCannotOpen / status::kShortWrite for the files;
// status::kNoMemory.
Status WritePagedDict(const char* base, const std::vector<KeyIndexEntry>& entries);

#endif  // VELL_LEXICON_STORE_PAGED_DICT_WRITER_H_
