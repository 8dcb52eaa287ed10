// The server's direct road: a private D-Bus server beside the session bus, on
// which a client talks to the automation object without the bus daemon
// between (a call then costs one hop instead of two).
//
// The bus stays the way a client finds and starts the server: it asks the
// object on the bus for the address (GetPeerAddress) and may connect there.
// The socket is a path in a folder that only this user may enter
// (<runtime folder>/vellsrv, mode 0700), and the connection is authenticated
// by the kernel's word on the peer's user (EXTERNAL; anonymous connections
// are refused), so no other user reaches it.  Each connection accepted is
// served by the automation object as a caller of its own
// (DocumentBusObject::ServePeer) and its sessions end when it closes.

#ifndef VELL_SERVER_DBUS_PEER_LISTENER_H_
#define VELL_SERVER_DBUS_PEER_LISTENER_H_

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>

class DocumentBusObject;
class QDBusServer;

class PeerListener : public QObject {
  Q_OBJECT

 public:
  // Serves the connections it accepts through |object|, which outlives it.
  explicit PeerListener(DocumentBusObject& object, QObject* parent = nullptr);
  // Stops listening (the socket goes) and tells the object the address is
  // gone; connections already served stay until they close.
  ~PeerListener() override;

  // Listens on a new socket in |folder|, which is made private to this user
  // first, and gives the object its address; false, with the reason in
  // *error, when it cannot.
  bool Listen(const QString& folder, QString* error);
  // Stops listening: the socket goes, and the object offers no address.
  void Close();
  // The folder of the user's runtime folder that Listen takes by default.
  static QString DefaultFolder();

  // The address clients connect to; empty while not listening.
  QByteArray address() const { return address_; }
  // The socket's path; empty while not listening.
  QString socket_path() const { return socket_path_; }
  // Direct connections served now.
  int connections() const { return connections_; }

 signals:
  // A direct connection closed and its sessions ended.
  void peerLeft();

 private:
  void Accept(const QDBusConnection& peer);

  DocumentBusObject& object_;
  std::unique_ptr<QDBusServer> server_;
  QByteArray address_;
  QString socket_path_;
  int serial_ = 0;
  int connections_ = 0;
};

// Tells when one direct connection closes: the end of the link, as its
// Disconnected signal, reaches this object's slot.
class PeerLink : public QObject {
  Q_OBJECT

 public:
  PeerLink(const QString& name, QObject* parent) : QObject(parent), name_(name) {}
  const QString& name() const { return name_; }

 public slots:
  // Once only, however often the end is told.
  void Disconnected() {
    if (closed_) return;
    closed_ = true;
    emit closed(name_);
  }

 signals:
  void closed(const QString& name);

 private:
  QString name_;
  bool closed_ = false;
};

#endif  // VELL_SERVER_DBUS_PEER_LISTENER_H_
