// The worker thread and the asynchronous side of the server: queued
// TranslateSimple, GetTranData, TranStop, IsBusy and the completion notices.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <span>
#include <system_error>
#include <utility>

#include "server/server_core.h"
#include "server/server_core_internal.h"

using server_core_internal::Capacity;
using server_core_internal::CopyBytes;

namespace {

// How often the worker looks again at requests that wait for their owner's
// turn while nothing else wakes it (a waiting client that stopped calling).
constexpr auto kTurnLookInterval = std::chrono::milliseconds(50);

}  // namespace

// If the thread cannot be started, the std::system_error is swallowed and worker_started_ stays
// false; QueueTranslation then refuses with kTranNotStarted, and TranslateSimple finishes its
// request at once with that status.
void ServerCore::CreateTranThread() {
  try {
    worker_ = std::thread(&ServerCore::TranThreadProc, this);
    worker_started_ = true;
  } catch (const std::system_error&) {
    worker_started_ = false;
  }
}

// The worker holds mu_ except while it is inside the engine or delivering notices. Each pass takes
// the first of these that applies: the single request_, then the oldest queued slot that may run,
// then HandBack. Only then does it sleep or check shutdown_, so work already queued at shutdown
// still runs first.
void ServerCore::TranThreadProc() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    if (request_.state == TranState::kQueued) {
      RunRequest(lock);
      continue;
    }
    const int64_t now = clock_();
    if (QueuedTranslation* slot = NextForWorker(now)) {
      RunQueued(*slot, lock);
      continue;
    }
    bool noticed = false;
    if (HandBack(now, &noticed)) {
      if (noticed) WorkerNotified(lock);
      continue;
    }
    // Shutdown is looked at only after every runnable request has been finished, so no caller is
    // left waiting on a request_ that never turns kDone.
    if (shutdown_) return;
    // Queued slots that may not run yet still exist, so the wait is timed: a turn that falls due
    // by the clock is seen within kTurnLookInterval even when no call wakes the worker.
    if (AnyQueued()) {
      worker_cv_.wait_for(lock, kTurnLookInterval);
    } else {
      worker_cv_.wait(lock);
    }
  }
}

// The state turns kRunning before the unlock, so pending() stays true and the main thread keeps
// off the buffers. A request that never reaches the engine keeps the defaults: kStopped with size
// 0.
void ServerCore::RunRequest(std::unique_lock<std::mutex>& lock) {
  request_.state = TranState::kRunning;
  int32_t result = status::kStopped;
  int32_t size = 0;
  // A request whose session ended before it started never reaches the
  // engine: the engine may already be stopped.
  if (IsLive(request_.owner_id, request_.owner_serial) && !control_.stop_requested()) {
    MarkRun(clock_());
    int32_t id = request_.owner_id;
    int32_t unit_type = request_.unit_type;
    size = request_.size;
    // While the request runs, the main thread touches neither the request's
    // buffers nor the engine.
    lock.unlock();
    result = layer_.TS_translatesimple(id, unit_type, request_.text.get(), &size,
                                       request_.output.get(), request_.segments.data());
    lock.lock();
  } else {
    // Gives the stopped request an empty text in case its output is read.
    request_.output[0] = '\0';
  }
  // A stop that came while the engine ran wins over whatever the engine returned. It also clears
  // the running flag, so IsBusy reports idle again.
  if (control_.stop_requested()) {
    control_.ClearStop();
    control_.SetRunning(false);
    result = status::kStopped;
    size = 0;
  }
  request_.result = result;
  request_.size = size;
  // kDone is set before idle_cv_ is notified, so WaitForWorker's predicate sees the request as
  // finished.
  request_.state = TranState::kDone;
  idle_cv_.notify_all();

  // QueueNotice refuses when the owner is gone or the command id is 0; then nothing is delivered.
  if (QueueNotice(request_.owner_id, request_.owner_serial, request_.command_id)) {
    WorkerNotified(lock);
  }
}

// The hook is copied under the lock, so a concurrent SetBeforeWorkerDelivery cannot swap it
// mid-call. The hook and the delivery run unlocked, and mu_ is retaken before returning because
// the caller's loop expects to hold it.
void ServerCore::WorkerNotified(std::unique_lock<std::mutex>& lock) {
  std::function<void()> hook = before_worker_delivery_;
  lock.unlock();
  if (hook) hook();
  if (sink_.DeliversFromWorker()) {
    DeliverCompletions();
  } else {
    sink_.CompletionQueued();
  }
  lock.lock();
}

// The stopped check is evaluated again after the engine call, because End or TranStop may come
// while the lock is released. granted is cleared at once because the slot has now been taken.
void ServerCore::RunQueued(QueuedTranslation& slot, std::unique_lock<std::mutex>& lock) {
  TranRequest& request = slot.request;
  request.state = TranState::kRunning;
  slot.granted = false;
  int32_t result = status::kStopped;
  int32_t size = 0;
  int32_t info_result = status::kStopped;
  int32_t info_size = 0;
  slot.info_segments = {};
  const int32_t id = request.owner_id;
  auto stopped = [&] {
    return !IsLive(id, request.owner_serial) || Slot(id).queue_stopped;
  };
  if (!stopped() && !control_.stop_requested()) {
    MarkRun(clock_());
    size = request.size;
    // The information segments are given the same count as the request's segments before the
    // engine fills them.
    SetSegmentCount(slot.info_segments.data(), SegmentCount(request.segments.data()));
    // The main thread touches neither this slot's buffers nor the engine
    // while the slot runs.
    lock.unlock();
    result = layer_.TS_translatesimple(id, request.unit_type, request.text.get(), &size,
                                       request.output.get(), request.segments.data());
    // The information is taken right after a successful translation and before mu_ is retaken, so
    // no other call reaches the engine in between. It is asked for in at most info_room bytes.
    if (result >= 0) {
      info_size = slot.info_room;
      info_result =
          layer_.TS_getinfo(id, &info_size, slot.info.get(), slot.info_segments.data());
      if (info_result < 0) info_size = 0;
    }
    lock.lock();
  } else {
    request.output[0] = '\0';
  }
  // A stop, or an owner that went away during the run, turns both results into kStopped with empty
  // sizes.
  if (control_.stop_requested() || stopped()) {
    control_.ClearStop();
    result = info_result = status::kStopped;
    size = info_size = 0;
  }
  request.result = result;
  request.size = size;
  slot.info_result = info_result;
  slot.info_size = info_size;
  // The answer's wait starts here. QueuedAnswerOverdue measures it from this time, and a later
  // request does not move it.
  slot.done_at = clock_();
  const bool live = IsLive(id, request.owner_serial);
  // A slot whose owner has gone is freed at once. QueueNotice checks liveness too, so such an
  // answer sends no notice.
  if (live) {
    request.state = TranState::kDone;
    // The engine's stop check clears the busy state; the queue keeps it
    // until its answers are fetched.
    if (id == current_client_) control_.SetRunning(true);
  } else {
    // An answer nobody can fetch frees its slot at once.
    request.state = TranState::kIdle;
    slot.Release();
  }
  idle_cv_.notify_all();
  if (QueueNotice(id, request.owner_serial, request.command_id)) {
    WorkerNotified(lock);
  }
}

// Blocks until the worker has nothing it may run now. Queued slots still waiting for their owner's
// turn do not count.
void ServerCore::WaitForWorker() {
  std::unique_lock<std::mutex> lock(mu_);
  idle_cv_.wait(lock, [this] {
    return !request_.pending() && !HasRunning() && NextForWorker(clock_()) == nullptr;
  });
}

void ServerCore::SetBeforeWorkerDelivery(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(mu_);
  before_worker_delivery_ = std::move(hook);
}

// Same condition as WaitForWorker, taken as a snapshot under the lock.
bool ServerCore::WorkerHasWork() {
  std::lock_guard<std::mutex> lock(mu_);
  return request_.pending() || HasRunning() || NextForWorker(clock_()) != nullptr;
}

// The serial comparison inside IsLive keeps a slot left by an ended session from being counted for
// a new session with the same id.
bool ServerCore::OwnedBy(const QueuedTranslation& slot, int32_t id) const {
  return slot.request.state != TranState::kIdle && slot.request.owner_id == id &&
         IsLive(id, slot.request.owner_serial);
}

// Returns null when nothing is held; GetTranResult calls this only after QueueHolds has said
// something is.
QueuedTranslation* ServerCore::OldestHeldOf(int32_t id) {
  QueuedTranslation* oldest = nullptr;
  for (QueuedTranslation& slot : QueueOf(id)) {
    if (OwnedBy(slot, id) && (oldest == nullptr || slot.order < oldest->order))
      oldest = &slot;
  }
  return oldest;
}

// Counts answers still waiting to be fetched as well as requests queued or running.
bool ServerCore::QueueHolds(int32_t id) const {
  if (!IsOpen(id)) return false;
  const auto queue = QueueOf(id);
  return std::any_of(queue.begin(), queue.end(),
                     [&](const QueuedTranslation& slot) { return OwnedBy(slot, id); });
}

bool ServerCore::HasQueued(int32_t id) const {
  if (!IsOpen(id)) return false;
  const auto queue = QueueOf(id);
  return std::any_of(queue.begin(), queue.end(), [&](const QueuedTranslation& slot) {
    return OwnedBy(slot, id) && slot.request.state == TranState::kQueued;
  });
}

// Scans every session's queue, not only the current client's.
bool ServerCore::HasRunning() const {
  for (const auto& queue : queues_) {
    for (const QueuedTranslation& slot : queue) {
      if (slot.request.state == TranState::kRunning) return true;
    }
  }
  return false;
}

bool ServerCore::AnyQueued() const {
  for (const auto& queue : queues_) {
    for (const QueuedTranslation& slot : queue) {
      if (slot.request.state == TranState::kQueued) return true;
    }
  }
  return false;
}

// Picks the lowest order among the runnable slots. A slot runs if its owner is the current client
// and either it was granted or the turn is not yet due. Slots whose owner is gone or stopped are
// picked regardless of turn, so RunQueued can close them as stopped.
QueuedTranslation* ServerCore::NextForWorker(int64_t now) {
  const bool turn_due = TurnDue(now);
  QueuedTranslation* next = nullptr;
  for (auto& queue : queues_) {
    for (QueuedTranslation& slot : queue) {
      if (slot.request.state != TranState::kQueued) continue;
      const int32_t owner = slot.request.owner_id;
      const bool gone = !IsLive(owner, slot.request.owner_serial);
      const bool stopped = !gone && Slot(owner).queue_stopped;
      const bool may_run =
          !gone && !stopped && owner == current_client_ && (slot.granted || !turn_due);
      if (!gone && !stopped && !may_run) continue;
      if (next == nullptr || slot.order < next->order) next = &slot;
    }
  }
  return next;
}

// Only the current client's queue is checked, and any pending slot makes it not overdue. Example:
// an answer in at time t is not overdue at t+kQueuedAnswerWaitMs, because the comparison is
// strict, but it is overdue at one millisecond later.
bool ServerCore::QueuedAnswerOverdue() const {
  if (current_client_ == 0) return false;
  const auto queue = QueueOf(current_client_);
  bool overdue = false;
  for (const QueuedTranslation& slot : queue) {
    if (!OwnedBy(slot, current_client_)) continue;
    if (slot.request.pending()) return false;
    if (clock_() - slot.done_at > kQueuedAnswerWaitMs) overdue = true;
  }
  return overdue;
}

// Only fetched-able answers are dropped; queued and running slots stay. queue_stopped is cleared
// only once nothing of the queue is left.
void ServerCore::DropAnswersOf(int32_t id) {
  if (!IsOpen(id)) return;
  for (QueuedTranslation& slot : QueueOf(id)) {
    if (OwnedBy(slot, id) && slot.request.state == TranState::kDone) {
      slot.request.state = TranState::kIdle;
      slot.Release();
    }
  }
  if (!QueueHolds(id)) Slot(id).queue_stopped = false;
}

void ServerCore::FreeQueueOf(int32_t id) {
  if (!IsOpen(id)) return;
  for (QueuedTranslation& slot : QueueOf(id)) {
    // A running slot is left alone because the worker uses its buffers until it retakes mu_.
    if (OwnedBy(slot, id) && slot.request.state != TranState::kRunning) {
      slot.request.state = TranState::kIdle;
      slot.granted = false;
      slot.Release();
    }
  }
  Slot(id).queue_stopped = false;
}

int32_t ServerCore::QueueTranslation(int32_t id, int32_t unit_type, const char* text,
                                     const SegmentBytes& segments, int32_t info_room,
                                     int32_t command_id) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  ClientSession& session = Slot(id);
  if (command_id == 0 || session.client_window == 0) return status::kBadArgument;
  if (!worker_started_) return status::kTranNotStarted;
  if (text == nullptr) text = "";
  size_t length = strnlen(text, kTranBufferBytes);
  // strnlen reaching the buffer size means no NUL fits, so the longest accepted text is
  // kTranBufferBytes - 1 characters.
  if (length == static_cast<size_t>(kTranBufferBytes)) return status::kTextTooLong;
  // A client with requests of its own in its queue adds to it without the
  // switch, which would refuse it as busy, and so does the current client
  // whose turn is over: the request waits for the engine (it was
  // acknowledged, and runs in its order).  Once a client has fetched every
  // answer, its next request switches as any other.
  const int64_t now = clock_();
  // Adding to a held queue, or continuing after one's own turn ended, skips Switch, which would
  // answer busy.
  const bool adding = QueueHolds(id) || (id == current_client_ && TurnDue(now) &&
                                         !control_.running() && !request_.pending());
  if (adding) {
    // After TranStop nothing more is accepted until every answer of the queue has been fetched.
    if (session.queue_stopped) return status::kEngineBusy;
  } else {
    int32_t result = Switch(id);
    if (result < 0) return result;
    // A stop left by an earlier request must not end this one.
    control_.ClearStop();
  }
  QueuedTranslation* slot = nullptr;
  for (QueuedTranslation& free_slot : QueueOf(id)) {
    if (free_slot.request.state == TranState::kIdle) {
      slot = &free_slot;
      break;
    }
  }
  // Both slots in use: a third request is refused as busy.
  if (slot == nullptr) return status::kEngineBusy;
  // Allocate may have made some buffers before failing; Release frees them.
  if (!slot->Allocate()) {
    slot->Release();
    return status::kNoMemory;
  }

  session.dirty = true;
  session.source_text = text;
  session.segments = segments;
  session.last_command_id = command_id;
  TranRequest& request = slot->request;
  request.unit_type = unit_type;
  request.command_id = command_id;
  // The engine may fill the whole buffer. The caller's room is checked only when the answer is
  // fetched.
  request.size = kTranBufferBytes;
  request.result = status::kOk;
  std::memcpy(request.text.get(), text, length + 1);
  request.segments = segments;
  request.owner_id = id;
  request.owner_serial = session.serial;
  slot->info_room = std::clamp<int32_t>(info_room, 0, kUnitInfoBytes);
  // queue_order_ is shared by every session, so order compares slots across queues as well as
  // within one.
  slot->order = ++queue_order_;
  slot->granted = false;
  request.state = TranState::kQueued;
  // The current client's queue keeps the engine marked running until its answers are fetched. Any
  // other client is put in line once; place 0 means it has no place yet.
  if (id == current_client_) {
    control_.SetRunning(true);
  } else if (session.place == 0) {
    // Not the engine's client now: the request waits in line for it.
    StartWaiting(session, now);
  }
  call.WakeWorker();
  return status::kOk;
}

int32_t ServerCore::GetTranResult(int32_t id, int32_t* size, std::span<char> out,
                                  int32_t* info_result, int32_t* info_size,
                                  std::span<uint8_t> info, SegmentBytes& info_segments,
                                  bool* taken) {
  *taken = false;
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  if (!QueueHolds(id)) return kNoResultForSession;
  QueuedTranslation& slot = *OldestHeldOf(id);
  TranRequest& request = slot.request;
  if (request.state != TranState::kDone) return status::kEngineBusy;
  // A failed translation has no text or information to copy, only its status.
  const int32_t length = request.result >= 0 ? std::max(request.size, 0) : 0;
  const int32_t record = slot.info_result >= 0 ? std::max(slot.info_size, 0) : 0;
  *size = length;
  *info_size = record;
  // When there is no room, nothing is taken and the slot stays kDone. The sizes are still
  // reported, so the caller learns how much room to give; a 19-character answer reports 20 with
  // its NUL.
  if (out.size() < static_cast<size_t>(length) ||
      info.size() < static_cast<size_t>(record)) {
    return status::kNoRoom;
  }
  CopyBytes(out.data(), request.output.get(), length);
  CopyBytes(info.data(), slot.info.get(), record);
  info_segments = slot.info_segments;
  *info_result = slot.info_result;
  // The slot's buffers are kept for the session's next request.
  request.state = TranState::kIdle;
  *taken = true;
  // Fetching the last answer lifts a stop on the queue and clears the busy state.
  if (!QueueHolds(id)) {
    Slot(id).queue_stopped = false;
    if (id == current_client_) control_.SetRunning(false);
  }
  // The result may be negative even though *taken is true; a caller must rely on *taken to tell a
  // failed translation from a refused fetch.
  return request.result;
}

bool ServerCore::QueueNotice(int32_t id, uint64_t serial, int32_t command_id) {
  if (!IsLive(id, serial) || command_id == 0) return false;
  notices_.push_back(QueuedNotice{id, serial, command_id});
  return true;
}

bool ServerCore::OwnsResult(const ClientSession& session) const {
  return request_.state != TranState::kIdle && request_.owner_id == session.id &&
         request_.owner_serial == session.serial;
}

int32_t ServerCore::TranslateSimple(int32_t id, int32_t unit_type, const char* text,
                                    int32_t* size, std::span<char> out,
                                    SegmentBytes& segments, int32_t command_id) {
  Call call(*this);
  int32_t result = Switch(id);
  if (result < 0) return result;
  if (text == nullptr) text = "";
  control_.ClearStop();
  ClientSession& session = Slot(id);
  session.dirty = true;
  session.source_text = text;
  session.segments = segments;

  // With no window or no command there is nobody to notify, so the translation runs on the calling
  // thread and returns at once.
  if (session.client_window == 0 || command_id == 0) {
    MarkRun(clock_());
    int32_t length = Capacity(*size, out.size());
    result = layer_.TS_translatesimple(id, unit_type, text, &length, out.data(),
                                       segments.data());
    *size = length;
    return result;
  }

  size_t length = strnlen(text, kTranBufferBytes);
  if (length == static_cast<size_t>(kTranBufferBytes)) return status::kTextTooLong;
  session.last_command_id = command_id;
  request_.unit_type = unit_type;
  request_.command_id = command_id;
  request_.size = Capacity(*size, kTranBufferBytes);
  request_.result = status::kOk;
  std::memcpy(request_.text.get(), text, length + 1);
  request_.segments = segments;
  request_.owner_id = id;
  request_.owner_serial = session.serial;
  control_.SetRunning(true);

  // Without a worker the request ends as kDone with kTranNotStarted and still sends its notice.
  if (!worker_started_) {
    request_.result = status::kTranNotStarted;
    request_.size = 0;
    request_.output[0] = '\0';
    request_.state = TranState::kDone;
    control_.ClearStop();
    control_.SetRunning(false);
    *size = 0;
    if (QueueNotice(id, session.serial, command_id)) call.Notify();
    return status::kTranNotStarted;
  }
  request_.state = TranState::kQueued;
  call.WakeWorker();
  return status::kOk;
}

int32_t ServerCore::GetTranData(int32_t id, int32_t* size, std::span<char> out) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  if (id != current_client_) return kNoResultForSession;
  // The result is not in yet.
  if (request_.pending()) return status::kEngineBusy;
  if (!OwnsResult(Slot(id))) return kNoResultForSession;
  if (request_.result >= 0) {
    // A room at least as big as the result is cut down to the result's size, and a negative room
    // becomes 0. A smaller room stays as it is, and only that many bytes are copied.
    if (*size >= request_.size) {
      *size = request_.size;
    } else if (*size < 0) {
      *size = 0;
    }
    // Too short a string: nothing copied, the result stays to be fetched.
    if (out.size() < static_cast<size_t>(*size)) return status::kOk;
    CopyBytes(out.data(), request_.output.get(), std::min(*size, kTranBufferBytes));
  } else {
    *size = 0;
  }
  // Only a fetch that copied clears the busy state; the early return above leaves it set.
  control_.SetRunning(false);
  return request_.result;
}

int32_t ServerCore::TranStop(int32_t id) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  // A stopped queue is flagged so the worker closes its requests. The running one is interrupted
  // by RequestStop, and the waiting ones are picked by NextForWorker as stopped.
  if (QueueHolds(id)) {
    // Every request of the queue still to run ends as stopped, each with its
    // notice (also while another client has its turn); answers already in
    // stay to be fetched.
    bool running = false;
    bool waiting = false;
    for (const QueuedTranslation& slot : QueueOf(id)) {
      if (!OwnedBy(slot, id)) continue;
      running = running || slot.request.state == TranState::kRunning;
      waiting = waiting || slot.request.state == TranState::kQueued;
    }
    if (running || waiting) Slot(id).queue_stopped = true;
    if (running) control_.RequestStop();
    if (waiting) call.WakeWorker();
    return status::kOk;
  }
  if (id != current_client_) return status::kEngineBusy;
  // Only a pending request is asked to stop. The reply is kOk only if the engine layer is working
  // for this session.
  if (control_.running() || request_.pending()) {
    // A finished request has nothing left to stop; its notice has gone.
    if (request_.pending()) control_.RequestStop();
    return layer_.current_session() == id ? status::kOk : status::kEngineBusy;
  }
  // With nothing running, a finished stopped result is made for the last command, so the client
  // still gets a notice.
  ClientSession& session = Slot(id);
  control_.ClearStop();
  request_.owner_id = id;
  request_.owner_serial = session.serial;
  request_.command_id = session.last_command_id;
  request_.result = status::kStopped;
  request_.size = 0;
  request_.output[0] = '\0';
  request_.state = TranState::kDone;
  // A client that never queued a request has no command to be told of.
  if (QueueNotice(id, session.serial, session.last_command_id)) call.Notify();
  return status::kOk;
}

int32_t ServerCore::IsBusy() {
  Call call(*this);
  // Reports 1 also while the current client's queued answers wait to be fetched.
  return control_.running() ? 1 : 0;
}
