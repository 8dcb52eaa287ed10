#include "client/core/bus_translation_server.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/peer_socket.h"
#include "server/proxy/document_proxy.h"

namespace {

// Runs one call of the proxy: the server's status, or the status of the call
// that failed.  Output arguments are written by the proxy only on success.
template <typename Call>
Status Run(bool lost, VellsrvDocumentProxy& proxy, Call call,
           const std::function<Status(const QDBusError&)>& failed) {
  if (lost) return status::kCannotConnect;
  QDBusReply<int> reply = call(proxy);
  if (!reply.isValid()) return failed(reply.error());
  return reply.value();
}

}  // namespace

#define VORN_BUS_CALL(...)                                                  \
  return Run(                                                               \
      lost_, *proxy_, [&](VellsrvDocumentProxy& p) { return __VA_ARGS__; }, \
      [this](const QDBusError& e) { return Failed(e); })

BusTranslationServer::BusTranslationServer(const QDBusConnection& bus,
                                           int32_t busy_timeout_ms, Road road)
    : proxy_(std::make_unique<VellsrvDocumentProxy>(kVellsrvService, kVellsrvPath, bus)),
      watcher_(kVellsrvService, bus, QDBusServiceWatcher::WatchForUnregistration) {
  SetServerCallTimeout(*proxy_, busy_timeout_ms);
  if (road == Road::kDirectWhenOffered) TakeDirectRoad();
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &BusTranslationServer::OnUnregistered);
  connect(proxy_.get(), &VellsrvDocumentProxy::Completion, this,
          [this](int window, int command_id) { emit completion(window, command_id); });
}

BusTranslationServer::~BusTranslationServer() {
  proxy_.reset();
  if (direct()) QDBusConnection::disconnectFromPeer(peer_name_);
}

void BusTranslationServer::TakeDirectRoad() {
  QByteArray address;
  QDBusReply<int> offered = proxy_->GetPeerAddress(address);
  if (!offered.isValid() || offered.value() != status::kOk) return;
  // Only a socket of this user's own, in a folder nobody else may enter: an
  // address that could lead anywhere else is not taken.
  if (peer_socket::PrivateSocketOf(address.toStdString()).empty()) return;
  static std::atomic<int> serial{0};
  const QString name = QStringLiteral("vellsrv-direct-%1").arg(++serial);
  QDBusConnection peer = QDBusConnection::connectToPeer(QString::fromUtf8(address), name);
  if (!peer.isConnected()) {
    QDBusConnection::disconnectFromPeer(name);
    return;
  }
  auto direct = std::make_unique<VellsrvDocumentProxy>(QString(), kVellsrvPath, peer);
  direct->setTimeout(proxy_->timeout());
  // A road that refuses this client (it authenticates only after the
  // connection is made) is not taken: the bus still serves.
  QDBusReply<int> answered = direct->IsBusy();
  if (!answered.isValid()) {
    direct.reset();
    QDBusConnection::disconnectFromPeer(name);
    return;
  }
  proxy_ = std::move(direct);
  peer_name_ = name;
}

void BusTranslationServer::SetBusyTimeout(int32_t busy_timeout_ms) {
  SetServerCallTimeout(*proxy_, busy_timeout_ms);
}

Status BusTranslationServer::StatusOfError(const QDBusError& error) {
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
  if (lost_) return;
  lost_ = true;
  emit serverLost();
}

Status BusTranslationServer::Failed(const QDBusError& error) {
  // A server that is gone from the bus: the watcher may not have told yet.
  if (error.type() == QDBusError::ServiceUnknown ||
      error.type() == QDBusError::Disconnected)
    OnUnregistered();
  return StatusOfError(error);
}

Status BusTranslationServer::Init(const QByteArray& dict_folder, int32_t busy_timeout_ms,
                                  int32_t* window_in_id_out) {
  SetBusyTimeout(busy_timeout_ms);
  VORN_BUS_CALL(
      p.Init(dict_folder, busy_timeout_ms, *window_in_id_out, *window_in_id_out));
}

Status BusTranslationServer::End(int32_t id) { VORN_BUS_CALL(p.End(id)); }
Status BusTranslationServer::Lock(int32_t id) { VORN_BUS_CALL(p.Lock(id)); }
Status BusTranslationServer::UnLock(int32_t id) { VORN_BUS_CALL(p.UnLock(id)); }

Status BusTranslationServer::SetClientWnd(int32_t id, int32_t* window) {
  VORN_BUS_CALL(p.SetClientWnd(id, *window, *window));
}

Status BusTranslationServer::SetMode(int32_t id, const QByteArray& modes) {
  VORN_BUS_CALL(p.SetMode(id, modes));
}

Status BusTranslationServer::SetDictName(int32_t id, const QByteArray& list,
                                         int32_t switch_now) {
  VORN_BUS_CALL(p.SetDictName(id, list, switch_now));
}

Status BusTranslationServer::Version(int32_t* size, int32_t out_capacity,
                                     QByteArray* out) {
  VORN_BUS_CALL(p.Version(*size, out_capacity, *size, *out));
}

Status BusTranslationServer::TranslateSimple(int32_t id, int32_t unit_type,
                                             const QByteArray& text, int32_t* size,
                                             int32_t out_capacity, QByteArray* segments,
                                             int32_t command_id, QByteArray* out) {
  VORN_BUS_CALL(p.TranslateSimple(id, unit_type, text, *size, out_capacity, *segments,
                                  command_id, *size, *out, *segments));
}

Status BusTranslationServer::Translate(int32_t id, int32_t count, int32_t unit_type,
                                       const QByteArray& text, int32_t* segment_count,
                                       int32_t* size, int32_t out_capacity,
                                       QByteArray* segments, QByteArray* out) {
  VORN_BUS_CALL(p.Translate(id, count, unit_type, text, *segment_count, *size,
                            out_capacity, *segments, *segment_count, *size, *out,
                            *segments));
}

Status BusTranslationServer::TranStop(int32_t id) { VORN_BUS_CALL(p.TranStop(id)); }

Status BusTranslationServer::GetTranData(int32_t id, int32_t* size, int32_t out_capacity,
                                         QByteArray* out) {
  VORN_BUS_CALL(p.GetTranData(id, *size, out_capacity, *size, *out));
}

Status BusTranslationServer::SetTran(int32_t id, int32_t choice) {
  VORN_BUS_CALL(p.SetTran(id, choice));
}

Status BusTranslationServer::SetInfo(int32_t id, const QByteArray& source,
                                     const QByteArray& translation, int32_t info_length,
                                     const QByteArray& info, QByteArray* segments,
                                     int32_t learn_out_capacity, QByteArray* learn_out) {
  VORN_BUS_CALL(p.SetInfo(id, source, translation, info_length, info, *segments,
                          learn_out_capacity, *segments, *learn_out));
}

Status BusTranslationServer::GetInfo(int32_t id, int32_t* size, int32_t info_capacity,
                                     QByteArray* segments, QByteArray* info) {
  VORN_BUS_CALL(p.GetInfo(id, *size, info_capacity, *segments, *size, *info, *segments));
}

Status BusTranslationServer::QueueTranslation(int32_t id, int32_t unit_type,
                                              const QByteArray& text,
                                              const QByteArray& segments,
                                              int32_t info_room, int32_t command_id) {
  VORN_BUS_CALL(p.QueueTranslation(id, unit_type, text, segments, info_room, command_id));
}

Status BusTranslationServer::GetTranResult(int32_t id, int32_t out_capacity,
                                           int32_t info_capacity, int32_t* size,
                                           QByteArray* out, Status* info_result,
                                           int32_t* info_size, QByteArray* info,
                                           QByteArray* segments) {
  VORN_BUS_CALL(p.GetTranResult(id, out_capacity, info_capacity, *size, *out,
                                *info_result, *info_size, *info, *segments));
}

Status BusTranslationServer::GetEquiv(int32_t id, int32_t selector, int32_t position,
                                      int32_t* count, int32_t* list_size,
                                      int32_t list_capacity, QByteArray* list) {
  VORN_BUS_CALL(p.GetEquiv(id, selector, position, *count, *list_size, list_capacity,
                           *count, *list_size, *list));
}

Status BusTranslationServer::GetWord(int32_t id, int32_t word, int32_t* value,
                                     int32_t* size, int32_t out_capacity,
                                     QByteArray* out) {
  VORN_BUS_CALL(p.GetWord(id, word, *value, *size, out_capacity, *value, *size, *out));
}

Status BusTranslationServer::SetWord(int32_t id, int32_t word, int32_t choice) {
  VORN_BUS_CALL(p.SetWord(id, word, choice));
}

Status BusTranslationServer::GetHinShi(int32_t id, int32_t word, int32_t* value,
                                       int32_t* size, int32_t out_capacity,
                                       QByteArray* out) {
  VORN_BUS_CALL(p.GetHinShi(id, word, *value, *size, out_capacity, *value, *size, *out));
}

Status BusTranslationServer::SetHinShi(int32_t id, int32_t word, int32_t part_of_speech) {
  VORN_BUS_CALL(p.SetHinShi(id, word, part_of_speech));
}

Status BusTranslationServer::GetTrnTxt(int32_t id, int32_t* size, int32_t out_capacity,
                                       QByteArray* out) {
  VORN_BUS_CALL(p.GetTrnTxt(id, *size, out_capacity, *size, *out));
}

Status BusTranslationServer::CanLearn(int32_t id, int32_t* answer) {
  VORN_BUS_CALL(p.CanLearn(id, *answer, *answer));
}

Status BusTranslationServer::SetLearn(int32_t id, int32_t mode) {
  VORN_BUS_CALL(p.SetLearn(id, mode));
}

Status BusTranslationServer::DelLearn(int32_t id, const QByteArray& word) {
  VORN_BUS_CALL(p.DelLearn(id, word));
}

Status BusTranslationServer::SearchUnreg(int32_t id, const QByteArray& text,
                                         int32_t* position, int32_t* length) {
  VORN_BUS_CALL(p.SearchUnreg(id, text, *position, *length, *position, *length));
}

Status BusTranslationServer::SetDict(int32_t id, const QByteArray& headword,
                                     const QByteArray& entry_text, int32_t* number) {
  VORN_BUS_CALL(p.SetDict(id, headword, entry_text, *number, *number));
}

Status BusTranslationServer::DelDict(int32_t id, const QByteArray& headword) {
  VORN_BUS_CALL(p.DelDict(id, headword));
}

Status BusTranslationServer::ReferDict(int32_t id, const QByteArray& word, int32_t* size,
                                       int32_t out_capacity, QByteArray* out) {
  VORN_BUS_CALL(p.ReferDict(id, word, *size, out_capacity, *size, *out));
}

Status BusTranslationServer::GetDict(int32_t id, const QByteArray& headword,
                                     int32_t* size, int32_t out_capacity,
                                     QByteArray* out) {
  VORN_BUS_CALL(p.GetDict(id, headword, *size, out_capacity, *size, *out));
}

Status BusTranslationServer::GetDicKind(int32_t id, const QByteArray& file) {
  VORN_BUS_CALL(p.GetDicKind(id, file));
}

Status BusTranslationServer::EdtToText(const QByteArray& edit_file,
                                       const QByteArray& text_file) {
  VORN_BUS_CALL(p.EdtToText(edit_file, text_file));
}

// The answers of a batch on their way: each call's pending reply, in the
// order the calls went.
class BusTranslationServer::BusBatch : public PendingBatch {
 public:
  BusBatch(BusTranslationServer& server, std::vector<QDBusPendingCall> sent)
      : server_(server), sent_(std::move(sent)) {}

  bool ready() const override {
    for (const QDBusPendingCall& call : sent_) {
      if (!call.isFinished()) return false;
    }
    return true;
  }

  void WhenAnswered(std::function<void()> answered) override {
    if (ready()) return;
    answered_ = std::move(answered);
    // The replies come in the order the calls went; each watcher looks at
    // them all, since a failure (a time-out) can end one out of turn.
    for (const QDBusPendingCall& call : sent_) {
      if (call.isFinished()) continue;
      auto* watcher = new QDBusPendingCallWatcher(call, &watchers_);
      QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &watchers_, [this] {
        if (answered_ && ready()) std::exchange(answered_, nullptr)();
      });
    }
  }

  void Take(std::span<BatchedCall> calls) override {
    using Method = BatchedCall::Method;
    // Output arguments are taken only from an answer that came.
    for (size_t i = 0; i < calls.size(); ++i) {
      BatchedCall& c = calls[i];
      if (i >= sent_.size()) {
        c.result = status::kCannotConnect;
        continue;
      }
      sent_[i].waitForFinished();
      // The status, the size and the text; false when the call failed.
      auto take = [&](const auto& reply) {
        if (reply.isError()) {
          c.result = server_.Failed(reply.error());
          return false;
        }
        c.result = reply.template argumentAt<0>();
        c.size = reply.template argumentAt<1>();
        c.out = reply.template argumentAt<2>();
        return true;
      };
      if (c.method == Method::kGetTranData) {
        take(QDBusPendingReply<int, int, QByteArray>(sent_[i]));
      } else if (c.method == Method::kQueueTranslation) {
        QDBusPendingReply<int> reply(sent_[i]);
        c.result =
            reply.isError() ? server_.Failed(reply.error()) : reply.argumentAt<0>();
      } else if (c.method == Method::kGetTranResult) {
        QDBusPendingReply<int, int, QByteArray, int, int, QByteArray, QByteArray> reply(
            sent_[i]);
        if (take(reply)) {
          c.info_result = reply.argumentAt<3>();
          c.info_size = reply.argumentAt<4>();
          c.info = reply.argumentAt<5>();
          c.segments = reply.argumentAt<6>();
        }
      } else {
        QDBusPendingReply<int, int, QByteArray, QByteArray> reply(sent_[i]);
        if (take(reply)) c.segments = reply.argumentAt<3>();
      }
    }
  }

 private:
  BusTranslationServer& server_;
  std::vector<QDBusPendingCall> sent_;
  // The parent of the watchers, which go with the batch.
  QObject watchers_;
  std::function<void()> answered_;
};

void BusTranslationServer::CallInOrder(int32_t id, std::span<BatchedCall> calls) {
  SendInOrder(id, calls)->Take(calls);
}

std::unique_ptr<PendingBatch> BusTranslationServer::SendInOrder(
    int32_t id, std::span<BatchedCall> calls) {
  using Method = BatchedCall::Method;
  std::vector<QDBusPendingCall> sent;
  sent.reserve(calls.size());
  for (const BatchedCall& c : calls) {
    if (lost_) break;
    switch (c.method) {
      case Method::kTranslateSimple:
        sent.push_back(proxy_->TranslateSimple(id, c.unit_type, c.text, c.size,
                                               c.capacity, c.segments, c.command_id));
        break;
      case Method::kGetTranData:
        sent.push_back(proxy_->GetTranData(id, c.size, c.capacity));
        break;
      case Method::kGetInfo:
        sent.push_back(proxy_->GetInfo(id, c.size, c.capacity, c.segments));
        break;
      case Method::kQueueTranslation:
        sent.push_back(proxy_->QueueTranslation(id, c.unit_type, c.text, c.segments,
                                                c.info_room, c.command_id));
        break;
      case Method::kGetTranResult:
        sent.push_back(proxy_->GetTranResult(id, c.capacity, c.info_capacity));
        break;
    }
  }
  return std::make_unique<BusBatch>(*this, std::move(sent));
}
