// The server's direct road: a private D-Bus server beside the session bus, on
// which a client talks to the automation object without the bus daemon
// between (a call then costs one hop instead of two).
//
// The bus stays the way a client finds and starts the server: it asks the
// object on the bus for the address (GetPeerAddress) and may connect there.
// The socket is a path in a folder that only this user may enter
// (<runtime folder>/vellsrv, mode 0700), and the connection is authenticated
// by the kernel's word on the peer's user (EXTERNAL only, and only this
// user; anonymous connections are refused), so no other user reaches it.
// Each connection accepted is a caller of its own to the automation object
// (DocumentBusObject::AddPeer), and its sessions end when it closes.
//
// The road has a thread of its own, which reads every direct connection's
// socket, answers each call there through the automation object and writes
// the reply: no hand-over to another thread on the way (libdbus, not Qt's
// D-Bus, whose connections hand each message over to the thread of their
// objects).  Between calls the thread sleeps in poll until a socket speaks,
// a deadline below comes, or another thread wakes it (a notice the worker
// sends): it never polls without sleeping, so an idle server takes no
// processor time.
//
// What a connection may hold is bounded, so that no client, however it
// behaves, takes the road (or the descriptors) from the others:
// - A connection that has not finished authenticating within a few seconds
//   (SetAuthTimeout) is closed.
// - A connection that holds no session and has made no call for a while
//   (SetIdleTimeout) is closed; one that holds a session stays.
// - At most SetMaxConnections connections are kept.  A new one at the limit
//   takes the place of one that holds no session: the one that has been
//   quiet longest among those that have never called (an unauthenticated
//   one has made no call either), else among those that have called (a
//   client that called once, to look at the server, keeps its place under a
//   flood of connections that never call); when every connection holds a
//   session, the new one is refused.  The limit is above the number
//   of sessions, so a new client always finds a place.
// - While the replies a connection has not read add up to more than
//   SetReplyBound bytes, its calls are not read (its socket fills and its
//   client waits); reading resumes once it has taken its replies.
// - A call longer than SetCallBound bytes closes its connection as soon as
//   its header says so, so what a connection has half sent is bounded too
//   (with or without a session); no call of a client comes near the bound.
// - When accept fails (no descriptor left), the socket is left alone for a
//   moment instead of being asked again at once.

#ifndef VELL_SERVER_DBUS_PEER_LISTENER_H_
#define VELL_SERVER_DBUS_PEER_LISTENER_H_

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

class DocumentBusObject;

class PeerListener : public QObject {
  Q_OBJECT

 public:
  // Serves the connections it accepts through |object|, which outlives it.
  explicit PeerListener(DocumentBusObject& object, QObject* parent = nullptr);
  // Stops listening (the socket goes), closes every direct connection (their
  // sessions end) and tells the object the address is gone.
  ~PeerListener() override;

  // Listens on a new socket in |folder|, which is made private to this user
  // first, and gives the object its address; false, with the reason in
  // *error, when it cannot.
  bool Listen(const QString& folder, QString* error);
  // Stops listening: the socket goes, and the object offers no address;
  // connections already served stay until they close.
  void Close();
  // The folder of the user's runtime folder that Listen takes by default.
  static QString DefaultFolder();

  // The address clients connect to; empty while not listening.
  QByteArray address() const { return address_; }
  // The socket's path; empty while not listening.
  QString socket_path() const { return socket_path_; }
  // Direct connections served now.
  int connections() const { return connections_.load(); }

  // How long, in milliseconds, a new connection has to authenticate before
  // it is closed.  Any thread; counts for connections accepted after it.
  void SetAuthTimeout(int milliseconds) { auth_timeout_ms_.store(milliseconds); }
  static constexpr int kDefaultAuthTimeoutMs = 5000;

  // How long, in milliseconds, a connection that holds no session may stay
  // without a call before it is closed.  Any thread.
  void SetIdleTimeout(int milliseconds) { idle_timeout_ms_.store(milliseconds); }
  static constexpr int kDefaultIdleTimeoutMs = 60000;

  // How many connections are kept at most, authenticated or not (above the
  // 128 sessions).  Any thread; counts from the next connection accepted.
  void SetMaxConnections(int count) { max_connections_.store(count); }
  static constexpr int kDefaultMaxConnections = 256;

  // How many bytes of replies one connection may leave unread before its
  // calls are no longer read (one reply may pass it).  Any thread.
  void SetReplyBound(int64_t bytes) { reply_bound_.store(bytes); }
  static constexpr int64_t kDefaultReplyBound = int64_t{8} << 20;

  // How long, in bytes, one call may be, and how many bytes of calls read
  // and not yet answered one connection may hold.  Any thread; counts for
  // connections accepted after it.  The longest call a client makes carries
  // four strings of at most 1 MiB (what the server takes of a string).
  void SetCallBound(int64_t bytes) { call_bound_.store(bytes); }
  static constexpr int64_t kDefaultCallBound = int64_t{8} << 20;

 signals:
  // A direct connection closed and its sessions ended (emitted on the road's
  // thread).
  void peerLeft();

 private:
  class Road;

  DocumentBusObject& object_;
  std::unique_ptr<Road> road_;
  QByteArray address_;
  QString socket_path_;
  std::atomic<int> connections_{0};
  std::atomic<int> auth_timeout_ms_{kDefaultAuthTimeoutMs};
  std::atomic<int> idle_timeout_ms_{kDefaultIdleTimeoutMs};
  std::atomic<int> max_connections_{kDefaultMaxConnections};
  std::atomic<int64_t> reply_bound_{kDefaultReplyBound};
  std::atomic<int64_t> call_bound_{kDefaultCallBound};
};

#endif  // VELL_SERVER_DBUS_PEER_LISTENER_H_
