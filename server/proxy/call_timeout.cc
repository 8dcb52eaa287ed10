/*
 * Turns a client's busy time-out into the reply time-out set on its server proxy.
 */
#include "server/proxy/call_timeout.h"

#include <algorithm>
#include <climits>

#include "server/busy_grace.h"

int ServerCallTimeoutMs(int32_t busy_timeout_ms) {
  // Summed in 64 bits, then capped at INT_MAX, so a huge busy time-out cannot overflow.
  int64_t total = static_cast<int64_t>(std::max(busy_timeout_ms, 0)) + kBusyGraceMs +
                  kCallTimeoutMarginMs;
  return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

void SetServerCallTimeout(QDBusAbstractInterface& proxy, int32_t busy_timeout_ms) {
  proxy.setTimeout(ServerCallTimeoutMs(busy_timeout_ms));
}
