/*
 * Runs named_file::ReadWhole and WriteWhole against a scratch folder of hostile names: a pipe, a
 * folder, links to an outside file, to nothing, to /dev/zero and to the outside folder, and a
 * sparse file over the size cap. Cases compare errors through ErrorName, so a failure prints
 * names. A caller's name must be absolute and may hold no link, while a user's name may end in one
 * when reading. TearDown then checks that no case changed the outside file or folder, the pipe or
 * the links, or created anything through a dangling link or in the working folder.
 */
#include "platform/named_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using named_file::Error;
using named_file::Origin;

constexpr char kOutsideText[] = "not to be touched";

class NamedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_files::WriteFile(Outside("victim"), kOutsideText);
    test_files::WriteFile(Path("plain.txt"), "hello");
    ASSERT_EQ(0, ::mkfifo(Path("pipe").c_str(), 0600));
    fs::create_directory(Path("folder"));
    fs::create_symlink(Outside("victim"), Path("link"));
    // The target never exists, and TearDown checks that no read or write created it through this
    // link.
    fs::create_symlink(Path("nothing"), Path("dangling"));
    fs::create_symlink("/dev/zero", Path("zero"));
    // A folder link in the middle of a name, to the folder outside.
    fs::create_directory_symlink(outside_.path(), Path("outdir"));
    // A sparse file one byte over the cap: no disk is spent on it.
    test_files::WriteFile(Path("huge"), "");
    fs::resize_file(Path("huge"), static_cast<uintmax_t>(named_file::kMaxBytes) + 1);
  }
  void TearDown() override {
    EXPECT_EQ(kOutsideText, test_files::ReadFile(Outside("victim")));
    // Exactly one entry, the victim, means no write through outdir left a new or temporary file
    // outside.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(outside_.path()),
                               fs::directory_iterator()));
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_TRUE(fs::is_symlink(Path("dangling")));
    EXPECT_FALSE(fs::exists(Path("nothing")));
    // A relative name refused as kNotAbsolute must not have been created in the working folder
    // either.
    EXPECT_FALSE(fs::exists("relative.txt"));
  }

  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  std::string Outside(const std::string& name) const { return outside_.Path(name); }

  test_files::ScratchFolder scratch_{"named-file"};
  test_files::ScratchFolder outside_{"named-file-outside"};
};

struct ReadCase {
  const char* name;  // in the scratch folder unless it begins with '/' or '.'
  Origin origin;
  Error expected;
};

// Every hostile name is refused at once (a pipe or a device read would block
// or never end, and the test would not finish).
TEST_F(NamedFileTest, ReadRefusesWhatIsNoRegularFileAtOnce) {
  const ReadCase cases[] = {
      {"plain.txt", Origin::kCaller, Error::kNone},
      {"plain.txt", Origin::kUser, Error::kNone},
      {"pipe", Origin::kCaller, Error::kNotRegular},
      {"pipe", Origin::kUser, Error::kNotRegular},
      {"zero", Origin::kCaller, Error::kLink},
      {"zero", Origin::kUser, Error::kNotRegular},
      {"/dev/zero", Origin::kUser, Error::kNotRegular},
      {"/dev/null", Origin::kCaller, Error::kNotRegular},
      {"/dev/zero", Origin::kCaller, Error::kNotRegular},
      {"folder", Origin::kCaller, Error::kNotRegular},
      {"folder", Origin::kUser, Error::kNotRegular},
      {"dangling", Origin::kCaller, Error::kLink},
      {"dangling", Origin::kUser, Error::kNotFound},
      {"link", Origin::kCaller, Error::kLink},
      {"outdir/victim", Origin::kCaller, Error::kLink},
      {"nothing", Origin::kUser, Error::kNotFound},
      {"./relative.txt", Origin::kCaller, Error::kNotAbsolute},
      {"huge", Origin::kCaller, Error::kTooLarge},
      {"huge", Origin::kUser, Error::kTooLarge},
  };
  for (const ReadCase& c : cases) {
    std::string name = c.name;
    // Absolute names and the one relative name are passed as written, so "./relative.txt" reaches
    // ReadWhole still relative; every other name is put in the scratch folder.
    if (name[0] != '/' && name[0] != '.') name = Path(name);
    SCOPED_TRACE(name + (c.origin == Origin::kCaller ? " (caller)" : " (user)"));
    // Preset to "stale", so each case shows ReadWhole leaves the output empty on failure and holds
    // exactly "hello" on success.
    std::string bytes = "stale";
    EXPECT_EQ(
        named_file::ErrorName(c.expected),
        named_file::ErrorName(named_file::ReadWhole(name.c_str(), c.origin, &bytes)));
    EXPECT_EQ(c.expected == Error::kNone ? "hello" : "", bytes);
  }
  // A person's own link to a regular file reads that file.
  std::string bytes;
  // Where a caller's link gives kLink, a user's link to a regular file is followed, and the
  // outside victim is only read.
  EXPECT_EQ(Error::kNone,
            named_file::ReadWhole(Path("link").c_str(), Origin::kUser, &bytes));
  EXPECT_EQ(kOutsideText, bytes);
}

TEST_F(NamedFileTest, ReadHoldsAFileToTheCapGiven) {
  std::string bytes;
  // plain.txt holds five bytes. A cap of 4 is refused with nothing kept, and a cap of 5 reads it
  // whole, so a file exactly at the cap passes.
  EXPECT_EQ(Error::kTooLarge,
            named_file::ReadWhole(Path("plain.txt").c_str(), Origin::kUser, &bytes, 4));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(Error::kNone,
            named_file::ReadWhole(Path("plain.txt").c_str(), Origin::kUser, &bytes, 5));
  EXPECT_EQ("hello", bytes);
}

// Writing never replaces, empties or writes through anything but a regular
// file, and a caller's name must be absolute.
TEST_F(NamedFileTest, WriteRefusesEveryNameThatIsNoRegularFile) {
  // Unlike ReadWhole, writing refuses a final link even for a user's name ("link", "zero"), and a
  // missing parent folder gives kNotFound.
  const ReadCase cases[] = {
      {"pipe", Origin::kUser, Error::kNotRegular},
      {"folder", Origin::kCaller, Error::kNotRegular},
      {"link", Origin::kUser, Error::kLink},
      {"link", Origin::kCaller, Error::kLink},
      {"dangling", Origin::kCaller, Error::kLink},
      {"outdir/victim", Origin::kCaller, Error::kLink},
      {"outdir/new.txt", Origin::kCaller, Error::kLink},
      {"zero", Origin::kUser, Error::kLink},
      {"relative.txt", Origin::kCaller, Error::kNotAbsolute},
      {"no-folder/out.txt", Origin::kCaller, Error::kNotFound},
  };
  for (const ReadCase& c : cases) {
    std::string name = c.name;
    // Only names starting with "relative" stay relative here; as a caller's name it must give
    // kNotAbsolute and, per TearDown, never appear in the working folder.
    if (name[0] != '/' && name.rfind("relative", 0) != 0) name = Path(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(named_file::ErrorName(c.expected),
              named_file::ErrorName(named_file::WriteWhole(name.c_str(), c.origin, "x")));
  }
  // Nothing was left beside the targets either.
  for (const auto& entry : fs::directory_iterator(scratch_.path()))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".part-"))
        << entry.path();
}

TEST_F(NamedFileTest, WriteReplacesARegularFileKeepingItsMode) {
  const std::string out = Path("out.txt");
  // The old text is longer than "new", so reading back exactly "new" shows nothing of the old
  // content is left.
  test_files::WriteFile(out, "old text that is longer");
  ASSERT_EQ(0, ::chmod(out.c_str(), 0600));
  struct stat before;
  ASSERT_EQ(0, ::stat(out.c_str(), &before));
  EXPECT_EQ(Error::kNone, named_file::WriteWhole(out.c_str(), Origin::kCaller, "new"));
  EXPECT_EQ("new", test_files::ReadFile(out));
  struct stat after;
  ASSERT_EQ(0, ::stat(out.c_str(), &after));
  // Only the permission bits are compared: the 0600 set before the write must survive the
  // replacement.
  EXPECT_EQ(0600u, after.st_mode & 07777);
  // A new file: made, with the bytes.
  EXPECT_EQ(Error::kNone,
            named_file::WriteWhole(Path("new.txt").c_str(), Origin::kUser, ""));
  // An empty write under a user's name still makes a new, empty regular file.
  EXPECT_TRUE(fs::is_regular_file(Path("new.txt")));
  EXPECT_EQ(0u, fs::file_size(Path("new.txt")));
}

}  // namespace
