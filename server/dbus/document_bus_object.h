// The server's automation object on the bus: "VavOvaZA.Document.k" at
// "/Document".  It answers every method of the interface through the server
// core it owns, in the order the calls arrive, on the thread that receives
// them (the bus connection's own), so that a call costs no hand-over to the
// program's main thread and back; it keeps which connection owns which
// session, ends the sessions of a connection that leaves the bus, and sends
// each completion notice as a signal addressed to the owner of its session
// alone: the worker sends the notice of each translation it finishes as soon
// as it is done, and a call's own notice goes out right after its reply.
//
// The main thread keeps the watch on the owners' names and the program's
// window; the core and the owner table may be used from either thread.
//
// The same object also answers on direct connections that the server accepts
// beside the bus (server/dbus/peer_listener.h, which reads them on a thread
// of its own and answers there through HandleCall): each such connection is
// a caller of its own, under a name that no bus connection can have, that
// owns the sessions it opens as a bus connection does; its notices go to it,
// and its sessions end when it closes.
//
// Calls are checked against the interface description: an unknown method,
// or arguments of other types than it gives, get a D-Bus error.  A call that
// names a session the caller does not own gets status::kBadArgument, with
// every by-reference argument as it came and every string empty.

#ifndef VELL_SERVER_DBUS_DOCUMENT_BUS_OBJECT_H_
#define VELL_SERVER_DBUS_DOCUMENT_BUS_OBJECT_H_

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "server/completion_sink.h"
#include "server/dbus/interface_description.h"
#include "server/dbus/session_owners.h"
#include "server/engine.h"
#include "server/server_core.h"

class DocumentBusFront;
struct DocumentCallGate;

class DocumentBusObject : public QObject, public CompletionSink {
  Q_OBJECT

 public:
  // The engine must outlive the object.  default_dict_folder is the folder
  // Init gives the engine when a client names none.
  DocumentBusObject(Engine& engine, const QDBusConnection& connection,
                    const QByteArray& default_dict_folder, ServerOptions options = {});
  ~DocumentBusObject() override;

  // Puts the object at "/Document"; false when the path is taken.
  bool Register();

  ServerCore& core() { return *core_; }
  SessionOwners& owners() { return owners_; }

  // Answers one call on the calling thread: the reply, or an error reply.
  // |caller| is the calling connection's name: the sender's unique bus name,
  // or the name of a direct connection.
  QDBusMessage Answer(const QDBusMessage& call, const QString& caller);
  QDBusMessage Answer(const QDBusMessage& call) { return Answer(call, call.service()); }

  // The answer to Introspect: the interface as its description gives it.
  static QString IntrospectionXml();

  // Answers one call on the calling thread and gives the reply to
  // |send_reply| (which sends it when the call wants one), then sends the
  // notices the call queued.
  void HandleCall(const QDBusMessage& call, const QString& caller,
                  const std::function<void(const QDBusMessage&)>& send_reply);

  // What GetPeerAddress answers: the address of the direct road, or empty
  // while there is none.
  void SetPeerAddress(const QByteArray& address);
  QByteArray peer_address() const;
  // How a completion notice reaches a direct connection: (window, command
  // id), from any thread.
  using PeerNotice = std::function<void(int window, int command_id)>;
  // The direct connection |name|, which must begin with PeerPrefix(), is a
  // caller from now on; its notices go through |notice|.
  void AddPeer(const QString& name, PeerNotice notice);
  // The direct connection |name| has closed: its sessions end, and
  // |notice| is no longer called once this returns.
  void PeerLeft(const QString& name);
  // How every direct connection's name begins (no bus name can).
  static QString PeerPrefix() { return QStringLiteral("peer:"); }
  static bool IsPeerName(const QString& name) { return name.startsWith(PeerPrefix()); }

  // CompletionSink.
  void CompletionQueued() override;
  void DeliverCompletion(const CompletionNotice& notice) override;
  bool DeliversFromWorker() const override { return true; }

 signals:
  // A session was opened or ended.
  void sessionsChanged();

 private:
  void EndSessionsOf(const QList<int32_t>& ids);
  // The reply to a call naming a session the caller does not own.
  static QDBusMessage Refusal(const QDBusMessage& call, const InterfaceMethod& method);

  QDBusConnection connection_;
  QByteArray default_dict_folder_;
  SessionOwners owners_;
  QHash<QString, int> method_index_;  // name -> index in the description
  std::unique_ptr<ServerCore> core_;
  // What the bus calls, on the connection's own thread, and the gate through
  // which it reaches this object: the destructor closes it, and waits for
  // the calls already through.  The front and the gate may outlive this
  // object (the front goes on its own thread, later).
  DocumentBusFront* front_ = nullptr;
  std::shared_ptr<DocumentCallGate> gate_;
  // The direct connections served, by name, with the way to each; any
  // thread.
  mutable std::mutex peers_mu_;
  std::map<QString, PeerNotice> peers_;
  QByteArray peer_address_;
};

#endif  // VELL_SERVER_DBUS_DOCUMENT_BUS_OBJECT_H_
