// The system dictionary's record file (base name + ".Dbs"): a 24-byte header
// with the dictionary's build stamp, then records one behind another, each a
// 16-byte DictRecord header and its body.  The file has no directory: records
// are reached through the offsets that the key index keeps.

#ifndef VELL_LEXICON_DICTIONARIES_SYS_DICT_RECORDS_H_
#define VELL_LEXICON_DICTIONARIES_SYS_DICT_RECORDS_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

inline constexpr char kSysDictRecordExtension[] = ".Dbs";

struct SysDictFileHeader {
  char date[8];  // build stamp, first part (digits and separators)
  char time[8];  // second part
  // The file's size in bytes as eight upper-case hex digits, as the writer
  // left it; anything else states no size (files of other writers).
  char stated_size[8];
};
static_assert(sizeof(SysDictFileHeader) == 24);

struct SysDictRecords {
  std::string base;  // the base name the file was opened from
  std::FILE* file;
  int64_t size;  // bytes in the file
  SysDictFileHeader header;
};

// Opens base + ".Dbs" for reading and reads its header; null when the file
// cannot be opened, its size cannot be found, or it is shorter than its header.
SysDictRecords* OpenSysDictRecords(const char* base);
void CloseSysDictRecords(SysDictRecords* handle);

// The size the header states, or -1 when it states none.
int64_t StatedRecordFileSize(const SysDictFileHeader& header);
// Writes |size| into the header (at most 0xFFFFFFFF).
void StateRecordFileSize(SysDictFileHeader* header, int64_t size);

// Whether the file is whole: it has the size its header states (when it
// states one), holds at least |needed| bytes (the end of the furthest record
// header that the key index refers to), and has not been cut since it was
// opened.  A file cut short would lose words one by one as their records
// are read, without a word of warning.
bool SysDictRecordsWhole(const SysDictRecords* handle, int64_t needed);

// Reads the record at |offset| into |scratch| (kDictRecordMaxBytes bytes).
// The offset of the record behind it; 0 when the offset lies outside the
// records or the header's body length is not 1..kMaxDictRecordBody; -1 when
// a seek fails or the body runs past the end of the file.
int64_t ReadSysDictRecord(SysDictRecords* handle, int64_t offset, DictRecord* scratch);

#endif  // VELL_LEXICON_DICTIONARIES_SYS_DICT_RECORDS_H_
