/*
 * Turns the program's argument list into a CTranCmdLineInfo, and answers the requests that end the
 * program before any window opens. Parse walks the arguments once after the program's name. Kind
 * switches and flags set fields, and the first file name is kept; only the first error is kept,
 * and parsing goes on past it. AnswerCommandLine then reads the result in order: an error outranks
 * --help, which outranks --version, and anything else lets the program go on.
 */
#include "client/app/command_line.h"

namespace {

// The argument is lowercased first, so "/Automation" and "-EMBEDDING" match.
bool IsAutomationSwitch(const QString& argument) {
  static const QStringList kSwitches = {"--automation", "-automation", "/automation",
                                        "-embedding", "/embedding"};
  return kSwitches.contains(argument.toLower());
}

// The file to open, or an error when one is named already.
void AddFile(const QString& argument, CTranCmdLineInfo* info) {
  // The first file wins. A later one sets the error only if none was set, so the earliest error
  // message stays.
  if (info->file.isEmpty()) {
    info->file = argument;
  } else if (info->error.isEmpty()) {
    info->error = QStringLiteral("more than one file: ") + argument;
  }
}

}  // namespace

CTranCmdLineInfo CTranCmdLineInfo::Parse(const QStringList& arguments) {
  // Exact-case switches. When several are given, each overwrites file_kind, so the last one wins.
  static const struct {
    const char* flag;
    FileKind kind;
  } kKinds[] = {{"FILE_TIRK", kFileKindEdp},  {"FILE_VELL", kFileKindEdk},
                {"FILE_TEXT", kFileKindText}, {"FILE_OUT", kFileKindOut},
                {"FILE_HTML", kFileKindHtml}, {"FILE_OXAL", kFileKindEdt}};
  CTranCmdLineInfo info;
  bool options_end = false;
  // Starts at 1 to skip the program's name. A list holding only the name gives the default info.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // After "--", every argument is a file name, even "-x" or "--help".
    if (options_end) {
      AddFile(argument, &info);
      continue;
    }
    bool matched = false;
    for (const auto& kind : kKinds) {
      if (argument == QLatin1String(kind.flag)) {
        info.file_kind = kind.kind;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // "Super" must match exactly, while "C" and "qr" match in any case.
    if (argument == QLatin1String("Super")) {
      info.patent_mode = true;
    } else if (argument.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
      info.clipboard_run = true;
    } else if (argument.compare(QLatin1String("qr"), Qt::CaseInsensitive) == 0) {
      info.no_web = true;
    } else if (IsAutomationSwitch(argument)) {
      info.automation = true;
    } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      info.help = true;
    } else if (argument == QLatin1String("--version")) {
      info.version = true;
    } else if (argument == QLatin1String("--")) {
      options_end = true;
    } else if (argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
      if (info.error.isEmpty())
        info.error = QStringLiteral("unknown option: ") + argument;
    } else {
      AddFile(argument, &info);
    }
  }
  return info;
}

QString CTranCmdLineInfo::Usage() {
  return QStringLiteral(
      "Usage: vorn [FILE_TEXT|FILE_HTML|FILE_OUT|FILE_TIRK|FILE_VELL|FILE_OXAL]\n"
      "            [Super] [C] [qr] [--automation] [--] [FILE]\n"
      "  FILE_TEXT ...    read FILE as text, HTML, bilingual text, a translation\n"
      "                   document (.edp, .edk) or an edit file (.edt); by default\n"
      "                   its extension says\n"
      "  Super            patent mode\n"
      "  C                translate the clipboard and end\n"
      "  qr               no web link, no floating bar\n"
      "  --automation     start for automation, without a window\n"
      "  --help           this text\n"
      "  --version        the version\n");
}

int AnswerCommandLine(const CTranCmdLineInfo& info, const QString& version,
                      std::FILE* out, std::FILE* err) {
  // The refusal goes to err with the usage after it, and 2 becomes the exit status.
  if (!info.error.isEmpty()) {
    std::fprintf(err, "vorn: %s\n%s", info.error.toLocal8Bit().constData(),
                 CTranCmdLineInfo::Usage().toLocal8Bit().constData());
    return 2;
  }
  if (info.help) {
    std::fputs(CTranCmdLineInfo::Usage().toLocal8Bit().constData(), out);
    return 0;
  }
  if (info.version) {
    std::fprintf(out, "vorn: %s\n", version.toLocal8Bit().constData());
    return 0;
  }
  // -1 tells the caller to carry on starting the program.
  return -1;
}
