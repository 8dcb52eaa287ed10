// How the server tells a client that its queued translation (or its stop) is
// done: a notice to the client's window, which the transport delivers.
//
// Notices never reach the transport from inside a server call.  The server
// queues them and calls CompletionQueued; the transport then arranges for
// ServerCore::DeliverCompletions to be called once the call has been answered
// (a queued call in its event loop, or right after it has sent the reply),
// which hands each notice that still has a live target to DeliverCompletion.
// So a client always sees the reply of the call that queued a notice before
// the notice itself.
//
// A transport whose DeliverCompletion may run on any thread says so with
// DeliversFromWorker: the worker then delivers the notices of the requests it
// finishes itself, as soon as each is done, instead of calling
// CompletionQueued.  Such a transport must still send the reply of a call
// before any notice that a later thread hands it (a transport that sends
// everything from one thread in the order it was given does).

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
  // Notices are handed over one delivery at a time, in the order they were
  // queued, whichever threads deliver them.
  virtual void DeliverCompletion(const CompletionNotice& notice) = 0;
  // True when DeliverCompletion may be called on the worker's thread.
  virtual bool DeliversFromWorker() const { return false; }
};

#endif  // VELL_SERVER_COMPLETION_SINK_H_
