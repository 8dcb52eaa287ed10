// The last session ends (its End, or its connection going) just as the
// worker has finished the first of two queued sentences and is about to hand
// over its notice.  End waits for the worker to leave the engine; the worker
// must never wait for End meanwhile, or every later call waits for ever.  The
// worker is held at that point by the server's test hook, as a busy machine
// may hold it, so that End comes while it is there.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

using server_test::FakeEngine;
using server_test::FakeSink;
using server_test::ServerTest;

// A transport that takes notices on any thread, as the bus object does: the
// worker hands its notices over itself.
class WorkerSink : public FakeSink {
 public:
  bool DeliversFromWorker() const override { return true; }
};

// Where the worker is held: each time it is about to deliver, it says so
// and waits hold_ms before it goes on.
class DeliveryGate {
 public:
  void set_hold_ms(int ms) {
    std::lock_guard<std::mutex> lock(mu_);
    hold_ms_ = ms;
  }
  void AtDelivery() {
    int hold_ms = 0;
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++arrivals_;
      hold_ms = hold_ms_;
    }
    cv_.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
  }
  // Waits until the worker has come to the delivery point count times.
  bool WaitForArrivals(int count) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, server_test::kWaitLimit,
                        [&] { return arrivals_ >= count; });
  }
  int arrivals() {
    std::lock_guard<std::mutex> lock(mu_);
    return arrivals_;
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  int hold_ms_ = 0;
  int arrivals_ = 0;
};

class EndWhileDeliveringTest : public ServerTest {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerCore>(engine_, worker_sink_,
                                           ServerOptions{&server_test::FakeNow, true});
    server_->SetBeforeWorkerDelivery([this] { gate_.AtDelivery(); });
  }

  int32_t Queue(int32_t id, const char* text, int32_t command) {
    SegmentBytes segments{};
    return server_->QueueTranslation(id, 0, text, segments, kUnitInfoBytes, command);
  }

  // Runs End(id) on a thread of its own, as the bus thread or the road's
  // does for a connection that goes.  A server that deadlocks cannot be torn
  // down, so the test program ends there with the failure.
  void EndOnAnotherThread(int32_t id) {
    std::packaged_task<int32_t()> task([this, id] { return server_->End(id); });
    std::future<int32_t> ended = task.get_future();
    std::thread thread(std::move(task));
    if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::fprintf(stderr, "End never returned: the server is deadlocked\n");
      std::abort();
    }
    thread.join();
    EXPECT_EQ(0, ended.get());
  }

  // Opens the only session, queues two sentences and waits until the worker
  // is at the delivery of the first one's notice.
  int32_t QueueTwoAndWaitForTheFirstNotice() {
    int arrivals = gate_.arrivals();
    int32_t a = Open(11);
    engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
    EXPECT_EQ(0, Queue(a, "one", 1));
    EXPECT_TRUE(engine_.WaitUntilBlocked());
    EXPECT_EQ(0, Queue(a, "two", 2));
    engine_.BlockTranslations(FakeEngine::Hold::kNone);
    engine_.Release();
    EXPECT_TRUE(gate_.WaitForArrivals(arrivals + 1));
    return a;
  }

  WorkerSink worker_sink_;
  DeliveryGate gate_;
};

TEST_F(EndWhileDeliveringTest, EndOfTheOnlySessionWhileTheWorkerDeliversReturns) {
  gate_.set_hold_ms(500);
  int32_t a = QueueTwoAndWaitForTheFirstNotice();
  EndOnAnotherThread(a);

  // The engine stopped once, after the worker had left it, and the second
  // sentence never reached it: its owner had gone.
  EXPECT_EQ(1, engine_.CountCalls("EngEnd"));
  EXPECT_EQ("EngEnd", engine_.calls().back());
  EXPECT_EQ(0, engine_.CountCalls("EngTranslateSimple(two"));
  EXPECT_TRUE(worker_sink_.delivered().empty());  // nobody left to tell

  // Every later call is served: a new client starts the engine and translates.
  gate_.set_hold_ms(0);
  int32_t b = Open(12);
  std::string out;
  EXPECT_EQ(0, TranslateNow(b, "cat", &out));
  EXPECT_EQ("K:cat", out);
  EXPECT_EQ(0, server_->IsBusy());
  EXPECT_FALSE(engine_.overlapped());
}

// Many ends, each as the worker comes to the delivery, held there a little
// or not at all: whichever comes first, End returns and the next client is
// served.
TEST_F(EndWhileDeliveringTest, ManyEndsAroundTheDeliveryNeverDeadlock) {
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    gate_.set_hold_ms(round % 3);
    int32_t a = QueueTwoAndWaitForTheFirstNotice();
    EndOnAnotherThread(a);
    EXPECT_EQ(round + 1, engine_.CountCalls("EngEnd")) << "round " << round;
    EXPECT_EQ(0, server_->open_sessions());
  }
  gate_.set_hold_ms(0);
  int32_t b = Open(12);
  EXPECT_EQ(0, TranslateNow(b, "cat"));
  EXPECT_FALSE(engine_.overlapped());
}

}  // namespace
