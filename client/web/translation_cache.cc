#include "client/web/translation_cache.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utime.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::time_t WriteTime(const fs::path& path, std::error_code& error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    error = std::error_code(errno, std::generic_category());
    return 0;
  }
  return info.st_mtime;
}

}  // namespace

uint32_t PageCrc32(uint32_t running, std::string_view bytes) {
  for (unsigned char byte : bytes) {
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
  while (in) {
    in.read(block, sizeof block);
    crc = PageCrc32(crc, std::string_view(block, static_cast<size_t>(in.gcount())));
  }
  if (in.bad()) return std::string();
  char name[32];
  std::snprintf(name, sizeof name, "%08x%04x%s", ~crc, mask & 0xFFFFu,
                tran_cache::kPageExtension);
  return name;
}

std::string FindCachedPage(const std::string& folder, const std::string& wanted,
                           uint32_t current, uint32_t cache_mask) {
  if (wanted.size() < 8) return std::string();
  std::string crc = wanted.substr(0, 8);
  uint32_t m = cache_mask & 0xFFFFu;
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.size() == 12 + 4 && name.compare(0, 8, crc) == 0 &&
        name.compare(12, 4, tran_cache::kPageExtension) == 0 &&
        IsHex(name.substr(8, 4)) && name != wanted) {
      names.push_back(name);
    }
  }
  // The first one on a tie: a fixed order, whatever the folder's.
  std::sort(names.begin(), names.end());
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
    fs::path path;
    uintmax_t size;
    std::time_t time;
  };
  std::error_code error;
  std::vector<CacheFile> files;
  uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) ||
        !IsCacheFileName(entry.path().filename().string())) {
      continue;
    }
    std::error_code e;
    CacheFile file{entry.path(), entry.file_size(e), WriteTime(entry.path(), e)};
    if (e) continue;
    total += file.size;
    files.push_back(file);
  }
  std::stable_sort(
      files.begin(), files.end(),
      [](const CacheFile& a, const CacheFile& b) { return a.time < b.time; });
  std::time_t cut_off = now - static_cast<std::time_t>(days) * 86400;
  uintmax_t limit = static_cast<uintmax_t>(std::max<int64_t>(limit_mb, 0)) * 1048576u;
  for (const CacheFile& file : files) {
    if (total < limit) break;
    if (file.time >= cut_off) continue;
    std::error_code e;
    if (fs::remove(file.path, e)) {
      total -= file.size;
      if (deleted) deleted(file.path.string());
    }
  }
}

int CleanCacheDir(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) &&
        IsCacheFileName(entry.path().filename().string())) {
      doomed.push_back(entry.path());
    }
  }
  int count = 0;
  for (const fs::path& path : doomed) {
    std::error_code e;
    if (fs::remove(path, e)) ++count;
  }
  return count;
}

std::string MakeCacheFileName(const std::string& folder, std::string_view prefix,
                              std::string_view extension, std::time_t now) {
  std::string head(prefix.substr(0, 4));
  std::string tail(extension.substr(0, 4));
  unsigned start = static_cast<unsigned>(now) & 0xFFFFu;
  for (unsigned i = 0; i < 0x10000u; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04x", (start + i) & 0xFFFFu);
    fs::path path = fs::path(folder) / (head + number + "." + tail);
    std::error_code error;
    if (!fs::exists(path, error) && !error) return path.string();
  }
  return std::string();
}

bool HasFreeDiskSpace(const std::string& folder, int64_t limit_mb) {
  struct statvfs info;
  if (statvfs(folder.c_str(), &info) != 0) return false;
  uint64_t free_bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  return static_cast<int64_t>(free_bytes >> 20) >= limit_mb;
}

bool TouchFile(const std::string& path) { return utime(path.c_str(), nullptr) == 0; }
