// What the files of ServerCore share: the scope of one method call, the
// switch-then-run helper, and the capacity rule for out-strings.

#ifndef VELL_SERVER_SERVER_CORE_INTERNAL_H_
#define VELL_SERVER_SERVER_CORE_INTERNAL_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "server/server_core.h"

// One method call: calls one at a time, the shared state locked; the worker
// woken for a request the call queued, and the sink told of notices the call
// queued, once the call has let go of its locks (so that the worker does not
// wake only to wait for them).
class ServerCore::Call {
 public:
  explicit Call(ServerCore& core)
      : core_(core), call_lock_(core.call_mu_), lock_(core.mu_) {}
  ~Call() {
    // Requests that wait for their owner's turn get the engine back as soon
    // as the call let go of what held it.
    bool noticed = false;
    if (core_.HandBack(core_.clock_(), &noticed)) wake_worker_ = true;
    if (noticed) notify_ = true;
    lock_.unlock();
    call_lock_.unlock();
    if (wake_worker_) core_.worker_cv_.notify_one();
    if (notify_) core_.sink_.CompletionQueued();
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  std::unique_lock<std::mutex>& lock() { return lock_; }
  void Notify() { notify_ = true; }
  void WakeWorker() { wake_worker_ = true; }

 private:
  ServerCore& core_;
  std::unique_lock<std::mutex> call_lock_;
  std::unique_lock<std::mutex> lock_;
  bool notify_ = false;
  bool wake_worker_ = false;
};

namespace server_core_internal {

// The capacity that a size argument may use of a buffer that holds bytes.
inline int32_t Capacity(int32_t stated, size_t held) {
  int64_t limit = static_cast<int64_t>(std::min<size_t>(held, INT32_MAX));
  return static_cast<int32_t>(std::clamp<int64_t>(stated, 0, limit));
}

// Copies count bytes into a caller's buffer, or nothing when count is 0 or
// less: the buffer of an empty string may be a null pointer, which memcpy must
// never be given, even for no bytes.
inline void CopyBytes(void* to, const void* from, int64_t count) {
  if (count > 0) std::memcpy(to, from, static_cast<size_t>(count));
}

}  // namespace server_core_internal

template <typename Body>
int32_t ServerCore::Switched(int32_t id, Body&& body) {
  Call call(*this);
  int32_t result = Switch(id);
  if (result < 0) return result;
  return body(Slot(id));
}

#endif  // VELL_SERVER_SERVER_CORE_INTERNAL_H_
