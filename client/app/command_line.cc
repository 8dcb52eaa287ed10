#include "client/app/command_line.h"

namespace {

bool IsAutomationSwitch(const QString& argument) {
  static const QStringList kSwitches = {"--automation", "-automation", "/automation",
                                        "-embedding", "/embedding"};
  return kSwitches.contains(argument.toLower());
}

}  // namespace

CTranCmdLineInfo CTranCmdLineInfo::Parse(const QStringList& arguments) {
  static const struct {
    const char* flag;
    FileKind kind;
  } kKinds[] = {{"FILE_TIRK", kFileKindEdp},  {"FILE_VELL", kFileKindEdk},
                {"FILE_TEXT", kFileKindText}, {"FILE_OUT", kFileKindOut},
                {"FILE_HTML", kFileKindHtml}, {"FILE_OXAL", kFileKindEdt}};
  CTranCmdLineInfo info;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    bool matched = false;
    for (const auto& kind : kKinds) {
      if (argument == QLatin1String(kind.flag)) {
        info.file_kind = kind.kind;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (argument == QLatin1String("Super")) {
      info.patent_mode = true;
    } else if (argument.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
      info.clipboard_run = true;
    } else if (argument.compare(QLatin1String("qr"), Qt::CaseInsensitive) == 0) {
      info.no_web = true;
    } else if (IsAutomationSwitch(argument)) {
      info.automation = true;
    } else if (info.file.isEmpty()) {
      info.file = argument;
    } else {
      info.error = QStringLiteral("more than one file: ") + argument;
    }
  }
  return info;
}
