// The translation cache: a folder of translated pages, each named by the
// CRC-32 of its source page and the mask of the translation options that
// shaped it ("%08x%04x.htm"), kept under a size limit and an age limit.
//
// Only files that the cache wrote are ever deleted or taken for a
// translation: translated pages (twelve hex digits and ".htm") and the work
// files of MakeCacheFileName (a prefix beginning with '~' or the "x" of a
// swap file, four hex digits and the extension), each recorded by name in
// the folder's record (kRecordName, one name a line) when it is written.  A
// file of such a name that the cache did not record (a user's file in a
// folder named by SYSTEM/CacheDir), a link or a folder is left alone.  Work
// files are made new with O_CREAT|O_EXCL|O_NOFOLLOW, so that nothing planted
// at their names (a link leading out of the folder) is ever written through.
// Plain C++ over std::filesystem.

#ifndef VELL_CLIENT_WEB_TRANSLATION_CACHE_H_
#define VELL_CLIENT_WEB_TRANSLATION_CACHE_H_

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace tran_cache {

// Bits of the option mask, one per setting that changes a translated page.
inline constexpr uint32_t kUp = 0x01;        // MODE/Up
inline constexpr uint32_t kLong = 0x02;      // MODE/Long
inline constexpr uint32_t kMeirei = 0x04;    // MODE/Meirei
inline constexpr uint32_t kDesumasu = 0x08;  // MODE/Desumasu
inline constexpr uint32_t kNakaguro = 0x10;  // MODE/Nakaguro
inline constexpr uint32_t kLink = 0x20;      // BROWSER/Link
inline constexpr uint32_t kHeadOnly = 0x40;  // BROWSER/HeadOnly
inline constexpr uint32_t kAddOrg = 0x80;    // BROWSER/AddOrg

inline constexpr size_t kCrcBlockBytes = 1024;
inline constexpr char kPageExtension[] = ".htm";

// Prefixes of the cache's work files.
inline constexpr char kFetchedPrefix[] = "~qre";
inline constexpr char kProbePrefix[] = "~qrj";
inline constexpr char kArticlePrefix[] = "~qrin";
inline constexpr char kArticleTextPrefix[] = "~qron";

// The record of the files the cache wrote, in the cache folder.
inline constexpr char kRecordName[] = ".cache-files";
// A record larger than this is no record of ours: it is started again.
inline constexpr int64_t kMaxRecordBytes = int64_t{4} << 20;

}  // namespace tran_cache

// CRC-32/BZIP2 (polynomial 0x04C11DB7, most significant bit first, no
// reflection): the running value after |bytes|.  A computation starts at
// 0xFFFFFFFF and its result is the complement of the last running value.
uint32_t PageCrc32(uint32_t running, std::string_view bytes);

// The cache file name of |page| under |mask|: "%08x%04x.htm" of the
// complemented CRC of its bytes (read in blocks of 1024) and the mask; empty
// when the page cannot be read.
std::string MakeCacheName(const std::string& page, uint32_t mask);

// Adds |name| (a file name without folder, one of IsCacheFileName's) to
// the record of |folder|; false when it cannot.
bool RecordCacheFile(const std::string& folder, std::string_view name);
// Whether |name| is in the record of |folder| and a regular file there.
bool IsRecordedCacheFile(const std::string& folder, std::string_view name);

// The name (in |folder|) of the best other cached translation of the page
// whose exact name |wanted| is missing, or empty.  A file of the same CRC and
// another mask F is a candidate when the low 16 bits M of |cache_mask| are 0
// or some bit of M has the same value in |current| and F (bits 8-15 count as
// equal); its score is the number of bits 0-7 equal in both and clear in M.
// The highest score above 0 wins; the first one on a tie.  Only recorded
// files count.
std::string FindCachedPage(const std::string& folder, const std::string& wanted,
                           uint32_t current, uint32_t cache_mask);

// Whether |name| (a file name without folder) is one the cache writes.
bool IsCacheFileName(std::string_view name);

// Deletes the oldest recorded cache files older than |days| days while the
// recorded files not yet deleted take |limit_mb| MB or more; names whose
// files are gone, or are no regular files, leave the record; |deleted| (may be empty)
// hears of each deleted file's path.  A file younger than |days| days is
// never deleted, however large the cache.
void TrimCache(const std::string& folder, int64_t limit_mb, int64_t days, std::time_t now,
               const std::function<void(const std::string&)>& deleted);

// Deletes every recorded cache file of |folder|, and nothing else; the
// number deleted.
int CleanCacheDir(const std::string& folder);

// A new work file in |folder|, made empty (mode 0600) and recorded: the
// prefix cut to 4 characters, four hex digits counting up from the low 16
// bits of |now|, '.' and the extension cut to 4 characters; a name that
// anything has already (a file, a link, a dangling link) is passed over.
// Its path; empty when all 65536 names are taken or the folder cannot be
// written.
std::string MakeCacheFileName(const std::string& folder, std::string_view prefix,
                              std::string_view extension, std::time_t now);

// Writes |bytes| as the whole of the work file |path| that MakeCacheFileName
// made, never through a link at its name; false when it cannot.
bool WriteWorkFile(const std::string& path, std::string_view bytes);

// True when the file system of |folder| has at least |limit_mb| MB free.
bool HasFreeDiskSpace(const std::string& folder, int64_t limit_mb);

// Sets the last-write time of |path| to now; false when it cannot.
bool TouchFile(const std::string& path);

#endif  // VELL_CLIENT_WEB_TRANSLATION_CACHE_H_
