// The engine's polls of the server's stop request and busy time-out.
//
// The server's check (CheckTranStop) reads the clock.  The chart parser polls
// after every match it makes, which in a long text is millions of times, so
// those polls ask the server only on every kStopPollInterval-th call: a match
// takes well under a microsecond, so a stop or a time-out is still heard
// within a fraction of a millisecond.  Polls at a coarser step (once per word
// group, once per parse tree) ask every time.

#ifndef VELL_ENGINE_CONTROL_STOP_POLL_H_
#define VELL_ENGINE_CONTROL_STOP_POLL_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr uint32_t kStopPollInterval = 64;

// Asks the server now: 0, status::kBusyTimeout or status::kStopped.
Status PollTranStopNow();
// The same on every kStopPollInterval-th call; 0 on the calls between.
Status PollTranStopSometimes();

#endif  // VELL_ENGINE_CONTROL_STOP_POLL_H_
