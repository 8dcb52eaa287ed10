#include "client/web/translation_cache.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <set>

#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;

// The names in |folder| but the cache's record.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name != tran_cache::kRecordName) names.insert(name);
  }
  return names;
}

// Writes |bytes| as |name| in |folder| and records it as the cache's.
void WriteCacheFile(const test_files::ScratchFolder& folder, const std::string& name,
                    const std::string& bytes) {
  test_files::WriteFile(folder.Path(name), bytes);
  ASSERT_TRUE(RecordCacheFile(folder.path().string(), name)) << name;
}

void SetAge(const std::string& path, std::time_t now, std::time_t seconds) {
  struct utimbuf times = {now - seconds, now - seconds};
  ASSERT_EQ(0, utime(path.c_str(), &times));
}

TEST(TranslationCache, Crc32IsTheBzip2Check) {
  // The check value of CRC-32/BZIP2 over "123456789".
  EXPECT_EQ(0xFC891918u, ~PageCrc32(0xFFFFFFFFu, "123456789"));
  // Running over pieces gives the same as over the whole.
  EXPECT_EQ(PageCrc32(PageCrc32(0xFFFFFFFFu, "1234"), "56789"),
            PageCrc32(0xFFFFFFFFu, "123456789"));
}

TEST(TranslationCache, CacheNameOfAPage) {
  test_files::ScratchFolder folder("cache-name");
  test_files::WriteFile(folder.Path("empty.html"), "");
  EXPECT_EQ("000000000005.htm", MakeCacheName(folder.Path("empty.html"), 5));
  test_files::WriteFile(folder.Path("p.html"), "123456789");
  EXPECT_EQ("fc891918ffff.htm", MakeCacheName(folder.Path("p.html"), 0x1ffff));
  // Over several 1024-byte blocks, the same as over the bytes at once.
  std::string big(5000, 'x');
  test_files::WriteFile(folder.Path("big.html"), big);
  char want[32];
  std::snprintf(want, sizeof want, "%08x0021.htm", ~PageCrc32(0xFFFFFFFFu, big));
  EXPECT_EQ(want, MakeCacheName(folder.Path("big.html"), 0x21));
  EXPECT_EQ("", MakeCacheName(folder.Path("missing.html"), 0));
}

TEST(TranslationCache, FindCachedPageByMask) {
  test_files::ScratchFolder folder("cache-find");
  for (const char* name : {"1234abcd0003.htm", "1234abcd0021.htm", "1234abcd00ff.htm",
                           "1234abcd0003x.htm", "99999999001f.htm"}) {
    test_files::WriteFile(folder.Path(name), "x");
    RecordCacheFile(folder.path().string(), name);
  }
  // Not the cache's: a file it never recorded, and a link it did.
  test_files::WriteFile(folder.Path("1234abcd0001.htm"), "x");
  fs::create_symlink(folder.Path("1234abcd0003.htm"), folder.Path("1234abcd0020.htm"));
  RecordCacheFile(folder.path().string(), "1234abcd0020.htm");
  struct Case {
    uint32_t current;
    uint32_t cache_mask;
    const char* found;
  } cases[] = {
      // The default mask: no file scores, only the exact name would hit.
      {0x0001, 0xFFFF, ""},
      // No mask bits: the file with the most equal option bits.
      {0x0001, 0x0000, "1234abcd0003.htm"},
      {0x0021, 0x0000, "1234abcd0021.htm"},
      {0x00fe, 0x0000, "1234abcd00ff.htm"},
      // Bit 0x20 must agree: only files with Link on are candidates.
      {0x0020, 0x0020, "1234abcd0021.htm"},
  };
  for (const Case& c : cases) {
    std::string wanted = "1234abcd" + std::string("0100.htm");
    std::string found =
        FindCachedPage(folder.path().string(), wanted, c.current, c.cache_mask);
    EXPECT_EQ(c.found[0] == 0 ? "" : folder.Path(c.found), found)
        << std::hex << c.current << " " << c.cache_mask;
  }
}

TEST(TranslationCache, TrimDeletesOnlyOldCacheFilesOverTheLimit) {
  test_files::ScratchFolder folder("cache-trim");
  std::time_t now = std::time(nullptr);
  std::string mb(1048576, 'x');
  // Oldest first: two old pages, one young page, an old file of the user's.
  struct File {
    const char* name;
    std::time_t age;
  } files[] = {{"aaaaaaaa0000.htm", 10 * 86400},
               {"~qre0001.htm", 9 * 86400},
               {"notes.txt", 20 * 86400},
               {"bbbbbbbb0000.htm", 3 * 86400},
               {"cccccccc0000.htm", 3600}};
  for (const File& f : files) {
    if (std::string(f.name) == "notes.txt") {
      test_files::WriteFile(folder.Path(f.name), mb);
    } else {
      WriteCacheFile(folder, f.name, mb);
    }
    SetAge(folder.Path(f.name), now, f.age);
  }
  std::vector<std::string> told;
  // Four cache files of 1 MB, a limit of 4 MB (reached, so over): the oldest
  // goes.
  TrimCache(folder.path().string(), 4, 2, now,
            [&told](const std::string& path) { told.push_back(path); });
  EXPECT_EQ(std::vector<std::string>{folder.Path("aaaaaaaa0000.htm")}, told);
  // A limit of 1 MB with two days: the files younger than two days stay.
  TrimCache(folder.path().string(), 1, 2, now, nullptr);
  EXPECT_EQ((std::set<std::string>{"notes.txt", "cccccccc0000.htm"}),
            Names(folder.path()));
  // Everything is young within 30 days: nothing goes, however large.
  TrimCache(folder.path().string(), 0, 30, now, nullptr);
  EXPECT_EQ((std::set<std::string>{"notes.txt", "cccccccc0000.htm"}),
            Names(folder.path()));
}

TEST(TranslationCache, CleanDeletesOnlyWhatTheCacheWrote) {
  test_files::ScratchFolder folder("cache-clean");
  for (const char* name :
       {"0123456789ab.htm", "~qre00ff.htm", "~qrib12f.htm", "x0001.tmp"})
    WriteCacheFile(folder, name, "x");
  // Names the cache would write, that it did not write.
  for (const char* name : {"0123456789ac.htm", "~qre0100.htm"})
    test_files::WriteFile(folder.Path(name), "x");
  // Names it never writes: the record takes none of them.
  for (const char* name :
       {"notes.txt", "0123456789ab.html", "~qre00fg.htm", "y0001.tmp", "README"}) {
    test_files::WriteFile(folder.Path(name), "x");
    EXPECT_FALSE(RecordCacheFile(folder.path().string(), name)) << name;
  }
  EXPECT_EQ(4, CleanCacheDir(folder.path().string()));
  fs::create_directory(folder.path() / "sub");
  std::set<std::string> others = {
      "notes.txt", "0123456789ab.html", "~qre00fg.htm",    "y0001.tmp", "README",
      "sub",       "~qre0100.htm",      "0123456789ac.htm"};
  EXPECT_EQ(others, Names(folder.path()));
  EXPECT_EQ(0, CleanCacheDir(folder.path().string()));
  EXPECT_EQ(others, Names(folder.path()));
}

// A user's file of a cache file's name, and links and folders at recorded
// names, are never deleted by trimming; names whose files are gone leave the
// record.
TEST(TranslationCache, TrimDeletesNothingItDidNotRecord) {
  test_files::ScratchFolder folder("cache-trim-foreign");
  test_files::ScratchFolder outside("cache-trim-outside");
  std::time_t now = std::time(nullptr);
  std::string old = folder.path().string();
  test_files::WriteFile(folder.Path("aaaaaaaa0000.htm"), "the user's own page");
  test_files::WriteFile(folder.Path("~qre0001.htm"), "the user's own work");
  test_files::WriteFile(outside.Path("target.htm"), "kept");
  fs::create_symlink(outside.Path("target.htm"), folder.Path("bbbbbbbb0000.htm"));
  ASSERT_TRUE(RecordCacheFile(old, "bbbbbbbb0000.htm"));
  fs::create_directory(folder.path() / "cccccccc0000.htm");
  ASSERT_TRUE(RecordCacheFile(old, "cccccccc0000.htm"));
  ASSERT_TRUE(RecordCacheFile(old, "dddddddd0000.htm"));  // gone since
  WriteCacheFile(folder, "eeeeeeee0000.htm", "the cache's own");
  for (const char* name : {"aaaaaaaa0000.htm", "~qre0001.htm", "eeeeeeee0000.htm"})
    SetAge(folder.Path(name), now, 100 * 86400);
  std::vector<std::string> told;
  TrimCache(old, 0, 1, now, [&told](const std::string& path) { told.push_back(path); });
  EXPECT_EQ(std::vector<std::string>{folder.Path("eeeeeeee0000.htm")}, told);
  EXPECT_EQ((std::set<std::string>{"aaaaaaaa0000.htm", "~qre0001.htm", "bbbbbbbb0000.htm",
                                   "cccccccc0000.htm"}),
            Names(folder.path()));
  EXPECT_EQ("kept", test_files::ReadFile(outside.Path("target.htm")));
  // The record keeps nothing of what is gone or is no regular file.
  EXPECT_EQ("", test_files::ReadFile(folder.Path(tran_cache::kRecordName)));
}

// Work files are made new: a link planted at a name (dangling or not) is
// passed over, never written through.
TEST(TranslationCache, WorkFilesAreNeverOpenedThroughALink) {
  test_files::ScratchFolder folder("cache-links");
  test_files::ScratchFolder outside("cache-links-outside");
  std::string cache = folder.path().string();
  fs::create_symlink(outside.Path("planted.htm"), folder.Path("~qre1000.htm"));
  test_files::WriteFile(outside.Path("existing.htm"), "kept");
  fs::create_symlink(outside.Path("existing.htm"), folder.Path("~qre1001.htm"));
  std::string made = MakeCacheFileName(cache, tran_cache::kFetchedPrefix, "htm", 0x1000);
  EXPECT_EQ(folder.Path("~qre1002.htm"), made);
  EXPECT_TRUE(WriteWorkFile(made, "page"));
  EXPECT_EQ("page", test_files::ReadFile(made));
  // Through a link WriteWorkFile writes nothing.
  EXPECT_FALSE(WriteWorkFile(folder.Path("~qre1000.htm"), "page"));
  EXPECT_FALSE(WriteWorkFile(folder.Path("~qre1001.htm"), "page"));
  EXPECT_FALSE(fs::exists(outside.Path("planted.htm")));
  EXPECT_EQ("kept", test_files::ReadFile(outside.Path("existing.htm")));
  // The record is no link either: a planted one is refused, not followed.
  test_files::ScratchFolder other("cache-links-record");
  fs::create_symlink(outside.Path("record"), other.path() / tran_cache::kRecordName);
  EXPECT_EQ("", MakeCacheFileName(other.path().string(), "~qre", "htm", 0));
  EXPECT_FALSE(fs::exists(outside.Path("record")));
  EXPECT_TRUE(Names(other.path()).empty());
}

TEST(TranslationCache, FreeNamesAndTouch) {
  test_files::ScratchFolder folder("cache-names");
  std::string first = MakeCacheFileName(folder.path().string(),
                                        tran_cache::kArticlePrefix, "html", 0x12345);
  EXPECT_EQ(folder.Path("~qri2345.html"), first);
  EXPECT_TRUE(IsCacheFileName("~qri2345.html"));
  // Made empty and recorded: the next call takes the next name.
  EXPECT_TRUE(fs::is_regular_file(first));
  EXPECT_TRUE(IsRecordedCacheFile(folder.path().string(), "~qri2345.html"));
  EXPECT_EQ(folder.Path("~qri2346.html"),
            MakeCacheFileName(folder.path().string(), "~qrin", "html", 0x12345));
  // A folder named relative to the working folder keeps its record too.
  fs::path was = fs::current_path();
  fs::current_path(folder.path());
  std::string relative = MakeCacheFileName(".", "~qre", "htm", 0x777);
  EXPECT_TRUE(IsRecordedCacheFile(".", "~qre0777.htm")) << relative;
  fs::current_path(was);
  // The counter wraps within its four digits.
  EXPECT_EQ(folder.Path("~qre0000.htm"),
            MakeCacheFileName(folder.path().string(), "~qre", "htm", 0x10000));

  std::time_t now = std::time(nullptr);
  SetAge(first, now, 86400 * 5);
  ASSERT_TRUE(TouchFile(first));
  EXPECT_GE(fs::last_write_time(first),
            fs::file_time_type::clock::now() - std::chrono::minutes(1));
  EXPECT_FALSE(TouchFile(folder.Path("missing")));
  EXPECT_TRUE(HasFreeDiskSpace(folder.path().string(), 0));
  EXPECT_FALSE(HasFreeDiskSpace(folder.path().string(), int64_t{1} << 40));
}

}  // namespace
