// What the bus tests of vorn share: the test's folder, the bus names that
// are owned, bounded waits that let the event loop run, and vorn started as
// a person starts it (its process id left in the folder, so that the run
// script can end a vorn left behind).
//
// The tests run inside dbus-run-session, started by run_vorn_bus_test.sh:
// VELL_TEST_WORK names the test's folder and VELL_VORN the built program.

#ifndef VELL_CLIENT_APP_INTEGRATION_BUS_TEST_SUPPORT_H_
#define VELL_CLIENT_APP_INTEGRATION_BUS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace bus_test {

// vorn's automation object and the server's bus name.
inline constexpr char kVornService[] = "OrvaneEK.Document";
inline constexpr char kVornPath[] = "/Document";
inline constexpr char kVornInterface[] = "OrvaneEK.Document";
inline constexpr char kServerService[] = "VavOvaZA.Document.k";

// Counts the Hangul syllables of a text.
inline int Hangul(const QString& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) {
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
  }));
}

// Calls |method| of vorn's automation object with |args|, waiting at most
// |timeout_ms| for the reply.
inline QDBusMessage CallVorn(QDBusConnection& bus, const char* method,
                             const QVariantList& args, int timeout_ms) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kVornService, kVornPath, kVornInterface, method);
  call.setArguments(args);
  return bus.call(call, QDBus::Block, timeout_ms);
}

// The integer at |at| of a reply (the status first), or 9999, a value no
// method answers, when the call failed or timed out.
inline int ReplyStatus(const QDBusMessage& reply, int at = 0) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() <= at)
    return 9999;
  return reply.arguments().at(at).toInt();
}

inline QString Work() { return QString::fromLocal8Bit(qgetenv("VELL_TEST_WORK")); }

inline QDBusConnectionInterface* Bus() {
  return QDBusConnection::sessionBus().interface();
}

inline bool Owned(const char* name) {
  QDBusReply<bool> owned = Bus()->isServiceRegistered(QLatin1String(name));
  return owned.isValid() && owned.value();
}

// Lets the event loop run until |done| or |ms| pass.
template <typename Done>
bool WaitFor(Done done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
  return true;
}

// Starts the built vorn with |arguments|; its id goes to vorn.pid.
inline std::unique_ptr<QProcess> StartVorn(const QStringList& arguments = {}) {
  auto vorn = std::make_unique<QProcess>();
  vorn->setProcessChannelMode(QProcess::ForwardedChannels);
  vorn->start(QString::fromLocal8Bit(qgetenv("VELL_VORN")), arguments);
  EXPECT_TRUE(vorn->waitForStarted(10000));
  QFile pid(Work() + "/vorn.pid");
  if (pid.open(QIODevice::WriteOnly)) pid.write(QByteArray::number(vorn->processId()));
  return vorn;
}

// Starts vorn for automation into *vorn and waits until it holds its bus
// name; callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void StartAutomationVorn(QProcess** vorn, int ms) {
  *vorn = StartVorn({"--automation"}).release();
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, ms));
}

// Ends a vorn that StartAutomationVorn started and waits for its end.
inline void EndVorn(QProcess** vorn, int ms) {
  (*vorn)->terminate();
  EXPECT_TRUE((*vorn)->waitForFinished(ms));
  delete *vorn;
  *vorn = nullptr;
}

// The main of a bus test: |App| (QCoreApplication or QApplication) around
// the tests, which run only inside run_vorn_bus_test.sh's bus.
template <class App>
int RunBusTests(int argc, char** argv) {
  App app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (Work().isEmpty()) {
    std::fprintf(stderr, "run me through run_vorn_bus_test.sh\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}

}  // namespace bus_test

#endif  // VELL_CLIENT_APP_INTEGRATION_BUS_TEST_SUPPORT_H_
