/*
 * Sends the engine's CheckTranStop and ReturnZero calls to the hooks the server installed, or to a
 * process-wide TranStopControl when none are; the hooks pointer is stored with release and loaded
 * with acquire.
 */
#include "lexicon/base/server_hooks.h"

namespace {

std::atomic<ServerHooks*> g_hooks{nullptr};

ServerHooks& CurrentHooks() {
  ServerHooks* hooks = g_hooks.load(std::memory_order_acquire);
  return hooks != nullptr ? *hooks : DefaultTranStopControl();
}

}  // namespace

int TranStopControl::CheckTranStop() {
  // The time-out is tested first, so it wins over a pending stop request.
  if (IsBusyTimedOut(timeout())) {
    return kTranTimedOut;
  }
  // exchange reads and clears the request in one step, so each request is reported once even when
  // threads race.
  if (stop_requested_.exchange(false, std::memory_order_acq_rel)) {
    running_.store(false, std::memory_order_release);
    return kTranStopRequested;
  }
  return kTranGoOn;
}

void InstallServerHooks(ServerHooks* hooks) {
  g_hooks.store(hooks, std::memory_order_release);
}

TranStopControl& DefaultTranStopControl() {
  static TranStopControl control;
  return control;
}

void MarkDefaultBusy() {
  if (g_hooks.load(std::memory_order_acquire) == nullptr)
    DefaultTranStopControl().MarkBusy();
}

int CheckTranStop(int /*unused*/) { return CurrentHooks().CheckTranStop(); }

int ReturnZero() { return CurrentHooks().ReturnZero(); }
