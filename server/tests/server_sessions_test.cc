// Sessions, switching and the methods answered in the call.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "server/server_core.h"
#include "server/tests/server_fixture.h"

namespace {

using server_test::FakeNow;
using server_test::FakeTranslation;
using server_test::g_fake_now;
using server_test::kCommand;
using server_test::kTimeoutMs;
using server_test::ServerTest;

class SessionsTest : public ServerTest {
 protected:
  // GetInfo through a string of the given length; the bytes that came back
  // (size of them) and the target table.
  struct InfoAnswer {
    int32_t result;
    int32_t size;
    std::string info;
    SegmentBytes segments;
  };
  InfoAnswer Info(int32_t id, size_t string_length, int32_t size = 65536) {
    std::vector<uint8_t> buffer(string_length, 0xEE);
    InfoAnswer answer{0, size, "", {}};
    answer.result = server_->GetInfo(id, &answer.size, buffer, answer.segments);
    size_t copied =
        std::count_if(buffer.begin(), buffer.end(), [](uint8_t b) { return b != 0xEE; });
    answer.info.assign(buffer.begin(), buffer.begin() + copied);
    return answer;
  }

  static std::string InfoOf(const std::string& text) {
    return "INFO:" + FakeTranslation(text);
  }
};

TEST_F(SessionsTest, The129thInitIsRefusedAndAFreedLowestIdIsReused) {
  for (int32_t expected = 1; expected <= kMaxSessions; ++expected) {
    EXPECT_EQ(expected, Open());
  }
  int32_t window = 77;
  EXPECT_EQ(kNoFreeSession, server_->Init("/dict", kTimeoutMs, &window));
  EXPECT_EQ(77, window);
  EXPECT_EQ(1, engine_.CountCalls("EngInit"));

  EXPECT_EQ(0, server_->End(40));
  EXPECT_EQ(0, server_->End(5));
  EXPECT_EQ(5, Open());
  EXPECT_EQ(40, Open());
  EXPECT_EQ(0, engine_.CountCalls("EngEnd"));
}

// A later client shares the engine of the first, on the first folder; its
// Init only looks whether the engine's system files are still whole, and is
// refused (its slot freed) when they are not.
TEST_F(SessionsTest, LaterSessionsShareTheFirstFolder) {
  const int32_t first = Open(0, "/first/");
  int32_t window = 0;
  ASSERT_EQ(0, server_->Init("/second", 5000, &window));
  EXPECT_EQ((std::vector<std::string>{"EngInit(/first)", "CheckSystemFiles"}),
            engine_.calls());
  engine_.Script("CheckSystemFiles", status::kCannotOpen);
  window = 7;
  EXPECT_EQ(status::kCannotOpen, server_->Init("/first", 5000, &window));
  EXPECT_EQ(7, window);
  EXPECT_EQ(2, server_->open_sessions());
  EXPECT_EQ(0, TranslateNow(first, "dog"));
  window = 0;
  EXPECT_EQ(0, server_->Init("/first", 5000, &window));
  EXPECT_EQ(3, window);
}

// The engine runs under the busy time-out of the client it serves, counted
// from the last activity; another client's Init, with a time-out however
// small or large, changes nothing of it, and a time-out out of bounds is
// taken at the nearer bound.
TEST_F(SessionsTest, EachClientsBusyTimeoutIsItsOwnWithinBounds) {
  struct Case {
    int32_t asked;
    int32_t used;
  };
  for (const Case& c : {Case{1, kMinBusyTimeoutMs}, Case{0, kMinBusyTimeoutMs},
                        Case{-1, kMinBusyTimeoutMs}, Case{INT32_MIN, kMinBusyTimeoutMs},
                        Case{5000, 5000}, Case{INT32_MAX, kMaxBusyTimeoutMs}}) {
    SCOPED_TRACE(c.asked);
    int32_t a = Open();
    int32_t window = 0;
    ASSERT_EQ(0, server_->Init(nullptr, c.asked, &window));
    int32_t b = window;
    auto expect_timeout = [](int32_t ms) {
      g_fake_now += ms;
      EXPECT_EQ(kTranGoOn, CheckTranStop(0)) << ms;
      g_fake_now += 1;
      EXPECT_EQ(kTranTimedOut, CheckTranStop(0)) << ms;
    };
    ASSERT_EQ(0, TranslateNow(a, "dog"));
    expect_timeout(kTimeoutMs);
    ASSERT_EQ(0, TranslateNow(b, "dog"));
    expect_timeout(c.used);
    ASSERT_EQ(0, TranslateNow(a, "dog"));
    expect_timeout(kTimeoutMs);
    // And after the other has gone.
    ASSERT_EQ(0, server_->End(b));
    ASSERT_EQ(0, TranslateNow(a, "dog"));
    expect_timeout(kTimeoutMs);
    ASSERT_EQ(0, server_->End(a));
  }
}

TEST_F(SessionsTest, EndChecksItsIdAndStopsTheEngineWithTheLastLiveSession) {
  int32_t a = Open();
  int32_t b = Open();
  for (int32_t bad : {0, -3, 129, 3}) {
    EXPECT_EQ(status::kBadArgument, server_->End(bad));
    EXPECT_EQ(status::kBadArgument, server_->SetMode(bad, "C"));
    EXPECT_EQ(status::kBadArgument, server_->SetDictName(bad, "\tS", 1));
  }
  EXPECT_EQ(0, server_->End(a));
  EXPECT_EQ(status::kBadArgument, server_->End(a));  // a second End changes nothing
  EXPECT_EQ(0, engine_.CountCalls("EngEnd"));
  EXPECT_EQ("K:dog", [&] {
    std::string out;
    TranslateNow(b, "dog", &out);
    return out;
  }());
  EXPECT_EQ(0, server_->End(b));
  EXPECT_EQ(1, engine_.CountCalls("EngEnd"));
  EXPECT_FALSE(engine_.running());
}

TEST_F(SessionsTest, AFailedInitFreesItsSlotAndTheNextFirstSessionStartsTheEngine) {
  engine_.Script("EngInit", status::kCannotOpen);
  int32_t window = 9;
  EXPECT_EQ(status::kCannotOpen, server_->Init("/dict", kTimeoutMs, &window));
  EXPECT_EQ(9, window);
  EXPECT_EQ(status::kCannotOpen, server_->Error());

  EXPECT_EQ(1, Open());
  EXPECT_EQ(2, engine_.CountCalls("EngInit"));
  EXPECT_TRUE(engine_.running());
  EXPECT_EQ(0, TranslateNow(1, "dog"));
}

TEST_F(SessionsTest, LockKeepsOthersOutAndTheOwnersStateComesBackAfterUnlock) {
  int32_t a = Open();
  int32_t b = Open();
  ASSERT_EQ(0, TranslateNow(a, "hello"));
  ASSERT_EQ(0, server_->Lock(a));

  EXPECT_EQ(status::kEngineBusy, server_->Lock(b));
  EXPECT_EQ(status::kEngineBusy, TranslateNow(b, "bye"));
  EXPECT_EQ(status::kEngineBusy, server_->UnLock(b));
  EXPECT_EQ("K:hello", TrnTxt(a));

  ASSERT_EQ(0, server_->UnLock(a));
  ASSERT_EQ(0, server_->Lock(b));
  ASSERT_EQ(0, TranslateNow(b, "bye"));
  EXPECT_EQ(status::kEngineBusy, server_->Lock(a));
  ASSERT_EQ(0, server_->UnLock(b));

  EXPECT_EQ("K:hello", TrnTxt(a));  // restored through the engine from what was saved
  EXPECT_EQ(1, engine_.CountCalls("EngSetInfo(" + InfoOf("hello") + ")"));
  EXPECT_EQ("K:bye", TrnTxt(b));
  EXPECT_EQ(1, engine_.CountCalls("EngSetInfo(" + InfoOf("bye") + ")"));
}

TEST_F(SessionsTest, TheEndOfTheLockHolderReleasesTheLock) {
  int32_t a = Open();
  int32_t b = Open();
  ASSERT_EQ(0, server_->Lock(a));
  ASSERT_EQ(0, server_->End(a));
  EXPECT_EQ(0, server_->Lock(b));
}

// A lock whose holder has made no call for its time-out and the grace keeps
// nobody out: the next client gets in at its first call.  The lock is set
// aside, not lost: its holder may still let go of it, and gets it back with
// the engine.
TEST_F(SessionsTest, ALockHeldWithoutACallGivesWay) {
  int32_t window = 0;
  ASSERT_EQ(0, server_->Init("/dict", kMinBusyTimeoutMs, &window));
  const int32_t holder = window;
  const int32_t other = Open();
  ASSERT_EQ(0, server_->Lock(holder));
  g_fake_now += kMinBusyTimeoutMs + kBusyGraceMs;
  EXPECT_EQ(0, TranslateNow(holder, "dog"));  // a call: the wait starts again
  g_fake_now += kMinBusyTimeoutMs + kBusyGraceMs + 1;
  EXPECT_EQ(0, TranslateNow(other, "cat"));   // at its first call
  EXPECT_EQ(0, TranslateNow(holder, "dog"));  // back, with its lock
  EXPECT_EQ(status::kEngineBusy, TranslateNow(other, "cat"));
  EXPECT_EQ(0, server_->UnLock(holder));
  EXPECT_EQ(0, TranslateNow(other, "cat"));
}

// The line of clients refused while another holds the engine: the holder is
// not interrupted while nobody waits, however long it holds on; the first
// refused goes first; the holder's own calls wait once the turn is due; and
// a client that stops calling loses its place.
TEST_F(SessionsTest, WaitingClientsGoInTheOrderOfTheirFirstRefusal) {
  constexpr int32_t kHolderMs = 2000;
  auto open = [&](int32_t timeout_ms) {
    int32_t window = 0;
    EXPECT_EQ(0, server_->Init("/dict", timeout_ms, &window));
    return window;
  };
  const int32_t holder = open(kHolderMs);
  const int32_t first = open(kTimeoutMs);
  const int32_t second = open(kTimeoutMs);
  ASSERT_EQ(0, server_->Lock(holder));
  g_fake_now += 10 * kHolderMs;
  EXPECT_EQ(0, TranslateNow(holder, "run"));  // nobody waits: it holds on

  const int64_t refused = g_fake_now;
  EXPECT_EQ(status::kEngineBusy, TranslateNow(first, "one"));
  g_fake_now += 100;
  EXPECT_EQ(status::kEngineBusy, TranslateNow(second, "two"));
  // The holder has held the engine longer than its time-out: the first in
  // line is let in at its next call, before the holder's next start and
  // before the second in line.
  EXPECT_EQ(status::kEngineBusy, TranslateNow(holder, "again"));
  EXPECT_EQ(status::kEngineBusy, TranslateNow(second, "two"));
  std::string out;
  EXPECT_EQ(0, TranslateNow(first, "one", &out));
  EXPECT_EQ("K:one", out);
  EXPECT_LE(g_fake_now - refused, kHolderMs + kBusyGraceMs);
  EXPECT_EQ(0, TranslateNow(second, "two"));
  // The holder gets the engine back with its lock, and keeps it while nobody
  // waits.
  EXPECT_EQ(0, TranslateNow(holder, "again"));
  EXPECT_EQ("K:again", TrnTxt(holder));
  EXPECT_EQ(status::kEngineBusy, TranslateNow(first, "one"));
  ASSERT_EQ(0, server_->UnLock(holder));
  EXPECT_EQ(0, TranslateNow(first, "one"));

  // A waiting client that stops calling loses its place: the next client
  // is not kept waiting for it.
  ASSERT_EQ(0, server_->Lock(holder));
  EXPECT_EQ(status::kEngineBusy, TranslateNow(first, "one"));
  ASSERT_EQ(0, server_->UnLock(holder));
  EXPECT_EQ(status::kEngineBusy, TranslateNow(second, "two"));  // first goes first
  g_fake_now += kWaitingPatienceMs + 1;
  EXPECT_EQ(0, TranslateNow(second, "two"));
}

TEST_F(SessionsTest, TwoAlternatingClientsEachGetTheirOwnInformation) {
  int32_t a = Open();
  int32_t b = Open();
  for (const char* round : {"one", "two"}) {
    std::string text_a = std::string(round) + " for a";
    std::string text_b = std::string(round) + " for b, longer";
    ASSERT_EQ(0, TranslateNow(a, text_a));
    ASSERT_EQ(0, TranslateNow(b, text_b));  // a goes out, its state is saved

    InfoAnswer saved = Info(a, 512);  // a is not current: from what was saved
    EXPECT_EQ(0, saved.result);
    EXPECT_EQ(InfoOf(text_a), saved.info);
    EXPECT_EQ(static_cast<int32_t>(InfoOf(text_a).size()), saved.size);
    EXPECT_EQ(1, SegmentCount(saved.segments.data()));
    EXPECT_EQ(FakeTranslation(text_a).size() - 1, saved.segments[6]);

    InfoAnswer live = Info(b, 512);  // b is current: from the engine
    EXPECT_EQ(0, live.result);
    EXPECT_EQ(static_cast<int32_t>(InfoOf(text_b).size()), live.size);
    EXPECT_EQ(InfoOf(text_b), live.info);
    EXPECT_EQ(FakeTranslation(text_b).size() - 1, live.segments[6]);
  }
}

TEST_F(SessionsTest, GetInfoCopiesOnlyWhatFitsTheCallersString) {
  int32_t a = Open();
  int32_t b = Open();
  std::string long_text(3000, 'x');
  ASSERT_EQ(0, TranslateNow(a, long_text));
  const int32_t info_length = static_cast<int32_t>(InfoOf(long_text).size());

  // Current, a short string with a size far beyond any buffer: the engine
  // gets the session buffer's capacity, the caller's string stays untouched.
  InfoAnswer answer = Info(a, 16, 1 << 30);
  EXPECT_EQ("EngGetInfo(65536)", engine_.calls().back());
  EXPECT_EQ(0, answer.result);
  EXPECT_EQ(info_length, answer.size);
  EXPECT_EQ("", answer.info);

  // Current, a long string: the engine gets the string's capacity.
  answer = Info(a, 2000, 1 << 30);
  EXPECT_EQ("EngGetInfo(2000)", engine_.calls().back());
  EXPECT_EQ(status::kNoRoom, answer.result);
  EXPECT_EQ("", answer.info);
  answer = Info(a, 4000, 1 << 30);
  EXPECT_EQ(info_length, answer.size);
  EXPECT_EQ(InfoOf(long_text), answer.info);

  ASSERT_EQ(0, TranslateNow(b, "b"));  // a goes out
  answer = Info(a, 16);
  EXPECT_EQ(0, answer.result);
  EXPECT_EQ(info_length, answer.size);
  EXPECT_EQ("", answer.info);
  answer = Info(a, 2000, 7);
  EXPECT_EQ(status::kNoRoom, answer.result);
  EXPECT_EQ(info_length, answer.size);
  EXPECT_EQ("", answer.info);
  answer = Info(a, 4000, 7);
  EXPECT_EQ(0, answer.result);
  EXPECT_EQ(7, answer.size);  // left as it came
  EXPECT_EQ(InfoOf(long_text), answer.info);
}

// The bus adaptor hands the core a buffer it did not clear; a size that
// stays as it came may reach past the saved record, and that part of the
// buffer must read as zeros, not as what the buffer held.
TEST_F(SessionsTest,
       GetInfoOfASessionGoneOutClearsWhatTheStatedSizeReachesPastTheRecord) {
  int32_t a = Open();
  int32_t b = Open();
  std::string text(300, 'y');
  ASSERT_EQ(0, TranslateNow(a, text));
  ASSERT_EQ(0, TranslateNow(b, "b"));  // a goes out
  const std::string record = InfoOf(text);
  std::vector<uint8_t> buffer(2000, 0xEE);
  int32_t size = 1500;
  SegmentBytes segments{};
  ASSERT_EQ(0, server_->GetInfo(a, &size, buffer, segments));
  EXPECT_EQ(1500, size);
  EXPECT_EQ(record, std::string(buffer.begin(), buffer.begin() + record.size()));
  EXPECT_TRUE(std::all_of(buffer.begin() + record.size(), buffer.begin() + 1500,
                          [](uint8_t c) { return c == 0; }));
  EXPECT_TRUE(std::all_of(buffer.begin() + 1500, buffer.end(),
                          [](uint8_t c) { return c == 0xEE; }));
}

// A client may bring an empty string, whose buffer is no buffer at all: the
// answer copies nothing into it, also when there is nothing to copy.
TEST_F(SessionsTest, AnEmptyInfoStringOfASessionNeverSwitchedInGetsNothing) {
  int32_t a = Open();
  int32_t b = Open();
  ASSERT_EQ(0, TranslateNow(a, "dog"));
  for (int32_t id : {a, b}) {
    for (int32_t size : {0, -1, 64}) {
      SCOPED_TRACE(std::to_string(id) + " " + std::to_string(size));
      int32_t answer = size;
      SegmentBytes segments{};
      int32_t result = server_->GetInfo(id, &answer, std::span<uint8_t>(), segments);
      // The current client's information may not fit the size it states;
      // b has none to give.
      if (id == a) {
        EXPECT_TRUE(result == 0 || result == status::kNoRoom) << result;
      } else {
        EXPECT_EQ(0, result);
        EXPECT_EQ(0, answer);
      }
    }
  }
  EXPECT_EQ(0, Info(b, 0, 0).size);
}

TEST_F(SessionsTest, ARefusedDictionaryListLeavesNoClientCurrent) {
  int32_t a = Open();
  ASSERT_EQ(0, server_->SetDictName(a, "\tW/a", 0));
  ASSERT_EQ(0, server_->SetMode(a, "C"));
  int32_t b = Open();
  ASSERT_EQ(0, server_->SetDictName(b, "\twb", 0));  // stored, not yet checked
  ASSERT_EQ(0, server_->SetMode(b, "K"));

  EXPECT_EQ(status::kBadArgument, TranslateNow(b, "dog"));
  EXPECT_EQ(status::kBadArgument, server_->Error());
  // b did not become current under a's dictionaries and mode: every call of
  // b tries the switch again, and none reached the engine.
  int32_t result = 0;
  TrnTxt(b, &result);
  EXPECT_EQ(status::kBadArgument, result);
  EXPECT_EQ(0, engine_.CountCalls("EngTranslateSimple(dog)"));
  EXPECT_EQ(1, engine_.CountCalls("EngGetTrnTxt"));  // a's save only
  EXPECT_EQ(0, Info(b, 64).size);                    // b's answers come from its slot

  ASSERT_EQ(0, TranslateNow(a, "cat"));  // a comes back in whole
  EXPECT_EQ("C", engine_.mode());
  ASSERT_EQ(1u, engine_.dicts().size());
  EXPECT_EQ("/a", engine_.dicts()[0].path);

  EXPECT_EQ(0, server_->SetDictName(b, "\tW/b", 1));  // b mends its list and comes in
  EXPECT_EQ("K", engine_.mode());
  EXPECT_EQ("/b", engine_.dicts()[0].path);
}

TEST_F(SessionsTest, ADictionaryTheEngineCannotOpenStillBringsTheClientsMode) {
  int32_t a = Open();
  ASSERT_EQ(0, server_->SetMode(a, "C"));
  int32_t b = Open();
  ASSERT_EQ(0, server_->SetDictName(b, "\tS\tW/missing", 0));
  ASSERT_EQ(0, server_->SetMode(b, "K"));

  EXPECT_EQ(status::DictListFailed(1), TranslateNow(b, "dog"));
  EXPECT_EQ(status::DictListFailed(1), server_->Error());
  EXPECT_EQ("K", engine_.mode());
  std::string out;
  EXPECT_EQ(0, TranslateNow(b, "dog", &out));  // current now, nothing restored again
  EXPECT_EQ("K:dog", out);
  EXPECT_EQ(1, engine_.CountCalls("EngSetDictName"));
}

TEST_F(SessionsTest, SetDictNameAndSetModeApplyAtOnceOnlyForTheCurrentClient) {
  int32_t a = Open();
  int32_t b = Open();
  EXPECT_EQ(0, server_->SetMode(a, "CO"));
  EXPECT_EQ("CO", engine_.mode());
  EXPECT_EQ(0, server_->SetMode(b, "K"));
  EXPECT_EQ("CO", engine_.mode());
  EXPECT_EQ(0, server_->SetDictName(b, "\tU/b", 0));
  EXPECT_EQ(0, engine_.CountCalls("EngSetDictName"));
  EXPECT_EQ(0, server_->SetDictName(b, "\tU/b", 1));  // switches b in
  EXPECT_EQ("K", engine_.mode());
  EXPECT_EQ("/b", engine_.dicts()[0].path);
  EXPECT_EQ(status::kBadArgument, server_->SetDictName(b, "\tq", 0));  // current: applied
}

TEST_F(SessionsTest, EveryMethodChecksItsClientId) {
  Open();
  Open();
  ASSERT_EQ(0, server_->End(2));
  auto calls = server_test::SwitchingCalls();
  auto others = server_test::OtherIdCalls();
  calls.insert(calls.end(), others.begin(), others.end());
  size_t engine_calls = engine_.calls().size();
  for (int32_t bad : {0, -1, 2, 129, 100000}) {
    for (auto& [name, call] : calls) {
      EXPECT_EQ(status::kBadArgument, call(*server_, bad)) << name << " " << bad;
    }
  }
  EXPECT_EQ(engine_calls, engine_.calls().size());
}

TEST_F(SessionsTest, EverySwitchingMethodWorksForALiveClient) {
  int32_t a = Open();
  ASSERT_EQ(0, TranslateNow(a, "dog"));
  for (auto& [name, call] : server_test::SwitchingCalls()) {
    int32_t result = call(*server_, a);
    EXPECT_NE(status::kBadArgument, result) << name;
    EXPECT_NE(status::kEngineBusy, result) << name;
    EXPECT_EQ(0, server_->UnLock(a));
  }
}

TEST_F(SessionsTest, TranslationWithoutACommandIdOrWindowIsAnsweredInTheCall) {
  int32_t a = Open(0);
  int32_t b = Open(12);
  for (auto [id, command] : {std::pair{a, kCommand}, std::pair{b, 0}}) {
    char out[32];
    int32_t size = sizeof(out);
    SegmentBytes segments{};
    EXPECT_EQ(0, server_->TranslateSimple(id, 0, "dog", &size, out, segments, command));
    EXPECT_STREQ("K:dog", out);
    EXPECT_EQ(6, size);
    EXPECT_EQ(0, server_->IsBusy());
  }
  server_->DeliverCompletions();
  EXPECT_EQ(0, sink_.queued());
  EXPECT_TRUE(sink_.delivered().empty());
}

TEST_F(SessionsTest, TranslationNeverWritesPastTheCallersString) {
  int32_t a = Open();
  char out[8];
  std::memset(out, 'x', sizeof(out));
  int32_t size = 1000;
  SegmentBytes segments{};
  EXPECT_EQ(status::kTextTooLong,
            server_->TranslateSimple(a, 0, "a long sentence", &size,
                                     std::span<char>(out, 4), segments, 0));
  EXPECT_EQ(std::string(4, 'x'), std::string(out + 4, 4));
  EXPECT_EQ(1, size);
}

TEST_F(SessionsTest, TranStopWithNothingQueuedSendsNoNoticeWithoutACommand) {
  int32_t a = Open(7);
  EXPECT_EQ(0, server_->TranStop(a));
  server_->DeliverCompletions();
  EXPECT_EQ(0, sink_.queued());
  EXPECT_TRUE(sink_.delivered().empty());

  char out[16];
  int32_t size = sizeof(out);
  EXPECT_EQ(status::kStopped, server_->GetTranData(a, &size, out));
  EXPECT_EQ(0, size);
}

TEST_F(SessionsTest, GetTranDataGivesNoClientAnotherClientsResult) {
  int32_t a = Open(7);
  int32_t b = Open(8);
  ASSERT_EQ(0, server_->TranStop(a));  // a's result: stopped
  ASSERT_EQ(0, TranslateNow(b, "dog"));
  char out[16];
  int32_t size = sizeof(out);
  EXPECT_EQ(kNoResultForSession, server_->GetTranData(b, &size, out));
  EXPECT_EQ(kNoResultForSession, server_->GetTranData(a, &size, out));  // not current
}

TEST(ServerWithoutWorker, QueuedRequestsEndAtOnceWithNotStarted) {
  server_test::FakeEngine engine;
  server_test::FakeSink sink;
  ServerCore server(engine, sink, ServerOptions{&FakeNow, false});
  EXPECT_FALSE(server.worker_started());
  int32_t window_in_id_out = 7;
  ASSERT_EQ(0, server.Init("/dict", kTimeoutMs, &window_in_id_out));
  int32_t a = window_in_id_out;

  char out[32];
  int32_t size = sizeof(out);
  SegmentBytes segments{};
  EXPECT_EQ(status::kTranNotStarted,
            server.TranslateSimple(a, 0, "dog", &size, out, segments, kCommand));
  EXPECT_EQ(0, size);
  EXPECT_EQ(1, sink.queued());
  EXPECT_TRUE(sink.delivered().empty());  // not from inside the call
  server.DeliverCompletions();
  ASSERT_EQ(1u, sink.delivered().size());
  EXPECT_EQ(a, sink.delivered()[0].client_id);
  EXPECT_EQ(7, sink.delivered()[0].window);
  EXPECT_EQ(kCommand, sink.delivered()[0].command_id);

  EXPECT_EQ(0, server.IsBusy());
  size = sizeof(out);
  EXPECT_EQ(status::kTranNotStarted, server.GetTranData(a, &size, out));
  EXPECT_EQ(0, engine.CountCalls("EngTranslateSimple"));
}

TEST_F(SessionsTest, SetClientWndSwapsTheWindow) {
  int32_t a = Open(3);
  int32_t window = 9;
  EXPECT_EQ(0, server_->SetClientWnd(a, &window));
  EXPECT_EQ(3, window);
  window = 0;
  EXPECT_EQ(0, server_->SetClientWnd(a, &window));
  EXPECT_EQ(9, window);
}

TEST_F(SessionsTest, OutStringsAreFilledOnlyWithinTheirCapacity) {
  int32_t a = Open();
  char out[16];

  std::memset(out, 'x', sizeof(out));
  int32_t size = 100;
  EXPECT_EQ(0, server_->Version(&size, std::span<char>(out, 5)));
  EXPECT_EQ(15, size);
  EXPECT_STREQ("Fake", out);
  EXPECT_EQ('x', out[5]);

  std::memset(out, 'x', sizeof(out));
  int32_t count = 0;
  int32_t list_size = 0;
  std::span<uint8_t> list(reinterpret_cast<uint8_t*>(out), 10);
  EXPECT_EQ(0, server_->GetEquiv(a, 0, 0, &count, &list_size, list));
  EXPECT_EQ(5, count);
  EXPECT_EQ(kEquivListBytes, list_size);
  EXPECT_EQ(0x01, out[2]);  // value 1, little-endian
  EXPECT_EQ(std::string(6, 'x'), std::string(out + 10, 6));

  std::memset(out, 'x', sizeof(out));
  size = 9;
  EXPECT_EQ(status::kBadArgument,
            server_->TranBlock(a, 0, &size, std::span<char>(out, 8)));
  EXPECT_EQ(std::string(16, 'x'), std::string(out, 16));

  std::memset(out, 'x', sizeof(out));
  size = 1000;
  EXPECT_EQ(status::kTextTooLong,
            server_->GetWord(a, 1, &count, &size, std::span<char>(out, 4)));
  EXPECT_EQ(std::string(16, 'x'), std::string(out, 16));

  char order[3];
  std::memset(out, 'x', sizeof(out));
  size = 1000;
  EXPECT_EQ(0, server_->GetDictTop(a, order, &size, out));
  EXPECT_STREQ("ap", order);  // the engine's "apple", cut to the caller's string
  EXPECT_STREQ("apple(n,*):k", out);
  EXPECT_EQ(13, size);

  std::memset(out, 'x', sizeof(out));
  int32_t length = 0;
  EXPECT_EQ(status::kBadArgument, server_->SeparateSentence(a, out, 16, &length));
  EXPECT_EQ(0, engine_.CountCalls("SplitSentences"));
}

}  // namespace
