// Transrv: the workbench's one handle on the translation server.
//
// It keeps the session (the client id that Init gives) and forwards each
// server call that vorn makes, copying text and tables between the caller's
// byte buffers and what crosses the bus.  Every answer from the server passes
// through one 64 KB work buffer, as the server's result buffer of a session is
// 64 KB.  Build it with ConnectTransrv (server_binding.h) or over any
// TranslationServer; its destruction ends the session.
//
// Caller buffers: an argument "size" beside an output buffer brings the
// buffer's capacity in bytes and takes back the length written.  Nothing is
// ever copied past that capacity: an answer that does not fit gives
// status::kNoRoom, with *size set to the length that would be needed and the
// buffer untouched.  Text goes in as CP949 ending in NUL.  Segment tables are
// kSegmentTableBytes bytes (server/segment_table.h); of a caller's table only
// count x 6 + 2 bytes travel, and only when that lies between 1 and 199.
//
// A queued translation (a command id with a client window) ends with
// completed(window, command id).  When the server is lost, every queued
// translation still waiting is completed at once, and its GetTranData gives
// status::kCannotConnect, so no caller waits for a completion that cannot
// come.

#ifndef VELL_CLIENT_CORE_TRANSRV_H_
#define VELL_CLIENT_CORE_TRANSRV_H_

#include <QByteArray>
#include <QList>
#include <QObject>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "client/core/translation_server.h"

class Transrv : public QObject {
  Q_OBJECT

 public:
  // The work buffer, and the first, short read of GetInfo and GetTranData.
  static constexpr int32_t kWorkBytes = 65536;
  static constexpr int32_t kShortReadBytes = 1024;
  // What an asynchronous TranslateSimple passes as its output string.
  static constexpr char kDummyOutput[] = "dumy";

  // Uses |server| for every call; |server| outlives this object.
  explicit Transrv(TranslationServer& server, QObject* parent = nullptr);
  // Owns |server|.
  explicit Transrv(std::unique_ptr<TranslationServer> server, QObject* parent = nullptr);
  // Ends the session.
  ~Transrv() override;
  Transrv(const Transrv&) = delete;
  Transrv& operator=(const Transrv&) = delete;

  int32_t GetClientId() const { return client_id_; }
  // False once the server was lost.
  bool connected() const { return connected_; }
  // True when the calls take the server's direct road, not the bus.
  bool direct() const { return server_.direct(); }

  // Opens the session on |folder| (file-system bytes; empty: the server's own
  // dictionary folder) with the busy time-out.
  Status Init(const QByteArray& folder, int32_t timeout_ms);
  Status Lock();
  Status UnLock();
  // |previous| (may be null) receives the window that the server held.
  Status SetClientWnd(int32_t window, int32_t* previous);
  Status SetMode(const QByteArray& modes);
  Status SetDictName(const QByteArray& list, int32_t switch_now);
  Status Version(int32_t* size, char* out);

  Status TranslateSimple(int32_t unit_type, const char* text, int32_t* size, char* out,
                         const uint8_t* segments, int32_t command_id);
  Status Translate(int32_t count, int32_t unit_type, const char* text,
                   int32_t* segment_count, int32_t* size, char* out,
                   const uint8_t* segments);
  Status TranStop();
  Status GetTranData(int32_t* size, char* out);
  Status SetTran(int32_t choice);
  // |learn_segments| (may be null) receives the table of what was learnt.
  Status SetInfo(const char* source, const char* translation, int32_t info_length,
                 const uint8_t* info, const uint8_t* segments, uint8_t* learn_segments);
  // |segments| (may be null) brings its count and receives the table.
  // *size is the room asked of the server, which sizes the record by it;
  // a longer record gives status::kNoRoom with *size the length needed.
  Status GetInfo(int32_t* size, uint8_t* info, uint8_t* segments);

  // A sentence to be queued as TranslateSimple with |command_id|.
  struct QueuedText {
    int32_t unit_type = 0;
    const char* text = nullptr;
    // The room asked for the translation.
    int32_t size = 0;
    const uint8_t* segments = nullptr;
    int32_t command_id = 0;
  };
  // The statuses of one FetchAndQueue.
  struct Exchange {
    Status data = 0;    // the result, as GetTranData
    Status info = 0;    // its information, as GetInfo
    Status queued = 0;  // the next request, as TranslateSimple (0 when none)
  };
  // After a queued translation completed: its result into |out| (*size as
  // GetTranData's), its information (as GetInfo's arguments) and, when
  // |next| is given, the next sentence queued, all in one batch
  // (TranslationServer::CallInOrder).  The result is read whole whatever its
  // length, so the server never keeps it and stays free for |next|.
  Exchange FetchAndQueue(int32_t* size, char* out, int32_t* info_size, uint8_t* info,
                         uint8_t* info_segments, const QueuedText* next);
  // The server's queue of two (TranslationServer::HasTranslationQueue): the
  // next sentence can be queued while the last one is still with the
  // server, and each answer comes with its information.
  bool HasTranslationQueue() const {
    return connected_ && use_queue_ && server_.HasTranslationQueue();
  }
  // Queues |text| in the server's queue of two, with the room *info_room for
  // its information.
  Status QueueTranslation(const QueuedText& text, int32_t info_room);
  // After a request of QueueTranslation completed: the oldest answer into
  // |out| (*size as GetTranData's) with its information (as GetInfo's
  // arguments; the count of |info_segments| is the request's), and, when
  // |next| is given, |next| queued, in one batch.
  Exchange FetchQueuedAndQueue(int32_t* size, char* out, int32_t* info_size,
                               uint8_t* info, uint8_t* info_segments,
                               const QueuedText* next);
  // FetchQueuedAndQueue in two halves, so that the caller goes on with its
  // own work while the answer is on its way: BeginFetchQueued sends the
  // batch (|info_room| the room asked for the information) and returns;
  // fetchAnswered() tells, through the event loop, when its answer is in;
  // FinishFetchQueued takes it with FetchQueuedAndQueue's arguments, waiting
  // for it when it is not in yet.  One exchange at a time: a second Begin
  // drops the answer of the first.
  void BeginFetchQueued(const QueuedText* next, int32_t info_room);
  bool FetchPending() const { return fetch_ != nullptr; }
  // The answer is in: FinishFetchQueued will not wait.
  bool FetchReady() const;
  Exchange FinishFetchQueued(int32_t* size, char* out, int32_t* info_size, uint8_t* info,
                             uint8_t* info_segments);
  // Forgets the exchange sent without waiting for its answer.
  void AbandonFetch() { fetch_.reset(); }
  // A TranslateSimple without a command id (answered in the call) and the
  // GetInfo after it, in one batch.  The translation's status; *info_result
  // is GetInfo's (status::kNoRoom and so on, as GetInfo).
  Status TranslateWithInfo(int32_t unit_type, const char* text, int32_t* size, char* out,
                           const uint8_t* segments, int32_t* info_size, uint8_t* info,
                           uint8_t* info_segments, Status* info_result);
  // One sentence of TranslateAllWithInfo: its request and TranslateWithInfo's
  // answers to it.
  struct SentenceWithInfo {
    int32_t unit_type = 0;
    const char* text = nullptr;
    const uint8_t* segments = nullptr;
    int32_t size = 0;  // the room of |out|, then the length written
    char* out = nullptr;
    int32_t info_size = 0;  // the room of |info|, then the length
    uint8_t* info = nullptr;
    uint8_t* info_segments = nullptr;  // brings its count, takes the table
    Status result = 0;
    Status info_result = 0;
  };
  // TranslateWithInfo for every sentence, all in one batch: one exchange
  // with the server for all of them.
  void TranslateAllWithInfo(std::span<SentenceWithInfo> sentences);
  // Whether runs use the server's queue of two when it has one (they do
  // unless told otherwise; a measurement compares both roads).
  void UseTranslationQueue(bool use) { use_queue_ = use; }

  // The equivalents of a word as a list of 16-bit values; returns their count.
  Status GetEquiv(int32_t selector, int32_t position, int32_t* list_size, uint8_t* out);
  // A word's equivalents, or its parts of speech, as texts into |out|;
  // returns the value that the server gave with them, or the failure.
  Status GetWord(int32_t word, int32_t* size, char* out);
  Status SetWord(int32_t word, int32_t choice);
  Status GetHinShi(int32_t word, int32_t* size, char* out);
  Status SetHinShi(int32_t word, int32_t part_of_speech);
  Status GetTrnTxt(int32_t* size, char* out);

  Status CanLearn();
  Status SetLearn(int32_t mode);
  Status DelLearn(const char* word);
  Status SearchUnreg(const char* text, int32_t* position, int32_t* length);
  Status SetDict(const char* headword, int32_t length, const char* entry_text,
                 int32_t* number);
  Status DelDict(const char* headword);
  Status ReferDict(const char* word, int32_t* size, char* out);
  Status GetDict(const char* headword, int32_t* size, char* out);
  Status GetDicKind(const QByteArray& file);
  Status EdtToText(const QByteArray& edit_file, const QByteArray& text_file);

 public slots:
  // The server's completion for this session.
  void OnCompletion(int window, int command_id);
  // The server has gone.
  void OnServerLost();

 signals:
  void completed(int window, int command_id);
  void serverLost();
  // The answer of the exchange that BeginFetchQueued sent is in.
  void fetchAnswered();

 private:
  // Takes the server's answer into the work buffer, zeroed first.
  void FillWork(const QByteArray& answer);
  // Copies |length| bytes of the work buffer to the caller's |out| of
  // capacity *size.  0, or status::kNoRoom.
  Status CopyWork(int32_t length, int32_t* size, void* out) const;
  // A failure as it is; else the answer through the work buffer to the
  // caller's |out|: |result|, or status::kNoRoom.
  Status Deliver(Status result, const QByteArray& answer, int32_t length, int32_t* size,
                 void* out);
  // Two reads: a short string first, the work buffer (or, |exact|, as much
  // of it as the answer takes) when the answer is longer.  GetInfo and
  // GetTranData.
  template <typename Read>
  Status ReadTwice(int32_t* length, Read read, bool exact = false);
  Status NotConnected() const;
  // The first half of an exchange; fetchAnswered() is emitted when |notify|.
  void SendFetch(const QueuedText* next, int32_t info_room, bool notify);
  // An exchange refused whole: its result, information and next request.
  Exchange NotConnectedExchange(const QueuedText* next) const;
  // GetInfo as one call of a batch, with the room |asked|; and its answer
  // into the caller's buffers.
  static BatchedCall InfoCall(int32_t asked, const uint8_t* segments);
  static BatchedCall QueueCall(const QueuedText& text, int32_t info_room);
  Status TakeInfo(const BatchedCall& call, int32_t asked, int32_t* size, uint8_t* info,
                  uint8_t* segments);

  // An exchange of BeginFetchQueued: its calls, the room asked for the
  // information, the command id of the sentence queued (0: none) and the
  // answers still to come.
  struct Fetch {
    std::array<BatchedCall, 2> calls;
    size_t count = 0;
    int32_t asked = 0;
    int32_t next_command = 0;
    bool connected = true;
    std::unique_ptr<PendingBatch> batch;
  };

  std::unique_ptr<Fetch> fetch_;
  std::unique_ptr<TranslationServer> owned_;
  TranslationServer& server_;
  int32_t client_id_ = 0;
  int32_t client_window_ = 0;
  bool connected_ = true;
  bool use_queue_ = true;
  QByteArray work_;
  // Command ids of queued translations and stops not yet completed.
  QList<int> waiting_;
};

#endif  // VELL_CLIENT_CORE_TRANSRV_H_
