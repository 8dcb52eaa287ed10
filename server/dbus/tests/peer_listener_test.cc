// The direct road beside the bus: the socket and its folder, the owner check
// across direct connections and bus callers, the end of a closed
// connection's sessions, the session limit over both roads, completion
// notices on the connection that owns the session, another user refused, a
// connection that never authenticates closed, and the road's thread idle
// while the worker has the engine.
//
// The object here has no bus: its fronts answer on this thread, so every call
// of a client here is sent without waiting and the event loop runs until its
// reply is in.

#include "server/dbus/peer_listener.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "lexicon/base/status.h"
#include "platform/peer_socket.h"
#include "server/dbus/document_bus_object.h"
#include "server/proxy/document_proxy.h"
#include "server/tests/fake_engine.h"

namespace {

using server_test::FakeEngine;

constexpr int kWaitMs = 10000;
constexpr char kBusCaller[] = ":1.10";

void EnsureApp() {
  static int argc = 1;
  static char name[] = "peer_listener_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Runs the event loop until done() or the wait is over; done() then.
bool RunUntil(const std::function<bool()>& done, int ms = kWaitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!done()) QThread::msleep(1);
  }
  return done();
}

// A client of the direct road: a connection of its own, with the proxy that
// vorn uses.
class Peer {
 public:
  Peer(const QByteArray& address, const QString& name)
      : name_(name),
        connection_(QDBusConnection::connectToPeer(QString::fromUtf8(address), name)),
        proxy_(
            std::make_unique<VellsrvDocumentProxy>(QString(), kVellsrvPath, connection_)),
        completions_(proxy_.get(), &VellsrvDocumentProxy::Completion) {}
  ~Peer() { Leave(); }

  bool connected() const { return connection_.isConnected(); }
  QSignalSpy& completions() { return completions_; }

  // Closes the connection.
  void Leave() {
    if (proxy_ == nullptr) return;
    proxy_.reset();
    connection_ = QDBusConnection(QStringLiteral("closed"));
    QDBusConnection::disconnectFromPeer(name_);
  }

  // The reply to one call, or an invalid one.
  template <typename... Args>
  QDBusMessage Call(const QString& method, Args... args) {
    QDBusPendingCall call =
        proxy_->asyncCallWithArgumentList(method, {QVariant::fromValue(args)...});
    RunUntil([&] { return call.isFinished(); });
    return call.reply();
  }
  // Its status; INT32_MIN when the call failed.
  template <typename... Args>
  int32_t Status(const QString& method, Args... args) {
    QDBusMessage reply = Call(method, args...);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      ADD_FAILURE() << qPrintable(method) << ": " << qPrintable(reply.errorMessage());
      return INT32_MIN;
    }
    return reply.arguments().value(0).toInt();
  }
  // Opens a session; its id, or the refusal's status when it is not 0.
  int32_t Open(int32_t window = 7) {
    QDBusMessage reply = Call(QStringLiteral("Init"), QByteArray("/dict"), 30000, window);
    int32_t result = reply.arguments().value(0).toInt();
    return result == 0 ? reply.arguments().value(1).toInt() : -result;
  }

 private:
  QString name_;
  QDBusConnection connection_;
  std::unique_ptr<VellsrvDocumentProxy> proxy_;
  QSignalSpy completions_;
};

// A socket connected to |path| that speaks no D-Bus; -1 when it cannot.
int ConnectRaw(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return -1;
  std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when the other end of |fd| closes within |ms| (what it sent before
// is read and dropped).
bool ClosedWithin(int fd, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0)
      return false;
    char buffer[256];
    ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
}

// Milliseconds of CPU that all of this process's threads have used.
double ProcessCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A fresh folder with a short name: a socket's path has room for about a
// hundred bytes.
class ShortScratch {
 public:
  ShortScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pl-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
  }
  ~ShortScratch() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class PeerListenerTest : public ::testing::Test {
 protected:
  PeerListenerTest()
      : object_((EnsureApp(), engine_), QDBusConnection(QStringLiteral("vell-no-bus")),
                QByteArray("/default/dict")),
        listener_(object_) {
    QString why;
    listening_ = listener_.Listen(QString::fromStdString(scratch_.Path("vellsrv")), &why);
    EXPECT_TRUE(listening_) << qPrintable(why);
  }

  // A call of the object from a caller on the bus.
  QDBusMessage BusCall(const QString& method, const QVariantList& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kBusCaller, QLatin1String(kDocumentPath),
                                       QLatin1String(kDocumentInterface), method);
    call.setArguments(args);
    return object_.Answer(call);
  }
  int32_t BusStatus(const QString& method, const QVariantList& args) {
    return BusCall(method, args).arguments().value(0).toInt();
  }
  int32_t BusOpen() {
    QDBusMessage reply = BusCall("Init", {QByteArray("/dict"), 30000, 5});
    int32_t result = reply.arguments().value(0).toInt();
    return result == 0 ? reply.arguments().value(1).toInt() : -result;
  }
  std::unique_ptr<Peer> Connect(const QString& name) {
    auto peer = std::make_unique<Peer>(listener_.address(), name);
    EXPECT_TRUE(peer->connected()) << qPrintable(name);
    return peer;
  }

  ShortScratch scratch_;
  FakeEngine engine_;
  DocumentBusObject object_;
  PeerListener listener_;
  bool listening_ = false;
};

TEST_F(PeerListenerTest, TheSocketIsInAFolderOfThisUserAloneAndGoesWithTheListener) {
  ASSERT_TRUE(listening_);
  const std::string folder = scratch_.Path("vellsrv");
  struct stat info;
  ASSERT_EQ(0, ::lstat(folder.c_str(), &info));
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(0700u, info.st_mode & 07777);
  EXPECT_EQ(::geteuid(), info.st_uid);
  const std::string socket = QFile::encodeName(listener_.socket_path()).toStdString();
  ASSERT_EQ(0, ::lstat(socket.c_str(), &info));
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  EXPECT_EQ(folder, socket.substr(0, socket.rfind('/')));

  // The bus offers the address, which names that socket.
  QDBusMessage offered = BusCall("GetPeerAddress", {});
  ASSERT_EQ(QDBusMessage::ReplyMessage, offered.type())
      << qPrintable(offered.errorMessage());
  EXPECT_EQ(0, offered.arguments().value(0).toInt());
  QByteArray address = offered.arguments().value(1).toByteArray();
  EXPECT_EQ(listener_.address(), address);
  EXPECT_EQ(socket, peer_socket::PrivateSocketOf(address.toStdString()));

  listener_.Close();
  EXPECT_NE(0, ::lstat(socket.c_str(), &info));
  QDBusMessage none = BusCall("GetPeerAddress", {});
  EXPECT_EQ(status::kSocketBind, none.arguments().value(0).toInt());
  EXPECT_TRUE(none.arguments().value(1).toByteArray().isEmpty());
}

// Each direct connection is a caller of its own, apart from every bus caller.
TEST_F(PeerListenerTest, ASessionAnswersOnlyTheConnectionThatOpenedIt) {
  auto one = Connect("one");
  auto two = Connect("two");
  int32_t a = one->Open();
  int32_t b = two->Open();
  int32_t c = BusOpen();
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);
  EXPECT_EQ(3, object_.core().open_sessions());

  EXPECT_EQ(status::kBadArgument, two->Status("Lock", a));
  EXPECT_EQ(status::kBadArgument, one->Status("Lock", b));
  EXPECT_EQ(status::kBadArgument, one->Status("Lock", c));
  EXPECT_EQ(status::kBadArgument, BusStatus("Lock", {a}));
  EXPECT_EQ(status::kBadArgument, two->Status("End", a));
  EXPECT_EQ(3, object_.core().open_sessions());

  EXPECT_EQ(0, one->Status("Lock", a));
  EXPECT_EQ(status::kEngineBusy, two->Status("Lock", b));
  EXPECT_EQ(0, one->Status("UnLock", a));
  EXPECT_EQ(0, two->Status("Lock", b));
  EXPECT_EQ(0, two->Status("UnLock", b));
  EXPECT_EQ(0, BusStatus("End", {c}));
  EXPECT_EQ(0, one->Status("End", a));
  EXPECT_EQ(0, two->Status("End", b));
  EXPECT_EQ(0, object_.core().open_sessions());
}

// A connection that closes ends its sessions, its lock with them, and leaves
// the others' as they were.
TEST_F(PeerListenerTest, TheSessionsOfAConnectionThatClosesEnd) {
  auto one = Connect("one");
  auto two = Connect("two");
  int32_t a1 = one->Open();
  int32_t a2 = one->Open();
  int32_t b = two->Open();
  int32_t c = BusOpen();
  ASSERT_EQ(0, one->Status("Lock", a1));
  EXPECT_EQ(status::kEngineBusy, two->Status("Lock", b));

  one->Leave();
  ASSERT_TRUE(RunUntil([&] { return object_.core().open_sessions() == 2; }));
  EXPECT_TRUE(RunUntil([&] { return listener_.connections() == 1; }));
  EXPECT_EQ(0, two->Status("Lock", b));
  EXPECT_EQ(0, two->Status("UnLock", b));
  // The freed ids are taken again, the lowest first.
  EXPECT_EQ(std::min(a1, a2), two->Open());
  EXPECT_EQ(0, BusStatus("End", {c}));
}

TEST_F(PeerListenerTest, NoMoreThan128SessionsOverBothRoads) {
  auto one = Connect("one");
  for (int i = 0; i < 64; ++i) ASSERT_GT(BusOpen(), 0) << i;
  for (int i = 0; i < 64; ++i) ASSERT_GT(one->Open(), 0) << i;
  EXPECT_EQ(128, object_.core().open_sessions());
  EXPECT_EQ(-kNoFreeSession, one->Open());
  EXPECT_EQ(-kNoFreeSession, BusOpen());
  auto two = Connect("two");
  EXPECT_EQ(-kNoFreeSession, two->Open());

  one->Leave();
  ASSERT_TRUE(RunUntil([&] { return object_.core().open_sessions() == 64; }));
  EXPECT_GT(two->Open(), 0);
  EXPECT_GT(BusOpen(), 0);
}

// A queued translation's notice goes to the connection whose session it is,
// and to no other.
TEST_F(PeerListenerTest, CompletionsReachTheConnectionThatOwnsTheSession) {
  auto one = Connect("one");
  auto two = Connect("two");
  int32_t a = one->Open(11);
  int32_t b = two->Open(22);
  QDBusMessage queued = one->Call("TranslateSimple", a, 1, QByteArray("This is a pen."),
                                  4096, 4096, QByteArray(200, '\0'), 32788);
  ASSERT_EQ(0, queued.arguments().value(0).toInt()) << qPrintable(queued.errorMessage());
  ASSERT_TRUE(RunUntil([&] { return one->completions().count() > 0; }));
  EXPECT_EQ(11, one->completions()[0][0].toInt());
  EXPECT_EQ(32788, one->completions()[0][1].toInt());

  QDBusMessage fetched = one->Call("GetTranData", a, 4096, 4096);
  ASSERT_EQ(0, fetched.arguments().value(0).toInt());
  EXPECT_EQ(QByteArray(server_test::FakeTranslation("This is a pen.").c_str()),
            fetched.arguments().value(2).toByteArray().chopped(1));
  RunUntil([] { return false; }, 200);
  EXPECT_EQ(1, one->completions().count());
  EXPECT_EQ(0, two->completions().count());
  EXPECT_EQ(0, two->Status("End", b));
  EXPECT_EQ(0, one->Status("End", a));
}

// A connection that opens the socket and never finishes authenticating is
// closed once its time is up; one that authenticated stays, however idle.
TEST_F(PeerListenerTest, AConnectionThatNeverAuthenticatesIsClosed) {
  listener_.SetAuthTimeout(1000);
  auto kept = Connect("kept");
  const int silent = ConnectRaw(listener_.socket_path());
  const int halfway = ConnectRaw(listener_.socket_path());
  ASSERT_GE(silent, 0);
  ASSERT_GE(halfway, 0);
  // The credentials byte and a mechanism, but never BEGIN.
  const char started[] = "\0AUTH EXTERNAL\r\n";
  ASSERT_EQ(static_cast<ssize_t>(sizeof started - 1),
            ::send(halfway, started, sizeof started - 1, MSG_NOSIGNAL));
  ASSERT_TRUE(RunUntil([&] { return listener_.connections() == 3; }));
  EXPECT_FALSE(ClosedWithin(silent, 0));

  EXPECT_TRUE(ClosedWithin(silent, kWaitMs));
  EXPECT_TRUE(ClosedWithin(halfway, kWaitMs));
  EXPECT_TRUE(RunUntil([&] { return listener_.connections() == 1; }));
  ASSERT_TRUE(kept->connected());
  int32_t id = kept->Open();
  EXPECT_GT(id, 0);
  EXPECT_EQ(0, kept->Status("End", id));
  ::close(silent);
  ::close(halfway);
}

// While the worker has the engine, the road's thread sleeps instead of
// lingering (it would take the worker's core); once the worker's answer is
// told, it lingers for the call that fetches it.
TEST_F(PeerListenerTest, TheRoadLingersOnlyWhenTheWorkerIsIdle) {
  constexpr int kWindowMs = 1000;
  listener_.SetLinger(60 * 1000 * 1000);
  auto one = Connect("one");
  int32_t a = one->Open(11);
  ASSERT_GT(a, 0);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  QDBusMessage queued = one->Call("TranslateSimple", a, 1, QByteArray("This is a pen."),
                                  4096, 4096, QByteArray(200, '\0'), 32788);
  ASSERT_EQ(0, queued.arguments().value(0).toInt()) << qPrintable(queued.errorMessage());
  ASSERT_TRUE(engine_.WaitUntilBlocked());

  // Nothing here runs but the road's thread, if it polls.
  double before = ProcessCpuMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(kWindowMs));
  EXPECT_LT(ProcessCpuMs() - before, kWindowMs * 0.1);

  engine_.Unblock();
  ASSERT_TRUE(RunUntil([&] { return one->completions().count() > 0; }));
  before = ProcessCpuMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(kWindowMs));
  EXPECT_GT(ProcessCpuMs() - before, kWindowMs * 0.02);

  QDBusMessage fetched = one->Call("GetTranData", a, 4096, 4096);
  ASSERT_EQ(0, fetched.arguments().value(0).toInt());
  EXPECT_EQ(QByteArray(server_test::FakeTranslation("This is a pen.").c_str()),
            fetched.arguments().value(2).toByteArray().chopped(1));
  EXPECT_EQ(0, one->Status("End", a));
}

// dbus-send speaks to the socket as this user, then as another, who is kept
// out.
TEST_F(PeerListenerTest, AnotherUserIsRefused) {
  auto run = [&](const QStringList& prefix, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = prefix;
    args << "dbus-send"
         << "--peer=" + QString::fromUtf8(listener_.address()) << "--print-reply"
         << QLatin1String(kDocumentPath)
         << QStringLiteral("%1.IsBusy").arg(QLatin1String(kDocumentInterface));
    process.start(args.takeFirst(), args);
    if (!process.waitForStarted(kWaitMs)) return -1;
    RunUntil([&] { return process.state() == QProcess::NotRunning; });
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  };
  QString output;
  ASSERT_EQ(0, run({}, &output)) << qPrintable(output);
  EXPECT_TRUE(output.contains("int32 0")) << qPrintable(output);
  if (::geteuid() != 0) GTEST_SKIP() << "speaking as another user needs root";
  EXPECT_NE(
      0, run({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}, &output));
  EXPECT_FALSE(output.contains("int32")) << qPrintable(output);
}

}  // namespace
