#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace regular_file {
namespace {

constexpr int kCommonFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Keeps fd when it names a regular file, now in blocking mode; closes it
// otherwise.
int KeepRegular(int fd) {
  if (fd < 0) return -1;
  struct stat info;
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* Stream(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) {
    int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

}  // namespace

int Open(const char* path, Access access) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  int mode = access == Access::kRead ? O_RDONLY : O_RDWR;
  return KeepRegular(::open(path, mode | kCommonFlags));
}

int CreateNew(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  return KeepRegular(::open(path, O_RDWR | O_CREAT | O_EXCL | kCommonFlags, 0666));
}

std::FILE* OpenStream(const char* path, Access access) {
  return Stream(Open(path, access), access == Access::kRead ? "rb" : "r+b");
}

std::FILE* CreateNewStream(const char* path) {
  // fdopen never truncates; "w+" only sets the stream up for both ways.
  return Stream(CreateNew(path), "w+b");
}

bool Exists(const char* path) {
  struct stat info;
  return path != nullptr && path[0] != '\0' && ::lstat(path, &info) == 0;
}

}  // namespace regular_file
