// No client keeps the engine from another for longer than the turns allow
// (server_core.h): a client that keeps calling is let in at most its
// holder's busy time-out and the grace after its first refusal, measured in
// the server's own clock, however the holder holds on: by keeping its queue
// of two full, by taking turns between two sessions of its own that never
// fetch, or by a lock it never lets go.  The holder runs on a thread of its
// own, as a client would; nothing it was told was queued is lost, and it
// goes on once the other client has had its turn.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

using server_test::g_fake_now;
using server_test::kWaitLimit;
using server_test::ServerTest;

// The holders' time-out: the shortest a client may ask for.
constexpr int32_t kHolderTimeoutMs = kMinBusyTimeoutMs;
// How far the server's clock moves between two calls of the waiting client
// (within its patience, so that it keeps its place).
constexpr int64_t kStepMs = 100;
static_assert(kStepMs < kWaitingPatienceMs);
// The bound the turns promise the waiting client.
constexpr int64_t kBoundMs = kHolderTimeoutMs + kBusyGraceMs;

// A client holding on in its own way on a thread of its own, until Stop.
class Holder {
 public:
  explicit Holder(std::function<void(const std::atomic<bool>&)> body)
      : thread_([this, body] { body(stop_); }) {}
  ~Holder() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class TurnsTest : public ServerTest {
 protected:
  int32_t OpenWith(int32_t window, int32_t timeout_ms) {
    int32_t window_in_id_out = window;
    EXPECT_EQ(0, server_->Init("/dict", timeout_ms, &window_in_id_out));
    return window_in_id_out;
  }

  // The oldest answer of |id|'s queue when it is in: its text, or the
  // translation's failure; nothing when none was taken.
  std::optional<std::string> Taken(int32_t id) {
    QueuedAnswer answer = Fetch(id, 256);
    if (!answer.taken) return std::nullopt;
    return answer.result >= 0 ? answer.text : "failed " + std::to_string(answer.result);
  }

  // Translates for |id| in the call, over and over, as a client waiting for
  // the engine does; between two refusals the server's clock moves on, up
  // to the bound (past it, only the real time passes, so a server that lets
  // the client in too late is caught).  How long after its first refusal,
  // in the server's clock, it got in; -1 when it never did.
  int64_t WaitedToGetIn(int32_t id) {
    int64_t first_refused = -1;
    const auto give_up = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < give_up) {
      const int64_t now = g_fake_now.load();
      std::string out;
      const int32_t result = TranslateNow(id, "cat", &out);
      if (result == 0) {
        EXPECT_EQ("K:cat", out);
        return first_refused < 0 ? 0 : now - first_refused;
      }
      EXPECT_EQ(status::kEngineBusy, result);
      if (first_refused < 0) first_refused = now;
      if (now + kStepMs - first_refused <= kBoundMs) g_fake_now += kStepMs;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
};

TEST_F(TurnsTest, AWaitingClientIsLetInWithinTheHoldersTimeOutAndTheGrace) {
  // The queue-full holder's record: what it sent and what came back.
  std::mutex mu;
  std::vector<std::string> answers;
  int sent = 0;
  int32_t holder = 0;
  auto answered = [&] {
    std::lock_guard<std::mutex> lock(mu);
    return answers.size();
  };
  auto send = [&] {
    if (Queue(holder, "s" + std::to_string(sent)) != 0) return false;
    ++sent;
    return true;
  };

  struct Case {
    const char* name;
    // Starts the holder: it holds the engine once this returns.
    std::function<std::unique_ptr<Holder>()> hold;
    // After the waiting client got in, while the holder runs on, and once
    // the holder has stopped.
    std::function<void()> going_on;
    std::function<void()> stopped;
  };
  const Case cases[] = {
      {"a holder that fetches its oldest answer and queues the next",
       [&] {
         holder = OpenWith(11, kHolderTimeoutMs);
         EXPECT_TRUE(send());
         EXPECT_TRUE(send());
         auto run = std::make_unique<Holder>([&](const std::atomic<bool>& stop) {
           const auto give_up = std::chrono::steady_clock::now() + 2 * kWaitLimit;
           // Once told to stop it sends nothing more and takes what is due.
           while (!(stop && answered() == static_cast<size_t>(sent)) &&
                  std::chrono::steady_clock::now() < give_up) {
             std::optional<std::string> answer = Taken(holder);
             if (!answer) {
               std::this_thread::yield();
               continue;
             }
             {
               std::lock_guard<std::mutex> lock(mu);
               answers.push_back(*answer);
             }
             if (!stop) EXPECT_TRUE(send());
           }
         });
         // It holds the engine once its first answer is in.
         while (answered() == 0) std::this_thread::yield();
         return run;
       },
       [&] {
         const size_t before = answered();
         const auto give_up = std::chrono::steady_clock::now() + kWaitLimit;
         while (answered() < before + 4 && std::chrono::steady_clock::now() < give_up)
           std::this_thread::yield();
         EXPECT_GE(answered(), before + 4) << "the holder's run goes on";
       },
       [&] {
         // Every sentence it was told was queued came back, in its order:
         // translated, or ended by a time-out that came while the other
         // client waited.
         ASSERT_EQ(static_cast<size_t>(sent), answers.size());
         for (int i = 0; i < sent; ++i) {
           const std::string& answer = answers[static_cast<size_t>(i)];
           if (answer != "K:s" + std::to_string(i))
             EXPECT_EQ("failed " + std::to_string(status::kBusyTimeout), answer) << i;
         }
       }},
      {"one client taking turns between two sessions that never fetch",
       [&] {
         const int32_t one = OpenWith(21, kHolderTimeoutMs);
         const int32_t two = OpenWith(22, kHolderTimeoutMs);
         EXPECT_EQ(0, Queue(one, "one"));
         return std::make_unique<Holder>([this, one, two](const std::atomic<bool>& stop) {
           int32_t next = two;
           while (!stop) {
             if (Queue(next, "again") == 0) next = next == one ? two : one;
             std::this_thread::yield();
           }
         });
       },
       nullptr, nullptr},
      {"a lock never let go",
       [&] {
         holder = OpenWith(0, kHolderTimeoutMs);
         EXPECT_EQ(0, TranslateNow(holder, "dog"));
         EXPECT_EQ(0, server_->Lock(holder));
         return std::unique_ptr<Holder>();
       },
       [&] {
         // Its lock was set aside, not its state; it lets go of the lock as
         // if it held it.
         EXPECT_EQ(0, server_->UnLock(holder));
         EXPECT_EQ("K:dog", TrnTxt(holder));
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(ServerOptions{&server_test::FakeNow, true});
    std::unique_ptr<Holder> run = c.hold();
    const int32_t waiting = OpenWith(0, server_test::kTimeoutMs);
    const int64_t waited = WaitedToGetIn(waiting);
    EXPECT_GE(waited, 0) << "never let in";
    EXPECT_LE(waited, kBoundMs);
    if (c.going_on) c.going_on();
    if (run != nullptr) run->Stop();
    if (c.stopped) c.stopped();
    EXPECT_FALSE(engine_.overlapped());
  }
}

}  // namespace
