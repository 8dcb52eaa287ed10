// The two operations that the engine and the lexicon call back into the
// translation server for.
//
// The server installs its own ServerHooks when it binds the engine; until then
// (in tools and tests) DefaultServerHooks answers, with the same semantics as
// the server: a busy time-out measured from the busy mark, and a stop request
// that another thread may set at any time.

#ifndef VELL_LEXICON_BASE_SERVER_HOOKS_H_
#define VELL_LEXICON_BASE_SERVER_HOOKS_H_

#include <atomic>
#include <chrono>
#include <cstdint>

// Results of CheckTranStop.
inline constexpr int kTranGoOn = 0;
inline constexpr int kTranTimedOut = 1;       // the engine turns this into -3000
inline constexpr int kTranStopRequested = 2;  // ... and this into -3001

class ServerHooks {
 public:
  virtual ~ServerHooks() = default;
  // 1 when the busy time-out has passed since the busy mark, else 2 (clearing
  // the request) when a stop was requested, else 0.  Never fails.
  virtual int CheckTranStop() = 0;
  // An empty hook at fixed points of the engine; 0, no effect.
  virtual int ReturnZero() { return 0; }
};

// A thread-safe stop and time-out control.  Every member may be called from
// any thread.
class TranStopControl : public ServerHooks {
 public:
  using Clock = int64_t (*)();  // milliseconds of a monotonic clock

  static constexpr int32_t kDefaultTimeoutMs = 10000;

  explicit TranStopControl(Clock clock = &SteadyMillis) : clock_(clock) { MarkBusy(); }

  void MarkBusy() { busy_mark_.store(clock_(), std::memory_order_relaxed); }
  void SetTimeout(int32_t ms) { timeout_ms_.store(ms, std::memory_order_relaxed); }
  int32_t timeout() const { return timeout_ms_.load(std::memory_order_relaxed); }
  void SetRunning(bool running) { running_.store(running, std::memory_order_release); }
  bool running() const { return running_.load(std::memory_order_acquire); }
  void RequestStop() { stop_requested_.store(true, std::memory_order_release); }
  bool stop_requested() const { return stop_requested_.load(std::memory_order_acquire); }
  void ClearStop() { stop_requested_.store(false, std::memory_order_release); }

  // True when more than ms milliseconds have passed since the busy mark.
  bool IsBusyTimedOut(int64_t ms) const {
    return clock_() - busy_mark_.load(std::memory_order_relaxed) > ms;
  }

  int CheckTranStop() override;

  static int64_t SteadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  Clock clock_;
  std::atomic<int64_t> busy_mark_{0};
  std::atomic<int32_t> timeout_ms_{kDefaultTimeoutMs};
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_requested_{false};
};

// Installs the server's hooks; nullptr restores the default control.  Called
// while no translation runs.
void InstallServerHooks(ServerHooks* hooks);

// The default control, for tools and tests that drive the engine directly.
TranStopControl& DefaultTranStopControl();

// Starts the default control's busy time at the start of a translation when
// no hooks are installed.  The server marks its own control busy; without
// this, a tool or fuzzer driving the engine directly would see every
// translation time out once the process is older than the time-out.
void MarkDefaultBusy();

// What the engine and the lexicon call.  The argument of CheckTranStop is not read.
int CheckTranStop(int unused);
int ReturnZero();

#endif  // VELL_LEXICON_BASE_SERVER_HOOKS_H_
