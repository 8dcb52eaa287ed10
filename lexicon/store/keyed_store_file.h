// File access of the keyed record store: whole reads and flushed writes at
// absolute offsets, and the ways its files are opened.
//
// The store's files are named by callers that take the names from outside
// (a client's dictionary list, an edit file), so they are opened as
// platform/regular_file.h opens files: regular files only, never through a
// link, never waiting on a pipe, and never truncated.

#ifndef VELL_LEXICON_STORE_KEYED_STORE_FILE_H_
#define VELL_LEXICON_STORE_KEYED_STORE_FILE_H_

#include <cstdint>
#include <cstdio>

#include "lexicon/base/status.h"

namespace keyed_store {

enum class OpenMode {
  kRead,    // an existing file, for reading
  kUpdate,  // an existing file, for reading and writing
  kCreate,  // a new empty file where nothing has the name
};

// nullptr when the file cannot be opened in that mode.
std::FILE* OpenStoreFile(const char* path, OpenMode mode);

// Whether anything has the name (a link or a pipe as well as a file).
bool StoreFileExists(const char* path);

// Reads count bytes at offset: -2003 when the offset cannot be reached, -2002
// when fewer bytes are there.
Status ReadAt(std::FILE* file, int64_t offset, void* buffer, int64_t count);

// Flushes, seeks, writes count bytes and flushes again, so that the bytes are
// in the system's hands when it returns: -2003, or -2004 for a short write.
Status WriteAt(std::FILE* file, int64_t offset, const void* buffer, int64_t count);

// The file's size in bytes, or -2003.
int64_t StoreFileSize(std::FILE* file);

// For crash tests: a function that sees every write of every store before it
// is made, with the file's descriptor, the offset and the bytes.  When it
// answers false the write fails with -2004 and nothing of it reaches the
// file, as if the process had ended there.  nullptr removes it.  Not for use
// while another thread writes a store.
using StoreWriteHook = bool (*)(void* context, int fd, int64_t offset, const void* bytes,
                                int64_t count);
void SetStoreWriteHook(StoreWriteHook hook, void* context);

}  // namespace keyed_store

#endif  // VELL_LEXICON_STORE_KEYED_STORE_FILE_H_
