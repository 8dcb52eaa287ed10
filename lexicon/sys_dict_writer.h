// Writes a system dictionary from entry texts: the record file (".Dbs": the
// header with the build stamp, then one record per headword) and its key
// index (".dky" and ".dkp").  The dictionary builder of the data folder, the
// tests and the benchmarks make their dictionaries with it.
//
// The entry texts are the engine's reading texts (entry_compiler.h), so the
// grammar codes and the symbol table must be loaded.

#ifndef VELL_LEXICON_SYS_DICT_WRITER_H_
#define VELL_LEXICON_SYS_DICT_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/status.h"

// One headword with the reading texts of its record (CP949).
struct SysDictWord {
  std::string headword;
  std::vector<std::string> readings;
};

// The stamp's form: "YY-MM-DD hh:mm:ss" (8 characters of date, one blank, 8
// of time).
inline constexpr int32_t kSysDictStampLength = 17;

// Writes |base| + ".Dbs", ".dky" and ".dkp".  Each word's readings are
// compiled into one record (a reading that does not compile is left out; a
// word left without readings is not written); a headword given twice keeps
// the readings of both.  0; status::kBadArgument for a stamp of another form,
// an empty headword or one holding a NUL, or a headword no key entry can
// hold; status::kNoRoom for a record beyond the record limits; the statuses
// of the file writes.
Status WriteSysDict(const char* base, const std::vector<SysDictWord>& words,
                    const char* stamp);

#endif  // VELL_LEXICON_SYS_DICT_WRITER_H_
