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
// objects).  After an answer the thread keeps looking for the next call for
// a short while (the linger, SetLinger) before it sleeps, so that a client's
// next call in a run finds it, and the engine's caches, still awake; an idle
// server sleeps.  It never lingers while the worker has a request queued or
// running (the two would share the server's core); when the worker's last
// request is done and its notice sent, the thread lingers for the call that
// fetches the answer.
//
// A connection that has not finished authenticating within a few seconds
// (SetAuthTimeout) is closed: it would hold its place for good.

#ifndef VELL_SERVER_DBUS_PEER_LISTENER_H_
#define VELL_SERVER_DBUS_PEER_LISTENER_H_

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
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

  // How long, in microseconds, the road's thread looks for the next call
  // after an answer before it sleeps (0: it sleeps at once).  Any thread.
  void SetLinger(int microseconds) { linger_us_.store(microseconds); }
  static constexpr int kDefaultLingerUs = 300;

  // How long, in milliseconds, a new connection has to authenticate before
  // it is closed.  Any thread; counts for connections accepted after it.
  void SetAuthTimeout(int milliseconds) { auth_timeout_ms_.store(milliseconds); }
  static constexpr int kDefaultAuthTimeoutMs = 5000;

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
  std::atomic<int> linger_us_{kDefaultLingerUs};
  std::atomic<int> auth_timeout_ms_{kDefaultAuthTimeoutMs};
};

#endif  // VELL_SERVER_DBUS_PEER_LISTENER_H_
