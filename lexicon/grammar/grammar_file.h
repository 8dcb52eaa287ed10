// The open grammar file between loading its code tables and its rule tables.
//
// The two halves are read by two modules at different points of the engine's
// start-up, strictly in sequence; this keeps the one open file and the number of
// bytes left in it, so that a count can be checked against the file's size
// before anything is allocated for it, and reads the tables of both halves.

#ifndef VELL_LEXICON_GRAMMAR_GRAMMAR_FILE_H_
#define VELL_LEXICON_GRAMMAR_GRAMMAR_FILE_H_

#include <cstddef>
#include <memory>
#include <new>

#include "lexicon/base/status.h"

namespace grammar_file {

// Opens |path| for reading, closing any file left open before; -2000 on failure.
Status Open(const char* path);
bool IsOpen();
// True when |count| rows of |row_size| bytes are still in the file.
bool Holds(size_t row_size, size_t count);
// Reads exactly |size| bytes; -2002 when the file ends first (or none is open).
Status Read(void* out, size_t size);
void Close();

// One table of the file: its rows, read whole.
template <class Row>
struct Table {
  std::unique_ptr<Row[]> rows;
  int count = 0;

  void Free() {
    rows.reset();
    count = 0;
  }
};

// Allocates |count| zeroed rows and reads them.  The count is checked against
// the bytes left in the file first, so a damaged count allocates nothing.
template <class Row>
Status ReadTable(Table<Row>* table, int count) {
  table->Free();
  if (count < 0) return status::kBadRecord;
  if (!Holds(sizeof(Row), count)) return status::kShortRead;
  if (count > 0) {
    table->rows.reset(new (std::nothrow) Row[count]());
    if (!table->rows) return status::kNoMemory;
    Status st = Read(table->rows.get(), sizeof(Row) * count);
    if (st != status::kOk) return st;
  }
  table->count = count;
  return status::kOk;
}

}  // namespace grammar_file

#endif  // VELL_LEXICON_GRAMMAR_GRAMMAR_FILE_H_
