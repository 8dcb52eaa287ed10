#include "client/app/translation_run.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/float_bar.h"
#include "client/app/main_frame.h"
#include "client/app/small_dialogs.h"
#include "client/app/tests/selection_locks.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/app/vorn_texts.h"
#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;
using translation_run::kIdle;
using translation_run::kStopRequested;

// A server whose queued translations complete from the event loop, each
// with "번역[source]"; one request can be held until a stop comes, and a
// request's GetTranData can be made to fail.
class AsyncServer : public FakeTranslationServer {
 public:
  std::function<void()> complete;
  QList<QByteArray> sources;
  QList<int32_t> kinds;
  // The request (counted from 1) whose completion waits for TranStop.
  int hold = 0;
  // Request number -> status of its GetTranData.
  std::map<int, Status> fail_data;
  Status lock_answer = 0;
  Status unlock_answer = 0;

  Status Lock(int32_t id) override {
    calls << "Lock";
    return lost ? status::kCannotConnect : lock_answer;
  }
  Status UnLock(int32_t id) override {
    calls << "UnLock";
    return lost ? status::kCannotConnect : unlock_answer;
  }
  Status TranslateSimple(int32_t id, int32_t unit_type, const QByteArray& text,
                         int32_t* size, int32_t out_capacity, QByteArray* segments,
                         int32_t command_id, QByteArray* out) override {
    if (command_id == 0)
      return FakeTranslationServer::TranslateSimple(id, unit_type, text, size,
                                                    out_capacity, segments, 0, out);
    if (lost) return status::kCannotConnect;
    calls << "TranslateSimple";
    sources << text;
    kinds << unit_type;
    const auto failing = fail_data.find(static_cast<int>(sources.size()));
    pending_ = failing != fail_data.end() ? failing->second : 0;
    if (static_cast<int>(sources.size()) == hold)
      held_ = true;
    else
      QTimer::singleShot(0, &alive_, [this] { complete(); });
    *out = QByteArray(out_capacity, '\0');
    return 0;
  }
  Status TranStop(int32_t id) override {
    calls << "TranStop";
    if (held_) {
      held_ = false;
      pending_ = status::kStopped;
      QTimer::singleShot(0, &alive_, [this] { complete(); });
    }
    return 0;
  }
  Status GetTranData(int32_t id, int32_t* size, int32_t out_capacity,
                     QByteArray* out) override {
    calls << "GetTranData";
    if (lost) return status::kCannotConnect;
    if (pending_ < 0) return pending_;
    QByteArray t =
        QByteArray::fromStdString(Cp949("번역[")) + sources.last() + "]" + '\0';
    *size = static_cast<int32_t>(t.size());
    *out = t.size() <= out_capacity ? t : QByteArray();
    return 0;
  }
  // Holds the held request's completion for the test to give.
  bool held() const { return held_; }
  // Completes the held request as translated.
  void Release() {
    if (!held_) return;
    held_ = false;
    QTimer::singleShot(0, &alive_, [this] { complete(); });
  }

 protected:
  // The context of the completions the server posts to the event loop: one
  // still pending when the server goes (a test that ends with a stop on its
  // way) goes with it instead of running on a server that is gone.
  QObject alive_;

 private:
  Status pending_ = 0;
  bool held_ = false;
};

// With |queue| on, a server with the queue of two: each queued sentence
// completes from the event loop (or, with |hold_queue|, only at a stop),
// and its answer, "번역[source]" with the information, waits to be fetched.
class QueueServer : public AsyncServer {
 public:
  bool queue = false;
  bool hold_queue = false;
  size_t most_waiting = 0;

  bool HasTranslationQueue() const override { return queue; }
  Status QueueTranslation(int32_t id, int32_t unit_type, const QByteArray& text,
                          const QByteArray& segments, int32_t info_room,
                          int32_t command_id) override {
    if (lost) return status::kCannotConnect;
    calls << "QueueTranslation";
    if (waiting_.size() >= 2) return status::kEngineBusy;
    sources << text;
    waiting_.push_back(Request{text, 0, false});
    most_waiting = std::max(most_waiting, waiting_.size());
    if (!hold_queue &&
        (complete_only == 0 || static_cast<size_t>(sources.size()) <= complete_only))
      QTimer::singleShot(0, &alive_, [this] { CompleteOldest(0); });
    return 0;
  }
  Status TranStop(int32_t id) override {
    if (!queue) return AsyncServer::TranStop(id);
    calls << "TranStop";
    for (size_t i = 0; i < waiting_.size(); ++i)
      QTimer::singleShot(0, &alive_, [this] { CompleteOldest(status::kStopped); });
    return 0;
  }
  Status GetTranResult(int32_t id, int32_t out_capacity, int32_t info_capacity,
                       int32_t* size, QByteArray* out, Status* info_result,
                       int32_t* info_size, QByteArray* info_out,
                       QByteArray* segments) override {
    if (lost) return status::kCannotConnect;
    calls << "GetTranResult";
    if (waiting_.empty()) return 1;
    if (!waiting_.front().done) return status::kEngineBusy;
    const Request done = waiting_.front();
    waiting_.pop_front();
    if (done.status < 0) {
      *size = 0;
      return done.status;
    }
    *out = QByteArray::fromStdString(Cp949("번역[")) + done.text + "]" + '\0';
    *size = static_cast<int32_t>(out->size());
    *info_result = 0;
    *info_out = info;
    *info_size = static_cast<int32_t>(info.size());
    *segments = info_segments;
    return 0;
  }
  size_t waiting() const { return waiting_.size(); }

  // With |late_answers| on, a batch's calls are made when it is sent, but its
  // answers reach the caller only later: from the event loop, or, with
  // |hold_answers|, when the test gives them (AnswerAll).
  bool late_answers = false;
  bool hold_answers = false;
  // Called as late answers reach the caller.
  std::function<void()> on_answer;
  // When not 0, only the first |complete_only| requests complete by
  // themselves; the others wait for a stop.
  size_t complete_only = 0;
  std::unique_ptr<PendingBatch> SendInOrder(int32_t id,
                                            std::span<BatchedCall> calls) override {
    CallInOrder(id, calls);
    if (!late_answers) return std::make_unique<AnsweredBatch>();
    auto batch = std::make_unique<LateBatch>(*this);
    if (!hold_answers) QTimer::singleShot(0, &alive_, [this] { AnswerAll(); });
    return batch;
  }
  // The batches whose answers are on their way.
  size_t answers_on_their_way() const { return late_.size(); }
  void AnswerAll() {
    const std::vector<LateBatch*> late = late_;
    for (LateBatch* batch : late) {
      if (std::find(late_.begin(), late_.end(), batch) != late_.end())
        batch->Answer(true);
    }
  }

 private:
  class LateBatch : public PendingBatch {
   public:
    explicit LateBatch(QueueServer& server) : server_(server) {
      server_.late_.push_back(this);
    }
    ~LateBatch() override { Forget(); }
    bool ready() const override { return ready_; }
    void WhenAnswered(std::function<void()> answered) override {
      answered_ = std::move(answered);
    }
    // The caller waits for the answers: they come now.
    void Take(std::span<BatchedCall>) override { Answer(false); }
    void Answer(bool tell) {
      if (ready_) return;
      ready_ = true;
      Forget();
      if (!tell) return;
      if (server_.on_answer) server_.on_answer();
      if (answered_) answered_();
    }

   private:
    void Forget() { std::erase(server_.late_, this); }
    QueueServer& server_;
    bool ready_ = false;
    std::function<void()> answered_;
  };
  std::vector<LateBatch*> late_;

  struct Request {
    QByteArray text;
    Status status;
    bool done;
  };
  // The oldest request not completed yet completes with |result|.
  void CompleteOldest(Status result) {
    for (Request& request : waiting_) {
      if (request.done) continue;
      request.done = true;
      request.status = result;
      complete();
      return;
    }
  }
  std::deque<Request> waiting_;
};

class TranslationRunTest : public ::testing::Test {
 protected:
  TranslationRunTest() {
    EXPECT_EQ(0, transrv.Init("", 30000));
    server.info = QByteArray("INFO-RECORD");
    server.complete = [this] { transrv.OnCompletion(kMainWindowNumber, 32788); };
    view.SetServer(&transrv);
    QObject::connect(&transrv, &Transrv::completed, &view,
                     [this](int, int command) { view.OnCommand(command); });
    view.resize(700, 400);
    view.show();
  }

  CTextPane& pane() { return *view.text_pane(); }
  TranslationRun& run() { return view.run(); }

  // A document of |count| sentences "Sentence n is here."
  void Load(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n)
      text += "Sentence " + std::to_string(n) + " is here. ";
    ASSERT_EQ(count, pane().LoadText(text, 0));
  }

  std::string Translation(uint32_t n) {
    return text_encoding::Utf8(editor_fixtures::SideText(pane().store(), n, 1));
  }
  static std::string Expected(int n) {
    return "번역[Sentence " + std::to_string(n) + " is here.]";
  }

  // Runs the event loop, as the program does, until |done| (at most |ms|).
  template <typename Done>
  static bool RunUntil(Done done, int ms) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    check.start(2);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
  }

  // Lets the run go until it has ended.
  bool WaitForEnd() {
    return RunUntil([this] { return !run().running(); }, 20000);
  }

  // A document of |count| sentences translated from the first, until
  // request |hold| is with the server, which holds it (AsyncServer::Release).
  bool RunUntilHeld(int count, int hold) {
    Load(count);
    server.sources.clear();
    server.hold = hold;
    pane().MoveCaretTo(1, 0, 0);
    view.OnCommand(kCommandTranslateToEnd);
    return QTest::qWaitFor([this] { return server.held(); }, 5000);
  }

  // The whole-document command from sentence |from|, run to its end.
  bool TranslateToEndFrom(uint32_t from) {
    pane().MoveCaretTo(from, 0, 0);
    view.OnCommand(kCommandTranslateToEnd);
    return WaitForEnd();
  }

  void SelectSentences(uint32_t first, uint32_t last) {
    pane().layout().SetSelection(TextPosition{first, 1, 0}, TextPosition{last, 1, 0}, 4);
  }

  QString Text(int32_t id, MessageArgs args = {}) { return MessageById(id, args); }

  MessageRecorder messages;
  QueueServer server;
  Transrv transrv{server};
  CVellDoc doc;
  CVellView view{doc};
};

// Which sentences a command translates, and what the status pane says at
// the end.
TEST_F(TranslationRunTest, EachCommandTranslatesItsRangeAndSaysSo) {
  struct Case {
    const char* name;
    int command;
    uint32_t caret;
    uint32_t select_first;  // 0: no selection
    uint32_t select_last;
    std::vector<int> translated;
    int32_t end_message;
    std::vector<long long> end_args;
    int32_t unit_type;
  };
  const Case cases[] = {
      {"to the end from the caret",
       kCommandTranslateToEnd,
       4,
       0,
       0,
       {4, 5, 6, 7, 8, 9, 10},
       translation_run::kRangeDone,
       {4, 10},
       0},
      {"to the end takes the selection",
       kCommandTranslateToEnd,
       4,
       2,
       3,
       {2, 3},
       translation_run::kRangeDone,
       {2, 3},
       0},
      {"one sentence at the caret",
       kCommandTranslateSentence,
       6,
       0,
       0,
       {6},
       translation_run::kOneDone,
       {6},
       0},
      {"one command over a selection",
       kCommandTranslateSentence,
       1,
       7,
       9,
       {7, 8, 9},
       translation_run::kRangeDone,
       {7, 9},
       0},
      {"as a title",
       kCommandTranslateTitle,
       2,
       0,
       0,
       {2},
       translation_run::kTitleDone,
       {2},
       1},
      {"clause by clause",
       kCommandTranslateClause,
       3,
       0,
       0,
       {3},
       translation_run::kClauseDone,
       {3},
       2},
      {"as a claim",
       kCommandTranslateClaim,
       3,
       0,
       0,
       {3},
       translation_run::kClaimDone,
       {3},
       3},
      {"passive",
       kCommandTranslatePassive,
       5,
       0,
       0,
       {5},
       translation_run::kOneDone,
       {5},
       14},
      {"fillyou", kCommandFillLast, 5, 0, 0, {5}, translation_run::kOneDone, {5}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(10);
    server.sources.clear();
    server.kinds.clear();
    messages.status.clear();
    pane().MoveCaretTo(c.caret, 0, 0);
    if (c.select_first != 0) SelectSentences(c.select_first, c.select_last);
    view.OnCommand(c.command);
    ASSERT_TRUE(WaitForEnd());
    for (int n = 1; n <= 10; ++n) {
      const bool want =
          std::find(c.translated.begin(), c.translated.end(), n) != c.translated.end();
      EXPECT_EQ(want ? Expected(n) : std::string(), Translation(n)) << n;
    }
    ASSERT_EQ(static_cast<qsizetype>(c.translated.size()), server.kinds.size());
    for (int32_t kind : server.kinds) EXPECT_EQ(c.unit_type, kind);
    ASSERT_FALSE(messages.status.isEmpty());
    const std::vector<long long>& a = c.end_args;
    EXPECT_EQ(
        a.size() == 2 ? Text(c.end_message, {a[0], a[1]}) : Text(c.end_message, {a[0]}),
        messages.status.last());
    // The kind each sentence was translated as stays with it.
    SentenceInfo info;
    ASSERT_EQ(0, pane().store().GetSentenceInfo(c.translated.front(), &info));
    EXPECT_EQ(c.unit_type, info.valueA);
    EXPECT_EQ(kIdle, run().state());
    EXPECT_EQ("UnLock", server.calls.last());
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join("\n").toStdString();
  }
}

// Text put into an emptied document after its caret's sentence, as
// TranStart does, keeps every sentence and no empty one.
TEST_F(TranslationRunTest, TextLoadedIntoAnEmptiedDocumentKeepsEverySentence) {
  pane().ResetDocument(0);
  ASSERT_EQ(3, pane().LoadText("One is here. Two is here. Three is here.", 1));
  EXPECT_EQ(
      (std::vector<std::string>{"One is here.|", "Two is here.|", "Three is here.|"}),
      editor_fixtures::DocumentUtf8(pane().store()));
}

// Every sentence tells its progress; the result's information is kept with
// the sentence, which is neither locked nor left marked as edited.
TEST_F(TranslationRunTest, ProgressAndInformationOfEachSentence) {
  Load(3);
  ASSERT_TRUE(TranslateToEndFrom(1));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(
        messages.status.contains(Text(translation_run::kProgress, {n, 3 - n + 1})))
        << n;
    uint16_t work = 0;
    std::vector<uint8_t> data(70000);
    std::vector<uint8_t> spans(70000);
    uint32_t data_length = static_cast<uint32_t>(data.size());
    uint32_t spans_length = static_cast<uint32_t>(spans.size());
    ASSERT_EQ(1, pane().store().ReadSentenceExtra(n, &work, data.data(), &data_length,
                                                  spans.data(), &spans_length));
    EXPECT_EQ(QByteArray("INFO-RECORD"),
              QByteArray(reinterpret_cast<const char*>(data.data()),
                         static_cast<qsizetype>(data_length)));
    EXPECT_FALSE(pane().SentenceLocked(n));
  }
  EXPECT_TRUE(doc.modified());
}

// A locked sentence is never sent: in a run over several sentences the
// status pane says so and the run goes on; alone, a box says so.
TEST_F(TranslationRunTest, LockedSentencesAreSkipped) {
  Load(3);
  pane().ToggleLock(2, -1);
  ASSERT_TRUE(pane().SentenceLocked(2));
  ASSERT_TRUE(TranslateToEndFrom(1));
  EXPECT_EQ(Expected(1), Translation(1));
  EXPECT_EQ("", Translation(2));
  EXPECT_EQ(Expected(3), Translation(3));
  EXPECT_EQ(2, server.sources.size());
  EXPECT_TRUE(messages.status.contains(Text(translation_run::kLocked)));
  EXPECT_EQ(Text(translation_run::kRangeDone, {1, 3}), messages.status.last());
  EXPECT_TRUE(messages.boxes.isEmpty());

  pane().MoveCaretTo(2, 0, 0);
  view.OnCommand(kCommandTranslateSentence);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(2, server.sources.size());
  EXPECT_EQ("", Translation(2));
  ASSERT_EQ(1, messages.boxes.size());
  EXPECT_TRUE(messages.boxes[0].endsWith(Text(translation_run::kLocked)));
}

// A sentence of blanks is not sent and loses its translation.
TEST_F(TranslationRunTest, ABlankSentenceIsClearedAndNotSent) {
  Load(2);
  CellString blank(0, pane().store().cellFlags());
  blank.SetCellStringText("   \t ");
  ASSERT_EQ(0, pane().store().ReplaceSentenceCells(2, blank, 0, 1));
  CellString old(0, pane().store().cellFlags());
  old.SetCellStringText("old");
  ASSERT_EQ(0, pane().store().ReplaceSentenceCells(2, old, 1, 0));
  pane().store().SetSentenceFlags(2, 0);
  ASSERT_TRUE(TranslateToEndFrom(1));
  EXPECT_EQ(1, server.sources.size());
  EXPECT_EQ("", Translation(2));
}

// A stop during the second of five sentences drops that sentence's result,
// keeps the first, leaves the rest untranslated and releases the server.
TEST_F(TranslationRunTest, AStopKeepsWhatWasDone) {
  Load(5);
  server.hold = 2;
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.held(); }, 5000));
  EXPECT_TRUE(view.IsCommandEnabled(kCommandStopTranslation));
  EXPECT_FALSE(view.IsCommandEnabled(kCommandTranslateToEnd));
  // The number column marks the sentence under way, until the run ends.
  EXPECT_EQ(2u, pane().sentenceMark());
  view.OnCommand(kCommandStopTranslation);
  EXPECT_EQ(kStopRequested, run().state());
  // A second stop without Ctrl only beeps.
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  view.OnCommand(kCommandStopTranslation);
  EXPECT_EQ(1, beeps.count());
  EXPECT_EQ(1, server.calls.count("TranStop"));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Expected(1), Translation(1));
  for (uint32_t n = 2; n <= 5; ++n) EXPECT_EQ("", Translation(n)) << n;
  EXPECT_EQ(Text(translation_run::kStoppedAt, {2}), messages.status.last());
  EXPECT_EQ(0u, pane().sentenceMark());
  EXPECT_EQ("UnLock", server.calls.last());
  EXPECT_EQ(kIdle, run().state());
  EXPECT_TRUE(view.IsCommandEnabled(kCommandTranslateToEnd));
  EXPECT_TRUE(messages.boxes.isEmpty());
}

// A stop that the server never answers: the second stop with Ctrl ends the
// run at once after the question; a completion that comes late is ignored.
TEST_F(TranslationRunTest, AForcedStopEndsTheRunAtOnce) {
  Load(3);
  server.hold = 1;
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.held(); }, 5000));
  run().OnStopTranslation(false);
  // This server lost the stop: the request stays held.
  server.hold = 0;
  ASSERT_TRUE(run().running());
  run().OnStopTranslation(true);
  EXPECT_FALSE(run().running());
  EXPECT_EQ(kIdle, run().state());
  ASSERT_EQ(2, messages.boxes.size());
  EXPECT_TRUE(messages.boxes[0].endsWith(Text(translation_run::kAskForcedStop)));
  EXPECT_TRUE(messages.boxes[1].endsWith(Text(translation_run::kForcedStop)));
  const qsizetype unlocks = server.calls.count("UnLock");
  EXPECT_EQ(1, unlocks);
  transrv.OnCompletion(kMainWindowNumber, 32788);
  QTest::qWait(10);
  EXPECT_EQ(unlocks, server.calls.count("UnLock"));
  EXPECT_EQ("", Translation(1));
  // The late result was fetched, only to free the server.
  EXPECT_EQ("GetTranData", server.calls.last());
}

// The locked state of the command states is right at every moment of a run
// over the whole document: after each sentence the run stores, after the
// user locks every sentence while one is with the server, and after a forced
// stop.
TEST_F(TranslationRunTest, TheLockedStateIsRightAfterEveryChangeOfARun) {
  Load(6);
  pane().SetSentenceLocks(2, 2, true);
  pane().SetSentenceLocks(5, 5, true);
  server.sources.clear();
  server.hold = 2;  // the second sentence sent: sentence 3
  int asked = 0;
  QObject::connect(&pane(), &NEdit::modified, &view, [&] {
    ++asked;
    EXPECT_EQ(view.GetCommandState().locked, EachSelectedSentenceLocked(pane()))
        << "after change " << asked;
  });
  SelectSentences(1, 6);
  view.OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.held(); }, 5000));
  EXPECT_EQ(Expected(1), Translation(1));
  EXPECT_GE(asked, 1);
  EXPECT_FALSE(view.GetCommandState().locked);
  // The user locks the rest: every selected sentence is locked now.
  pane().SetSentenceLocks(1, 6, true);
  EXPECT_TRUE(view.GetCommandState().locked);
  pane().ToggleLock(4, 0);
  EXPECT_FALSE(view.GetCommandState().locked);
  EXPECT_EQ(EachSelectedSentenceLocked(pane()), view.GetCommandState().locked);
  // A stop the server never answers, forced.
  run().OnStopTranslation(false);
  server.hold = 0;
  run().OnStopTranslation(true);
  ASSERT_FALSE(run().running());
  EXPECT_EQ(EachSelectedSentenceLocked(pane()), view.GetCommandState().locked);
  pane().MoveCaretTo(5, 0, 0);
  EXPECT_TRUE(view.GetCommandState().locked);
  // The sentence that was with the server keeps what it had.
  EXPECT_EQ("", Translation(3));
}

// A fatal failure of a sentence whose next one is already queued: the run
// ends with a box, the queued request is stopped, and its result is fetched
// and dropped when it comes, so that the server is free again.
TEST_F(TranslationRunTest, AFatalFailureLeavesNoRequestBehind) {
  Load(4);
  server.fail_data[2] = -101;  // a fatal engine failure
  ASSERT_TRUE(TranslateToEndFrom(1));
  EXPECT_EQ(Expected(1), Translation(1));
  for (uint32_t n = 2; n <= 4; ++n) EXPECT_EQ("", Translation(n)) << n;
  ASSERT_EQ(1, messages.boxes.size());
  EXPECT_TRUE(messages.boxes[0].endsWith(Text(41000))) << messages.boxes[0].toStdString();
  EXPECT_EQ(3, server.sources.size());
  EXPECT_EQ(1, server.calls.count("TranStop"));
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return server.calls.last() == "GetTranData"; }, 5000));
  EXPECT_EQ(1, server.calls.count("UnLock"));
  EXPECT_EQ(kIdle, run().state());
}

// A failure of one sentence in a run over several is told in the status
// pane and the run goes on; a server that has gone ends the run with a box.
TEST_F(TranslationRunTest, FailuresOfASentenceAndOfTheServer) {
  Load(4);
  server.fail_data[2] = -2000;  // a sentence the engine could not translate
  ASSERT_TRUE(TranslateToEndFrom(1));
  EXPECT_EQ(Expected(1), Translation(1));
  EXPECT_EQ("", Translation(2));
  EXPECT_EQ(Expected(3), Translation(3));
  EXPECT_EQ(Expected(4), Translation(4));
  EXPECT_TRUE(messages.status.contains(Text(41070)));
  EXPECT_TRUE(messages.boxes.isEmpty());

  // The server dies while sentence 2 is with it.
  Load(4);
  server.fail_data.clear();
  server.sources.clear();
  server.hold = 2;
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.held(); }, 5000));
  server.lost = true;
  transrv.OnServerLost();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Expected(1), Translation(1));
  EXPECT_EQ("", Translation(2));
  EXPECT_EQ(2, server.sources.size());
  ASSERT_FALSE(messages.boxes.isEmpty());
  EXPECT_TRUE(messages.boxes[0].endsWith(Text(41008))) << messages.boxes[0].toStdString();
  EXPECT_EQ(kIdle, run().state());
}

// A server held by another client: the run does not start, the document is
// as it was, and whoever waits for the end of the run hears of it.
TEST_F(TranslationRunTest, ABusyServerStartsNoRun) {
  Load(2);
  server.lock_answer = -104;
  QSignalSpy ended(&view, &CVellView::runEnded);
  view.OnCommand(kCommandTranslateToEnd);
  EXPECT_FALSE(run().running());
  EXPECT_EQ(1, ended.count());
  EXPECT_TRUE(server.sources.isEmpty());
  ASSERT_EQ(1, messages.boxes.size());
  EXPECT_TRUE(messages.boxes[0].endsWith(Text(41003)));
  EXPECT_EQ("", Translation(1));
}

// The view follows the sentence being translated until the user scrolls
// elsewhere; from then on it stays where the user put it.
TEST_F(TranslationRunTest, AUserWhoScrollsAwayIsNotTakenBack) {
  Load(600);
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  QScrollBar* bar = pane().verticalScrollBar();
  // The view moves when the run draws the pane, a few times a second.
  ASSERT_TRUE(RunUntil([this] { return run().current() >= 200; }, 20000));
  run().DrawNow();
  EXPECT_GT(bar->value(), 150);  // following
  bar->setValue(20);             // the user scrolls back
  ASSERT_TRUE(RunUntil([this] { return run().current() >= 400; }, 20000));
  run().DrawNow();
  EXPECT_EQ(20, bar->value());
  view.OnStopTranslation();
  ASSERT_TRUE(WaitForEnd());
}

// A long document: the window takes events between sentences (a stop in
// the middle keeps what was done and leaves the rest untranslated).
TEST_F(TranslationRunTest, ALongRunStaysResponsiveAndStopsInTheMiddle) {
  constexpr int kSentences = 2000;
  Load(kSentences);
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  // Between two sentences the event loop runs: a timer of the window fires
  // while the run goes on.
  bool ticked_during_run = false;
  QTimer::singleShot(0, &view, [&] { ticked_during_run = run().running(); });
  ASSERT_TRUE(RunUntil([this] { return run().current() >= 1000; }, 60000));
  EXPECT_TRUE(ticked_during_run);
  view.OnStopTranslation();
  ASSERT_TRUE(WaitForEnd());
  int translated = 0;
  for (int n = 1; n <= kSentences; ++n) {
    const std::string t = Translation(static_cast<uint32_t>(n));
    if (t.empty()) break;
    ASSERT_EQ(Expected(n), t);
    ++translated;
  }
  EXPECT_GE(translated, 999);
  EXPECT_LT(translated, kSentences);
  EXPECT_TRUE(doc.modified());
  for (int n = translated + 1; n <= kSentences; ++n)
    ASSERT_EQ("", Translation(static_cast<uint32_t>(n))) << n;
}

// Puts the caret on |cell| of |side| of sentence |n| with a click of the
// mouse, as the user does (cell 0: the start, a large one: the end).
void Click(CTextPane& pane, uint32_t n, uint32_t cell, uint16_t side) {
  pane.MoveCaretTo(n, cell, side);
  const QRect caret =
      static_cast<QWidget&>(pane).inputMethodQuery(Qt::ImCursorRectangle).toRect();
  QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier,
                    caret.center() + QPoint(1, 0));
}

// What the user may edit while a run goes on.  The sentence with the server
// and whatever would change the count of sentences are refused with a beep;
// another sentence takes the edit, and one ahead of the run is translated as
// edited.  A change that reaches the sentence with the server all the same
// drops its result instead of storing it over the change.
TEST_F(TranslationRunTest, EditsWhileARunGoesOn) {
  struct Case {
    const char* name;
    // Where the user clicks (sentence 0: nowhere), then what the user types
    // or the key pressed; |other| is done before the typing.
    uint32_t sentence;
    uint32_t cell;
    uint16_t side;
    const char* typed;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::function<void(CTextPane&)> other;
    bool refused;
    // Sentence -> "source|translation" where it differs from a plain run.
    std::map<uint32_t, std::string> changed;
  };
  const auto none = Qt::NoModifier;
  const Case cases[] = {
      {"typing in a sentence ahead",
       5,
       100,
       0,
       "!",
       0,
       none,
       nullptr,
       false,
       {{5, "Sentence 5 is here.!|번역[Sentence 5 is here.!]"}}},
      {"deleting a character of a sentence ahead",
       4,
       0,
       0,
       nullptr,
       Qt::Key_Delete,
       none,
       nullptr,
       false,
       {{4, "entence 4 is here.|번역[entence 4 is here.]"}}},
      {"typing in the translation of a sentence done",
       1,
       100,
       1,
       "!",
       0,
       none,
       nullptr,
       false,
       {{1, "Sentence 1 is here.|번역[Sentence 1 is here.]!"}}},
      {"typing in the sentence with the server",
       3,
       2,
       0,
       "x",
       0,
       none,
       nullptr,
       true,
       {}},
      {"typing over the run's selection of whole sentences",
       0,
       0,
       0,
       "x",
       0,
       none,
       [](CTextPane& p) {
         p.MoveCaretTo(5, 2, 0);
         p.layout().SetSelection(TextPosition{4, 1, 0}, TextPosition{5, 1, 0}, 4);
       },
       true,
       {}},
      {"Enter, which splits a sentence",
       4,
       3,
       0,
       nullptr,
       Qt::Key_Return,
       none,
       nullptr,
       true,
       {}},
      {"Backspace at the start, which joins two sentences",
       5,
       0,
       0,
       nullptr,
       Qt::Key_Backspace,
       none,
       nullptr,
       true,
       {}},
      {"Delete at the end, which joins two sentences",
       4,
       100,
       0,
       nullptr,
       Qt::Key_Delete,
       none,
       nullptr,
       true,
       {}},
      {"undo", 5, 0, 0, nullptr, Qt::Key_Z, Qt::ControlModifier, nullptr, true, {}},
      {"a change to the sentence with the server behind the pane",
       0,
       0,
       0,
       nullptr,
       0,
       none,
       [](CTextPane& p) {
         CellString cells(0, p.store().cellFlags());
         cells.SetCellStringText("Changed here.");
         p.store().ReplaceSentenceCells(3, cells, 0, 1);
       },
       false,
       {{3, "Changed here.|"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunUntilHeld(5, 3));
    ASSERT_EQ(3, run().in_flight());
    QSignalSpy beeps(&pane(), &NEdit::beeped);
    if (c.sentence != 0) Click(pane(), c.sentence, c.cell, c.side);
    if (c.other) c.other(pane());
    if (c.typed != nullptr) QTest::keyClicks(&pane(), c.typed);
    if (c.key != 0) QTest::keyClick(&pane(), static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(c.refused, beeps.count() > 0);
    EXPECT_EQ(5u, pane().store().GetSentenceCount());
    server.Release();
    ASSERT_TRUE(WaitForEnd());
    const std::vector<std::string> document =
        editor_fixtures::DocumentUtf8(pane().store());
    ASSERT_EQ(5u, document.size());
    for (uint32_t n = 1; n <= 5; ++n) {
      const auto changed = c.changed.find(n);
      const std::string plain =
          "Sentence " + std::to_string(n) + " is here.|" + Expected(static_cast<int>(n));
      EXPECT_EQ(changed != c.changed.end() ? changed->second : plain, document[n - 1])
          << n;
    }
    EXPECT_EQ(kIdle, run().state());
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join("\n").toStdString();
  }
}

// While a run goes on the pane still shows the document: a paint that comes
// between two of the run's drawings (a click, an uncovered window) keeps
// what was drawn instead of blanking the pane.
TEST_F(TranslationRunTest, ThePaneShowsTheDocumentDuringARun) {
  ASSERT_TRUE(RunUntilHeld(5, 2));
  run().DrawNow();
  pane().viewport()->update();
  QTest::qWait(20);
  const QImage shot = view.screen()->grabWindow(view.winId()).toImage();
  ASSERT_FALSE(shot.isNull());
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ink += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
  EXPECT_GT(ink, 200);
  server.Release();
  ASSERT_TRUE(WaitForEnd());
}

// A user who put the caret somewhere during the run keeps it there when the
// run ends; otherwise the caret goes to the last sentence of the run.
TEST_F(TranslationRunTest, TheUsersCaretStaysWhereTheUserPutIt) {
  for (bool clicked : {false, true}) {
    SCOPED_TRACE(clicked);
    ASSERT_TRUE(RunUntilHeld(5, 2));
    if (clicked) Click(pane(), 4, 3, 0);
    server.Release();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(clicked ? 4u : 5u, pane().CaretPosition().sentence);
    EXPECT_EQ(Expected(5), Translation(5));
  }
}

// Closing the window during a run asks first: no leaves the run going and
// the window open; yes stops the run, keeps what was done and closes.
// A main window of its own over the queued server, whose completions reach
// it as the program's do.
class FrameOverServer {
 public:
  FrameOverServer() {
    EXPECT_EQ(0, transrv.Init("", 30000));
    server.complete = [this] { transrv.OnCompletion(kMainWindowNumber, 32788); };
    theSettings.set_server(&transrv);
    settings.set_store(&store);
    frame_ = std::make_unique<CMainFrame>(doc, settings, false);
    frame_->view()->SetServer(&transrv);
    QObject::connect(&transrv, &Transrv::completed, frame_.get(),
                     [this](int, int command) { frame_->OnCommand(command); });
  }
  ~FrameOverServer() {
    frame_.reset();
    theSettings.set_server(nullptr);
  }
  CMainFrame& frame() { return *frame_; }
  CTextPane& pane() { return *frame_->view()->text_pane(); }
  // Three sentences translated from the first, until the second is with
  // the server, which holds it.
  bool StartHeldRun() {
    if (pane().LoadText("One is here. Two is here. Three is here.", 0) != 3) return false;
    pane().MoveCaretTo(1, 0, 0);
    server.hold = 2;
    frame_->OnCommand(kCommandTranslateToEnd);
    return QTest::qWaitFor([this] { return server.held(); }, 5000);
  }

  MessageRecorder messages;
  AsyncServer server;
  Transrv transrv{server};
  QTemporaryDir dir;
  SettingsStore store{dir.filePath("user.ini"), QString()};
  CAppSettings settings;
  CVellDoc doc;

 private:
  std::unique_ptr<CMainFrame> frame_;
};

TEST(TranslationRunClose, ClosingDuringARunAsksThenStopsCleanly) {
  FrameOverServer setup;
  MessageRecorder& messages = setup.messages;
  AsyncServer& server = setup.server;
  CMainFrame& frame = setup.frame();
  CTextPane& pane = setup.pane();
  frame.show();
  ASSERT_TRUE(setup.StartHeldRun());
  EXPECT_FALSE(frame.action(kCommandTranslateToEnd)->isEnabled());
  EXPECT_TRUE(frame.action(kCommandStopTranslation)->isEnabled());

  messages.answers = {MessageAnswer::kNo};
  frame.set_closing(true);
  EXPECT_FALSE(frame.close());
  ASSERT_EQ(1, messages.boxes.size());
  EXPECT_TRUE(messages.boxes[0].endsWith(MessageById(vorn_text::kAskStopRunAndClose)));
  EXPECT_TRUE(frame.view()->run().running());
  EXPECT_EQ(0, server.calls.count("TranStop"));

  // Stop the run; then the changed document is given up.
  messages.answers = {MessageAnswer::kYes, MessageAnswer::kNo};
  frame.set_closing(true);
  EXPECT_TRUE(frame.close());
  EXPECT_EQ(3, messages.boxes.size());
  EXPECT_FALSE(frame.view()->run().running());
  EXPECT_EQ(1, server.calls.count("TranStop"));
  EXPECT_EQ("UnLock", server.calls.last());
  EXPECT_EQ("번역[One is here.]",
            text_encoding::Utf8(editor_fixtures::SideText(pane.store(), 1, 1)));
  EXPECT_EQ("", editor_fixtures::SideText(pane.store(), 2, 1));
  EXPECT_TRUE(frame.action(kCommandTranslateToEnd)->isEnabled());
}

// The run's busy state: the floating bar's buttons are off and the window
// has no minimize button for the run; both come back when it ends, by a
// stop as by a fatal failure.
TEST(TranslationRunBusy, TheBarAndTheMinimizeButtonWaitForTheRunsEnd) {
  FrameOverServer setup;
  AsyncServer& server = setup.server;
  CMainFrame& frame = setup.frame();
  CBwin bar(
      setup.settings, [](int) {}, [] { return true; }, [] { return true; },
      [](const QString&, int) {});
  ASSERT_TRUE(bar.CreateBar());
  frame.SetButtonBar(&bar);
  frame.show();
  const Qt::WindowFlags idle = frame.windowFlags();
  ASSERT_TRUE(frame.HasMinimizeBox());
  auto buttons_on = [&bar] {
    bool on = true;
    for (int i = 0; i < 5; ++i) on = on && bar.button(i)->isEnabled();
    return on;
  };
  ASSERT_TRUE(buttons_on());
  CTextPane& pane = setup.pane();

  // Ended by a stop.
  ASSERT_TRUE(setup.StartHeldRun());
  EXPECT_FALSE(buttons_on());
  EXPECT_FALSE(bar.button(0)->isEnabled());
  EXPECT_FALSE(frame.HasMinimizeBox());
  EXPECT_TRUE(frame.isVisible());
  frame.OnCommand(kCommandStopTranslation);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.view()->run().running(); }, 5000));
  EXPECT_TRUE(buttons_on());
  EXPECT_TRUE(frame.HasMinimizeBox());
  EXPECT_EQ(idle, frame.windowFlags());
  EXPECT_TRUE(frame.isVisible());

  // Ended by a server that has gone (a fatal failure).
  server.sources.clear();
  server.hold = 0;
  server.fail_data = {{1, status::kCannotConnect}};
  pane.MoveCaretTo(1, 0, 0);
  frame.OnCommand(kCommandTranslateToEnd);
  EXPECT_TRUE(frame.view()->run().running());
  EXPECT_FALSE(buttons_on());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.view()->run().running(); }, 5000));
  EXPECT_TRUE(buttons_on());
  EXPECT_TRUE(frame.HasMinimizeBox());
  frame.SetButtonBar(nullptr);
}

}  // namespace

namespace {

// With the server's queue of two, the sentence after the next is already at
// the server while a result is stored: two sentences out at once, both kept
// from the user's edits, and every sentence stored as its own.
TEST_F(TranslationRunTest, WithTheServersQueueTwoSentencesAreOutAndEachIsStored) {
  server.queue = true;
  Load(5);
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  EXPECT_TRUE(run().Protects(1));
  EXPECT_TRUE(run().Protects(2));
  EXPECT_FALSE(run().Protects(3));
  ASSERT_TRUE(WaitForEnd());
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Expected(n), Translation(n)) << n;
  EXPECT_EQ(2u, server.most_waiting);
  EXPECT_EQ(0u, server.waiting());
  EXPECT_EQ(5, server.calls.count("QueueTranslation"));
  EXPECT_EQ(5, server.calls.count("GetTranResult"));
  EXPECT_EQ(0, server.calls.count("TranslateSimple") + server.calls.count("GetTranData"));
  EXPECT_EQ("UnLock", server.calls.last());
  EXPECT_EQ(Text(translation_run::kRangeDone, {1, 5}), messages.status.last());
}

// A stop with two sentences out: both results are dropped, each fetched so
// that the server is free, and the run ends there with the server released.
TEST_F(TranslationRunTest, AStopWithTwoSentencesOutDropsBothAndFreesTheServer) {
  server.queue = true;
  server.hold_queue = true;
  Load(5);
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  ASSERT_EQ(2u, server.waiting());
  view.OnCommand(kCommandStopTranslation);
  ASSERT_TRUE(WaitForEnd());
  for (int n = 1; n <= 5; ++n) EXPECT_EQ("", Translation(n)) << n;
  EXPECT_EQ(0u, server.waiting());
  EXPECT_EQ(2, server.calls.count("QueueTranslation"));
  EXPECT_EQ("UnLock", server.calls.last());
  EXPECT_EQ(Text(translation_run::kStoppedAt, {1}), messages.status.last());
}

// Answers that reach the workbench after the next completion: each result
// is still stored, in order; while a sentence's answer is on its way, the
// sentence stays protected from edits.
TEST_F(TranslationRunTest, AnswersOnTheirWayAreStoredInOrderAndTheirSentencesProtected) {
  server.queue = true;
  server.late_answers = true;
  Load(6);
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  int seen_on_their_way = 0;
  bool protected_each = true;
  server.on_answer = [&] {
    ++seen_on_their_way;
    const auto n = static_cast<uint32_t>(run().in_flight());
    protected_each &= n != 0 && run().Protects(n) && Translation(n).empty();
  };
  ASSERT_TRUE(WaitForEnd());
  server.on_answer = nullptr;
  EXPECT_GT(seen_on_their_way, 0);
  EXPECT_TRUE(protected_each);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Expected(n), Translation(n)) << n;
  EXPECT_EQ(0u, server.waiting());
  EXPECT_EQ(6, server.calls.count("GetTranResult"));
  EXPECT_EQ("UnLock", server.calls.last());
  EXPECT_EQ(Text(translation_run::kRangeDone, {1, 6}), messages.status.last());
}

// A stop while an answer is on its way: that sentence was done and is kept;
// the sentences still with the server are dropped, and the server is free.
TEST_F(TranslationRunTest, AStopWhileAnAnswerIsOnItsWayKeepsThatSentence) {
  server.queue = true;
  server.late_answers = true;
  server.hold_answers = true;
  server.complete_only = 1;
  Load(5);
  pane().MoveCaretTo(1, 0, 0);
  view.OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([&] { return server.answers_on_their_way() == 1; }, 5000));
  EXPECT_EQ(1, run().in_flight());
  EXPECT_TRUE(run().Protects(1));
  EXPECT_EQ("", Translation(1));
  server.hold_answers = false;
  view.OnCommand(kCommandStopTranslation);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Expected(1), Translation(1));
  for (int n = 2; n <= 5; ++n) EXPECT_EQ("", Translation(n)) << n;
  EXPECT_EQ(0u, server.waiting());
  EXPECT_EQ(0u, server.answers_on_their_way());
  EXPECT_EQ("UnLock", server.calls.last());
  EXPECT_EQ(Text(translation_run::kStoppedAt, {2}), messages.status.last());
}

}  // namespace
