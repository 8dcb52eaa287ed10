// The client's end of vellsrv's direct road, through libdbus on the calling
// thread.
//
// Qt's D-Bus connections read and write their sockets on a thread of their
// own, so each blocking call hands its message over to that thread and waits
// for it to hand the reply back: two thread wake-ups on every call beside the
// socket's.  On the direct road, where a call is otherwise cheap, this road
// writes the call and reads its reply on the thread that calls, as one
// blocking exchange.
//
// The connection authenticates as the server demands (EXTERNAL: the kernel
// vouches for this user).  Arguments and replies are the interface's types
// (int32, int16 and byte arrays), carried as QVariants of int, short and
// QByteArray.  The server's Completion signals and the connection's end are
// told through the event loop of the thread that owns this object (a socket
// notifier reads what arrives between calls), never from inside a call.

#ifndef VELL_CLIENT_CORE_PEER_ROAD_H_
#define VELL_CLIENT_CORE_PEER_ROAD_H_

#include <QByteArray>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;
class QSocketNotifier;

class PeerRoad : public QObject {
  Q_OBJECT

 public:
  // A call sent whose reply is still to come (or has come).
  class Pending {
   public:
    Pending(PeerRoad& road, DBusPendingCall* call, QDBusMessage request);
    ~Pending();
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    // The reply is in (reads what the socket holds first).
    bool Completed();
    // The reply, or an error reply; waits for it.
    QDBusMessage Wait();
    // |answered| runs once, through the event loop, when the reply is in.
    void WhenCompleted(std::function<void()> answered);

   private:
    static void Notify(DBusPendingCall* call, void* self);

    // Tells |answered_| through the event loop, unless this is gone.
    void TellLater();

    PeerRoad& road_;
    DBusPendingCall* call_;
    QDBusMessage request_;
    // The answer, once taken from libdbus.
    QDBusMessage answer_;
    bool taken_ = false;
    std::function<void()> answered_;
    QObject context_;
  };

  // Connects to the server at |address| (a D-Bus address); null, with the
  // reason in *error, when it cannot.  Calls time out after |timeout_ms|.
  static std::unique_ptr<PeerRoad> Open(const QByteArray& address, int timeout_ms,
                                        QString* error);
  ~PeerRoad() override;

  void SetTimeout(int timeout_ms) { timeout_ms_ = timeout_ms; }
  // How long, in microseconds, Call looks for its answer on the socket
  // before the thread sleeps for it (0: it sleeps at once).  The answer to
  // a short sentence then finds this thread awake: no wake-up between the
  // server's write and this thread's read.  The default is
  // kDefaultReplyLookUs when this process may run on two processors or
  // more, else 0 (the look would take the processor from the server).
  void SetReplyLook(int microseconds) { look_us_ = microseconds; }
  int reply_look() const { return look_us_; }
  static constexpr int kDefaultReplyLookUs = 1000;
  int timeout() const { return timeout_ms_; }
  bool connected() const;

  // One method of the server's interface with |args|: its reply, or an error
  // reply (a lost connection is org.freedesktop.DBus.Error.Disconnected, no
  // answer in time org.freedesktop.DBus.Error.NoReply).
  QDBusMessage Call(const QString& method, const QVariantList& args);
  // Sends the call and returns at once.
  std::unique_ptr<Pending> Send(const QString& method, const QVariantList& args);

 signals:
  // The server's Completion signal.
  void completion(int window, int command_id);
  // The connection has ended.
  void disconnected();

 private:
  explicit PeerRoad(DBusConnection* connection, int timeout_ms);
  // Reads what the socket holds without waiting, and takes the messages in.
  void Pump();
  // Takes in the messages read, once the current call is over.
  void DispatchLater();
  // A message that is no reply: the server's signals and the end.
  bool OnIncoming(DBusMessage* message);
  friend struct PeerRoadAccess;
  QDBusMessage Request(const QString& method, const QVariantList& args) const;
  // Looks at the socket until it has something to read or the look is over.
  void LookForReply();
  // Waits for |call|'s reply: the reply to |request|, or an error reply.
  QDBusMessage TakeReply(const QDBusMessage& request, DBusPendingCall* call);

  DBusConnection* connection_;
  int timeout_ms_;
  int look_us_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool dispatch_posted_ = false;
  bool told_end_ = false;
};

#endif  // VELL_CLIENT_CORE_PEER_ROAD_H_
