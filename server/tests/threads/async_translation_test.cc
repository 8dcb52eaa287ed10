// Queued translation on the worker thread: completion notices, fetching,
// stopping, the busy time-out, and the one-thread-in-the-engine rule.

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

using server_test::FakeEngine;
using server_test::g_fake_now;
using server_test::kCommand;
using server_test::kTimeoutMs;
using server_test::ServerTest;

// Adds to ServerTest two helpers: one queues a translation through TranslateSimple and one fetches
// its answer through GetTranData, keeping the call's result, the returned size and the text
// together.
class AsyncTest : public ServerTest {
 protected:
  // With a command id given, the tests below expect TranslateSimple to return at once and the
  // answer to come later through GetTranData. The output buffer and the segments passed here are
  // never inspected.
  int32_t Queue(int32_t id, const char* text, int32_t command = kCommand) {
    char unused[8];
    int32_t size = 64;
    SegmentBytes segments{};
    return server_->TranslateSimple(id, 0, text, &size, unused, segments, command);
  }

  struct Fetched {
    int32_t result;
    int32_t size;
    std::string text;
  };
  // capacity is the length of the buffer GetTranData may write into, and size is the byte count
  // passed in. Both come back with whatever the call reports.
  Fetched Fetch(int32_t id, size_t capacity = 64, int32_t size = 64) {
    std::string buffer(capacity, '\0');
    Fetched fetched{0, size, ""};
    fetched.result = server_->GetTranData(id, &fetched.size, buffer);
    // The buffer starts zero-filled and c_str stops at the first NUL, so a buffer the call never
    // wrote to reads back as an empty string.
    fetched.text = buffer.c_str();
    return fetched;
  }

  // The notices delivered so far, after a DeliverCompletions.
  std::vector<CompletionNotice> Delivered() {
    server_->DeliverCompletions();
    return sink_.delivered();
  }
};

// Checks that a notice names the session it belongs to, the window that session was opened with,
// and the command id the request was queued with.
void ExpectNotice(const CompletionNotice& notice, int32_t id, int32_t window,
                  int32_t command) {
  EXPECT_EQ(id, notice.client_id);
  EXPECT_EQ(window, notice.window);
  EXPECT_EQ(command, notice.command_id);
}

TEST_F(AsyncTest, AQueuedTranslationSendsOneNoticeAndStaysBusyUntilFetched) {
  int32_t a = Open(11);
  // Holds the worker inside the engine so the busy state can be seen before any result exists.
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  EXPECT_EQ(1, server_->IsBusy());
  EXPECT_EQ(status::kEngineBusy, Fetch(a).result);  // not in yet

  engine_.Release();
  ASSERT_TRUE(sink_.WaitForQueued(1));
  // The notice is only queued on the sink; it is handed over when DeliverCompletions runs.
  EXPECT_TRUE(sink_.delivered().empty());  // only through DeliverCompletions
  auto delivered = Delivered();
  ASSERT_EQ(1u, delivered.size());
  ExpectNotice(delivered[0], a, 11, kCommand);
  EXPECT_EQ(1, server_->IsBusy());

  // "K:dog" plus its terminating NUL is six bytes, more than the three-byte buffer. Nothing is
  // copied, size reports the six bytes needed, and the result stays pending.
  Fetched fetched = Fetch(a, 3);  // too short a string: nothing, still busy
  EXPECT_EQ(0, fetched.result);
  EXPECT_EQ(6, fetched.size);
  EXPECT_EQ("", fetched.text);
  EXPECT_EQ(1, server_->IsBusy());

  // A size of 4 takes the result: only "K:do" is copied, and IsBusy drops to 0.
  fetched = Fetch(a, 64, 4);  // a smaller size: only that many bytes
  EXPECT_EQ(0, fetched.result);
  EXPECT_EQ(4, fetched.size);
  EXPECT_EQ("K:do", fetched.text);
  EXPECT_EQ(0, server_->IsBusy());

  // Fetching again still gives the full six-byte "K:dog", and no second notice follows.
  fetched = Fetch(a);
  EXPECT_EQ(0, fetched.result);
  EXPECT_EQ(6, fetched.size);
  EXPECT_EQ("K:dog", fetched.text);
  EXPECT_EQ(1u, Delivered().size());
  // overlapped() stays false only if no two threads were ever inside the fake engine at once.
  EXPECT_FALSE(engine_.overlapped());
}

// An empty string, whose buffer is no buffer at all, with a size of 0 takes
// the result and copies nothing.
TEST_F(AsyncTest, AnEmptyStringOfSizeZeroFetchesTheResult) {
  int32_t a = Open(11);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  int32_t size = 0;
  // An empty span has no data pointer, so the call can copy nothing and size stays 0.
  EXPECT_EQ(0, server_->GetTranData(a, &size, std::span<char>()));
  EXPECT_EQ(0, size);
  EXPECT_EQ(0, server_->IsBusy());
}

TEST_F(AsyncTest, BusyRefusesEverySwitchingCallUntilTheResultIsFetched) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  // The call count is recorded so the test can show that no refused call reached the engine.
  size_t engine_calls = engine_.calls().size();
  for (auto& [name, call] : server_test::SwitchingCalls()) {
    // Both the session that owns the pending result and an unrelated session are refused.
    for (int32_t id : {a, b}) {
      EXPECT_EQ(status::kEngineBusy, call(*server_, id)) << name << " from " << id;
    }
  }
  EXPECT_EQ(engine_calls, engine_.calls().size());
  EXPECT_EQ(1, server_->IsBusy());

  EXPECT_EQ(0, Fetch(a).result);
  EXPECT_EQ(0, TranslateNow(b, "cat"));
}

TEST_F(AsyncTest, BusyIsGivenUpFourSecondsAfterTheTimeout) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(sink_.WaitForQueued(1));

  // At exactly the time-out plus the grace period the server is still busy. One more millisecond
  // on the fake clock releases it.
  g_fake_now += kTimeoutMs + kBusyGraceMs;
  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "cat"));
  EXPECT_EQ(status::kEngineBusy, server_->Lock(a));
  g_fake_now += 1;
  std::string out;
  EXPECT_EQ(0, TranslateNow(b, "cat", &out));
  EXPECT_EQ("K:cat", out);
  EXPECT_EQ(0, server_->IsBusy());
  // Once another session has taken the engine, a's unfetched result is gone.
  EXPECT_EQ(kNoResultForSession, Fetch(a).result);  // a is no longer current
}

TEST_F(AsyncTest, AGivenUpRequestKeepsEveryoneOutWhileTheWorkerIsInTheEngine) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  // Only the call already held stays blocked, so any later call that slipped through would show up
  // in calls().
  engine_.BlockTranslations(FakeEngine::Hold::kNone);  // only this one is held
  size_t engine_calls = engine_.calls().size();

  // The grace period has passed but the worker is still inside the engine. Every call is refused,
  // including those that name no session, such as Version and EdtToText.
  g_fake_now += kTimeoutMs + kBusyGraceMs + 1;
  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "cat"));
  EXPECT_EQ(status::kEngineBusy, TranslateNow(a, "cat"));
  EXPECT_EQ(status::kEngineBusy, server_->SetMode(a, "C"));
  EXPECT_EQ(status::kEngineBusy, server_->SetDictName(a, "\tS", 0));
  EXPECT_EQ(status::kEngineBusy, server_->GetDicKind(b, "/u/x.udc"));
  // The edit-file dump shares the keyed-file slots with the engine's
  // dictionaries.
  EXPECT_EQ(status::kEngineBusy, server_->EdtToText("/no/such.edt", "/no/such.txt"));
  char out[32];
  int32_t size = sizeof(out);
  EXPECT_EQ(status::kEngineBusy, server_->Version(&size, out));
  uint8_t info[64];
  SegmentBytes segments{};
  size = sizeof(info);
  EXPECT_EQ(status::kEngineBusy, server_->GetInfo(a, &size, info, segments));
  EXPECT_EQ(engine_calls, engine_.calls().size());

  engine_.Release();
  ASSERT_TRUE(sink_.WaitForQueued(1));
  Fetched fetched = Fetch(a);
  // The translation finished after the time-out, so its result is the busy time-out status and it
  // carries no text.
  EXPECT_EQ(status::kBusyTimeout, fetched.result);  // the engine's own time-out
  EXPECT_EQ(0, fetched.size);
  EXPECT_EQ(0, TranslateNow(b, "cat"));
  EXPECT_FALSE(engine_.overlapped());
}

TEST_F(AsyncTest, ATranslationThatOutlastsTheTimeoutEndsWithMinus3000) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  engine_.BlockTranslations(FakeEngine::Hold::kNone);  // only this one is held
  // The clock moves past the time-out but not past the grace period. The refusal at 236 shows the
  // busy state is still held until a fetches.
  g_fake_now += kTimeoutMs + 1;
  engine_.Release();
  ASSERT_TRUE(sink_.WaitForQueued(1));

  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "cat"));  // 4000 ms more to go
  EXPECT_EQ(status::kBusyTimeout, Fetch(a).result);
  EXPECT_EQ(0, TranslateNow(b, "cat"));
}

TEST_F(AsyncTest, AStopDuringAQueuedTranslationGivesMinus3001AndOneNotice) {
  int32_t a = Open(11);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(engine_.WaitUntilBlocked());
  engine_.BlockTranslations(FakeEngine::Hold::kNone);  // only this one is held

  // A stop while the translation runs sends no notice of its own. The running translation's
  // completion supplies the single notice.
  EXPECT_EQ(0, server_->TranStop(a));
  EXPECT_EQ(0, sink_.queued());  // the stop itself sends nothing while running
  engine_.Release();
  ASSERT_TRUE(sink_.WaitForQueued(1));
  auto delivered = Delivered();
  ASSERT_EQ(1u, delivered.size());
  ExpectNotice(delivered[0], a, 11, kCommand);

  Fetched fetched = Fetch(a);
  EXPECT_EQ(status::kStopped, fetched.result);
  EXPECT_EQ(0, fetched.size);
  EXPECT_EQ(0, server_->IsBusy());
  EXPECT_EQ(1u, Delivered().size());
  EXPECT_EQ(1, sink_.queued());
  // After the stopped result is fetched, the same session translates normally.
  EXPECT_EQ(0, TranslateNow(a, "cat"));  // the stop does not linger
}

TEST_F(AsyncTest, TranStopOnAnIdleEngineNotifiesTheLastCommandOnce) {
  int32_t a = Open(11);
  ASSERT_EQ(0, Queue(a, "dog", 555));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  ASSERT_EQ(0, Fetch(a).result);

  // With nothing running, TranStop queues its own notice carrying the last command id, 555. The
  // next fetch then reports kStopped with no text.
  EXPECT_EQ(0, server_->TranStop(a));
  EXPECT_EQ(2, sink_.queued());
  auto delivered = Delivered();
  ASSERT_EQ(2u, delivered.size());
  ExpectNotice(delivered[1], a, 11, 555);
  Fetched fetched = Fetch(a);
  EXPECT_EQ(status::kStopped, fetched.result);
  EXPECT_EQ(0, fetched.size);
}

TEST_F(AsyncTest, TranStopAfterTheResultIsInStopsNothing) {
  int32_t a = Open(11);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  // The result is already in, so the stop neither sends a notice nor changes the result.
  // CheckTranStop afterwards shows the stop flag was not left set.
  EXPECT_EQ(0, server_->TranStop(a));
  EXPECT_EQ(1, sink_.queued());
  EXPECT_EQ(0, Fetch(a).result);
  EXPECT_EQ(0, TranslateNow(a, "cat"));
  EXPECT_EQ(kTranGoOn, CheckTranStop(0));
}

TEST_F(AsyncTest, SetHinShiCannotClearTheBusyState) {
  int32_t a = Open(11);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(sink_.WaitForQueued(1));
  // The refusal happens before any engine call, so a busy server never forwards SetHinShi.
  EXPECT_EQ(status::kEngineBusy, server_->SetHinShi(a, 1, 2));
  EXPECT_EQ(1, server_->IsBusy());
  EXPECT_EQ(0, engine_.CountCalls("EngSetHinShi"));
  ASSERT_EQ(0, Fetch(a).result);
  EXPECT_EQ(0, server_->SetHinShi(a, 1, 2));
}

TEST_F(AsyncTest, AnEndedOwnersNoticeGoesToNobodyNotEvenTheNextHolderOfItsId) {
  int32_t a = Open(11);
  int32_t b = Open(12);
  engine_.BlockTranslations(FakeEngine::Hold::kUntilRelease);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(engine_.WaitUntilBlocked());

  // Ending the owner clears the busy state at once. The worker is still in the engine, though, so
  // b is refused.
  EXPECT_EQ(0, server_->End(a));
  EXPECT_EQ(0, server_->IsBusy());
  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "cat"));  // the worker is still inside
  int32_t c = Open(13);
  EXPECT_EQ(a, c);  // the freed id, for a new client

  engine_.Release();
  EXPECT_EQ(0, server_->End(b));
  // Only one EngEnd is counted, and the finished translation's notice reaches nobody, not even c,
  // which reuses a's id.
  EXPECT_EQ(0, server_->End(c));  // the last End waits for the worker
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(0, sink_.queued());
  EXPECT_EQ(1, engine_.CountCalls("EngEnd"));
  EXPECT_FALSE(engine_.overlapped());
}

TEST_F(AsyncTest, TheLastEndStopsTheEngineOnlyAfterTheWorkerHasLeftIt) {
  int32_t a = Open(11);
  // kUntilStopped keeps the translation inside the engine until a stop is requested. End relies on
  // that to get the worker out before it stops the engine.
  engine_.BlockTranslations(FakeEngine::Hold::kUntilStopped);
  ASSERT_EQ(0, Queue(a, "dog"));
  ASSERT_TRUE(engine_.WaitUntilBlocked());

  // End asks for the stop, which the held translation notices at its next
  // poll; only then may the engine stop.
  EXPECT_EQ(0, server_->End(a));
  EXPECT_EQ("EngEnd", engine_.calls().back());
  EXPECT_FALSE(engine_.overlapped());
  EXPECT_TRUE(Delivered().empty());

  engine_.BlockTranslations(FakeEngine::Hold::kNone);
  // The engine was stopped, so this Open is a new first session and calls EngInit a second time.
  EXPECT_EQ(a, Open(11));  // a new first session starts the engine again
  EXPECT_EQ(2, engine_.CountCalls("EngInit"));
  EXPECT_EQ(0, TranslateNow(a, "cat"));
}

TEST_F(AsyncTest, ANewRequestAfterAFetchRunsAgain) {
  int32_t a = Open(11);
  for (const char* text : {"one", "two", "three"}) {
    // The count is taken before queuing, so each round waits for its own notice and not for one
    // from an earlier round.
    int queued = sink_.queued();
    ASSERT_EQ(0, Queue(a, text));
    ASSERT_TRUE(sink_.WaitForQueued(queued + 1));
    Fetched fetched = Fetch(a);
    EXPECT_EQ(0, fetched.result);
    EXPECT_EQ(std::string("K:") + text, fetched.text);
  }
  EXPECT_EQ(3u, Delivered().size());
}

}  // namespace
