/*
 * Opens, reads and writes named files while checking what each name leads to. Each open adds
 * O_NONBLOCK so that a pipe or device cannot block it. fstat then confirms a regular file within
 * the size cap, and O_NONBLOCK is cleared again. Names from the caller must be absolute and are
 * resolved without symbolic links through regular_file. Whole writes go to a fresh temporary file
 * beside the target, which is synced and renamed over it, so the target is replaced only once
 * every byte has arrived.
 */
#include "platform/named_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/regular_file.h"

namespace named_file {
namespace {

// Codes not listed fall back to the caller's |otherwise|; for example, ENOSPC during a write
// becomes kWriteFailed.
Error FromErrno(int error, Error otherwise) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Error::kNotFound;
    case ELOOP:
      return Error::kLink;
    case EACCES:
    case EPERM:
      return Error::kNoAccess;
    case EISDIR:
    case ENXIO:  // a socket, or a pipe without a writer for O_WRONLY
      return Error::kNotRegular;
    default:
      return otherwise;
  }
}

// A null name and an empty one both count as empty, and both are reported as kNotFound.
bool Empty(const char* path) { return path == nullptr || path[0] == '\0'; }

}  // namespace

const char* ErrorName(Error error) {
  switch (error) {
    case Error::kNone:
      return "none";
    case Error::kNotFound:
      return "not found";
    case Error::kNotAbsolute:
      return "not absolute";
    case Error::kLink:
      return "symbolic link";
    case Error::kNotRegular:
      return "not a regular file";
    case Error::kTooLarge:
      return "too large";
    case Error::kNoAccess:
      return "no access";
    case Error::kReadFailed:
      return "read failed";
    case Error::kWriteFailed:
      return "write failed";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// Returns a blocking descriptor, or -1 with *error set. The checks run in order: empty name,
// absolute name, open, then fstat for a regular file within max_bytes.
int OpenForReading(const char* path, Origin origin, Error* error, int64_t* size,
                   int64_t max_bytes) {
  *error = Error::kNone;
  if (Empty(path)) {
    *error = Error::kNotFound;
    return -1;
  }
  // Only names from the caller must be absolute.
  if (origin == Origin::kCaller && path[0] != '/') {
    *error = Error::kNotAbsolute;
    return -1;
  }
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // A pipe or a device opens at once with O_NONBLOCK; fstat then refuses it
  // before a byte is read.  A caller's name is followed through no link,
  // at its end or on its way.
  int fd = origin == Origin::kCaller ? regular_file::OpenWithoutLinks(path, flags)
                                     : ::open(path, flags);
  if (fd < 0) {
    *error = FromErrno(errno, Error::kReadFailed);
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    *error = Error::kReadFailed;
  } else if (!S_ISREG(info.st_mode)) {
    *error = Error::kNotRegular;
  } else if (info.st_size > max_bytes) {
    *error = Error::kTooLarge;
  }
  // One close covers all three fstat failures.
  if (*error != Error::kNone) {
    ::close(fd);
    return -1;
  }
  int status_flags = ::fcntl(fd, F_GETFL);
  // Cleared only after the checks, so that later reads block normally; if F_GETFL fails, the
  // descriptor stays non-blocking.
  if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  if (size != nullptr) *size = info.st_size;
  return fd;
}

// Neither checks that the name is absolute nor avoids links, and the caller's flags pass straight
// to open. A failing open falls back to kReadFailed for read-only flags and to kWriteFailed
// otherwise, and any fstat failure is reported as kNotRegular.
int OpenOwnFile(const char* path, int flags, Error* error, mode_t create_mode) {
  *error = Error::kNone;
  if (Empty(path)) {
    *error = Error::kNotFound;
    return -1;
  }
  int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, create_mode);
  if (fd < 0) {
    *error = FromErrno(errno, (flags & O_ACCMODE) == O_RDONLY ? Error::kReadFailed
                                                              : Error::kWriteFailed);
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = Error::kNotRegular;
    ::close(fd);
    return -1;
  }
  int status_flags = ::fcntl(fd, F_GETFL);
  if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenStreamForReading(const char* path, Origin origin, Error* error,
                                int64_t max_bytes) {
  int fd = OpenForReading(path, origin, error, nullptr, max_bytes);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor; on failure it is closed here. The size cap is
  // checked only at open, not on later stream reads.
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    *error = Error::kReadFailed;
  }
  return file;
}

Error ReadWhole(const char* path, Origin origin, std::string* bytes, int64_t max_bytes) {
  bytes->clear();
  Error error = Error::kNone;
  int64_t size = 0;
  int fd = OpenForReading(path, origin, &error, &size, max_bytes);
  if (fd < 0) return error;
  // The size is a hint: a file that grows while it is read is still held to
  // the cap.
  bytes->reserve(static_cast<size_t>(size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried rather than taken as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Error::kReadFailed;
      break;
    }
    if (n == 0) break;
    // Caps what is actually read: with max_bytes 100, a file of 80 bytes at open that grows to 120
    // fails with kTooLarge, and the bytes are cleared.
    if (static_cast<int64_t>(bytes->size()) + n > max_bytes) {
      error = Error::kTooLarge;
      break;
    }
    bytes->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (error != Error::kNone) bytes->clear();
  return error;
}

// Checks that the target is absent or a regular file that is not a link. *mode receives the
// existing file's permission bits, or 0 for a new file, so that the replacement keeps them.
Error CheckWriteTarget(const char* path, Origin origin, mode_t* mode) {
  if (mode != nullptr) *mode = 0;
  if (Empty(path)) return Error::kNotFound;
  if (origin == Origin::kCaller && path[0] != '/') return Error::kNotAbsolute;
  // The error comes from the errno left by the folder check.
  if (origin == Origin::kCaller && !regular_file::FoldersWithoutLinks(path))
    return FromErrno(errno, Error::kWriteFailed);
  struct stat info;
  if (::lstat(path, &info) != 0) {
    // Nothing there: a new file, in a folder that must exist.
    return errno == ENOENT ? Error::kNone : FromErrno(errno, Error::kWriteFailed);
  }
  // lstat does not follow links, so a link at the end is refused for either origin.
  if (S_ISLNK(info.st_mode)) return Error::kLink;
  if (!S_ISREG(info.st_mode)) return Error::kNotRegular;
  // 07777 keeps the setuid, setgid and sticky bits as well as the permissions.
  if (mode != nullptr) *mode = info.st_mode & 07777;
  return Error::kNone;
}

// Names the file target.part-<pid>-<number below 1000000>, for example "/d/x.part-42-123456".
// O_EXCL makes an existing name fail with EEXIST, which leads to another try, up to 16; any other
// error stops at once. With mode 0 the file keeps 0666 less the umask; otherwise fchmod sets the
// exact bits.
int CreateTemporaryBeside(const std::string& target, mode_t mode,
                          std::string* temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = target + ".part-" + std::to_string(::getpid()) + "-" +
                       std::to_string(random() % 1000000);
    int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (mode != 0 && ::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(name.c_str());
        return -1;
      }
      *temporary = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool CommitTemporary(int fd, const std::string& temporary, const std::string& target) {
  // fsync comes before close so the data are on disk before the rename makes them visible; close
  // runs even after a failed fsync, so the descriptor is always released.
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // On any failure the temporary is removed and the target is left untouched.
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

// Runs in order: check the target, create the temporary, write every byte, then commit. Empty
// |bytes| skip the loop and commit an empty file.
Error WriteWhole(const char* path, Origin origin, std::string_view bytes) {
  mode_t mode = 0;
  Error error = CheckWriteTarget(path, origin, &mode);
  if (error != Error::kNone) return error;
  std::string temporary;
  int fd = CreateTemporaryBeside(path, mode, &temporary);
  // Maps the errno of the last call that failed in CreateTemporaryBeside.
  if (fd < 0) return FromErrno(errno, Error::kWriteFailed);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes is also treated as failure, so the loop cannot spin.
    if (n <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return Error::kWriteFailed;
    }
    done += static_cast<size_t>(n);
  }
  return CommitTemporary(fd, temporary, path) ? Error::kNone : Error::kWriteFailed;
}

}  // namespace named_file
