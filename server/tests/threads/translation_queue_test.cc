// The queue of two (QueueTranslation and GetTranResult): the worker goes on
// to the next request without waiting for the last answer to be fetched,
// each answer keeps its own text and information, the notices and answers
// come in the order of the requests, and a stop or an owner that leaves
// frees the engine for everyone.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

using server_test::FakeEngine;
using server_test::kCommand;
using server_test::ServerTest;

class TranslationQueueTest : public ServerTest {
 protected:
  using Answer = QueuedAnswer;

  std::vector<int32_t> DeliveredCommands() {
    server_->DeliverCompletions();
    std::vector<int32_t> commands;
    for (const CompletionNotice& notice : sink_.delivered())
      commands.push_back(notice.command_id);
    return commands;
  }
};

TEST_F(TranslationQueueTest, TheWorkerTakesTheNextRequestBeforeTheLastAnswerIsFetched) {
  int32_t a = Open(11);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "one", 1));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  ASSERT_EQ(0, Queue(a, "two", 2));
  // Two at once at most.
  EXPECT_EQ(status::kEngineBusy, Queue(a, "three", 3));
  Answer early = Fetch(a);
  EXPECT_EQ(status::kEngineBusy, early.result);  // not in yet
  EXPECT_FALSE(early.taken);

  engine_.Unblock();
  // Both done with nothing fetched: the worker did not wait for the client.
  ASSERT_TRUE(sink_.WaitForQueued(2));
  EXPECT_EQ((std::vector<int32_t>{1, 2}), DeliveredCommands());

  // Each answer is its own sentence's, information included, oldest first.
  Answer first = Fetch(a);
  EXPECT_EQ(0, first.result);
  EXPECT_TRUE(first.taken);
  EXPECT_EQ("K:one", first.text);
  EXPECT_EQ(6, first.size);
  EXPECT_EQ(0, first.info_result);
  EXPECT_EQ("INFO:K:one", first.info);
  EXPECT_EQ(1, server_->IsBusy());  // the second answer waits
  Answer second = Fetch(a);
  EXPECT_EQ("K:two", second.text);
  EXPECT_EQ("INFO:K:two", second.info);
  EXPECT_EQ(0, server_->IsBusy());
  EXPECT_EQ(kNoResultForSession, Fetch(a).result);

  // The information was taken right after each translation.
  std::vector<std::string> engine_calls;
  for (const std::string& call : engine_.calls()) {
    if (call.rfind("EngTranslateSimple", 0) == 0 || call.rfind("EngGetInfo", 0) == 0)
      engine_calls.push_back(call.substr(0, call.find('(')));
  }
  EXPECT_EQ((std::vector<std::string>{"EngTranslateSimple", "EngGetInfo",
                                      "EngTranslateSimple", "EngGetInfo"}),
            engine_calls);
  EXPECT_FALSE(engine_.overlapped());
}

TEST_F(TranslationQueueTest, ARunKeepsTheQueueFullAndGetsEveryAnswerInOrder) {
  int32_t a = Open(11);
  std::vector<std::string> texts = {"one", "two", "three", "four", "five"};
  size_t sent = 0;
  ASSERT_EQ(0, Queue(a, texts[sent++].c_str()));
  ASSERT_EQ(0, Queue(a, texts[sent++].c_str()));
  for (size_t done = 0; done < texts.size(); ++done) {
    ASSERT_TRUE(sink_.WaitForQueued(static_cast<int>(done) + 1));
    Answer answer = Fetch(a);
    EXPECT_EQ("K:" + texts[done], answer.text);
    EXPECT_EQ("INFO:K:" + texts[done], answer.info);
    if (sent < texts.size()) {
      ASSERT_EQ(0, Queue(a, texts[sent++].c_str()));
    }
  }
  EXPECT_EQ(5u, DeliveredCommands().size());
  EXPECT_EQ(0, server_->IsBusy());
}

TEST_F(TranslationQueueTest, EveryOtherCallWaitsUntilTheQueueIsEmpty) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  ASSERT_EQ(0, Queue(a, "one"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  for (auto& [name, call] : server_test::SwitchingCalls()) {
    for (int32_t id : {a, b}) {
      EXPECT_EQ(status::kEngineBusy, call(*server_, id)) << name << " from " << id;
    }
  }
  EXPECT_EQ(status::kEngineBusy, Queue(b, "two"));  // another client's queue
  EXPECT_EQ(0, Fetch(a).result);
  EXPECT_EQ(0, TranslateNow(b, "cat"));
}

TEST_F(TranslationQueueTest, AStopEndsTheRunningAndTheWaitingRequestEachWithANotice) {
  int32_t a = Open(11);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilStopped);
  ASSERT_EQ(0, Queue(a, "one", 1));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  ASSERT_EQ(0, Queue(a, "two", 2));
  EXPECT_EQ(0, server_->TranStop(a));
  ASSERT_TRUE(sink_.WaitForQueued(2));
  EXPECT_EQ((std::vector<int32_t>{1, 2}), DeliveredCommands());
  // Nothing is queued after a stop until its answers are fetched.
  EXPECT_EQ(status::kEngineBusy, Queue(a, "three", 3));
  for (int i = 0; i < 2; ++i) {
    Answer stopped = Fetch(a);
    EXPECT_EQ(status::kStopped, stopped.result);
    EXPECT_EQ(0, stopped.size);
  }
  // The waiting request never reached the engine.
  EXPECT_EQ(1, engine_.CountCalls("EngTranslateSimple"));
  EXPECT_EQ(0, server_->IsBusy());

  engine_.BlockTranslations(FakeEngine::Hold::kNone);
  ASSERT_EQ(0, Queue(a, "three", 3));
  ASSERT_TRUE(sink_.WaitForQueued(3));
  EXPECT_EQ("K:three", Fetch(a).text);
}

TEST_F(TranslationQueueTest, AClientThatLeavesWithARequestWaitingFreesTheEngine) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilStopped);
  ASSERT_EQ(0, Queue(a, "one", 1));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  ASSERT_EQ(0, Queue(a, "two", 2));
  EXPECT_EQ(0, server_->End(a));
  engine_.BlockTranslations(FakeEngine::Hold::kNone);

  // Refused only while the worker is still inside the engine.
  int32_t result = status::kEngineBusy;
  for (int tries = 0; tries < 500 && result == status::kEngineBusy; ++tries) {
    result = TranslateNow(b, "cat");
    if (result == status::kEngineBusy)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(0, result);
  EXPECT_TRUE(DeliveredCommands().empty());  // nobody to tell
  EXPECT_EQ(0, engine_.CountCalls("EngTranslateSimple(two"));
  EXPECT_FALSE(engine_.overlapped());
}

TEST_F(TranslationQueueTest, ARequestNeedsAWindowAndACommand) {
  int32_t windowless = Open(0);
  EXPECT_EQ(status::kBadArgument, Queue(windowless, "one"));
  int32_t a = Open(11);
  EXPECT_EQ(status::kBadArgument, Queue(a, "one", 0));
  EXPECT_EQ(status::kBadArgument, Queue(kMaxSessions + 1, "one"));
  EXPECT_EQ(0, server_->IsBusy());
}

TEST_F(TranslationQueueTest, AnAnswerTooLongForTheCallerStaysToBeFetched) {
  int32_t a = Open(11);
  ASSERT_EQ(0, Queue(a, "a longer sentence"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  Answer short_read = Fetch(a, 4);
  EXPECT_EQ(status::kNoRoom, short_read.result);
  EXPECT_FALSE(short_read.taken);
  EXPECT_EQ(20, short_read.size);
  EXPECT_EQ("K:a longer sentence", Fetch(a).text);
}

// A translation that failed with a code that a refused fetch also gives (a
// segment table the engine refuses gives kBadArgument) is still an answer
// given: the caller is told it was taken, and the next fetch gives the next
// sentence's answer.
TEST_F(TranslationQueueTest, AFailedTranslationIsToldFromARefusedFetch) {
  int32_t a = Open(11);
  int notices = 0;
  for (int32_t failure : {status::kBadArgument, status::kEngineBusy, status::kNoRoom}) {
    SCOPED_TRACE(failure);
    engine_.Script("EngTranslateSimple", failure);
    ASSERT_EQ(0, Queue(a, "one"));
    ASSERT_EQ(0, Queue(a, "two"));
    notices += 2;
    ASSERT_TRUE(sink_.WaitForQueued(notices));

    Answer failed = Fetch(a);
    EXPECT_EQ(failure, failed.result);
    EXPECT_TRUE(failed.taken);
    EXPECT_EQ(0, failed.size);
    Answer next = Fetch(a);
    EXPECT_EQ(0, next.result);
    EXPECT_TRUE(next.taken);
    EXPECT_EQ("K:two", next.text);
    Answer none = Fetch(a);
    EXPECT_EQ(kNoResultForSession, none.result);
    EXPECT_FALSE(none.taken);
  }
  EXPECT_EQ(0, server_->IsBusy());
}

// An answer left unfetched keeps the other clients out for a bounded time
// after it came in, however long its owner's own time-out: then another
// client's call takes the engine, and the owner's fetch finds nothing.
TEST_F(TranslationQueueTest, AnUnfetchedAnswerKeepsOthersOutOnlySoLong) {
  int32_t window = 11;
  ASSERT_EQ(0, server_->Init("/dict", INT32_MAX, &window));
  const int32_t a = window;
  int32_t b = Open(12);
  ASSERT_EQ(0, Queue(a, "one"));
  ASSERT_TRUE(sink_.WaitForQueued(1));

  server_test::g_fake_now += kQueuedAnswerWaitMs;
  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "cat"));
  EXPECT_EQ(status::kEngineBusy, server_->Lock(a));  // its owner's answer waits
  server_test::g_fake_now += 1;
  std::string out;
  EXPECT_EQ(0, TranslateNow(b, "cat", &out));
  EXPECT_EQ("K:cat", out);
  Answer gone = Fetch(a);
  EXPECT_EQ(kNoResultForSession, gone.result);
  EXPECT_FALSE(gone.taken);
  // The owner starts again as any client.
  ASSERT_EQ(0, Queue(a, "two"));
  ASSERT_TRUE(sink_.WaitForQueued(2));
  EXPECT_EQ("K:two", Fetch(a).text);
}

// Queueing more does not make the oldest answer's wait start again.
TEST_F(TranslationQueueTest, QueueingMoreDoesNotExtendTheWaitOfTheOldestAnswer) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  ASSERT_EQ(0, Queue(a, "one"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  server_test::g_fake_now += kQueuedAnswerWaitMs / 2;
  ASSERT_EQ(0, Queue(a, "two"));
  ASSERT_TRUE(sink_.WaitForQueued(2));
  server_test::g_fake_now += kQueuedAnswerWaitMs / 2;
  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "cat"));
  server_test::g_fake_now += 1;
  EXPECT_EQ(0, TranslateNow(b, "cat"));
  EXPECT_EQ(kNoResultForSession, Fetch(a).result);
}

}  // namespace
