// The edit-file dump behind the method EdtToText: every live record of an
// edit file written out as text.
//
// An edit file is a keyed record store of two files with one base name,
// ".edt" (records) and ".edx" (key index), whose records are keyed by the
// 32-bit numbers 0, 1, 2, ...  Each record begins with a 14-byte header: byte
// 0 holds flags (kEditRecordDeleted marks a deleted record), bytes 10-11 and
// 12-13 the signed 16-bit little-endian offsets, from the record's start, of
// its two texts, each ending in NUL.
//
// The paths come from clients: the files are opened as named, never through a
// shell or a link, and regular files only; the edit file is opened first, and
// the text is written to a new file renamed over the text file once done, so
// that an existing text file is never emptied or left half written, and a
// link, a device, a pipe or a folder at its name is refused before anything
// is made.  Every offset read from the edit file is checked against its
// record.

#ifndef VELL_SERVER_EDIT_FILE_DUMP_H_
#define VELL_SERVER_EDIT_FILE_DUMP_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr uint32_t kEditFileOpenFlags = 92;  // read only, two files, unique keys
inline constexpr int32_t kEditFilePageSize = 16384;
inline constexpr int32_t kEditFileTopCapacity = 12000;
inline constexpr int32_t kEditFileHeapCapacity = 4000;
// The largest record the dump reads.
inline constexpr int32_t kEditRecordBytes = 61440;
inline constexpr int32_t kEditRecordHeaderBytes = 14;
inline constexpr uint8_t kEditRecordDeleted = 0x02;

// Writes "--\n<first text>\n<second text>\n" for each live record 0, 1, 2, ...
// of the edit file, up to the first number that has no record.  The edit
// file's base name is edit_file without its extension (a "." in a folder
// name is no extension).  0; status::kCannotOpen when the edit file or the
// text file cannot be opened (the text file is then as it was);
// status::kBadRecord for a record whose header or offsets do not fit it (the
// text holds the records before it); a read failure of the store;
// status::kShortWrite when the text cannot be written (the text file is then
// as it was).
Status DumpEdtFile(const char* edit_file, const char* text_file);

#endif  // VELL_SERVER_EDIT_FILE_DUMP_H_
