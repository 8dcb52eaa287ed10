// How long after its busy time-out a busy engine is given up: the server's
// switching waits this much longer than the engine's own time-out, and a
// client waits longer still for a reply.

#ifndef VELL_SERVER_BUSY_GRACE_H_
#define VELL_SERVER_BUSY_GRACE_H_

#include <cstdint>

inline constexpr int64_t kBusyGraceMs = 4000;

#endif  // VELL_SERVER_BUSY_GRACE_H_
