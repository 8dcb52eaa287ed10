#include "client/app/automation/page_hooks.h"

#include "client/core/transrv.h"
#include "client/web/page_writer.h"

namespace {

PageHookFailures g_failures;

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
    return Counted(server->TranslateSimple(mode, text, length, out, segments, 0));
  };
  hooks.fetch_positions = [server](int32_t* length, char* out,
                                   uint8_t* segments) -> int32_t {
    return Counted(server->GetInfo(length, reinterpret_cast<uint8_t*>(out), segments));
  };
  SetPageTranslateHooks(hooks);
}
