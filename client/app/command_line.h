// CTranCmdLineInfo: the command line of vorn.
//
//   vorn [FILE_TIRK|FILE_VELL|FILE_TEXT|FILE_OUT|FILE_HTML|FILE_OXAL] [Super]
//        [C] [qr] [--automation] [FILE]
//
// The file-kind switches (exact case) say how to read the file to open; the
// last one given wins.  "Super" (exact) switches on patent mode, "C" (any
// case) translates the clipboard and ends, "qr" (any case) keeps the browser
// link and the floating bar's showing off.  The automation switches
// (--automation, -Automation, /Automation, -Embedding, /Embedding, any case)
// start the program for automation, without a window.  Any other argument
// names the file to open; a second one is refused.

#ifndef VELL_CLIENT_APP_COMMAND_LINE_H_
#define VELL_CLIENT_APP_COMMAND_LINE_H_

#include <QString>
#include <QStringList>

#include "client/core/app_settings.h"

struct CTranCmdLineInfo {
  FileKind file_kind = kFileKindByExtension;
  bool patent_mode = false;
  bool clipboard_run = false;
  bool no_web = false;
  bool automation = false;
  QString file;
  // Empty when the line was understood.
  QString error;

  // Whether a second instance started with this line ends (hands over to
  // the first): nothing to open, no automation, no clipboard run.
  bool HandsOver() const { return file.isEmpty() && !automation && !clipboard_run; }

  // Reads the arguments, the program's name first.
  static CTranCmdLineInfo Parse(const QStringList& arguments);
};

#endif  // VELL_CLIENT_APP_COMMAND_LINE_H_
