#include "client/app/automation/page_hooks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/core/transrv.h"
#include "client/web/page_writer.h"
#include "server/segment_table.h"

namespace {

PageHookFailures g_failures;

// The information of the sentence just translated, fetched in the same
// batch as its translation; the fetch hook hands it over once.
struct FetchedInfo {
  bool ready = false;
  Status status = 0;
  int32_t length = 0;
  std::vector<uint8_t> record = std::vector<uint8_t>(page_writer::kWorkBytes);
  uint8_t table[kSegmentTableBytes] = {};
};
FetchedInfo g_fetched;

// Counts a failed call; the status as it came.
int32_t Counted(int32_t status) {
  if (status < 0) {
    if (g_failures.count++ == 0) g_failures.first_status = status;
  }
  return status;
}

}  // namespace

PageHookFailures TakePageHookFailures() {
  PageHookFailures taken = g_failures;
  g_failures = {};
  return taken;
}

void InstallPageTranslateHooks(Transrv* server) {
  if (server == nullptr) {
    SetPageTranslateHooks({});
    return;
  }
  PageTranslateHooks hooks;
  hooks.translate = [server](int32_t mode, const char* text, int32_t* length, char* out,
                             uint8_t* segments) -> int32_t {
    // The page writer asks for the information right after a translation
    // that worked: both go to the server in one batch.
    g_fetched.ready = false;
    g_fetched.length = page_writer::kWorkBytes;
    std::memcpy(g_fetched.table, segments, sizeof g_fetched.table);
    const Status result = server->TranslateWithInfo(
        mode, text, length, out, segments, &g_fetched.length, g_fetched.record.data(),
        g_fetched.table, &g_fetched.status);
    g_fetched.ready = result >= 0;
    return Counted(result);
  };
  hooks.fetch_positions = [server](int32_t* length, char* out,
                                   uint8_t* segments) -> int32_t {
    if (g_fetched.ready && *length == page_writer::kWorkBytes) {
      g_fetched.ready = false;
      if (g_fetched.status >= 0) {
        std::memcpy(out, g_fetched.record.data(),
                    static_cast<size_t>(std::clamp(g_fetched.length, 0, *length)));
        std::memcpy(segments, g_fetched.table, sizeof g_fetched.table);
      }
      *length = g_fetched.length;
      return Counted(g_fetched.status);
    }
    return Counted(server->GetInfo(length, reinterpret_cast<uint8_t*>(out), segments));
  };
  SetPageTranslateHooks(hooks);
}
