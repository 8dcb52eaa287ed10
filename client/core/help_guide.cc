#include "client/core/help_guide.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"

namespace help_guide {
namespace {

constexpr MessageText kHelpTexts[] = {
    {kGuideMissing, "도움말 파일을 찾을 수 없습니다.\n%s"},
};

QString& GuideOverride() {
  static QString path;
  return path;
}

Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}

void AddHelpTexts() {
  static const bool added = [] {
    AddMessageTexts(kHelpTexts);
    return true;
  }();
  (void)added;
}

}  // namespace

QString GuideFile() {
  if (!GuideOverride().isEmpty()) return GuideOverride();
  const QString folder = theSettings.program_folder();
  if (folder.isEmpty()) return QString();
  return folder + QStringLiteral("/share/orvane/help/index.html");
}

void SetGuideFile(const QString& path) { GuideOverride() = path; }

QUrl GuideUrl(const QString& section) {
  const QString file = GuideFile();
  if (file.isEmpty()) return QUrl();
  QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
  if (!section.isEmpty()) url.setFragment(section);
  return url;
}

bool OpenHelp(const QString& section) {
  AddHelpTexts();
  const QString file = GuideFile();
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    ShowMessageById(kGuideMissing, {file});
    return false;
  }
  const QUrl url = GuideUrl(section);
  const bool opened =
      CurrentOpener() ? CurrentOpener()(url) : QDesktopServices::openUrl(url);
  if (!opened) ShowMessageById(kGuideMissing, {url.toString()});
  return opened;
}

void SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

}  // namespace help_guide
