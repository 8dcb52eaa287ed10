// The one pending asynchronous translation, reused for every request: the
// main thread fills it while no request is pending, the worker reads it.

#ifndef VELL_SERVER_TRAN_REQUEST_H_
#define VELL_SERVER_TRAN_REQUEST_H_

#include <cstdint>
#include <memory>
#include <new>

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
  // kTranBufferBytes each once Allocate has made them.
  std::unique_ptr<char[]> text;
  // In: the capacity for the result; out: the result's length with its NUL.
  int32_t size = 0;
  int32_t result = 0;
  std::unique_ptr<char[]> output;
  SegmentBytes segments{};
  int32_t command_id = 0;
  // The session whose request (or whose stop) this is.
  int32_t owner_id = 0;
  uint64_t owner_serial = 0;
  TranState state = TranState::kIdle;

  bool pending() const {
    return state == TranState::kQueued || state == TranState::kRunning;
  }
  // Makes the two buffers (zeroed) unless they are there; false when memory
  // is short.
  bool Allocate() {
    if (text == nullptr) text.reset(new (std::nothrow) char[kTranBufferBytes]());
    if (output == nullptr) output.reset(new (std::nothrow) char[kTranBufferBytes]());
    return text != nullptr && output != nullptr;
  }
};

// One slot of a session's two-deep queue of QueueTranslation: a request with
// the information of its translation, taken by the worker right after the
// translation, so that the engine may go on to the next sentence before the
// client has fetched this one's answer.  Its buffers are made when the
// session first queues a request and go when the session ends.
inline constexpr int kQueueDepth = 2;

struct QueuedTranslation {
  TranRequest request;
  // The room the client asked for the information; what was written and
  // the status of taking it.
  int32_t info_room = 0;
  int32_t info_size = 0;
  int32_t info_result = 0;
  std::unique_ptr<uint8_t[]> info;  // kTranBufferBytes
  SegmentBytes info_segments{};
  // Order of arrival: the worker runs, and the client fetches, the lowest
  // first.
  uint64_t order = 0;
  // When the answer came in (the server's clock), while it is kDone.
  int64_t done_at = 0;
  // Queued before its owner was given the engine back after another
  // client's turn: it runs before anyone else is let in.
  bool granted = false;

  bool Allocate() {
    if (info == nullptr) info.reset(new (std::nothrow) uint8_t[kTranBufferBytes]());
    return request.Allocate() && info != nullptr;
  }
  // An idle slot gives its buffers back.
  void Release() {
    request.text.reset();
    request.output.reset();
    info.reset();
  }
};

#endif  // VELL_SERVER_TRAN_REQUEST_H_
