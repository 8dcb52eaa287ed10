// The server called from more than one thread at once, as the bus's own
// thread and the program's main thread call it, and notices delivered by the
// worker itself: each caller gets its own answers, the session limit and the
// busy rule hold, and notices reach the transport once each, in their order.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

using server_test::FakeEngine;
using server_test::FakeSink;
using server_test::kTimeoutMs;
using server_test::ServerTest;

// A transport that takes notices on any thread, as the bus object does.
class AnyThreadSink : public FakeSink {
 public:
  bool DeliversFromWorker() const override { return true; }
  void DeliverCompletion(const CompletionNotice& notice) override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      threads_.insert(std::this_thread::get_id());
    }
    // Gives a second delivering thread every chance to overtake this one.
    std::this_thread::yield();
    FakeSink::DeliverCompletion(notice);
    { std::lock_guard<std::mutex> lock(mu_); }
    cv_.notify_all();
  }

  bool WaitForDelivered(size_t count) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(20),
                        [&] { return delivered().size() >= count; });
  }
  std::set<std::thread::id> threads() const {
    std::lock_guard<std::mutex> lock(mu_);
    return threads_;
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::set<std::thread::id> threads_;
};

class CallingThreadsTest : public ServerTest {
 protected:
  void UseAnyThreadSink() {
    server_.reset();
    server_ = std::make_unique<ServerCore>(engine_, any_thread_sink_,
                                           ServerOptions{&server_test::FakeNow, true});
  }

  std::vector<int32_t> Commands(const std::vector<CompletionNotice>& notices) {
    std::vector<int32_t> commands;
    for (const CompletionNotice& notice : notices) commands.push_back(notice.command_id);
    return commands;
  }

  AnyThreadSink any_thread_sink_;
};

// Two threads translating for two sessions at once: the engine switches
// between them call by call, and no answer is the other session's.
TEST_F(CallingThreadsTest, TwoThreadsTranslatingAtOnceEachGetTheirOwnSentences) {
  int32_t a = Open();
  int32_t b = Open();
  std::atomic<int> wrong{0};
  auto run = [&](int32_t id, const std::string& prefix) {
    for (int i = 0; i < 200; ++i) {
      std::string text = prefix + std::to_string(i);
      std::string out;
      if (TranslateNow(id, text, &out) != 0 || out != "K:" + text) ++wrong;
    }
  };
  std::thread other([&] { run(b, "b"); });
  run(a, "a");
  other.join();
  EXPECT_EQ(0, wrong.load());
  EXPECT_FALSE(engine_.overlapped());
  EXPECT_EQ(0, server_->End(a));
  EXPECT_EQ(0, server_->End(b));
}

// Init from two threads at once never gives one id twice, nor more than 128.
TEST_F(CallingThreadsTest, InitFromTwoThreadsOpensAtMost128DistinctSessions) {
  std::mutex mu;
  std::vector<int32_t> ids;
  std::atomic<int> full{0};
  auto open = [&] {
    for (int i = 0; i < 100; ++i) {
      int32_t window_in_id_out = 5;
      int32_t result = server_->Init("/dict", kTimeoutMs, &window_in_id_out);
      if (result == kNoFreeSession) {
        EXPECT_EQ(5, window_in_id_out);
        ++full;
        continue;
      }
      ASSERT_EQ(0, result);
      std::lock_guard<std::mutex> lock(mu);
      ids.push_back(window_in_id_out);
    }
  };
  std::thread other(open);
  open();
  other.join();
  EXPECT_EQ(kMaxSessions, static_cast<int>(ids.size()));
  EXPECT_EQ(200 - kMaxSessions, full.load());
  std::set<int32_t> distinct(ids.begin(), ids.end());
  EXPECT_EQ(ids.size(), distinct.size());
  EXPECT_EQ(1, *distinct.begin());
  EXPECT_EQ(kMaxSessions, *distinct.rbegin());
  EXPECT_EQ(kMaxSessions, server_->open_sessions());
}

// While one thread's queued answers wait to be fetched, a call from another
// thread for another session is refused as busy; once they are fetched it
// goes through.
TEST_F(CallingThreadsTest, AnotherThreadsCallIsBusyUntilTheQueuedAnswersAreFetched) {
  int32_t a = Open(11);
  int32_t b = Open();
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "one", 1));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  int32_t while_running = 0;
  std::thread other([&] { while_running = TranslateNow(b, "two"); });
  other.join();
  EXPECT_EQ(status::kEngineBusy, while_running);

  engine_.Unblock();
  ASSERT_TRUE(sink_.WaitForQueued(1));
  int32_t while_unfetched = 0;
  other = std::thread([&] { while_unfetched = TranslateNow(b, "two"); });
  other.join();
  EXPECT_EQ(status::kEngineBusy, while_unfetched);

  QueuedAnswer answer = Fetch(a);
  EXPECT_EQ(0, answer.result);
  EXPECT_EQ("K:one", answer.text);
  std::string out;
  other = std::thread([&] { while_unfetched = TranslateNow(b, "two", &out); });
  other.join();
  EXPECT_EQ(0, while_unfetched);
  EXPECT_EQ("K:two", out);
}

// A transport that takes notices on any thread gets each finished
// translation's notice from the worker itself, without asking; a call's own
// notice (a stop with nothing running) is still announced, for the transport
// to send after the call's reply.
TEST_F(CallingThreadsTest, TheWorkerDeliversItsOwnNoticesToATransportThatTakesThem) {
  UseAnyThreadSink();
  int32_t a = Open(11);
  ASSERT_EQ(0, Queue(a, "one", 1));
  ASSERT_EQ(0, Queue(a, "two", 2));
  ASSERT_TRUE(any_thread_sink_.WaitForDelivered(2));
  EXPECT_EQ((std::vector<int32_t>{1, 2}), Commands(any_thread_sink_.delivered()));
  EXPECT_EQ(0, any_thread_sink_.queued());
  std::set<std::thread::id> threads = any_thread_sink_.threads();
  ASSERT_EQ(1u, threads.size());
  EXPECT_NE(std::this_thread::get_id(), *threads.begin());

  ASSERT_EQ(0, Fetch(a).result);
  QueuedAnswer second = Fetch(a);
  ASSERT_EQ(0, second.result);
  EXPECT_EQ("K:two", second.text);
  EXPECT_EQ(0, server_->TranStop(a));
  EXPECT_EQ(1, any_thread_sink_.queued());
  EXPECT_EQ(2u, any_thread_sink_.delivered().size());
  server_->DeliverCompletions();
  EXPECT_EQ((std::vector<int32_t>{1, 2, 2}), Commands(any_thread_sink_.delivered()));
}

// The worker and another thread delivering at the same time hand the
// notices over once each and in the order the requests were queued.
TEST_F(CallingThreadsTest, NoticesDeliveredFromTwoThreadsKeepTheirOrder) {
  UseAnyThreadSink();
  int32_t a = Open(11);
  constexpr int kSentences = 60;
  std::atomic<bool> done{false};
  std::thread deliverer([&] {
    while (!done.load()) server_->DeliverCompletions();
  });
  int32_t sent = 0;
  ASSERT_EQ(0, Queue(a, "s" + std::to_string(sent), sent + 1));
  ++sent;
  ASSERT_EQ(0, Queue(a, "s" + std::to_string(sent), sent + 1));
  ++sent;
  for (int fetched = 0; fetched < kSentences; ++fetched) {
    ASSERT_TRUE(any_thread_sink_.WaitForDelivered(static_cast<size_t>(fetched) + 1));
    QueuedAnswer answer = Fetch(a);
    ASSERT_EQ(0, answer.result);
    EXPECT_EQ("K:s" + std::to_string(fetched), answer.text);
    if (sent < kSentences) {
      ASSERT_EQ(0, Queue(a, "s" + std::to_string(sent), sent + 1));
      ++sent;
    }
  }
  done = true;
  deliverer.join();
  std::vector<int32_t> expected;
  for (int32_t command = 1; command <= kSentences; ++command) expected.push_back(command);
  EXPECT_EQ(expected, Commands(any_thread_sink_.delivered()));
}

}  // namespace
