#include "client/web/translation_cache.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <set>

#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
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
  }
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
    test_files::WriteFile(folder.Path(f.name), mb);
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
       {"0123456789ab.htm", "~qre00ff.htm", "~qrib12f.htm", "x0001.tmp", "notes.txt",
        "0123456789ab.html", "~qre00fg.htm", "y0001.tmp", "README"}) {
    test_files::WriteFile(folder.Path(name), "x");
  }
  fs::create_directory(folder.path() / "sub");
  EXPECT_EQ(4, CleanCacheDir(folder.path().string()));
  EXPECT_EQ((std::set<std::string>{"notes.txt", "0123456789ab.html", "~qre00fg.htm",
                                   "y0001.tmp", "README", "sub"}),
            Names(folder.path()));
}

TEST(TranslationCache, FreeNamesAndTouch) {
  test_files::ScratchFolder folder("cache-names");
  std::string first = MakeCacheFileName(folder.path().string(),
                                        tran_cache::kArticlePrefix, "html", 0x12345);
  EXPECT_EQ(folder.Path("~qri2345.html"), first);
  EXPECT_TRUE(IsCacheFileName("~qri2345.html"));
  test_files::WriteFile(first, "x");
  EXPECT_EQ(folder.Path("~qri2346.html"),
            MakeCacheFileName(folder.path().string(), "~qrin", "html", 0x12345));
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
