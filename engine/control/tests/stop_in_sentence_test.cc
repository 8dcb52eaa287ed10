// A stop request and the busy time-out end a translation in the middle of a
// long sentence: the analysis polls the server between its steps.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/engine_entry.h"
#include "engine/control/tests/stop_at_hooks.h"
#include "lexicon/base/server_hooks.h"

namespace {

const char kLongSentence[] =
    "The people who live in the small house near the old church by the river have "
    "told us that they will give the books and the pictures that their father had "
    "kept for many years to the school in the city when the new library opens in "
    "the spring of next year.";

class StopInSentence : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, EngInit(VELL_DATA_DIR)); }
  void TearDown() override {
    InstallServerHooks(nullptr);
    EngEnd();
  }

  Status Translate(const char* text) {
    return EngTranslateSimple(0, text, nullptr, sizeof out_, out_, nullptr, nullptr);
  }

  char out_[4096];
};

TEST_F(StopInSentence, AStopOrTimeOutEndsTheSentenceWhereItStands) {
  // Polls of a whole translation, then a stop and a time-out halfway.
  StopAt never(1 << 30, kTranGoOn);
  InstallServerHooks(&never);
  ASSERT_EQ(0, Translate(kLongSentence));
  int whole = never.polls();
  ASSERT_GT(whole, 4);
  for (int answer : {kTranStopRequested, kTranTimedOut}) {
    StopAt halfway(whole / 2, answer);
    InstallServerHooks(&halfway);
    EXPECT_EQ(answer == kTranStopRequested ? status::kStopped : status::kBusyTimeout,
              Translate(kLongSentence));
    EXPECT_LT(halfway.polls(), whole);
    // The next sentence translates as usual.
    InstallServerHooks(&never);
    EXPECT_EQ(0, Translate("I love you."));
  }
}

}  // namespace
