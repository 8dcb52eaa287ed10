// Writes a system dictionary: the record file (".Dbs": the header with the
// build stamp, then one record per headword) and its key index (".dky" and
// ".dkp"), then reads every record and every key back through the readers of
// the engine to check what it wrote.
//
// A record is found under its headword and under each inflected form of its
// heads (record_keys.h): the key of "ran" refers to the record of "run".  A
// key's reading items name reading groups (the group's first reading), under
// the category of the form; a key that is the headword of one record and a
// form of others ("saw": the noun, and the past of "see") lists its own record
// first.
//
// Two ways in: records assembled by the caller (the entry-text builder,
// sys_dict_builder.h), or the engine's reading texts (entry_compiler.h), which
// the tests and benchmarks use for small dictionaries.  The grammar codes must
// be loaded, and for reading texts the symbol table too.

#ifndef VELL_LEXICON_DICTIONARIES_SYS_DICT_WRITER_H_
#define VELL_LEXICON_DICTIONARIES_SYS_DICT_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/entries/record_keys.h"

// The stamp's form: "YY-MM-DD hh:mm:ss" (8 characters of date, one blank, 8
// of time).
inline constexpr int32_t kSysDictStampLength = 17;

// What one key collects while records are added.
struct SysDictKeyPlan {
  int32_t own_record = -1;  // offset of the record whose headword it is
  std::vector<RecordKeyReference> own;
  struct FormReference {
    int32_t record;
    RecordKeyReference reference;
  };
  std::vector<FormReference> forms;
};

// A system dictionary being written.
struct SysDictBuild {
  std::string records;  // the record file's bytes behind its header
  std::vector<int32_t> record_offsets;
  std::unordered_map<std::string, SysDictKeyPlan> keys;
};

// Adds a record (|size| bytes, 4-byte aligned) and its keys.  0;
// status::kBadRecord for a record that does not pass ValidateDictRecord;
// status::kBadArgument for an empty headword or one that already has a
// record; status::kNoRoom when the record file would pass 2 GB; the errors of
// the inflected forms (InflectedFormKeys); status::kNoMemory.
Status AddSysDictRecord(SysDictBuild* build, const void* record, size_t size);

// Writes |base| + ".Dbs", ".dky" and ".dkp" and reads them back.  0;
// status::kBadArgument for a stamp of another form; status::kNoRoom for a
// key with more records (127) or reading items (255) than a key entry holds,
// or an entry longer than the key file's read window; the statuses of the
// file writes; status::kBadRecord when a record or key read back differs
// from what was written.  |problem| (may be null) gets a sentence that names
// the key or record at fault.
Status WriteSysDictFiles(const char* base, const SysDictBuild& build, const char* stamp,
                         std::string* problem);

// One headword with the reading texts of its record (CP949).
struct SysDictWord {
  std::string headword;
  std::vector<std::string> readings;
};

// Writes a dictionary of reading texts.  Each word's readings are compiled
// into one record (a reading that does not compile is left out; a word left
// without readings is not written); a headword given twice keeps the readings
// of both.  0; status::kBadArgument for a stamp of another form, an empty
// headword or one holding a NUL; status::kNoRoom for a record beyond the
// record limits; the statuses of WriteSysDictFiles.
Status WriteSysDict(const char* base, const std::vector<SysDictWord>& words,
                    const char* stamp);

#endif  // VELL_LEXICON_DICTIONARIES_SYS_DICT_WRITER_H_
