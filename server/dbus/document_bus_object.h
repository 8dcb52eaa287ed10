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
#include <memory>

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
  QDBusMessage Answer(const QDBusMessage& call);

  // The answer to Introspect: the interface as its description gives it.
  static QString IntrospectionXml();

  // Answers one call on the calling thread and sends the reply, then the
  // notices the call queued.
  void HandleCall(const QDBusMessage& call);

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
};

#endif  // VELL_SERVER_DBUS_DOCUMENT_BUS_OBJECT_H_
