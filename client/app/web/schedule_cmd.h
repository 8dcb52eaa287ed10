// CScheduleCmd: scheduled translation of a list of web pages.
//
// The user keeps at most 50 pages that are translated again every day at a
// set time, every week on chosen weekdays, or only on request.  A run
// fetches and translates the page (through CSurfCmd's page translation),
// follows its links one or two levels deep, translates those pages too and
// points the links of the translated pages at their translations in the
// cache folder.  Each entry keeps the outcome of its last run with the date
// and time, and the translated top page, which the schedule list window
// opens in the browser.
//
// The list lives in the settings' section "Schedule", one key per field
// with the entry's position behind it (Title0, URL0, ..., the kUpdate key of
// the position after the last entry -1).  A run is logged into "sch.log" of
// the cache folder while the schedule log is switched on (it is off when
// the program starts).
//
// Nothing here needs a screen: the program gives the view's state, the
// floating bar, the browser and the list window through ScheduleHooks, the
// clock is injectable and the timer only calls OnScheduleTimer().

#ifndef VELL_CLIENT_APP_WEB_SCHEDULE_CMD_H_
#define VELL_CLIENT_APP_WEB_SCHEDULE_CMD_H_

#include <QString>
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/web/surf_cmd.h"
#include "client/core/messages.h"
#include "client/web/link_reach.h"

class QTimer;
class SettingsStore;

namespace schedule_kind {
inline constexpr int32_t kDaily = 0;
inline constexpr int32_t kWeekly = 1;
inline constexpr int32_t kManual = 2;
}  // namespace schedule_kind

namespace schedule_state {
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kNotTranslated = 2;
}  // namespace schedule_state

namespace schedule_command {
inline constexpr int kAddCurrentPage = 32868;
inline constexpr int kShowList = 32869;
}  // namespace schedule_command

namespace schedule_message {
inline constexpr int32_t kNoBrowser = 40495;
inline constexpr int32_t kListFull = 40521;
inline constexpr int32_t kNoUrl = 40522;
inline constexpr int32_t kAskDelete = 40527;
inline constexpr int32_t kAskSave = 40530;
inline constexpr int32_t kNoWeekday = 40531;
}  // namespace schedule_message

inline constexpr int kMaxScheduleEntries = 50;
inline constexpr int kMaxLinkDepth = 2;
// The links a run follows and rewrites: anchors and frame sources; and the
// base reference of a page.
inline constexpr uint32_t kScheduleLinks = 193;
inline constexpr uint32_t kScheduleBase = 33;

struct ScheduleEntry {
  virtual ~ScheduleEntry() = default;

  QString title;
  int32_t updated = 0;  // kept as loaded
  QString result;       // the outcome of the last run
  int32_t kind = schedule_kind::kManual;
  int32_t week_mask = 0;  // bit 0 Sunday ... bit 6 Saturday
  int32_t week_hour = 0;
  int32_t week_minute = 0;
  int32_t day_hour = 0;
  int32_t day_minute = 0;
  QString description;  // built by FormatScheduleText, not stored
  QString url;
  int32_t cache_only = 1;
  int32_t depth = 0;  // 0, 1 or 2 levels of links
  std::time_t last_check = 0;
  QString output;  // the translated top page; empty until a run succeeds
};

// One translated link of a page: as written in the page, the address that
// was fetched, and the translation in the cache folder.
struct LinkTarget {
  std::string link;
  QString url;
  QString page_file;
  QString translated;
};

// One translated page of a run.
struct LinkPage {
  QString url;
  QString page_file;
  QString translated;
  QString base;
  bool same_host_only = true;
  int32_t option = 0;
  bool links_translated = false;
  std::vector<LinkTarget> targets;
};

// What the scheduler needs of the program; each may be empty.
struct ScheduleHooks {
  // The view can start a command (idle).
  std::function<bool()> can_start;
  // No modal dialog stands in front of the main window.
  std::function<bool()> main_enabled;
  // The program is about to close.
  std::function<bool()> closing;
  // A browser is configured (BROWSER/TYPE other than 2).
  std::function<bool()> browser_configured;
  // The browser is started or reachable; false when it cannot be.
  std::function<bool()> browser_ready;
  // The browser's current page; false when it does not tell.
  std::function<bool(BrowserPage*)> current_page;
  // The browser link is started again after it did not answer.
  std::function<void()> restart_browser;
  // A run begins (true) or ends: the view's state, the floating bar's
  // translating form and its first button.
  std::function<void(bool)> run_busy;
  // The floating bar's command buttons are enabled or disabled.
  std::function<void(bool)> bar_enabled;
  // The list window: shown and brought to the front; its rows built again
  // (selecting |select|, -1 the last, -2 none); repainted.
  std::function<void()> show_list;
  std::function<void(int select)> list_refresh;
  std::function<void()> list_repaint;
};

// Translates one page: its address, the entry's cache-only flag, and who
// named the address (Reach::kUser for the entry's own, the reach of the
// page it was found in for a link: client/web/link_reach.h).
using SchedulePageTranslator =
    std::function<PageResult(const QString& url, int32_t cache_only, Reach reach)>;

// The address a schedule takes for the page |url| that the browser shows:
// a translated page of the cache folder |cache_dir| is scheduled by the
// address it was translated from (its <BASE HREF>); any other page by its
// own address.
QString ScheduleAddressOf(const QString& url, const QString& cache_dir);

class CScheduleCmd {
 public:
  // |store| holds the list; |cache_dir| is the cache folder ("sch.log" is
  // deleted there now).  The timer is not started here.
  CScheduleCmd(
      SettingsStore& store, const QString& cache_dir, SchedulePageTranslator translate,
      ScheduleHooks hooks,
      std::function<std::time_t()> clock = [] { return std::time(nullptr); });
  ~CScheduleCmd();
  CScheduleCmd(const CScheduleCmd&) = delete;
  CScheduleCmd& operator=(const CScheduleCmd&) = delete;

  // 32868 and 32869; false for any other command.
  bool OnCommand(int command);
  bool IsCommandEnabled(int command) const;

  // The list in the settings.  |stamp|: every entry's last check is now.
  void LoadSchedules(bool stamp = true);
  void SaveSchedules();
  // Adds a manual entry unless one of the same title and address exists
  // (then that one is selected); 40521 when the list is full.  The entry
  // added, or null.
  ScheduleEntry* AddScheduleEntry(const QString& url, const QString& title);
  // Appends |entry| (a new entry from the update dialog); false (and the
  // entry dropped) when the list is full.
  bool AppendEntry(std::unique_ptr<ScheduleEntry> entry);
  void AddCurrentPageToSchedule();
  bool DeleteScheduleEntry(const ScheduleEntry* entry);
  void ShowScheduleList();

  // The timer: every |minutes| minutes OnScheduleTimer.
  void StartScheduleTimer(int minutes);
  bool timer_running() const;
  void OnScheduleTimer();
  bool IsScheduleDue(ScheduleEntry& entry);
  // Runs one schedule now; its result text says how it went, and why when
  // it failed (also in the status pane).  A timed run is unattended: a
  // browser that cannot be reached is logged and told in its result and
  // the status pane, never in a box (40495 comes only for a run the user
  // asked for, and leaves the result as it was).
  void OnTime(ScheduleEntry* entry);

  // The cache was emptied, or |file| was trimmed from it.
  void ClearResults();
  // The user emptied the cache (the setup sheet's cache button): every
  // result is reset, the list window repainted, and the list saved unless
  // it holds edits not yet saved (they are asked about when it closes).
  void OnCacheCleaned();
  void ClearResultsForFile(const QString& file);

  // The stored result texts: state 2 "미번역", else the outcome with the
  // current date and time, and for a failure its |reason| in brackets.
  void SetScheduleResult(ScheduleEntry& entry, int state,
                         const QString& reason = QString()) const;

  const std::vector<std::unique_ptr<ScheduleEntry>>& entries() const { return entries_; }
  bool changed() const { return changed_; }
  void set_changed() { changed_ = true; }
  bool auto_save() const { return auto_save_; }
  QString log_path() const { return log_path_; }
  // The pages of the last run, by level (0: the scheduled page).
  const std::vector<std::unique_ptr<LinkPage>>& level(int i) const { return levels_[i]; }
  std::time_t Now() const { return clock_(); }

 private:
  // |status|: the page's (surf_status), kStopped when a link's was.
  bool RunSchedule(ScheduleEntry& entry, int* status);
  // A run that failed: its result says why, and the status pane too.
  void ReportFailedRun(ScheduleEntry& entry, const QString& reason);
  // 1 when the user stopped the run.
  int TranURLs(uint32_t selection, int depth, int32_t cache_only);
  int TranOnePage(LinkPage& page, const std::vector<std::string>& links,
                  int32_t cache_only);
  void RewriteLinkLevels(uint32_t selection);
  void ClearLevels();

  SettingsStore& store_;
  QString cache_dir_;
  SchedulePageTranslator translate_;
  ScheduleHooks hooks_;
  std::function<std::time_t()> clock_;
  bool auto_save_ = true;
  std::array<std::vector<std::unique_ptr<LinkPage>>, kMaxLinkDepth + 2> levels_;
  std::vector<std::unique_ptr<ScheduleEntry>> entries_;
  std::unique_ptr<QTimer> timer_;
  bool changed_ = false;
  // Within a timed run: no message box (the run is unattended).
  bool unattended_ = false;
  QString log_path_;
};

// Whether a scheduled run is under way (the view starts nothing meanwhile).
bool IsScheduledTranslationRunning();

// The schedule log's switch (off when the program starts).
void SetScheduleLogging(bool on);
// Appends the formatted line and the local time to |path| while the switch
// is on.
void WriteScheduleLog(const QString& path, std::time_t now, const QString& format,
                      MessageArgs args = {});

// Why a run ended with the page translation's |status| (surf_status).
QString ScheduleFailureText(int status);

// The entry's description: "매일 9시0분 깊이1", "월수 9시30분 깊이0" or
// "수동으로 갱신"; an empty result text becomes "미번역".
void FormatScheduleText(ScheduleEntry& entry);
// The weekday name of |day| (0 Sunday ... 6 Saturday).
QString ScheduleWeekdayName(int day);

// A link joined to a page's base: "./" dropped, "/" back to the host,
// "../" one folder up, never above the host.
QString JoinUrl(const QString& base, const QString& link);

// "file:///" and the file's path with ':' written '|' and '\' '/': the
// address of a local file in the list.
QString LocalFileScheduleUrl(const QString& path);

#endif  // VELL_CLIENT_APP_WEB_SCHEDULE_CMD_H_
