// A web page translated through vorn's automation interface, against the
// real vellsrv on a private session bus: gdbus has vorn translate in.html
// into out.html, and a program that calls TranHtml itself gets the progress
// and completion notices, which no other program sees.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <memory>

#include "client/app/integration/bus_test_support.h"

namespace {

constexpr const char* kVornService = bus_test::kVornService;
constexpr const char* kPath = bus_test::kVornPath;
constexpr const char* kInterface = bus_test::kVornInterface;
constexpr const char* kVellsrvService = bus_test::kServerService;
// Generous: the sanitizer builds start slowly.
constexpr int kStartMs = 60000;
constexpr int kPageMs = 60000;
constexpr int kBodyAndFormatting = 5;

using bus_test::Owned;
using bus_test::WaitFor;
using bus_test::Work;

QString Pages() { return Work() + "/pages"; }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every tag of |page| ('<' and a letter or '/' up to '>'), sorted.
QList<QByteArray> Tags(const QByteArray& page) {
  QList<QByteArray> tags;
  for (qsizetype i = page.indexOf('<'); i >= 0; i = page.indexOf('<', i + 1)) {
    if (i + 1 >= page.size()) break;
    char c = page[i + 1];
    if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '/')) continue;
    qsizetype end = page.indexOf('>', i);
    if (end < 0) break;
    tags.append(page.mid(i, end + 1 - i));
  }
  std::sort(tags.begin(), tags.end());
  return tags;
}

// Collects the notices that reach one connection.
class NoticeSink : public QObject {
  Q_OBJECT

 public:
  explicit NoticeSink(QDBusConnection bus) : bus_(bus) {
    bus_.connect(kVornService, kPath, kInterface, "WM_PAGETRANSRATE", this,
                 SLOT(Rate(int, int, int)));
    bus_.connect(kVornService, kPath, kInterface, "WM_PAGETRANSCOMPLETE", this,
                 SLOT(Complete(int, int, int)));
  }

  QList<int> rates;
  QList<int> completed_windows;
  QList<int> statuses;

 public slots:
  void Rate(int, int percent, int) { rates.append(percent); }
  void Complete(int window, int, int status) {
    completed_windows.append(window);
    statuses.append(status);
  }

 private:
  QDBusConnection bus_;
};

class PageBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(QDir().mkpath(Pages()));
    ASSERT_NO_FATAL_FAILURE(bus_test::StartAutomationVorn(&vorn_, kStartMs));
    ASSERT_TRUE(Owned(kVellsrvService));
    QDBusReply<uint> server = bus_test::Bus()->servicePid(QLatin1String(kVellsrvService));
    QFile server_pid(Work() + "/server.pid");
    if (server.isValid() && server_pid.open(QIODevice::WriteOnly)) {
      server_pid.write(QByteArray::number(server.value()));
    }
  }

  static void TearDownTestSuite() {
    vorn_->terminate();
    EXPECT_TRUE(vorn_->waitForFinished(kStartMs));
    EXPECT_EQ(0, vorn_->exitCode());
    delete vorn_;
  }

  static void CopyFixture(const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(
        QString(VELL_SOURCE_DIR) + "/client/web/tests/pages/korean_english.html", to));
  }

  static QProcess* vorn_;
};

QProcess* PageBusTest::vorn_ = nullptr;

TEST_F(PageBusTest, GdbusTranslatesAFileIntoTheNamedFile) {
  CopyFixture(Pages() + "/in.html");
  QProcess gdbus;
  gdbus.setProcessChannelMode(QProcess::MergedChannels);
  gdbus.start("gdbus", {"call", "--session", "--dest", kVornService, "--object-path",
                        kPath, "--method", "OrvaneEK.Document.TranHtml",
                        "b'" + Pages() + "/in.html'", "b'" + Pages() + "/out.html'",
                        "b''", QString::number(kBodyAndFormatting), "7", "0"});
  ASSERT_TRUE(gdbus.waitForFinished(kStartMs));
  QByteArray answer = gdbus.readAll();
  ASSERT_EQ(0, gdbus.exitCode()) << answer.constData();
  // The status and the view's id.
  EXPECT_EQ("(0, 1)", answer.trimmed()) << answer.constData();

  ASSERT_TRUE(WaitFor([] { return QFile::exists(Pages() + "/out.html"); }, kPageMs));
  QByteArray out = ReadAll(Pages() + "/out.html");
  QByteArray in = ReadAll(Pages() + "/in.html");
  // The charset is declared inside the head, never before the DOCTYPE.
  EXPECT_TRUE(out.startsWith("<!DOCTYPE html>")) << out.left(200).constData();
  EXPECT_TRUE(out.contains("<head><meta charset=\"utf-8\">\n"))
      << out.left(200).constData();
  QList<QByteArray> want = Tags(in.replace("charset=utf-8", "xcharsetx=utf-8")
                                    .replace("face=\"Arial\"", "xfacex=\"Arial\""));
  want.append("<meta charset=\"utf-8\">");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, Tags(out)) << out.constData();
  EXPECT_FALSE(out.contains("\\[")) << out.constData();
  // Nothing but the named file was written.
  EXPECT_EQ(QStringList({"in.html", "out.html"}),
            QDir(Pages()).entryList(QDir::Files, QDir::Name));
}

TEST_F(PageBusTest, NoticesReachTheCallerAlone) {
  CopyFixture(Pages() + "/mine.html");
  QDBusConnection caller = QDBusConnection::sessionBus();
  QDBusConnection bystander =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, "bystander");
  ASSERT_TRUE(bystander.isConnected());
  NoticeSink mine(caller);
  NoticeSink theirs(bystander);

  QDBusMessage call =
      QDBusMessage::createMethodCall(kVornService, kPath, kInterface, "TranHtml");
  call << (Pages() + "/mine.html").toLocal8Bit() << (Pages() + "/mine.out").toLocal8Bit()
       << QByteArray("http://example.test/docs/") << kBodyAndFormatting << 42 << 0;
  QDBusMessage reply = caller.call(call, QDBus::Block, kStartMs);
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(2, reply.arguments().size());
  EXPECT_EQ(0, reply.arguments().at(0).toInt());
  EXPECT_EQ(1, reply.arguments().at(1).toInt());

  ASSERT_TRUE(WaitFor([&] { return !mine.completed_windows.isEmpty(); }, kPageMs));
  EXPECT_EQ(QList<int>{42}, mine.completed_windows);
  EXPECT_EQ(QList<int>{1}, mine.statuses);
  ASSERT_FALSE(mine.rates.isEmpty());
  EXPECT_TRUE(std::is_sorted(mine.rates.begin(), mine.rates.end()));
  EXPECT_LE(mine.rates.back(), 100);
  QByteArray out = ReadAll(Pages() + "/mine.out");
  EXPECT_TRUE(out.contains("<BASE HREF=\"http://example.test/docs/\">"))
      << out.left(200).constData();
  // Give a misrouted notice time to arrive: none does.
  WaitFor([] { return false; }, 300);
  EXPECT_TRUE(theirs.completed_windows.isEmpty());
  EXPECT_TRUE(theirs.rates.isEmpty());
  QDBusConnection::disconnectFromBus("bystander");
}

// A page that is not there is refused in the call ("no file"); one that is
// there but is no text is not written, and its completion says why.
TEST_F(PageBusTest, CompletionTellsAFailedPage) {
  QDBusConnection caller = QDBusConnection::sessionBus();
  NoticeSink sink(caller);
  auto call_page = [&](const QString& input, const QString& output) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kVornService, kPath, kInterface, "TranHtml");
    call << input.toLocal8Bit() << output.toLocal8Bit() << QByteArray()
         << kBodyAndFormatting << 9 << 0;
    return caller.call(call, QDBus::Block, kStartMs);
  };
  QDBusMessage reply = call_page(Pages() + "/missing.html", Pages() + "/missing.out");
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  EXPECT_EQ(-3, reply.arguments().at(0).toInt());
  QFile empty(Pages() + "/empty.html");
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  reply = call_page(Pages() + "/empty.html", Pages() + "/empty.out");
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  EXPECT_EQ(0, reply.arguments().at(0).toInt());
  ASSERT_TRUE(WaitFor([&] { return !sink.completed_windows.isEmpty(); }, kPageMs));
  EXPECT_EQ(QList<int>{9}, sink.completed_windows);
  EXPECT_EQ(QList<int>{-2017}, sink.statuses);  // no text
  EXPECT_FALSE(QFile::exists(Pages() + "/missing.out"));
  EXPECT_FALSE(QFile::exists(Pages() + "/empty.out"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "page_bus_test.moc"
