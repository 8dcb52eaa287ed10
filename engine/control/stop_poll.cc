/*
 * Maps the server's stop check to engine statuses, asking it on every call or, through one shared
 * call counter, only on every kStopPollInterval-th.
 */
#include "engine/control/stop_poll.h"

#include "lexicon/base/server_hooks.h"

namespace {

uint32_t g_calls = 0;

}  // namespace

Status PollTranStopNow() {
  int stop = CheckTranStop(0);
  if (stop == kTranTimedOut) return status::kBusyTimeout;
  if (stop == kTranStopRequested) return status::kStopped;
  return status::kOk;
}

Status PollTranStopSometimes() {
  // The counter wraps at 2^32, a multiple of 64, so the asking calls stay evenly spaced (64th,
  // 128th, ...) across the wrap.
  if (++g_calls % kStopPollInterval != 0) return status::kOk;
  return PollTranStopNow();
}
