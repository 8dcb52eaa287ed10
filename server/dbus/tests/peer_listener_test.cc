// The direct road beside the bus: the socket and its folder, the owner check
// across direct connections and bus callers, the end of a closed
// connection's sessions, the session limit over both roads, completion
// notices on the connection that owns the session, another user refused, a
// connection that never authenticates closed, the road's thread asleep
// between calls, and what a connection may hold: the cap on connections
// under a flood, the idle limit of connections without a session, a failing
// accept, and the bound on replies left unread.
//
// The object here has no bus: its fronts answer on this thread, so every call
// of a client here is sent without waiting and the event loop runs until its
// reply is in.

#include "server/dbus/peer_listener.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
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
#include <vector>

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

// A connection to the road spoken by hand: the authentication, then D-Bus
// messages written and read as bytes, so that a test decides when it reads
// and when it writes (libdbus's own connection reads whenever it writes).
class RawClient {
 public:
  explicit RawClient(const QString& path) : fd_(ConnectRaw(path)) {}
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  int fd() const { return fd_; }

  // The credentials byte and EXTERNAL as this user; true once the server
  // says OK and BEGIN is sent.
  bool Authenticate() {
    if (fd_ < 0) return false;
    const std::string uid = std::to_string(::geteuid());
    std::string hex;
    for (unsigned char c : uid) {
      static const char kDigits[] = "0123456789abcdef";
      hex += kDigits[c >> 4];
      hex += kDigits[c & 15];
    }
    const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
    if (!WriteAll(hello)) return false;
    std::string line;
    while (line.find("\r\n") == std::string::npos) {
      if (!WaitFor(POLLIN, kWaitMs)) return false;
      char buffer[256];
      ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) return false;
      line.append(buffer, static_cast<size_t>(got));
    }
    return line.rfind("OK ", 0) == 0 && WriteAll("BEGIN\r\n");
  }

  // A call of the object's method with |args| (int32 for int, byte array
  // for QByteArray), marshalled; empty when it cannot be.
  std::string Marshal(const char* method, const QVariantList& args) {
    DBusMessage* call =
        dbus_message_new_method_call(nullptr, kDocumentPath, kDocumentInterface, method);
    DBusMessageIter it;
    dbus_message_iter_init_append(call, &it);
    for (const QVariant& arg : args) {
      if (arg.typeId() == QMetaType::QByteArray) {
        QByteArray bytes = arg.toByteArray();
        DBusMessageIter array;
        dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "y", &array);
        const char* data = bytes.constData();
        dbus_message_iter_append_fixed_array(&array, DBUS_TYPE_BYTE, &data,
                                             static_cast<int>(bytes.size()));
        dbus_message_iter_close_container(&it, &array);
      } else {
        dbus_int32_t value = arg.toInt();
        dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &value);
      }
    }
    dbus_message_set_serial(call, ++serial_);
    char* bytes = nullptr;
    int length = 0;
    std::string out;
    if (dbus_message_marshal(call, &bytes, &length)) {
      out.assign(bytes, static_cast<size_t>(length));
      dbus_free(bytes);
    }
    dbus_message_unref(call);
    return out;
  }

  // Writes what the socket takes now, from |*pending|, which keeps the rest;
  // false when the connection failed.
  bool WriteSome(std::string* pending) {
    while (!pending->empty()) {
      ssize_t put =
          ::send(fd_, pending->data(), pending->size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      pending->erase(0, static_cast<size_t>(put));
    }
    return true;
  }
  bool WriteAll(std::string bytes) {
    while (!bytes.empty()) {
      if (!WriteSome(&bytes) || (!bytes.empty() && !WaitFor(POLLOUT, kWaitMs)))
        return false;
    }
    return true;
  }

  // The next message the server sends, or null when none comes within |ms|
  // (the caller unrefs it).
  DBusMessage* Read(int ms = kWaitMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (in_.size() >= 16) {
        int needed =
            dbus_message_demarshal_bytes_needed(in_.data(), static_cast<int>(in_.size()));
        if (needed > 0 && in_.size() >= static_cast<size_t>(needed)) {
          DBusMessage* message = dbus_message_demarshal(in_.data(), needed, nullptr);
          in_.erase(0, static_cast<size_t>(needed));
          return message;
        }
        if (needed < 0) return nullptr;
      }
      auto left = std::chrono::ceil<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !WaitFor(POLLIN, static_cast<int>(left.count())))
        return nullptr;
      char buffer[65536];
      ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got == 0) return nullptr;
      if (got > 0) in_.append(buffer, static_cast<size_t>(got));
    }
  }

  // One call and its reply's arguments (int32 as int, byte arrays as
  // QByteArray); empty when no reply came.
  QVariantList Call(const char* method, const QVariantList& args) {
    if (!WriteAll(Marshal(method, args))) return {};
    DBusMessage* reply = Read();
    QVariantList values = ValuesOf(reply);
    if (reply != nullptr) dbus_message_unref(reply);
    return values;
  }

  static QVariantList ValuesOf(DBusMessage* message) {
    QVariantList values;
    if (message == nullptr ||
        dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_RETURN)
      return values;
    DBusMessageIter it;
    if (!dbus_message_iter_init(message, &it)) return values;
    do {
      if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_INT32) {
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(&it, &value);
        values << value;
      } else if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        DBusMessageIter array;
        dbus_message_iter_recurse(&it, &array);
        const char* data = nullptr;
        int length = 0;
        dbus_message_iter_get_fixed_array(&array, &data, &length);
        values << QByteArray(data, length);
      } else {
        values << QVariant();
      }
    } while (dbus_message_iter_next(&it));
    return values;
  }

 private:
  bool WaitFor(short events, int ms) {
    pollfd watched{fd_, events, 0};
    return ::poll(&watched, 1, ms) > 0;
  }

  int fd_;
  dbus_uint32_t serial_ = 0;
  std::string in_;
};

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

// Between calls the road's thread sleeps: after an answer, while the worker
// has a request, and once the worker's notice is out.
TEST_F(PeerListenerTest, TheRoadSleepsBetweenCalls) {
  constexpr int kWindowMs = 500;
  auto one = Connect("one");
  int32_t a = one->Open(11);
  ASSERT_GT(a, 0);
  // Nothing here runs but the road's thread, if it polls.
  auto idle_cpu_ms = [&] {
    double before = ProcessCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(kWindowMs));
    return ProcessCpuMs() - before;
  };
  EXPECT_LT(idle_cpu_ms(), kWindowMs * 0.05);

  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  QDBusMessage queued = one->Call("TranslateSimple", a, 1, QByteArray("This is a pen."),
                                  4096, 4096, QByteArray(200, '\0'), 32788);
  ASSERT_EQ(0, queued.arguments().value(0).toInt()) << qPrintable(queued.errorMessage());
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  EXPECT_LT(idle_cpu_ms(), kWindowMs * 0.05);

  engine_.Unblock();
  ASSERT_TRUE(RunUntil([&] { return one->completions().count() > 0; }));
  EXPECT_LT(idle_cpu_ms(), kWindowMs * 0.05);

  QDBusMessage fetched = one->Call("GetTranData", a, 4096, 4096);
  ASSERT_EQ(0, fetched.arguments().value(0).toInt());
  EXPECT_EQ(QByteArray(server_test::FakeTranslation("This is a pen.").c_str()),
            fetched.arguments().value(2).toByteArray().chopped(1));
  EXPECT_EQ(0, one->Status("End", a));
}

// A flood of connections (silent ones, ones that stop halfway through
// authenticating, authenticated ones that never call) is held to the cap:
// the quietest without a session go first, a connection that holds a
// session stays, and a new client is served at once (the time-outs are far
// away: nothing waits for them).
TEST_F(PeerListenerTest, AFloodOfConnectionsLeavesRoomForANewClient) {
  constexpr int kCap = 12;
  listener_.SetMaxConnections(kCap);
  listener_.SetAuthTimeout(60000);
  listener_.SetIdleTimeout(60000);
  auto kept = Connect("kept");
  int32_t id = kept->Open();
  ASSERT_GT(id, 0);

  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 3 * kCap; ++i) {
    auto raw = std::make_unique<RawClient>(listener_.socket_path());
    ASSERT_GE(raw->fd(), 0);
    if (i % 3 == 1) {
      const char started[] = "\0AUTH EXTERNAL\r\n";
      ASSERT_TRUE(raw->WriteAll(std::string(started, sizeof started - 1)));
    } else if (i % 3 == 2) {
      ASSERT_TRUE(raw->Authenticate()) << i;
    }
    flood.push_back(std::move(raw));
  }
  ASSERT_TRUE(RunUntil([&] { return listener_.connections() == kCap; }))
      << listener_.connections();
  // The first of the flood were the quietest.
  EXPECT_TRUE(ClosedWithin(flood[0]->fd(), kWaitMs));
  EXPECT_TRUE(ClosedWithin(flood[1]->fd(), kWaitMs));
  EXPECT_TRUE(ClosedWithin(flood[2]->fd(), kWaitMs));
  EXPECT_FALSE(ClosedWithin(flood.back()->fd(), 0));

  QElapsedTimer served;
  served.start();
  auto fresh = Connect("fresh");
  int32_t fresh_id = fresh->Open();
  ASSERT_GT(fresh_id, 0);
  QDBusMessage reply =
      fresh->Call("TranslateSimple", fresh_id, 1, QByteArray("This is a pen."), 4096,
                  4096, QByteArray(200, '\0'), 0);
  ASSERT_EQ(0, reply.arguments().value(0).toInt()) << qPrintable(reply.errorMessage());
  EXPECT_EQ(QByteArray(server_test::FakeTranslation("This is a pen.").c_str()),
            reply.arguments().value(2).toByteArray().chopped(1));
  EXPECT_LT(served.elapsed(), 3000);
  EXPECT_LE(listener_.connections(), kCap);

  // The session's holder kept its place through it all.
  ASSERT_TRUE(kept->connected());
  EXPECT_EQ(0, kept->Status("Lock", id));
  EXPECT_EQ(0, kept->Status("UnLock", id));
  EXPECT_EQ(0, kept->Status("End", id));
  EXPECT_EQ(0, fresh->Status("End", fresh_id));
}

// Under a flood of connections that authenticate and never call, a client
// that has called once (to look at the server) keeps its place while it
// waits before it opens its session, however long the flood goes on: the
// connections that never called give way first.
TEST_F(PeerListenerTest, AClientThatCalledKeepsItsPlaceUnderAFloodThatNeverCalls) {
  constexpr int kCap = 12;
  listener_.SetMaxConnections(kCap);
  listener_.SetAuthTimeout(60000);
  listener_.SetIdleTimeout(60000);
  RawClient early(listener_.socket_path());
  ASSERT_TRUE(early.Authenticate());
  ASSERT_EQ(1, early.Call("IsBusy", {}).size());

  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 3 * kCap; ++i) {
    auto raw = std::make_unique<RawClient>(listener_.socket_path());
    ASSERT_TRUE(raw->Authenticate()) << i;
    flood.push_back(std::move(raw));
  }
  ASSERT_TRUE(RunUntil([&] { return listener_.connections() == kCap; }))
      << listener_.connections();
  EXPECT_TRUE(ClosedWithin(flood[0]->fd(), kWaitMs));
  EXPECT_FALSE(ClosedWithin(early.fd(), 0));

  QVariantList init = early.Call("Init", {QByteArray("/dict"), 30000, 3});
  ASSERT_EQ(2, init.size());
  ASSERT_EQ(0, init[0].toInt());
  EXPECT_EQ(0, early.Call("End", {init[1].toInt()}).value(0).toInt());
}

// When every place is taken by a connection that holds a session, a new
// connection is refused (closed at once) rather than kept beyond the cap.
TEST_F(PeerListenerTest, ANewConnectionIsRefusedWhenEveryPlaceHoldsASession) {
  listener_.SetMaxConnections(2);
  auto one = Connect("one");
  auto two = Connect("two");
  int32_t a = one->Open();
  int32_t b = two->Open();
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  RawClient third(listener_.socket_path());
  ASSERT_GE(third.fd(), 0);
  EXPECT_TRUE(ClosedWithin(third.fd(), kWaitMs));
  EXPECT_EQ(2, listener_.connections());
  EXPECT_EQ(0, one->Status("End", a));
  // A place without a session is given up to the next newcomer.
  RawClient fourth(listener_.socket_path());
  ASSERT_TRUE(fourth.Authenticate());
  EXPECT_FALSE(ClosedWithin(fourth.fd(), 300));
  EXPECT_TRUE(RunUntil([&] { return !one->connected(); }));
  ASSERT_TRUE(two->connected());
  EXPECT_EQ(0, two->Status("End", b));
}

// A connection that holds no session is closed once it has been quiet for
// the idle limit; one that holds a session stays however quiet, and one
// whose calls go on stays too.
TEST_F(PeerListenerTest, AConnectionWithoutASessionIsClosedWhenIdle) {
  constexpr int kIdleMs = 400;
  listener_.SetIdleTimeout(kIdleMs);
  auto holder = Connect("holder");
  int32_t id = holder->Open();
  ASSERT_GT(id, 0);
  RawClient quiet(listener_.socket_path());
  ASSERT_TRUE(quiet.Authenticate());
  RawClient caller(listener_.socket_path());
  ASSERT_TRUE(caller.Authenticate());

  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 3 * kIdleMs) {
    QVariantList busy = caller.Call("IsBusy", {});
    ASSERT_EQ(1, busy.size());
    EXPECT_EQ(0, busy[0].toInt());
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs / 4));
  }
  EXPECT_TRUE(ClosedWithin(quiet.fd(), 0));
  EXPECT_FALSE(ClosedWithin(caller.fd(), 0));
  ASSERT_TRUE(holder->connected());
  EXPECT_EQ(0, holder->Status("Lock", id));
  EXPECT_EQ(0, holder->Status("UnLock", id));
  // Without its session the holder is quiet like any other.
  EXPECT_EQ(0, holder->Status("End", id));
  EXPECT_TRUE(RunUntil([&] { return !holder->connected(); }, 5 * kIdleMs));
}

// Sets this process's soft descriptor limit to |limit| (at most the hard one)
// and puts the old one back at the end.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    rlimit now = old_;
    now.rlim_cur = std::min(limit, old_.rlim_max);
    ok_ = ::setrlimit(RLIMIT_NOFILE, &now) == 0;
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
};

// With no descriptor left, accept fails: the road's thread waits a moment
// before it tries again instead of trying at once for ever, and takes the
// client once a descriptor is free.
TEST_F(PeerListenerTest, AFailingAcceptDoesNotSpin) {
  constexpr int kWindowMs = 600;
  // Everything the test reads of the fixture while no descriptor is free is
  // read once before: the sanitizers' first look at an object's type takes
  // a descriptor.
  const QString path = listener_.socket_path();
  ASSERT_EQ(0, listener_.connections());
  // QtDBus's own thread, started by the fixture's connection, makes its event
  // loop (and that loop's wake-up descriptor) when it first runs: a call
  // that waits for that thread has it done while descriptors are free.
  const QString warm_up = QStringLiteral("vell-warm-up");
  QDBusConnection::connectToPeer(QStringLiteral("unix:path=/nonexistent"), warm_up);
  QDBusConnection::disconnectFromPeer(warm_up);
  // A little room above the highest descriptor open now.
  int highest = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    highest = std::max(highest, std::stoi(entry.path().filename().string()));
  DescriptorLimit limit(static_cast<rlim_t>(highest) + 64);
  ASSERT_TRUE(limit.ok());
  // Every descriptor is taken but one, which the client's socket takes.
  std::vector<int> taken;
  struct CloseAll {
    std::vector<int>& fds;
    ~CloseAll() {
      for (int fd : fds) ::close(fd);
    }
  } close_all{taken};
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    taken.push_back(fd);
  ASSERT_EQ(EMFILE, errno);
  ASSERT_FALSE(taken.empty());
  ::close(taken.back());
  taken.pop_back();
  RawClient waiting(path);
  ASSERT_GE(waiting.fd(), 0);
  {
    double before = ProcessCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(kWindowMs));
    EXPECT_LT(ProcessCpuMs() - before, kWindowMs * 0.2);
    EXPECT_EQ(0, listener_.connections());
  }
  for (int fd : taken) ::close(fd);
  taken.clear();
  EXPECT_TRUE(RunUntil([&] { return listener_.connections() == 1; }));
  EXPECT_TRUE(waiting.Authenticate());
  QVariantList busy = waiting.Call("IsBusy", {});
  ASSERT_EQ(1, busy.size());
  EXPECT_EQ(0, busy[0].toInt());
}

// A client that sends calls and never reads their replies: once its unread
// replies pass the bound, its calls are no longer read (its writes stall),
// while another client is served; when it reads, every reply comes, whole
// and in order.
TEST_F(PeerListenerTest, UnreadRepliesStopTheReadingOfTheirConnection) {
  constexpr int kCalls = 32;
  constexpr int kTextBytes = 128 * 1024;
  listener_.SetReplyBound(512 * 1024);
  RawClient greedy(listener_.socket_path());
  ASSERT_TRUE(greedy.Authenticate());
  QVariantList init = greedy.Call("Init", {QByteArray("/dict"), 30000, 3});
  ASSERT_EQ(2, init.size());
  ASSERT_EQ(0, init[0].toInt());
  const int32_t id = init[1].toInt();

  // GetPart sends back the text it is given: each reply is as long.
  std::vector<QByteArray> texts;
  std::string pending;
  for (int i = 0; i < kCalls; ++i) {
    QByteArray text(kTextBytes - 1, static_cast<char>('a' + i % 26));
    text.append('\0');
    texts.push_back(text);
    pending += greedy.Marshal("GetPart", {id, 0, kTextBytes, text});
  }
  const size_t all = pending.size();
  // Writes while the socket takes them, until it has taken none for a while.
  QElapsedTimer stalled;
  stalled.start();
  while (!pending.empty() && stalled.elapsed() < 500) {
    const size_t before = pending.size();
    ASSERT_TRUE(greedy.WriteSome(&pending));
    if (pending.size() != before) stalled.restart();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The replies of all calls would be 4 MiB: the server stopped reading
  // after a few.
  EXPECT_GT(pending.size(), all / 2);

  auto other = Connect("other");
  int32_t other_id = other->Open();
  ASSERT_GT(other_id, 0);
  EXPECT_EQ(0, other->Status("End", other_id));

  // Reads the replies, and writes the rest of the calls as the socket takes
  // them.
  int replies = 0;
  QElapsedTimer reading;
  reading.start();
  while (replies < kCalls && reading.elapsed() < kWaitMs) {
    ASSERT_TRUE(greedy.WriteSome(&pending));
    DBusMessage* reply = greedy.Read(pending.empty() ? kWaitMs : 20);
    if (reply == nullptr) continue;
    QVariantList values = RawClient::ValuesOf(reply);
    dbus_message_unref(reply);
    ASSERT_EQ(3, values.size()) << replies;
    EXPECT_EQ(0, values[0].toInt());
    EXPECT_EQ(texts[static_cast<size_t>(replies)], values[2].toByteArray()) << replies;
    ++replies;
  }
  EXPECT_EQ(kCalls, replies);
  EXPECT_TRUE(pending.empty());
}

// A call longer than the bound closes its connection as soon as its header
// is read, whether the connection holds a session or not: the server keeps
// no more of a call sent halfway (sixteen such calls of 40 MiB once held
// the server at 949 MB).  A call within the bound is answered.
TEST_F(PeerListenerTest, ACallLongerThanTheBoundClosesItsConnection) {
  constexpr int kBound = 1 << 20;
  listener_.SetCallBound(kBound);
  for (bool session : {true, false}) {
    SCOPED_TRACE(session ? "holding a session" : "without a session");
    RawClient client(listener_.socket_path());
    ASSERT_TRUE(client.Authenticate());
    int32_t id = 0;
    if (session) {
      QVariantList init = client.Call("Init", {QByteArray("/dict"), 30000, 3});
      ASSERT_EQ(2, init.size());
      ASSERT_EQ(0, init[0].toInt());
      id = init[1].toInt();
    }
    const int within = kBound / 2;
    QVariantList part = client.Call("GetPart", {id, 0, within, QByteArray(within, 'a')});
    ASSERT_FALSE(part.isEmpty());
    EXPECT_EQ(session ? 0 : status::kBadArgument, part[0].toInt());

    // The start of a longer call, and then nothing more (the server may
    // close before it has taken all of that).
    const std::string call =
        client.Marshal("GetPart", {id, 0, 0, QByteArray(kBound + 1, 'b')});
    ASSERT_GT(call.size(), static_cast<size_t>(kBound));
    client.WriteAll(call.substr(0, 64 * 1024));
    EXPECT_TRUE(ClosedWithin(client.fd(), kWaitMs));
    EXPECT_TRUE(RunUntil([&] { return object_.core().open_sessions() == 0; }));
  }
  auto other = Connect("other");
  int32_t other_id = other->Open();
  ASSERT_GT(other_id, 0);
  EXPECT_EQ(0, other->Status("End", other_id));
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
