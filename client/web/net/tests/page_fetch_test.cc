#include "client/web/net/page_fetch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

TEST_F(PageFetchTest, LocalFilesAndAddressesThatAreNoPages) {
  test_files::WriteFile(folder_.Path("local.html"), "<p>Local.</p>");
  std::string out = folder_.Path("out.html");
  FetchResult r =
      FetchPage("file://" + QString::fromStdString(folder_.Path("local.html")),
                QString::fromStdString(out), {});
  ASSERT_EQ(FetchStatus::kOk, r.status);
  EXPECT_EQ("<p>Local.</p>", Read(out));
  EXPECT_EQ(FetchStatus::kFileError,
            FetchPage("file:///no/such/file.html", QString::fromStdString(out + "2"), {})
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
