/*
 * Builds the names of output files. A side suffix is appended after the file name is cut at a
 * UTF-8 character boundary so that it fits kNameBytes. A numbered free name is found when a path
 * exists or the caller claims it, and the user is asked yes or no before a file is replaced. The
 * question texts are added to the message table once, before the first question.
 */
#include "client/app/batch/output_names.h"

#include <QDir>
#include <QFileInfo>

#include "client/core/message_texts.h"
#include "client/core/messages.h"

namespace {

constexpr MessageText kOutputNameTexts[] = {
    {output_names::kAskReplace, "%s\n이 파일이 이미 있습니다. 바꾸시겠습니까?"},
    {output_names::kAskReplaceBatch,
     "출력할 파일이 이미 있습니다.\n%s\n\n덮어쓰겠습니까?\n(아니요를 누르면 다른 "
     "이름으로 "
     "저장합니다.)"},
};

// The first |limit| bytes of |utf8| that end on a character boundary.
QByteArray CutAtCharacter(const QByteArray& utf8, int limit) {
  int end = 0;
  int i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the UTF-8 sequence length; a stray continuation byte counts as one, so
    // the loop always advances.
    const int bytes = lead < 0x80    ? 1
                      : lead >= 0xF0 ? 4
                      : lead >= 0xE0 ? 3
                      : lead >= 0xC0 ? 2
                                     : 1;
    // Stops before a character that would cross the limit, e.g. 100 Korean characters are 300
    // bytes, and a limit of 249 keeps 83 of them, 249 bytes.
    if (i + bytes > limit) break;
    i += bytes;
    end = i;
  }
  return utf8.left(end);
}

}  // namespace

void AddOutputNameTexts() {
  static const bool added = [] {
    AddMessageTexts(kOutputNameTexts);
    return true;
  }();
  (void)added;
}

QString AppendOutputSuffix(const QString& name, int language, bool html) {
  if (language != output_names::kLanguageKorean &&
      language != output_names::kLanguageEnglish)
    return name;
  const QString suffix =
      QString::fromLatin1(language == output_names::kLanguageKorean ? "_k" : "_e") +
      QString::fromLatin1(html ? ".html" : ".txt");
  // Only '/' separates the folder; with none, slash is -1, the folder is empty and the whole name
  // is cut.
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  const QString folder = name.left(slash + 1);
  const QByteArray file = name.mid(slash + 1).toUtf8();
  const QByteArray cut =
      CutAtCharacter(file, output_names::kNameBytes - static_cast<int>(suffix.size()));
  return folder + QString::fromUtf8(cut) + suffix;
}

QString FreeOutputName(const QString& path,
                       const std::function<bool(const QString&)>& taken) {
  auto free = [&taken](const QString& p) {
    return !QFileInfo::exists(p) && !(taken && taken(p));
  };
  if (free(path)) return path;
  const QFileInfo info(path);
  // completeBaseName keeps all but the last suffix, so "a.tar.gz" becomes "a.tar(2).gz".
  const QString base = info.completeBaseName();
  const QString extension = info.suffix().isEmpty() ? QString() : "." + info.suffix();
  for (int n = 2;; ++n) {
    const QString candidate =
        info.dir().filePath(QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(extension));
    if (free(candidate)) return candidate;
  }
}

bool ConfirmReplace(const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  AddOutputNameTexts();
  // Only an answer of 1 counts as agreement; any other answer keeps the file.
  return AskYesNoById(output_names::kAskReplace, {QDir::toNativeSeparators(path)}) == 1;
}
