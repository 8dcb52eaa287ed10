// Files that a person or another program names to the workbench: a file on
// the command line, in a dialog or the recent-file list, or a path a program
// sends over the bus.  Every such file is read and written here, so that no
// name can make the program wait, read without end or write somewhere else.
//
// Reading
//   - opens with O_NONBLOCK and checks with fstat before anything is read:
//     a pipe, a device, a socket or a folder is refused at once;
//   - takes a file up to a size cap (kMaxBytes), refused with kTooLarge;
//   - a name from another program (Origin::kCaller) must be absolute and is
//     never followed through a symbolic link, at its end or at any folder on
//     its way; a person's own name may be a link to a regular file.
// Writing
//   - the name must be nothing yet, or a regular file (never a link, a
//     pipe, a device or a folder: these are refused, never replaced);
//   - a caller's name must be absolute, with no link among its folders;
//   - the bytes go to a new file beside the target, renamed onto it when
//     complete; an existing file keeps its permission bits.

#ifndef VELL_PLATFORM_NAMED_FILE_H_
#define VELL_PLATFORM_NAMED_FILE_H_

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace named_file {

// Who named the file.
enum class Origin {
  kUser,    // the person at the program: command line, dialogs, recent files
  kCaller,  // another program, over the bus
};

enum class Error {
  kNone = 0,
  kNotFound,     // nothing has the name (or a folder on the way is missing)
  kNotAbsolute,  // a caller's relative name
  kLink,         // a symbolic link where none is taken
  kNotRegular,   // a folder, a pipe, a device or a socket
  kTooLarge,     // over kMaxBytes
  kNoAccess,     // permission refused
  kReadFailed,
  kWriteFailed,
};

// The largest file read whole: far above any document or page a person
// translates, far below what would exhaust the program's memory.
inline constexpr int64_t kMaxBytes = int64_t{64} << 20;

// A short English name of |error| for logs and tests.
const char* ErrorName(Error error);

// Checks |path| for |origin| and opens it for reading: a blocking
// descriptor of a regular file of at most |max_bytes|, or -1 with |*error|
// set.  |*size| (when given) receives the file's size.
int OpenForReading(const char* path, Origin origin, Error* error, int64_t* size = nullptr,
                   int64_t max_bytes = kMaxBytes);
// The same as a buffered stream ("rb"); nullptr on failure.
std::FILE* OpenStreamForReading(const char* path, Origin origin, Error* error,
                                int64_t max_bytes = kMaxBytes);

// A file of the person's own folders that the program opens by itself (a
// dictionary, a word list, a rule file) with the open(2) |flags| it needs
// (O_RDONLY, O_RDWR, O_WRONLY | O_APPEND, with O_CREAT and |create_mode|):
// never blocks, a regular file only, links followed as for Origin::kUser.
// A blocking descriptor, or -1 with |*error| set.
int OpenOwnFile(const char* path, int flags, Error* error, mode_t create_mode = 0666);

// The whole file into |bytes| (emptied on failure).
Error ReadWhole(const char* path, Origin origin, std::string* bytes,
                int64_t max_bytes = kMaxBytes);

// Whether |path| may be written for |origin|: absolute when a caller names
// it, and nothing there yet or a regular file (never a link).  |*mode|
// (when given) receives the permission bits the written file takes: the
// existing file's, or 0 for a new file (then made as the umask says).
Error CheckWriteTarget(const char* path, Origin origin, mode_t* mode = nullptr);

// Writes |bytes| as the whole file at |path| through a new file renamed
// into place (CheckWriteTarget first).
Error WriteWhole(const char* path, Origin origin, std::string_view bytes);

// A new file for the bytes that will replace |target|: in the same folder,
// made with O_EXCL, with |mode| when not 0.  Its name goes to |*temporary|;
// -1 on failure.  The caller renames it onto |target| when complete
// (CommitTemporary) or removes it.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string* temporary);
// Flushes |fd| to disk, closes it and renames |temporary| onto |target|;
// removes |temporary| when anything fails.
bool CommitTemporary(int fd, const std::string& temporary, const std::string& target);

}  // namespace named_file

#endif  // VELL_PLATFORM_NAMED_FILE_H_
