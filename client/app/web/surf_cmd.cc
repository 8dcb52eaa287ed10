/*
 * Runs the page-translation commands. OnCommand dispatches each command. A page, from the browser
 * or a dropped address, goes through FetchAndTranslatePage: the page is fetched into a work file
 * of the cache folder, then named by its content and option mask, then taken from the cache or
 * translated by the runner. Frames are translated next, and the page is opened in the browser.
 * Selections, news articles and dropped text instead go into the editor through PasteAndTranslate.
 * Every command holds a WorkScope for its length. The stop flag is set by the stop command and
 * polled by PageProgress between sentences. The quiet flag keeps every message box away.
 */
#include "client/app/web/surf_cmd.h"

#include <unistd.h>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <cstdio>
#include <map>
#include <mutex>

#include "client/app/automation/automation_host.h"
#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/safe_files.h"
#include "client/core/settings_store.h"
#include "client/web/link_reach.h"
#include "client/web/mime_text.h"
#include "client/web/page_links.h"
#include "client/web/page_scanner.h"
#include "client/web/page_writer.h"
#include "client/web/selection_word.h"
#include "client/web/translation_cache.h"
#include "client/web/url_parts.h"
#include "platform/file_bytes.h"
#include "platform/page_encoding.h"
#include "platform/text_encoding.h"

namespace {

// Message texts of this file, added once per process by the first CSurfCmd constructed.
constexpr MessageText kSurfTexts[] = {
    {40502, "%s가 수행되지 않았습니다. %d"},
    {40503, "페이지를 가져올 수 없습니다.\n%s\n%s"},
    {40504, "디스크의 빈 용량이 부족합니다."},
    {40505, "번역할 수 있는 페이지가 아닙니다.\n%s"},
    {40506, "페이지를 번역할 수 없었습니다. (%d)\n%s"},
    {40507, "뉴스 기사를 가져올 수 없습니다.\n%s\n%s"},
    {40508, "브라우저에서 페이지를 알 수 없습니다."},
    {40509,
     "브라우저를 시작했습니다.\n브라우저에서 번역할 페이지를 연 다음 "
     "페이지 번역을 다시 선택해 주십시오."},
};

// Page-scan flags of a page run: body text and inline formatting.
constexpr uint32_t kPageFlags = page_scan::kOptionA | page_scan::kOptionC;
// Fetch time-out in seconds when the settings' load time-out is zero or negative.
constexpr int kDefaultLoadSeconds = 100;
// BROWSER/TimeOut: how long a request to the browser may wait.
constexpr int kDefaultRequestSeconds = 30;
// Upper bound given to the BROWSER/TimeOut read, in seconds.
constexpr int kMaxRequestSeconds = 3600;

// Path in the local 8-bit file-name encoding, for the std::string file functions used below.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// Turns a failed fetch into the reason shown after the address. kOk gives an empty text. An HTTP
// error shows only the status number, with its own wording for 404/410 and 401/403.
QString FetchFailureText(const FetchResult& result) {
  switch (result.status) {
    case FetchStatus::kOk:
      return QString();
    case FetchStatus::kBadUrl:
      return QStringLiteral("웹 페이지의 주소가 아닙니다.");
    case FetchStatus::kHttpError:
      // The server's status as a number; its words (English) stay out.
      if (result.http_status == 404 || result.http_status == 410)
        return QStringLiteral("서버에 그 페이지가 없습니다. (응답 %1)")
            .arg(result.http_status);
      if (result.http_status == 401 || result.http_status == 403)
        return QStringLiteral("서버가 페이지를 보여 주지 않았습니다. (응답 %1)")
            .arg(result.http_status);
      return QStringLiteral("서버가 페이지를 주지 않았습니다. (응답 %1)")
          .arg(result.http_status);
    case FetchStatus::kTimeout:
      return QStringLiteral("서버가 제한 시간 안에 응답하지 않았습니다.");
    case FetchStatus::kTooLarge:
      return QStringLiteral("페이지가 너무 큽니다.");
    case FetchStatus::kRedirects:
      return QStringLiteral("다른 주소로의 전송이 너무 많습니다.");
    case FetchStatus::kIncomplete:
      return QStringLiteral("페이지를 끝까지 받지 못했습니다.");
    case FetchStatus::kFileError:
      // A file error with no recorded kind is reported as a failed write. A result with no file
      // names the local path of its final address.
      return safe_files::ErrorText(
          result.file_error != named_file::Error::kNone ? result.file_error
                                                        : named_file::Error::kWriteFailed,
          result.file.isEmpty() ? QUrl(result.final_url).toLocalFile() : result.file);
    case FetchStatus::kNetworkError:
      // The network layer's own text is used when it gave one.
      return result.error.isEmpty()
                 ? QStringLiteral("네트워크 오류로 페이지를 받지 못했습니다.")
                 : result.error;
  }
  // Reached only by a status outside the cases above.
  return QString();
}

// Names the program that failed and its code when the link recorded one; otherwise the generic
// "browser unusable" message.
void ReportBrowserStartFailure(const BrowserLink* browser) {
  if (browser != nullptr && !browser->failed_program().isEmpty()) {
    ShowMessageById(surf_message::kBrowserNotStarted,
                    {browser->failed_program(), browser->failure_code()});
  } else {
    ShowMessageById(message_id::kBrowserUnusable);
  }
}

bool RunningAsRoot() { return geteuid() == 0; }

// Builds the browser link's options from the settings. Running as root adds --no-sandbox, because
// Chromium refuses to start its sandbox as root. Seconds become milliseconds: TimeOut 30 gives
// command_ms 30000.
ChromiumOptions BrowserLinkOptions(const CAppSettings& settings, bool as_root) {
  ChromiumOptions options;
  if (as_root) options.extra_args << QStringLiteral("--no-sandbox");
  if (!settings.ns_path.isEmpty()) options.program = settings.ns_path;
  // A profile of vorn's own: the user's everyday profile is never touched.
  options.profile_dir = settings.data_folder() + QStringLiteral("/chromium");
  if (settings.load_time_out > 0) options.load_ms = settings.load_time_out * 1000;
  options.command_ms =
      settings.store().ReadInt(section::kBrowser, "TimeOut", kDefaultRequestSeconds, 1,
                               kMaxRequestSeconds) *
      1000;
  return options;
}

// The message texts go in through call_once, so constructing several instances adds them once.
CSurfCmd::CSurfCmd(AutomationHost& host, CAppSettings& settings, BrowserLink* browser)
    : host_(host),
      settings_(settings),
      browser_(browser),
      runner_(std::make_unique<PageRunner>(host)) {
  static std::once_flag once;
  std::call_once(once, [] { AddMessageTexts(kSurfTexts); });
  // Ctrl is only queried when a QGuiApplication exists; under a plain QCoreApplication it counts
  // as not held.
  ctrl_held = [] {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  };
  // Example: load_time_out 0 gives 100 s, so fetch_limits.timeout_ms is 100000.
  int load = settings_.load_time_out > 0 ? settings_.load_time_out : kDefaultLoadSeconds;
  fetch_limits.timeout_ms = load * 1000;
}

CSurfCmd::~CSurfCmd() = default;

// Returns true for every command it knows, even when the command is skipped because the browser
// type is 2 or the view is busy. Returns false only for other commands.
bool CSurfCmd::OnCommand(int command) {
  switch (command) {
    case surf_command::kPage:
    case surf_command::kPageForced:
      // Nothing starts while the view is busy (a run, a check, a page).
      if (settings_.browser_type != 2 && host_.CanStartCommand()) {
        TranCurrentPage(QString(), command == surf_command::kPageForced);
      }
      return true;
    case surf_command::kStop:
      // Read back by PageProgress, which hands it to the runner; TranCurrentPage clears it at the
      // start of each page.
      stop_ = 1;
      return true;
    case surf_command::kDictionary:
      if (settings_.browser_type != 2 && host_.CanStartCommand())
        LookUpForegroundSelection();
      return true;
    case surf_command::kSelection:
      if (settings_.browser_type != 2) TranslateForegroundSelection();
      return true;
    case surf_command::kDroppedUrl: {
      // Decoded where the server sees the same address either way.
      QString url =
          QString::fromStdString(DecodeDroppedAddress(dropped_.trimmed().toStdString()));
      UrlParts parts;
      if (SplitUrl(url.toStdString(), &parts) && !parts.host.empty() &&
          parts.path.empty()) {
        url += '/';
      }
      TranCurrentPage(url, false);
      return true;
    }
    case surf_command::kDroppedNews:
      if (host_.CanStartCommand()) TranNewsArticle(dropped_.trimmed());
      return true;
    case surf_command::kDroppedText:
      PasteAndTranslate(dropped_, QString());
      return true;
    default:
      return false;
  }
}

// The cache folder, created if missing on each call.
QString CSurfCmd::CacheDir() const {
  QString folder = settings_.CacheFolder();
  QDir().mkpath(folder);
  return folder;
}

// The translation options that are part of a cache name. The same page translated under another
// mask gets another cache file.
uint32_t CSurfCmd::GetTranOptionMask() const {
  uint32_t mask = 0;
  if (settings_.mode_up) mask |= tran_cache::kUp;
  if (settings_.mode_long) mask |= tran_cache::kLong;
  if (settings_.mode_meirei) mask |= tran_cache::kMeirei;
  if (settings_.mode_desumasu) mask |= tran_cache::kDesumasu;
  if (settings_.mode_nakaguro) mask |= tran_cache::kNakaguro;
  if (settings_.web_link) mask |= tran_cache::kLink;
  if (settings_.web_head_only) mask |= tran_cache::kHeadOnly;
  if (settings_.web_add_original) mask |= tran_cache::kAddOrg;
  return mask;
}

namespace {

// The view's state, and the floating bar's hook |busy| (its translating form
// or its buttons off) when given, for the time of one command; both go back
// at its end.
class WorkScope {
 public:
  // The hook pointer is kept only when the std::function is non-empty, so the destructor calls it
  // without checking again. The destructor always sets the view state back to 0.
  WorkScope(AutomationHost& host, uint16_t state,
            const std::function<void(bool)>* busy = nullptr)
      : host_(host), busy_(busy != nullptr && *busy ? busy : nullptr) {
    host_.SetViewState(state);
    if (busy_ != nullptr) (*busy_)(true);
  }
  ~WorkScope() {
    if (busy_ != nullptr) (*busy_)(false);
    host_.SetViewState(0);
  }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

 private:
  AutomationHost& host_;
  const std::function<void(bool)>* busy_;
};

constexpr uint16_t kViewSelection = 1;
constexpr uint16_t kViewPage = 3;

}  // namespace

// The injected hook wins. Otherwise the primary selection is used, and it is empty on platforms
// whose clipboard has no selection mode.
QString CSurfCmd::ForegroundSelection() const {
  if (foreground_selection) return foreground_selection();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->supportsSelection()) return QString();
  return clipboard->text(QClipboard::Selection);
}

// The selection is folded into CP949 before the word is picked out. The word goes to the main
// window as a dictionary request, and the window is raised.
void CSurfCmd::LookUpForegroundSelection() {
  text_encoding::FoldedText folded =
      text_encoding::Utf8ToCp949Folding(ForegroundSelection().toStdString());
  // Typographic quotes and dashes are double-byte in CP949; as ASCII they
  // are no part of the word.
  std::string word =
      LookUpWordFromSelection(text_encoding::FoldPunctuationForEngine(folded.cp949));
  host_.SetDictionaryRequest(QByteArray::fromStdString(word));
  host_.PostCommand(surf_command::kDictionaryLookUp);
  host_.BringToFront();
}

// False when the view is busy or the selection is blank. The floating bar's buttons stay off until
// the text is inserted.
bool CSurfCmd::TranslateForegroundSelection() {
  if (!host_.CanStartCommand()) return false;
  WorkScope work(host_, kViewSelection, &bar_off);
  QString text = ForegroundSelection();
  if (text.trimmed().isEmpty()) return false;
  return PasteAndTranslate(text, QString());
}

// Returns -1 when the browser had to be started or did not name its page; otherwise the
// surf_status of the run. Forcing, or holding Ctrl, bypasses the cache for this page.
int CSurfCmd::TranCurrentPage(const QString& address, bool force) {
  // The floating bar shows the stop button and the progress meanwhile.
  WorkScope work(host_, kViewPage, &busy);
  stop_ = 0;
  if (browser_ != nullptr) browser_->Activate();
  bool use_cache = settings_.use_tran_cache != 0 && !force && !(ctrl_held && ctrl_held());
  QString url = address;
  if (url.isEmpty()) {
    // A browser started now shows no page yet: the command ends there.
    if (browser_ != nullptr && !browser_->IsRunning()) {
      // The user is told what to do next.
      if (browser_->Start()) {
        ShowInfoById(surf_message::kBrowserStarted);
      } else {
        ReportBrowserStartFailure(browser_);
      }
      return -1;
    }
    BrowserPage page;
    if (browser_ == nullptr || !browser_->CurrentPage(&page)) {
      ShowMessageById(surf_message::kNoBrowserPage);
      return -1;
    }
    url = page.url;
  }
  PageResult result = FetchAndTranslatePage(url, use_cache);
  if (result.status != surf_status::kDone) return result.status;
  // A cache hit skips the frames, because TranslateFrames already rewrote that cache file when it
  // was first made.
  if (!result.cache_hit) TranslateFrames(url, result.output);
  TouchFile(Local(result.output));
  if (browser_ != nullptr) {
    // The fragment split off before fetching is put back, so the browser lands on the same anchor
    // of the translation.
    browser_->OpenUrl(QUrl::fromLocalFile(result.output).toString() + result.fragment,
                      settings_.web_new_browser != 0);
  }
  return result.status;
}

// Order: disk check, a fetched work file, then a name from its content and options, then the cache
// or a new translation. Every path after the fetch removes the work file. Only a finished,
// unstopped translation is recorded in the cache. The cache is trimmed after every fetched page,
// and cache_file_deleted hears of each file removed.
PageResult CSurfCmd::FetchAndTranslatePage(const QString& url, bool use_cache,
                                           Reach reach) {
  PageResult result;
  QString folder = CacheDir();
  if (!HasFreeDiskSpace(Local(folder), settings_.disk_free)) {
    Report(surf_message::kNoDisk);
    result.status = surf_status::kNoDisk;
    return result;
  }
  std::string fragment;
  QString address =
      QString::fromStdString(UrlWithoutFragment(url.toStdString(), &fragment));
  result.fragment = QString::fromStdString(fragment);
  QString source = QFile::decodeName(QByteArray::fromStdString(
      MakeCacheFileName(Local(folder), tran_cache::kFetchedPrefix, "htm", now())));
  if (source.isEmpty()) {
    Report(surf_message::kFetchFailed,
           {safe_files::ErrorText(named_file::Error::kWriteFailed, folder), address});
    result.status = surf_status::kFetchFailed;
    return result;
  }

  // Counts every fetch attempted, including failed ones.
  ++fetch_count_;
  // Unattended work asks nobody: a page behind a login fails.
  FetchResult fetched =
      FetchPage(address, source, fetch_limits, quiet_ ? LoginPrompt() : ask_login, reach);
  if (fetched.status != FetchStatus::kOk) {
    QFile::remove(source);
    Report(surf_message::kFetchFailed, {FetchFailureText(fetched), address});
    result.status = surf_status::kFetchFailed;
    return result;
  }
  // An empty name means the fetched bytes could not be named: the page counts as unreadable, and
  // no message is shown.
  std::string name = MakeCacheName(Local(source), GetTranOptionMask());
  if (name.empty()) {
    QFile::remove(source);
    result.status = surf_status::kUnreadable;
    return result;
  }
  std::string exact = Local(QDir(folder).filePath(QString::fromStdString(name)));
  result.output = QFile::decodeName(QByteArray::fromStdString(exact));
  // Assumed a hit first; only the translation branch below clears it.
  result.cache_hit = true;
  result.status = surf_status::kDone;
  if (use_cache && IsRecordedCacheFile(Local(folder), name)) {
    // The exact translation.
  } else if (std::string other;
             use_cache &&
             !(other = FindCachedPage(Local(folder), name, GetTranOptionMask(),
                                      settings_.tran_cache_mask))
                  .empty()) {
    result.output = QFile::decodeName(QByteArray::fromStdString(other));
  } else {
    result.cache_hit = false;
    int32_t written = TranPageFile(address, source, result.output, fetched.charset);
    // kNotText means the content is no page at all. Any other value but 1 is a translator error
    // and is shown with its code.
    if (written == page_writer::kNotText) {
      Report(surf_message::kNotAPage, {address});
      result.status = surf_status::kUnreadable;
    } else if (written != 1) {
      Report(surf_message::kNotTranslated, {written, address});
      result.status = surf_status::kNotTranslated;
    } else if (stop_ != 0) {
      // A stopped page is not the page's translation.
      QFile::remove(result.output);
      result.status = surf_status::kStopped;
    } else {
      BlankFramesOf(address, result.output);
      RecordCacheFile(Local(folder), name);
    }
  }
  QFile::remove(source);
  TrimCache(Local(folder), settings_.tran_cache_size, settings_.tran_cache_days, now(),
            [this](const std::string& path) {
              if (cache_file_deleted)
                cache_file_deleted(QFile::decodeName(QByteArray::fromStdString(path)));
            });
  return result;
}

// Builds the scan flags. Page_Debug_Out 1 adds tracing, the link setting adds option B, and
// head-only drops option A (body text). The HTTP charset is copied into a fixed buffer and
// truncated to fit. The URL is passed in CP949 as the page's base. Returns the runner's result, 1
// on success.
int32_t CSurfCmd::TranPageFile(const QString& url, const QString& source,
                               const QString& output, const QByteArray& http_charset) {
  uint32_t flags = kPageFlags;
  if (settings_.store().ReadInt(section::kSystem, "Page_Debug_Out", 0) == 1) {
    flags |= page_writer::kDebugTrace;
  }
  if (settings_.web_link) flags |= page_scan::kOptionB;
  if (settings_.web_head_only) flags &= ~page_scan::kOptionA;
  SegmentOptions options;
  InitSegmentOptions(&options);
  qstrncpy(options.http_charset, http_charset.constData(), sizeof options.http_charset);
  QByteArray base =
      QByteArray::fromStdString(page_encoding::Utf8ToCp949KeepingAll(url.toStdString()));
  return runner_->RunPageTranslator(QFile::encodeName(source), QFile::encodeName(output),
                                    base, options, &CSurfCmd::PageProgress, this, flags);
}

// Called by the runner with its progress. Processing events here is what lets the stop command
// arrive during a translation. The returned stop_ value tells the runner to stop when it is
// non-zero.
int32_t CSurfCmd::PageProgress(int32_t percent, void* self) {
  auto* surf = static_cast<CSurfCmd*>(self);
  if (surf->progress) surf->progress(percent);
  // The program answers its window, the stop command and the bus between
  // sentences.
  QCoreApplication::processEvents();
  return surf->stop_;
}

void CSurfCmd::Report(int32_t id, MessageArgs args) const {
  if (!quiet_) ShowMessageById(id, args);
}

// Writes a temporary file in the cache folder and renames it over the output, so the output holds
// either the old page or the whole new one. The temporary file is deleted when either step fails.
bool CSurfCmd::ReplacePage(const QString& output, std::string_view text) {
  std::string temp = MakeCacheFileName(Local(CacheDir()), "x", "tmp", now());
  if (temp.empty()) return false;
  if (WriteWorkFile(temp, text) && std::rename(temp.c_str(), Local(output).c_str()) == 0)
    return true;
  std::remove(temp.c_str());
  return false;
}

// Blanks frames the page may not load. A page from the web also gets a policy keeping its scripts
// off local files. The cache folder is allowed only when the page has frames to follow, in the
// absolute form the browser sees in their addresses.
void CSurfCmd::BlankFramesOf(const QString& url, const QString& output) {
  std::string page;
  if (!file_bytes::Read(Local(output), &page)) return;
  std::string blanked = BlankForbiddenFrames(url.toStdString(), page);
  // A page from the network is shown from a local file: its policy keeps
  // what its scripts load off the user's files too.  Its frames that
  // TranslateFrames points at their translations in the cache folder stay
  // allowed, and only that folder.
  if (FromTheWeb(LinksReachOf(url.toStdString()))) {
    const bool local_frames = !FramesToFollow(url.toStdString(), blanked).empty();
    // The folder as the browser reads the frames' addresses: absolute, with
    // no "." or ".." left.
    const QString folder = QDir::cleanPath(QDir(CacheDir()).absolutePath());
    blanked = AddLocalCopyPolicy(blanked, local_frames ? Local(folder) : std::string());
  }
  if (blanked != page) ReplacePage(output, blanked);
}

// Translates each frame with the reach of its page. FetchAndTranslatePage does not call this, so
// frames inside frames stay untranslated. A frame that fails keeps its original address. The map
// is keyed by the address as written, so only the values that match it are rewritten.
void CSurfCmd::TranslateFrames(const QString& url, const QString& output) {
  std::string page;
  if (!file_bytes::Read(Local(output), &page)) return;
  // Only the frames this page may lead to: over http and https, or local
  // files when the page is one.
  std::vector<FrameLink> frames = FramesToFollow(url.toStdString(), page);
  if (frames.empty()) return;
  Reach reach = LinksReachOf(url.toStdString());
  bool use_cache = settings_.use_tran_cache != 0;
  std::map<std::string, std::string> translated;
  for (const FrameLink& frame : frames) {
    PageResult result =
        FetchAndTranslatePage(QString::fromStdString(frame.address), use_cache, reach);
    if (result.status != surf_status::kDone) continue;
    translated[frame.written] =
        QUrl::fromLocalFile(result.output).toString().toStdString() +
        result.fragment.toStdString();
  }
  if (translated.empty()) return;
  std::string rewritten = RewriteLinksInText(
      page, page_links::kFrames, [&translated](const std::string& value, uint32_t) {
        auto it = translated.find(value);
        return it == translated.end() ? value : it->second;
      });
  ReplacePage(output, rewritten);
}

// Example: "a\n>b" is coded as "0a\n0>b". After StripQuotePrefix, the first character of each
// non-empty line, its class code, is dropped again. A final newline adds no extra line.
std::string StripArticleQuotes(std::string_view text, std::string_view set) {
  // The page library's stripping reads lines opened by a class code: each
  // line gets one for it, and loses it again after.
  std::string coded;
  coded.reserve(text.size() + text.size() / 16 + 1);
  size_t at = 0;
  while (at < text.size()) {
    const size_t eol = text.find('\n', at);
    const size_t end = eol == std::string_view::npos ? text.size() : eol;
    coded.push_back('0');
    coded.append(text.substr(at, end - at));
    if (eol != std::string_view::npos) coded.push_back('\n');
    at = end + 1;
  }
  const std::string stripped = StripQuotePrefix(coded, set);
  std::string plain;
  plain.reserve(stripped.size());
  bool line_start = true;
  for (char c : stripped) {
    if (line_start && c != '\n') {
      line_start = false;
      continue;  // the class code
    }
    plain.push_back(c);
    line_start = c == '\n';
  }
  return plain;
}

// Needs a news: address. The server comes from the address, or else from SYSTEM/NewsServer. The
// raw article is written to the cache folder, and its MIME text, quotes stripped if set, goes to a
// text file. That file is inserted into the editor. Both work files are removed on every path once
// they are named.
bool CSurfCmd::TranNewsArticle(const QString& reference) {
  // Nothing else starts while the article is fetched (up to the news
  // limits' time-out).
  WorkScope work(host_, kViewSelection, &bar_off);
  UrlParts parts;
  if (!SplitUrl(reference.toStdString(), &parts) || parts.scheme != url_scheme::kNews) {
    ShowMessageById(surf_message::kNoArticle, {QString(), reference});
    return false;
  }
  QString server = QString::fromStdString(parts.host);
  int port = parts.port > 0 ? parts.port : kNewsPort;
  if (server.isEmpty()) {
    // SYSTEM/NewsServer: a host, a colon and a port may follow it.
    UrlParts setting;
    QString text =
        settings_.store().ReadString(section::kSystem, "NewsServer", QString());
    // "//" lets SplitUrl read the setting as host and optional port: "host:1190" gives port 1190,
    // and no port keeps the default.
    if (SplitUrl(("//" + text.trimmed()).toStdString(), &setting)) {
      server = QString::fromStdString(setting.host);
      if (setting.port > 0) port = setting.port;
    }
  }
  QByteArray id = QByteArray::fromStdString(parts.path);
  // The article id is the path without its leading '/'.
  if (id.startsWith('/')) id.remove(0, 1);
  QByteArray article;
  QString error;
  if (server.isEmpty() ||
      !FetchNewsArticle(server, port, id, news_limits, &article, &error)) {
    ShowMessageById(surf_message::kNoArticle, {error, reference});
    return false;
  }
  std::string folder = Local(CacheDir());
  std::string in = MakeCacheFileName(folder, tran_cache::kArticlePrefix, "htm", now());
  std::string out =
      MakeCacheFileName(folder, tran_cache::kArticleTextPrefix, "txt", now());
  bool ok = !in.empty() && !out.empty() && WriteWorkFile(in, article.toStdString());
  if (ok) {
    std::string text = MimeMessageToText(article.toStdString());
    // "인용 삭제": the quote marks of RefStr leave the lines of the article.
    if (settings_.ref_cut != 0 && !settings_.ref_str.isEmpty())
      text = StripArticleQuotes(text, settings_.ref_str.toStdString());
    ok = WriteWorkFile(out, text);
  }
  ok = ok &&
       PasteAndTranslate(QString(), QFile::decodeName(QByteArray::fromStdString(out)));
  if (!in.empty()) std::remove(in.c_str());
  if (!out.empty()) std::remove(out.c_str());
  return ok;
}

// Inserts either |text| (converted to CP949) or |file|. With clear-on-load set, a save_modified
// hook that returns false cancels everything before the document is reset. The caret is put back
// after inserting. Auto-translate posts translate-to-end only when the insertion succeeded.
bool CSurfCmd::PasteAndTranslate(const QString& text, const QString& file) {
  host_.ShowMainWindow(true);
  host_.BringToFront();
  if (settings_.clear_on_load != 0) {
    if (save_modified && !save_modified()) return false;
    host_.ResetDocument();
  }
  host_.RememberCaret();
  // Added after the last sentence, wherever the caret stands.
  const auto place = AutomationHost::InsertPlace::kAfterLast;
  bool inserted =
      file.isEmpty() ? host_.InsertText(
                           QByteArray::fromStdString(page_encoding::Utf8ToCp949KeepingAll(
                               text.toUtf8().toStdString())),
                           place)
                     : host_.InsertFile(QFile::encodeName(file), place);
  host_.RestoreCaret();
  if (inserted && settings_.auto_translate != 0)
    host_.PostCommand(surf_command::kTranslateToEnd);
  return inserted;
}
