#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

// The folder that holds the last component of |path|, opened through every
// folder on the way without following a link (O_PATH); that component in
// |*leaf|.  -1 with errno set on failure (ELOOP for a link on the way).
int OpenFolderOf(const char* path, std::string* leaf) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  int dir = ::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  const char* p = path;
  for (;;) {
    while (*p == '/') ++p;
    const char* end = std::strchr(p, '/');
    const char* rest = end;
    while (rest != nullptr && *rest == '/') ++rest;
    if (end == nullptr || *rest == '\0') {
      // The last component (a name ending in '/' names a folder, which
      // the opens refuse as they would without the walk).
      leaf->assign(p, end == nullptr ? std::strlen(p) : static_cast<size_t>(end - p));
      if (leaf->empty()) *leaf = ".";
      return dir;
    }
    const std::string part(p, static_cast<size_t>(end - p));
    int next = ::openat(dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      int error = errno;
      struct stat info;
      if (error == ENOTDIR &&
          ::fstatat(dir, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(info.st_mode))
        error = ELOOP;
      ::close(dir);
      errno = error;
      return -1;
    }
    ::close(dir);
    dir = next;
    p = end;
  }
}

}  // namespace

int OpenWithoutLinks(const char* path, int flags, mode_t mode) {
  std::string leaf;
  const int dir = OpenFolderOf(path, &leaf);
  if (dir < 0) return -1;
  const int fd = ::openat(dir, leaf.c_str(), flags | O_NOFOLLOW, mode);
  const int error = errno;
  ::close(dir);
  errno = error;
  return fd;
}

bool FoldersWithoutLinks(const char* path) {
  std::string leaf;
  const int dir = OpenFolderOf(path, &leaf);
  if (dir < 0) return false;
  ::close(dir);
  return true;
}

int OpenNamed(const char* path, Access access) {
  int mode = access == Access::kRead ? O_RDONLY : O_RDWR;
  return KeepRegular(OpenWithoutLinks(path, mode | kCommonFlags));
}

int CreateNewNamed(const char* path) {
  return KeepRegular(
      OpenWithoutLinks(path, O_RDWR | O_CREAT | O_EXCL | kCommonFlags, 0666));
}

std::FILE* OpenNamedStream(const char* path, Access access) {
  return Stream(OpenNamed(path, access), access == Access::kRead ? "rb" : "r+b");
}

std::FILE* CreateNewNamedStream(const char* path) {
  return Stream(CreateNewNamed(path), "w+b");
}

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
