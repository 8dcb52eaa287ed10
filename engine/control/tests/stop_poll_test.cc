// The engine's polls of the server's check: the frequent poll asks the server
// on one call in kStopPollInterval and passes its answer on; the poll at a
// coarse step asks every time.

#include "engine/control/stop_poll.h"

#include <gtest/gtest.h>

#include "engine/control/tests/stop_at_hooks.h"
#include "lexicon/base/server_hooks.h"

namespace {

class StopPoll : public ::testing::Test {
 protected:
  void TearDown() override { InstallServerHooks(nullptr); }
};

TEST_F(StopPoll, TheFrequentPollAsksTheServerOnceAnInterval) {
  StopAt never(1 << 30, kTranGoOn);
  InstallServerHooks(&never);
  const int calls = 10 * static_cast<int>(kStopPollInterval);
  for (int i = 0; i < calls; ++i) ASSERT_EQ(status::kOk, PollTranStopSometimes());
  EXPECT_EQ(10, never.polls());
}

TEST_F(StopPoll, TheFrequentPollHearsAStopOrTimeOutWithinAnInterval) {
  const struct {
    int answer;
    Status status;
  } kCases[] = {{kTranStopRequested, status::kStopped},
                {kTranTimedOut, status::kBusyTimeout}};
  for (const auto& c : kCases) {
    StopAt first(1, c.answer);
    InstallServerHooks(&first);
    Status heard = status::kOk;
    uint32_t calls = 0;
    while (heard == status::kOk && calls <= kStopPollInterval) {
      heard = PollTranStopSometimes();
      ++calls;
    }
    EXPECT_EQ(c.status, heard) << c.answer;
    EXPECT_LE(calls, kStopPollInterval);
    EXPECT_EQ(1, first.polls());
  }
}

TEST_F(StopPoll, TheCoarsePollAsksEveryTime) {
  StopAt third(3, kTranStopRequested);
  InstallServerHooks(&third);
  EXPECT_EQ(status::kOk, PollTranStopNow());
  EXPECT_EQ(status::kOk, PollTranStopNow());
  EXPECT_EQ(status::kStopped, PollTranStopNow());
  EXPECT_EQ(3, third.polls());
}

}  // namespace
