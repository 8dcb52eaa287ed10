// The user's guide of vorn: one Korean HTML page installed with the
// program (share/orvane/help/index.html beside the dictionary folder), shown
// in the user's browser through the desktop's opener.  Every help command
// and every help button opens it, at the section of what the user is doing
// (an anchor of the page).
//
// The opener is QDesktopServices::openUrl (xdg-open on this desktop); tests
// put their own in its place.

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

// The guide's file: the one set by SetGuideFile, else "index.html" of
// share/orvane/help under the installation.  Empty when there is none.
QString GuideFile();
void SetGuideFile(const QString& path);

// The guide's address at |section| (an anchor above; empty: the top).
QUrl GuideUrl(const QString& section);

// Opens the guide at |section| in the user's browser; false (after message
// 40980) when the guide is missing or the opener refuses.
bool OpenHelp(const QString& section = QString());

// The opener of addresses; null puts QDesktopServices back.
using Opener = std::function<bool(const QUrl&)>;
void SetOpener(Opener opener);

}  // namespace help_guide

#endif  // VELL_CLIENT_CORE_HELP_GUIDE_H_
