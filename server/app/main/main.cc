// vellsrv: the translation server over the translation engine.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "server/app/vellsrv_app.h"
#include "server/engine_binding.h"

namespace {

// Each client of the direct road holds a descriptor, beside the bus, the
// dictionaries and the work files: the soft limit (often 1024) is raised to
// the hard one, so that the road's cap on connections, not the limit, is
// what a crowd of clients meets.  Where the hard limit cannot be taken (it
// may be unlimited), the soft one stays.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  rlimit raised = limit;
  raised.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &raised);
}

}  // namespace

int main(int argc, char** argv) {
  RaiseDescriptorLimit();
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
