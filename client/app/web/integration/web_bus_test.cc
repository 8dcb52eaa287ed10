// Web translation as the user gets it: pages served on 127.0.0.1, the real
// vellsrv on a private session bus translating them through the page run of
// the automation, and a headless Chromium over its DevTools pipe showing the
// translated pages.  A news article from a responder on 127.0.0.1 reaches the
// editor as plain text.
//
// Run by client/app/integration/run_vorn_bus_test.sh inside
// dbus-run-session.  The browser's part is skipped where Debian's chromium is
// not installed.  VELL_WEB_SHOT names a copy of the screenshot to keep.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>

#include "client/app/automation/page_hooks.h"
#include "client/app/schedule_list_wnd.h"
#include "client/app/web/schedule_cmd.h"
#include "client/app/web/surf_cmd.h"
#include "client/app/web/testing/fake_surf_host.h"
#include "client/core/app_settings.h"
#include "client/core/server_binding.h"
#include "client/core/settings_store.h"
#include "client/core/transrv.h"
#include "client/web/net/chromium_link.h"
#include "client/web/net/testing/latin_letters.h"
#include "client/web/net/testing/loopback_servers.h"
#include "client/web/page_links.h"

namespace {

// The tests that drive the browser skip themselves when this path is missing.
constexpr char kChromium[] = "/usr/bin/chromium";

// The work folder named by VELL_TEST_WORK holds the settings file, the page cache and the browser
// profiles; the name is empty when the variable is unset.
QString Work() { return QString::fromLocal8Bit(qgetenv("VELL_TEST_WORK")); }

QString ReadText(const QString& path) {
  QFile file(path);
  // A missing or unreadable file reads as empty, so the checks on its text fail instead of the
  // test crashing.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool HasHangul(const QString& text) {
  // This is the block of Hangul syllables; a page counts as translated when it contains at least
  // one of them.
  return text.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7A3}]")));
}

// The page's text without its markup, for the failure messages.
QString Visible(const QString& page) {
  QString text = page;
  // Tags are stripped, whitespace collapsed, and the result cut to 400 characters to keep failure
  // messages short.
  return text.remove(QRegularExpression("<[^>]*>")).simplified().left(400);
}

class WebBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One server connection serves the whole suite, with a 30000 ms timeout and the dictionary
    // from VELL_DICT. Installing the hooks routes page translation through it.
    transrv_ = ConnectTransrv(QDBusConnection::sessionBus(), QString(), 30000).release();
    ASSERT_NE(nullptr, transrv_);
    ASSERT_EQ(0, transrv_->Init(qgetenv("VELL_DICT"), 30000));
    InstallPageTranslateHooks(transrv_);
  }
  static void TearDownTestSuite() {
    // The hooks are removed before the server object is deleted, so nothing is left holding its
    // pointer.
    InstallPageTranslateHooks(nullptr);
    delete transrv_;
  }

  void SetUp() override {
    ASSERT_TRUE(server_.listening());
    // Each test starts with its own settings file in the work folder, whose CacheDir is where
    // translated pages are expected to land.
    store_ = std::make_unique<SettingsStore>(Work() + "/web.ini", QString());
    store_->WriteString(section::kSystem, "CacheDir", Work() + "/page-cache");
    settings_.set_store(store_.get());
    settings_.browser_type = 0;
    settings_.disk_free = 0;
    surf_ = std::make_unique<CSurfCmd>(host_, settings_, nullptr);
    surf_->ctrl_held = [] { return false; };
    // The 3000 ms fetch limit bounds how long the /never.html case waits.
    surf_->fetch_limits.timeout_ms = 3000;

    // The index links to second.html by a relative address, which the link and schedule tests
    // follow.
    server_.Set("/index.html",
                {200, "text/html",
                 "<html><head><title>Index</title></head><body>"
                 "<h1>My Garden</h1><p>I love you. The boy reads a book.</p>"
                 "<p>She likes the small garden.</p>"
                 "<p><a href=\"second.html\">The second page</a></p></body></html>"});
    server_.Set("/second.html", {200, "text/html",
                                 "<html><head><title>Second</title></head><body>"
                                 "<p>The girl writes a letter.</p></body></html>"});
    server_.Set("/frames.html",
                {200, "text/html",
                 "<html><frameset cols=\"50%,50%\"><frame src=\"index.html\">"
                 "<frame src=\"second.html\"></frameset></html>"});
    // The fourth field is the address the 302 answer sends the fetch to.
    server_.Set("/moved.html", {302, "text/html", "", server_.Url("/second.html")});
    // "한국" and an English sentence, in EUC-KR.
    server_.Set("/korean.html", {200, "text/html; charset=euc-kr",
                                 "<p>\xc7\xd1\xb1\xb9 I love you.</p>"});
    server_.Set("/missing.html", {404, "text/html", "<h1>Not Found</h1>"});
    // This answer is never given, so fetching /never.html ends by the time limit.
    HttpAnswer never;
    never.never = true;
    server_.Set("/never.html", never);
  }

  // The server connection is shared by all tests; every other member is fresh for each test.
  static Transrv* transrv_;
  LoopbackHttpServer server_;
  std::unique_ptr<SettingsStore> store_;
  CAppSettings settings_;
  FakeSurfHost host_;
  // Failure tests read the texts of message boxes from messages_.boxes.
  RecordingPresenter messages_;
  std::unique_ptr<CSurfCmd> surf_;
};

Transrv* WebBusTest::transrv_ = nullptr;

TEST_F(WebBusTest, TheBrowsersPageComesBackInKoreanAndFromTheCache) {
  if (!QFile::exists(kChromium)) GTEST_SKIP() << "no " << kChromium;
  ChromiumOptions options;
  options.profile_dir = Work() + "/chromium-profile";
  options.headless = true;
  options.extra_args = {"--no-sandbox", "--window-size=900,700", "--lang=ko"};
  options.load_ms = 30000;
  ChromiumLink browser(options);
  // A browser that fails to start reports its last error in the failure message.
  ASSERT_TRUE(browser.Start()) << browser.last_error().toStdString();
  surf_->set_browser(&browser);
  settings_.web_new_browser = 0;

  // The user reads the English page and presses the page button.
  ASSERT_TRUE(browser.OpenUrl(server_.Url("/index.html"), false));
  // The page command works on the browser's current page, and no message box may appear.
  ASSERT_TRUE(surf_->OnCommand(surf_command::kPage));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  BrowserPage shown;
  ASSERT_TRUE(browser.CurrentPage(&shown));
  // The translation is shown from a local file, which must sit in the cache folder.
  ASSERT_TRUE(shown.url.startsWith("file://")) << shown.url.toStdString();
  QString output = QUrl(shown.url).toLocalFile();
  EXPECT_EQ(Work() + "/page-cache", QFileInfo(output).path());
  QString page = ReadText(output);
  EXPECT_TRUE(HasHangul(page)) << Visible(page).toStdString();
  // The English sentence must be gone while the link to second.html stays.
  EXPECT_FALSE(page.contains("I love you.")) << Visible(page).toStdString();
  EXPECT_TRUE(page.contains("second.html")) << Visible(page).toStdString();
  QByteArray png = browser.CaptureScreenshot();
  // The check is on the PNG signature. The screenshot is kept in the work folder, and any old copy
  // at VELL_WEB_SHOT is removed first because QFile::copy does not overwrite.
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  QFile shot(Work() + "/web-shot.png");
  ASSERT_TRUE(shot.open(QIODevice::WriteOnly));
  shot.write(png);
  shot.close();
  if (qEnvironmentVariableIsSet("VELL_WEB_SHOT")) {
    QFile::remove(qEnvironmentVariable("VELL_WEB_SHOT"));
    shot.copy(qEnvironmentVariable("VELL_WEB_SHOT"));
  }

  // Again: from the cache, the same translated file.
  PageResult again = surf_->FetchAndTranslatePage(server_.Url("/index.html"), true);
  EXPECT_EQ(surf_status::kDone, again.status);
  EXPECT_TRUE(again.cache_hit);
  EXPECT_EQ(output, again.output);

  // The user follows the link of the translated page (to the English page,
  // by its base address) and presses the button again.
  ASSERT_TRUE(browser.RunScript("document.querySelector('a').click()", true))
      << browser.last_error().toStdString();
  ASSERT_TRUE(browser.CurrentPage(&shown));
  EXPECT_EQ(server_.Url("/second.html"), shown.url.toUtf8());
  ASSERT_TRUE(surf_->OnCommand(surf_command::kPage));
  ASSERT_TRUE(browser.CurrentPage(&shown));
  QString second = ReadText(QUrl(shown.url).toLocalFile());
  EXPECT_TRUE(HasHangul(second)) << Visible(second).toStdString();
  EXPECT_FALSE(second.contains("writes a letter")) << Visible(second).toStdString();
  browser.Close();
}

TEST_F(WebBusTest, FramesRedirectsAndEucKr) {
  // After a status 0 run, a fetch with the cache allowed must hit the cache. Both frame links of
  // the frameset must then point to translated files.
  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/frames.html"), false));
  PageResult frameset = surf_->FetchAndTranslatePage(server_.Url("/frames.html"), true);
  ASSERT_TRUE(frameset.cache_hit);
  std::vector<std::string> frames;
  ASSERT_EQ(2, ExtractPageLinks(QFile::encodeName(frameset.output).toStdString(),
                                page_links::kFrames, &frames));
  for (const std::string& frame : frames) {
    QString text = ReadText(QUrl(QString::fromStdString(frame)).toLocalFile());
    EXPECT_TRUE(HasHangul(text)) << frame << ": " << Visible(text).toStdString();
  }

  // The 302 is followed to second.html and that page is translated.
  PageResult moved = surf_->FetchAndTranslatePage(server_.Url("/moved.html"), false);
  ASSERT_EQ(surf_status::kDone, moved.status);
  EXPECT_TRUE(HasHangul(ReadText(moved.output)));

  // The EUC-KR page must be decoded: its Korean stays and its English sentence is translated.
  PageResult korean = surf_->FetchAndTranslatePage(server_.Url("/korean.html"), false);
  ASSERT_EQ(surf_status::kDone, korean.status);
  QString text = ReadText(korean.output);
  EXPECT_TRUE(text.contains(QString::fromUtf8("한국"))) << Visible(text).toStdString();
  EXPECT_FALSE(text.contains("I love you.")) << Visible(text).toStdString();
}

// A frameset from the network that names the user's files: its own frame
// comes back in Korean; the local file is neither read nor loaded.
TEST_F(WebBusTest, AFramesetFromTheNetworkReachesNoLocalFile) {
  // A file outside the cache is named by a file URL in a frameset served from the network. The
  // first frame comes back translated and the second becomes about:blank. No cached file may hold
  // the secret's text in English or in Korean.
  QString secret = Work() + "/secret.html";
  {
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>The secret garden is closed.</p>");
  }
  QByteArray secret_url = QUrl::fromLocalFile(secret).toEncoded();
  server_.Set("/hostile.html",
              {200, "text/html",
               "<html><frameset cols=\"50%,50%\"><frame src=\"second.html\">"
               "<frame src=\"" +
                   secret_url + "\"></frameset></html>"});
  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/hostile.html"), false));
  PageResult frameset = surf_->FetchAndTranslatePage(server_.Url("/hostile.html"), true);
  ASSERT_TRUE(frameset.cache_hit);
  std::vector<std::string> frames;
  ASSERT_EQ(2, ExtractPageLinks(QFile::encodeName(frameset.output).toStdString(),
                                page_links::kFrames, &frames));
  QString first = ReadText(QUrl(QString::fromStdString(frames[0])).toLocalFile());
  EXPECT_TRUE(HasHangul(first)) << Visible(first).toStdString();
  EXPECT_EQ("about:blank", frames[1]);
  for (const QString& name : QDir(Work() + "/page-cache").entryList(QDir::Files)) {
    QString text = ReadText(Work() + "/page-cache/" + name);
    EXPECT_FALSE(text.contains("secret garden")) << name.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("비밀"))) << name.toStdString();
  }
}

// A page from the network whose script, once its translation is shown from
// a local file, asks for an image among the user's files (which would tell
// the page's server that the file exists): the browser refuses it, and the
// page is there in Korean.
TEST_F(WebBusTest, AScriptOfATranslatedPageLoadsNoLocalFile) {
  if (!QFile::exists(kChromium)) GTEST_SKIP() << "no " << kChromium;
  const QString image = Work() + "/private.png";
  {
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An image file is written from fixed bytes; the page's script asks for it by file URL.
    file.write(
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42"
                               "mNkYPhfDwAChwGA60e6kgAAAA"
                               "BJRU5ErkJggg=="));
  }
  server_.Set("/probe.html",
              {200, "text/html",
               "<html><head><title>Probe</title></head><body>"
               "<p>The boy reads a book.</p><script>var i = new Image();"
               "i.onload = function() { document.title = 'reached'; };"
               "i.onerror = function() { document.title = 'refused'; };"
               "i.src = '" +
                   QUrl::fromLocalFile(image).toEncoded() + "';</script></body></html>"});
  PageResult result = surf_->FetchAndTranslatePage(server_.Url("/probe.html"), false);
  ASSERT_EQ(surf_status::kDone, result.status);
  const QString page = ReadText(result.output);
  EXPECT_TRUE(HasHangul(page)) << Visible(page).toStdString();

  ChromiumOptions options;
  options.profile_dir = Work() + "/chromium-probe-profile";
  options.headless = true;
  options.extra_args = {"--no-sandbox", "--window-size=600,400"};
  options.load_ms = 30000;
  ChromiumLink browser(options);
  ASSERT_TRUE(browser.Start()) << browser.last_error().toStdString();
  ASSERT_TRUE(browser.OpenUrl(QUrl::fromLocalFile(result.output).toString(), false));
  BrowserPage shown;
  // The title is polled 50 times, 100 ms apart, so the browser gets about five seconds.
  for (int wait = 0; wait < 50; ++wait) {
    ASSERT_TRUE(browser.CurrentPage(&shown));
    if (shown.title == "reached" || shown.title == "refused") break;
    QThread::msleep(100);
  }
  // A title of reached would mean the translated page loaded a file outside the cache.
  EXPECT_EQ("refused", shown.title.toStdString());
  browser.Close();
}

// A frameset from the network: its translation names the cache folder in
// its policy, never the whole file: scheme; shown in the browser, a frame
// from the cache folder loads and a frame of the user's other files, which
// a script of the page adds, is refused.
TEST_F(WebBusTest, AFramedPageLoadsFramesFromTheCacheFolderAlone) {
  if (!QFile::exists(kChromium)) GTEST_SKIP() << "no " << kChromium;
  server_.Set(
      "/framed.html",
      {200, "text/html",
       "<html><head><title>Framed</title></head><frameset cols=\"50%,50%\">"
       "<frame src=\"second.html\"><frame src=\"index.html\"></frameset></html>"});
  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/framed.html"), false));
  PageResult framed = surf_->FetchAndTranslatePage(server_.Url("/framed.html"), true);
  ASSERT_TRUE(framed.cache_hit);
  const QString page = ReadText(framed.output);
  const QString cache = QUrl::fromLocalFile(Work() + "/page-cache/").toEncoded();
  // The expression captures the frame-src list of the page's policy, up to a semicolon or a quote.
  const QRegularExpression frame_src("frame-src ([^;\"]*)");
  const QRegularExpressionMatch sources = frame_src.match(page);
  ASSERT_TRUE(sources.hasMatch()) << page.left(300).toStdString();
  EXPECT_EQ(QStringList({"http:", "https:", "file://*" + cache.mid(7)}),
            sources.captured(1).split(' ', Qt::SkipEmptyParts));
  std::vector<std::string> frames;
  ASSERT_EQ(2, ExtractPageLinks(QFile::encodeName(framed.output).toStdString(),
                                page_links::kFrames, &frames));
  const QString frame = QString::fromStdString(frames[0]);
  // The first frame must lie inside the cache folder and be in Korean.
  ASSERT_TRUE(frame.startsWith(cache)) << frame.toStdString();
  EXPECT_TRUE(HasHangul(ReadText(QUrl(frame).toLocalFile())));
  const QString secret = Work() + "/secret-frame.html";
  {
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>The secret garden is closed.</p>");
  }

  ChromiumOptions options;
  options.profile_dir = Work() + "/chromium-frame-profile";
  options.headless = true;
  options.extra_args = {"--no-sandbox", "--window-size=600,400"};
  options.load_ms = 30000;
  ChromiumLink browser(options);
  ASSERT_TRUE(browser.Start()) << browser.last_error().toStdString();
  ASSERT_TRUE(browser.OpenUrl(QUrl::fromLocalFile(framed.output).toString(), false));
  // Each case adds one frame to the shown page and names the title it must end with.
  const struct {
    const char* what;
    QString url;
    const char* want;
  } cases[] = {
      {"the translated frame in the cache", frame, "loaded"},
      {"a file of the user's", QUrl::fromLocalFile(secret).toString(), "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A frame added as a script of the page would add it: the policy's
    // refusal is an event of the page.
    const QString script =
        QStringLiteral(
            "(function() { document.title = 'waiting';"
            "document.addEventListener('securitypolicyviolation',"
            "  function() { document.title = 'refused'; });"
            "var f = document.createElement('iframe');"
            "f.onload = function() { setTimeout(function() {"
            "  if (document.title == 'waiting') document.title = 'loaded'; }, 500); };"
            "f.src = '%1'; document.documentElement.appendChild(f); })()")
            .arg(c.url);
    ASSERT_TRUE(browser.RunScript(script, false)) << browser.last_error().toStdString();
    BrowserPage shown;
    // Each case gets about five seconds of 100 ms polls.
    for (int wait = 0; wait < 50; ++wait) {
      ASSERT_TRUE(browser.CurrentPage(&shown));
      if (shown.title == "loaded" || shown.title == "refused") break;
      QThread::msleep(100);
    }
    EXPECT_EQ(c.want, shown.title.toStdString());
  }
  browser.Close();
}

TEST_F(WebBusTest, APageBehindALoginComesBackInKorean) {
  // The page needs basic login. The callback supplies the matching name and password and counts
  // how often it is asked: exactly once.
  HttpAnswer staff{200, "text/html", "<p>The library opens at nine.</p>"};
  staff.basic_login = "ann:s3cret";
  server_.Set("/staff.html", staff);
  int asked = 0;
  surf_->ask_login = [&asked](const QString&, const QString&, QString* user,
                              QString* password) {
    ++asked;
    *user = "ann";
    *password = "s3cret";
    return true;
  };
  PageResult page = surf_->FetchAndTranslatePage(server_.Url("/staff.html"), false);
  ASSERT_EQ(surf_status::kDone, page.status);
  EXPECT_EQ(1, asked);
  QString text = ReadText(page.output);
  EXPECT_TRUE(HasHangul(text)) << Visible(text).toStdString();
  EXPECT_FALSE(text.contains("opens at nine")) << Visible(text).toStdString();
}

// The 404 and the unanswered page each fail the fetch. Each must give exactly one box that starts
// with the common text and names its reason.
TEST_F(WebBusTest, FailuresGiveTheirMessages) {
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {{"/missing.html", "(응답 404)"}, {"/never.html", "제한 시간"}};
  for (const Case& c : cases) {
    messages_.boxes.clear();
    EXPECT_EQ(surf_status::kFetchFailed,
              surf_->TranCurrentPage(server_.Url(c.path), false));
    ASSERT_EQ(1, messages_.boxes.size());
    EXPECT_TRUE(
        messages_.boxes[0].startsWith(QString::fromUtf8("페이지를 가져올 수 없습니다.")));
    EXPECT_TRUE(messages_.boxes[0].contains(QString::fromUtf8(c.reason)))
        << messages_.boxes[0].toStdString();
    // Korean throughout but the address.
    EXPECT_EQ(QString(), LatinLeft(messages_.boxes[0], {server_.Url(c.path)}))
        << messages_.boxes[0].toStdString();
  }
}

TEST_F(WebBusTest, ANewsArticleReachesTheEditorAsPlainText) {
  LoopbackNewsServer news;
  news.Set("<a1@news.test>",
           "From: writer@news.test\r\n"
           "Newsgroups: test.garden\r\n"
           "Subject: Garden\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"part\"\r\n"
           "\r\n"
           "--part\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "\r\n"
           "The boy reads a bo=\r\n"
           "ok.\r\n"
           "--part\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n"
           "AAECAwQF\r\n"
           "--part\r\n"
           "Content-Type: text/enriched\r\n"
           "\r\n"
           "<bold>She likes</bold>\r\n"
           "the small garden.\r\n"
           "--part--\r\n");
  // The NewsServer setting points the fetch at the loopback news server's port.
  store_->WriteString(section::kSystem, "NewsServer",
                      "127.0.0.1:" + QString::number(news.port()));
  surf_->set_dropped("news:a1@news.test");
  ASSERT_TRUE(surf_->OnCommand(surf_command::kDroppedNews));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  // The quoted-printable line joined, the attachment left out, the enriched
  // part's line break a blank.
  EXPECT_EQ("The boy reads a book.\nShe likes the small garden. ",
            host_.document.toStdString());
  // Exactly one command is posted, and it is the translation to the end.
  EXPECT_EQ(QList<int>{surf_command::kTranslateToEnd}, host_.commands);
}

// The user keeps the garden page on the schedule list, every day at 9:00,
// with its links one level deep: at 9:00 the page and the page it links to
// are translated into Korean in the cache, the translated page's link leads
// to the translated second page, the run is logged, and after a restart the
// list window shows the entry with its result.
TEST_F(WebBusTest, ADailyScheduleTranslatesThePageAndItsLinksIntoKorean) {
  // The clock starts at 8:00 local time on a fixed day. tm_isdst of -1 lets mktime decide daylight
  // saving.
  std::tm nine{};
  nine.tm_year = 2026 - 1900;
  nine.tm_mon = 11;
  nine.tm_mday = 14;
  nine.tm_hour = 8;
  nine.tm_isdst = -1;
  std::time_t now = std::mktime(&nine);
  // The clock returns |now| by reference, so moving |now| forward moves the schedule's clock.
  auto clock = [&now] { return now; };
  ScheduleHooks hooks;
  // The browser reports ready at once, and quiet mode keeps the run from showing boxes. The
  // settings store is registered so that the schedule's entries persist.
  hooks.browser_ready = [] { return true; };
  surf_->set_quiet(true);
  SetAppSettingsStore(store_.get());
  SetScheduleLogging(true);
  QString cache = Work() + "/page-cache";
  {
    CScheduleCmd schedule(
        *store_, cache,
        [this](const QString& url, int32_t, Reach reach) {
          return surf_->FetchAndTranslatePage(url, false, reach);
        },
        hooks, clock);
    ScheduleEntry* entry =
        schedule.AddScheduleEntry(server_.Url("/index.html"), "My Garden");
    ASSERT_NE(nullptr, entry);
    entry->kind = schedule_kind::kDaily;
    entry->day_hour = 9;
    // A depth of 1 follows the page's links one level.
    entry->depth = 1;
    FormatScheduleText(*entry);
    schedule.SaveSchedules();
    // One hour and twenty seconds after 8:00 is 9:00:20, past the daily hour, so the timer runs
    // the entry.
    now += 3600 + 20;  // 9:00:20
    schedule.OnScheduleTimer();
    EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
    ASSERT_FALSE(entry->output.isEmpty()) << entry->result.toStdString();
    EXPECT_EQ("정상 종료 12월14일(월)9시0분", entry->result.toStdString());
    QString top = ReadText(entry->output);
    EXPECT_TRUE(HasHangul(top)) << Visible(top).toStdString();
    EXPECT_FALSE(top.contains("I love you.")) << Visible(top).toStdString();
    // Level 1 holds exactly one page, the second page that the index links to.
    ASSERT_EQ(1u, schedule.level(1).size());
    QString second_file = schedule.level(1)[0]->translated;
    QString second = ReadText(second_file);
    EXPECT_TRUE(HasHangul(second)) << Visible(second).toStdString();
    EXPECT_FALSE(second.contains("writes a letter")) << Visible(second).toStdString();
    // The top page's link must point to the translated second page's file, not to the original
    // relative address.
    EXPECT_TRUE(top.contains("\"" + QUrl::fromLocalFile(second_file).toString() + "\""))
        << top.toStdString();
    EXPECT_FALSE(top.contains("\"second.html\"")) << top.toStdString();
    // The log opens with the run's start for the index and records the linked page's translation.
    QString log = ReadText(cache + "/sch.log");
    EXPECT_TRUE(log.startsWith("OnTime " + server_.Url("/index.html")))
        << log.toStdString();
    EXPECT_TRUE(log.contains("TranURLs::TranOnePage OK " + server_.Url("/second.html")))
        << log.toStdString();
    // Not again that day.
    now += 60;
    schedule.OnScheduleTimer();
    EXPECT_EQ(1, server_.Requests("/second.html"));
  }
  SetScheduleLogging(false);

  // The next start: the list and its result come back from the settings.
  SettingsStore restarted(Work() + "/web.ini", QString());
  CScheduleCmd schedule(restarted, cache, nullptr, {}, clock);
  ASSERT_EQ(1u, schedule.entries().size());
  const ScheduleEntry& entry = *schedule.entries()[0];
  EXPECT_EQ("매일 9시0분 깊이1", entry.description.toStdString());
  EXPECT_TRUE(HasHangul(ReadText(entry.output)));
  // The window's four columns show the address, the timing, the last result and the title.
  CScheduleListWnd window(schedule);
  window.resize(720, 160);
  window.show();
  QTreeWidgetItem* row = window.list()->topLevelItem(0);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(server_.Url("/index.html"), row->text(0).toUtf8());
  EXPECT_EQ("매일 9시0분 깊이1", row->text(1).toStdString());
  EXPECT_EQ("정상 종료 12월14일(월)9시0분", row->text(2).toStdString());
  EXPECT_EQ("My Garden", row->text(3).toStdString());
  QString shot = Work() + "/schedule-list.png";
  // The window is grabbed to a file, and any old copy at VELL_SCHEDULE_SHOT is removed before
  // copying.
  ASSERT_TRUE(window.grab().save(shot));
  if (qEnvironmentVariableIsSet("VELL_SCHEDULE_SHOT")) {
    QFile::remove(qEnvironmentVariable("VELL_SCHEDULE_SHOT"));
    QFile::copy(shot, qEnvironmentVariable("VELL_SCHEDULE_SHOT"));
  }
  window.hide();
  // The global store is unset because store_ dies with the fixture.
  SetAppSettingsStore(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // The schedule list window is drawn without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A QApplication exists before the tests run, because the schedule list test builds widgets.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
