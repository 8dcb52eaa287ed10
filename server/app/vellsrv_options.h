// The command line of vellsrv.
//
//   vellsrv [--automation] [--dict-dir <folder>]
//
// --automation (also -Automation, /Automation, -Embedding and /Embedding, in
// any case): started for automation, by the bus or by a client: no window.
// --dict-dir: the dictionary folder that the window's test command uses and
// that Init gives the engine when a client names none; by default
// <prefix>/share/orvane/dict beside the installed program.

#ifndef VELL_SERVER_APP_VELLSRV_OPTIONS_H_
#define VELL_SERVER_APP_VELLSRV_OPTIONS_H_

#include <QString>
#include <QStringList>

struct VellsrvOptions {
  bool automation = false;
  QString dict_dir;
  // Empty when the line was understood.
  QString error;
  bool help = false;
};

// program_dir is the folder of the running program, from which the default
// dictionary folder is found.
VellsrvOptions ParseVellsrvOptions(const QStringList& arguments,
                                   const QString& program_dir);

// True when the raw command line asks for automation: read before the
// application object exists, which depends on it.
bool AsksForAutomation(int argc, char** argv);

// The usage text.
QString VellsrvUsage();

#endif  // VELL_SERVER_APP_VELLSRV_OPTIONS_H_
