// How the server tells a client that its queued translation (or its stop) is
// done: a notice to the client's window, which the transport delivers.
//
// Notices never reach the transport from inside a server call.  The server
// queues them and calls CompletionQueued; the transport then arranges for its
// own thread to call ServerCore::DeliverCompletions later (a queued call in
// its event loop), which hands each notice that still has a live target to
// DeliverCompletion.  So a client always sees the reply of the call that
// queued a notice before the notice itself.

#ifndef VELL_SERVER_COMPLETION_SINK_H_
#define VELL_SERVER_COMPLETION_SINK_H_

#include <cstdint>

struct CompletionNotice {
  int32_t client_id;   // the session whose request it was
  int32_t window;      // that session's window number (never 0)
  int32_t command_id;  // the command id of that session's request
};

class CompletionSink {
 public:
  virtual ~CompletionSink() = default;
  // One or more notices wait.  Called from any thread (the worker included),
  // also while a server call is in progress, with no server lock held.  Must
  // not call into the server directly.
  virtual void CompletionQueued() = 0;
  // One notice, from DeliverCompletions, on the thread that called it.
  virtual void DeliverCompletion(const CompletionNotice& notice) = 0;
};

#endif  // VELL_SERVER_COMPLETION_SINK_H_
