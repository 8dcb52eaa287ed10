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
// start the program for automation, without a window.  "--help" (or "-h")
// asks for the usage, "--version" for the version; both end the program.  Any
// other argument that starts with "-" is an unknown option and is refused;
// after "--" every argument is a file name.  Any other argument names the
// file to open; a second one is refused.

#ifndef VELL_CLIENT_APP_COMMAND_LINE_H_
#define VELL_CLIENT_APP_COMMAND_LINE_H_

#include <QString>
#include <QStringList>
#include <cstdio>

#include "client/core/app_settings.h"

struct CTranCmdLineInfo {
  FileKind file_kind = kFileKindByExtension;
  bool patent_mode = false;
  bool clipboard_run = false;
  bool no_web = false;
  bool automation = false;
  bool help = false;
  bool version = false;
  QString file;
  // Empty when the line was understood.
  QString error;

  // Whether a second instance started with this line ends (hands over to
  // the first): nothing to open, no automation, no clipboard run.
  bool HandsOver() const { return file.isEmpty() && !automation && !clipboard_run; }

  // Reads the arguments, the program's name first.
  static CTranCmdLineInfo Parse(const QStringList& arguments);
  // The usage text, for standard output (--help) or standard error.
  static QString Usage();
};

// What a command line asks before any window: the usage for --help and the
// |version| text for --version on |out|, or the refusal of a line that was not
// understood (its error and the usage) on |err|.  The program's exit status
// (0 or 2), or -1 when the program goes on.
int AnswerCommandLine(const CTranCmdLineInfo& info, const QString& version,
                      std::FILE* out, std::FILE* err);

#endif  // VELL_CLIENT_APP_COMMAND_LINE_H_
