/*
 * Passes each alert text to the one installed handler held in a file-level pointer, or else prints
 * it to standard error.
 */
#include "client/editor/model/editor_alerts.h"

#include <cstdio>

namespace editor_alerts {
namespace {

AlertHandler g_handler = nullptr;

}  // namespace

void SetAlertHandler(AlertHandler handler) { g_handler = handler; }

void Alert(const char* utf8_text) {
  if (g_handler != nullptr) {
    g_handler(utf8_text);
  } else {
    std::fprintf(stderr, "%s\n", utf8_text);
  }
}

}  // namespace editor_alerts
