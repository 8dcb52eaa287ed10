/*
 * Adapts the TranslationServer interface to a server reached over D-Bus. Each synchronous method
 * packs its inputs into an argument list and hands it to Call. Call sends it through Exchange,
 * over the direct peer road when one was taken and over the generated proxy otherwise, then checks
 * the reply's shape and copies the output arguments back. Failed turns a failed call into a status
 * and sets the shared lost_ flag, after which every call answers kCannotConnect without sending.
 * For batches, SendInOrder sends every call asynchronously and returns a BusBatch whose Take reads
 * the answers back in order; CallInOrder sends and takes at once.
 */
#include "client/core/bus_translation_server.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <utility>
#include <vector>

#include "client/core/peer_road.h"
#include "platform/peer_socket.h"
#include "server/proxy/document_proxy.h"

namespace {

// An output argument of a reply into the caller's variable; false when the
// value has another type than the variable.
bool TakeValue(const QVariant& value, int32_t* out) {
  // The match is exact: a reply that carries the number as a uint or an int64 is refused, not
  // converted.
  if (value.metaType() != QMetaType::fromType<int>()) return false;
  *out = value.toInt();
  return true;
}

bool TakeValue(const QVariant& value, QByteArray* out) {
  if (value.metaType() != QMetaType::fromType<QByteArray>()) return false;
  *out = value.toByteArray();
  return true;
}

// GetTranResult's status as the caller takes it.  The server sends the
// target table back with every answer it gave, and with nothing else: a
// fetch without it took nothing, and its "no answer" (1) is no translation
// (an empty text taken for one would overwrite a sentence's).
Status FetchStatus(Status result, const QByteArray& segments) {
  // Worked cases: result 1 with an empty table gives kNotTranslated, and result 1 with a non-empty
  // table stays 1. Any negative result passes through untouched, whatever the table.
  return result >= 0 && segments.isEmpty() ? status::kNotTranslated : result;
}

// Whether |values| are of |shape|: 'i' an int, 'a' a byte array, each.
bool Shaped(const QVariantList& values, const char* shape) {
  // With shape "iia", the values [int, int, bytes] pass. Two values fail at i == 2, and four
  // values fail the final i == values.size() check (3 != 4).
  qsizetype i = 0;
  for (; shape[i] != '\0'; ++i) {
    if (i >= values.size()) return false;
    QMetaType type =
        shape[i] == 'i' ? QMetaType::fromType<int>() : QMetaType::fromType<QByteArray>();
    if (values[i].metaType() != type) return false;
  }
  return i == values.size();
}

// The answer of a call sent over the bus, once it is in.
QDBusMessage Finished(const QDBusPendingCall& call) {
  // The empty template takes a reply of any signature, so the arguments are checked by the caller
  // (Take uses Shaped). waitForFinished blocks until the reply or an error reply is in.
  QDBusPendingReply<> reply(call);
  reply.waitForFinished();
  return reply.reply();
}

}  // namespace

BusTranslationServer::BusTranslationServer(const QDBusConnection& bus,
                                           int32_t busy_timeout_ms, Road road)
    : proxy_(std::make_unique<VellsrvDocumentProxy>(kVellsrvService, kVellsrvPath, bus)),
      watcher_(kVellsrvService, bus, QDBusServiceWatcher::WatchForUnregistration) {
  // Set before TakeDirectRoad, because the peer road opens with proxy_->timeout().
  SetServerCallTimeout(*proxy_, busy_timeout_ms);
  if (road == Road::kDirectWhenOffered) TakeDirectRoad();
  // Only unregistration is watched; a later registration under the same name is never taken for
  // this server.
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &BusTranslationServer::OnUnregistered);
  // While the calls take the bus, completions come through the proxy; a direct road forwards its
  // own in TakeDirectRoad.
  connect(proxy_.get(), &VellsrvDocumentProxy::Completion, this,
          [this](int window, int command_id) { emit completion(window, command_id); });
}

BusTranslationServer::~BusTranslationServer() = default;

void BusTranslationServer::TakeDirectRoad() {
  QByteArray address;
  // A blocking call over the bus that fills |address|. An invalid reply or any status other than
  // kOk leaves every call on the bus.
  QDBusReply<int> offered = proxy_->GetPeerAddress(address);
  if (!offered.isValid() || offered.value() != status::kOk) return;
  // Only a socket of this user's own, in a folder nobody else may enter: an
  // address that could lead anywhere else is not taken.
  if (peer_socket::PrivateSocketOf(address.toStdString()).empty()) return;
  QString error;
  // Opened with the same reply time-out the proxy uses, so both roads wait equally long.
  std::unique_ptr<PeerRoad> peer = PeerRoad::Open(address, proxy_->timeout(), &error);
  if (peer == nullptr) return;
  // A road that refuses this client (it authenticates only after the
  // connection is made) is not taken: the bus still serves.
  if (peer->Call(QStringLiteral("IsBusy"), {}).type() != QDBusMessage::ReplyMessage)
    return;
  connect(peer.get(), &PeerRoad::completion, this,
          [this](int window, int command_id) { emit completion(window, command_id); });
  // The server closed the road: the sessions on it are gone with it.  Told
  // through the event loop: the road finds out while it reads, which may be
  // inside a batch's look at its replies, and those who hear of the loss
  // finish and destroy that batch.
  connect(peer.get(), &PeerRoad::disconnected, this,
          &BusTranslationServer::OnUnregistered, Qt::QueuedConnection);
  // Assigned only after every check has passed, so direct() is true only for a road that has
  // already answered a call.
  peer_ = std::move(peer);
}

QDBusMessage BusTranslationServer::Exchange(const char* method,
                                            const QVariantList& args) {
  // A non-null peer_ takes precedence. QDBus::Block waits for the reply without running the event
  // loop.
  if (peer_ != nullptr) return peer_->Call(QLatin1String(method), args);
  return proxy_->callWithArgumentList(QDBus::Block, QLatin1String(method), args);
}

template <typename... Out>
Status BusTranslationServer::Call(const char* method, const QVariantList& args,
                                  Out*... out) {
  // Once the server is gone nothing is sent, even if a new owner now holds the bus name.
  if (lost_) return status::kCannotConnect;
  const QDBusMessage reply = Exchange(method, args);
  if (reply.type() != QDBusMessage::ReplyMessage) return Failed(QDBusError(reply));
  const QVariantList& values = reply.arguments();
  int32_t result = 0;
  // The count is the status plus one value per output. For example, Version passes size and out,
  // so exactly three values are expected.
  if (values.size() != static_cast<qsizetype>(1 + sizeof...(Out)) ||
      !TakeValue(values[0], &result)) {
    return Failed(QDBusError(
        QDBusError::InvalidSignature,
        QStringLiteral("%1: an answer of another shape").arg(QLatin1String(method))));
  }
  // Output arguments are written only from an answer of the right shape.
  qsizetype i = 1;
  // Every output is first checked against a scratch of its own type, so a wrong type in any
  // position leaves all of the caller's variables untouched. The fold over && evaluates left to
  // right, which keeps the i++ in step with the reply.
  bool typed = (... && [&](const QVariant& v) {
    using T = std::remove_cv_t<Out>;
    T scratch{};
    return TakeValue(v, &scratch);
  }(values[i++]));
  if (!typed) {
    return Failed(QDBusError(
        QDBusError::InvalidSignature,
        QStringLiteral("%1: an answer of other types").arg(QLatin1String(method))));
  }
  // The comma fold is also sequenced left to right, so the outputs receive the reply's values in
  // order.
  i = 1;
  (TakeValue(values[i++], out), ...);
  // This is the server's own status, which may be an error code of the server rather than of the
  // transport.
  return result;
}

void BusTranslationServer::SetBusyTimeout(int32_t busy_timeout_ms) {
  // The proxy's time-out is derived from the busy time-out and then copied to the peer, so the two
  // roads never wait differently.
  SetServerCallTimeout(*proxy_, busy_timeout_ms);
  if (peer_ != nullptr) peer_->SetTimeout(proxy_->timeout());
}

Status BusTranslationServer::StatusOfError(const QDBusError& error) {
  // Errors of reaching the server map to kCannotConnect. Anything else, such as the
  // InvalidSignature built for a wrongly shaped answer, maps to kConnectFailed.
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
      return status::kCannotConnect;
    default:
      return status::kConnectFailed;
  }
}

void BusTranslationServer::OnUnregistered() {
  // This guard keeps serverLost to a single emission when the watcher, a failed call and the
  // road's disconnection all report the same loss.
  if (lost_) return;
  lost_ = true;
  emit serverLost();
}

// Only ServiceUnknown and Disconnected mark the server as lost. A time-out just yields a status,
// and later calls are still sent.
Status BusTranslationServer::Failed(const QDBusError& error) {
  // A server that is gone from the bus: the watcher may not have told yet.
  if (error.type() == QDBusError::ServiceUnknown ||
      error.type() == QDBusError::Disconnected)
    OnUnregistered();
  return StatusOfError(error);
}

Status BusTranslationServer::Init(const QByteArray& dict_folder, int32_t busy_timeout_ms,
                                  int32_t* window_in_id_out) {
  // Set first so that the Init call itself waits with the new time-out.
  SetBusyTimeout(busy_timeout_ms);
  // |window_in_id_out| is sent in and then overwritten by the server's answer, but only when the
  // reply has the right shape.
  return Call("Init", {dict_folder, busy_timeout_ms, *window_in_id_out},
              window_in_id_out);
}

Status BusTranslationServer::End(int32_t id) { return Call("End", {id}); }
Status BusTranslationServer::Lock(int32_t id) { return Call("Lock", {id}); }
Status BusTranslationServer::UnLock(int32_t id) { return Call("UnLock", {id}); }

Status BusTranslationServer::SetClientWnd(int32_t id, int32_t* window) {
  return Call("SetClientWnd", {id, *window}, window);
}

Status BusTranslationServer::SetMode(int32_t id, const QByteArray& modes) {
  return Call("SetMode", {id, modes});
}

Status BusTranslationServer::SetDictName(int32_t id, const QByteArray& list,
                                         int32_t switch_now) {
  return Call("SetDictName", {id, list, switch_now});
}

Status BusTranslationServer::Version(int32_t* size, int32_t out_capacity,
                                     QByteArray* out) {
  // The outputs follow the reply's order (size, then bytes), not the order of the parameters.
  return Call("Version", {*size, out_capacity}, size, out);
}

Status BusTranslationServer::TranslateSimple(int32_t id, int32_t unit_type,
                                             const QByteArray& text, int32_t* size,
                                             int32_t out_capacity, QByteArray* segments,
                                             int32_t command_id, QByteArray* out) {
  // The reply order is size, out, segments. Because Call assigns by position, this list has to
  // match it rather than the parameter list.
  return Call("TranslateSimple",
              {id, unit_type, text, *size, out_capacity, *segments, command_id}, size,
              out, segments);
}

Status BusTranslationServer::Translate(int32_t id, int32_t count, int32_t unit_type,
                                       const QByteArray& text, int32_t* segment_count,
                                       int32_t* size, int32_t out_capacity,
                                       QByteArray* segments, QByteArray* out) {
  // The reply order is segment_count, size, out, segments.
  return Call(
      "Translate",
      {id, count, unit_type, text, *segment_count, *size, out_capacity, *segments},
      segment_count, size, out, segments);
}

Status BusTranslationServer::TranStop(int32_t id) { return Call("TranStop", {id}); }

Status BusTranslationServer::GetTranData(int32_t id, int32_t* size, int32_t out_capacity,
                                         QByteArray* out) {
  return Call("GetTranData", {id, *size, out_capacity}, size, out);
}

Status BusTranslationServer::SetTran(int32_t id, int32_t choice) {
  return Call("SetTran", {id, choice});
}

Status BusTranslationServer::SetInfo(int32_t id, const QByteArray& source,
                                     const QByteArray& translation, int32_t info_length,
                                     const QByteArray& info, QByteArray* segments,
                                     int32_t learn_out_capacity, QByteArray* learn_out) {
  // |segments| goes in as the sixth argument and comes back as the first output, ahead of
  // learn_out.
  return Call("SetInfo",
              {id, source, translation, info_length, info, *segments, learn_out_capacity},
              segments, learn_out);
}

Status BusTranslationServer::GetInfo(int32_t id, int32_t* size, int32_t info_capacity,
                                     QByteArray* segments, QByteArray* info) {
  // The reply order is size, info, segments, so |info| comes before |segments| even though the
  // parameters list them the other way.
  return Call("GetInfo", {id, *size, info_capacity, *segments}, size, info, segments);
}

Status BusTranslationServer::QueueTranslation(int32_t id, int32_t unit_type,
                                              const QByteArray& text,
                                              const QByteArray& segments,
                                              int32_t info_room, int32_t command_id) {
  return Call("QueueTranslation", {id, unit_type, text, segments, info_room, command_id});
}

Status BusTranslationServer::GetTranResult(int32_t id, int32_t out_capacity,
                                           int32_t info_capacity, int32_t* size,
                                           QByteArray* out, Status* info_result,
                                           int32_t* info_size, QByteArray* info,
                                           QByteArray* segments) {
  // Cleared because Call writes nothing when it fails; an old table left in the caller's variable
  // would otherwise be judged by FetchStatus as this fetch's.
  segments->clear();
  // Seven reply values are expected: the status, then size, out, info_result, info_size, info and
  // segments.
  return FetchStatus(Call("GetTranResult", {id, out_capacity, info_capacity}, size, out,
                          info_result, info_size, info, segments),
                     *segments);
}

Status BusTranslationServer::GetEquiv(int32_t id, int32_t selector, int32_t position,
                                      int32_t* count, int32_t* list_size,
                                      int32_t list_capacity, QByteArray* list) {
  return Call("GetEquiv", {id, selector, position, *count, *list_size, list_capacity},
              count, list_size, list);
}

Status BusTranslationServer::GetWord(int32_t id, int32_t word, int32_t* value,
                                     int32_t* size, int32_t out_capacity,
                                     QByteArray* out) {
  return Call("GetWord", {id, word, *value, *size, out_capacity}, value, size, out);
}

Status BusTranslationServer::SetWord(int32_t id, int32_t word, int32_t choice) {
  return Call("SetWord", {id, word, choice});
}

Status BusTranslationServer::GetHinShi(int32_t id, int32_t word, int32_t* value,
                                       int32_t* size, int32_t out_capacity,
                                       QByteArray* out) {
  return Call("GetHinShi", {id, word, *value, *size, out_capacity}, value, size, out);
}

Status BusTranslationServer::SetHinShi(int32_t id, int32_t word, int32_t part_of_speech) {
  return Call("SetHinShi", {id, word, part_of_speech});
}

Status BusTranslationServer::GetTrnTxt(int32_t id, int32_t* size, int32_t out_capacity,
                                       QByteArray* out) {
  return Call("GetTrnTxt", {id, *size, out_capacity}, size, out);
}

Status BusTranslationServer::CanLearn(int32_t id, int32_t* answer) {
  return Call("CanLearn", {id, *answer}, answer);
}

Status BusTranslationServer::SetLearn(int32_t id, int32_t mode) {
  return Call("SetLearn", {id, mode});
}

Status BusTranslationServer::DelLearn(int32_t id, const QByteArray& word) {
  return Call("DelLearn", {id, word});
}

Status BusTranslationServer::SearchUnreg(int32_t id, const QByteArray& text,
                                         int32_t* position, int32_t* length) {
  return Call("SearchUnreg", {id, text, *position, *length}, position, length);
}

Status BusTranslationServer::SetDict(int32_t id, const QByteArray& headword,
                                     const QByteArray& entry_text, int32_t* number) {
  return Call("SetDict", {id, headword, entry_text, *number}, number);
}

Status BusTranslationServer::DelDict(int32_t id, const QByteArray& headword) {
  return Call("DelDict", {id, headword});
}

Status BusTranslationServer::ReferDict(int32_t id, const QByteArray& word, int32_t* size,
                                       int32_t out_capacity, QByteArray* out) {
  return Call("ReferDict", {id, word, *size, out_capacity}, size, out);
}

Status BusTranslationServer::GetDict(int32_t id, const QByteArray& headword,
                                     int32_t* size, int32_t out_capacity,
                                     QByteArray* out) {
  return Call("GetDict", {id, headword, *size, out_capacity}, size, out);
}

Status BusTranslationServer::GetDicKind(int32_t id, const QByteArray& file) {
  return Call("GetDicKind", {id, file});
}

Status BusTranslationServer::EdtToText(const QByteArray& edit_file,
                                       const QByteArray& text_file) {
  return Call("EdtToText", {edit_file, text_file});
}

// The answers of a batch on their way: each call's pending reply, in the
// order the calls went; over the bus Qt's, over the direct road the road's.
class BusTranslationServer::BusBatch : public PendingBatch {
 public:
  // The batch keeps a reference to the server, so the server has to outlive it; Take marks the
  // loss on it through Failed.
  BusBatch(BusTranslationServer& server, std::vector<QDBusPendingCall> sent,
           std::vector<std::unique_ptr<PeerRoad::Pending>> peer_sent)
      : server_(server), sent_(std::move(sent)), peer_sent_(std::move(peer_sent)) {}

  // An empty batch, such as one sent after the server was lost, is ready at once.
  bool ready() const override {
    for (const QDBusPendingCall& call : sent_) {
      if (!call.isFinished()) return false;
    }
    for (const auto& call : peer_sent_) {
      if (!call->Completed()) return false;
    }
    return true;
  }

  void WhenAnswered(std::function<void()> answered) override {
    // When the batch is already ready, |answered| is neither kept nor called, so callers test
    // ready() themselves.
    if (ready()) return;
    answered_ = std::move(answered);
    // The exchange clears answered_ before the call, so the callback runs once even though several
    // watchers and roads may each finish later.
    auto check = [this] {
      if (answered_ && ready()) std::exchange(answered_, nullptr)();
    };
    // The replies come in the order the calls went; each watcher looks at
    // them all, since a failure (a time-out) can end one out of turn.
    for (const QDBusPendingCall& call : sent_) {
      if (call.isFinished()) continue;
      // Parented to watchers_, so the watchers are destroyed, and their connections with them,
      // together with the batch.
      auto* watcher = new QDBusPendingCallWatcher(call, &watchers_);
      QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &watchers_, check);
    }
    for (const auto& call : peer_sent_) call->WhenCompleted(check);
  }

  void Take(std::span<BatchedCall> calls) override {
    using Method = BatchedCall::Method;
    // Output arguments are taken only from an answer that came.
    for (size_t i = 0; i < calls.size(); ++i) {
      BatchedCall& c = calls[i];
      // Calls past the sent ones were never sent, because SendInOrder stopped on lost_. For
      // example, if two of five calls went out, calls[2..4] get kCannotConnect without waiting.
      if (i >= sent_.size() + peer_sent_.size()) {
        c.result = status::kCannotConnect;
        continue;
      }
      // Only one of the two vectors is non-empty, so i - sent_.size() is the peer index on the
      // direct road. Both branches block until the answer is in.
      const QDBusMessage answer =
          i < sent_.size() ? Finished(sent_[i]) : peer_sent_[i - sent_.size()]->Wait();
      // Each method's answer: i an int, a a byte array.
      const char* shape = c.method == Method::kGetTranData        ? "iia"
                          : c.method == Method::kQueueTranslation ? "i"
                          : c.method == Method::kGetTranResult    ? "iiaiiaa"
                                                                  : "iiaa";
      if (answer.type() != QDBusMessage::ReplyMessage) {
        c.result = server_.Failed(QDBusError(answer));
        continue;
      }
      const QVariantList& v = answer.arguments();
      if (!Shaped(v, shape)) {
        c.result = server_.Failed(QDBusError(
            QDBusError::InvalidSignature, QStringLiteral("an answer of another shape")));
        continue;
      }
      // The shape is already checked, so these reads cannot fail.
      TakeValue(v[0], &c.result);
      // Only QueueTranslation's "i" shape stops here.
      if (v.size() == 1) continue;
      TakeValue(v[1], &c.size);
      TakeValue(v[2], &c.out);
      if (c.method == Method::kGetTranResult) {
        TakeValue(v[3], &c.info_result);
        TakeValue(v[4], &c.info_size);
        TakeValue(v[5], &c.info);
        TakeValue(v[6], &c.segments);
        // This is the same rule the synchronous GetTranResult applies.
        c.result = FetchStatus(c.result, c.segments);
      } else if (v.size() == 4) {
        TakeValue(v[3], &c.segments);
      }
    }
  }

 private:
  BusTranslationServer& server_;
  // A batch goes one road: |sent_| is empty on the direct one, |peer_sent_|
  // on the bus.
  std::vector<QDBusPendingCall> sent_;
  std::vector<std::unique_ptr<PeerRoad::Pending>> peer_sent_;
  // The parent of the watchers, which go with the batch.
  QObject watchers_;
  // Held until every answer is in, then cleared by check before it runs.
  std::function<void()> answered_;
};

void BusTranslationServer::CallInOrder(int32_t id, std::span<BatchedCall> calls) {
  // The batch is a temporary, destroyed right after Take. Take blocks on each answer in turn, so
  // every call is on the wire before the first wait.
  SendInOrder(id, calls)->Take(calls);
}

std::unique_ptr<PendingBatch> BusTranslationServer::SendInOrder(
    int32_t id, std::span<BatchedCall> calls) {
  using Method = BatchedCall::Method;
  std::vector<QDBusPendingCall> sent;
  std::vector<std::unique_ptr<PeerRoad::Pending>> peer_sent;
  for (const BatchedCall& c : calls) {
    // Checked before each send; the calls left unsent are filled with kCannotConnect by Take.
    if (lost_) break;
    const char* method = "";
    QVariantList args;
    switch (c.method) {
      case Method::kTranslateSimple:
        method = "TranslateSimple";
        // c.size is sent as the in/out size and c.capacity as the output capacity, matching the
        // synchronous TranslateSimple.
        args = {id, c.unit_type, c.text, c.size, c.capacity, c.segments, c.command_id};
        break;
      case Method::kGetTranData:
        method = "GetTranData";
        args = {id, c.size, c.capacity};
        break;
      case Method::kGetInfo:
        method = "GetInfo";
        args = {id, c.size, c.capacity, c.segments};
        break;
      case Method::kQueueTranslation:
        method = "QueueTranslation";
        args = {id, c.unit_type, c.text, c.segments, c.info_room, c.command_id};
        break;
      case Method::kGetTranResult:
        method = "GetTranResult";
        args = {id, c.capacity, c.info_capacity};
        break;
    }
    // peer_ is assigned only in TakeDirectRoad, which runs from the constructor, so every call of
    // a batch takes the same road.
    if (peer_ != nullptr) {
      peer_sent.push_back(peer_->Send(QLatin1String(method), args));
    } else {
      sent.push_back(proxy_->asyncCallWithArgumentList(QLatin1String(method), args));
    }
  }
  // The pending calls are handed over to the batch, which alone owns them from here on.
  return std::make_unique<BusBatch>(*this, std::move(sent), std::move(peer_sent));
}
