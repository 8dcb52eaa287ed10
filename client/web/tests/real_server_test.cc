// The fixture page through the translation server with the real engine and
// dictionaries (the server's core, in this process): every sentence reaches
// the server and comes back without a failure, and the markup of the page is
// intact.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "client/web/page_writer.h"
#include "client/web/tests/page_fixture.h"
#include "client/web/tests/server_core_hooks.h"
#include "platform/tests/test_files.h"

namespace {

// The pieces of a page that are markup: every tag, comment and raw region.
std::vector<std::string> Markup(const std::string& page) {
  std::vector<std::string> pieces = page_fixture::PagePieces(page);
  pieces.erase(
      std::remove_if(pieces.begin(), pieces.end(),
                     [](const std::string& p) { return p.rfind("text:", 0) == 0; }),
      pieces.end());
  return pieces;
}

TEST(RealServerPage, EverySentenceIsTranslatedAndTheMarkupKept) {
  ServerCorePageHooks server(VELL_DATA_DIR);
  ASSERT_TRUE(server.ok());
  server.Install();

  test_files::ScratchFolder folder("real-server-page");
  std::string page = test_files::ReadFile(std::filesystem::path(VELL_SOURCE_DIR) /
                                          "client/web/tests/pages/korean_english.html");
  SegmentOptions options;
  InitSegmentOptions(&options);
  std::string in = (std::filesystem::path(VELL_SOURCE_DIR) /
                    "client/web/tests/pages/korean_english.html")
                       .string();
  ASSERT_EQ(1, WritePageOutput(in.c_str(), folder.Path("out.html").c_str(), nullptr,
                               options, nullptr, nullptr, 5));
  EXPECT_EQ(0, server.failures());
  EXPECT_GE(server.sentences(), 15);
  std::string out = test_files::ReadFile(folder.Path("out.html"));
  std::string expected = page;
  for (auto [from, to] :
       {std::pair<std::string, std::string>{"charset=utf-8", "xcharsetx=utf-8"},
        {"face=\"Arial\"", "xfacex=\"Arial\""}}) {
    expected.replace(expected.find(from), from.size(), to);
  }
  // Translation may move tags within their sentence: every tag, comment and
  // raw region is there, as often as in the page.
  std::vector<std::string> want = Markup(expected);
  std::string page_only = out;
  page_only.erase(page_only.find("<meta charset=\"utf-8\">\n"), 23);
  std::vector<std::string> got = Markup(page_only);
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(want, got) << out;
  EXPECT_EQ(std::string::npos, out.find("\\[")) << out;
}

}  // namespace
