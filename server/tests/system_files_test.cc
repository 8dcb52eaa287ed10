// A dictionary folder that lacks one of the engine's system files: the first
// client's Init fails with the status of the file that could not be opened,
// Error() says it again, no session stays open, and a sound folder starts
// the engine afterwards.  The semantic hierarchy ("sys.fta", "sys.ftm") is
// reported as the symbol table and the grammar are.  The server runs over
// the real engine and a copy of the built dictionary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lexicon/base/status.h"
#include "platform/tests/test_files.h"
#include "server/engine_binding.h"
#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(SystemFiles, InitReportsAMissingSystemFileAndStartsWithASoundFolder) {
  test_files::ScratchFolder scratch{"system-files"};
  EngineBinding engine;
  server_test::FakeSink sink;
  ServerOptions options;
  options.start_worker = false;
  ServerCore server(engine, sink, options);
  for (const char* file : {"sys.ft", "grammar.dat", "sys.fta", "sys.ftm"}) {
    SCOPED_TRACE(file);
    const std::string folder = scratch.Path(std::string("without-") + file);
    fs::copy(VELL_DATA_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys/" + file);
    int32_t window = 7;
    EXPECT_EQ(status::kCannotOpen, server.Init(folder.c_str(), 30000, &window));
    EXPECT_EQ(7, window);  // no client id given
    EXPECT_EQ(status::kCannotOpen, server.Error());
    EXPECT_EQ(0, server.open_sessions());
  }
  int32_t window = 0;
  ASSERT_EQ(0, server.Init(VELL_DATA_DIR, 30000, &window));
  EXPECT_EQ(1, server.open_sessions());
  EXPECT_EQ(0, server.End(window));
}

}  // namespace
