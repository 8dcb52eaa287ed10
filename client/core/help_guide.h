// The user's guide of vorn: one Korean HTML page installed with the
// program (share/orvane/help/index.html beside the dictionary folder).
// Every help command and every help button opens it, at the section of what
// the user is doing (an anchor of the page): in the browser chosen on the
// setup sheet when there is one (the program sets it, SetBrowserOpener),
// else through the desktop's opener, xdg-open.  When neither can show it
// (no browser, or one that ends with a failure, such as Chromium run as
// root inside its sandbox), message 40981 says so and where the guide is.
//
// Tests put openers of their own in place of both.

#ifndef VELL_CLIENT_CORE_HELP_GUIDE_H_
#define VELL_CLIENT_CORE_HELP_GUIDE_H_

#include <QString>
#include <QUrl>
#include <functional>

namespace help_guide {

// The guide's sections, the page's anchors.
inline constexpr char kContents[] = "contents";
inline constexpr char kStart[] = "start";
inline constexpr char kTranslateFile[] = "translate-file";
inline constexpr char kCorrectWord[] = "correct-word";
inline constexpr char kUserDictionary[] = "user-dictionary";
inline constexpr char kUnknownWords[] = "unknown-words";
inline constexpr char kDictionaryBrowser[] = "dictionary-browser";
inline constexpr char kWebPage[] = "web-page";
inline constexpr char kSchedule[] = "schedule";
inline constexpr char kBatch[] = "batch";
inline constexpr char kPrint[] = "print";
inline constexpr char kSpelling[] = "spelling";
// The index of the checker's part-of-speech tag names.
inline constexpr char kPartOfSpeechTags[] = "pos-tags";
inline constexpr char kSettings[] = "settings";
inline constexpr char kUsingHelp[] = "using-help";

// The message shown when the guide is not installed.
inline constexpr int32_t kGuideMissing = 40980;
// No browser could show the guide; its path.
inline constexpr int32_t kNoBrowserForGuide = 40981;

// The guide's file: the one set by SetGuideFile, else "index.html" of
// share/orvane/help under the installation.  Empty when there is none.
QString GuideFile();
void SetGuideFile(const QString& path);

// The guide's address at |section| (an anchor above; empty: the top).
QUrl GuideUrl(const QString& section);

// Opens the guide at |section| in the user's browser; false (after message
// 40980) when the guide is missing, or (after 40981) when no browser could
// be started.  A browser that the desktop's opener started and that fails
// afterwards is told by 40981 when its opener ends.
bool OpenHelp(const QString& section = QString());

// The opener of addresses in place of the desktop's (tests); null puts
// xdg-open back.
using Opener = std::function<bool(const QUrl&)>;
void SetOpener(Opener opener);
// The browser chosen on the setup sheet, tried first; false from it (no
// such browser, or it could not show the page) leaves the guide to the
// desktop's opener.  Null: none.
void SetBrowserOpener(Opener opener);
// The desktop's opener program (xdg-open), for tests.
void SetOpenerProgram(const QString& program);

}  // namespace help_guide

#endif  // VELL_CLIENT_CORE_HELP_GUIDE_H_
