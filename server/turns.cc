// The turns between clients (server_core.h): who waits in line, when a
// holder's turn is over, the time-out of a run while a client waits, and the
// engine given back to a client whose requests wait for it.

#include <algorithm>

#include "server/server_core.h"
#include "server/server_core_internal.h"

int32_t ServerCore::Refuse(int32_t id, int64_t now) {
  ClientSession& session = Slot(id);
  // A client that stopped calling lost its place; it starts a new wait.
  if (session.place == 0 ||
      (!HasQueued(id) && now - session.last_refused > kWaitingPatienceMs))
    StartWaiting(session, now);
  session.last_refused = now;
  return status::kEngineBusy;
}

void ServerCore::StartWaiting(ClientSession& session, int64_t now) {
  session.waiting_since = now;
  session.place = ++places_;
}

bool ServerCore::Waiting(const ClientSession& session, int64_t now) const {
  if (!session.in_use || session.id == current_client_) return false;
  // Requests it left queued wait for it, whether it calls or not.
  if (HasQueued(session.id)) return true;
  return session.place != 0 && now - session.last_refused <= kWaitingPatienceMs;
}

int32_t ServerCore::FirstInLine(int64_t now) const {
  const ClientSession* first = nullptr;
  for (const ClientSession& session : sessions_) {
    if (!Waiting(session, now)) continue;
    if (first == nullptr || session.place < first->place) first = &session;
  }
  return first != nullptr ? first->id : 0;
}

int64_t ServerCore::TurnDueAt(const ClientSession& waiting) const {
  const ClientSession& holder = sessions_[current_client_ - 1];
  const int64_t timeout = holder.busy_timeout_ms;
  return std::min(std::max(holder.holding_since + timeout, waiting.waiting_since),
                  waiting.waiting_since + timeout / 2);
}

bool ServerCore::TurnDue(int64_t now) const {
  if (current_client_ == 0) return false;
  const int32_t first = FirstInLine(now);
  return first != 0 && now >= TurnDueAt(sessions_[first - 1]);
}

bool ServerCore::HolderGoneQuiet() const {
  return control_.IsBusyTimedOut(static_cast<int64_t>(control_.timeout()) + kBusyGraceMs);
}

bool ServerCore::InFlight(bool turn_due) const {
  if (request_.pending() || HasRunning()) return true;
  if (current_client_ == 0) return false;
  for (const QueuedTranslation& slot : QueueOf(current_client_)) {
    if (OwnedBy(slot, current_client_) && slot.request.state == TranState::kQueued &&
        (slot.granted || !turn_due))
      return true;
  }
  return false;
}

void ServerCore::MarkRun(int64_t now) {
  if (current_client_ != 0) {
    int64_t timeout = Slot(current_client_).busy_timeout_ms;
    // While a client waits, no run goes on past one time-out after its
    // first refusal: it is let in by then.
    const int32_t first = FirstInLine(now);
    if (first != 0) {
      timeout =
          std::clamp<int64_t>(Slot(first).waiting_since + timeout - now, 1, timeout);
    }
    control_.SetTimeout(static_cast<int32_t>(timeout));
  }
  control_.MarkBusy();
}

bool ServerCore::HandBack(int64_t now, bool* noticed) {
  *noticed = false;
  const int32_t first = FirstInLine(now);
  if (first == 0 || !HasQueued(first)) return false;
  const bool due = current_client_ != 0 && now >= TurnDueAt(Slot(first));
  if (InFlight(due)) return false;
  if (current_client_ != 0) {
    const bool holds = (layer_.lock_flag() && !HolderGoneQuiet()) || control_.running() ||
                       QueueHolds(current_client_);
    if (holds && !due) return false;
    if (control_.running() && !QueueHolds(current_client_)) return false;
  }
  const int32_t result = PassEngineTo(first, now, true);
  // Its dictionaries or mode could not be brought back: its requests end
  // with that failure rather than run on another client's.
  if (result < 0) *noticed = FailQueued(first, result);
  return true;
}

bool ServerCore::FailQueued(int32_t id, int32_t result) {
  bool queued_notice = false;
  const ClientSession& session = Slot(id);
  for (QueuedTranslation& slot : QueueOf(id)) {
    if (!OwnedBy(slot, id) || slot.request.state != TranState::kQueued) continue;
    TranRequest& request = slot.request;
    slot.granted = false;
    request.result = result;
    request.size = 0;
    request.output[0] = '\0';
    slot.info_result = result;
    slot.info_size = 0;
    request.state = TranState::kDone;
    slot.done_at = clock_();
    if (QueueNotice(id, session.serial, request.command_id)) queued_notice = true;
  }
  if (id == current_client_) control_.SetRunning(QueueHolds(id));
  return queued_notice;
}
