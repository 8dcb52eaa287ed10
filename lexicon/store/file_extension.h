// File-name extensions of engine paths.
//
// Paths are CP949 byte strings.  Folders may be separated by "/" or by a
// backslash; only a "." after the last separator starts an extension, so a dot
// in a folder name is never taken for one.  The trail byte of a double-byte
// character is never read as a separator or a dot.

#ifndef VELL_LEXICON_STORE_FILE_EXTENSION_H_
#define VELL_LEXICON_STORE_FILE_EXTENSION_H_

#include <cstddef>

#include "lexicon/base/status.h"

// Copies path into buffer and cuts the copy at its extension's ".".  Returns a
// pointer into buffer to the extension (the text behind the "."), or nullptr
// when the path has none.  A path that does not fit buffer_size bytes with its
// NUL leaves buffer empty and gives nullptr.
char* SplitExtension(const char* path, char* buffer, size_t buffer_size);

// Writes path with its extension replaced by extension (given without the
// "."): a path without one gets "." and the extension appended; a path whose
// extension already equals it is copied unchanged.  0, or -1002 when the result
// does not fit out_size bytes with its NUL (out is then empty).
Status ChangeExtension(const char* path, const char* extension, char* out,
                       size_t out_size);

#endif  // VELL_LEXICON_STORE_FILE_EXTENSION_H_
