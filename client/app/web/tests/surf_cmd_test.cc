// The web translation's command target against pages served on 127.0.0.1,
// with a fake browser and page translation hooks that mark each sentence
// ("K:" before it): what is fetched, translated, cached, shown and reported.
// The twin against the real server and a real browser is
// integration/web_bus_test.cc.

#include "client/app/web/surf_cmd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "client/app/web/testing/fake_surf_host.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/web/net/fake_browser_link.h"
#include "client/web/net/net_error_texts.h"
#include "client/web/net/testing/latin_letters.h"
#include "client/web/net/testing/loopback_servers.h"
#include "client/web/page_links.h"
#include "client/web/page_writer.h"
#include "client/web/translation_cache.h"
#include "platform/tests/test_files.h"

namespace {

QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "vorn_web_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return app;
}

// Before any test's servers, which need the event dispatcher from their start.
QCoreApplication* const kApp = App();

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SurfCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(server_.listening());
    store_ = std::make_unique<SettingsStore>(
        QString::fromStdString(folder_.Path("user.ini")), QString());
    store_->WriteString(section::kSystem, "CacheDir", CacheFolder());
    settings_.set_store(store_.get());
    settings_.browser_type = 0;
    settings_.disk_free = 0;
    SetPageTranslateHooks(MarkingPageHooks(&sentences_));
    surf_ = std::make_unique<CSurfCmd>(host_, settings_, &browser_);
    surf_->ctrl_held = [this] { return ctrl_; };
    surf_->fetch_limits.timeout_ms = 1500;
  }
  void TearDown() override { SetPageTranslateHooks({}); }

  QString CacheFolder() const { return QString::fromStdString(folder_.Path("cache")); }
  QStringList CacheFiles() const {
    return QDir(CacheFolder()).entryList(QDir::Files, QDir::Name);
  }
  // The local file that the browser was last asked to show.
  QString Shown() const {
    return browser_.opened.isEmpty() ? QString()
                                     : QUrl(browser_.opened.back()).toLocalFile();
  }

  test_files::ScratchFolder folder_{"surf-cmd"};
  LoopbackHttpServer server_;
  std::unique_ptr<SettingsStore> store_;
  CAppSettings settings_;
  FakeSurfHost host_;
  FakeBrowserLink browser_;
  RecordingPresenter messages_;
  std::unique_ptr<CSurfCmd> surf_;
  int sentences_ = 0;
  bool ctrl_ = false;
};

TEST_F(SurfCmdTest, ThePageIsTranslatedCachedAndShown) {
  server_.Set("/a.html", {200, "text/html", "<p>The cat sleeps.</p>"});
  browser_.current = {server_.Url("/a.html#part"), "A"};
  EXPECT_TRUE(surf_->OnCommand(surf_command::kPage));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  ASSERT_EQ(1, browser_.opened.size());
  // The fragment goes to the browser with the translated page; a new
  // window by default (BROWSER/NewBrws).
  EXPECT_TRUE(browser_.opened[0].endsWith(".htm#part"))
      << browser_.opened[0].toStdString();
  EXPECT_TRUE(browser_.new_windows[0]);
  QString shown = Shown();
  EXPECT_EQ(CacheFolder(), QFileInfo(shown).path());
  QByteArray page = Read(shown);
  EXPECT_TRUE(page.contains("K:The cat sleeps.")) << page.constData();
  EXPECT_TRUE(page.contains("<BASE HREF=\"" + server_.Url("/a.html") + "\">"))
      << page.constData();
  // The cache holds the translation alone, named by the page and the options.
  char name[32];
  std::snprintf(name, sizeof name, "%08x%04x.htm",
                ~PageCrc32(0xFFFFFFFFu, "<p>The cat sleeps.</p>"),
                surf_->GetTranOptionMask());
  EXPECT_EQ(QStringList{name}, CacheFiles());
  EXPECT_EQ(1, sentences_);

  // Again: fetched to know the page, taken from the cache, not translated.
  EXPECT_EQ(0, surf_->TranCurrentPage(QString(), false));
  EXPECT_EQ(2, server_.Requests("/a.html"));
  EXPECT_EQ(1, sentences_);
  EXPECT_EQ(shown, Shown());

  // Ctrl held or the forced command: translated anew, the same file.
  ctrl_ = true;
  EXPECT_EQ(0, surf_->TranCurrentPage(QString(), false));
  EXPECT_EQ(2, sentences_);
  ctrl_ = false;
  surf_->OnCommand(surf_command::kPageForced);
  EXPECT_EQ(3, sentences_);
  EXPECT_EQ(QStringList{name}, CacheFiles());

  // Another mode: a second file with another mask.
  settings_.mode_up = 1;
  EXPECT_EQ(0, surf_->TranCurrentPage(QString(), false));
  EXPECT_EQ(4, sentences_);
  EXPECT_EQ(2, CacheFiles().size());
}

// Every reason a fetch can fail for is told in Korean: no Latin letter but
// those of the file or address the reason names.
TEST(FetchFailureTextTest, EveryFailureIsToldInKorean) {
  const QString file = "/home/me/cache/~qre1a2b.htm";
  struct Case {
    FetchStatus status;
    int http_status;
    named_file::Error file_error;
    QString error;
  };
  std::vector<Case> cases = {
      {FetchStatus::kBadUrl, 0, named_file::Error::kNone, {}},
      {FetchStatus::kHttpError, 404, named_file::Error::kNone, {}},
      {FetchStatus::kHttpError, 401, named_file::Error::kNone, {}},
      {FetchStatus::kHttpError, 500, named_file::Error::kNone, {}},
      {FetchStatus::kTimeout, 0, named_file::Error::kNone, {}},
      {FetchStatus::kTooLarge, 0, named_file::Error::kNone, {}},
      {FetchStatus::kRedirects, 0, named_file::Error::kNone, {}},
      {FetchStatus::kIncomplete, 0, named_file::Error::kNone, {}},
      {FetchStatus::kNetworkError, 0, named_file::Error::kNone, {}},
  };
  for (named_file::Error e :
       {named_file::Error::kNotFound, named_file::Error::kLink,
        named_file::Error::kNotRegular, named_file::Error::kNoAccess,
        named_file::Error::kReadFailed, named_file::Error::kWriteFailed}) {
    cases.push_back({FetchStatus::kFileError, 0, e, {}});
  }
  for (auto e :
       {QNetworkReply::ConnectionRefusedError, QNetworkReply::HostNotFoundError,
        QNetworkReply::SslHandshakeFailedError, QNetworkReply::ProxyNotFoundError,
        QNetworkReply::ContentNotFoundError, QNetworkReply::ProtocolUnknownError,
        QNetworkReply::UnknownServerError, QNetworkReply::UnknownNetworkError}) {
    cases.push_back(
        {FetchStatus::kNetworkError, 0, named_file::Error::kNone, NetworkErrorText(e)});
  }
  for (const Case& c : cases) {
    FetchResult result;
    result.status = c.status;
    result.http_status = c.http_status;
    result.file_error = c.file_error;
    result.file = file;
    result.error = c.error;
    const QString text = FetchFailureText(result);
    EXPECT_FALSE(text.isEmpty()) << static_cast<int>(c.status);
    EXPECT_EQ(QString(), LatinLeft(text, {file})) << text.toStdString();
  }
}

TEST_F(SurfCmdTest, FailuresTellWhyAndLeaveNothing) {
  server_.Set("/gone.html", {404, "text/html", "<h1>Not Found</h1>"});
  HttpAnswer never;
  never.never = true;
  server_.Set("/never.html", never);
  static constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01";
  server_.Set("/picture.png",
              {200, "image/png", QByteArray(kPngStart, sizeof kPngStart - 1)});
  struct Case {
    const char* path;
    int status;
    const char* message;
  } cases[] = {
      {"/gone.html", surf_status::kFetchFailed, "(응답 404)"},
      {"/never.html", surf_status::kFetchFailed, "제한 시간"},
      {"/picture.png", surf_status::kUnreadable, "번역할 수 있는 페이지가 아닙니다"},
  };
  for (const Case& c : cases) {
    messages_.boxes.clear();
    EXPECT_EQ(c.status, surf_->TranCurrentPage(server_.Url(c.path), false)) << c.path;
    ASSERT_EQ(1, messages_.boxes.size()) << c.path;
    EXPECT_TRUE(messages_.boxes[0].contains(QString::fromUtf8(c.message)))
        << messages_.boxes[0].toStdString();
    EXPECT_TRUE(messages_.boxes[0].contains(server_.Url(c.path))) << c.path;
    // Korean throughout but the address.
    EXPECT_EQ(QString(), LatinLeft(messages_.boxes[0], {server_.Url(c.path)}))
        << messages_.boxes[0].toStdString();
  }
  EXPECT_TRUE(browser_.opened.isEmpty());
  EXPECT_EQ(QStringList(), CacheFiles());

  // A browser that shows no page.
  messages_.boxes.clear();
  EXPECT_EQ(-1, surf_->TranCurrentPage(QString(), false));
  EXPECT_EQ(1, messages_.boxes.size());
  // Not enough disk: nothing fetched.
  settings_.disk_free = 1 << 30;
  EXPECT_EQ(surf_status::kNoDisk,
            surf_->TranCurrentPage(server_.Url("/gone.html"), false));
  EXPECT_EQ(1, server_.Requests("/gone.html"));
}

TEST_F(SurfCmdTest, ABrowserStartedNowShowsNoPageYet) {
  server_.Set("/a.html", {200, "text/html", "<p>A.</p>"});
  browser_.running = false;
  browser_.current = {server_.Url("/a.html"), "A"};
  EXPECT_EQ(-1, surf_->TranCurrentPage(QString(), false));
  EXPECT_TRUE(browser_.running);
  EXPECT_EQ(0, server_.Requests("/a.html"));
  // The user is told what to do next.
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[0].contains(
      QStringLiteral("브라우저에서 번역할 페이지를 연 다음 페이지 번역을 다시 선택해")))
      << messages_.boxes[0].toStdString();
  messages_.boxes.clear();
  // The next press translates the page it shows.
  EXPECT_EQ(0, surf_->TranCurrentPage(QString(), false));
  EXPECT_EQ(1, server_.Requests("/a.html"));
}

// A browser that cannot start is named, with its code; a link with nothing
// to name says the browser cannot be used.
TEST_F(SurfCmdTest, ABrowserThatCannotStartIsNamedWithItsCode) {
  browser_.running = false;
  browser_.start_succeeds = false;
  browser_.program = "/opt/no/chromium";
  browser_.code = 2;
  EXPECT_EQ(-1, surf_->TranCurrentPage(QString(), false));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_EQ(QString::fromUtf8("/opt/no/chromium가 수행되지 않았습니다. 2"),
            messages_.boxes[0]);
  messages_.boxes.clear();
  browser_.program.clear();
  EXPECT_EQ(-1, surf_->TranCurrentPage(QString(), false));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_EQ(QString::fromUtf8("브라우저를 사용할 수 없습니다."), messages_.boxes[0]);
}

// BROWSER/TimeOut (seconds) is the Chromium link's time for one request,
// 30 s when unset, held to 1 s - 1 hour; the program, the profile and the
// load limit come from their settings too.
TEST_F(SurfCmdTest, TheRequestTimeOutSettingReachesTheBrowserLink) {
  EXPECT_EQ(30000, BrowserLinkOptions(settings_).command_ms);
  struct Case {
    int seconds;
    int ms;
  } cases[] = {{7, 7000}, {0, 1000}, {999999, 3600000}};
  for (const Case& c : cases) {
    store_->WriteInt(section::kBrowser, "TimeOut", c.seconds);
    EXPECT_EQ(c.ms, BrowserLinkOptions(settings_).command_ms) << c.seconds;
  }
  settings_.ns_path = "/opt/chromium/chrome";
  settings_.load_time_out = 12;
  const ChromiumOptions options = BrowserLinkOptions(settings_);
  EXPECT_EQ("/opt/chromium/chrome", options.program);
  EXPECT_EQ(12000, options.load_ms);
  EXPECT_TRUE(options.profile_dir.endsWith("/chromium"))
      << options.profile_dir.toStdString();
  // Run as root, the browser goes without its sandbox, which would refuse
  // to start; otherwise the sandbox stays.
  EXPECT_FALSE(BrowserLinkOptions(settings_, false).extra_args.contains("--no-sandbox"));
  EXPECT_TRUE(BrowserLinkOptions(settings_, true).extra_args.contains("--no-sandbox"));
}

TEST_F(SurfCmdTest, AStoppedPageIsNeitherShownNorCached) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "<p>Sentence number " + std::to_string(i) + ".</p>\n";
  server_.Set("/long.html", {200, "text/html", QByteArray::fromStdString(text)});
  PageTranslateHooks hooks;
  hooks.translate = [this](int32_t, const char* in, int32_t* length, char* out,
                           uint8_t*) -> int32_t {
    // The user presses stop during the first sentence.
    if (++sentences_ == 1) surf_->OnCommand(surf_command::kStop);
    std::strncpy(out, in, static_cast<size_t>(*length));
    *length = static_cast<int32_t>(std::strlen(out));
    return 0;
  };
  hooks.fetch_positions = [](int32_t* length, char*, uint8_t*) -> int32_t {
    *length = 0;
    return 0;
  };
  SetPageTranslateHooks(hooks);
  EXPECT_EQ(surf_status::kStopped,
            surf_->TranCurrentPage(server_.Url("/long.html"), false));
  EXPECT_LT(sentences_, 40);
  EXPECT_TRUE(browser_.opened.isEmpty());
  EXPECT_EQ(QStringList(), CacheFiles());
  // The next request translates the whole page.
  sentences_ = 1;
  EXPECT_EQ(0, surf_->TranCurrentPage(server_.Url("/long.html"), false));
  EXPECT_EQ(1, CacheFiles().size());
}

TEST_F(SurfCmdTest, FramesAreTranslatedAndTheFramesetLeadsToThem) {
  server_.Set("/frames.html",
              {200, "text/html",
               "<html><frameset cols=\"50%,50%\"><frame src=\"left.html\">"
               "<frame src=\"sub/right.html\"></frameset></html>"});
  server_.Set("/left.html", {200, "text/html", "<p>The left side.</p>"});
  server_.Set("/sub/right.html", {200, "text/html", "<p>The right side.</p>"});
  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/frames.html"), false));
  QByteArray frameset = Read(Shown());
  std::vector<std::string> frames =
      ExtractLinksFromText(frameset.toStdString(), page_links::kFrames);
  ASSERT_EQ(2u, frames.size()) << frameset.constData();
  QByteArray left = Read(QUrl(QString::fromStdString(frames[0])).toLocalFile());
  QByteArray right = Read(QUrl(QString::fromStdString(frames[1])).toLocalFile());
  EXPECT_TRUE(left.contains("K:The left side.")) << frames[0];
  EXPECT_TRUE(right.contains("K:The right side.")) << frames[1];
  EXPECT_EQ(3, CacheFiles().size());
}

TEST_F(SurfCmdTest, AnEucKrPageKeepsItsKorean) {
  // "한국 The cat." in EUC-KR.
  server_.Set("/k.html",
              {200, "text/html; charset=euc-kr", "<p>\xc7\xd1\xb1\xb9 The cat.</p>"});
  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/k.html"), false));
  QByteArray page = Read(Shown());
  EXPECT_TRUE(page.contains("K:\xed\x95\x9c\xea\xb5\xad The cat.")) << page.constData();
}

TEST_F(SurfCmdTest, ADroppedAddressWithoutPathAsksForTheRoot) {
  server_.Set("/", {200, "text/html", "<p>Home.</p>"});
  surf_->set_dropped(QString::fromUtf8(server_.Url("")));
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDroppedUrl));
  EXPECT_EQ(1, server_.Requests("/"));
  EXPECT_TRUE(Read(Shown()).contains("K:Home."));
}

// A dropped address is decoded only where the server is asked for the same
// page either way: "%7E" becomes "~", "%2F" stays an escape.
TEST_F(SurfCmdTest, ADroppedAddressReachesTheServerAsItNamedThePage) {
  server_.Set("/~ann/a.html", {200, "text/html", "<p>Ann's page.</p>"});
  server_.Set("/docs/a%2Fb.html", {200, "text/html", "<p>One file.</p>"});
  surf_->set_dropped(QString::fromUtf8(server_.Url("/%7Eann/a.html")));
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDroppedUrl));
  EXPECT_EQ(1, server_.Requests("/~ann/a.html"));
  surf_->set_dropped(QString::fromUtf8(server_.Url("/docs/a%2Fb.html")));
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDroppedUrl));
  EXPECT_EQ(1, server_.Requests("/docs/a%2Fb.html"));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  EXPECT_TRUE(Read(Shown()).contains("K:One file."));
}

TEST_F(SurfCmdTest, DroppedTextAndNewsGoIntoTheEditor) {
  surf_->set_dropped(QStringLiteral("Hello there."));
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDroppedText));
  EXPECT_EQ("Hello there.", host_.document);
  // After the last sentence, not the caret's.
  EXPECT_EQ(QList<AutomationHost::InsertPlace>{AutomationHost::InsertPlace::kAfterLast},
            host_.places);
  EXPECT_EQ(QList<int>{surf_command::kTranslateToEnd}, host_.commands);

  LoopbackNewsServer news;
  news.Set("<n1@news.test>",
           "From: a@b.test\r\nSubject: s\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\nThe caf=C3=A9 is "
           "o=\r\npen.\r\n");
  // Without a host, the server of the settings (a port may follow it).
  store_->WriteString(section::kSystem, "NewsServer",
                      "127.0.0.1:" + QString::number(news.port()));
  surf_->set_dropped("news:n1@news.test");
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDroppedNews));
  EXPECT_EQ(QString::fromUtf8("The café is open.\n"), host_.document);
  EXPECT_EQ(2, host_.resets);
  // The article's files do not stay in the cache.
  EXPECT_EQ(QStringList(), CacheFiles());

  // Refused by the server, or no news address: a message, the editor
  // untouched.
  host_.document = "kept";
  EXPECT_FALSE(surf_->TranNewsArticle("news://127.0.0.1:" + QString::number(news.port()) +
                                      "/none@news.test"));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[0].contains("430")) << messages_.boxes[0].toStdString();
  EXPECT_EQ(QString(), LatinLeft(messages_.boxes[0],
                                 {"news://127.0.0.1:" + QString::number(news.port()) +
                                  "/none@news.test"}))
      << messages_.boxes[0].toStdString();
  EXPECT_FALSE(surf_->TranNewsArticle("http://127.0.0.1/x"));
  EXPECT_EQ("kept", host_.document);
}

// "인용 삭제" (BROWSER/RefCut) with the marks of RefStr: the quote marks
// leave a news article's lines before it reaches the editor.
TEST_F(SurfCmdTest, QuoteMarksLeaveANewsArticleWhenRefCutIsOn) {
  LoopbackNewsServer news;
  news.Set("<q1@news.test>",
           "From: a@b.test\r\nSubject: s\r\n\r\nJD> The cat sleeps.\r\n"
           ">> | Nested.\r\nMy own line.\r\n a > b is kept.\r\n");
  const QString reference =
      "news://127.0.0.1:" + QString::number(news.port()) + "/q1@news.test";
  settings_.ref_cut = 0;
  ASSERT_TRUE(surf_->TranNewsArticle(reference));
  EXPECT_TRUE(host_.document.startsWith("JD> The cat sleeps.\n"))
      << host_.document.toStdString();
  settings_.ref_cut = 1;
  settings_.ref_str = ">|";
  ASSERT_TRUE(surf_->TranNewsArticle(reference));
  EXPECT_EQ(" The cat sleeps.\n | Nested.\nMy own line.\n a > b is kept.\n",
            host_.document);
}

TEST(StripArticleQuotesTest, EachLineLosesItsLeadingMarks) {
  const struct {
    const char* text;
    const char* set;
    const char* expected;
  } cases[] = {
      {"> a\n>> b\nc", ">", " a\n b\nc"},
      {"| a\n\n> b\n", ">|", " a\n\n b\n"},
      {" > kept\nname: x", ">", " > kept\nname: x"},
      {"", ">", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, StripArticleQuotes(c.text, c.set)) << c.text;
}

TEST_F(SurfCmdTest, TheWordSelectedElsewhereGoesToTheDictionary) {
  surf_->foreground_selection = [] { return QString::fromUtf8("  “frobnicate,” he"); };
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDictionary));
  EXPECT_EQ("frobnicate he", host_.dictionary_request);
  EXPECT_EQ(QList<int>{surf_command::kDictionaryLookUp}, host_.commands);

  // Without a browser the web menu's commands do nothing.
  settings_.browser_type = 2;
  host_.commands.clear();
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDictionary));
  EXPECT_TRUE(host_.commands.isEmpty());
}

TEST_F(SurfCmdTest, TheTextSelectedElsewhereIsTranslatedInTheEditor) {
  surf_->foreground_selection = [] { return QStringLiteral("The cat sleeps."); };
  EXPECT_TRUE(surf_->OnCommand(surf_command::kSelection));
  EXPECT_EQ("The cat sleeps.", host_.document);
  EXPECT_EQ(QList<int>{surf_command::kTranslateToEnd}, host_.commands);
  // The view is in the selection state while the text goes in.
  EXPECT_EQ((QList<uint16_t>{1, 0}), host_.view_states);

  // A view that cannot start a command, or nothing selected: the editor is
  // left alone.
  struct Case {
    bool can_start;
    QString selection;
  } cases[] = {{false, "A dog barks."}, {true, "  \n"}};
  for (const Case& c : cases) {
    host_.can_start = c.can_start;
    surf_->foreground_selection = [&c] { return c.selection; };
    EXPECT_FALSE(surf_->TranslateForegroundSelection()) << c.selection.toStdString();
    EXPECT_EQ("The cat sleeps.", host_.document) << c.selection.toStdString();
  }
}

// The news reference and the selection translation keep the view still
// (state 1: the other commands are off) and the floating bar's buttons off
// from their start to their end, the article's fetch included; a busy view
// starts neither.
TEST_F(SurfCmdTest, TheNewsAndTheSelectionKeepTheViewAndTheBarStill) {
  LoopbackNewsServer news;
  news.Set("<s1@news.test>", "From: a@b.test\r\nSubject: s\r\n\r\nThe cat sleeps.\r\n");
  QList<bool> bar;
  surf_->bar_off = [&bar](bool off) { bar << off; };
  // What holds while the text goes in, after the fetch: the offer to save
  // the document comes then.
  QList<uint16_t> states_then;
  QList<bool> bar_then;
  settings_.clear_on_load = 1;
  surf_->save_modified = [&] {
    states_then = host_.view_states;
    bar_then = bar;
    return true;
  };
  surf_->foreground_selection = [] { return QStringLiteral("A dog barks."); };
  const struct {
    int command;
    QString dropped;
    const char* document;
  } cases[] = {
      {surf_command::kDroppedNews,
       "news://127.0.0.1:" + QString::number(news.port()) + "/s1@news.test",
       "The cat sleeps.\n"},
      {surf_command::kSelection, QString(), "A dog barks."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    host_.view_states.clear();
    bar.clear();
    surf_->set_dropped(c.dropped);
    EXPECT_TRUE(surf_->OnCommand(c.command));
    EXPECT_EQ(c.document, host_.document);
    EXPECT_EQ(QList<uint16_t>{1}, states_then);
    EXPECT_EQ(QList<bool>{true}, bar_then);
    EXPECT_EQ((QList<uint16_t>{1, 0}), host_.view_states);
    EXPECT_EQ((QList<bool>{true, false}), bar);
  }

  host_.view_states.clear();
  bar.clear();
  const int asked = news.commands.size();
  host_.can_start = false;
  EXPECT_TRUE(surf_->OnCommand(surf_command::kDroppedNews));
  EXPECT_EQ(asked, news.commands.size());
  EXPECT_TRUE(host_.view_states.isEmpty());
  EXPECT_TRUE(bar.isEmpty());
}

TEST_F(SurfCmdTest, APageIsTranslatedInThePageStateAndMayAskForALogin) {
  HttpAnswer staff{200, "text/html", "<p>Staff only.</p>"};
  staff.basic_login = "ann:s3cret";
  server_.Set("/staff.html", staff);
  browser_.current = {server_.Url("/staff.html"), "Staff"};
  // No one to ask: the server's refusal is the message.
  EXPECT_EQ(surf_status::kFetchFailed, surf_->TranCurrentPage(QString(), false));
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[0].contains("401")) << messages_.boxes[0].toStdString();
  EXPECT_EQ((QList<uint16_t>{3, 0}), host_.view_states);

  surf_->ask_login = [](const QString&, const QString&, QString* user,
                        QString* password) {
    *user = "ann";
    *password = "s3cret";
    return true;
  };
  EXPECT_EQ(surf_status::kDone, surf_->TranCurrentPage(QString(), false));
  EXPECT_TRUE(Read(Shown()).contains("K:Staff only."));
  EXPECT_EQ((QList<uint16_t>{3, 0, 3, 0}), host_.view_states);
}

// Hostile frame sources: a frameset from the network leads to no local
// file, whatever its frames name; its other frames are translated as ever.
TEST_F(SurfCmdTest, TheFramesOfARemotePageNeverReachLocalFiles) {
  test_files::WriteFile(folder_.Path("secret.html"), "<p>The secret words.</p>");
  QByteArray secret = "file://" + QByteArray::fromStdString(folder_.Path("secret.html"));
  const QByteArray hostile[] = {
      secret,
      "FILE://" + QByteArray::fromStdString(folder_.Path("secret.html")),
      " " + secret,
      "file://localhost" + QByteArray::fromStdString(folder_.Path("secret.html")),
      "file:///dev/zero",
      "data:text/html;base64,PHA+VGhlIGRhdGEgd29yZHMuPC9wPg==",
      "ftp://127.0.0.1/x.html",
      "javascript:parent.location='x'",
  };
  QByteArray page = "<html><frameset><frame src=\"left.html\">";
  for (const QByteArray& src : hostile) page += "<frame src=\"" + src + "\">";
  page += "</frameset></html>";
  server_.Set("/frames.html", {200, "text/html", page});
  server_.Set("/left.html", {200, "text/html", "<p>The left side.</p>"});
  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/frames.html"), false));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  EXPECT_EQ(1, server_.Requests("/left.html"));
  // The translated frameset and its one translated frame, nothing else.
  EXPECT_EQ(2, CacheFiles().size()) << CacheFiles().join(' ').toStdString();
  for (const QString& name : CacheFiles()) {
    QByteArray text = Read(QDir(CacheFolder()).filePath(name));
    EXPECT_FALSE(text.contains("secret words")) << name.toStdString();
    EXPECT_FALSE(text.contains("data words")) << name.toStdString();
  }
  // Shown from the cache, the frameset loads none of them in the browser.
  QByteArray frameset = Read(Shown());
  for (const QByteArray& src : hostile)
    EXPECT_FALSE(frameset.contains("\"" + src + "\"")) << src.constData();
  EXPECT_EQ(std::size(hostile), static_cast<size_t>(frameset.count("\"about:blank\"")))
      << frameset.constData();
}

// A local frameset the user opened has its local frames translated, read
// through the checked road (a pipe among them never holds it).
TEST_F(SurfCmdTest, TheFramesOfALocalPageMayBeLocal) {
  QDir().mkpath(QString::fromStdString(folder_.Path("site")));
  test_files::WriteFile(folder_.Path("site/left.html"), "<p>The local left side.</p>");
  ASSERT_EQ(0, ::mkfifo(folder_.Path("site/pipe.html").c_str(), 0600));
  test_files::WriteFile(folder_.Path("site/index.html"),
                        "<frameset><frame src=\"left.html\"><frame src=\"pipe.html\">"
                        "</frameset>");
  surf_->set_quiet(true);
  QString index = "file://" + QString::fromStdString(folder_.Path("site/index.html"));
  ASSERT_EQ(0, surf_->TranCurrentPage(index, false));
  QByteArray frameset = Read(Shown());
  std::vector<std::string> frames =
      ExtractLinksFromText(frameset.toStdString(), page_links::kFrames);
  ASSERT_EQ(2u, frames.size()) << frameset.constData();
  EXPECT_TRUE(Read(QUrl(QString::fromStdString(frames[0])).toLocalFile())
                  .contains("K:The local left side."))
      << frames[0];
  EXPECT_EQ("pipe.html", frames[1]);
}

// Unattended work (a scheduled run) never puts up the login dialog: the
// page fails and the work goes on.
TEST_F(SurfCmdTest, QuietWorkAsksForNoLogin) {
  HttpAnswer staff{200, "text/html", "<p>Staff only.</p>"};
  staff.basic_login = "ann:s3cret";
  server_.Set("/staff.html", staff);
  int questions = 0;
  surf_->ask_login = [&questions](const QString&, const QString&, QString* user,
                                  QString* password) {
    ++questions;
    *user = "ann";
    *password = "s3cret";
    return true;
  };
  surf_->set_quiet(true);
  PageResult quiet = surf_->FetchAndTranslatePage(server_.Url("/staff.html"), false);
  EXPECT_EQ(surf_status::kFetchFailed, quiet.status);
  EXPECT_EQ(0, questions);
  EXPECT_TRUE(messages_.boxes.isEmpty());
  surf_->set_quiet(false);
  PageResult asked = surf_->FetchAndTranslatePage(server_.Url("/staff.html"), false);
  EXPECT_EQ(surf_status::kDone, asked.status);
  EXPECT_EQ(1, questions);
}

// Links planted in the cache folder: a work file's name taken by a dangling
// link is passed over, never written through; a file of the user's named
// like a cache page is neither taken for a translation nor trimmed.
TEST_F(SurfCmdTest, TheCacheKeepsToItsOwnFiles) {
  test_files::ScratchFolder outside("surf-cmd-outside");
  std::time_t now = std::time(nullptr);
  surf_->now = [now] { return now; };
  QDir().mkpath(CacheFolder());
  for (unsigned i = 0; i < 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "~qre%04x.htm",
                  (static_cast<unsigned>(now) + i) & 0xFFFFu);
    ASSERT_EQ(0, ::symlink(outside.Path("planted" + std::to_string(i)).c_str(),
                           (CacheFolder() + "/" + name).toLocal8Bit().constData()));
  }
  server_.Set("/a.html", {200, "text/html", "<p>The cat sleeps.</p>"});
  char page_name[32];
  std::snprintf(page_name, sizeof page_name, "%08x%04x.htm",
                ~PageCrc32(0xFFFFFFFFu, "<p>The cat sleeps.</p>"),
                surf_->GetTranOptionMask());
  QString users = QDir(CacheFolder()).filePath(page_name);
  QString user_old = QDir(CacheFolder()).filePath("0123456789ab.htm");
  for (const QString& path : {users, user_old}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>The user's own page.</p>");
  }
  // Old enough to be trimmed, in a cache of no size.
  struct utimbuf old_times = {now - 100 * 86400, now - 100 * 86400};
  ASSERT_EQ(0, ::utime(user_old.toLocal8Bit().constData(), &old_times));
  settings_.tran_cache_size = 0;
  settings_.tran_cache_days = 1;
  std::vector<QString> deleted;
  surf_->cache_file_deleted = [&deleted](const QString& file) {
    deleted.push_back(file);
  };

  ASSERT_EQ(0, surf_->TranCurrentPage(server_.Url("/a.html"), false));
  EXPECT_EQ(1, sentences_);  // translated, not taken from the user's file
  EXPECT_TRUE(Read(Shown()).contains("K:The cat sleeps."));
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(QFile::exists(
        QString::fromStdString(outside.Path("planted" + std::to_string(i)))));
  EXPECT_TRUE(QFile::exists(user_old));
  EXPECT_TRUE(deleted.empty());
}

}  // namespace
