// vorn as a person starts it, against the real vellsrv on a private session
// bus: vorn reaches the server by bus activation and holds a session on it;
// a second plain start hands over to the first and ends; the window's place
// is written to the settings on exit and the session ended; a lock left by a
// vorn that was killed does not stop the next start.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session: VELL_TEST_WORK names
// the test's folder (settings, data and runtime folders beneath it) and
// VELL_VORN the built program.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <csignal>
#include <memory>

#include "client/app/integration/bus_test_support.h"
#include "server/proxy/document_proxy.h"

namespace {

constexpr char kVornService[] = "OrvaneEK.Document";
// Generous: the sanitizer builds start slowly.
constexpr int kStartMs = 60000;
constexpr int kBusyTimeoutMs = 30000;

using bus_test::Bus;
using bus_test::Owned;
using bus_test::StartVorn;
using bus_test::WaitFor;
using bus_test::Work;

QString SettingsFile() { return Work() + "/config/Orvane/Orvane EK.ini"; }

// Opens a session of the test's own; its id.
int32_t OpenSession(VellsrvDocumentProxy& server) {
  int32_t id = 0;
  QDBusReply<int> reply = server.Init(QByteArray(), kBusyTimeoutMs, 0, id);
  EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
  EXPECT_EQ(0, reply.value());
  return id;
}

void Terminate(QProcess& vorn) {
  vorn.terminate();  // SIGTERM: vorn closes as from its exit command
  ASSERT_TRUE(vorn.waitForFinished(kStartMs));
  EXPECT_EQ(QProcess::NormalExit, vorn.exitStatus());
  EXPECT_EQ(0, vorn.exitCode());
}

QByteArray Settings() {
  QFile file(SettingsFile());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(VornBusTest, StartsTheServerHandsOverAndKeepsItsPlace) {
  ASSERT_FALSE(Owned(kVellsrvService));
  ASSERT_TRUE(QDir().mkpath(Work() + "/config/Orvane"));
  {
    QFile ini(SettingsFile());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CORDINATE]\nMAINWNDPLACE=\"1,1,0,0,0,0,60,70,700,560\"\n");
  }

  std::unique_ptr<QProcess> first = StartVorn();
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  // vorn had the bus start the server, and holds session 1 on it.
  ASSERT_TRUE(Owned(kVellsrvService));
  QDBusReply<uint> pid = Bus()->servicePid(QLatin1String(kVellsrvService));
  ASSERT_TRUE(pid.isValid());
  {
    QFile file(Work() + "/server.pid");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid.value()));
  }
  VellsrvDocumentProxy server(kVellsrvService, kVellsrvPath,
                              QDBusConnection::sessionBus());
  SetServerCallTimeout(server, kBusyTimeoutMs);
  int32_t mine = OpenSession(server);
  EXPECT_EQ(2, mine);
  EXPECT_EQ(0, server.End(mine).value());

  // A second plain start tells the first and ends.
  QDBusInterface instance(kVornService, "/Instance", "OrvaneEK.Instance",
                          QDBusConnection::sessionBus());
  ASSERT_TRUE(instance.isValid()) << qPrintable(instance.lastError().message());
  QSignalSpy activated(&instance, SIGNAL(Activated()));
  ASSERT_TRUE(activated.isValid());
  std::unique_ptr<QProcess> second = StartVorn();
  ASSERT_TRUE(second->waitForFinished(kStartMs));
  EXPECT_EQ(QProcess::NormalExit, second->exitStatus());
  EXPECT_EQ(0, second->exitCode());
  EXPECT_TRUE(activated.count() > 0 || activated.wait(10000));
  EXPECT_EQ(QProcess::Running, first->state());
  // The second start opened no session: the next free one is still 2.
  mine = OpenSession(server);
  EXPECT_EQ(2, mine);
  EXPECT_EQ(0, server.End(mine).value());

  // The exit writes the place and ends the session: the next one is 1.
  Terminate(*first);
  EXPECT_TRUE(Settings().contains("MAINWNDPLACE=\"1,1,0,0,0,0,60,70,700,560\""))
      << Settings().constData();
  EXPECT_TRUE(Settings().contains("DISPBWIN=0"));
  mine = OpenSession(server);
  EXPECT_EQ(1, mine);
  EXPECT_EQ(0, server.End(mine).value());
}

// Shown at the start (SYSTEM/DISPBWIN), the floating bar ends with the
// program and keeps its place and its shown flag.
TEST(VornBusTest, TheFloatingBarShownAtTheStartEndsWithTheProgram) {
  ASSERT_TRUE(QDir().mkpath(Work() + "/config/Orvane"));
  {
    QFile ini(SettingsFile());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SYSTEM]\nDISPBWIN=1\n[BROWSER]\nBUTTON=4\nBTNX=40\nBTNY=50\n");
  }
  std::unique_ptr<QProcess> vorn = StartVorn();
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  Terminate(*vorn);
  EXPECT_TRUE(Settings().contains("DISPBWIN=1")) << Settings().constData();
  EXPECT_TRUE(Settings().contains("BTNX=40")) << Settings().constData();
  EXPECT_TRUE(Settings().contains("BUTTON=4")) << Settings().constData();
}

TEST(VornBusTest, AKilledInstanceDoesNotStopTheNextStart) {
  std::unique_ptr<QProcess> crashed = StartVorn();
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  ::kill(static_cast<pid_t>(crashed->processId()), SIGKILL);
  ASSERT_TRUE(crashed->waitForFinished(kStartMs));
  ASSERT_TRUE(WaitFor([] { return !Owned(kVornService); }, kStartMs));
  QDir runtime(Work() + "/runtime");
  EXPECT_FALSE(runtime.entryList({"*.lock"}, QDir::Files).isEmpty());  // left behind

  std::unique_ptr<QProcess> next = StartVorn();
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  EXPECT_EQ(QProcess::Running, next->state());
  Terminate(*next);
  EXPECT_TRUE(runtime.entryList({"*.lock"}, QDir::Files).isEmpty());
}

// A server that dies leaves vorn running and able to end at once: nothing
// waits for it, and nothing starts a new one.
TEST(VornBusTest, AServerThatDiesLeavesVornAbleToEnd) {
  std::unique_ptr<QProcess> vorn = StartVorn();
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  QDBusReply<uint> pid = Bus()->servicePid(QLatin1String(kVellsrvService));
  ASSERT_TRUE(pid.isValid());
  ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
  ASSERT_TRUE(WaitFor([] { return !Owned(kVellsrvService); }, kStartMs));
  QCoreApplication::processEvents();
  EXPECT_EQ(QProcess::Running, vorn->state());
  Terminate(*vorn);
  EXPECT_FALSE(Owned(kVellsrvService));
}

}  // namespace

int main(int argc, char** argv) {
  return bus_test::RunBusTests<QCoreApplication>(argc, argv);
}
