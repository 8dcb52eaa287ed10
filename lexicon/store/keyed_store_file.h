// File access of the keyed record store: whole reads and flushed writes at
// absolute offsets, and the three ways its files are opened.

#ifndef VELL_LEXICON_STORE_KEYED_STORE_FILE_H_
#define VELL_LEXICON_STORE_KEYED_STORE_FILE_H_

#include <cstdint>
#include <cstdio>

#include "lexicon/base/status.h"

namespace keyed_store {

enum class OpenMode {
  kRead,    // an existing file, for reading
  kCreate,  // a new empty file, truncating any old one
  kUpdate,  // an existing file for update, or a new one when none exists
};

// nullptr when the file cannot be opened.  kUpdate creates a file only where
// there is none: an existing file that cannot be opened for update (no read
// permission, say) is left exactly as it is.
std::FILE* OpenStoreFile(const char* path, OpenMode mode);

// Reads count bytes at offset: -2003 when the offset cannot be reached, -2002
// when fewer bytes are there.
Status ReadAt(std::FILE* file, int64_t offset, void* buffer, int64_t count);

// Flushes, seeks, writes count bytes and flushes again, so that the bytes are
// in the system's hands when it returns: -2003, or -2004 for a short write.
Status WriteAt(std::FILE* file, int64_t offset, const void* buffer, int64_t count);

// The file's size in bytes, or -2003.
int64_t StoreFileSize(std::FILE* file);

}  // namespace keyed_store

#endif  // VELL_LEXICON_STORE_KEYED_STORE_FILE_H_
