// Chromium over its DevTools pipe, headless, against pages served on
// 127.0.0.1.  Skipped where Debian's chromium is not installed.

#include "client/web/net/chromium_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "client/web/net/testing/loopback_servers.h"
#include "client/web/net/tests/qt_app.h"
#include "platform/tests/test_files.h"

namespace {

constexpr char kChromium[] = "/usr/bin/chromium";

ChromiumOptions HeadlessOptions(const std::string& profile) {
  ChromiumOptions options;
  options.program = kChromium;
  options.profile_dir = QString::fromStdString(profile);
  options.headless = true;
  options.extra_args = {"--no-sandbox"};
  options.load_ms = 30000;
  return options;
}

TEST(ChromiumLink, OpensAPageAndTellsItsAddressAndTitle) {
  if (!QFile::exists(kChromium)) GTEST_SKIP() << "no " << kChromium;
  TestApp();
  LoopbackHttpServer server;
  server.Set("/a.html",
             {200, "text/html",
              "<html><head><title>Page A</title></head><body>A</body></html>"});
  server.Set("/b.html",
             {200, "text/html",
              "<html><head><title>Page B</title></head><body>B</body></html>"});
  test_files::ScratchFolder folder("chromium-link");
  ChromiumLink link(HeadlessOptions(folder.Path("profile")));
  ASSERT_TRUE(link.Start()) << link.last_error().toStdString();
  EXPECT_TRUE(link.started_now());
  EXPECT_TRUE(link.IsRunning());

  ASSERT_TRUE(link.OpenUrl(server.Url("/a.html"), false))
      << link.last_error().toStdString();
  BrowserPage page;
  ASSERT_TRUE(link.CurrentPage(&page));
  EXPECT_EQ(server.Url("/a.html"), page.url.toUtf8());
  EXPECT_EQ("Page A", page.title);
  EXPECT_TRUE(link.Activate());

  // A new window becomes the current tab.
  ASSERT_TRUE(link.OpenUrl(server.Url("/b.html"), true))
      << link.last_error().toStdString();
  ASSERT_TRUE(link.CurrentPage(&page));
  EXPECT_EQ("Page B", page.title);
  QByteArray png = link.CaptureScreenshot();
  EXPECT_TRUE(png.startsWith("\x89PNG")) << png.size();

  link.Close();
  EXPECT_FALSE(link.IsRunning());
  EXPECT_FALSE(link.CurrentPage(&page));
}

// A program that is no browser does not start; the link names it with its
// code: the system's error number, or the exit status of a program that
// ended without answering.
TEST(ChromiumLink, AProgramThatIsNoBrowserDoesNotStart) {
  TestApp();
  test_files::ScratchFolder folder("chromium-none");
  ChromiumOptions options = HeadlessOptions(folder.Path("profile"));
  options.start_ms = 3000;
  struct Case {
    const char* program;
    int code;
  } cases[] = {{"/bin/true", 0}, {"/bin/false", 1}, {"/no/such/program", ENOENT}};
  for (const Case& c : cases) {
    options.program = c.program;
    ChromiumLink link(options);
    EXPECT_FALSE(link.Start()) << c.program;
    EXPECT_FALSE(link.IsRunning()) << c.program;
    EXPECT_EQ(c.program, link.failed_program());
    EXPECT_EQ(c.code, link.failure_code()) << c.program;
  }
}

// A request waits for its answer as long as the link's request time says
// (BROWSER/TimeOut), not a fixed time: a browser that answers its first
// request and no other fails the next one once that time is up.
TEST(ChromiumLink, ARequestWaitsTheRequestTime) {
  TestApp();
  test_files::ScratchFolder folder("chromium-silent");
  const std::string script = folder.Path("silent-browser");
  test_files::WriteFile(script,
                        "#!/bin/sh\n"
                        "printf '{\"id\":1,\"result\":{}}\\000' >&4\n"
                        "sleep 3\n");
  ASSERT_EQ(0, chmod(script.c_str(), 0700));
  ChromiumOptions options = HeadlessOptions(folder.Path("profile"));
  options.program = QString::fromStdString(script);
  options.command_ms = 200;
  ChromiumLink link(options);
  ASSERT_TRUE(link.Start()) << link.last_error().toStdString();
  BrowserPage page;
  EXPECT_FALSE(link.CurrentPage(&page));
  // The request time ran out while the browser still ran (it ends after 3 s,
  // which a fixed wait of 15 s would have seen).
  EXPECT_EQ("no answer to Target.getTargets", link.last_error());
  link.Close();
}

}  // namespace
