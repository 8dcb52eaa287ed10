/*
 * Creates and checks the private socket folder and converts socket paths to D-Bus addresses and
 * back. EnsurePrivateFolder checks and tightens the folder through a descriptor opened without
 * following links. IsPrivateFolder only inspects it with lstat, and PrivateSocketOf calls it on
 * the parent of a parsed path, so an address passes only while its folder does. UnixPathAddress
 * escapes bytes as %XX, which Unescape undoes.
 */
#include "platform/peer_socket.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace peer_socket {
namespace {

// A folder passes only when all six group and other bits are clear; fchmod clears just these,
// keeping the owner's bits.
constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;

// Opens the folder itself, never through a link.
int OpenFolder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Bytes an address value may hold as they are; every other byte is %XX.
bool PlainInAddress(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value with its escapes undone; false on a broken escape or a NUL.
bool Unescape(std::string_view value, std::string* out) {
  out->clear();
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '%') {
      // A '%' needs two more characters: for "a%4" (size 3) at i = 1, i + 2 = 3 is not below the
      // size, so the value is refused.
      if (i + 2 >= value.size()) return false;
      int high = HexValue(value[i + 1]);
      int low = HexValue(value[i + 2]);
      if (high < 0 || low < 0) return false;
      // For example, "%2F" gives 2 * 16 + 15 = 47, the byte '/'.
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // An escaped %00 is refused as well, since the path is later used as a C string.
    if (c == '\0') return false;
    out->push_back(c);
  }
  return true;
}

}  // namespace

bool EnsurePrivateFolder(const std::string& path) {
  // EEXIST lets an existing name through; the descriptor opened next fails for a link or a
  // non-folder, and the owner check and fchmod act on that same folder.
  if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
  int fd = OpenFolder(path);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0;
  // Saved before close so that the caller's errno comes from the failing step.
  int error = errno;
  if (ok && info.st_uid != ::geteuid()) {
    ok = false;
    error = EPERM;
  }
  if (ok && (info.st_mode & kOthersAccess) != 0 &&
      ::fchmod(fd, info.st_mode & ~kOthersAccess & 07777) != 0) {
    ok = false;
    error = errno;
  }
  ::close(fd);
  errno = error;
  return ok;
}

bool IsPrivateFolder(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & kOthersAccess) == 0;
}

int RemoveDeadSockets(const std::string& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::string path = folder + "/" + std::string(name);
    struct stat info;
    sockaddr_un address = {};
    // Skipped when the path and its NUL do not fit sun_path, since memcpy copies path.size() + 1
    // bytes.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        path.size() >= sizeof address.sun_path) {
      continue;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // With no socket to probe with, the scan stops and returns the count so far.
    if (fd < 0) break;
    // Only ECONNREFUSED, nobody listening, marks a socket dead; a successful connect or any other
    // error leaves it.
    bool dead =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    ::close(fd);
    if (dead && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

std::string UnixPathAddress(std::string_view path) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string address = "unix:path=";
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    // For example, a space (0x20) becomes "%20": byte >> 4 and byte & 15 pick two lowercase hex
    // digits.
    if (PlainInAddress(byte)) {
      address.push_back(c);
    } else {
      address.push_back('%');
      address.push_back(kHex[byte >> 4]);
      address.push_back(kHex[byte & 15]);
    }
  }
  return address;
}

std::string PrivateSocketOf(std::string_view address) {
  constexpr std::string_view kTransport = "unix:";
  if (address.substr(0, kTransport.size()) != kTransport) return {};
  std::string_view rest = address.substr(kTransport.size());
  std::string path;
  bool has_path = false;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    size_t equals = pair.find('=');
    // An empty segment, as from ",," or a trailing comma's neighbour, has no '=' and rejects the
    // address.
    if (equals == std::string_view::npos) return {};
    std::string_view key = pair.substr(0, equals);
    std::string_view value = pair.substr(equals + 1);
    // A second "path" key reaches the else branch and, not being "guid", rejects the address.
    if (key == "path" && !has_path) {
      if (!Unescape(value, &path)) return {};
      has_path = true;
    } else if (key != "guid") {
      return {};
    }
  }
  if (!has_path || path.empty() || path[0] != '/') return {};
  size_t slash = path.rfind('/');
  // For "/run/x/s", rfind gives 6 and the folder "/run/x"; for "/s", slash is 0 and the folder is
  // "/".
  std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  // A path ending in '/' names no socket and is refused.
  if (slash + 1 >= path.size() || !IsPrivateFolder(folder)) return {};
  return path;
}

}  // namespace peer_socket
