#include "server/dbus/peer_listener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusServer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/peer_socket.h"
#include "server/dbus/document_bus_object.h"

namespace {

constexpr char kLocalPath[] = "/org/freedesktop/DBus/Local";
constexpr char kLocalInterface[] = "org.freedesktop.DBus.Local";
constexpr char kSocketPrefix[] = "peer-";

// A socket name nobody can guess or have taken.
QString SocketName() {
  quint64 random = QRandomGenerator::system()->generate64();
  return QLatin1String(kSocketPrefix) +
         QStringLiteral("%1").arg(random, 16, 16, QLatin1Char('0'));
}

}  // namespace

PeerListener::PeerListener(DocumentBusObject& object, QObject* parent)
    : QObject(parent), object_(object) {}

PeerListener::~PeerListener() { Close(); }

QString PeerListener::DefaultFolder() {
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) return QString();
  return runtime + QStringLiteral("/vellsrv");
}

bool PeerListener::Listen(const QString& folder, QString* error) {
  Close();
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
  auto server = std::make_unique<QDBusServer>(
      QString::fromStdString(peer_socket::UnixPathAddress(path)));
  if (!server->isConnected()) {
    *error = server->lastError().message();
    return false;
  }
  server->setAnonymousAuthenticationAllowed(false);
  // The folder already keeps others out; the socket itself says so too.
  ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
  connect(server.get(), &QDBusServer::newConnection, this, &PeerListener::Accept);
  server_ = std::move(server);
  socket_path_ = QFile::decodeName(QByteArray::fromStdString(path));
  address_ = server_->address().toUtf8();
  object_.SetPeerAddress(address_);
  return true;
}

void PeerListener::Close() {
  if (server_ == nullptr) return;
  object_.SetPeerAddress(QByteArray());
  server_.reset();
  // The name goes at once, whenever the library lets the socket go.
  const QByteArray path = QFile::encodeName(socket_path_);
  struct stat info;
  if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
    ::unlink(path.constData());
  }
  address_.clear();
  socket_path_.clear();
}

void PeerListener::Accept(const QDBusConnection& peer) {
  // A connection arrives here before it has authenticated; one that fails
  // never gets a message through, and its end comes as for any other.
  const QString name = DocumentBusObject::PeerPrefix() + QString::number(++serial_);
  auto* link = new PeerLink(name, this);
  QDBusConnection connection(peer);
  connection.connect(QString(), QLatin1String(kLocalPath), QLatin1String(kLocalInterface),
                     QStringLiteral("Disconnected"), link, SLOT(Disconnected()));
  connect(link, &PeerLink::closed, this, [this, link](const QString& left) {
    object_.PeerLeft(left);
    // The closed connection stays in Qt's table until the listener goes: Qt
    // takes the connections it accepted out of it then, and one taken out
    // here before would leave the program hanging at its exit.
    --connections_;
    link->deleteLater();
    emit peerLeft();
  });
  ++connections_;
  object_.ServePeer(connection, name);
  // A link that closed before the watch was in place.
  if (!connection.isConnected()) link->Disconnected();
}
