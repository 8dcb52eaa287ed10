#include "client/web/net/page_fetch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <utility>
#include <vector>

#include "client/web/net/testing/loopback_servers.h"
#include "client/web/net/tests/qt_app.h"
#include "platform/tests/test_files.h"

namespace {

QByteArray Read(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class PageFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ASSERT_TRUE(server_.listening());
    server_.Set("/page.html", {200, "text/html; charset=EUC-KR", "<p>Hello.</p>"});
    server_.Set("/moved", {302, "text/html", "", server_.Url("/page.html")});
    server_.Set("/moved-twice", {301, "text/html", "", server_.Url("/moved")});
    server_.Set("/gone", {404, "text/html", "<h1>404</h1>"});
    server_.Set("/error", {500, "text/html", "<h1>500</h1>"});
    server_.Set("/big", {200, "text/html", QByteArray(5000, 'x')});
    HttpAnswer never;
    never.never = true;
    server_.Set("/never", never);
    HttpAnswer staff{200, "text/html", "<p>Staff only.</p>"};
    staff.basic_login = "ann:s3cret";
    server_.Set("/staff", staff);
  }

  LoopbackHttpServer server_;
  test_files::ScratchFolder folder_{"page-fetch"};
};

TEST_F(PageFetchTest, FetchesThePageAndItsCharset) {
  std::string out = folder_.Path("out.html");
  FetchResult r = FetchPage(server_.Url("/page.html"), QString::fromStdString(out), {});
  ASSERT_EQ(FetchStatus::kOk, r.status) << r.error.toStdString();
  EXPECT_EQ(200, r.http_status);
  EXPECT_EQ("euc-kr", r.charset);
  EXPECT_EQ("<p>Hello.</p>", Read(out));
}

TEST_F(PageFetchTest, FailuresLeaveNoFile) {
  struct Case {
    const char* path;
    FetchStatus status;
    int http_status;
  } cases[] = {
      {"/gone", FetchStatus::kHttpError, 404},
      {"/error", FetchStatus::kHttpError, 500},
      {"/never", FetchStatus::kTimeout, 0},
      {"/big", FetchStatus::kTooLarge, 200},
      // One redirect is followed, a second is not.
      {"/moved-twice", FetchStatus::kRedirects, 0},
  };
  FetchLimits limits;
  limits.timeout_ms = 800;
  limits.max_bytes = 4096;
  for (const Case& c : cases) {
    std::string out = folder_.Path("failed.html");
    FetchResult r = FetchPage(server_.Url(c.path), QString::fromStdString(out), limits);
    EXPECT_EQ(c.status, r.status) << c.path;
    if (c.http_status != 0) {
      EXPECT_EQ(c.http_status, r.http_status) << c.path;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << c.path;
  }
}

TEST_F(PageFetchTest, FollowsOneRedirect) {
  std::string out = folder_.Path("out.html");
  FetchResult r = FetchPage(server_.Url("/moved"), QString::fromStdString(out), {});
  ASSERT_EQ(FetchStatus::kOk, r.status) << r.error.toStdString();
  EXPECT_EQ(server_.Url("/page.html"), r.final_url.toUtf8());
  EXPECT_EQ("<p>Hello.</p>", Read(out));
}

// A page out on the network leads on to the network only.  The test server,
// reached as "localhost", stands for a server out on the network (that
// name's place set through OverrideHostPlace); the local service answers at
// 127.0.0.1, on another port.  A redirect of the network's page to the local
// service, by any form of its address, is refused, and so is a fetch that a
// page of the network names there; once the user opened the loopback
// server's page itself, its redirect to this machine is followed.
TEST_F(PageFetchTest, APageFromTheNetworkNeverLeadsToThisMachine) {
  LoopbackHttpServer local;
  ASSERT_TRUE(local.listening());
  local.Set("/secret", {200, "text/html", "<p>The local service.</p>"});
  const QByteArray local_url = local.Url("/secret");
  const QByteArray local_by_number =
      QByteArray(local_url).replace("127.0.0.1", "2130706433");
  const auto network = [this](const char* path) {
    return server_.Url(path).replace("127.0.0.1", "localhost");
  };
  server_.Set("/to-local", {302, "text/html", "", local_url});
  server_.Set("/to-local-number", {302, "text/html", "", local_by_number});
  server_.Set("/to-page", {302, "text/html", "", network("/page.html")});
  const struct {
    const char* name;
    bool network;  // the test server stands for one out on the network
    QByteArray url;
    Reach reach;
    FetchStatus status;
  } cases[] = {
      {"a redirect from the network to this machine", true, network("/to-local"),
       Reach::kUser, FetchStatus::kRedirects},
      {"a redirect from the network to this machine by number", true,
       network("/to-local-number"), Reach::kUser, FetchStatus::kRedirects},
      {"a frame of a network page on this machine", true, local_url, Reach::kNetworkPage,
       FetchStatus::kBadUrl},
      {"a redirect within the network", true, network("/to-page"), Reach::kUser,
       FetchStatus::kOk},
      {"the local service the user names", true, local_url, Reach::kUser,
       FetchStatus::kOk},
      {"a redirect from a loopback page the user opened", false, network("/to-local"),
       Reach::kUser, FetchStatus::kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.network) OverrideHostPlace("localhost", HostPlace::kPublic);
    const std::string out = folder_.Path("place.html");
    FetchResult r = FetchPage(c.url, QString::fromStdString(out), {}, {}, c.reach);
    ClearHostPlaceOverrides();
    EXPECT_EQ(c.status, r.status) << r.error.toStdString();
    EXPECT_EQ(c.status == FetchStatus::kOk, QFile::exists(QString::fromStdString(out)));
    QFile::remove(QString::fromStdString(out));
  }
  // The frames of a page out on the network: those on this machine or a
  // private network are not followed.
  OverrideHostPlace("localhost", HostPlace::kPublic);
  const std::string page_url = network("/frames.html").toStdString();
  EXPECT_EQ(Reach::kNetworkPage, LinksReachOf(page_url));
  const std::string frames = "<frameset><frame src=\"" + local_url.toStdString() +
                             "\"><frame src=\"page.html\">"
                             "<frame src=\"http://192.168.1.1/\"></frameset>";
  const std::vector<FrameLink> followed = FramesToFollow(page_url, frames);
  ASSERT_EQ(1u, followed.size());
  EXPECT_EQ("page.html", followed[0].written);
  ClearHostPlaceOverrides();
  EXPECT_EQ(3u, FramesToFollow(page_url, frames).size());
}

TEST_F(PageFetchTest, LocalFilesAndAddressesThatAreNoPages) {
  test_files::WriteFile(folder_.Path("local.html"), "<p>Local.</p>");
  std::string out = folder_.Path("out.html");
  FetchResult r =
      FetchPage("file://" + QString::fromStdString(folder_.Path("local.html")),
                QString::fromStdString(out), {}, {}, Reach::kUser);
  ASSERT_EQ(FetchStatus::kOk, r.status);
  EXPECT_EQ("<p>Local.</p>", Read(out));
  EXPECT_EQ(FetchStatus::kFileError,
            FetchPage("file:///no/such/file.html", QString::fromStdString(out + "2"), {},
                      {}, Reach::kUser)
                .status);
  for (const char* url : {"ftp://127.0.0.1/x", "mailto:a@b", "http://", "not a url"}) {
    EXPECT_EQ(FetchStatus::kBadUrl,
              FetchPage(url, QString::fromStdString(folder_.Path("bad.html")), {}).status)
        << url;
  }
  // Nothing listens on the port of a server that has gone.
  quint16 port;
  {
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    port = gone.serverPort();
  }
  EXPECT_EQ(FetchStatus::kNetworkError,
            FetchPage("http://127.0.0.1:" + QString::number(port) + "/",
                      QString::fromStdString(folder_.Path("refused.html")), {})
                .status);
}

// A local file is read only for the user's own address or a local page's
// frame, and only through the checked road: a pipe or a device never makes
// the fetch wait or read without end, a page's link is not followed, and the
// cap holds.
TEST_F(PageFetchTest, LocalFilesByWhoNamedThem) {
  test_files::WriteFile(folder_.Path("local.html"), "<p>Local.</p>");
  test_files::WriteFile(folder_.Path("big.html"), std::string(5000, 'x'));
  ASSERT_EQ(0, ::mkfifo(folder_.Path("fifo").c_str(), 0600));
  ASSERT_EQ(0, ::symlink(folder_.Path("local.html").c_str(),
                         folder_.Path("link.html").c_str()));
  auto at = [this](const char* name) {
    return "file://" + QString::fromStdString(folder_.Path(name));
  };
  const struct {
    QString url;
    Reach reach;
    FetchStatus status;
  } cases[] = {
      {at("local.html"), Reach::kUser, FetchStatus::kOk},
      {at("local.html"), Reach::kLocalPage, FetchStatus::kOk},
      {at("local.html"), Reach::kRemotePage, FetchStatus::kBadUrl},
      {"file:///etc/passwd", Reach::kRemotePage, FetchStatus::kBadUrl},
      {"FILE:///dev/zero", Reach::kRemotePage, FetchStatus::kBadUrl},
      {"file:///dev/zero", Reach::kUser, FetchStatus::kFileError},
      {at("fifo"), Reach::kUser, FetchStatus::kFileError},
      {at("fifo"), Reach::kLocalPage, FetchStatus::kFileError},
      {at("big.html"), Reach::kUser, FetchStatus::kTooLarge},
      // A person's own name may be a link to a page; a page's may not.
      {at("link.html"), Reach::kUser, FetchStatus::kOk},
      {at("link.html"), Reach::kLocalPage, FetchStatus::kFileError},
      {"file://server/share/a.html", Reach::kUser, FetchStatus::kBadUrl},
      {"data:text/html,<p>x</p>", Reach::kUser, FetchStatus::kBadUrl},
      {"javascript:alert(1)", Reach::kUser, FetchStatus::kBadUrl},
  };
  FetchLimits limits;
  limits.max_bytes = 4096;
  for (const auto& c : cases) {
    std::string out = folder_.Path("out.html");
    FetchResult r = FetchPage(c.url, QString::fromStdString(out), limits, {}, c.reach);
    EXPECT_EQ(c.status, r.status) << c.url.toStdString();
    if (c.status == FetchStatus::kOk) {
      EXPECT_EQ("<p>Local.</p>", Read(out)) << c.url.toStdString();
    } else {
      EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << c.url.toStdString();
    }
    QFile::remove(QString::fromStdString(out));
  }
  // The reason of a refused file is kept for the message.
  FetchResult r = FetchPage(at("fifo"), QString::fromStdString(folder_.Path("o.html")),
                            limits, {}, Reach::kUser);
  EXPECT_EQ(named_file::Error::kNotRegular, r.file_error);
}

// The page's file is opened without following a link planted at its name.
TEST_F(PageFetchTest, TheOutputIsNeverWrittenThroughALink) {
  test_files::ScratchFolder outside("page-fetch-outside");
  test_files::WriteFile(folder_.Path("local.html"), "<p>Local.</p>");
  std::string out = folder_.Path("out.html");
  ASSERT_EQ(0, ::symlink(outside.Path("planted.html").c_str(), out.c_str()));
  for (const QString& url :
       {QString::fromUtf8(server_.Url("/page.html")),
        "file://" + QString::fromStdString(folder_.Path("local.html"))}) {
    FetchResult r = FetchPage(url, QString::fromStdString(out), {}, {}, Reach::kUser);
    EXPECT_EQ(FetchStatus::kFileError, r.status) << url.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(outside.Path("planted.html"))))
        << url.toStdString();
  }
}

// A termination signal ends the program's event loops, the fetch's own
// included: what came until then is no page.
TEST_F(PageFetchTest, AFetchEndedByTheProgramsQuittingIsNoPage) {
  HttpAnswer half{200, "text/html", "<p>The first half.</p>"};
  half.half = true;
  server_.Set("/half.html", half);
  std::string out = folder_.Path("half.html");
  FetchLimits limits;
  limits.timeout_ms = 20000;
  FetchResult r;
  bool fetched = false;
  // The fetch runs inside the program's loop, as in vorn, and the program
  // quits while the page is half there.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    r = FetchPage(server_.Url("/half.html"), QString::fromStdString(out), limits);
    fetched = true;
  });
  QCoreApplication::exec();
  ASSERT_TRUE(fetched);
  EXPECT_EQ(FetchStatus::kIncomplete, r.status);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST_F(PageFetchTest, APageThatWantsALoginAsksForIt) {
  // Each case answers the prompt from its list of logins, one per question;
  // an exhausted list gives up.
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QString>> logins;
    FetchStatus status;
    int questions;
  } cases[] = {
      {"right login", {{"ann", "s3cret"}}, FetchStatus::kOk, 1},
      {"wrong, then right", {{"ann", "guess"}, {"ann", "s3cret"}}, FetchStatus::kOk, 2},
      {"the user gives up", {}, FetchStatus::kHttpError, 1},
  };
  for (const Case& c : cases) {
    std::string out = folder_.Path("staff.html");
    int questions = 0;
    QString asked_host, asked_realm;
    LoginPrompt prompt = [&](const QString& host, const QString& realm, QString* user,
                             QString* password) {
      asked_host = host;
      asked_realm = realm;
      if (questions >= static_cast<int>(c.logins.size())) {
        ++questions;
        return false;
      }
      *user = c.logins[questions].first;
      *password = c.logins[questions].second;
      ++questions;
      return true;
    };
    FetchResult r =
        FetchPage(server_.Url("/staff"), QString::fromStdString(out), {}, prompt);
    EXPECT_EQ(c.status, r.status) << c.name;
    EXPECT_EQ(c.questions, questions) << c.name;
    EXPECT_EQ("127.0.0.1", asked_host) << c.name;
    EXPECT_EQ("Staff", asked_realm) << c.name;
    if (c.status == FetchStatus::kOk) {
      EXPECT_EQ("<p>Staff only.</p>", Read(out)) << c.name;
    } else {
      EXPECT_EQ(401, r.http_status) << c.name;
      EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << c.name;
    }
  }
  // Without a prompt the 401 is the answer.
  FetchResult r = FetchPage(server_.Url("/staff"),
                            QString::fromStdString(folder_.Path("x.html")), {});
  EXPECT_EQ(FetchStatus::kHttpError, r.status);
  EXPECT_EQ(401, r.http_status);
}

}  // namespace
