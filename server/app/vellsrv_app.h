// The program vellsrv: the translation server's application.
//
// Started for automation (by the bus, which runs the service file's command
// with --automation, or by a client that starts it so) it shows nothing: it
// puts its document on the bus and serves clients.  Started by a person it
// also shows its main window.  A second server, which cannot take the bus
// name, ends at once.  The program ends when no window is shown and no
// session has been open for a while, when the person closes the window while
// no client has a session, or when its bus goes away.

#ifndef VELL_SERVER_APP_VELLSRV_APP_H_
#define VELL_SERVER_APP_VELLSRV_APP_H_

#include "server/engine.h"

// How long the program stays without a window and without sessions.
inline constexpr int kIdleExitMs = 30000;

// Runs the program over the engine; its exit status.
int RunVellsrv(int argc, char** argv, Engine& engine);

#endif  // VELL_SERVER_APP_VELLSRV_APP_H_
