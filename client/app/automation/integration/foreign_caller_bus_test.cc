// What one program may do to another's work with vorn, against the real
// vellsrv on a private session bus: program B neither stops A's page
// translation nor hides or shows the window of A's conversation; A does
// both, and its stopped page is reported as stopped.  And a setting that
// would hold vorn in TranClose for weeks leaves SIGTERM its effect.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <memory>

#include "client/app/integration/bus_test_support.h"

namespace {

using bus_test::CallVorn;
using bus_test::Owned;
using bus_test::ReplyStatus;
using bus_test::WaitFor;
using bus_test::Work;

constexpr const char* kVornService = bus_test::kVornService;
constexpr const char* kPath = bus_test::kVornPath;
constexpr const char* kInterface = bus_test::kVornInterface;
// Generous: the sanitizer builds start slowly.
constexpr int kStartMs = 60000;
constexpr int kCallMs = 10000;
constexpr int kPageMs = 120000;
constexpr int kBodyAndFormatting = 5;
constexpr int kWritten = 1;
constexpr int kStopped = 2;
// The line that ends a stopped page.
constexpr char kStopLine[] = "사용자의 요청으로 번역을 중단했습니다.";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page notices that reach one connection.
class NoticeSink : public QObject {
  Q_OBJECT

 public:
  explicit NoticeSink(QDBusConnection bus) : bus_(bus) {
    bus_.connect(kVornService, kPath, kInterface, "WM_PAGETRANSRATE", this,
                 SLOT(Rate(int, int, int)));
    bus_.connect(kVornService, kPath, kInterface, "WM_PAGETRANSCOMPLETE", this,
                 SLOT(Complete(int, int, int)));
  }

  int rates = 0;
  QList<int> statuses;

 public slots:
  void Rate(int, int, int) { ++rates; }
  void Complete(int, int, int status) { statuses.append(status); }

 private:
  QDBusConnection bus_;
};

// A page of |sentences| sentences, long enough that a call from another
// program comes while it is translated.
QString WriteLongPage(int sentences) {
  const QString path = Work() + "/long.html";
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><body>\n");
  const char* kinds[] = {"The weather is good today.", "The boy reads a book.",
                         "She likes the small garden.", "The girl writes a letter."};
  for (int i = 0; i < sentences; ++i)
    file.write(QByteArray("<p>") + kinds[i % 4] + "</p>\n");
  file.write("</body></html>\n");
  return path;
}

bool Visible(QDBusConnection& bus) {
  const QDBusMessage reply = CallVorn(bus, "GetVisible", {}, kCallMs);
  return reply.type() == QDBusMessage::ReplyMessage &&
         reply.arguments().value(0).toBool();
}

class ForeignCallerBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(bus_test::StartAutomationVorn(&vorn_, kStartMs));
  }
  static void TearDownTestSuite() { bus_test::EndVorn(&vorn_, kStartMs); }
  static QProcess* vorn_;
};
QProcess* ForeignCallerBusTest::vorn_ = nullptr;

// A holds the conversation and asks for a page; B, a program of the same
// user on the same bus, tries to stop A's page and to hide and show A's
// window.  Only A's own calls take effect.
TEST_F(ForeignCallerBusTest, AnotherProgramNeitherStopsAPageNorHidesTheWindow) {
  QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "a");
  QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "b");
  NoticeSink a_notices(a);
  NoticeSink b_notices(b);
  ASSERT_EQ(0, ReplyStatus(CallVorn(a, "TranOpen", {0, 5, QByteArray("A")}, kCallMs)));

  // The window: each step is a program's SetVisible and what GetVisible
  // answers after it.
  const struct {
    const char* who;
    bool show;
    bool visible;
  } window_steps[] = {
      {"a", true, true},  {"b", false, true}, {"a", false, false},
      {"b", true, false}, {"a", true, true},
  };
  for (const auto& step : window_steps) {
    SCOPED_TRACE(std::string(step.who) + (step.show ? " shows" : " hides"));
    QDBusConnection& caller = step.who[0] == 'a' ? a : b;
    ASSERT_EQ(QDBusMessage::ReplyMessage,
              CallVorn(caller, "SetVisible", {step.show}, kCallMs).type());
    EXPECT_EQ(step.visible, Visible(a));
  }

  // The pages: B's stop, with no page of its own, while A's runs; then A's.
  const QString page = WriteLongPage(400);
  const struct {
    const char* who;
    const char* output;
    int status;
    bool stop_line;
  } page_steps[] = {
      {"b", "a-1.html", kWritten, false},
      {"a", "a-2.html", kStopped, true},
  };
  for (const auto& step : page_steps) {
    SCOPED_TRACE(std::string(step.who) + " stops");
    QDBusConnection& stopper = step.who[0] == 'a' ? a : b;
    const QString output = Work() + "/" + step.output;
    a_notices.statuses.clear();
    a_notices.rates = 0;
    ASSERT_EQ(0, ReplyStatus(CallVorn(a, "TranHtml",
                                      {page.toLocal8Bit(), output.toLocal8Bit(),
                                       QByteArray(), kBodyAndFormatting, 5, 0},
                                      kCallMs)));
    // The page runs: a few sentences are done.
    ASSERT_TRUE(WaitFor([&] { return a_notices.rates >= 3; }, kPageMs));
    ASSERT_EQ(QDBusMessage::ReplyMessage,
              CallVorn(stopper, "WM_PAGETRANSSTOP", {}, kCallMs).type());
    // The stop came while the page ran.
    ASSERT_TRUE(a_notices.statuses.isEmpty()) << "the page ended before the stop";
    ASSERT_TRUE(WaitFor([&] { return !a_notices.statuses.isEmpty(); }, kPageMs));
    EXPECT_EQ(QList<int>{step.status}, a_notices.statuses);
    const QByteArray written = ReadAll(output);
    EXPECT_EQ(step.stop_line, written.contains(kStopLine))
        << written.right(300).constData();
    EXPECT_GT(bus_test::Hangul(QString::fromUtf8(written)), 0);
  }
  EXPECT_TRUE(b_notices.statuses.isEmpty());
  EXPECT_EQ(0, b_notices.rates);
  CallVorn(a, "TranClose", {}, kCallMs);
  QDBusConnection::disconnectFromBus("a");
  QDBusConnection::disconnectFromBus("b");
}

// SYSTEM/CancelWaitCnt written at the edge of int: TranClose waits at most
// its cap, and a SIGTERM that comes meanwhile ends vorn within 5 s, the
// normal way.
TEST(CancelWaitBusTest, AHugeCancelWaitLeavesSigtermItsEffect) {
  const QString config = Work() + "/cancel-wait-config";
  ASSERT_TRUE(QDir().mkpath(config + "/Orvane"));
  {
    QFile ini(config + "/Orvane/Orvane EK.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SYSTEM]\nCancelWaitCnt=2147483647\n");
  }
  QProcess vorn;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config);
  vorn.setProcessEnvironment(env);
  vorn.setProcessChannelMode(QProcess::ForwardedChannels);
  vorn.start(QString::fromLocal8Bit(qgetenv("VELL_VORN")), {"--automation"});
  ASSERT_TRUE(vorn.waitForStarted(kStartMs));
  {
    QFile pid(Work() + "/vorn.pid");
    if (pid.open(QIODevice::WriteOnly)) pid.write(QByteArray::number(vorn.processId()));
  }
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "c");
  ASSERT_EQ(0, ReplyStatus(CallVorn(bus, "TranOpen", {0, 3, QByteArray("C")}, kCallMs)));
  QDBusMessage close =
      QDBusMessage::createMethodCall(kVornService, kPath, kInterface, "TranClose");
  QDBusPendingCall closing = bus.asyncCall(close, kCallMs);
  // vorn is in TranClose's wait.
  WaitFor([] { return false; }, 200);
  ::kill(static_cast<pid_t>(vorn.processId()), SIGTERM);
  QElapsedTimer timer;
  timer.start();
  const bool ended = vorn.waitForFinished(5000);
  EXPECT_TRUE(ended) << "vorn still runs 5 s after SIGTERM";
  if (!ended) {
    vorn.kill();
    vorn.waitForFinished(5000);
    return;
  }
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_EQ(QProcess::NormalExit, vorn.exitStatus());
  EXPECT_EQ(0, vorn.exitCode());
  QDBusConnection::disconnectFromBus("c");
}

}  // namespace

int main(int argc, char** argv) {
  return bus_test::RunBusTests<QCoreApplication>(argc, argv);
}

#include "foreign_caller_bus_test.moc"
