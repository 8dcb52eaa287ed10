#include "platform/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/tests/test_files.h"

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_files::WriteFile(Path("plain"), "bytes");
    test_files::WriteFile(Path("outside"), "keep me");
    ASSERT_EQ(0, ::mkfifo(Path("fifo").c_str(), 0600));
    std::filesystem::create_directory(Path("folder"));
    std::filesystem::create_symlink(Path("outside"), Path("link"));
    std::filesystem::create_symlink(Path("nowhere"), Path("dangling"));
  }
  std::string Path(const char* name) const { return scratch_.Path(name); }

  test_files::ScratchFolder scratch_{"vell-regular-file"};
};

// Each name that is no regular file of its own is refused at once, for
// reading and for update; a pipe without a writer would otherwise block.
TEST_F(RegularFileTest, RefusesWhatIsNoRegularFile) {
  const std::string names[] = {Path("fifo"),
                               Path("folder"),
                               Path("link"),
                               Path("dangling"),
                               Path("missing"),
                               "/dev/zero",
                               ""};
  for (const std::string& name : names) {
    for (auto access : {regular_file::Access::kRead, regular_file::Access::kReadWrite}) {
      int fd = regular_file::Open(name.c_str(), access);
      EXPECT_EQ(-1, fd) << name;
      if (fd >= 0) ::close(fd);
    }
    EXPECT_EQ(nullptr,
              regular_file::OpenStream(name.c_str(), regular_file::Access::kRead))
        << name;
  }
  EXPECT_EQ("keep me", test_files::ReadFile(Path("outside")));
}

TEST_F(RegularFileTest, OpensARegularFileInBlockingMode) {
  std::FILE* file =
      regular_file::OpenStream(Path("plain").c_str(), regular_file::Access::kReadWrite);
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(0, ::fcntl(::fileno(file), F_GETFL) & O_NONBLOCK);
  char bytes[6] = {};
  EXPECT_EQ(5u, std::fread(bytes, 1, 5, file));
  EXPECT_STREQ("bytes", bytes);
  std::fclose(file);
}

// A new file is made only where nothing has the name: an existing file keeps
// its bytes, and a link is neither followed nor replaced.
TEST_F(RegularFileTest, CreatesOnlyWhereNothingIsThere) {
  for (const char* taken : {"plain", "link", "dangling", "fifo", "folder"}) {
    errno = 0;
    EXPECT_EQ(-1, regular_file::CreateNew(Path(taken).c_str())) << taken;
    EXPECT_EQ(EEXIST, errno) << taken;
  }
  EXPECT_EQ("bytes", test_files::ReadFile(Path("plain")));
  EXPECT_EQ("keep me", test_files::ReadFile(Path("outside")));
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));

  std::FILE* file = regular_file::CreateNewStream(Path("new").c_str());
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(3u, std::fwrite("abc", 1, 3, file));
  std::fclose(file);
  EXPECT_EQ("abc", test_files::ReadFile(Path("new")));
}

TEST_F(RegularFileTest, ExistsSeesLinksAndPipesToo) {
  for (const char* name : {"plain", "fifo", "folder", "link", "dangling"})
    EXPECT_TRUE(regular_file::Exists(Path(name).c_str())) << name;
  EXPECT_FALSE(regular_file::Exists(Path("missing").c_str()));
  EXPECT_FALSE(regular_file::Exists(""));
}

}  // namespace

// A client's name is followed through no link on its way: a folder link in
// the middle of the name is refused (ELOOP) for reading, update, a new file
// and the check alone, while the same file by its real name opens.
TEST_F(RegularFileTest, ClientNamesAreFollowedThroughNoFolderLink) {
  namespace fs = std::filesystem;
  fs::create_directories(Path("real/inner"));
  test_files::WriteFile(Path("real/inner/dict.udc"), "bytes");
  fs::create_directory_symlink(Path("real"), Path("via"));
  fs::create_directory_symlink(Path("real/inner"), Path("real/shortcut"));
  struct Case {
    std::string path;
    bool opens;
  };
  const Case cases[] = {
      {Path("real/inner/dict.udc"), true},
      {Path("real//inner/./dict.udc"), true},
      {Path("via/inner/dict.udc"), false},
      {Path("real/shortcut/dict.udc"), false},
      {Path("real/inner/../inner/dict.udc"), true},
      {Path("link"), false},  // a link at the end, as before
  };
  for (const Case& c : cases) {
    const char* path = c.path.c_str();
    errno = 0;
    for (auto access : {regular_file::Access::kRead, regular_file::Access::kReadWrite}) {
      const int fd = regular_file::OpenNamed(path, access);
      EXPECT_EQ(c.opens, fd >= 0) << c.path;
      if (fd >= 0) ::close(fd);
    }
    if (!c.opens && c.path != Path("link")) {
      EXPECT_EQ(ELOOP, errno) << c.path;
      EXPECT_FALSE(regular_file::FoldersWithoutLinks(path)) << c.path;
      const std::string fresh = c.path.substr(0, c.path.rfind('/')) + "/fresh.udc";
      EXPECT_EQ(-1, regular_file::CreateNewNamed(fresh.c_str())) << fresh;
      EXPECT_FALSE(fs::exists(Path("real/inner/fresh.udc"))) << fresh;
    } else if (c.opens) {
      EXPECT_TRUE(regular_file::FoldersWithoutLinks(path)) << c.path;
    }
  }
  // The plain road still follows folder links: the person's own names.
  const int fd =
      regular_file::Open(Path("via/inner/dict.udc").c_str(), regular_file::Access::kRead);
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
}
