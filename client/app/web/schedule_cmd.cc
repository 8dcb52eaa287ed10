/*
 * Keeps a saved list of pages that are translated at set times, and runs each page when its daily
 * or weekly time passes. CScheduleCmd loads entries from the SettingsStore under numbered keys. A
 * QTimer calls OnScheduleTimer, which tests each entry with IsScheduleDue and passes due ones to
 * OnTime. RunSchedule translates the page through translate_, TranURLs follows its links level by
 * level into levels_ down to the entry's depth, and RewriteLinkLevels points the links in the
 * translated files at the local translations. Each run stamps a result text into the entry and
 * saves the list, and g_running stops a second run from starting while one is under way.
 */
#include "client/app/web/schedule_cmd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <mutex>

#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/settings_store.h"
#include "client/web/page_links.h"
#include "client/web/translation_cache.h"
#include "client/web/url_parts.h"
#include "platform/file_bytes.h"

namespace {

// Message table that AddTexts registers; code below refers to these ids by number, and the seven
// ids from 40540 are taken in tm_wday order by ScheduleWeekdayName.
constexpr MessageText kScheduleTexts[] = {
    {40495, "브라우저를 사용할 수 없습니다."},
    {40520, "매일"},
    {40521, "더이상 추가할 수 없습니다."},
    {40522, "URL을 지정해 주십시오."},
    {40525, "정상 종료 %d월%d일(%s)%d시%d분"},
    {40526, "갱신할 수 없습니다. %d월%d일(%s)%d시%d분"},
    {40527, "%s을 삭제하겠습니까?"},
    {40530, "예약 변경을 저장하시겠습니까?"},
    {40531, "요일을 지정해 주십시오."},
    {40532, "미번역"},
    {40536, " %d시%d분"},
    {40537, " 깊이%d"},
    {40538, "수동으로 갱신"},
    {40540, "일"},
    {40541, "월"},
    {40542, "화"},
    {40543, "수"},
    {40544, "목"},
    {40545, "금"},
    {40546, "토"},
};

// ScheduleWeekdayName adds a day index from 0 to 6 to this id.
constexpr int32_t kWeekdayFirst = 40540;
// Used only to build the timer's object name.
constexpr int kTimerId = 2;
// A log line: the formatted text is cut to this many characters.
constexpr int kLogTextLimit = 1000;

// True only while OnTime runs, through RunningFlag; IsCommandEnabled and OnScheduleTimer read it
// so that runs never overlap.
bool g_running = false;
// Off until SetScheduleLogging(true); while off, WriteScheduleLog writes nothing.
bool g_logging = false;

// call_once registers the table once, even though the constructor, the formatters and
// ScheduleWeekdayName all call this.
void AddTexts() {
  static std::once_flag once;
  std::call_once(once, [] { AddMessageTexts(kScheduleTexts); });
}

// Builds numbered store keys, e.g. Key("URL", 3) gives "URL3".
QString Key(const char* name, size_t position) {
  return QString::fromLatin1(name) + QString::number(position);
}

// Converts to the local 8-bit file-name encoding for the std and file_bytes calls that take
// std::string paths.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// localtime_r is reentrant and fills a local copy rather than a shared static.
std::tm LocalTime(std::time_t t) {
  std::tm broken{};
  localtime_r(&t, &broken);
  return broken;
}

bool IsWebScheme(int scheme) {
  return scheme == url_scheme::kHttp || scheme == url_scheme::kHttps;
}

// RAII for the process-wide running flag.
struct RunningFlag {
  // The destructor clears the flag on every return path out of OnTime, early returns included.
  RunningFlag() { g_running = true; }
  ~RunningFlag() { g_running = false; }
};

}  // namespace

bool IsScheduledTranslationRunning() { return g_running; }

void SetScheduleLogging(bool on) { g_logging = on; }

void WriteScheduleLog(const QString& path, std::time_t now, const QString& format,
                      MessageArgs args) {
  if (!g_logging || path.isEmpty()) return;
  // The formatted text is cut before the timestamp is added, so the timestamp is never lost.
  QString text = FormatMessage(format, args).left(kLogTextLimit);
  std::tm broken = LocalTime(now);
  char when[64];
  // asctime's form: "Sun Sep 16 01:03:52 1973\n".
  std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y\n", &broken);
  QFile file(path);
  // The file is opened for append on each call; if it can't be opened, the line is dropped.
  if (!file.open(QIODevice::Append)) return;
  file.write(text.toUtf8() + when);
}

QString ScheduleWeekdayName(int day) {
  AddTexts();
  // Out-of-range days give an empty name, which adds nothing when appended.
  if (day < 0 || day > 6) return QString();
  return MessageById(kWeekdayFirst + day);
}

// Builds the list text from kind, times and depth; e.g. a weekly entry with week_mask 0b0100010
// has bits 1 and 5 set, so it lists the names for days 1 and 5 in that order, then the time and
// depth texts. Unknown kinds get an empty description.
void FormatScheduleText(ScheduleEntry& entry) {
  AddTexts();
  QString text;
  switch (entry.kind) {
    case schedule_kind::kDaily:
      text = MessageById(40520) + MessageById(40536, {entry.day_hour, entry.day_minute}) +
             MessageById(40537, {entry.depth});
      break;
    case schedule_kind::kWeekly:
      for (int day = 0; day < 7; ++day) {
        if (entry.week_mask & (1 << day)) text += ScheduleWeekdayName(day);
      }
      text += MessageById(40536, {entry.week_hour, entry.week_minute}) +
              MessageById(40537, {entry.depth});
      break;
    case schedule_kind::kManual:
      text = MessageById(40538);
      break;
    default:
      break;
  }
  entry.description = text;
  // A new or never-run entry shows the not-translated text instead of an empty result.
  if (entry.result.isEmpty()) entry.result = MessageById(40532);
}

QString JoinUrl(const QString& base_url, const QString& link_text) {
  QString base = base_url;
  QString link = link_text;
  if (base.endsWith('/')) base.chop(1);
  // Cuts the last path step off the base, never into the "//" of the host.
  auto cut_step = [&base] {
    int slash = base.lastIndexOf('/');
    if (slash <= 0 || base[slash - 1] == '/') return false;
    base.truncate(slash);
    return true;
  };
  for (;;) {
    if (link.startsWith(QLatin1String("./"))) {
      link.remove(0, 2);
    } else if (link.startsWith('/')) {
      link.remove(0, 1);
      // Cuts repeatedly, so a root-relative link keeps only the scheme and host.
      while (cut_step()) {
      }
    } else if (link.startsWith(QLatin1String("../"))) {
      link.remove(0, 3);
      cut_step();
    } else {
      break;
    }
  }
  // Only leading "./", "/" and "../" are resolved; inner dot segments, queries and fragments pass
  // through unchanged.
  return base + '/' + link;
}

QString LocalFileScheduleUrl(const QString& path) {
  return QUrl::fromLocalFile(path).toString();
}

// Loads with stamp set, so every last_check is now and no time already past today fires at
// start-up. Each session also starts with an empty log, because the old sch.log is removed.
CScheduleCmd::CScheduleCmd(SettingsStore& store, const QString& cache_dir,
                           SchedulePageTranslator translate, ScheduleHooks hooks,
                           std::function<std::time_t()> clock)
    : store_(store),
      cache_dir_(cache_dir),
      translate_(std::move(translate)),
      hooks_(std::move(hooks)),
      clock_(std::move(clock)) {
  AddTexts();
  LoadSchedules(true);
  QDir().mkpath(cache_dir_);
  log_path_ = QDir(cache_dir_).filePath(QStringLiteral("sch.log"));
  QFile::remove(log_path_);
}

CScheduleCmd::~CScheduleCmd() {
  if (timer_ != nullptr) timer_->stop();
}

// The timer is created on the first call and restarted with the new interval on later calls. The
// interval is at least one minute, so 0 or a negative value gives 60000 ms. The lambda captures
// this, and the timer is owned by this object.
void CScheduleCmd::StartScheduleTimer(int minutes) {
  if (timer_ == nullptr) {
    timer_ = std::make_unique<QTimer>();
    timer_->setObjectName(QStringLiteral("ScheduleTimer%1").arg(kTimerId));
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { OnScheduleTimer(); });
  }
  timer_->start(std::max(minutes, 1) * 60000);
}

bool CScheduleCmd::timer_running() const {
  return timer_ != nullptr && timer_->isActive();
}

// Both schedule commands report handled even when disabled, so the caller doesn't route them
// elsewhere; any other command returns false.
bool CScheduleCmd::OnCommand(int command) {
  switch (command) {
    case schedule_command::kShowList:
      if (IsCommandEnabled(command)) ShowScheduleList();
      return true;
    case schedule_command::kAddCurrentPage:
      if (IsCommandEnabled(command)) AddCurrentPageToSchedule();
      return true;
    default:
      return false;
  }
}

bool CScheduleCmd::IsCommandEnabled(int command) const {
  if (command != schedule_command::kShowList &&
      command != schedule_command::kAddCurrentPage)
    return false;
  // A missing can_start hook counts as idle, but a missing browser_configured hook counts as no
  // browser.
  bool idle = !hooks_.can_start || hooks_.can_start();
  bool browser = hooks_.browser_configured && hooks_.browser_configured();
  return idle && browser && !IsScheduledTranslationRunning();
}

// Reads entries at index 0, 1, 2 … until kUpdate reads -1. That is the default for an absent key
// and also the marker SaveSchedules writes after the last entry. Depth is clamped to
// 0..kMaxLinkDepth. With stamp false, last_check is 0, so any time already past today counts as
// due.
void CScheduleCmd::LoadSchedules(bool stamp) {
  auto_save_ = store_.ReadInt(section::kSchedule, "AutoSave", 1) != 0;
  entries_.clear();
  for (size_t i = 0;; ++i) {
    auto entry = std::make_unique<ScheduleEntry>();
    entry->kind = store_.ReadInt(section::kSchedule, Key("kUpdate", i), -1);
    if (entry->kind == -1) break;
    entry->title = store_.ReadString(section::kSchedule, Key("Title", i), QString());
    entry->updated = store_.ReadInt(section::kSchedule, Key("fUpdate", i), 0);
    entry->result =
        store_.ReadString(section::kSchedule, Key("LastUpdate", i), QString());
    entry->url = store_.ReadString(section::kSchedule, Key("URL", i), QString());
    entry->week_mask = store_.ReadInt(section::kSchedule, Key("kWeek", i), 0);
    entry->week_hour = store_.ReadInt(section::kSchedule, Key("kWHour", i), 0);
    entry->week_minute = store_.ReadInt(section::kSchedule, Key("kWMin", i), 0);
    entry->day_hour = store_.ReadInt(section::kSchedule, Key("kDHour", i), 0);
    entry->day_minute = store_.ReadInt(section::kSchedule, Key("kDMin", i), 0);
    entry->cache_only = store_.ReadInt(section::kSchedule, Key("UseBrwsCahceOnly", i), 1);
    entry->depth = std::clamp(store_.ReadInt(section::kSchedule, Key("Depth", i), 0), 0,
                              kMaxLinkDepth);
    entry->output = store_.ReadString(section::kSchedule, Key("TranFile", i), QString());
    entry->last_check = stamp ? clock_() : 0;
    FormatScheduleText(*entry);
    entries_.push_back(std::move(entry));
    // The list never grows past its limit, whatever the file holds.
    if (entries_.size() >= static_cast<size_t>(kMaxScheduleEntries)) break;
  }
  if (hooks_.list_refresh) hooks_.list_refresh(-2);
  // A freshly loaded list matches the store, which lets OnScheduleTimer run again.
  changed_ = false;
}

// Writes each entry at its index, then writes -1 at the next index. Leftover keys from a longer
// earlier list stay in the store but are never read, because loading stops at the marker. The list
// is saved without checking auto_save_.
void CScheduleCmd::SaveSchedules() {
  size_t i = 0;
  for (const auto& entry : entries_) {
    store_.WriteString(section::kSchedule, Key("Title", i), entry->title);
    store_.WriteInt(section::kSchedule, Key("fUpdate", i), entry->updated);
    store_.WriteString(section::kSchedule, Key("LastUpdate", i), entry->result);
    store_.WriteInt(section::kSchedule, Key("kUpdate", i), entry->kind);
    store_.WriteString(section::kSchedule, Key("URL", i), entry->url);
    store_.WriteInt(section::kSchedule, Key("kWeek", i), entry->week_mask);
    store_.WriteInt(section::kSchedule, Key("kWHour", i), entry->week_hour);
    store_.WriteInt(section::kSchedule, Key("kWMin", i), entry->week_minute);
    store_.WriteInt(section::kSchedule, Key("kDHour", i), entry->day_hour);
    store_.WriteInt(section::kSchedule, Key("kDMin", i), entry->day_minute);
    store_.WriteInt(section::kSchedule, Key("UseBrwsCahceOnly", i), entry->cache_only);
    store_.WriteInt(section::kSchedule, Key("Depth", i), entry->depth);
    store_.WriteString(section::kSchedule, Key("TranFile", i), entry->output);
    ++i;
  }
  store_.WriteInt(section::kSchedule, Key("kUpdate", i), -1);
  store_.Sync();
  changed_ = false;
}

// Returns null both for a duplicate (same title and URL, whose row is refreshed instead) and for a
// full list. Otherwise it returns the stored entry, which stays owned by entries_.
ScheduleEntry* CScheduleCmd::AddScheduleEntry(const QString& url, const QString& title) {
  ShowScheduleList();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->title == title && entries_[i]->url == url) {
      if (hooks_.list_refresh) hooks_.list_refresh(static_cast<int>(i));
      return nullptr;
    }
  }
  auto entry = std::make_unique<ScheduleEntry>();
  entry->title = title;
  entry->url = url;
  // Stamping now keeps a new entry from firing for a time already past today.
  entry->last_check = clock_();
  ScheduleEntry* added = entry.get();
  return AppendEntry(std::move(entry)) ? added : nullptr;
}

// Refuses at kMaxScheduleEntries. Without auto-save, changed_ stays true and OnScheduleTimer skips
// every tick until the list is saved or reloaded.
bool CScheduleCmd::AppendEntry(std::unique_ptr<ScheduleEntry> entry) {
  if (entries_.size() >= static_cast<size_t>(kMaxScheduleEntries)) {
    ShowMessageById(schedule_message::kListFull);
    return false;
  }
  FormatScheduleText(*entry);
  entries_.push_back(std::move(entry));
  if (hooks_.list_refresh) hooks_.list_refresh(-1);
  changed_ = true;
  if (auto_save_) SaveSchedules();
  return true;
}

// Returns the source address recorded in a translated page, but only for a local file lying
// directly in cache_dir; canonical paths resolve links and "..". It reads the first 16384 bytes
// for a BASE HREF value and accepts it only as a valid http or https URL. In every other case it
// returns url unchanged.
QString ScheduleAddressOf(const QString& url, const QString& cache_dir) {
  const QUrl shown(url);
  if (!shown.isLocalFile() || cache_dir.isEmpty()) return url;
  const QFileInfo file(shown.toLocalFile());
  const QString folder = QDir(cache_dir).canonicalPath();
  if (folder.isEmpty() || file.canonicalFilePath().isEmpty() ||
      QFileInfo(file.canonicalFilePath()).absolutePath() != folder) {
    return url;
  }
  // The page writer puts the source address in the head of every page.
  QFile page(file.canonicalFilePath());
  if (!page.open(QIODevice::ReadOnly)) return url;
  const QString head = QString::fromUtf8(page.read(16384));
  static const QLatin1String kBase("<BASE HREF=\"");
  const qsizetype at = head.indexOf(kBase, 0, Qt::CaseInsensitive);
  if (at < 0) return url;
  const qsizetype from = at + kBase.size();
  const qsizetype end = head.indexOf(QLatin1Char('"'), from);
  if (end < 0) return url;
  QString source = head.mid(from, end - from);
  // "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
  source.replace(QLatin1String("&quot;"), QLatin1String("\""))
      .replace(QLatin1String("&lt;"), QLatin1String("<"))
      .replace(QLatin1String("&gt;"), QLatin1String(">"))
      .replace(QLatin1String("&amp;"), QLatin1String("&"));
  const QUrl address(source);
  if (!address.isValid() || (address.scheme() != QLatin1String("http") &&
                             address.scheme() != QLatin1String("https")))
    return url;
  return source;
}

// The bar is disabled for the whole call and enabled again on both paths; if no current page can
// be read, the browser is restarted instead.
void CScheduleCmd::AddCurrentPageToSchedule() {
  if (hooks_.main_enabled && !hooks_.main_enabled()) return;
  if (hooks_.bar_enabled) hooks_.bar_enabled(false);
  BrowserPage page;
  if (hooks_.current_page && hooks_.current_page(&page)) {
    AddScheduleEntry(ScheduleAddressOf(page.url, cache_dir_), page.title);
  } else if (hooks_.restart_browser) {
    hooks_.restart_browser();
  }
  if (hooks_.bar_enabled) hooks_.bar_enabled(true);
}

// Matches by pointer identity and returns false for an entry that isn't in the list. The removed
// entry is destroyed, so callers must drop their pointer.
bool CScheduleCmd::DeleteScheduleEntry(const ScheduleEntry* entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [entry](const auto& e) { return e.get() == entry; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  changed_ = true;
  if (auto_save_) SaveSchedules();
  return true;
}

void CScheduleCmd::ShowScheduleList() {
  if (hooks_.show_list) hooks_.show_list();
}

// Skips the tick while there are unsaved edits, while a run is under way, or when the list is
// empty.
void CScheduleCmd::OnScheduleTimer() {
  if (hooks_.can_start && !hooks_.can_start()) return;
  if (changed_ || IsScheduledTranslationRunning() || entries_.empty()) return;
  // A copy: a run may change the list (the list window is live meanwhile).
  std::vector<ScheduleEntry*> list;
  for (const auto& entry : entries_) list.push_back(entry.get());
  // Nobody waits at the screen for a timed run: it puts up no box.
  unattended_ = true;
  for (ScheduleEntry* entry : list) {
    // Each pointer is checked against the live list before it is dereferenced, because an earlier
    // run in this loop may have deleted that entry.
    bool alive = std::any_of(entries_.begin(), entries_.end(),
                             [entry](const auto& e) { return e.get() == entry; });
    if (!alive || entry->kind == schedule_kind::kManual) continue;
    if (IsScheduleDue(*entry)) OnTime(entry);
  }
  unattended_ = false;
}

// Due only when the entry's time for today falls in (last_check, now]. Example: daily 7:30 with
// last_check 7:29:10 and now 7:31:00 gives today 7:30:00, which is due; the next tick has
// last_check 7:31, so the same day never fires twice. last_check moves to now on every call, even
// when the result is false.
bool CScheduleCmd::IsScheduleDue(ScheduleEntry& entry) {
  std::time_t t = clock_();
  std::tm broken = LocalTime(t);
  broken.tm_sec = 0;
  std::time_t last = entry.last_check;
  entry.last_check = t;
  if (entry.kind == schedule_kind::kWeekly) {
    // A weekly entry is due only on a day whose tm_wday bit is set in week_mask.
    if ((entry.week_mask & (1 << broken.tm_wday)) == 0) return false;
    broken.tm_hour = entry.week_hour;
    broken.tm_min = entry.week_minute;
  } else if (entry.kind == schedule_kind::kDaily) {
    broken.tm_hour = entry.day_hour;
    broken.tm_min = entry.day_minute;
  } else {
    return false;
  }
  // -1 lets mktime work out daylight saving for the chosen time.
  broken.tm_isdst = -1;
  std::time_t s = std::mktime(&broken);
  return last < s && s <= t;
}

// The running flag covers the no-browser path too. A timed run reports failure into the entry and
// the status pane, while a user-started run shows a message box. A success is saved whether or not
// auto-save is on.
void CScheduleCmd::OnTime(ScheduleEntry* entry) {
  if (entry == nullptr || IsScheduledTranslationRunning()) return;
  if (hooks_.closing && hooks_.closing()) return;
  RunningFlag running;
  if (!hooks_.browser_ready || !hooks_.browser_ready()) {
    if (unattended_) {
      WriteScheduleLog(log_path_, clock_(), QStringLiteral("OnTime no browser %s "),
                       {entry->url});
      // Nobody waits at the screen for a timed run: its result and the
      // status pane say that it failed, and why.
      ReportFailedRun(*entry, MessageById(schedule_message::kNoBrowser));
    } else {
      ShowMessageById(schedule_message::kNoBrowser);
    }
    return;
  }
  WriteScheduleLog(log_path_, clock_(), QStringLiteral("OnTime %s "), {entry->url});
  // RunSchedule overwrites this with the translator's status, or with stopped.
  int status = surf_status::kDone;
  if (RunSchedule(*entry, &status)) {
    SetScheduleResult(*entry, schedule_state::kDone);
    if (hooks_.list_repaint) hooks_.list_repaint();
    SaveSchedules();
  } else {
    ReportFailedRun(*entry, ScheduleFailureText(status));
  }
}

// The result is set first, so the status text shows the new result.
void CScheduleCmd::ReportFailedRun(ScheduleEntry& entry, const QString& reason) {
  SetScheduleResult(entry, schedule_state::kFailed, reason);
  SetStatusText(QStringLiteral("%s: %s"), {entry.url, entry.result});
  if (hooks_.list_repaint) hooks_.list_repaint();
  SaveSchedules();
}

// Any status without its own text, the unknown ones included, gets the could-not-fetch text.
QString ScheduleFailureText(int status) {
  switch (status) {
    case surf_status::kStopped:
      return QStringLiteral("번역이 중지되었습니다.");
    case surf_status::kUnreadable:
      return QStringLiteral("번역할 수 있는 페이지가 아닙니다.");
    case surf_status::kNotTranslated:
      return QStringLiteral("페이지를 번역할 수 없었습니다.");
    case surf_status::kNoDisk:
      return QStringLiteral("디스크의 빈 용량이 부족합니다.");
    default:
      return QStringLiteral("페이지를 가져올 수 없습니다.");
  }
}

// Clears the entry's output and the link levels, then translates the top page with user reach. On
// success, level 0 holds that page, with its base being the URL's directory. Output is set only if
// link following wasn't stopped; on any failure it stays empty and run_busy is still reset.
bool CScheduleCmd::RunSchedule(ScheduleEntry& entry, int* status) {
  if (hooks_.run_busy) hooks_.run_busy(true);
  QString url = entry.url;
  entry.output.clear();
  ClearLevels();
  bool ok = false;
  PageResult page = translate_(url, entry.cache_only, Reach::kUser);
  *status = page.status;
  if (page.status == surf_status::kDone) {
    auto top = std::make_unique<LinkPage>();
    top->url = url;
    top->translated = page.output;
    top->base = QString::fromStdString(UrlDirectory(url.toStdString()));
    levels_[0].push_back(std::move(top));
    // Depth is clamped again because the entry may have been edited since it was loaded.
    if (TranURLs(kScheduleLinks, std::clamp(entry.depth, 0, kMaxLinkDepth),
                 entry.cache_only) != 1) {
      RewriteLinkLevels(kScheduleLinks);
      entry.output = page.output;
      ok = true;
    } else {
      *status = surf_status::kStopped;
    }
  }
  if (hooks_.run_busy) hooks_.run_busy(false);
  return ok;
}

// Breadth-first walk: the pages of level i yield the pages of level i + 1. Depth 0 translates no
// links, and depth 2 follows links from levels 0 and 1, leaving level 2's links untouched. Callers
// clamp depth to kMaxLinkDepth before calling. Returns 1 only when a translation was stopped;
// failed links are skipped.
int CScheduleCmd::TranURLs(uint32_t selection, int depth, int32_t cache_only) {
  for (int i = 0; i < depth; ++i) {
    for (size_t p = 0; p < levels_[i].size(); ++p) {
      LinkPage& page = *levels_[i][p];
      std::vector<std::string> links;
      if (ExtractPageLinks(Local(page.translated), selection, &links) > 0) {
        WriteScheduleLog(log_path_, clock_(), QStringLiteral("TranListURLs::TranURLs %s"),
                         {page.translated});
        if (TranOnePage(page, links, cache_only) == surf_status::kStopped) return 1;
        // Only pages marked here get their links rewritten by RewriteLinkLevels.
        page.links_translated = true;
      }
      for (const LinkTarget& target : page.targets) {
        auto next = std::make_unique<LinkPage>();
        next->url = target.url;
        next->page_file = target.page_file;
        next->translated = target.translated;
        std::vector<std::string> base;
        // The translated page keeps the page's base reference.
        if (ExtractPageLinks(Local(target.translated), kScheduleBase, &base) > 0) {
          // The first base reference found wins; without one, the directory of the page's own URL
          // is used.
          next->base = QString::fromStdString(UrlDirectory(base.front()));
        } else {
          next->base = QString::fromStdString(UrlDirectory(target.url.toStdString()));
        }
        levels_[i + 1].push_back(std::move(next));
      }
    }
  }
  return 0;
}

// Translates each usable link of one page. Links that won't parse, that use a scheme other than
// http, https or file, that are fragment-only, or that point to another host on a same-host page
// are skipped. The rest are made absolute before the reach check.
int CScheduleCmd::TranOnePage(LinkPage& page, const std::vector<std::string>& links,
                              int32_t cache_only) {
  UrlParts base;
  SplitUrl(page.base.toStdString(), &base);
  Reach reach = LinksReachOf(page.url.toStdString());
  int result = surf_status::kDone;
  for (const std::string& link : links) {
    UrlParts parts;
    if (!SplitUrl(link, &parts)) continue;  // mailto, ftp, javascript ...
    bool web = IsWebScheme(parts.scheme);
    if (!web && parts.scheme != url_scheme::kFile && parts.scheme != url_scheme::kNone)
      continue;
    // A link that only names a place in this page is no other page.
    if (parts.scheme == url_scheme::kNone && parts.host.empty() && parts.path.empty())
      continue;
    if (page.same_host_only && !parts.host.empty() && parts.host != base.host) continue;
    QString written = QString::fromStdString(link);
    QString absolute;
    if (parts.scheme != url_scheme::kNone) {
      absolute = written;
    } else if (!parts.host.empty()) {
      // "//host/path": the base's scheme.
      absolute = QString::fromStdString(link).prepend(page.base.section(':', 0, 0) + ':');
    } else {
      absolute = JoinUrl(page.base, written);
    }
    // Where the page came from decides, not its base reference: a page from
    // the network leads over http and https only, whatever its base says; a
    // local page the user scheduled may lead to local files too.
    if (!MayFetch(absolute.toStdString(), reach)) continue;
    WriteScheduleLog(log_path_, clock_(), QStringLiteral("TranURLs::TranOnePage %s "),
                     {absolute});
    PageResult fetched = translate_(absolute, cache_only, reach);
    // The return value reflects the last link tried, or done if none was tried; the caller acts
    // only on stopped.
    result = fetched.status;
    if (result == surf_status::kStopped) return result;
    if (result != surf_status::kDone) {
      WriteScheduleLog(log_path_, clock_(),
                       QStringLiteral("TranURLs::TranOnePage NG!! %s %d"),
                       {absolute, result});
      continue;
    }
    // The link is stored as written so RewriteLinkLevels can find it in the page text, next to the
    // absolute URL and the path of the translated output.
    page.targets.push_back({link, absolute, QString(), fetched.output});
    WriteScheduleLog(log_path_, clock_(), QStringLiteral("TranURLs::TranOnePage OK %s "),
                     {absolute});
  }
  return result;
}

// Runs over levels until the first empty one. For each page whose links were translated, every
// link value that matches a target's written link (ignoring case) is replaced with a file URL to
// that target's translation. The result is written to a temporary file in the cache folder and
// renamed over the translation. If the read, write or rename fails, the temporary file is removed
// and the translation is left as it was.
void CScheduleCmd::RewriteLinkLevels(uint32_t selection) {
  std::string folder = Local(cache_dir_);
  for (size_t i = 0; i < levels_.size() && !levels_[i].empty(); ++i) {
    for (const auto& page : levels_[i]) {
      if (!page->links_translated) continue;
      const std::vector<LinkTarget>& targets = page->targets;
      std::string temp = MakeCacheFileName(folder, "~cnv", "tmp", clock_());
      if (temp.empty()) continue;
      std::string translated = Local(page->translated);
      std::string text;
      bool ok = file_bytes::Read(translated, &text);
      std::string rewritten = RewriteLinksInText(
          text, selection, [&targets](const std::string& value, uint32_t) {
            for (const LinkTarget& target : targets) {
              if (QString::fromStdString(target.link)
                      .compare(QString::fromStdString(value), Qt::CaseInsensitive) == 0) {
                std::string fragment;
                // The fragment that UrlWithoutFragment fills in is appended, so the link still
                // jumps to the same anchor in the local copy.
                UrlWithoutFragment(value, &fragment);
                return QUrl::fromLocalFile(target.translated).toString().toStdString() +
                       fragment;
              }
            }
            return value;
          });
      // The rewritten copy takes the translation's place.
      ok = ok && WriteWorkFile(temp, rewritten);
      if (!ok || std::rename(temp.c_str(), translated.c_str()) != 0)
        std::remove(temp.c_str());
    }
  }
}

void CScheduleCmd::ClearLevels() {
  for (auto& level : levels_) level.clear();
}

// Every entry loses its output and goes back to the not-translated text.
void CScheduleCmd::ClearResults() {
  for (auto& entry : entries_) {
    entry->output.clear();
    SetScheduleResult(*entry, schedule_state::kNotTranslated);
  }
}

void CScheduleCmd::OnCacheCleaned() {
  ClearResults();
  if (hooks_.list_repaint) hooks_.list_repaint();
  // Saves only when there are no unsaved edits, so pending list edits aren't written as a side
  // effect.
  if (!changed_) SaveSchedules();
}

void CScheduleCmd::ClearResultsForFile(const QString& file) {
  for (auto& entry : entries_) {
    // Only entries whose output path equals file exactly are reset.
    if (entry->output != file) continue;
    entry->output.clear();
    SetScheduleResult(*entry, schedule_state::kNotTranslated);
  }
}

// Not-translated sets a fixed text. Otherwise the done or failed text is stamped with the current
// local month (tm_mon + 1), day, weekday name, hour and minute. A failure with a non-empty reason
// gets " (reason)" appended, e.g. the failed text for 14:05 followed by " (디스크의 빈 용량이 부족합니다.)".
void CScheduleCmd::SetScheduleResult(ScheduleEntry& entry, int state,
                                     const QString& reason) const {
  if (state == schedule_state::kNotTranslated) {
    entry.result = MessageById(40532);
    return;
  }
  std::tm now = LocalTime(clock_());
  entry.result = MessageById(state == schedule_state::kDone ? 40525 : 40526,
                             {now.tm_mon + 1, now.tm_mday,
                              ScheduleWeekdayName(now.tm_wday), now.tm_hour, now.tm_min});
  if (state == schedule_state::kFailed && !reason.isEmpty())
    entry.result += QStringLiteral(" (") + reason + QLatin1Char(')');
}
