/*
 * Finds the guide's file, turns it into a file address with the section as its fragment, and opens
 * it: first through the browser opener, then through the test opener or else a QProcess running
 * the desktop's opener program. The override path, both openers and the program name live in
 * function-local statics, so each Set function changes what every later OpenHelp uses. The two
 * help messages are added to the string table on the first OpenHelp, before either can be shown.
 */
#include "client/core/help_guide.h"

#include <QFileInfo>
#include <QProcess>

#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"

namespace help_guide {
namespace {

constexpr MessageText kHelpTexts[] = {
    {kGuideMissing, "도움말 파일을 찾을 수 없습니다.\n%s"},
    {kNoBrowserForGuide,
     "도움말을 보여 줄 브라우저를 시작할 수 없습니다.\n도움말은 다음 파일에 "
     "있습니다:\n%s"},
};

QString& GuideOverride() {
  static QString path;
  return path;
}

Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}

Opener& BrowserOpener() {
  static Opener opener;
  return opener;
}

QString& OpenerProgram() {
  static QString program = QStringLiteral("xdg-open");
  return program;
}

// The desktop's opener with |url|: false when it cannot start.  It is
// waited for without blocking: an opener that ends with a failure (it
// found no browser that runs) is told then, with the guide's |file|.
bool OpenWithDesktop(const QUrl& url, const QString& file) {
  // Allocated on the heap because the process outlives this call; the finished handler deletes it
  // later, and a start failure deletes it here.
  auto* opener = new QProcess;
  opener->setProgram(OpenerProgram());
  opener->setArguments({url.toString()});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  // Using the process as the context object ties the connection's life to the process.
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, file](int code, QProcess::ExitStatus status) {
                     // A crash, or any nonzero exit code, counts as a failure and names the
                     // guide's path.
                     if (status != QProcess::NormalExit || code != 0)
                       ShowMessageById(kNoBrowserForGuide, {file});
                     opener->deleteLater();
                   });
  opener->start();
  // Waits at most 5000 ms for the program to start; only the start is waited for, not the browser.
  if (opener->waitForStarted(5000)) return true;
  delete opener;
  return false;
}

void AddHelpTexts() {
  // The static's initializer runs once, so the texts are added only on the first call.
  static const bool added = [] {
    AddMessageTexts(kHelpTexts);
    return true;
  }();
  (void)added;
}

}  // namespace

QString GuideFile() {
  // A set override wins even when its file does not exist; OpenHelp reports that as missing.
  if (!GuideOverride().isEmpty()) return GuideOverride();
  const QString folder = theSettings.program_folder();
  if (folder.isEmpty()) return QString();
  // For a program folder "/opt/v" this gives "/opt/v/share/orvane/help/index.html".
  return folder + QStringLiteral("/share/orvane/help/index.html");
}

void SetGuideFile(const QString& path) { GuideOverride() = path; }

QUrl GuideUrl(const QString& section) {
  const QString file = GuideFile();
  if (file.isEmpty()) return QUrl();
  // The absolute path keeps a relative override from producing a relative file address.
  QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
  if (!section.isEmpty()) url.setFragment(section);
  return url;
}

bool OpenHelp(const QString& section) {
  AddHelpTexts();
  const QString file = GuideFile();
  // A directory at the path fails isFile too and is reported as a missing guide.
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    ShowMessageById(kGuideMissing, {file});
    return false;
  }
  const QUrl url = GuideUrl(section);
  const QString path = QFileInfo(file).absoluteFilePath();
  // A browser opener that returns false falls through to the next opener rather than ending the
  // call.
  if (BrowserOpener() && BrowserOpener()(url)) return true;
  const bool opened = CurrentOpener() ? CurrentOpener()(url) : OpenWithDesktop(url, path);
  if (!opened) ShowMessageById(kNoBrowserForGuide, {path});
  return opened;
}

void SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

void SetBrowserOpener(Opener opener) { BrowserOpener() = std::move(opener); }

void SetOpenerProgram(const QString& program) {
  // An empty program puts xdg-open back.
  OpenerProgram() = program.isEmpty() ? QStringLiteral("xdg-open") : program;
}

}  // namespace help_guide
