#include "client/app/translation_run.h"

#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <utility>

#include "client/app/app_commands.h"
#include "client/app/text_pane.h"
#include "client/core/engine_errors.h"
#include "client/core/message_texts.h"
#include "client/core/transrv.h"
#include "client/editor/model/editor_status.h"
#include "client/editor/model/marked_spans.h"
#include "platform/dbcs.h"

using namespace translation_run;

namespace {

constexpr MessageText kRunTexts[] = {
    {40200, "%ld 번째 문장을 번역중에 오류가 발생했습니다. 오류 번호 = %ld"},
    {40201, "%ld 번째 문장을 번역했습니다."},
    {40202, "%ld 번째 문장에서 %ld 번째 문장까지 번역했습니다."},
    {40205, "번역 서버의 개방에 실패했습니다."},
    {40207, "현재 %ld 번째 문장을 번역중, 나머지 %ld 문장입니다."},
    {40208, "%ld 번째 문장에서 번역은 중지되었습니다."},
    {40209, "잠김되어 있습니다."},
    {40215, "%ld 번째 문장을 번역전에 오류가 발생했습니다. 오류 번호 = %ld"},
    {40216, "%ld 번째 문장의 번역 정보 취득시에 이상이 있었습니다. 오류 번호 = %ld"},
    {40252, "%ld 번째 문장을 타이틀 번역했습니다."},
    {40253, "%ld 번째 문장을 조항별 번역했습니다."},
    {40254, "%ld 번째 문장을 클레임 번역했습니다."},
    {40294, "구문 수가 너무 많습니다. 번역할 수 없습니다."},
    {40300, "번역 상태를 강제로 중단하겠습니다.\n계속하시겠습니까?"},
    {40301, "번역 상태는 강제로 중단되었습니다.\n저장을 한 후 종료해 주십시오."},
};

// Blanks and tabs only, within the first 1024 characters.
bool IsBlank(const char* text) {
  for (int i = 0; i < 1024 && text[i] != '\0'; ++i) {
    if (text[i] != ' ' && text[i] != '\t') return false;
  }
  return true;
}

// Copies |text| into |out| of |capacity| bytes (NUL included), never
// cutting a double-byte character.
void CopyWhole(const char* text, std::vector<char>* out) {
  const size_t capacity = out->size();
  size_t length = 0;
  while (text[length] != '\0') {
    const size_t width =
        dbcs::IsLeadByte(static_cast<uint8_t>(text[length])) && text[length + 1] != '\0'
            ? 2
            : 1;
    if (length + width >= capacity) break;
    length += width;
  }
  std::memcpy(out->data(), text, length);
  (*out)[length] = '\0';
}

}  // namespace

void AddTranslationRunTexts() {
  static const bool texts = [] {
    AddMessageTexts(kRunTexts);
    return true;
  }();
  (void)texts;
}

TranslationRun::TranslationRun(CTextPane& pane, Transrv* server, QObject* parent)
    : QObject(parent),
      pane_(pane),
      server_(server),
      source_(kTextBytes + 1),
      translation_(kTextBytes + 1),
      info_(kInfoBytes) {
  AddTranslationRunTexts();
}

uint16_t TranslationRun::SetViewState(uint16_t state) {
  state_ = state;
  emit stateChanged(state_);
  return state_;
}

void TranslationRun::OnTranslateSentence() { StartRun(Start::kSentence, 0); }
void TranslationRun::OnTranslateToEnd() { StartRun(Start::kToEnd, 0); }
void TranslationRun::TranslateAsKind(uint16_t kind) { StartRun(Start::kKind, kind); }

void TranslationRun::StartRun(Start how, uint16_t kind) {
  if (!idle() || open_) {
    pane_.Beep();
    return;
  }
  if (server_ == nullptr) {
    pane_.Beep();
    return;
  }
  const Status locked = server_->Lock();
  if (locked < 0) {
    pane_.layout().ClearSelection();
    pane_.Beep();
    int16_t severity = 0;
    if (const int32_t id = MapEngineError(locked, &severity))
      ReportEngineError(id, severity);
    else
      ShowMessageById(kEngineBusy);
    // Whoever waits for the end of a run (a program that asked for it) is
    // told that there was none.
    emit runEnded();
    return;
  }
  const BlockRange& selection = pane_.layout().selection();
  const uint32_t count = pane_.store().GetSentenceCount();
  int first;
  int last;
  if (selection.kind == 0 || (selection.kind & 0x20) != 0) {
    first = static_cast<int>(pane_.CaretPosition().sentence);
    last = how == Start::kToEnd ? static_cast<int>(count) : first;
    if (how == Start::kToEnd && count == 0) {
      server_->UnLock();
      emit runEnded();
      return;
    }
  } else {
    first = static_cast<int>(selection.firstSentence);
    last = static_cast<int>(selection.lastSentence);
  }
  if (selection.kind != 4) {
    pane_.layout().SetSelection(TextPosition{static_cast<uint32_t>(first), 1, 0},
                                TextPosition{static_cast<uint32_t>(last), 1, 0}, 4);
    pane_.viewport()->update();
  }
  first_ = current_ = first;
  last_ = last;
  kind_ = how == Start::kKind ? kind : 0;
  state_ = how == Start::kKind ? kOneKind : kRange;
  open_ = true;
  flight_.clear();
  queue_ = server_->HasTranslationQueue();
  exchange_.reset();
  connect(server_, &Transrv::fetchAnswered, this, &TranslationRun::OnFetchAnswered,
          static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
  prepared_ = first - 1;
  no_more_ = false;
  // From now on the completions are this run's.
  orphans_ = 0;
  user_caret_ = false;
  follow_ = true;
  scroll_set_ = -1;
  shown_ = 0;
  emit stateChanged(state_);
  emit runBegun();
  HoldDrawing();
  TranslateRange();
}

// While drawing is held the pane neither lays itself out anew on every
// change (LockRedraw) nor takes paint events, which would find it locked and
// leave it blank: the screen keeps what was last drawn.
void TranslationRun::HoldDrawing() {
  if (drawing_held_) return;
  drawing_held_ = true;
  pane_.LockRedraw();
  pane_.viewport()->setUpdatesEnabled(false);
  drawn_.start();
}

void TranslationRun::DrawNowAndThen() {
  if (drawn_.elapsed() >= kDrawIntervalMs) DrawNow();
}

void TranslationRun::DrawNow() {
  if (!drawing_held_) return;
  // The view goes to the sentence being translated only when it is drawn:
  // between two drawings nobody sees it, and scrolling for every sentence
  // would lay out the screen and repaint the scroll bar each time.
  if (shown_ != 0) ShowSentence(shown_);
  pane_.viewport()->setUpdatesEnabled(true);
  pane_.UnlockRedraw();
  pane_.viewport()->repaint();
  pane_.LockRedraw();
  pane_.viewport()->setUpdatesEnabled(false);
  drawn_.start();
}

void TranslationRun::ReleaseDrawing() {
  if (!drawing_held_) return;
  drawing_held_ = false;
  pane_.viewport()->setUpdatesEnabled(true);
  pane_.UnlockRedraw();
}

void TranslationRun::Redisplay(uint32_t n) {
  // The view stays where it is: a user who scrolled away is not taken back
  // to the caret.
  pane_.SetModified(n);
  pane_.layout().RelayoutFromSentence(n);
  pane_.viewport()->update();
}

void TranslationRun::Post(int command) {
  QMetaObject::invokeMethod(
      this,
      [this, command] {
        if (command == kCommandNextSentence)
          TranslateRange();
        else
          OnTranComplete();
      },
      Qt::QueuedConnection);
}

void TranslationRun::ShowSentence(int n) {
  QScrollBar* bar = pane_.verticalScrollBar();
  // The user moved the view: the run no longer takes it back.
  if (scroll_set_ >= 0 && bar->value() != scroll_set_) follow_ = false;
  if (follow_) pane_.MoveCaretTo(static_cast<uint32_t>(n), 0, 0);
  scroll_set_ = bar->value();
}

bool TranslationRun::PrepareFrom(int from, Sent* sent) {
  TextStore& store = pane_.store();
  const int count = static_cast<int>(store.GetSentenceCount());
  for (int at = from;; ++at) {
    if (at < 1 || at > count || at > last_) return false;
    current_ = at;
    const uint32_t n = static_cast<uint32_t>(at);
    SetStatusTextById(kProgress, {at, last_ - at + 1});
    // The number column marks the sentence being translated.
    pane_.SetSentenceMark(n);
    if (drawing_held_)
      shown_ = at;
    else
      ShowSentence(at);
    source_[0] = '\0';
    if (state_ != kOneKind) {
      SentenceInfo info;
      kind_ = store.GetSentenceInfo(n, &info) == 0 ? info.valueA : 0;
    }
    if (pane_.SentenceLocked(n)) {
      ReportRunMessage(kLocked, 1);
      continue;
    }
    CellString cells;
    if (store.GetSentenceCells(n, &cells, 0) >= 0) {
      if (cells.TrimMarkedSpanBlanks() > 0) store.ReplaceSentenceCells(n, cells, 0, 0);
      CopyWhole(cells.CellStringToText(), &source_);
    }
    if (IsBlank(source_.data())) {
      store.ClearSentenceSide(n, 1);
      store.SetSentenceFlags(n, 0);
      Redisplay(n);
      continue;
    }
    MarkedSpanList& spans = pane_.model().spans;
    if (spans.CollectSpans(n) == editor_status::kSpanLimit) {
      ReportRunMessage(kTooManySpans, 2);
      continue;
    }
    sent->n = at;
    sent->kind = kind_;
    std::memset(sent->segments, 0, sizeof sent->segments);
    uint16_t table[kSpanTableWords] = {};
    if (spans.GetSpanTable(n, table, nullptr) > 0)
      std::memcpy(sent->segments, table, sizeof table);
    sent->source = SideText(at, 0);
    sent->translation = SideText(at, 1);
    return true;
  }
}

std::string TranslationRun::SideText(int n, uint16_t side) const {
  CellString cells;
  if (pane_.store().GetSentenceCells(static_cast<uint32_t>(n), &cells, side) < 0)
    return std::string();
  return cells.CellStringToText();
}

bool TranslationRun::RefusedRequest(int n, Status status) {
  const uint32_t sentence = static_cast<uint32_t>(n);
  TextStore& store = pane_.store();
  store.ClearSentenceSide(sentence, 1);
  store.CommitEditSentence();
  Redisplay(sentence);
  pane_.Beep();
  return ReportFailure(n, status, kTranslateFailedBefore) != 3;
}

void TranslationRun::TranslateRange() {
  if (idle() || !open_) return;
  if (state_ == kStopRequested) {
    // A stop asked for while no sentence was with the server.
    Post(kCommandSentenceDone);
    return;
  }
  Sent next;
  if (!PrepareFrom(current_, &next)) {
    prepared_ = last_;
    EndFromRange();
    return;
  }
  prepared_ = next.n;
  const Status sent = Send(next);
  if (sent >= 0) {
    flight_.push_back(std::move(next));
    SendAhead();
    // Drawn once the server has its work.
    DrawNowAndThen();
    return;
  }
  if (!RefusedRequest(next.n, sent)) {
    EndFromRange();
    return;
  }
  Next();
}

Status TranslationRun::Send(const Sent& sent) {
  Transrv::QueuedText text{sent.kind, source_.data(), kRequestBytes, sent.segments,
                           kCommandSentenceDone};
  if (queue_) return server_->QueueTranslation(text, kInfoBytes);
  int32_t size = kRequestBytes;
  return server_->TranslateSimple(text.unit_type, text.text, &size, translation_.data(),
                                  text.segments, text.command_id);
}

void TranslationRun::SendAhead() {
  if (!queue_ || no_more_ || flight_.size() >= 2 || prepared_ + 1 > last_) return;
  Sent next;
  if (PrepareFrom(prepared_ + 1, &next)) {
    prepared_ = next.n;
    const Status sent = Send(next);
    if (sent >= 0)
      flight_.push_back(std::move(next));
    else if (!RefusedRequest(next.n, sent))
      no_more_ = true;
  } else {
    prepared_ = last_;
  }
  // The progress and the ends of the run name the oldest sentence out.
  if (!flight_.empty()) current_ = flight_.front().n;
}

void TranslationRun::DropAnswer() {
  std::fill(translation_.begin(), translation_.end(), '\0');
  int32_t size = kRequestBytes;
  if (queue_) {
    int32_t info_length = kInfoBytes;
    server_->FetchQueuedAndQueue(&size, translation_.data(), &info_length, info_.data(),
                                 nullptr, nullptr);
  } else {
    server_->GetTranData(&size, translation_.data());
  }
}

void TranslationRun::Next() {
  if (current_ + 1 <= last_) {
    ++current_;
    Post(kCommandNextSentence);
    return;
  }
  EndFromRange();
}

void TranslationRun::EndFromRange() {
  // A stop keeps its state, so that the end says where the run stopped.
  if (state_ != kStopRequested) state_ = kIdle;
  Post(kCommandSentenceDone);
}

void TranslationRun::OnTranComplete() {
  // The answer of the exchange before this completion is taken first.
  FinishExchange();
  if (!open_) {
    // The completion of a request that the run left behind when it ended:
    // its result is fetched only to free the server.
    if (orphans_ > 0) {
      --orphans_;
      DropAnswer();
    }
    return;
  }
  if (flight_.empty()) {
    CloseRun();
    return;
  }
  if (idle() || state_ == kStopRequested) {
    // The run ends at the oldest sentence out, which current_ names.
    DropAnswer();
    flight_.pop_front();
    if (flight_.empty()) CloseRun();
    return;
  }
  Exchanging ex;
  ex.done = std::move(flight_.front());
  flight_.pop_front();
  // The next sentence goes to the server with this one's result, so that
  // the server works on it while this one is stored.
  Sent next;
  ex.more = !no_more_ && prepared_ + 1 <= last_ && PrepareFrom(prepared_ + 1, &next);
  if (ex.more)
    prepared_ = next.n;
  else if (!no_more_)
    prepared_ = last_;
  ex.next_n = next.n;
  ex.at = current_;
  Transrv::QueuedText queued{next.kind, source_.data(), kRequestBytes, next.segments,
                             kCommandSentenceDone};
  const Transrv::QueuedText* ask = ex.more ? &queued : nullptr;
  if (queue_) {
    // The answer comes through the event loop: meanwhile the window works,
    // and the completion of the next sentence may come first.  The next
    // sentence counts as out until the answer says the server refused it.
    server_->BeginFetchQueued(ask, kInfoBytes);
    if (ex.more) flight_.push_back(std::move(next));
    exchange_ = std::move(ex);
    // The progress and the ends of the run name the oldest sentence out.
    current_ = exchange_->done.n;
    DrawNowAndThen();
    if (server_->FetchReady()) FinishExchange();
    return;
  }
  int32_t size = 0;
  int32_t info_length = 0;
  ClearAnswerBuffers(ex.done, &size, &info_length);
  const Transrv::Exchange answer = server_->FetchAndQueue(
      &size, translation_.data(), &info_length, info_.data(), info_segments_, ask);
  if (ex.more && answer.queued >= 0) flight_.push_back(std::move(next));
  DrawNowAndThen();
  AfterExchange(ex, answer, info_length);
}

void TranslationRun::OnFetchAnswered() { FinishExchange(); }

void TranslationRun::ClearAnswerBuffers(const Sent& done, int32_t* size,
                                        int32_t* info_length) {
  std::fill(translation_.begin(), translation_.end(), '\0');
  *size = kRequestBytes;
  std::memset(info_segments_, 0, sizeof info_segments_);
  SetSegmentCount(info_segments_, SegmentCount(done.segments));
  *info_length = kInfoBytes;
}

void TranslationRun::FinishExchange() {
  if (!exchange_.has_value()) return;
  const Exchanging ex = std::move(*exchange_);
  exchange_.reset();
  int32_t size = 0;
  int32_t info_length = 0;
  ClearAnswerBuffers(ex.done, &size, &info_length);
  const Transrv::Exchange answer = server_->FinishFetchQueued(
      &size, translation_.data(), &info_length, info_.data(), info_segments_);
  // A next sentence that the server refused is not out.
  if (ex.more && answer.queued < 0 && !flight_.empty() && flight_.back().n == ex.next_n)
    flight_.pop_back();
  AfterExchange(ex, answer, info_length);
}

void TranslationRun::AfterExchange(const Exchanging& ex, const Transrv::Exchange& answer,
                                   int32_t info_length) {
  const bool queued_next = ex.more && answer.queued >= 0;
  current_ = ex.done.n;
  if (!TakeResult(ex.done, answer.data, answer.info, info_length)) {
    if (!flight_.empty()) {
      // The server still completes them; their results are dropped then.
      server_->TranStop();
      orphans_ = static_cast<int>(flight_.size());
      flight_.clear();
    }
    CloseRun();
    return;
  }
  if (ex.more && !queued_next && !RefusedRequest(ex.next_n, answer.queued))
    no_more_ = true;
  if (!flight_.empty()) {
    current_ = flight_.front().n;
    return;
  }
  if (!ex.more || no_more_) {
    current_ = std::max(ex.at, ex.done.n);
    EndFromRange();
    return;
  }
  // The next sentence was refused: the run goes on after it.
  current_ = ex.next_n;
  Next();
}

bool TranslationRun::TakeResult(const Sent& done, Status data, Status info,
                                int32_t info_length) {
  if (data < 0) {
    pane_.Beep();
    if (data == status::kStopped) {
      state_ = kStopRequested;
      return false;
    }
    return ReportFailure(done.n, data, kTranslateFailedDuring) != 3;
  }
  // The sentence was changed after it was sent (the user's edit wins): the
  // result is not its translation any more.
  // A sentence locked meanwhile is not to be translated.
  if (SideText(done.n, 0) != done.source || SideText(done.n, 1) != done.translation ||
      pane_.SentenceLocked(static_cast<uint32_t>(done.n)))
    return true;
  return StoreTranslation(done, info, info_length);
}

bool TranslationRun::StoreTranslation(const Sent& done, Status info,
                                      int32_t info_length) {
  const uint32_t n = static_cast<uint32_t>(done.n);
  TextStore& store = pane_.store();
  CellString cells(0, store.cellFlags());
  cells.SetCellStringText(translation_.data());
  store.ReplaceSentenceCells(n, cells, 1, 1);

  // The work value and the marks of the sentence stay; the information is
  // the new translation's, or none.
  uint16_t work_value = 0;
  std::vector<uint8_t> data(kInfoBytes);
  std::vector<uint8_t> packed(kMaxPackedBytes);
  uint32_t data_length = static_cast<uint32_t>(data.size());
  uint32_t packed_length = static_cast<uint32_t>(packed.size());
  if (store.ReadSentenceExtra(n, &work_value, data.data(), &data_length, packed.data(),
                              &packed_length) != 1) {
    packed_length = 0;
  }
  if (info >= 0 && SegmentCount(done.segments) > 0) {
    uint16_t table[kSpanTableWords] = {};
    std::memcpy(table, info_segments_, sizeof table);
    uint16_t size = 0;
    MarkedSpanList& spans = pane_.model().spans;
    spans.CollectSpans(n);
    if (spans.LoadSpanTable(n, table, &size, packed.data(),
                            static_cast<uint32_t>(packed.size())) >= 0) {
      packed_length = size;
    }
  }
  store.WriteSentenceExtra(n, work_value, info_.data(),
                           info >= 0 ? static_cast<uint32_t>(info_length) : 0,
                           packed.data(), packed_length);
  if (info < 0 && ReportFailure(done.n, info, kInfoFailed) == 3) {
    store.SetSentenceFlags(n, 0);
    Redisplay(n);
    return false;
  }
  store.SetSentenceFlags(n, 0);
  store.SetSentenceKind(n, done.kind);
  store.CommitEditSentence();
  Redisplay(n);
  return true;
}

void TranslationRun::CloseRun() {
  if (exchange_.has_value()) {
    exchange_.reset();
    server_->AbandonFetch();
  }
  if (state_ == kStopRequested) {
    SetStatusTextById(kStoppedAt, {current_});
  } else if (first_ != last_) {
    SetStatusTextById(kRangeDone, {first_, last_});
  } else {
    const int32_t id = kind_ == 1   ? kTitleDone
                       : kind_ == 2 ? kClauseDone
                       : kind_ == 3 ? kClaimDone
                                    : kOneDone;
    SetStatusTextById(id, {last_});
  }
  shown_ = 0;
  pane_.ClearSentenceMark();
  ReleaseDrawing();
  // A user who took the caret during the run keeps it where it is.
  if (!user_caret_) {
    pane_.layout().ClearSelection();
    if (current_ >= 1) pane_.MoveCaretTo(static_cast<uint32_t>(current_), 0, 0);
  }
  pane_.viewport()->update();
  state_ = kIdle;
  first_ = current_ = last_ = 0;
  open_ = false;
  flight_.clear();
  const Status unlocked = server_->UnLock();
  emit stateChanged(state_);
  emit runEnded();
  if (unlocked < 0) {
    pane_.Beep();
    ShowInfoById(kUnlockFailed);
  }
}

void TranslationRun::OnStopTranslation(bool forced) {
  pane_.Beep();
  if (!open_) return;
  if (state_ != kStopRequested) {
    // The server ends the sentence it works on and still completes it; a
    // stop between two sentences ends the run at the next one.
    if (!flight_.empty()) server_->TranStop();
    state_ = kStopRequested;
    emit stateChanged(state_);
    return;
  }
  if (forced && AskYesNoById(kAskForcedStop) == 1) {
    // An answer on its way is not waited for.
    if (exchange_.has_value()) {
      exchange_.reset();
      server_->AbandonFetch();
    }
    // The server may still complete the sentence: its result is dropped.
    orphans_ = static_cast<int>(flight_.size());
    flight_.clear();
    CloseRun();
    ShowInfoById(kForcedStop);
  }
}

void TranslationRun::ReportRunMessage(int32_t id, int16_t severity, MessageArgs args) {
  if (last_ - first_ != 0 && severity != 3) {
    SetStatusTextById(id, args);
    return;
  }
  ReportEngineError(id, severity);
}

int16_t TranslationRun::ReportFailure(int n, int32_t status, int32_t fallback) {
  int16_t severity = 0;
  const int32_t id = MapEngineError(status, &severity);
  if (id == 0) {
    ShowMessageById(fallback, {n, status});
    return 3;
  }
  ReportRunMessage(id, severity);
  return severity;
}
