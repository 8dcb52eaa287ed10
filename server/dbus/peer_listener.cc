#include "server/dbus/peer_listener.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/peer_socket.h"
#include "server/dbus/document_bus_object.h"
#include "server/proxy/dbus_values.h"

namespace {

constexpr char kSocketPrefix[] = "peer-";

// A socket name nobody can guess or have taken.
QString SocketName() {
  quint64 random = QRandomGenerator::system()->generate64();
  return QLatin1String(kSocketPrefix) +
         QStringLiteral("%1").arg(random, 16, 16, QLatin1Char('0'));
}

// Only this user: the kernel's word on the peer (EXTERNAL).
dbus_bool_t SameUser(DBusConnection*, unsigned long uid, void*) {
  return uid == static_cast<unsigned long>(::geteuid());
}

}  // namespace

// The thread of the road: the listening socket and every connection, in one
// poll loop of its own.  libdbus tells which sockets to watch through the
// watch functions (on this thread, or on the worker's when it sends a notice:
// then it wakes the loop).
class PeerListener::Road {
 public:
  Road(PeerListener& listener, DBusServer* server)
      : listener_(listener), server_(server), wake_(::eventfd(0, EFD_CLOEXEC)) {}

  ~Road() {
    Stop();
    // A loop that never ran leaves the socket to this thread.
    CloseServer();
    if (wake_ >= 0) ::close(wake_);
  }

  bool Start() {
    if (wake_ < 0) return false;
    dbus_server_set_new_connection_function(server_, &Road::Accept, this, nullptr);
    if (!dbus_server_set_watch_functions(server_, &Road::AddWatch, &Road::RemoveWatch,
                                         &Road::ToggleWatch, this, nullptr) ||
        !dbus_server_set_timeout_functions(server_, &Road::AddTimeout,
                                           &Road::RemoveTimeout, nullptr, this, nullptr))
      return false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // The socket goes; connections stay.
  void StopListening() {
    if (!thread_.joinable()) {
      CloseServer();
      return;
    }
    std::unique_lock<std::mutex> lock(mu_);
    if (listening_closed_) return;
    stop_listening_ = true;
    Wake();
    done_.wait(lock, [this] { return listening_closed_; });
  }

  // The loop ends and every connection closes (their sessions end).
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    Wake();
    thread_.join();
  }

 private:
  using Clock = std::chrono::steady_clock;

  // One direct connection: the caller's name, whether it has closed, and
  // until when it may take to authenticate.
  struct Peer {
    Road* road;
    DBusConnection* connection;
    QString name;
    Clock::time_point auth_deadline;
    bool authenticated = false;
    bool closed = false;
  };

  void Wake() {
    uint64_t one = 1;
    ssize_t written = ::write(wake_, &one, sizeof one);
    (void)written;
  }

  bool OnLoopThread() const { return std::this_thread::get_id() == loop_id_; }

  // The worker has finished and told its client: the client's next call
  // (the one that fetches the answer) is on its way.  Any thread.
  void WarmUp() {
    warm_.store(true);
    if (!OnLoopThread()) Wake();
  }

  // Closes the connections that are past their time to authenticate; the
  // milliseconds until the next of the others' deadlines, or -1 (none).
  int CloseUnauthenticated(Clock::time_point now) {
    int wait_ms = -1;
    for (Peer& peer : peers_) {
      if (peer.authenticated || peer.closed) continue;
      if (dbus_connection_get_is_authenticated(peer.connection)) {
        peer.authenticated = true;
        continue;
      }
      if (now >= peer.auth_deadline) {
        peer.closed = true;  // Sweep closes it
        continue;
      }
      auto left = std::chrono::ceil<std::chrono::milliseconds>(peer.auth_deadline - now);
      int ms = static_cast<int>(left.count());
      if (wait_ms < 0 || ms < wait_ms) wait_ms = ms;
    }
    return wait_ms;
  }

  void Run() {
    loop_id_ = std::this_thread::get_id();
    std::vector<pollfd> fds;
    std::vector<DBusWatch*> polled;
    auto linger_end = Clock::time_point::min();
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) break;
        fds.assign(1, pollfd{wake_, POLLIN, 0});
        polled.assign(1, nullptr);
        for (DBusWatch* watch : watches_) {
          if (!dbus_watch_get_enabled(watch)) continue;
          unsigned flags = dbus_watch_get_flags(watch);
          short events = 0;
          if (flags & DBUS_WATCH_READABLE) events |= POLLIN;
          if (flags & DBUS_WATCH_WRITABLE) events |= POLLOUT;
          fds.push_back(pollfd{dbus_watch_get_unix_fd(watch), events, 0});
          polled.push_back(watch);
        }
      }
      // Right after an answer the loop looks again without sleeping, until
      // the linger is over, unless the worker has the engine: the two would
      // take turns on the core.  Otherwise it sleeps until a socket speaks
      // or a connection's time to authenticate runs out.
      const Clock::time_point now = Clock::now();
      const int auth_wait_ms = CloseUnauthenticated(now);
      Sweep();
      const bool lingering =
          now < linger_end && !listener_.object_.core().WorkerHasWork();
      int ready = ::poll(fds.data(), fds.size(), lingering ? 0 : auth_wait_ms);
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      if (fds[0].revents & POLLIN) {
        uint64_t count = 0;
        ssize_t got = ::read(wake_, &count, sizeof count);
        (void)got;
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        {
          // A watch that an earlier one's handling removed is gone.
          std::lock_guard<std::mutex> lock(mu_);
          if (std::find(watches_.begin(), watches_.end(), polled[i]) == watches_.end())
            continue;
        }
        unsigned flags = 0;
        if (fds[i].revents & POLLIN) flags |= DBUS_WATCH_READABLE;
        if (fds[i].revents & POLLOUT) flags |= DBUS_WATCH_WRITABLE;
        if (fds[i].revents & POLLERR) flags |= DBUS_WATCH_ERROR;
        if (fds[i].revents & POLLHUP) flags |= DBUS_WATCH_HANGUP;
        dbus_watch_handle(polled[i], flags);
      }
      answered_ = false;
      for (Peer& peer : peers_) {
        while (dbus_connection_dispatch(peer.connection) == DBUS_DISPATCH_DATA_REMAINS) {
        }
      }
      if (warm_.exchange(false) || answered_) {
        linger_end =
            Clock::now() + std::chrono::microseconds(listener_.linger_us_.load());
      }
      Sweep();
      bool close_server = false;
      {
        std::lock_guard<std::mutex> lock(mu_);
        close_server = stop_listening_ && !listening_closed_;
      }
      if (close_server) CloseServer();
    }
    // The end: every connection closes, then the socket.
    for (Peer& peer : peers_) {
      dbus_connection_close(peer.connection);
      peer.closed = true;
    }
    Sweep();
    CloseServer();
  }

  // The socket goes (without mu_: libdbus takes its watch back).
  void CloseServer() {
    DBusServer* server = nullptr;
    {
      std::lock_guard<std::mutex> lock(mu_);
      server = std::exchange(server_, nullptr);
    }
    if (server != nullptr) {
      dbus_server_disconnect(server);
      dbus_server_unref(server);
    }
    std::lock_guard<std::mutex> lock(mu_);
    listening_closed_ = true;
    done_.notify_all();
  }

  // Connections that closed leave: their sessions end.
  void Sweep() {
    for (auto it = peers_.begin(); it != peers_.end();) {
      if (!it->closed) {
        ++it;
        continue;
      }
      listener_.object_.PeerLeft(it->name);
      dbus_connection_remove_filter(it->connection, &Road::Filter, &*it);
      dbus_connection_set_watch_functions(it->connection, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
      dbus_connection_close(it->connection);
      dbus_connection_unref(it->connection);
      it = peers_.erase(it);
      --listener_.connections_;
      emit listener_.peerLeft();
    }
  }

  static void Accept(DBusServer*, DBusConnection* connection, void* self) {
    auto* road = static_cast<Road*>(self);
    dbus_connection_ref(connection);
    dbus_connection_set_unix_user_function(connection, SameUser, nullptr, nullptr);
    dbus_connection_set_allow_anonymous(connection, FALSE);
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    Peer& peer = road->peers_.emplace_back(
        Peer{road, connection,
             DocumentBusObject::PeerPrefix() + QString::number(++road->serial_),
             Clock::now() +
                 std::chrono::milliseconds(road->listener_.auth_timeout_ms_.load())});
    dbus_connection_add_filter(connection, &Road::Filter, &peer, nullptr);
    dbus_connection_set_wakeup_main_function(connection, &Road::WakeMain, road, nullptr);
    if (!dbus_connection_set_watch_functions(connection, &Road::AddWatch,
                                             &Road::RemoveWatch, &Road::ToggleWatch, road,
                                             nullptr) ||
        !dbus_connection_set_timeout_functions(connection, &Road::AddTimeout,
                                               &Road::RemoveTimeout, nullptr, road,
                                               nullptr)) {
      peer.closed = true;
      return;
    }
    ++road->listener_.connections_;
    // The notices of this connection's sessions go to it, from whatever
    // thread finishes them (libdbus sends from any thread and wakes the
    // loop to write what the socket did not take at once).
    road->listener_.object_.AddPeer(
        peer.name, [road, connection](int window, int command_id) {
          DBusMessage* signal = dbus_message_new_signal(kDocumentPath, kDocumentInterface,
                                                        kCompletionSignal);
          if (signal == nullptr) return;
          dbus_int32_t w = window;
          dbus_int32_t c = command_id;
          if (dbus_message_append_args(signal, DBUS_TYPE_INT32, &w, DBUS_TYPE_INT32, &c,
                                       DBUS_TYPE_INVALID))
            dbus_connection_send(connection, signal, nullptr);
          dbus_message_unref(signal);
          road->WarmUp();
        });
  }

  static DBusHandlerResult Filter(DBusConnection* connection, DBusMessage* message,
                                  void* data) {
    auto* peer = static_cast<Peer*>(data);
    if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
      peer->closed = true;
      return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL)
      return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    peer->road->Answer(connection, message, peer->name);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  // Answers one call here, on the thread that read it.
  void Answer(DBusConnection* connection, DBusMessage* message, const QString& caller) {
    answered_ = true;
    const bool wants_reply = !dbus_message_get_no_reply(message);
    auto send = [&](DBusMessage* reply) {
      if (reply == nullptr) return;
      if (wants_reply) dbus_connection_send(connection, reply, nullptr);
      dbus_message_unref(reply);
    };
    const char* path = dbus_message_get_path(message);
    if (path == nullptr || std::strcmp(path, kDocumentPath) != 0) {
      send(dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_OBJECT, "No such object"));
      return;
    }
    QVariantList args;
    if (!dbus_values::Read(message, &args)) {
      send(dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS,
                                  "arguments of types the interface does not use"));
      return;
    }
    const char* interface = dbus_message_get_interface(message);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString(), QLatin1String(kDocumentPath),
        interface != nullptr ? QString::fromLatin1(interface) : QString(),
        QString::fromLatin1(dbus_message_get_member(message)));
    call.setArguments(args);
    listener_.object_.HandleCall(call, caller, [&](const QDBusMessage& answer) {
      if (answer.type() == QDBusMessage::ErrorMessage) {
        send(dbus_message_new_error(message, answer.errorName().toLatin1().constData(),
                                    answer.errorMessage().toUtf8().constData()));
        return;
      }
      DBusMessage* reply = dbus_message_new_method_return(message);
      if (reply != nullptr && !dbus_values::Append(reply, answer.arguments())) {
        dbus_message_unref(reply);
        reply =
            dbus_message_new_error(message, DBUS_ERROR_FAILED,
                                   "the answer has a type the interface does not use");
      }
      send(reply);
    });
  }

  static dbus_bool_t AddWatch(DBusWatch* watch, void* self) {
    auto* road = static_cast<Road*>(self);
    {
      std::lock_guard<std::mutex> lock(road->mu_);
      road->watches_.push_back(watch);
    }
    if (!road->OnLoopThread()) road->Wake();
    return TRUE;
  }

  static void RemoveWatch(DBusWatch* watch, void* self) {
    auto* road = static_cast<Road*>(self);
    std::lock_guard<std::mutex> lock(road->mu_);
    road->watches_.erase(std::remove(road->watches_.begin(), road->watches_.end(), watch),
                         road->watches_.end());
  }

  static void ToggleWatch(DBusWatch*, void* self) {
    auto* road = static_cast<Road*>(self);
    if (!road->OnLoopThread()) road->Wake();
  }

  static void WakeMain(void* self) {
    auto* road = static_cast<Road*>(self);
    if (!road->OnLoopThread()) road->Wake();
  }

  // No call of the server's waits for a reply: libdbus's time-outs (of
  // calls it makes) are never due here.
  static dbus_bool_t AddTimeout(DBusTimeout*, void*) { return TRUE; }
  static void RemoveTimeout(DBusTimeout*, void*) {}

  PeerListener& listener_;
  DBusServer* server_;
  int wake_;
  std::thread thread_;
  std::thread::id loop_id_;
  std::mutex mu_;
  std::condition_variable done_;
  bool stop_ = false;
  bool stop_listening_ = false;
  bool listening_closed_ = false;
  std::vector<DBusWatch*> watches_;
  // The loop thread's own: the connections and the count of names given.
  std::list<Peer> peers_;
  int serial_ = 0;
  bool answered_ = false;
  std::atomic<bool> warm_{false};
};

PeerListener::PeerListener(DocumentBusObject& object, QObject* parent)
    : QObject(parent), object_(object) {}

PeerListener::~PeerListener() {
  Close();
  road_.reset();
}

QString PeerListener::DefaultFolder() {
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) return QString();
  return runtime + QStringLiteral("/vellsrv");
}

bool PeerListener::Listen(const QString& folder, QString* error) {
  Close();
  // The connections of an earlier road close with it.
  road_.reset();
  if (folder.isEmpty()) {
    *error = QStringLiteral("no runtime folder");
    return false;
  }
  const std::string folder_bytes = QFile::encodeName(folder).toStdString();
  if (!peer_socket::EnsurePrivateFolder(folder_bytes)) {
    *error = QStringLiteral("%1: %2").arg(folder,
                                          QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  // Sockets that servers which did not end cleanly left behind.
  peer_socket::RemoveDeadSockets(folder_bytes, kSocketPrefix);
  const std::string path = folder_bytes + "/" + SocketName().toStdString();
  DBusError failure;
  dbus_error_init(&failure);
  DBusServer* server =
      dbus_server_listen(peer_socket::UnixPathAddress(path).c_str(), &failure);
  if (server == nullptr) {
    *error = QString::fromUtf8(failure.message);
    dbus_error_free(&failure);
    return false;
  }
  const char* mechanisms[] = {"EXTERNAL", nullptr};
  dbus_server_set_auth_mechanisms(server, mechanisms);
  // The folder already keeps others out; the socket itself says so too.
  ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
  char* address = dbus_server_get_address(server);
  address_ = QByteArray(address);
  dbus_free(address);
  road_ = std::make_unique<Road>(*this, server);
  if (!road_->Start()) {
    road_.reset();  // closes the server
    address_.clear();
    *error = QStringLiteral("the direct road's thread does not start");
    return false;
  }
  socket_path_ = QFile::decodeName(QByteArray::fromStdString(path));
  object_.SetPeerAddress(address_);
  return true;
}

void PeerListener::Close() {
  if (address_.isEmpty()) return;
  object_.SetPeerAddress(QByteArray());
  if (road_ != nullptr) road_->StopListening();
  // The name goes at once, whenever the library lets the socket go.
  const QByteArray path = QFile::encodeName(socket_path_);
  struct stat info;
  if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
    ::unlink(path.constData());
  }
  address_.clear();
  socket_path_.clear();
}
