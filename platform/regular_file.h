// Opening files whose names come from outside (a client of the server, a
// dictionary list, a folder named at start-up) so that no name can make the
// caller wait or write somewhere else.
//
// Every open here
//   - never blocks: a pipe or a device is opened with O_NONBLOCK and refused
//     by fstat before anything is read;
//   - takes regular files only (a folder, a pipe, a device or a socket is
//     refused with errno set to EINVAL);
//   - never follows a symbolic link at the name's last component (O_NOFOLLOW);
//   - never truncates: a new file is made only where nothing has the name
//     (O_CREAT | O_EXCL), so an existing file, or a link, is never emptied or
//     written through.
// The descriptors are close-on-exec.  On failure errno tells why.

#ifndef VELL_PLATFORM_REGULAR_FILE_H_
#define VELL_PLATFORM_REGULAR_FILE_H_

#include <sys/types.h>

#include <cstdio>

namespace regular_file {

// How an existing file is opened.
enum class Access { kRead, kReadWrite };

// An existing regular file, as a descriptor; -1 on failure.
int Open(const char* path, Access access);

// A new empty regular file where nothing has the name, opened for reading and
// writing; -1 on failure (EEXIST when anything, a dangling link included, is
// there).
int CreateNew(const char* path);

// The same as buffered streams ("rb" or "r+b" semantics; the new file as
// "w+b" without truncating anything); nullptr on failure.
std::FILE* OpenStream(const char* path, Access access);
std::FILE* CreateNewStream(const char* path);

// Whether anything has the name: a file of any kind, or a link, even a
// dangling one.
bool Exists(const char* path);

// Names a client gives (a dictionary, an edit file, a text to write) are
// never followed through a symbolic link anywhere on their way, not only at
// their last component: each folder of the name is opened in turn without
// following a link, and the file in the last one.  A relative name is
// walked from the working folder.  errno ELOOP when a folder on the way is
// a link.

// open(2) of |path| with |flags| (O_NOFOLLOW is added) through folders
// opened without following links; -1 on failure.
int OpenWithoutLinks(const char* path, int flags, mode_t mode = 0);

// Open, CreateNew, OpenStream and CreateNewStream of a client's name, so
// walked.
int OpenNamed(const char* path, Access access);
int CreateNewNamed(const char* path);
std::FILE* OpenNamedStream(const char* path, Access access);
std::FILE* CreateNewNamedStream(const char* path);

// Whether no folder on the way to |path| is a symbolic link (the last
// component is not looked at).  False, with errno set, when one is or a
// folder cannot be looked at.
bool FoldersWithoutLinks(const char* path);

}  // namespace regular_file

#endif  // VELL_PLATFORM_REGULAR_FILE_H_
