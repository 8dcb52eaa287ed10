// vellsrv: the translation server over the translation engine.

#include <cstdio>
#include <cstdlib>

#include "server/app/vellsrv_app.h"
#include "server/engine_binding.h"

int main(int argc, char** argv) {
  int status = 0;
  {
    EngineBinding engine;
    status = RunVellsrv(argc, argv, engine);
  }
  // Everything of the program's own has ended above (sessions, engine,
  // stores).  What is left are the library's global objects: Qt's D-Bus
  // connection manager can deadlock tearing down connections that a direct
  // client closed as the bus went away, which left the server running with
  // nobody to serve; they are left to the system.
  std::fflush(nullptr);
  std::_Exit(status);
}
