/*
 * Tests the translation stop control and the process-wide server hooks. A TranStopControl built on
 * a fake clock reports a time-out only once more than its time-out has passed since its busy mark,
 * reports a stop request once, and lets a time-out win over a stop. Installed ServerHooks answer
 * CheckTranStop until removed, after which the default control answers again. Tests share g_now,
 * so each test that depends on time sets it before building its control.
 */
#include "lexicon/base/server_hooks.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Read through FakeClock; a control takes its first busy mark from it when built, as the test
// starting at 2000 shows.
int64_t g_now = 0;
int64_t FakeClock() { return g_now; }

TEST(TranStopControl, TimesOutOnlyAfterTheTimeoutHasPassed) {
  g_now = 1000;
  TranStopControl control(&FakeClock);
  control.SetTimeout(500);
  g_now = 1500;
  EXPECT_EQ(kTranGoOn, control.CheckTranStop());
  g_now = 1501;
  // 1501 minus the 1000 at construction is 501, past the 500 time-out; at 1500 the two are equal
  // and the control still goes on.
  EXPECT_EQ(kTranTimedOut, control.CheckTranStop());
  control.MarkBusy();
  EXPECT_EQ(kTranGoOn, control.CheckTranStop());
}

TEST(TranStopControl, IsBusyTimedOutMeasuresFromTheBusyMark) {
  g_now = 2000;
  TranStopControl control(&FakeClock);
  g_now = 6000;
  EXPECT_FALSE(control.IsBusyTimedOut(4000));
  g_now = 6001;
  EXPECT_TRUE(control.IsBusyTimedOut(4000));
  control.MarkBusy();
  EXPECT_FALSE(control.IsBusyTimedOut(0));
}

TEST(TranStopControl, StopIsReportedOnceAndClearsRunning) {
  TranStopControl control(&FakeClock);
  control.SetRunning(true);
  control.RequestStop();
  EXPECT_EQ(kTranStopRequested, control.CheckTranStop());
  EXPECT_FALSE(control.running());
  EXPECT_EQ(kTranGoOn, control.CheckTranStop());
}

TEST(TranStopControl, TimeoutWinsOverAStopRequest) {
  g_now = 0;
  TranStopControl control(&FakeClock);
  control.SetTimeout(10);
  control.RequestStop();
  g_now = 11;
  EXPECT_EQ(kTranTimedOut, control.CheckTranStop());
  EXPECT_TRUE(control.stop_requested());
}

TEST(TranStopControl, StopFromAnotherThreadIsSeen) {
  TranStopControl control;
  std::thread other([&] { control.RequestStop(); });
  other.join();
  EXPECT_EQ(kTranStopRequested, control.CheckTranStop());
}

class CountingHooks : public ServerHooks {
 public:
  // Answers stop on exactly the second call, so the test can tell its two calls apart.
  int CheckTranStop() override { return ++calls == 2 ? kTranStopRequested : kTranGoOn; }
  int calls = 0;
};

TEST(ServerHooks, InstalledHooksAnswerUntilRemoved) {
  CountingHooks hooks;
  InstallServerHooks(&hooks);
  EXPECT_EQ(kTranGoOn, CheckTranStop(0));
  EXPECT_EQ(kTranStopRequested, CheckTranStop(0));
  EXPECT_EQ(0, ReturnZero());
  InstallServerHooks(nullptr);
  EXPECT_EQ(2, hooks.calls);
  // Restarts the default control's busy time, so this answer does not depend on how long the
  // process has run.
  DefaultTranStopControl().MarkBusy();
  EXPECT_EQ(kTranGoOn, CheckTranStop(0));
}

// Without a server, each translation starts the default control's busy time,
// so a process older than the time-out still translates; with hooks installed
// the default control is left alone.
TEST(ServerHooks, ATranslationWithoutAServerStartsTheDefaultBusyTime) {
  TranStopControl& control = DefaultTranStopControl();
  const int32_t saved = control.timeout();
  control.SetTimeout(200);
  control.MarkBusy();
  // 250 ms of real sleep passes the 200 ms time-out, so the default control answers timed out.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(kTranTimedOut, CheckTranStop(0));

  CountingHooks hooks;
  InstallServerHooks(&hooks);
  // With hooks installed this leaves the default busy time alone, so after removal the control
  // still reports the time-out.
  MarkDefaultBusy();
  InstallServerHooks(nullptr);
  EXPECT_EQ(kTranTimedOut, CheckTranStop(0));

  MarkDefaultBusy();
  EXPECT_EQ(kTranGoOn, CheckTranStop(0));
  control.SetTimeout(saved);
}

}  // namespace
