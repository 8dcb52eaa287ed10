// What vorn calls of the translation server: one virtual per server method
// that the workbench uses, with the method's own name and arguments as they
// cross the bus.  BusTranslationServer (bus_translation_server.h) calls the
// real server; tests put a fake in its place behind Transrv.
//
// Conventions, once for all methods:
// - Text is CP949 without a final NUL going in; a string that the server
//   fills comes back up to and with its NUL, never longer than the capacity
//   passed beside it (an argument named ..._capacity).
// - A by-reference argument (a pointer) brings its value in and takes the
//   server's value back.
// - Segment tables are kSegmentTableBytes-byte blocks; a UnitInfo is an
//   opaque block.
// - Every method returns the server's status: 0 or a count on success, a
//   negative status on failure.  A server that cannot be reached answers
//   status::kCannotConnect, any other failure of the call itself
//   status::kConnectFailed; the call never waits longer than the reply
//   time-out set for it.

#ifndef VELL_CLIENT_CORE_TRANSLATION_SERVER_H_
#define VELL_CLIENT_CORE_TRANSLATION_SERVER_H_

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "lexicon/base/status.h"

// One call of a batch that CallInOrder sends as a whole.  The fields are the
// method's arguments as above; a field the method does not have is left alone.
struct BatchedCall {
  enum class Method {
    kTranslateSimple,
    kGetTranData,
    kGetInfo,
    kQueueTranslation,
    kGetTranResult
  };
  Method method = Method::kGetTranData;
  int32_t unit_type = 0;   // TranslateSimple
  QByteArray text;         // TranslateSimple
  int32_t size = 0;        // in and out
  int32_t capacity = 0;    // of |out|
  QByteArray segments;     // in and out (TranslateSimple, GetInfo)
  int32_t command_id = 0;  // TranslateSimple
  QByteArray out;
  Status result = 0;
  // QueueTranslation: the room asked for the information.  GetTranResult:
  // |capacity| is the text's, |info_capacity| the record's; the record, its
  // length and the status of taking it come back here.
  int32_t info_room = 0;
  int32_t info_capacity = 0;
  int32_t info_size = 0;
  Status info_result = 0;
  QByteArray info;
};

// A batch that SendInOrder sent, whose answers may still be on their way.
class PendingBatch {
 public:
  virtual ~PendingBatch() = default;
  // Whether every answer is in, so that Take will not wait.
  virtual bool ready() const = 0;
  // Calls |answered| from the event loop once every answer is in; not when
  // the batch is destroyed first, nor when it was ready already.  |answered|
  // must not destroy the batch: it may post what does.
  virtual void WhenAnswered(std::function<void()> answered) = 0;
  // Writes the answers into the calls that were sent, waiting for them when
  // they are not in yet.  Once.
  virtual void Take(std::span<BatchedCall> calls) = 0;
};

// A batch whose calls were made at once.
class AnsweredBatch : public PendingBatch {
 public:
  bool ready() const override { return true; }
  void WhenAnswered(std::function<void()>) override {}
  void Take(std::span<BatchedCall>) override {}
};

class TranslationServer {
 public:
  virtual ~TranslationServer() = default;

  // True when the calls reach the server by a direct connection of their
  // own rather than through the bus.
  virtual bool direct() const { return false; }

  // CallInOrder in two halves: sends |calls| and returns before their
  // answers come; the returned batch takes the answers into the same calls,
  // which stay alive until then.  Other calls may go between the two halves:
  // the server still answers in the order the calls came.  A server that is
  // not on the bus makes the calls at once (the batch is ready).
  virtual std::unique_ptr<PendingBatch> SendInOrder(int32_t id,
                                                    std::span<BatchedCall> calls) {
    CallInOrder(id, calls);
    return std::make_unique<AnsweredBatch>();
  }

  // Makes |calls| in their order for session |id|, each as its own method
  // does.  The server answers one connection's calls in the order they came,
  // so a server on the bus sends them all before it waits for the first
  // answer: the batch costs one round trip, not one per call.  A later call
  // is made whatever an earlier one answered.
  virtual void CallInOrder(int32_t id, std::span<BatchedCall> calls) {
    for (BatchedCall& c : calls) {
      switch (c.method) {
        case BatchedCall::Method::kTranslateSimple:
          c.result = TranslateSimple(id, c.unit_type, c.text, &c.size, c.capacity,
                                     &c.segments, c.command_id, &c.out);
          break;
        case BatchedCall::Method::kGetTranData:
          c.result = GetTranData(id, &c.size, c.capacity, &c.out);
          break;
        case BatchedCall::Method::kGetInfo:
          c.result = GetInfo(id, &c.size, c.capacity, &c.segments, &c.out);
          break;
        case BatchedCall::Method::kQueueTranslation:
          c.result = QueueTranslation(id, c.unit_type, c.text, c.segments, c.info_room,
                                      c.command_id);
          break;
        case BatchedCall::Method::kGetTranResult:
          c.result = GetTranResult(id, c.capacity, c.info_capacity, &c.size, &c.out,
                                   &c.info_result, &c.info_size, &c.info, &c.segments);
          break;
      }
    }
  }

  // Sessions.
  virtual Status Init(const QByteArray& dict_folder, int32_t busy_timeout_ms,
                      int32_t* window_in_id_out) = 0;
  virtual Status End(int32_t id) = 0;
  virtual Status Lock(int32_t id) = 0;
  virtual Status UnLock(int32_t id) = 0;
  virtual Status SetClientWnd(int32_t id, int32_t* window) = 0;
  virtual Status SetMode(int32_t id, const QByteArray& modes) = 0;
  virtual Status SetDictName(int32_t id, const QByteArray& list, int32_t switch_now) = 0;
  virtual Status Version(int32_t* size, int32_t out_capacity, QByteArray* out) = 0;

  // Translation.
  virtual Status TranslateSimple(int32_t id, int32_t unit_type, const QByteArray& text,
                                 int32_t* size, int32_t out_capacity,
                                 QByteArray* segments, int32_t command_id,
                                 QByteArray* out) = 0;
  virtual Status Translate(int32_t id, int32_t count, int32_t unit_type,
                           const QByteArray& text, int32_t* segment_count, int32_t* size,
                           int32_t out_capacity, QByteArray* segments,
                           QByteArray* out) = 0;
  virtual Status TranStop(int32_t id) = 0;
  virtual Status GetTranData(int32_t id, int32_t* size, int32_t out_capacity,
                             QByteArray* out) = 0;
  virtual Status SetTran(int32_t id, int32_t choice) = 0;
  virtual Status SetInfo(int32_t id, const QByteArray& source,
                         const QByteArray& translation, int32_t info_length,
                         const QByteArray& info, QByteArray* segments,
                         int32_t learn_out_capacity, QByteArray* learn_out) = 0;
  virtual Status GetInfo(int32_t id, int32_t* size, int32_t info_capacity,
                         QByteArray* segments, QByteArray* info) = 0;

  // The queue of two: the next sentence waits at the server while the last
  // one's answer, with its information, is fetched.  A server without it
  // says so here, and its two methods refuse.
  virtual bool HasTranslationQueue() const { return false; }
  virtual Status QueueTranslation(int32_t id, int32_t unit_type, const QByteArray& text,
                                  const QByteArray& segments, int32_t info_room,
                                  int32_t command_id) {
    return status::kBadArgument;
  }
  // The oldest queued answer: the text (*size with its NUL), the record with
  // the status of taking it, and the target table.
  virtual Status GetTranResult(int32_t id, int32_t out_capacity, int32_t info_capacity,
                               int32_t* size, QByteArray* out, Status* info_result,
                               int32_t* info_size, QByteArray* info,
                               QByteArray* segments) {
    return status::kBadArgument;
  }

  // Words of the last translation.
  virtual Status GetEquiv(int32_t id, int32_t selector, int32_t position, int32_t* count,
                          int32_t* list_size, int32_t list_capacity,
                          QByteArray* list) = 0;
  virtual Status GetWord(int32_t id, int32_t word, int32_t* value, int32_t* size,
                         int32_t out_capacity, QByteArray* out) = 0;
  virtual Status SetWord(int32_t id, int32_t word, int32_t choice) = 0;
  virtual Status GetHinShi(int32_t id, int32_t word, int32_t* value, int32_t* size,
                           int32_t out_capacity, QByteArray* out) = 0;
  virtual Status SetHinShi(int32_t id, int32_t word, int32_t part_of_speech) = 0;
  virtual Status GetTrnTxt(int32_t id, int32_t* size, int32_t out_capacity,
                           QByteArray* out) = 0;

  // Learning and dictionaries.
  virtual Status CanLearn(int32_t id, int32_t* answer) = 0;
  virtual Status SetLearn(int32_t id, int32_t mode) = 0;
  virtual Status DelLearn(int32_t id, const QByteArray& word) = 0;
  virtual Status SearchUnreg(int32_t id, const QByteArray& text, int32_t* position,
                             int32_t* length) = 0;
  virtual Status SetDict(int32_t id, const QByteArray& headword,
                         const QByteArray& entry_text, int32_t* number) = 0;
  virtual Status DelDict(int32_t id, const QByteArray& headword) = 0;
  virtual Status ReferDict(int32_t id, const QByteArray& word, int32_t* size,
                           int32_t out_capacity, QByteArray* out) = 0;
  virtual Status GetDict(int32_t id, const QByteArray& headword, int32_t* size,
                         int32_t out_capacity, QByteArray* out) = 0;
  virtual Status GetDicKind(int32_t id, const QByteArray& file) = 0;

  // Files.
  virtual Status EdtToText(const QByteArray& edit_file, const QByteArray& text_file) = 0;
};

#endif  // VELL_CLIENT_CORE_TRANSLATION_SERVER_H_
