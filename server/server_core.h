// The translation server without its transport: the table of up to 128
// client sessions that share the one engine, the switching of the engine from
// client to client, every method of the automation interface, and the worker
// thread that translates queued requests.
//
// The transport calls one method per automation method, with the same name
// and the caller's session id first.  An out-string is a std::span over the
// buffer that the caller allocated: its size is the capacity, which nothing
// written ever passes, whatever size argument comes beside it.  Segment
// tables are kSegmentTableBytes-byte blocks.
//
// Every method may be called from any thread; calls are served one at a time.
// The engine is entered by one thread at a time: while the worker translates,
// every call that would reach the engine is refused with
// status::kEngineBusy, except End of the last session, which waits for the
// worker to leave the engine before stopping it.
//
// Turns.  A client holds the engine while it has a lock (Lock, StartPart,
// InitBlock) or a translation queued, running or not yet fetched; a switching
// call of another client is then refused with status::kEngineBusy, and that
// client waits in line, in the order of its first refusal, for as long as it
// calls again within kWaitingPatienceMs.  The holder keeps the engine for a
// run, but once a client waits, only until it has held it for its own busy
// time-out (counted from when it took the engine) or for half that time-out
// after the waiting client's first refusal, whichever comes first.  Then the
// client first in line is let in at its next call, as soon as what the holder
// has in the engine is done: the holder's lock is set aside (it comes back
// with the engine; UnLock lets go of it meanwhile), its switching calls are
// refused, its queued translations wait (acknowledged, in their order) and its
// answers stay for it to fetch.  A translation started while a client waits
// ends, at the latest, one time-out of the holder after that client's first
// refusal (status::kBusyTimeout).  The waiting requests run as soon as the
// client let in holds nothing more, or when their owner's own turn comes.  The
// lock of a holder that makes no call for its time-out and kBusyGraceMs keeps
// nobody out (it is set aside at another client's call), as a busy engine is
// given up then.  So a client that keeps calling gets the engine at most its
// holder's time-out and kBusyGraceMs after its first refusal: never later than
// kMaxBusyTimeoutMs + kBusyGraceMs.  Nothing acknowledged is dropped on the
// way.

#ifndef VELL_SERVER_SERVER_CORE_H_
#define VELL_SERVER_SERVER_CORE_H_

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "lexicon/base/server_hooks.h"
#include "lexicon/base/status.h"
#include "server/busy_grace.h"
#include "server/client_session.h"
#include "server/completion_sink.h"
#include "server/engine.h"
#include "server/segment_table.h"
#include "server/session_layer.h"
#include "server/tran_request.h"

inline constexpr int kMaxSessions = 128;
// GetInfo answers through the session's own buffer up to this string length.
inline constexpr int kGetInfoInlineLimit = 1024;
// The bounds of a client's busy time-out, in milliseconds: Init takes a
// value below kMinBusyTimeoutMs (0 and negative ones included) as
// kMinBusyTimeoutMs, and one above kMaxBusyTimeoutMs as kMaxBusyTimeoutMs.
// Each session keeps its own; the engine runs under the time-out of the
// client it serves, so no client's value reaches another's translations,
// and none keeps the engine from a client that keeps calling for longer than
// kMaxBusyTimeoutMs + kBusyGraceMs (the turns above).
inline constexpr int32_t kMinBusyTimeoutMs = 1000;
inline constexpr int32_t kMaxBusyTimeoutMs = 300000;
// A refused client keeps its place in line while it calls again within this.
inline constexpr int64_t kWaitingPatienceMs = 1000;
// An answer of QueueTranslation keeps the other clients out at most this
// long after it came in, whatever its owner does meanwhile: then the next
// call of another client drops the owner's answers (its GetTranResult then
// answers kNoResultForSession) and takes the engine.  (Answers of a client
// whose turn passed to another stay for it.)
inline constexpr int64_t kQueuedAnswerWaitMs = 10000;
// Init's answer when every slot is taken.
inline constexpr int32_t kNoFreeSession = 1;
// GetTranData's answer to a session that has no result to fetch.
inline constexpr int32_t kNoResultForSession = 1;

using LearnOutBytes = std::array<uint8_t, kLearnOutBytes>;

struct ServerOptions {
  // Milliseconds of a monotonic clock: busy marks and time-outs.
  TranStopControl::Clock clock = &TranStopControl::SteadyMillis;
  // false builds the server as when its worker cannot be created.
  bool start_worker = true;
};

class ServerCore {
 public:
  // The engine and the sink must outlive the server.  Installs the server's
  // stop and time-out control as the engine's ServerHooks.
  ServerCore(Engine& engine, CompletionSink& sink, ServerOptions options = {});
  // Ends every open session (the last End stops the engine), then the worker.
  ~ServerCore();

  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  // False when the worker could not be created ("CreateTranThread Failed!");
  // every queued request then ends with status::kTranNotStarted.
  bool worker_started() const { return worker_started_; }

  // The busy time-out in force: that of the client the engine serves (or
  // served last).
  int32_t busy_timeout_ms() const { return control_.timeout(); }

  // Hands every queued notice whose session is still open, with a window, to
  // the sink's DeliverCompletion.  The transport calls it after
  // CompletionQueued; the worker calls it itself for a sink that
  // DeliversFromWorker.  Any thread, with no server lock held; deliveries
  // from several threads are made one at a time, oldest notice first.
  void DeliverCompletions();

  // The methods, in the order of their dispatch ids.  "switch" below: the
  // method first switches the engine to the caller, and returns the switch's
  // refusal: kBadArgument for an id outside 1 to 128 or not open, kEngineBusy
  // while another client holds the lock or the engine is busy.
  int32_t Lock(int32_t id);                                       // 1
  int32_t UnLock(int32_t id);                                     // 2
  int32_t End(int32_t id);                                        // 3
  int32_t Error();                                                // 4
  int32_t SetTemplate(int32_t id, const char* a, const char* b);  // 5
  // 6: command_id 0, or a session without a window: translated in the call.
  // Otherwise queued: 0 now, and a completion notice later; GetTranData
  // fetches the result.
  int32_t TranslateSimple(int32_t id, int32_t unit_type, const char* text, int32_t* size,
                          std::span<char> out, SegmentBytes& segments,
                          int32_t command_id);
  int32_t Translate(int32_t id, int32_t count, int32_t unit_type, const char* text,
                    int32_t* segment_count, int32_t* size, std::span<char> out,
                    SegmentBytes& segments);    // 7
  int32_t SetTran(int32_t id, int32_t choice);  // 8
  int32_t SetInfo(int32_t id, const char* source, const char* translation,
                  int32_t info_length, std::span<const uint8_t> info,
                  SegmentBytes& segments,
                  LearnOutBytes& learn_out);  // 9
  // 10: no switch.  For the current client from the engine, otherwise from
  // what was saved when it went out.
  int32_t GetInfo(int32_t id, int32_t* size, std::span<uint8_t> info,
                  SegmentBytes& segments);
  int32_t GetEquiv(int32_t id, int32_t selector, int32_t position, int32_t* count,
                   int32_t* list_size, std::span<uint8_t> list);  // 11
  int32_t GetWord(int32_t id, int32_t word, int32_t* value, int32_t* size,
                  std::span<char> out);                       // 12
  int32_t SetWord(int32_t id, int32_t word, int32_t choice);  // 13
  int32_t GetHinShi(int32_t id, int32_t word, int32_t* value, int32_t* size,
                    std::span<char> out);                               // 14
  int32_t SetHinShi(int32_t id, int32_t word, int32_t part_of_speech);  // 15
  int32_t GetInfl(int32_t id, int32_t a, int32_t* b, int32_t* c,
                  std::span<char> d);                                 // 16
  int32_t SetInfl(int32_t id, int32_t a, int32_t b);                  // 17
  int32_t GetTrnTxt(int32_t id, int32_t* size, std::span<char> out);  // 18
  int32_t CanLearn(int32_t id, int32_t* answer);                      // 19
  int32_t SetLearn(int32_t id, int32_t mode);                         // 20
  // 21: stored for the session; applied at once when it is current, or by a
  // switch when switch_now is not 0.
  int32_t SetDictName(int32_t id, const char* list, int32_t switch_now);
  int32_t DelLearn(int32_t id, const char* word);     // 22
  int32_t LearnDicReady(int32_t id, int32_t* ready);  // 23
  int32_t SearchUnreg(int32_t id, const char* text, int32_t* position,
                      int32_t* length);                                             // 24
  int32_t ClearCache(int32_t id);                                                   // 25
  int32_t StartPart(int32_t id, const char* text);                                  // 26
  int32_t EndPart(int32_t id);                                                      // 27
  int32_t TranPart(int32_t id, int32_t index, int32_t a);                           // 28
  int32_t GetPart(int32_t id, int32_t index, int32_t* size, std::span<char> text);  // 29
  int32_t ChangePart(int32_t id, int32_t index, const char* text);                  // 30
  int32_t GetEquivPart(int32_t id, int32_t a, int32_t b, int32_t c, int32_t* count,
                       int32_t* list_size, std::span<uint8_t> list);  // 31
  int32_t GetWordPart(int32_t id, int32_t a, int32_t b, int32_t* value, int32_t* c,
                      std::span<char> d);                            // 32
  int32_t SetWordPart(int32_t id, int32_t a, int32_t b, int32_t c);  // 33
  int32_t GetHinShiPart(int32_t id, int32_t a, int32_t b, int32_t* value, int32_t* c,
                        std::span<char> d);                                      // 34
  int32_t SetHinShiPart(int32_t id, int32_t a, int32_t b, int32_t c);            // 35
  int32_t SetInflPart(int32_t id, int32_t a, int32_t b, int32_t c);              // 36
  int32_t DeletePart(int32_t id, int32_t index);                                 // 37
  int32_t IgnorePart(int32_t id, int32_t index);                                 // 38
  int32_t UsePart(int32_t id, int32_t index);                                    // 39
  int32_t InitBlock(int32_t id, const char* text, int16_t* a, int32_t b);        // 40
  int32_t TermBlock(int32_t id);                                                 // 41
  int32_t TranBlock(int32_t id, int32_t a, int32_t* size, std::span<char> out);  // 42
  int32_t GetEquivBlock(int32_t id, int32_t a, int32_t b, int32_t* count,
                        int32_t* list_size,
                        std::span<uint8_t> list);  // 43
  int32_t GetWordBlock(int32_t id, int32_t a, int32_t* value, int32_t* b,
                       std::span<char> c);                                // 44
  int32_t SetWordBlock(int32_t id, int32_t a, int32_t b);                 // 45
  int32_t GetTextBlock(int32_t id, int32_t* size, std::span<char> text);  // 46
  int32_t GetHinShiBlock(int32_t id, int32_t a, int32_t* value, int32_t* b,
                         std::span<char> c);                 // 47
  int32_t SetHinShiBlock(int32_t id, int32_t a, int32_t b);  // 48
  int32_t DelDict(int32_t id, const char* headword);         // 49
  int32_t ReferDict(int32_t id, const char* word, int32_t* size,
                    std::span<char> out);  // 50
  int32_t GetDict(int32_t id, const char* headword, int32_t* size,
                  std::span<char> out);  // 51
  int32_t GetDictTop(int32_t id, std::span<char> order, int32_t* size,
                     std::span<char> out);  // 52
  int32_t GetDictNext(int32_t id, std::span<char> order, int32_t* size,
                      std::span<char> out);  // 53
  int32_t TranslateHTML(int32_t id, const char* a, const char* b, const char* c,
                        int32_t d);                                   // 54
  int32_t SetMode(int32_t id, const char* modes);                     // 55
  int32_t Version(int32_t* size, std::span<char> out);                // 56
  int32_t GetUserDicFD(int32_t id, int32_t* value);                   // 57
  int32_t AddPart(int32_t id, int32_t a, int32_t b, int32_t* value);  // 58
  int32_t GetInflPart(int32_t id, int32_t a, int32_t b, int32_t* value, int32_t* c,
                      std::span<char> d);  // 59
  int32_t GetSegAndOrg(int32_t id, const char* a, int32_t* b, int32_t* c,
                       std::span<char> d);  // 60
  int32_t GetSegKeys(int32_t id, int32_t a, const char* b, int32_t* c, int32_t* d,
                     std::span<char> e);  // 61
  int32_t GetConjList(int32_t id, const char* a, const char* b, int32_t* c,
                      std::span<char> d);  // 62
  // 63: opens a session.  *window_in_id_out brings the client's window number
  // (0 = none) and takes back the new id.  kNoFreeSession when all 128 are
  // open.  The first session starts the engine from dict_folder; a failed
  // start closes the session again.  busy_timeout_ms, within the bounds
  // above, becomes this session's busy time-out, the engine's whenever it
  // serves this client; the other sessions keep theirs.
  int32_t Init(const char* dict_folder, int32_t busy_timeout_ms,
               int32_t* window_in_id_out);
  int32_t GetDictCode(int32_t id, int32_t* a, std::span<char> b);  // 64
  int32_t SetDict(int32_t id, const char* headword, const char* entry,
                  int32_t* number);  // 65
  // 66: stops the caller's queued translation (it ends with status::kStopped);
  // with nothing queued, the caller's last command id gets a notice at once
  // and GetTranData answers kStopped.
  int32_t TranStop(int32_t id);
  // 67: the result of the caller's queued translation.
  int32_t GetTranData(int32_t id, int32_t* size, std::span<char> out);
  int32_t IsBusy();                                  // 68
  int32_t GetDicKind(int32_t id, const char* path);  // 69
  // 70: text is in and out; options is the capacity the caller states.
  int32_t SeparateSentence(int32_t id, std::span<char> text, int32_t options,
                           int32_t* length);
  int32_t ChgSysFt(int32_t id, const char* path);  // 71
  // 72: the session's window takes *window, which takes the previous one.
  int32_t SetClientWnd(int32_t id, int32_t* window);
  // 73: writes the records of an edit file as text (edit_file_dump.h).  No
  // session: any caller may ask, but not while the worker translates, for
  // the engine's dictionaries share the keyed-file slots with it.
  int32_t EdtToText(const char* edit_file, const char* text_file);

  // 74: a queued translation for a client that keeps the next sentence at
  // the server while it fetches the last one's answer.  As TranslateSimple
  // with a command id, but up to kQueueDepth requests of the caller may be
  // queued, running or waiting to be fetched at once; the worker takes each
  // translation's information (as GetInfo with info_room and a table holding
  // the count of |segments|) before it goes on to the next.  Needs a window
  // and a command id (kBadArgument otherwise); kEngineBusy when the queue is
  // full or another request holds the engine.  A client with requests of its
  // own in its queue (or whose turn is over) adds to it without the switch:
  // the request waits for the engine.  Each request ends with its own
  // completion notice, in the order they were queued.
  int32_t QueueTranslation(int32_t id, int32_t unit_type, const char* text,
                           const SegmentBytes& segments, int32_t info_room,
                           int32_t command_id);
  // 75: the answer of the caller's oldest request of QueueTranslation: its
  // text (*size its length with the NUL) and its information (*info_size
  // bytes, *info_result the status of taking it, and the target table).
  // *taken says whether the answer was given, and so is gone from the queue:
  // then the result is the translation's own status, whatever it is (a
  // failed translation may fail with any code, the ones below included).
  // Otherwise nothing was taken and the result is the refusal:
  // kNoResultForSession when there is none, kEngineBusy while it is not in
  // yet, kNoRoom (the sizes set) when |out| or |info| is too short,
  // kBadArgument for an id not open.  No switch: a client fetches its answers
  // also while another client has its turn.
  int32_t GetTranResult(int32_t id, int32_t* size, std::span<char> out,
                        int32_t* info_result, int32_t* info_size, std::span<uint8_t> info,
                        SegmentBytes& info_segments, bool* taken);

  // How many sessions are open.
  int32_t open_sessions();

  // Waits until the worker has no request running or ready to run (requests
  // that wait for their owner's turn are not waited for).  For tools and
  // tests that need every call to have run its course before the next.
  void WaitForWorker();

  // Tests only: |hook| runs on the worker each time it has queued a notice,
  // before it hands the notice over, with no lock of the server held (a
  // test holds the worker there, between two queued sentences).
  void SetBeforeWorkerDelivery(std::function<void()> hook);

  // True while the worker has a request running or ready to run.  Any
  // thread; it takes only the state's lock (never a call's), so it does not
  // wait for a call in progress.
  bool WorkerHasWork();

 private:
  class Call;

  // Sessions.
  bool IsOpen(int32_t id) const;
  ClientSession& Slot(int32_t id) { return sessions_[id - 1]; }
  void CloseSlot(ClientSession& session);
  bool IsLive(int32_t id, uint64_t serial) const;
  // No client holds the engine.
  void NoClientCurrent();

  // Switching.
  int32_t Switch(int32_t id);
  void SaveState(ClientSession& session);
  int32_t RestoreState(ClientSession& session);
  // Switch and then run body, in one call.
  template <typename Body>
  int32_t Switched(int32_t id, Body&& body);
  // kEngineBusy while the worker holds the engine (or is to run a request of
  // the current client), else kOk.
  int32_t EngineFree() const;
  // The engine goes from the current client to |id|: the current client's
  // state is saved (its answers kept when |keep_answers|, else dropped) and
  // its lock set aside; requests that |id| left queued are granted.
  // RestoreState's result.
  int32_t PassEngineTo(int32_t id, int64_t now, bool keep_answers);
  // The time-out and the busy mark of a run that starts now.
  void MarkRun(int64_t now);

  // Turns.
  // A switching call of |id| is refused: it waits in line.
  int32_t Refuse(int32_t id, int64_t now);
  // |session| takes the last place in line.
  void StartWaiting(ClientSession& session, int64_t now);
  // Whether |session| waits in line now.
  bool Waiting(const ClientSession& session, int64_t now) const;
  // The client first in line (0: none).
  int32_t FirstInLine(int64_t now) const;
  // When the current client's hold gives way to |waiting|.
  int64_t TurnDueAt(const ClientSession& waiting) const;
  // The client first in line is due to be let in.
  bool TurnDue(int64_t now) const;
  // The current client has made no call, nor run anything, for its time-out
  // and kBusyGraceMs.
  bool HolderGoneQuiet() const;
  // Something runs in the engine, or is to run before another client may
  // come in: a request in the engine or about to be, or a request of the
  // current client that is granted or, unless |turn_due|, merely queued.
  bool InFlight(bool turn_due) const;
  // Gives the engine back to the client first in line when its requests
  // wait for it and the current client holds nothing more (or its turn is
  // over); *noticed when requests that could not have it back were ended
  // with notices.  True when the engine passed.
  bool HandBack(int64_t now, bool* noticed);
  // Ends the waiting requests of |id| with |result|, each with its notice;
  // true when a notice was queued.
  bool FailQueued(int32_t id, int32_t result);

  // The worker.
  void CreateTranThread();
  void TranThreadProc();
  // Runs the request of TranslateSimple; called with |lock| held.
  void RunRequest(std::unique_lock<std::mutex>& lock);
  // Queues a notice for the session's command; false when it has no target.
  bool QueueNotice(int32_t id, uint64_t serial, int32_t command_id);
  bool OwnsResult(const ClientSession& session) const;
  // The queues of QueueTranslation, kQueueDepth slots a session.
  std::span<QueuedTranslation> QueueOf(int32_t id) {
    return std::span<QueuedTranslation>(queues_[id - 1], kQueueDepth);
  }
  std::span<const QueuedTranslation> QueueOf(int32_t id) const {
    return std::span<const QueuedTranslation>(queues_[id - 1], kQueueDepth);
  }
  // Whether |slot| is a request of the session |id| as it is open now.
  bool OwnedBy(const QueuedTranslation& slot, int32_t id) const;
  // The oldest request of |id| that is not idle, or null.
  QueuedTranslation* OldestHeldOf(int32_t id);
  bool QueueHolds(int32_t id) const;
  bool HasQueued(int32_t id) const;
  bool HasRunning() const;
  // The request the worker takes next: the oldest of the current client's
  // that may run now, or one whose owner left or stopped its queue (it ends
  // without the engine); null when none.
  QueuedTranslation* NextForWorker(int64_t now);
  // Requests in some queue wait for the engine.
  bool AnyQueued() const;
  // Nothing of the current client's queue runs or waits to run, and its
  // oldest answer has waited to be fetched longer than kQueuedAnswerWaitMs.
  bool QueuedAnswerOverdue() const;
  // Frees the slots of |id| whose answers are in (nobody will fetch them).
  void DropAnswersOf(int32_t id);
  // Frees every slot of |id| but one the worker runs.
  void FreeQueueOf(int32_t id);
  // Runs one slot of the queue on the worker; called with |lock| held.
  void RunQueued(QueuedTranslation& slot, std::unique_lock<std::mutex>& lock);
  // The worker's hand-over of the notice it queued: delivered at once when
  // the sink takes notices on any thread, else announced.  Called with
  // |lock| held, which it lets go of meanwhile.
  void WorkerNotified(std::unique_lock<std::mutex>& lock);

  CompletionSink& sink_;
  TranStopControl::Clock clock_;
  SessionLayer layer_;
  TranStopControl control_;

  // call_mu_ makes the calls one at a time (also across End's wait for the
  // worker); mu_ guards everything below against the worker.  deliver_mu_
  // keeps the notices in their order from the queue to the sink when
  // several threads deliver; it is taken before mu_.  The worker never takes
  // call_mu_ (nor does anything it runs): End holds it while it waits for
  // the worker to leave the engine, which the worker could not do while
  // waiting for it.
  std::mutex call_mu_;
  std::mutex mu_;
  std::mutex deliver_mu_;
  std::condition_variable worker_cv_;  // a request is queued, or shut down
  std::condition_variable idle_cv_;    // the worker has left the engine

  ClientSession sessions_[kMaxSessions];
  int in_use_count_ = 0;
  uint64_t next_serial_ = 0;
  int32_t current_client_ = 0;
  // Places in line handed out so far.
  uint64_t places_ = 0;

  TranRequest request_;
  struct QueuedNotice {
    int32_t id;
    uint64_t serial;
    int32_t command_id;
  };
  std::deque<QueuedNotice> notices_;
  QueuedTranslation queues_[kMaxSessions][kQueueDepth];
  uint64_t queue_order_ = 0;

  // The translated text of a client going out, and the learn output of a
  // restore: scratch of the switching.
  std::unique_ptr<char[]> save_text_{new char[kTranBufferBytes]()};
  LearnOutBytes restore_learn_out_{};

  std::function<void()> before_worker_delivery_;
  bool worker_started_ = false;
  bool shutdown_ = false;
  std::thread worker_;
};

#endif  // VELL_SERVER_SERVER_CORE_H_
