// Chromium over its DevTools pipe, headless, against pages served on
// 127.0.0.1.  Skipped where Debian's chromium is not installed.

#include "client/web/net/chromium_link.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>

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

TEST(ChromiumLink, AProgramThatIsNoBrowserDoesNotStart) {
  TestApp();
  test_files::ScratchFolder folder("chromium-none");
  ChromiumOptions options = HeadlessOptions(folder.Path("profile"));
  options.program = "/bin/true";
  options.start_ms = 3000;
  ChromiumLink link(options);
  EXPECT_FALSE(link.Start());
  EXPECT_FALSE(link.IsRunning());
  options.program = "/no/such/program";
  ChromiumLink missing(options);
  EXPECT_FALSE(missing.Start());
}

}  // namespace
