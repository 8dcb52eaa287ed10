// One sorted key file of the system dictionary, read through a 2048-byte
// window with its block index in memory (layout in paged_dict_format.h).  The
// key file is read into memory once when it opens; the window is a view of
// those bytes, so a search costs no file access.
//
// A handle keeps one current key entry: a search places it on the first key
// that matches a text (or on the key where the search stopped), and
// PagedDictNextEntry walks on in key order.  Everything read from the files is
// checked: the index against the key file's size, each entry against the
// window before it becomes current, so a damaged file gives a status and never
// leads a reader outside its buffers or into a loop.

#ifndef VELL_LEXICON_STORE_PAGED_DICT_H_
#define VELL_LEXICON_STORE_PAGED_DICT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lexicon/base/status.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/store/paged_dict_format.h"

// A block index row as kept in memory: the key always NUL-terminated.
struct PagedDictRow {
  int16_t offset;  // paged_dict_format::kNoEntryInBlock when no entry starts
  char key[paged_dict_format::kRowKeyBytes + 1];
};

struct PagedDict {
  std::string base;                // base name, without extension
  std::vector<uint8_t> key_bytes;  // the whole key file
  const uint8_t* window;           // window_bytes of key_bytes from window_start
  std::vector<PagedDictRow> rows;
  int64_t window_start;  // file offset of the window; -1 before the first read
  int32_t position;      // current entry in the window; -1 none
  int32_t window_bytes;  // at most paged_dict_format::kWindowBytes
  int32_t row_count;
  int64_t key_file_size;
};

// One reading item of a key entry, decoded.
struct SysKeyReading {
  uint32_t recordRef;  // the offset in the record file of sourceKind
  PosCode posCode;
  uint8_t readingIndex;
  uint8_t sourceKind;  // 128 main record file, 64 second record file
};

inline constexpr uint8_t kSourceMainDict = 128;
inline constexpr uint8_t kSourceSecondDict = 64;

// Opens base + ".dkp" and base + ".dky".  0 and *out; status::kCannotOpen when
// a file cannot be opened; status::kShortRead when the index holds fewer rows
// than it counts or the key file is shorter than its header;
// status::kBadRecord when the row count does not match the key file's size,
// the index has bytes beyond its rows, or a row points outside its block or
// the file; status::kNoMemory.  Nothing is kept on failure.
Status LoadPagedDict(const char* base, PagedDict** out);
// LoadPagedDict's handle, or null on any failure.
PagedDict* OpenPagedDict(const char* base);
void ClosePagedDict(PagedDict* dict);
// 1 when the pair under |base| opens, else 0.
int IsPagedDictFile(const char* base);

// Places the current entry on the first key at or after |text| that is not
// before it in key order, comparing over the longer of the key's length and
// |minimum| under KeyCaseMode.  1 when that key matches, 0 when it does not or
// no key is left (no current entry then); status::kSeekFailed,
// status::kShortRead (nothing read) or status::kBadRecord (a damaged entry).
Status PagedDictFindFirst(PagedDict* dict, const char* text, int32_t minimum);
// The same search started at the entry at file offset |offset| (a position
// that an earlier search reported).  status::kBadArgument for an offset
// outside the key entries.
Status PagedDictResume(PagedDict* dict, int32_t offset, const char* text,
                       int32_t minimum);
// Moves to the next entry.  1 moved; 0 the stream ended (a failed or empty
// read; no current entry then); status::kBadRecord for a damaged entry.
Status PagedDictNextEntry(PagedDict* dict);

// The current entry's key text (valid until the window moves), or null.
const char* PagedDictKey(const PagedDict* dict);
// The key-file offset of the current entry, or -1.
int32_t PagedDictPosition(const PagedDict* dict);
// The current entry's number of reading items; -1 without a current entry.
int32_t PagedDictReadingCount(const PagedDict* dict);
// Decodes the current entry's reading items into |out| (room for |capacity|).
// Their number; status::kShortRead without a current entry; status::kBadRecord
// for an item naming a reference the entry does not have; status::kNoRoom
// when |capacity| is too small.
int32_t PagedDictReadings(const PagedDict* dict, SysKeyReading* out, int32_t capacity);

#endif  // VELL_LEXICON_STORE_PAGED_DICT_H_
