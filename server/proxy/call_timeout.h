// The time a client of the translation server waits for a reply.
//
// The server answers one call at a time, and a synchronous translation may run
// until the busy time-out that the client gave Init; a busy engine is given up
// only kBusyGraceMs later.  A client must wait longer than both, or its call
// fails while the server is still working on it.

#ifndef VELL_SERVER_PROXY_CALL_TIMEOUT_H_
#define VELL_SERVER_PROXY_CALL_TIMEOUT_H_

#include <QDBusAbstractInterface>
#include <cstdint>

// Beyond the busy time-out and its grace, room for the bus and the reply.
inline constexpr int32_t kCallTimeoutMarginMs = 2000;

// The reply time-out for a client whose busy time-out is busy_timeout_ms:
// busy_timeout_ms + kBusyGraceMs + kCallTimeoutMarginMs (a negative time-out
// counts as 0).
int ServerCallTimeoutMs(int32_t busy_timeout_ms);

// Sets that time-out on a proxy of the server.
void SetServerCallTimeout(QDBusAbstractInterface& proxy, int32_t busy_timeout_ms);

#endif  // VELL_SERVER_PROXY_CALL_TIMEOUT_H_
