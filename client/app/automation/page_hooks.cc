#include "client/app/automation/page_hooks.h"

#include "client/core/transrv.h"
#include "client/web/page_writer.h"

void InstallPageTranslateHooks(Transrv* server) {
  if (server == nullptr) {
    SetPageTranslateHooks({});
    return;
  }
  PageTranslateHooks hooks;
  hooks.translate = [server](int32_t mode, const char* text, int32_t* length, char* out,
                             uint8_t* segments) -> int32_t {
    return server->TranslateSimple(mode, text, length, out, segments, 0);
  };
  hooks.fetch_positions = [server](int32_t* length, char* out,
                                   uint8_t* segments) -> int32_t {
    return server->GetInfo(length, reinterpret_cast<uint8_t*>(out), segments);
  };
  SetPageTranslateHooks(hooks);
}
