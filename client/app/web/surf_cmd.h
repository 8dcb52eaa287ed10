// CSurfCmd: the command target of web translation.  It asks the browser
// which page it shows (or takes a dropped address), fetches the page into
// the cache folder, looks its translation up in the translation cache
// (client/web/translation_cache.h), has the page writer translate it through
// the same page run as the automation's TranHtml when it is missing, and has
// the browser show the translated page.  The frames of a translated
// frameset are translated too and its frame sources pointed at their
// translations: over http and https for a page from the network, local
// files too for a local page the user opened (client/web/link_reach.h); a
// frame the page may not lead to is pointed at a blank page, so that the
// translation shown from the cache loads nothing the page itself could not.  A dropped
// news reference is fetched over NNTP and its text loaded into the editor; dropped text
// goes into the editor as it is.
//
// Failures end the command with a message and leave nothing in the cache: a
// page that cannot be fetched (40503, with the reason: the server's status,
// the time-out), a page that is not text (40505), a run that fails (40506),
// too little disk (40504).  A run stopped by the user is not kept either, so
// that a later request never takes a partial page for the translation.

#ifndef VELL_CLIENT_APP_WEB_SURF_CMD_H_
#define VELL_CLIENT_APP_WEB_SURF_CMD_H_

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/app/automation/page_runner.h"
#include "client/core/messages.h"
#include "client/web/net/browser_link.h"
#include "client/web/net/chromium_link.h"
#include "client/web/net/news_fetch.h"
#include "client/web/net/page_fetch.h"

class AutomationHost;
class CAppSettings;

namespace surf_command {
inline constexpr int kDictionary = 32862;
inline constexpr int kPage = 32863;
inline constexpr int kStop = 32864;
inline constexpr int kSelection = 32865;
inline constexpr int kDroppedUrl = 32870;
inline constexpr int kDroppedNews = 32871;
inline constexpr int kDroppedText = 32872;
inline constexpr int kPageForced = 32880;
// Posted to the main window after a paste with BROWSER/AutoTran on.
inline constexpr int kTranslateToEnd = 32773;
// Posted to the main window with the selected word.
inline constexpr int kDictionaryLookUp = 32799;
}  // namespace surf_command

namespace surf_status {
// FetchAndTranslatePage.
inline constexpr int kDone = 0;
inline constexpr int kStopped = 1;
inline constexpr int kUnreadable = 2;  // the fetched page cannot be read or is not text
inline constexpr int kNotTranslated = 3;
inline constexpr int kFetchFailed = 4;
inline constexpr int kNoDisk = 5;
}  // namespace surf_status

namespace surf_message {
inline constexpr int32_t kFetchFailed = 40503;
inline constexpr int32_t kNoDisk = 40504;
inline constexpr int32_t kNotAPage = 40505;
inline constexpr int32_t kNotTranslated = 40506;
inline constexpr int32_t kNoArticle = 40507;
inline constexpr int32_t kNoBrowserPage = 40508;
// The browser was started by the page command: it shows no page yet.
inline constexpr int32_t kBrowserStarted = 40509;
// The browser program did not start: its path and its code.
inline constexpr int32_t kBrowserNotStarted = 40502;
}  // namespace surf_message

struct PageResult {
  int status = surf_status::kFetchFailed;
  QString output;    // the translated page in the cache folder
  QString fragment;  // the address's '#' part, for the browser
  bool cache_hit = false;
};

class CSurfCmd {
 public:
  // |host| (the view, the editor and the main window) and |settings|
  // outlive this object; |browser| may be null (no browser).
  CSurfCmd(AutomationHost& host, CAppSettings& settings, BrowserLink* browser);
  ~CSurfCmd();

  // Handles the web translation's commands; false for any other.
  bool OnCommand(int command);
  // The text or address that a drop stored before posting its command.
  void set_dropped(const QString& dropped) { dropped_ = dropped; }
  void set_browser(BrowserLink* browser) { browser_ = browser; }

  // The dictionary reference of the web menu: the word selected in another
  // window goes to the dictionary look-up (command 32799).
  void LookUpForegroundSelection();
  // The selection translation: the text selected in another window goes
  // into the editor, and is translated with BROWSER/AutoTran.
  bool TranslateForegroundSelection();

  // The page command: |url| empty asks the browser for its page; |force|
  // translates anew.  The status of the page, or -1 when there was none.
  int TranCurrentPage(const QString& url, bool force);
  // |reach|: who named |url| (client/web/link_reach.h); a page's frames and
  // links lead over http and https only, unless the page is a local file.
  PageResult FetchAndTranslatePage(const QString& url, bool use_cache,
                                   Reach reach = Reach::kUser);
  // The news command with a "news:" address: the article's text into the
  // editor.  False (after its message) when no article came.
  bool TranNewsArticle(const QString& reference);
  // Puts |text| (UTF-8) or the text file |file| into the editor, in place of
  // the document with BROWSER/ClrLoad, and has it translated with AutoTran.
  bool PasteAndTranslate(const QString& text, const QString& file);

  // The cache folder, made when missing; the mask of the current options.
  QString CacheDir() const;
  uint32_t GetTranOptionMask() const;

  // Seams: the Ctrl key (a held Ctrl translates anew); the offer to save
  // the document before a paste replaces it (false: the user refused);
  // the fetch limits; the clock.
  std::function<bool()> ctrl_held;
  std::function<bool()> save_modified;
  FetchLimits fetch_limits;
  NewsLimits news_limits;
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
  // The text selected in the window in front: the X11 primary selection.
  std::function<QString()> foreground_selection;
  // Asked for a login when a page wants one; none: such a page fails.
  LoginPrompt ask_login;
  // The floating bar: its translating form around a page command (true at
  // the start, false at the end) and the percentage of the page written.
  std::function<void(bool)> busy;
  std::function<void(int)> progress;
  // The floating bar's command buttons off (true) and on again around the
  // commands that keep the view still without a page: the news reference
  // and the selection translation.
  std::function<void(bool)> bar_off;
  // Hears of each file that trimming deletes from the cache.
  std::function<void(const QString&)> cache_file_deleted;
  // Unattended work (a scheduled run): failures are not put up as boxes
  // (the caller reports them), and no login is asked for: a page that
  // wants one fails.
  void set_quiet(bool quiet) { quiet_ = quiet; }
  // A new run of page translations: the stop command is forgotten.
  void ClearStop() { stop_ = 0; }

  // The fetches made, for tests and the status pane.
  int fetch_count() const { return fetch_count_; }

 private:
  QString ForegroundSelection() const;
  // Translates the frames that |output| (the page at |url|) holds and
  // points its frame sources at their translations.
  void TranslateFrames(const QString& url, const QString& output);
  // Points the frames of |output| (the translation of the page at |url|)
  // that the page may not lead to at a blank page: shown from the cache, a
  // page from the network would otherwise load the user's files in them.
  void BlankFramesOf(const QString& url, const QString& output);
  // Puts |text| in place of the page |output| through a new work file.
  bool ReplacePage(const QString& output, std::string_view text);
  int32_t TranPageFile(const QString& url, const QString& source, const QString& output,
                       const QByteArray& http_charset);
  static int32_t PageProgress(int32_t percent, void* self);

  AutomationHost& host_;
  CAppSettings& settings_;
  BrowserLink* browser_;
  std::unique_ptr<PageRunner> runner_;
  QString dropped_;
  // A message box unless the work is unattended.
  void Report(int32_t id, MessageArgs args = {}) const;

  int32_t stop_ = 0;
  int fetch_count_ = 0;
  bool quiet_ = false;
};

// The reason of a failed fetch as the message shows it.
QString FetchFailureText(const FetchResult& result);

// Tells why |browser| could not start: the program and its code
// ("%s가 수행되지 않았습니다. %d") when the link names them, else that the
// browser cannot be used (40495).
void ReportBrowserStartFailure(const BrowserLink* browser);

// vorn's Chromium as the settings ask for it: the program (BROWSER/NSPATH,
// else /usr/bin/chromium), a profile folder of vorn's own under the data
// folder, a page's load limit (SYSTEM/LoadTimeOut) and a command's time
// limit (BROWSER/TimeOut, in seconds, 30 by default).  Chromium refuses to
// run as root inside its sandbox: for a person who runs vorn as root the
// browser starts without it (--no-sandbox), and Chromium itself warns of that
// in its window.
bool RunningAsRoot();
ChromiumOptions BrowserLinkOptions(const CAppSettings& settings,
                                   bool as_root = RunningAsRoot());

// A news article's text with the quote marks of |set| (BROWSER/RefStr) cut
// from the start of its lines, as StripQuotePrefix cuts them: "> a" and
// "JD> a" become " a"; a line whose first blank comes first is kept.
std::string StripArticleQuotes(std::string_view text, std::string_view set);

#endif  // VELL_CLIENT_APP_WEB_SURF_CMD_H_
