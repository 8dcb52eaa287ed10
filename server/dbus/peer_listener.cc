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
#include <cstdint>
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
    if (!dbus_server_set_watch_functions(server_, &Road::AddServerWatch,
                                         &Road::RemoveServerWatch,
                                         &Road::ToggleServerWatch, this, nullptr) ||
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

  // How long the listening socket is left alone after accept failed.
  static constexpr auto kAcceptPause = std::chrono::milliseconds(100);

  // One direct connection: the caller's name, when it was accepted or made
  // its last call, until when it may take to authenticate, and whether its
  // calls are left unread while it has replies to take.
  struct Peer {
    Road* road;
    DBusConnection* connection;
    QString name;
    Clock::time_point quiet_since;
    Clock::time_point auth_deadline;
    bool authenticated = false;
    // It has made a call.
    bool called = false;
    bool closed = false;
    bool held = false;
    // Whether it held a session after its last Init or End (only its own
    // calls open or end its sessions).
    bool holds_session = false;
  };

  // A socket libdbus wants watched: a connection's (peer), or the listening
  // socket's (no peer).
  struct Watched {
    DBusWatch* watch;
    Peer* peer;
  };

  void Wake() {
    uint64_t one = 1;
    ssize_t written = ::write(wake_, &one, sizeof one);
    (void)written;
  }

  bool OnLoopThread() const { return std::this_thread::get_id() == loop_id_; }

  bool HoldsSession(const Peer& peer) const {
    return peer.authenticated && listener_.object_.owners().HasSessions(peer.name);
  }

  // Closes the connections past their time to authenticate and those that
  // hold no session and have been quiet too long; the milliseconds until the
  // next of the others' deadlines, or -1 (none).
  int CloseOverdue(Clock::time_point now) {
    const auto idle = std::chrono::milliseconds(listener_.idle_timeout_ms_.load());
    Clock::time_point next = Clock::time_point::max();
    for (Peer& peer : peers_) {
      if (peer.closed) continue;
      if (!peer.authenticated && dbus_connection_get_is_authenticated(peer.connection)) {
        peer.authenticated = true;
      }
      if (!peer.authenticated) {
        if (now >= peer.auth_deadline) {
          peer.closed = true;  // Sweep closes it
          continue;
        }
        next = std::min(next, peer.auth_deadline);
        continue;
      }
      if (now - peer.quiet_since >= idle) {
        if (!HoldsSession(peer)) {
          peer.closed = true;
          continue;
        }
        // A session's holder is looked at again after another while.
        peer.quiet_since = now;
      }
      next = std::min(next, peer.quiet_since + idle);
    }
    if (now < accept_paused_until_) next = std::min(next, accept_paused_until_);
    if (next == Clock::time_point::max()) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT32_MAX));
  }

  // True while |peer| has more replies unread than the bound.
  bool OverReplyBound(const Peer& peer) const {
    return static_cast<int64_t>(dbus_connection_get_outgoing_size(peer.connection)) >
           listener_.reply_bound_.load();
  }

  void Run() {
    loop_id_ = std::this_thread::get_id();
    std::vector<pollfd> fds;
    std::vector<Watched> polled;
    for (;;) {
      const Clock::time_point now = Clock::now();
      const int wait_ms = CloseOverdue(now);
      Sweep();
      for (Peer& peer : peers_) peer.held = OverReplyBound(peer);
      const bool accepting = now >= accept_paused_until_;
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) break;
        fds.assign(1, pollfd{wake_, POLLIN, 0});
        polled.assign(1, Watched{nullptr, nullptr});
        for (const Watched& watched : watches_) {
          if (!dbus_watch_get_enabled(watched.watch)) continue;
          if (watched.peer == nullptr && !accepting) continue;
          unsigned flags = dbus_watch_get_flags(watched.watch);
          // A held connection's calls wait in its socket; its end and its
          // errors are still heard (poll tells them whatever is asked).
          if (watched.peer != nullptr && watched.peer->held)
            flags &= ~DBUS_WATCH_READABLE;
          short events = 0;
          if (flags & DBUS_WATCH_READABLE) events |= POLLIN;
          if (flags & DBUS_WATCH_WRITABLE) events |= POLLOUT;
          fds.push_back(pollfd{dbus_watch_get_unix_fd(watched.watch), events, 0});
          polled.push_back(watched);
        }
      }
      // Sleeps until a socket speaks, another thread wakes it, or a deadline
      // comes.
      int ready = ::poll(fds.data(), fds.size(), wait_ms);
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
          if (std::none_of(watches_.begin(), watches_.end(),
                           [&](const Watched& w) { return w.watch == polled[i].watch; }))
            continue;
        }
        unsigned flags = 0;
        if (fds[i].revents & POLLIN) flags |= DBUS_WATCH_READABLE;
        if (fds[i].revents & POLLOUT) flags |= DBUS_WATCH_WRITABLE;
        if (fds[i].revents & POLLERR) flags |= DBUS_WATCH_ERROR;
        if (fds[i].revents & POLLHUP) flags |= DBUS_WATCH_HANGUP;
        const bool listening = polled[i].peer == nullptr;
        accepted_ = false;
        dbus_watch_handle(polled[i].watch, flags);
        // The socket said a client waits, and none was taken: accept failed
        // (no descriptor left, most likely), and would fail again at once.
        if (listening && (flags & DBUS_WATCH_READABLE) && !accepted_)
          accept_paused_until_ = Clock::now() + kAcceptPause;
      }
      for (Peer& peer : peers_) Dispatch(peer);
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

  // Answers the calls |peer|'s connection has read, until its unread
  // replies pass the bound.
  void Dispatch(Peer& peer) {
    while (!peer.closed) {
      if (OverReplyBound(peer)) {
        peer.held = true;
        return;
      }
      if (dbus_connection_dispatch(peer.connection) != DBUS_DISPATCH_DATA_REMAINS) return;
    }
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

  // Room for one more connection: true when there is, after closing, when
  // the road is full, the quietest of those that hold no session and have
  // never called (an unauthenticated one has made no call either), else the
  // quietest of those that hold no session; false when every connection
  // holds a session.
  bool MakeRoom() {
    const int limit = std::max(1, listener_.max_connections_.load());
    int kept = 0;
    Peer* leaving = nullptr;
    for (Peer& peer : peers_) {
      if (peer.closed) continue;
      ++kept;
      if (peer.holds_session) continue;
      if (leaving == nullptr || (leaving->called && !peer.called) ||
          (leaving->called == peer.called && peer.quiet_since < leaving->quiet_since))
        leaving = &peer;
    }
    if (kept < limit) return true;
    if (leaving == nullptr) return false;
    leaving->closed = true;  // Sweep closes it
    return true;
  }

  static void Accept(DBusServer*, DBusConnection* connection, void* self) {
    auto* road = static_cast<Road*>(self);
    road->accepted_ = true;
    // Refused: libdbus closes a connection that nobody took a reference to.
    if (!road->MakeRoom()) return;
    dbus_connection_ref(connection);
    dbus_connection_set_unix_user_function(connection, SameUser, nullptr, nullptr);
    dbus_connection_set_allow_anonymous(connection, FALSE);
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // A longer call is refused once its header is read (the connection
    // closes): nothing more of it is kept.
    const long call_bound = static_cast<long>(
        std::clamp<int64_t>(road->listener_.call_bound_.load(), 1024, INT32_MAX));
    dbus_connection_set_max_message_size(connection, call_bound);
    dbus_connection_set_max_received_size(connection, call_bound);
    const Clock::time_point now = Clock::now();
    Peer& peer = road->peers_.emplace_back(
        Peer{road, connection,
             DocumentBusObject::PeerPrefix() + QString::number(++road->serial_), now,
             now + std::chrono::milliseconds(road->listener_.auth_timeout_ms_.load())});
    ++road->listener_.connections_;
    dbus_connection_add_filter(connection, &Road::Filter, &peer, nullptr);
    dbus_connection_set_wakeup_main_function(connection, &Road::WakeMain, road, nullptr);
    if (!dbus_connection_set_watch_functions(connection, &Road::AddPeerWatch,
                                             &Road::RemovePeerWatch,
                                             &Road::TogglePeerWatch, &peer, nullptr) ||
        !dbus_connection_set_timeout_functions(connection, &Road::AddTimeout,
                                               &Road::RemoveTimeout, nullptr, road,
                                               nullptr)) {
      peer.closed = true;
      return;
    }
    // The notices of this connection's sessions go to it, from whatever
    // thread finishes them (libdbus sends from any thread and wakes the
    // loop to write what the socket did not take at once).
    road->listener_.object_.AddPeer(peer.name, [connection](int window, int command_id) {
      DBusMessage* signal =
          dbus_message_new_signal(kDocumentPath, kDocumentInterface, kCompletionSignal);
      if (signal == nullptr) return;
      dbus_int32_t w = window;
      dbus_int32_t c = command_id;
      if (dbus_message_append_args(signal, DBUS_TYPE_INT32, &w, DBUS_TYPE_INT32, &c,
                                   DBUS_TYPE_INVALID))
        dbus_connection_send(connection, signal, nullptr);
      dbus_message_unref(signal);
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
    // Only an authenticated connection's calls are read.
    peer->authenticated = true;
    peer->called = true;
    peer->road->Answer(connection, message, peer->name);
    peer->quiet_since = Clock::now();
    const char* member = dbus_message_get_member(message);
    if (member != nullptr &&
        (std::strcmp(member, "Init") == 0 || std::strcmp(member, "End") == 0))
      peer->holds_session = peer->road->HoldsSession(*peer);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  // Answers one call here, on the thread that read it.
  void Answer(DBusConnection* connection, DBusMessage* message, const QString& caller) {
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

  // The listening socket's watches are given the road, a connection's its
  // peer.
  static dbus_bool_t AddServerWatch(DBusWatch* watch, void* self) {
    return static_cast<Road*>(self)->Watch(watch, nullptr);
  }
  static dbus_bool_t AddPeerWatch(DBusWatch* watch, void* data) {
    auto* peer = static_cast<Peer*>(data);
    return peer->road->Watch(watch, peer);
  }
  static void RemoveServerWatch(DBusWatch* watch, void* self) {
    static_cast<Road*>(self)->Unwatch(watch);
  }
  static void RemovePeerWatch(DBusWatch* watch, void* data) {
    static_cast<Peer*>(data)->road->Unwatch(watch);
  }
  static void ToggleServerWatch(DBusWatch*, void* self) {
    static_cast<Road*>(self)->WakeFromElsewhere();
  }
  static void TogglePeerWatch(DBusWatch*, void* data) {
    static_cast<Peer*>(data)->road->WakeFromElsewhere();
  }
  static void WakeMain(void* self) { static_cast<Road*>(self)->WakeFromElsewhere(); }

  dbus_bool_t Watch(DBusWatch* watch, Peer* peer) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      watches_.push_back(Watched{watch, peer});
    }
    WakeFromElsewhere();
    return TRUE;
  }

  void Unwatch(DBusWatch* watch) {
    std::lock_guard<std::mutex> lock(mu_);
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                  [&](const Watched& w) { return w.watch == watch; }),
                   watches_.end());
  }

  // Another thread changed what the loop watches: the loop looks again.
  void WakeFromElsewhere() {
    if (!OnLoopThread()) Wake();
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
  std::vector<Watched> watches_;
  // The loop thread's own: the connections, the count of names given,
  // whether the last look at the listening socket took a connection, and
  // until when the listening socket is left alone.
  std::list<Peer> peers_;
  int serial_ = 0;
  bool accepted_ = false;
  Clock::time_point accept_paused_until_ = Clock::time_point::min();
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
