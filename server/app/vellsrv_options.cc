/*
 * Parses vellsrv's command line. AsksForAutomation scans the raw argv before any Qt application
 * exists. ParseVellsrvOptions walks the arguments after the program name, sets the automation
 * flag, the dictionary folder and the help flag, and stops at the first argument it does not know,
 * leaving an error message. VellsrvUsage is the text printed for --help or after an error.
 */
#include "server/app/vellsrv_options.h"

#include <QDir>

namespace {

// Compared in lower case, so -Embedding and /AUTOMATION match too.
bool IsAutomationSwitch(const QString& argument) {
  static const QStringList switches = {"--automation", "-automation", "/automation",
                                       "-embedding", "/embedding"};
  return switches.contains(argument.toLower());
}

}  // namespace

bool AsksForAutomation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (IsAutomationSwitch(QString::fromLocal8Bit(argv[i]))) return true;
  }
  return false;
}

VellsrvOptions ParseVellsrvOptions(const QStringList& arguments,
                                   const QString& program_dir) {
  VellsrvOptions options;
  // With the empty program_dir of the early parse, this yields a path from the root; only the
  // later parse gives the real default.
  options.dict_dir =
      QDir::cleanPath(program_dir + QStringLiteral("/" VELL_DICT_RELATIVE_DIR));
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (IsAutomationSwitch(argument)) {
      options.automation = true;
    } else if (argument == QLatin1String("--dict-dir") && i + 1 < arguments.size()) {
      // Relative folders resolve against the current directory: --dict-dir dict run from /tmp/run
      // gives /tmp/run/dict.
      options.dict_dir =
          QDir::cleanPath(QDir::current().absoluteFilePath(arguments[++i]));
    } else if (argument.startsWith(QLatin1String("--dict-dir="))) {
      // sizeof counts the literal's NUL, so subtracting one skips the 11 characters of
      // --dict-dir=.
      QString folder = argument.mid(qsizetype(sizeof("--dict-dir=") - 1));
      options.dict_dir = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      options.help = true;
    } else {
      // Arguments after this one are never read, so a --help that follows an unknown argument is
      // not seen.
      options.error = QStringLiteral("unknown argument: ") + argument;
      return options;
    }
  }
  return options;
}

QString VellsrvUsage() {
  return QStringLiteral(
      "Usage: vellsrv [--automation] [--dict-dir FOLDER]\n"
      "  --automation      serve the bus name VavOvaZA.Document.k without a window\n"
      "  --dict-dir FOLDER the dictionary folder (default: share/orvane/dict beside\n"
      "                    the installed program)\n");
}
