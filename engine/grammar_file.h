// The open grammar file between loading its code tables and its rule tables.
//
// The two halves are read by two modules at different points of the engine's
// start-up, strictly in sequence; this keeps the one open file and the number of
// bytes left in it, so that a count can be checked against the file's size
// before anything is allocated for it.

#ifndef VELL_ENGINE_GRAMMAR_FILE_H_
#define VELL_ENGINE_GRAMMAR_FILE_H_

#include <cstddef>

#include "engine/status.h"

namespace grammar_file {

// Opens |path| for reading, closing any file left open before; -2000 on failure.
Status Open(const char* path);
bool IsOpen();
// True when |count| rows of |row_size| bytes are still in the file.
bool Holds(size_t row_size, size_t count);
// Reads exactly |size| bytes; -2002 when the file ends first (or none is open).
Status Read(void* out, size_t size);
void Close();

}  // namespace grammar_file

#endif  // VELL_ENGINE_GRAMMAR_FILE_H_
