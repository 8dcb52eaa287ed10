// The one pending asynchronous translation, reused for every request: the
// main thread fills it while no request is pending, the worker reads it.

#ifndef VELL_SERVER_TRAN_REQUEST_H_
#define VELL_SERVER_TRAN_REQUEST_H_

#include <cstdint>
#include <memory>

#include "server/segment_table.h"

inline constexpr int kTranBufferBytes = 65536;

enum class TranState {
  kIdle,     // nothing asked yet
  kQueued,   // waiting for the worker
  kRunning,  // the worker has taken it: it is in the engine or about to be
  kDone,     // the result is in; the owner may fetch it
};

struct TranRequest {
  int32_t unit_type = 0;
  std::unique_ptr<char[]> text{new char[kTranBufferBytes]()};
  // In: the capacity for the result; out: the result's length with its NUL.
  int32_t size = 0;
  int32_t result = 0;
  std::unique_ptr<char[]> output{new char[kTranBufferBytes]()};
  SegmentBytes segments{};
  int32_t command_id = 0;
  // The session whose request (or whose stop) this is.
  int32_t owner_id = 0;
  uint64_t owner_serial = 0;
  TranState state = TranState::kIdle;

  bool pending() const {
    return state == TranState::kQueued || state == TranState::kRunning;
  }
};

#endif  // VELL_SERVER_TRAN_REQUEST_H_
