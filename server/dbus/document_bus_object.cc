#include "server/dbus/document_bus_object.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "server/dbus/bus_arguments.h"
#include "server/dbus/document_methods.h"

namespace {

constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";

// The object whose call this thread is answering, and whether that call
// queued a notice, which then goes out after the call's reply.
thread_local const DocumentBusObject* t_answering = nullptr;
thread_local bool t_notice_after_reply = false;

QString SignatureOf(const QVariantList& args) {
  QString signature;
  for (const QVariant& arg : args) {
    const char* type = QDBusMetaType::typeToSignature(arg.metaType());
    signature += QLatin1String(type != nullptr ? type : "?");
  }
  return signature;
}

// The table and the description must list the same methods in the same
// order: the program's own data, so a mismatch is a build fault.
void CheckTableAgainstDescription() {
  const InterfaceDescription& description = DocumentInterface();
  auto methods = DocumentMethods();
  bool same = description.methods.size() == static_cast<qsizetype>(methods.size());
  for (size_t i = 0; same && i < methods.size(); ++i) {
    same = description.methods[static_cast<qsizetype>(i)].name ==
               QLatin1String(methods[i].name) &&
           methods[i].dispatch_id == static_cast<int>(i) + 1;
  }
  if (!same) {
    std::fprintf(stderr, "vellsrv: the method table disagrees with the interface\n");
    std::abort();
  }
}

}  // namespace

// The way from the bus to the automation object, closed when the object
// goes.
struct DocumentCallGate {
  std::mutex mu;
  std::condition_variable done;
  int in_flight = 0;
  bool closed = false;
  DocumentBusObject* object = nullptr;
};

// The object on the bus: Qt calls a virtual object on the thread it lives
// on, so this one lives on the connection's own thread, which receives the
// calls, and answers each there through the automation object, for the
// sender's unique name.
class DocumentBusFront : public QDBusVirtualObject {
 public:
  explicit DocumentBusFront(std::shared_ptr<DocumentCallGate> gate)
      : gate_(std::move(gate)) {}

  QString introspect(const QString&) const override {
    return DocumentInterface().element;
  }
  bool handleMessage(const QDBusMessage& message,
                     const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    {
      std::lock_guard<std::mutex> lock(gate_->mu);
      if (gate_->closed) return false;
      ++gate_->in_flight;
    }
    QDBusConnection reply_to(connection);
    gate_->object->HandleCall(message, message.service(), [&](const QDBusMessage& reply) {
      if (message.isReplyRequired()) reply_to.send(reply);
    });
    {
      std::lock_guard<std::mutex> lock(gate_->mu);
      --gate_->in_flight;
    }
    gate_->done.notify_all();
    return true;
  }

 private:
  std::shared_ptr<DocumentCallGate> gate_;
};

namespace {

// Deletes a front on its own thread (or here, when that is this one).
void DeleteFront(DocumentBusFront* front) {
  QObject::disconnect(front, &QObject::destroyed, nullptr, nullptr);
  if (front->thread() == QThread::currentThread()) {
    delete front;
  } else {
    front->deleteLater();
  }
}

}  // namespace

DocumentBusObject::DocumentBusObject(Engine& engine, const QDBusConnection& connection,
                                     const QByteArray& default_dict_folder,
                                     ServerOptions options)
    : connection_(connection),
      default_dict_folder_(default_dict_folder),
      owners_(connection) {
  CheckTableAgainstDescription();
  const InterfaceDescription& description = DocumentInterface();
  for (qsizetype i = 0; i < description.methods.size(); ++i) {
    method_index_.insert(description.methods[i].name, static_cast<int>(i));
  }
  connect(&owners_, &SessionOwners::ownerLeft, this, &DocumentBusObject::EndSessionsOf);
  core_ = std::make_unique<ServerCore>(engine, *this, options);
  gate_ = std::make_shared<DocumentCallGate>();
  gate_->object = this;
  front_ = new DocumentBusFront(gate_);
  // The connection's objects live on its thread (a connection that is not
  // connected has none: the calls then come on this one).
  if (connection_.interface() != nullptr) {
    front_->moveToThread(connection_.interface()->thread());
  }
}

DocumentBusObject::~DocumentBusObject() {
  connection_.unregisterObject(QLatin1String(kDocumentPath));
  {
    std::lock_guard<std::mutex> lock(peers_mu_);
    peers_.clear();
  }
  {
    std::unique_lock<std::mutex> lock(gate_->mu);
    gate_->closed = true;
    gate_->done.wait(lock, [this] { return gate_->in_flight == 0; });
  }
  // A call still on its way finds the gate closed.  The front goes on its
  // own thread, after them (or never, when that thread has already ended);
  // the connection, which no longer knows it, need not hear of it (it would
  // wait for its own thread to hear it there).
  DeleteFront(front_);
  // The core ends its sessions and its worker while this sink still stands.
  core_.reset();
}

bool DocumentBusObject::Register() {
  return connection_.registerVirtualObject(QLatin1String(kDocumentPath), front_,
                                           QDBusConnection::SingleNode);
}

QString DocumentBusObject::IntrospectionXml() {
  return QStringLiteral(
             "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection "
             "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/"
             "introspect.dtd\">\n<node>\n  <interface name=\"%1\">\n"
             "    <method name=\"Introspect\">\n"
             "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
             "    </method>\n  </interface>\n  ")
             .arg(QLatin1String(kIntrospectable)) +
         DocumentInterface().element + QStringLiteral("\n</node>\n");
}

void DocumentBusObject::HandleCall(
    const QDBusMessage& call, const QString& caller,
    const std::function<void(const QDBusMessage&)>& send_reply) {
  t_answering = this;
  t_notice_after_reply = false;
  QDBusMessage reply = Answer(call, caller);
  t_answering = nullptr;
  send_reply(reply);
  if (t_notice_after_reply) {
    t_notice_after_reply = false;
    core_->DeliverCompletions();
  }
}

QDBusMessage DocumentBusObject::Answer(const QDBusMessage& call, const QString& caller) {
  if (call.interface() == QLatin1String(kIntrospectable)) {
    if (call.member() != QLatin1String("Introspect") || !call.arguments().isEmpty()) {
      return call.createErrorReply(QDBusError::UnknownMethod,
                                   QStringLiteral("No such method: ") + call.member());
    }
    return call.createReply(QVariant::fromValue(IntrospectionXml()));
  }
  if (!call.interface().isEmpty() &&
      call.interface() != QLatin1String(kDocumentInterface)) {
    return call.createErrorReply(
        QDBusError::UnknownInterface,
        QStringLiteral("No such interface: ") + call.interface());
  }
  auto found = method_index_.constFind(call.member());
  if (found == method_index_.constEnd()) {
    return call.createErrorReply(QDBusError::UnknownMethod,
                                 QStringLiteral("No such method: ") + call.member());
  }
  const InterfaceMethod& method = DocumentInterface().methods[*found];
  const DocumentMethod& entry = DocumentMethods()[static_cast<size_t>(*found)];
  QString signature = SignatureOf(call.arguments());
  if (signature != method.InSignature()) {
    return call.createErrorReply(QDBusError::InvalidArgs,
                                 QStringLiteral("%1 takes (%2), not (%3)")
                                     .arg(method.name, method.InSignature(), signature));
  }
  if (method.TakesSession() && !owners_.Owns(call.arguments().first().toInt(), caller)) {
    return Refusal(call, method);
  }

  BusArgReader in(call.arguments());
  BusArgWriter out;
  QByteArray peer_address = this->peer_address();
  DocumentCall context{*core_,       owners_, caller, default_dict_folder_,
                       peer_address, in,      out};
  int before = core_->open_sessions();
  int32_t result = entry.handler(context);
  QVariantList reply_args{QVariant::fromValue<int>(result)};
  reply_args += out.args();
  if (!in.ok() || !in.consumed_all() ||
      SignatureOf(reply_args) != method.OutSignature()) {
    return call.createErrorReply(
        QDBusError::InternalError,
        QStringLiteral("%1: the server's method disagrees with its interface")
            .arg(method.name));
  }
  if (core_->open_sessions() != before) emit sessionsChanged();
  return call.createReply(reply_args);
}

QDBusMessage DocumentBusObject::Refusal(const QDBusMessage& call,
                                        const InterfaceMethod& method) {
  QVariantList reply_args;
  for (const InterfaceArg& arg : method.out) {
    QVariant value;
    for (qsizetype i = 0; i < method.in.size(); ++i) {
      if (method.in[i].name == arg.name && method.in[i].type == arg.type) {
        value = call.arguments()[i];
      }
    }
    if (!value.isValid()) {
      if (arg.type == QLatin1String("ay")) {
        value = QVariant::fromValue(QByteArray());
      } else if (arg.type == QLatin1String("n")) {
        value = QVariant::fromValue<short>(0);
      } else {
        value = QVariant::fromValue<int>(0);
      }
    }
    reply_args.append(value);
  }
  reply_args[0] = QVariant::fromValue<int>(status::kBadArgument);
  return call.createReply(reply_args);
}

void DocumentBusObject::EndSessionsOf(const QList<int32_t>& ids) {
  for (int32_t id : ids) core_->End(id);
  emit sessionsChanged();
}

void DocumentBusObject::CompletionQueued() {
  // A call this thread is answering: its notices follow its reply.
  if (t_answering == this) {
    t_notice_after_reply = true;
    return;
  }
  // Any other thread (the window's calls on the main thread): the notices go
  // out from the object's own thread, after the call that queued them.
  QMetaObject::invokeMethod(
      this, [this] { core_->DeliverCompletions(); }, Qt::QueuedConnection);
}

void DocumentBusObject::DeliverCompletion(const CompletionNotice& notice) {
  QString owner = owners_.OwnerOf(notice.client_id);
  if (owner.isEmpty() || owner == SessionOwners::Local()) return;
  if (IsPeerName(owner)) {
    // A direct connection has one end only: the signal needs no address.
    std::lock_guard<std::mutex> lock(peers_mu_);
    auto peer = peers_.find(owner);
    if (peer != peers_.end()) peer->second(notice.window, notice.command_id);
    return;
  }
  QDBusMessage signal = QDBusMessage::createTargetedSignal(
      owner, QLatin1String(kDocumentPath), QLatin1String(kDocumentInterface),
      QLatin1String(kCompletionSignal));
  signal << QVariant::fromValue<int>(notice.window)
         << QVariant::fromValue<int>(notice.command_id);
  connection_.send(signal);
}

void DocumentBusObject::SetPeerAddress(const QByteArray& address) {
  std::lock_guard<std::mutex> lock(peers_mu_);
  peer_address_ = address;
}

QByteArray DocumentBusObject::peer_address() const {
  std::lock_guard<std::mutex> lock(peers_mu_);
  return peer_address_;
}

void DocumentBusObject::AddPeer(const QString& name, PeerNotice notice) {
  std::lock_guard<std::mutex> lock(peers_mu_);
  peers_.insert_or_assign(name, std::move(notice));
}

void DocumentBusObject::PeerLeft(const QString& name) {
  {
    std::lock_guard<std::mutex> lock(peers_mu_);
    if (peers_.erase(name) == 0) return;
  }
  QList<int32_t> ids = owners_.TakeAll(name);
  if (!ids.isEmpty()) EndSessionsOf(ids);
}
