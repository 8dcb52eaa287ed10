// The translation server vellsrv on the session bus, through the proxy
// generated from its interface description.
//
// A server that leaves the bus (it ended or crashed) is noticed by a service
// watcher: serverLost() is emitted once and from then on every method answers
// status::kCannotConnect at once, without a call: a server that the bus would
// start anew under the same name holds none of this client's session.  The
// server's Completion signal, addressed to this connection alone, is passed
// on as completion().
//
// The bus is how the server is found; the calls themselves take the server's
// direct road when it offers one (GetPeerAddress: a socket of this user's in
// a folder only this user may enter), without the bus daemon between, and
// the bus otherwise.  The session belongs to the connection its calls take,
// and the completions come on it.

#ifndef VELL_CLIENT_CORE_BUS_TRANSLATION_SERVER_H_
#define VELL_CLIENT_CORE_BUS_TRANSLATION_SERVER_H_

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <memory>

#include "client/core/translation_server.h"

class PeerRoad;
class VellsrvDocumentProxy;

class BusTranslationServer : public QObject, public TranslationServer {
  Q_OBJECT

 public:
  enum class Road {
    kBus,                // every call over the bus
    kDirectWhenOffered,  // over the direct road when the server offers one
  };

  // Talks to the owner of the server's bus name on |bus|.  Calls wait for
  // their reply at most as long as a client with |busy_timeout_ms| must.
  BusTranslationServer(const QDBusConnection& bus, int32_t busy_timeout_ms,
                       Road road = Road::kDirectWhenOffered);
  ~BusTranslationServer() override;

  // False once the server has left the bus.
  bool connected() const { return !lost_; }
  // True when the calls take the direct road.
  bool direct() const override { return peer_ != nullptr; }
  // Sets the reply time-out for a new busy time-out.
  void SetBusyTimeout(int32_t busy_timeout_ms);

  // The status that a failed call stands for.
  static Status StatusOfError(const QDBusError& error);

  Status Init(const QByteArray& dict_folder, int32_t busy_timeout_ms,
              int32_t* window_in_id_out) override;
  Status End(int32_t id) override;
  Status Lock(int32_t id) override;
  Status UnLock(int32_t id) override;
  Status SetClientWnd(int32_t id, int32_t* window) override;
  Status SetMode(int32_t id, const QByteArray& modes) override;
  Status SetDictName(int32_t id, const QByteArray& list, int32_t switch_now) override;
  Status Version(int32_t* size, int32_t out_capacity, QByteArray* out) override;
  Status TranslateSimple(int32_t id, int32_t unit_type, const QByteArray& text,
                         int32_t* size, int32_t out_capacity, QByteArray* segments,
                         int32_t command_id, QByteArray* out) override;
  Status Translate(int32_t id, int32_t count, int32_t unit_type, const QByteArray& text,
                   int32_t* segment_count, int32_t* size, int32_t out_capacity,
                   QByteArray* segments, QByteArray* out) override;
  Status TranStop(int32_t id) override;
  Status GetTranData(int32_t id, int32_t* size, int32_t out_capacity,
                     QByteArray* out) override;
  Status SetTran(int32_t id, int32_t choice) override;
  Status SetInfo(int32_t id, const QByteArray& source, const QByteArray& translation,
                 int32_t info_length, const QByteArray& info, QByteArray* segments,
                 int32_t learn_out_capacity, QByteArray* learn_out) override;
  Status GetInfo(int32_t id, int32_t* size, int32_t info_capacity, QByteArray* segments,
                 QByteArray* info) override;
  bool HasTranslationQueue() const override { return true; }
  Status QueueTranslation(int32_t id, int32_t unit_type, const QByteArray& text,
                          const QByteArray& segments, int32_t info_room,
                          int32_t command_id) override;
  // An answer the server gave comes with its target table, whatever its
  // status; a fetch that took nothing comes without one, and its status is
  // never 0 or more (the server's "no answer" comes as
  // status::kNotTranslated).  The same for a batch's GetTranResult.
  Status GetTranResult(int32_t id, int32_t out_capacity, int32_t info_capacity,
                       int32_t* size, QByteArray* out, Status* info_result,
                       int32_t* info_size, QByteArray* info,
                       QByteArray* segments) override;
  Status GetEquiv(int32_t id, int32_t selector, int32_t position, int32_t* count,
                  int32_t* list_size, int32_t list_capacity, QByteArray* list) override;
  Status GetWord(int32_t id, int32_t word, int32_t* value, int32_t* size,
                 int32_t out_capacity, QByteArray* out) override;
  Status SetWord(int32_t id, int32_t word, int32_t choice) override;
  Status GetHinShi(int32_t id, int32_t word, int32_t* value, int32_t* size,
                   int32_t out_capacity, QByteArray* out) override;
  Status SetHinShi(int32_t id, int32_t word, int32_t part_of_speech) override;
  Status GetTrnTxt(int32_t id, int32_t* size, int32_t out_capacity,
                   QByteArray* out) override;
  Status CanLearn(int32_t id, int32_t* answer) override;
  Status SetLearn(int32_t id, int32_t mode) override;
  Status DelLearn(int32_t id, const QByteArray& word) override;
  Status SearchUnreg(int32_t id, const QByteArray& text, int32_t* position,
                     int32_t* length) override;
  Status SetDict(int32_t id, const QByteArray& headword, const QByteArray& entry_text,
                 int32_t* number) override;
  Status DelDict(int32_t id, const QByteArray& headword) override;
  Status ReferDict(int32_t id, const QByteArray& word, int32_t* size,
                   int32_t out_capacity, QByteArray* out) override;
  Status GetDict(int32_t id, const QByteArray& headword, int32_t* size,
                 int32_t out_capacity, QByteArray* out) override;
  Status GetDicKind(int32_t id, const QByteArray& file) override;
  Status EdtToText(const QByteArray& edit_file, const QByteArray& text_file) override;
  // Sends every call before it waits for the first answer.
  void CallInOrder(int32_t id, std::span<BatchedCall> calls) override;
  std::unique_ptr<PendingBatch> SendInOrder(int32_t id,
                                            std::span<BatchedCall> calls) override;

 signals:
  // The server left the bus; emitted once.
  void serverLost();
  // A queued translation or a stop of this connection's session is done.
  void completion(int window, int command_id);

 private:
  class BusBatch;
  // Moves the calls to the direct road the server offers, if any.
  void TakeDirectRoad();
  void OnUnregistered();
  // Notices a call that failed because the server is gone.
  Status Failed(const QDBusError& error);
  // One call of |method| on the road taken: its reply, or an error reply.
  QDBusMessage Exchange(const char* method, const QVariantList& args);
  // One call: the server's status, with the output arguments into |out|, or
  // the status of the call that failed.
  template <typename... Out>
  Status Call(const char* method, const QVariantList& args, Out*... out);

  // The server's object on the bus: how it is found, and its completions
  // while the calls take the bus.
  std::unique_ptr<VellsrvDocumentProxy> proxy_;
  // The direct road, when the calls take it.
  std::unique_ptr<PeerRoad> peer_;
  QDBusServiceWatcher watcher_;
  bool lost_ = false;
};

#endif  // VELL_CLIENT_CORE_BUS_TRANSLATION_SERVER_H_
