// TranslationRun: the view's translation of a range of sentences through the
// server, one sentence at a time and without blocking the window.
//
// Each sentence goes to the server as a queued TranslateSimple with the
// command id kCommandSentenceDone; the server's completion reaches the main
// window as that command.  OnTranComplete then fetches the result and its
// information and queues the next sentence in one exchange with the server
// (Transrv::FetchAndQueue), and only then stores the result: the server
// translates the next sentence while this one is stored and drawn.  A server
// with a queue of two (Transrv::HasTranslationQueue) gets the sentence after
// the next as well: the next one is already at the server when this one
// completes, so the server goes on with it at once, and this one's answer
// comes with its information (Transrv::BeginFetchQueued): the run does not
// wait for that answer but takes it when it is in (Transrv::fetchAnswered)
// or at the next completion, whichever comes first, and stores it then.
// The pane is drawn a few times a second, after the server has its next
// sentence, and the view follows the run only then.  Between
// two sentences the event loop runs: the window scrolls, the stop command,
// the user's edits and the close of the window get through.  The server
// stays locked from the start of a run to its end, so no other client
// translates meanwhile.
//
// The user may edit the document during a run, except the sentence that is
// with the server (Protects) and anything that adds, removes, splits or
// joins sentences (the pane's input gate).  A result whose sentence was
// changed all the same after it was sent is dropped, never stored over the
// change.
//
// State: 0 idle; 1 a run in which each sentence keeps its own kind; 2 a run
// with one kind for every sentence (the translate-as commands); 0xFFFF a stop
// was asked for and the run ends at the next completion.  Other parts of the
// program set 1 or 3 through SetViewState while they work without a run.
//
// A locked sentence (bit 0 of its flags) is never sent; a sentence of blanks
// has its translation cleared.  In a run over several sentences a sentence
// that fails is reported in the status pane and the run goes on; a fatal
// failure (severity 3, such as a server that has gone) ends it with a
// message box.  Stopping keeps every sentence already translated.

#ifndef VELL_CLIENT_APP_TRANSLATION_RUN_H_
#define VELL_CLIENT_APP_TRANSLATION_RUN_H_

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "lexicon/base/status.h"
#include "server/segment_table.h"

class CTextPane;

namespace translation_run {

inline constexpr uint16_t kIdle = 0;
inline constexpr uint16_t kRange = 1;
inline constexpr uint16_t kOneKind = 2;
inline constexpr uint16_t kPageWork = 3;
inline constexpr uint16_t kStopRequested = 0xFFFF;

// How often the pane is drawn during a run.
inline constexpr int kDrawIntervalMs = 50;

// Sizes of the run's buffers.
inline constexpr int32_t kInfoBytes = 64000;
inline constexpr int32_t kTextBytes = 2047;
inline constexpr int32_t kRequestBytes = 1024;

// Message ids of the run.
inline constexpr int32_t kTranslateFailedBefore = 40215;
inline constexpr int32_t kTranslateFailedDuring = 40200;
inline constexpr int32_t kInfoFailed = 40216;
inline constexpr int32_t kOneDone = 40201;
inline constexpr int32_t kRangeDone = 40202;
inline constexpr int32_t kUnlockFailed = 40205;
inline constexpr int32_t kProgress = 40207;
inline constexpr int32_t kStoppedAt = 40208;
inline constexpr int32_t kLocked = 40209;
inline constexpr int32_t kTitleDone = 40252;
inline constexpr int32_t kClauseDone = 40253;
inline constexpr int32_t kClaimDone = 40254;
inline constexpr int32_t kTooManySpans = 40294;
inline constexpr int32_t kAskForcedStop = 40300;
inline constexpr int32_t kForcedStop = 40301;
inline constexpr int32_t kEngineBusy = 41003;

}  // namespace translation_run

// Adds the run's message texts to the string table (once).
void AddTranslationRunTexts();

class TranslationRun : public QObject {
  Q_OBJECT

 public:
  // Translates the document of |pane| through |server| (may be null: every
  // command then beeps); both outlive the run.
  TranslationRun(CTextPane& pane, Transrv* server, QObject* parent = nullptr);

  void set_server(Transrv* server) { server_ = server; }

  uint16_t state() const { return state_; }
  bool idle() const { return state_ == translation_run::kIdle; }
  // True from the start of a run to its end (the server is locked).
  bool running() const { return open_; }
  int first() const { return first_; }
  int current() const { return current_; }
  int last() const { return last_; }
  uint16_t kind() const { return kind_; }
  // The oldest sentence with the server, 0 when none.
  int in_flight() const {
    if (exchange_.has_value()) return exchange_->done.n;
    return flight_.empty() ? 0 : flight_.front().n;
  }
  // Whether the user may not edit sentence |n| now: it is with the server.
  bool Protects(uint32_t n) const {
    if (!open_) return false;
    if (exchange_.has_value() && n == static_cast<uint32_t>(exchange_->done.n))
      return true;
    for (const Sent& sent : flight_) {
      if (n == static_cast<uint32_t>(sent.n)) return true;
    }
    return false;
  }
  // The user moved the caret or edited: the run no longer moves the caret,
  // scrolls, or takes the selection when it ends.
  void UserTookCaret() {
    follow_ = false;
    user_caret_ = true;
  }
  // Draws the pane now, though the run draws it only now and then.
  void DrawNow();

  // The commands that start a run: the selected sentences or the caret's
  // sentence; the selected sentences or from the caret's sentence to the
  // last; as OnTranslateSentence with one kind for every sentence.
  void OnTranslateSentence();
  void OnTranslateToEnd();
  void TranslateAsKind(uint16_t kind);
  // The stop command.  A second stop while the first waits ends the run at
  // once when |forced| (Ctrl held) and the user agrees.
  void OnStopTranslation(bool forced);

  // The two halves of a run: sends the current sentence; takes the
  // server's result.
  void TranslateRange();
  void OnTranComplete();

  // Stores |state| and has every command's enabled state refreshed.
  uint16_t SetViewState(uint16_t state);

 signals:
  // A run began or ended (the server locked or released).
  void runBegun();
  void runEnded();
  // The state changed: command states need refreshing.
  void stateChanged(uint16_t state);

 private:
  enum class Start { kSentence, kToEnd, kKind };
  // A sentence as it was sent: its kind, its spans, and both its sides then,
  // against which its result is checked.
  struct Sent {
    int n = 0;
    uint16_t kind = 0;
    uint8_t segments[kSegmentTableBytes] = {};
    std::string source;
    std::string translation;
  };
  void StartRun(Start how, uint16_t kind);
  // Posts a command to the run itself, handled by the event loop.
  void Post(int command);
  // Step 11 of TranslateRange and step 6 of OnTranComplete.
  void Next();
  // Walks from sentence |from| to the last of the run, skipping (and
  // reporting) the sentences that are not sent, up to the first that is:
  // its text goes into source_, the rest into |sent|.  False at the end.
  bool PrepareFrom(int from, Sent* sent);
  // A request the server refused (step 10): false when the run must end.
  bool RefusedRequest(int n, Status status);
  // Sends the sentence prepared in |sent| (its text in source_).
  Status Send(const Sent& sent);
  // With the server's queue: sends the sentence after the last one sent,
  // when the queue has room for it.
  void SendAhead();
  // Fetches the oldest answer only to free the server.
  void DropAnswer();
  // A sentence whose result was asked for, with the sentence queued after it
  // in the same exchange (when |more|) and the last sentence prepared then.
  struct Exchanging {
    Sent done;
    bool more = false;
    int next_n = 0;
    int at = 0;
  };
  // Takes the answer of the exchange on its way, if there is one.
  void FinishExchange();
  void OnFetchAnswered();
  // Empties the answer's buffers for sentence |done| and gives their sizes.
  void ClearAnswerBuffers(const Sent& done, int32_t* size, int32_t* info_length);
  // What follows an exchange: the result stored, a refusal of the next
  // sentence reported, the run going on or ending.
  void AfterExchange(const Exchanging& ex, const Transrv::Exchange& answer,
                     int32_t info_length);
  // Handles the result of sentence |done|: false when the run must end.
  bool TakeResult(const Sent& done, Status data, Status info, int32_t info_length);
  // Both sides of sentence |n| as text.
  std::string SideText(int n, uint16_t side) const;
  // Ends the run after its last sentence or a failure (state 0, the
  // completion posted so that OnTranComplete closes the run).
  void EndFromRange();
  void CloseRun();
  // A message of the run: in the status pane while a run over several
  // sentences goes on; otherwise a box.
  void ReportRunMessage(int32_t id, int16_t severity, MessageArgs args = {});
  // Reports a failure |status| of sentence |n|; the severity.
  int16_t ReportFailure(int n, int32_t status, int32_t fallback);
  // Scrolls sentence |n| into view unless the user scrolled away.
  void ShowSentence(int n);
  // Stores the result with its information (|info| the status of GetInfo).
  // False when the run must end.
  bool StoreTranslation(const Sent& done, Status info, int32_t info_length);
  // Lays out and repaints sentence |n| after the run changed it.
  void Redisplay(uint32_t n);
  // While a run goes on the pane is drawn a few times a second, not after
  // every sentence.
  void HoldDrawing();
  void DrawNowAndThen();
  void ReleaseDrawing();

  CTextPane& pane_;
  Transrv* server_;
  uint16_t state_ = translation_run::kIdle;
  uint16_t kind_ = 0;
  int first_ = 0;
  int current_ = 0;
  int last_ = 0;
  bool open_ = false;
  // The sentences with the server whose completions are still to come,
  // oldest first: one, or two with the server's queue.
  std::deque<Sent> flight_;
  // With the server's queue: the exchange whose answer is on its way.
  std::optional<Exchanging> exchange_;
  bool queue_ = false;
  // The last sentence sent, refused or skipped.
  int prepared_ = 0;
  // A fatal refusal: nothing more is sent, the run ends with what is out.
  bool no_more_ = false;
  // The run ended with requests still at the server: their results are
  // fetched and dropped when they complete, so that the server is free
  // again.
  int orphans_ = 0;
  // The user took the caret during the run.
  bool user_caret_ = false;
  // The scroll position the run last set; another one is the user's.
  int scroll_set_ = -1;
  bool follow_ = true;
  // The sentence the view is to show at its next drawing (0: none).
  int shown_ = 0;
  bool drawing_held_ = false;
  QElapsedTimer drawn_;
  std::vector<char> source_;
  std::vector<char> translation_;
  std::vector<uint8_t> info_;
  uint8_t info_segments_[kSegmentTableBytes] = {};
};

#endif  // VELL_CLIENT_APP_TRANSLATION_RUN_H_
