// Every method that takes a path, given names a client may send to do harm:
// a pipe (which would block an open for ever), a device that never ends, a
// folder, a link to a file outside, a relative name and an overlong one.
// Each call returns an error at once (a call that blocked would never return
// and the test would not end), and nothing outside is written.  The server
// runs over the real engine and the built dictionary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/test_files.h"
#include "platform/text_encoding.h"
#include "server/engine_binding.h"
#include "server/server_core.h"
#include "server/tests/edit_file_fixture.h"
#include "server/tests/server_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOutsideText[] = "not to be written";

class HostilePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_files::WriteFile(Outside("victim"), kOutsideText);
    test_files::WriteFile(Path("other.key"),
                          kOutsideText);  // a key file of no dictionary
    ASSERT_EQ(0, ::mkfifo(Path("pipe").c_str(), 0600));
    for (const char* extension :
         {".udc", ".ldc", ".ft", ".edt", ".txt", ".key", ".dkp", ".dky"}) {
      ASSERT_EQ(0, ::mkfifo(Path("pipe" + std::string(extension)).c_str(), 0600));
      fs::create_directories(Path("folder" + std::string(extension)));
      fs::create_symlink(Outside("victim"), Path("link" + std::string(extension)));
      fs::create_symlink("/dev/zero", Path("zero" + std::string(extension)));
    }
    ASSERT_EQ(0, edit_file_fixture::Write(Path("doc"),
                                          {{0, edit_file_fixture::Record("a", "b")}}));
    ServerOptions options;
    options.start_worker = false;
    server_ = std::make_unique<ServerCore>(engine_, sink_, options);
    int32_t window = 0;
    ASSERT_EQ(0, server_->Init(VELL_DATA_DIR, 30000, &window));
    id_ = window;
  }
  void TearDown() override {
    server_.reset();
    EXPECT_EQ(kOutsideText, test_files::ReadFile(Outside("victim")));
    EXPECT_EQ(kOutsideText, test_files::ReadFile(Path("other.key")));
    // Only the victim is outside; nothing was made beside it, nor in the
    // folder the tests run in.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(outside_.path()),
                               fs::directory_iterator()));
    for (const char* name :
         {"relative.udc", "relative.key", "relative.dir", "relative.ldc", "relative.txt"})
      EXPECT_FALSE(fs::exists(name)) << name;
  }

  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  std::string Outside(const std::string& name) const { return outside_.Path(name); }

  // The hostile names of a file with |extension|: a pipe, a device (through
  // a link, as a device of that name cannot be made without privileges), a
  // folder, a link to a file outside, a relative and an overlong name.
  std::vector<std::string> Hostile(const std::string& extension) const {
    return {Path("pipe" + extension),   Path("zero" + extension),
            Path("folder" + extension), Path("link" + extension),
            "relative" + extension,     "/" + std::string(5000, 'x') + extension};
  }

  test_files::ScratchFolder scratch_{"hostile"};
  test_files::ScratchFolder outside_{"hostile-outside"};
  EngineBinding engine_;
  server_test::FakeSink sink_;
  std::unique_ptr<ServerCore> server_;
  int32_t id_ = 0;
};

TEST_F(HostilePathTest, ChgSysFtRefusesEveryHostileName) {
  std::vector<std::string> paths = Hostile(".ft");
  paths.push_back("/dev/zero");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path.substr(0, 80));
    EXPECT_LT(server_->ChgSysFt(id_, path.c_str()), 0);
  }
  // The engine's own table again.
  EXPECT_EQ(0, server_->ChgSysFt(id_, VELL_DATA_DIR "/sys/sys.ft"));
}

// The translation of |utf8| in session |id|, as UTF-8; empty on failure.
std::string TranslateIn(ServerCore& server, int32_t id, const char* utf8) {
  std::string out(4096, '\0');
  SegmentBytes segments{};
  int32_t size = static_cast<int32_t>(out.size());
  std::string source = text_encoding::Cp949(utf8);
  int32_t st = server.TranslateSimple(id, 0, source.c_str(), &size, out, segments, 0);
  EXPECT_GE(st, 0) << utf8;
  if (st < 0) return std::string();
  return text_encoding::Utf8(out.c_str());
}

// The feature symbol table serves every session: a ChgSysFt that fails, for
// whatever file, keeps the table in use, so no other client's translation
// changes, then or after the caller leaves.
TEST_F(HostilePathTest, FailedChgSysFtLeavesAnotherClientsTranslation) {
  constexpr const char* kSentences[] = {"I saw the man with a telescope.",
                                        "He cut the bread with a knife.",
                                        "The teacher went home by bus."};
  std::vector<std::string> before;
  for (const char* sentence : kSentences)
    before.push_back(TranslateIn(*server_, id_, sentence));
  test_files::WriteFile(Path("junk.ft"), std::string("\x01\x7f\x00ZZ 17\n\xff\xfe", 9));
  test_files::WriteFile(Path("names.ft"), "| names without numbers\nHUMAN\nTHING x\n");
  test_files::WriteFile(Path("empty.ft"), "");
  int32_t window = 0;
  ASSERT_EQ(0, server_->Init(VELL_DATA_DIR, 30000, &window));
  const int32_t other = window;
  for (const std::string& path : {Path("absent.ft"), Path("junk.ft"), Path("names.ft"),
                                  Path("empty.ft"), std::string("/proc/self/mem"),
                                  Path("pipe.ft"), Path("zero.ft"), Path("folder.ft")}) {
    SCOPED_TRACE(path);
    EXPECT_LT(server_->ChgSysFt(other, path.c_str()), 0);
    for (size_t i = 0; i < std::size(kSentences); ++i)
      EXPECT_EQ(before[i], TranslateIn(*server_, id_, kSentences[i])) << kSentences[i];
  }
  ASSERT_EQ(0, server_->End(other));
  for (size_t i = 0; i < std::size(kSentences); ++i)
    EXPECT_EQ(before[i], TranslateIn(*server_, id_, kSentences[i])) << kSentences[i];
}

TEST_F(HostilePathTest, GetDicKindAnswersNoDictionary) {
  for (const char* extension : {".udc", ".ldc", ".key", ".dkp"}) {
    for (const std::string& path : Hostile(extension)) {
      SCOPED_TRACE(path.substr(0, 80));
      EXPECT_EQ(0, server_->GetDicKind(id_, path.c_str()));
    }
  }
}

TEST_F(HostilePathTest, SetDictNameFailsTheRecordAndMakesNothing) {
  for (char kind : {'W', 'U', 'O', 'L'}) {
    const char* extension = kind == 'L' ? ".ldc" : ".udc";
    std::vector<std::string> paths = Hostile(extension);
    paths.push_back(Path("other"));  // "other.key" is there, "other.udc" not
    for (const std::string& path : paths) {
      SCOPED_TRACE(std::string(1, kind) + " " + path.substr(0, 80));
      std::string list = "\tS\t" + std::string(1, kind) + path;
      if (list.size() > 1020) {
        EXPECT_EQ(status::kBadArgument, server_->SetDictName(id_, list.c_str(), 0));
      } else {
        EXPECT_EQ(status::DictListFailed(1), server_->SetDictName(id_, list.c_str(), 0));
      }
    }
  }
  // A sound list still works, and a new writable dictionary is made.
  std::string list = "\tW" + Path("mine") + "\tS";
  EXPECT_EQ(0, server_->SetDictName(id_, list.c_str(), 0));
  EXPECT_TRUE(fs::exists(Path("mine.udc")));
}

TEST_F(HostilePathTest, EdtToTextRefusesEitherName) {
  test_files::WriteFile(Path("out.txt"), "kept");
  for (const std::string& path : Hostile(".edt")) {
    SCOPED_TRACE(path.substr(0, 80));
    EXPECT_EQ(status::kCannotOpen,
              server_->EdtToText(path.c_str(), Path("out.txt").c_str()));
  }
  std::vector<std::string> texts = Hostile(".txt");
  texts.push_back("/dev/zero");
  for (const std::string& path : texts) {
    SCOPED_TRACE(path.substr(0, 80));
    EXPECT_EQ(status::kCannotOpen,
              server_->EdtToText(Path("doc.edt").c_str(), path.c_str()));
  }
  EXPECT_EQ("kept", test_files::ReadFile(Path("out.txt")));
  EXPECT_EQ(0, server_->EdtToText(Path("doc.edt").c_str(), Path("out.txt").c_str()));
  EXPECT_EQ("--\na\nb\n", test_files::ReadFile(Path("out.txt")));
}

// The first Init starts the engine from the folder: a hostile folder, or one
// whose feature symbol file is a pipe, a device or a link, fails the start.
TEST_F(HostilePathTest, InitRefusesAFolderItCannotRead) {
  ASSERT_EQ(0, server_->End(id_));
  std::vector<std::string> folders = {Path("pipe"), Path("folder.udc"), "relative",
                                      "/" + std::string(5000, 'x')};
  for (const char* kind : {"pipe", "zero", "link"}) {
    std::string folder = Path(std::string("dict-") + kind);
    fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
    std::string symbols = folder + "/sys/sys.ft";
    fs::remove(symbols);
    if (std::string(kind) == "pipe") ASSERT_EQ(0, ::mkfifo(symbols.c_str(), 0600));
    if (std::string(kind) == "zero") fs::create_symlink("/dev/zero", symbols);
    if (std::string(kind) == "link") fs::create_symlink(Outside("victim"), symbols);
    folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder.substr(0, 80));
    int32_t window = 0;
    EXPECT_LT(server_->Init(folder.c_str(), 30000, &window), 0);
    EXPECT_EQ(0, server_->open_sessions());
  }
  int32_t window = 0;
  EXPECT_EQ(0, server_->Init(VELL_DATA_DIR, 30000, &window));
}

// Every file the engine opens from the folder, each in turn made a pipe, a
// link to a device that never ends, a folder, a dangling link or junk bytes:
// the first Init fails at once (a pipe or a device would have held the
// server for every client), and a sound folder starts again afterwards.
TEST_F(HostilePathTest, InitRefusesHostileFilesOfTheFolder) {
  ASSERT_EQ(0, server_->End(id_));
  std::string junk;
  for (int i = 0; i < 10240; ++i)
    junk.push_back(static_cast<char>((i * 7919 + 13) % 251));
  int made = 0;
  // (The record file, sys.Dbs, is read record by record, each checked as it
  // is read; its own test is the look-up's.)
  for (const char* file :
       {"sys.ft", "sys.fta", "sys.ftm", "sys.dky", "sys.dkp", "grammar.dat"}) {
    for (const char* kind : {"pipe", "zero", "folder", "dangling", "junk"}) {
      SCOPED_TRACE(std::string(file) + " " + kind);
      std::string folder = Path("init-" + std::to_string(made++));
      fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
      std::string name = folder + "/sys/" + file;
      fs::remove(name);
      const std::string k = kind;
      if (k == "pipe") ASSERT_EQ(0, ::mkfifo(name.c_str(), 0600));
      if (k == "zero") fs::create_symlink("/dev/zero", name);
      if (k == "folder") fs::create_directory(name);
      if (k == "dangling") fs::create_symlink(folder + "/nothing-here", name);
      if (k == "junk") test_files::WriteFile(name, junk);
      int32_t window = 0;
      if (server_->Init(folder.c_str(), 30000, &window) >= 0) {
        ADD_FAILURE() << "the start took the folder";
        server_->End(window);
      }
      EXPECT_EQ(0, server_->open_sessions());
      fs::remove_all(folder);
    }
  }
  int32_t window = 0;
  ASSERT_EQ(0, server_->Init(VELL_DATA_DIR, 30000, &window));
  EXPECT_FALSE(TranslateIn(*server_, window, "I love you.").empty());
}

// A key file damaged in place (its size and index kept) fails the start,
// rather than every look-up of every client afterwards.
TEST_F(HostilePathTest, InitRefusesADamagedKeyFile) {
  ASSERT_EQ(0, server_->End(id_));
  const std::string original = test_files::ReadFile(VELL_DATA_DIR "/sys/sys.dky");
  ASSERT_GT(original.size(), 4096u);
  struct Damage {
    const char* what;
    size_t at;
    size_t bytes;
  };
  const Damage damages[] = {{"first entry", 8, 16},
                            {"middle", original.size() / 2, 64},
                            {"last bytes", original.size() - 6, 6}};
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::string folder = Path(std::string("damaged-") + damage.what);
    fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
    std::string bytes = original;
    for (size_t i = 0; i < damage.bytes; ++i) bytes[damage.at + i] = '\xff';
    fs::remove(folder + "/sys/sys.dky");
    test_files::WriteFile(folder + "/sys/sys.dky", bytes);
    int32_t window = 0;
    EXPECT_LT(server_->Init(folder.c_str(), 30000, &window), 0);
    EXPECT_EQ(0, server_->open_sessions());
  }
}

// The substitution table of the folder is optional: one that is a pipe, a
// device or a link is passed over, and the start neither waits nor reads
// without end.
TEST_F(HostilePathTest, InitPassesOverASubstitutionTableItCannotRead) {
  ASSERT_EQ(0, server_->End(id_));
  for (const char* kind : {"pipe", "zero", "link"}) {
    SCOPED_TRACE(kind);
    std::string folder = Path(std::string("table-") + kind);
    fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
    std::string table = folder + "/sys/chdb.tbl";
    fs::remove(table);
    if (std::string(kind) == "pipe") ASSERT_EQ(0, ::mkfifo(table.c_str(), 0600));
    if (std::string(kind) == "zero") fs::create_symlink("/dev/zero", table);
    if (std::string(kind) == "link") fs::create_symlink(Outside("victim"), table);
    int32_t window = 0;
    ASSERT_EQ(0, server_->Init(folder.c_str(), 30000, &window));
    EXPECT_EQ(0, server_->End(window));
  }
}

}  // namespace
