/*
 * Keeps a folder of translated pages and work files, together with a record file that lists each
 * name the cache wrote; only recorded names are ever matched, trimmed or deleted. MakeCacheName
 * derives a page's name from its CRC and option mask, and FindCachedPage falls back to the best
 * recorded page with the same CRC. MakeCacheFileName creates and records a fresh work file, which
 * WriteWorkFile then fills. TrimCache and CleanCacheDir delete recorded files and rewrite the
 * record to the names that remain. RegularFile checks with lstat, and the record and work files
 * are opened with O_NOFOLLOW, so a link at those names is neither taken for a cache file nor
 * written through.
 */
#include "client/web/translation_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "platform/named_file.h"

namespace fs = std::filesystem;

namespace {

bool IsHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Absolute: the record is read as a name no link may stand at.
std::string RecordPath(const std::string& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(folder), error);
  // A folder that cannot be made absolute is used as given.
  if (error) absolute = fs::path(folder);
  return (absolute / tran_cache::kRecordName).string();
}

// The names in the record of |folder|: each a cache file's name, without
// folder.  A record that cannot be read names nothing.
std::set<std::string> ReadRecord(const std::string& folder) {
  std::set<std::string> names;
  std::string bytes;
  // Any read failure, including a record above kMaxRecordBytes, yields an empty set, as if nothing
  // had been recorded.
  if (named_file::ReadWhole(RecordPath(folder).c_str(), named_file::Origin::kCaller,
                            &bytes,
                            tran_cache::kMaxRecordBytes) != named_file::Error::kNone) {
    return names;
  }
  size_t start = 0;
  while (start < bytes.size()) {
    // A last line without '\n' still counts. Lines that fail IsCacheFileName, such as a blank
    // line, are dropped, and the set merges duplicates and sorts the names.
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string name = bytes.substr(start, end - start);
    if (IsCacheFileName(name)) names.insert(name);
    start = end + 1;
  }
  return names;
}

// Replaces the record of |folder| by |names|.
bool WriteRecord(const std::string& folder, const std::set<std::string>& names) {
  std::string bytes;
  // Names are written in the set's sorted order, each ending in '\n'.
  for (const std::string& name : names) bytes += name + "\n";
  return named_file::WriteWhole(RecordPath(folder).c_str(), named_file::Origin::kUser,
                                bytes) == named_file::Error::kNone;
}

// |name| in |folder| when it is a regular file (never a link), with its
// size and last-write time.
bool RegularFile(const std::string& folder, const std::string& name, uintmax_t* size,
                 std::time_t* time) {
  struct stat info;
  // lstat reports a link itself, so a link to a regular file is not taken for one.
  if (::lstat((fs::path(folder) / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  if (size != nullptr) *size = static_cast<uintmax_t>(info.st_size);
  if (time != nullptr) *time = info.st_mtime;
  return true;
}

}  // namespace

bool RecordCacheFile(const std::string& folder, std::string_view name) {
  if (!IsCacheFileName(name)) return false;
  // O_APPEND adds the line at the end without reading the record. O_NOFOLLOW refuses a link at the
  // record's name, and O_NONBLOCK keeps a FIFO there from blocking the open; a missing record is
  // created with mode 0600.
  int fd =
      ::open(RecordPath(folder).c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  struct stat info;
  std::string line = std::string(name) + "\n";
  // fstat on the open descriptor checks the very file about to be written, so nothing but a
  // regular file is written to; a short write fails the call.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // close runs whatever happened before it, and a failed close also fails the call.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool IsRecordedCacheFile(const std::string& folder, std::string_view name) {
  std::string wanted(name);
  // Recorded names whose files are gone, or have become links, do not count.
  return ReadRecord(folder).count(wanted) != 0 &&
         RegularFile(folder, wanted, nullptr, nullptr);
}

uint32_t PageCrc32(uint32_t running, std::string_view bytes) {
  for (unsigned char byte : bytes) {
    // Each byte enters the top of the register and is shifted out most significant bit first.
    running ^= static_cast<uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) {
      running =
          (running & 0x80000000u) != 0 ? (running << 1) ^ 0x04C11DB7u : running << 1;
    }
  }
  return running;
}

std::string MakeCacheName(const std::string& page, uint32_t mask) {
  std::ifstream in(page, std::ios::binary);
  if (!in) return std::string();
  uint32_t crc = 0xFFFFFFFFu;
  char block[tran_cache::kCrcBlockBytes];
  // The last read, short at end of file, still adds its gcount bytes. An empty page adds nothing,
  // so its CRC is ~0xFFFFFFFF = 0.
  while (in) {
    in.read(block, sizeof block);
    crc = PageCrc32(crc, std::string_view(block, static_cast<size_t>(in.gcount())));
  }
  // bad() separates a read error from the normal end of file, which sets only eof and fail.
  if (in.bad()) return std::string();
  char name[32];
  // The 8 + 4 hex digits and ".htm" make the 16-character form that IsCacheFileName accepts for
  // pages; only the low 16 bits of the mask go into the name.
  std::snprintf(name, sizeof name, "%08x%04x%s", ~crc, mask & 0xFFFFu,
                tran_cache::kPageExtension);
  return name;
}

std::string FindCachedPage(const std::string& folder, const std::string& wanted,
                           uint32_t current, uint32_t cache_mask) {
  // The first 8 characters of |wanted| are its CRC.
  if (wanted.size() < 8) return std::string();
  std::string crc = wanted.substr(0, 8);
  uint32_t m = cache_mask & 0xFFFFu;
  std::vector<std::string> names;
  // The record is in order: the first one on a tie is fixed, whatever the
  // folder's order.
  for (const std::string& name : ReadRecord(folder)) {
    // Candidates are recorded 16-character names with the same CRC, ".htm" at offset 12 and a hex
    // mask. Each must differ from |wanted| and still be a regular file.
    if (name.size() == 12 + 4 && name.compare(0, 8, crc) == 0 &&
        name.compare(12, 4, tran_cache::kPageExtension) == 0 &&
        IsHex(name.substr(8, 4)) && name != wanted &&
        RegularFile(folder, name, nullptr, nullptr)) {
      names.push_back(name);
    }
  }
  std::string best;
  int best_score = 0;
  for (const std::string& name : names) {
    uint32_t f = static_cast<uint32_t>(std::stoul(name.substr(8, 4), nullptr, 16));
    // Bits 8-15 count as equal.
    uint32_t equal = (~(current ^ f) & 0xFFu) | 0xFF00u;
    if (m != 0 && (equal & m) == 0) continue;
    int score = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if ((equal & (1u << bit)) != 0 && (m & (1u << bit)) == 0) ++score;
    }
    // The test is strictly greater, so a score of 0 never wins and a tie keeps the earlier name in
    // record order.
    if (score > best_score) {
      best_score = score;
      best = (fs::path(folder) / name).string();
    }
  }
  return best;
}

bool IsCacheFileName(std::string_view name) {
  // A translated page.
  if (name.size() == 16 && name.substr(12) == tran_cache::kPageExtension &&
      IsHex(name.substr(0, 12))) {
    return true;
  }
  // A work file: "~" prefix or the swap file's "x", four hex digits, '.',
  // an extension of one to four characters.
  size_t dot = name.rfind('.');
  // The dot must leave a stem of at least five characters (a prefix and four hex digits) and an
  // extension of 1-4 characters. Example: "~qre1a2b.htm" has its dot at 8, stem "~qre1a2b" and
  // prefix "~qre".
  if (dot == std::string_view::npos || dot < 5 || name.size() - dot - 1 > 4 ||
      name.size() - dot - 1 == 0) {
    return false;
  }
  std::string_view stem = name.substr(0, dot);
  std::string_view prefix = stem.substr(0, stem.size() - 4);
  if (!IsHex(stem.substr(stem.size() - 4))) return false;
  return prefix == "x" || (!prefix.empty() && prefix.size() <= 4 && prefix[0] == '~');
}

void TrimCache(const std::string& folder, int64_t limit_mb, int64_t days, std::time_t now,
               const std::function<void(const std::string&)>& deleted) {
  struct CacheFile {
    std::string name;
    uintmax_t size;
    std::time_t time;
  };
  std::set<std::string> recorded = ReadRecord(folder);
  std::set<std::string> kept;
  std::vector<CacheFile> files;
  // Only recorded regular files enter the total and the candidates; every other name is left out
  // of |kept| and so leaves the record.
  uintmax_t total = 0;
  for (const std::string& name : recorded) {
    CacheFile file{name, 0, 0};
    if (!RegularFile(folder, name, &file.size, &file.time)) continue;
    total += file.size;
    files.push_back(file);
    kept.insert(name);
  }
  // Sorts oldest first; stable_sort keeps the record's name order among files with the same time.
  std::stable_sort(
      files.begin(), files.end(),
      [](const CacheFile& a, const CacheFile& b) { return a.time < b.time; });
  // Example: 30 days puts the cut-off 2592000 seconds before |now|.
  std::time_t cut_off = now - static_cast<std::time_t>(days) * 86400;
  // A negative limit counts as 0, so total < limit never holds and every file older than the
  // cut-off is deleted. Example: 10 MB is 10485760 bytes.
  uintmax_t limit = static_cast<uintmax_t>(std::max<int64_t>(limit_mb, 0)) * 1048576u;
  for (const CacheFile& file : files) {
    // The limit is checked before each file, so deletion stops as soon as the total falls below
    // it.
    if (total < limit) break;
    if (file.time >= cut_off) continue;
    std::string path = (fs::path(folder) / file.name).string();
    // A failed unlink leaves the file in the total and in the record.
    if (::unlink(path.c_str()) == 0) {
      total -= file.size;
      kept.erase(file.name);
      if (deleted) deleted(path);
    }
  }
  // Names of files that are gone (or were never regular files) leave it.
  if (kept != recorded) WriteRecord(folder, kept);
}

int CleanCacheDir(const std::string& folder) {
  std::set<std::string> kept;
  int count = 0;
  // Names that are not regular files are dropped from the record without being touched; files that
  // fail to unlink stay recorded.
  for (const std::string& name : ReadRecord(folder)) {
    if (!RegularFile(folder, name, nullptr, nullptr)) continue;
    if (::unlink((fs::path(folder) / name).c_str()) == 0) {
      ++count;
    } else {
      kept.insert(name);
    }
  }
  // The record is rewritten even when nothing changed.
  WriteRecord(folder, kept);
  return count;
}

std::string MakeCacheFileName(const std::string& folder, std::string_view prefix,
                              std::string_view extension, std::time_t now) {
  // Longer prefixes and extensions are cut to four characters: kArticlePrefix "~qrin" becomes
  // "~qri".
  std::string head(prefix.substr(0, 4));
  std::string tail(extension.substr(0, 4));
  // Example: now 0x1234FFFF starts at "ffff", then wraps to "0000".
  unsigned start = static_cast<unsigned>(now) & 0xFFFFu;
  for (unsigned i = 0; i < 0x10000u; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04x", (start + i) & 0xFFFFu);
    std::string name = head + number + "." + tail;
    std::string path = (fs::path(folder) / name).string();
    // O_EXCL with O_CREAT never follows a link, dangling or not.
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a name that already exists moves the search on to the next number; any other error,
      // such as a missing or unwritable folder, ends the search.
      if (errno == EEXIST) continue;
      return std::string();
    }
    ::close(fd);
    // A name the record cannot take is removed again. An empty extension, for one, makes a name
    // that IsCacheFileName rejects, so the call yields empty.
    if (!RecordCacheFile(folder, name)) {
      ::unlink(path.c_str());
      return std::string();
    }
    return path;
  }
  return std::string();
}

bool WriteWorkFile(const std::string& path, std::string_view bytes) {
  // Without O_CREAT the file must already exist, as MakeCacheFileName leaves it. O_NOFOLLOW
  // refuses a link put in its place, and O_TRUNC empties the file first.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried; a write of 0 bytes counts as failure so the loop
    // cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool HasFreeDiskSpace(const std::string& folder, int64_t limit_mb) {
  struct statvfs info;
  if (statvfs(folder.c_str(), &info) != 0) return false;
  // f_bavail counts the blocks free to unprivileged users, in units of f_frsize; the shift rounds
  // the bytes down to whole MB.
  uint64_t free_bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  return static_cast<int64_t>(free_bytes >> 20) >= limit_mb;
}

// A null times argument sets both the access and modification times to the current time.
bool TouchFile(const std::string& path) { return utime(path.c_str(), nullptr) == 0; }
