// Server hooks for the tests of the engine's stop polls: they answer a
// chosen stop check from the at-th check on, and count the checks.

#ifndef VELL_ENGINE_CONTROL_TESTS_STOP_AT_HOOKS_H_
#define VELL_ENGINE_CONTROL_TESTS_STOP_AT_HOOKS_H_

#include "lexicon/base/server_hooks.h"

// Answers |answer| from the |at|-th check on, and counts the checks.
class StopAt : public ServerHooks {
 public:
  StopAt(int at, int answer) : at_(at), answer_(answer) {}
  int CheckTranStop() override { return ++polls_ >= at_ ? answer_ : kTranGoOn; }
  int polls() const { return polls_; }

 private:
  int at_;
  int answer_;
  int polls_ = 0;
};

#endif  // VELL_ENGINE_CONTROL_TESTS_STOP_AT_HOOKS_H_
