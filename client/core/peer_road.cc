/*
 * Carries the client's method calls to the server over a private libdbus connection on the calling
 * thread, turning QVariant arguments into libdbus messages and libdbus replies back into
 * QDBusMessage replies. Call sends, flushes, briefly polls the socket and then blocks in
 * TakeReply, while Send hands back a Pending that can be waited on, polled, or asked to report
 * through the event loop. Messages that are not replies, such as Completion signals and the
 * connection's end, reach OnIncoming through a libdbus filter during dispatch and are re-emitted
 * through the Qt event loop. Dispatch is driven by Pump, which runs from the socket notifier, from
 * Pending::Completed, or when DispatchLater posts it after a blocking wait.
 */
#include "client/core/peer_road.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sched.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <chrono>
#include <utility>

#include "server/proxy/dbus_values.h"
#include "server/proxy/document_proxy.h"

namespace {

// Every request is addressed to this interface, and OnIncoming accepts the Completion signal only
// from it.
constexpr char kInterface[] = "VavOvaZA.Document.k";
constexpr char kCompletion[] = "Completion";

// An error reply to |request| from libdbus's error.
QDBusMessage ErrorReply(const QDBusMessage& request, const DBusError& error) {
  // The server's own error name and message carry over, so callers can tell the server's errors
  // apart by name.
  return request.createErrorReply(QString::fromUtf8(error.name),
                                  QString::fromUtf8(error.message));
}

// The reply libdbus gave to |request|, as Qt's message.
QDBusMessage ReplyOf(const QDBusMessage& request, DBusMessage* reply) {
  // An error reply is turned into a Qt error reply before its arguments are read, and the
  // DBusError is freed only after its strings have been copied.
  DBusError error;
  dbus_error_init(&error);
  if (dbus_set_error_from_message(&error, reply)) {
    QDBusMessage answer = ErrorReply(request, error);
    dbus_error_free(&error);
    return answer;
  }
  QVariantList args;
  // A reply holding types that dbus_values cannot read becomes an InvalidSignature error rather
  // than a partial list of arguments.
  if (!dbus_values::Read(reply, &args)) {
    return request.createErrorReply(QDBusError::InvalidSignature,
                                    QStringLiteral("the reply has a type the "
                                                   "interface does not use"));
  }
  return request.createReply(args);
}

// How many processors this process may run on.
int ProcessorsOfThisProcess() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // When the affinity cannot be read, one processor is assumed, which sets the reply look to 0; a
  // process pinned to a single CPU also gets 1.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

}  // namespace

// The filter's way in.
struct PeerRoadAccess {
  // libdbus needs a plain function, so this friend reaches the private OnIncoming through the road
  // pointer registered with the filter; NOT_YET_HANDLED leaves every other message to libdbus.
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* road) {
    return static_cast<PeerRoad*>(road)->OnIncoming(message)
               ? DBUS_HANDLER_RESULT_HANDLED
               : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
};

std::unique_ptr<PeerRoad> PeerRoad::Open(const QByteArray& address, int timeout_ms,
                                         QString* error) {
  DBusError failure;
  dbus_error_init(&failure);
  // A private connection is not shared with other libdbus users in the process, which is what lets
  // the destructor close it.
  DBusConnection* connection =
      dbus_connection_open_private(address.constData(), &failure);
  if (connection == nullptr) {
    *error = QString::fromUtf8(failure.message);
    dbus_error_free(&failure);
    return nullptr;
  }
  return std::unique_ptr<PeerRoad>(new PeerRoad(connection, timeout_ms));
}

PeerRoad::PeerRoad(DBusConnection* connection, int timeout_ms)
    : connection_(connection),
      timeout_ms_(timeout_ms),
      look_us_(ProcessorsOfThisProcess() >= 2 ? kDefaultReplyLookUs : 0) {
  // Without this, libdbus would end the whole process when the server goes away; here the end is
  // reported through disconnected instead.
  dbus_connection_set_exit_on_disconnect(connection_, FALSE);
  dbus_connection_add_filter(connection_, PeerRoadAccess::Filter, this, nullptr);
  int fd = -1;
  // A notifier exists only when the connection has a Unix descriptor; without one, incoming
  // messages are taken in only when Pump is reached some other way.
  if (dbus_connection_get_unix_fd(connection_, &fd)) {
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Pump(); });
  }
}

// The notifier goes first so no activation runs Pump on a closing connection, and the filter is
// removed before close so OnIncoming is never called on a destroyed road.
PeerRoad::~PeerRoad() {
  notifier_.reset();
  dbus_connection_remove_filter(connection_, PeerRoadAccess::Filter, this);
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
}

bool PeerRoad::connected() const { return dbus_connection_get_is_connected(connection_); }

// The Qt message is never sent; it only serves as the template for the reply or error reply that
// callers receive.
QDBusMessage PeerRoad::Request(const QString& method, const QVariantList& args) const {
  QDBusMessage request = QDBusMessage::createMethodCall(
      QString(), QLatin1String(kVellsrvPath), QLatin1String(kInterface), method);
  request.setArguments(args);
  return request;
}

QDBusMessage PeerRoad::Call(const QString& method, const QVariantList& args) {
  QDBusMessage request = Request(method, args);
  DBusMessage* call = dbus_message_new_method_call(nullptr, kVellsrvPath, kInterface,
                                                   method.toLatin1().constData());
  // Arguments that dbus_values cannot append produce an InvalidArgs error reply, and the
  // half-built libdbus message is released first.
  if (call == nullptr || !dbus_values::Append(call, args)) {
    if (call != nullptr) dbus_message_unref(call);
    return request.createErrorReply(QDBusError::InvalidArgs,
                                    QStringLiteral("arguments the interface has not"));
  }
  DBusPendingCall* pending = nullptr;
  const bool sent =
      dbus_connection_send_with_reply(connection_, call, &pending, timeout_ms_);
  dbus_message_unref(call);
  // A send that fails or yields no pending call, for example on a connection already closed, is
  // reported as Disconnected without any waiting.
  if (!sent || pending == nullptr) {
    return request.createErrorReply(QDBusError::Disconnected,
                                    QStringLiteral("the call could not be sent"));
  }
  // Out now, however much the socket takes at once; then a short look for
  // the answer before this thread sleeps for it.
  dbus_connection_flush(connection_);
  LookForReply();
  QDBusMessage answer = TakeReply(request, pending);
  dbus_pending_call_unref(pending);
  return answer;
}

QDBusMessage PeerRoad::TakeReply(const QDBusMessage& request, DBusPendingCall* call) {
  // The block lasts until the reply arrives or timeout_ms_ runs out; other messages read meanwhile
  // are queued but not dispatched.
  dbus_pending_call_block(call);
  // What came meanwhile (signals, the end) is taken in after this call.
  DispatchLater();
  DBusMessage* reply = dbus_pending_call_steal_reply(call);
  if (reply == nullptr) {
    return request.createErrorReply(QDBusError::NoReply, QStringLiteral("no reply"));
  }
  QDBusMessage answer = ReplyOf(request, reply);
  dbus_message_unref(reply);
  return answer;
}

// Busy-polls with a zero timeout and reads nothing itself; with the default of 1000, the loop
// spins for up to 1 ms and stops early once poll returns nonzero, which includes an error.
void PeerRoad::LookForReply() {
  int fd = -1;
  if (look_us_ <= 0 || !dbus_connection_get_unix_fd(connection_, &fd)) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(look_us_);
  pollfd socket{fd, POLLIN, 0};
  do {
    if (::poll(&socket, 1, 0) != 0) return;
  } while (std::chrono::steady_clock::now() < end);
}

// Unlike Call, Send reports no failure itself: a null pending call is given to Pending, whose
// Completed then returns true and whose Wait returns Disconnected.
std::unique_ptr<PeerRoad::Pending> PeerRoad::Send(const QString& method,
                                                  const QVariantList& args) {
  QDBusMessage request = Request(method, args);
  DBusMessage* call = dbus_message_new_method_call(nullptr, kVellsrvPath, kInterface,
                                                   method.toLatin1().constData());
  DBusPendingCall* pending = nullptr;
  if (call != nullptr && dbus_values::Append(call, args)) {
    dbus_connection_send_with_reply(connection_, call, &pending, timeout_ms_);
    // Out now, however much the socket takes at once.
    dbus_connection_flush(connection_);
  }
  if (call != nullptr) dbus_message_unref(call);
  return std::make_unique<Pending>(*this, pending, request);
}

void PeerRoad::Pump() {
  // The zero timeout reads and writes only what the socket allows without waiting, and the loop
  // runs the filter on every queued message.
  dbus_connection_read_write(connection_, 0);
  while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  // told_end_ makes disconnected fire only once, and dropping the notifier stops a closed socket
  // from activating it again and again.
  if (!connected() && !told_end_) {
    told_end_ = true;
    notifier_.reset();
    emit disconnected();
  }
}

void PeerRoad::DispatchLater() {
  // At most one Pump is posted at a time; when the connection is down it is posted anyway, so that
  // Pump can report the end.
  if (dispatch_posted_) return;
  if (dbus_connection_get_dispatch_status(connection_) != DBUS_DISPATCH_DATA_REMAINS &&
      connected())
    return;
  dispatch_posted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        dispatch_posted_ = false;
        Pump();
      },
      Qt::QueuedConnection);
}

bool PeerRoad::OnIncoming(DBusMessage* message) {
  if (dbus_message_is_signal(message, kInterface, kCompletion)) {
    dbus_int32_t window = 0;
    dbus_int32_t command_id = 0;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_INT32, &window, DBUS_TYPE_INT32,
                              &command_id, DBUS_TYPE_INVALID)) {
      // Through the event loop, as Qt's connections tell their signals.
      QMetaObject::invokeMethod(
          this, [this, window, command_id] { emit completion(window, command_id); },
          Qt::QueuedConnection);
    }
    // A Completion signal is consumed even when its arguments are not two int32 values, in which
    // case it is dropped without being told.
    return true;
  }
  return false;
}

PeerRoad::Pending::Pending(PeerRoad& road, DBusPendingCall* call, QDBusMessage request)
    : road_(road), call_(call), request_(std::move(request)) {}

PeerRoad::Pending::~Pending() {
  // The notify callback is cleared before cancelling, so libdbus cannot call Notify with this
  // Pending after it is gone.
  if (call_ == nullptr) return;
  dbus_pending_call_set_notify(call_, nullptr, nullptr, nullptr);
  dbus_pending_call_cancel(call_);
  dbus_pending_call_unref(call_);
}

bool PeerRoad::Pending::Completed() {
  if (taken_ || call_ == nullptr) return true;
  // Pumping once lets a reply already sitting in the socket count as completed without any
  // blocking.
  if (!dbus_pending_call_get_completed(call_)) road_.Pump();
  return dbus_pending_call_get_completed(call_);
}

QDBusMessage PeerRoad::Pending::Wait() {
  // The answer is kept, so every later Wait returns the same reply without touching libdbus again.
  if (taken_) return answer_;
  taken_ = true;
  if (call_ == nullptr) {
    answer_ = request_.createErrorReply(QDBusError::Disconnected,
                                        QStringLiteral("the call could not be sent"));
    return answer_;
  }
  answer_ = road_.TakeReply(request_, call_);
  return answer_;
}

void PeerRoad::Pending::WhenCompleted(std::function<void()> answered) {
  answered_ = std::move(answered);
  // An answer already in is still reported through the event loop, so |answered| never runs inside
  // WhenCompleted; a second call replaces the callback from the first.
  if (Completed()) {
    TellLater();
    return;
  }
  dbus_pending_call_set_notify(call_, &Pending::Notify, this, nullptr);
}

void PeerRoad::Pending::TellLater() {
  // Posting to context_, a member destroyed together with this Pending, drops the queued call when
  // the Pending is gone first.
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        // Clearing answered_ before calling it means a second posted TellLater finds nothing to
        // run.
        if (answered_) std::exchange(answered_, nullptr)();
      },
      Qt::QueuedConnection);
}

void PeerRoad::Pending::Notify(DBusPendingCall*, void* self) {
  // Inside libdbus's dispatch: the caller hears of it from the event loop.
  static_cast<Pending*>(self)->TellLater();
}
