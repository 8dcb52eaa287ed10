// The web translation of vorn: the browser link that BROWSER/TYPE names,
// CSurfCmd over it, the settings' browser hooks, and the web menu.

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "client/app/app_commands.h"
#include "client/app/float_bar.h"
#include "client/app/main_frame.h"
#include "client/app/schedule_list_wnd.h"
#include "client/app/setup/setup_pages.h"
#include "client/app/small_dialogs.h"
#include "client/app/vell_app.h"
#include "client/app/vell_doc.h"
#include "client/app/vorn_automation_host.h"
#include "client/app/web/schedule_cmd.h"
#include "client/app/web/surf_cmd.h"
#include "client/core/app_settings.h"
#include "client/core/help_guide.h"
#include "client/web/net/chromium_link.h"
#include "client/web/net/xdg_open_link.h"
#include "client/web/translation_cache.h"

namespace {

std::unique_ptr<BrowserLink> MakeBrowserLink(int32_t type) {
  if (type == browser_kind::kChromium) {
    return std::make_unique<ChromiumLink>(BrowserLinkOptions(theSettings));
  }
  if (type == browser_kind::kDesktop) return std::make_unique<XdgOpenLink>();
  return nullptr;
}

// The login a page asks for, typed by the user; nothing of it is stored.
bool AskLogin(QWidget* parent, const QString& host, const QString& realm, QString* user,
              QString* password) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("로그인"));
  auto* layout = new QFormLayout(&dialog);
  auto* text =
      new QLabel(QStringLiteral("%1의 \"%2\"에 로그인해야 페이지를 가져올 수 있습니다.")
                     .arg(host.toHtmlEscaped(), realm.toHtmlEscaped()),
                 &dialog);
  text->setWordWrap(true);
  layout->addRow(text);
  auto* name = new QLineEdit(*user, &dialog);
  auto* secret = new QLineEdit(&dialog);
  secret->setEchoMode(QLineEdit::Password);
  layout->addRow(QStringLiteral("사용자 이름(&U):"), name);
  layout->addRow(QStringLiteral("암호(&P):"), secret);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  *user = name->text();
  *password = secret->text();
  return true;
}
}  // namespace

void StartBrowserWithBar(CAppSettings& settings, CBwin& bar, bool no_web) {
  if (!no_web) settings.ApplyBrowserSettings(false);
  bar.MoveToStartPlace();
}

void CVellApp::ShowButtonBar() {
  bar_shown_ = true;
  if (bar_ != nullptr) bar_->show();
  // The browser comes forward with its bar.
  if (browser_ != nullptr && browser_->IsRunning()) browser_->Activate();
  if (frame_ != nullptr) {
    if (QAction* item = frame_->action(kCommandToggleWebBar)) item->setChecked(true);
  }
}

void CVellApp::HideButtonBar() {
  bar_shown_ = false;
  if (bar_ != nullptr) bar_->hide();
  if (frame_ != nullptr) {
    if (QAction* item = frame_->action(kCommandToggleWebBar)) item->setChecked(false);
  }
}

CScheduleListWnd* CVellApp::ShowScheduleList() {
  if (schedule_ == nullptr) return nullptr;
  if (schedule_list_ == nullptr) {
    schedule_list_ = new CScheduleListWnd(*schedule_, frame_.get());
    schedule_list_->setAttribute(Qt::WA_DeleteOnClose);
    schedule_list_->setWindowFlag(Qt::Window);
    schedule_list_->open_output = [this](const QString& file) {
      if (browser_ == nullptr) {
        ShowMessageById(schedule_message::kNoBrowser);
        return;
      }
      if (!browser_->Start()) {
        ReportBrowserStartFailure(browser_.get());
        return;
      }
      // Kept by the cache's trimming as a page just used.
      TouchFile(QFile::encodeName(file).toStdString());
      browser_->OpenUrl(QUrl::fromLocalFile(file).toString(),
                        theSettings.web_new_browser != 0);
    };
  }
  schedule_list_->show();
  schedule_list_->raise();
  schedule_list_->activateWindow();
  return schedule_list_;
}

void CVellApp::StartWebTranslation() {
  CMainFrame* frame = frame_.get();
  // Started for automation: no browser link and no CSurfCmd (nor the bar
  // and the schedule below); TranHtml translates pages without them.
  if (!command_line_.automation) {
    browser_ = MakeBrowserLink(theSettings.browser_type);
    surf_ = std::make_unique<CSurfCmd>(*automation_host_, theSettings, browser_.get());
    surf_->save_modified = [frame] { return frame->view()->SaveModified(); };
    surf_->ask_login = [frame](const QString& host, const QString& realm, QString* user,
                               QString* password) {
      return AskLogin(frame, host, realm, user, password);
    };
  }
  SettingsHooks& hooks = theSettings.hooks();
  hooks.browser_exists = [](int32_t type) {
    if (type == browser_kind::kChromium)
      return QFileInfo(BrowserLinkOptions(theSettings).program).isExecutable();
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
  };
  // A browser chosen on the setup sheet serves the next page command; it
  // starts then.
  hooks.browser_changed = [this] {
    if (surf_ != nullptr) surf_->set_browser(nullptr);
    if (browser_ != nullptr) browser_->Close();
    browser_ = MakeBrowserLink(theSettings.browser_type);
    if (surf_ != nullptr) surf_->set_browser(browser_.get());
  };
  hooks.start_browser_link = [this](int32_t, int32_t) {
    if (surf_ != nullptr) surf_->set_browser(nullptr);
    if (browser_ != nullptr) browser_->Close();
    browser_ = MakeBrowserLink(theSettings.browser_type);
    if (surf_ != nullptr) surf_->set_browser(browser_.get());
    return browser_ == nullptr || browser_->Start();
  };

  // Help shows the guide in the browser chosen on the setup sheet when it
  // is Chromium (a tab of its own); else the desktop's opener shows it.
  help_guide::SetBrowserOpener([this](const QUrl& url) {
    if (theSettings.browser_type != browser_kind::kChromium || browser_ == nullptr)
      return false;
    if (!browser_->IsRunning() && !browser_->Start()) return false;
    if (!browser_->OpenUrl(url.toString(), true)) return false;
    browser_->Activate();
    return true;
  });

  StartButtonBarAndSchedule();

  // The web menu stands before the help menu, the last of the bar.
  auto* web = new QMenu(QStringLiteral("웹(&W)"), frame_->menuBar());
  const QList<QAction*> menus = frame_->menuBar()->actions();
  frame_->menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), web);
  const struct {
    int command;
    const char* text;
  } items[] = {
      {surf_command::kPage, "페이지 번역(&P)"},
      {surf_command::kPageForced, "캐시 없이 페이지 번역(&R)"},
      {surf_command::kStop, "번역 중지(&S)"},
      {surf_command::kSelection, "선택 범위를 대역하기(&E)"},
      {surf_command::kDictionary, "사전 참조(&D)"},
  };
  for (const auto& item : items) {
    int command = item.command;
    QAction* action = web->addAction(QString::fromUtf8(item.text), frame,
                                     [frame, command] { frame->OnCommand(command); });
    // Enabled by the command rules, as every command that starts work.
    action->setData(command);
    frame_->RegisterCommandAction(command, action);
  }
  connect(web, &QMenu::aboutToShow, frame, &CMainFrame::UpdateCommandStates);
  frame_->UpdateCommandStates();
  web->addSeparator();
  const struct {
    int command;
    const char* text;
  } schedule_items[] = {
      {schedule_command::kShowList, "예약 번역(&T)..."},
      {schedule_command::kAddCurrentPage, "현재 페이지를 예약 번역에 추가하기"},
  };
  for (const auto& item : schedule_items) {
    int command = item.command;
    QAction* action = web->addAction(QString::fromUtf8(item.text), frame,
                                     [frame, command] { frame->OnCommand(command); });
    connect(web, &QMenu::aboutToShow, action, [this, action, command] {
      action->setEnabled(schedule_ != nullptr && schedule_->IsCommandEnabled(command));
    });
  }
  QAction* bar_item = web->addAction(QStringLiteral("웹 번역 버튼 표시"), frame,
                                     [frame] { frame->OnCommand(kCommandToggleWebBar); });
  bar_item->setCheckable(true);
  bar_item->setChecked(bar_shown_);
  bar_item->setData(static_cast<int>(kCommandToggleWebBar));
  frame_->RegisterCommandAction(kCommandToggleWebBar, bar_item);
}

void CVellApp::StartButtonBarAndSchedule() {
  CMainFrame* frame = frame_.get();
  CVellView* view = frame->view();
  auto post = [frame](int command) {
    QTimer::singleShot(0, frame, [frame, command] { frame->OnCommand(command); });
  };
  auto can_drop = [this] {
    return IsMainWndEnabled() && frame_ != nullptr && frame_->view()->CanStartCommand();
  };
  auto dropped = [this, post](const QString& data, int command) {
    if (surf_ != nullptr) surf_->set_dropped(data);
    post(command);
  };
  // The view takes dropped addresses and text as the bar does.
  auto* view_target = new CUrlDropTarget(can_drop, dropped);
  view_target->setParent(view);
  view_target->Register(view);
  if (command_line_.automation) return;

  // The floating bar: shown by SYSTEM/DISPBWIN (read with the settings).
  bar_ = std::make_unique<CBwin>(
      theSettings, post, [this] { return IsMainWndEnabled(); }, can_drop, dropped);
  bar_->CreateBar();
  // The bar's buttons follow the window's runs and its enabled state; a
  // file dropped on the bar opens in the window.
  frame->SetButtonBar(bar_.get());
  bar_->drop_target()->set_open_file(
      [frame](const QString& path) { frame->OpenDroppedFile(path); });
  bar_->activate_browser = [this] {
    return browser_ != nullptr && browser_->IsRunning() && browser_->Activate();
  };
  bar_->browser_page = [this] {
    QRect page;
    if (browser_ == nullptr || !browser_->IsRunning() || !browser_->PageArea(&page))
      return QRect();
    return page;
  };
  theSettings.hooks().floating_bar_shown = [this](bool shown) {
    if (bar_ == nullptr) return;
    bar_->ShowButtons(false);
    bar_->setVisible(shown && bar_shown_);
  };
  // The browser starts with the program, and the bar goes beside it.
  StartBrowserWithBar(theSettings, *bar_, command_line_.no_web);
  if (command_line_.no_web || !bar_shown_) bar_->hide();
  CBwin* bar = bar_.get();
  surf_->busy = [bar](bool on) {
    bar->EnableButtons(!on);
    bar->SetTranslating(on);
  };
  surf_->bar_off = [bar](bool off) { bar->EnableButtons(!off); };
  surf_->progress = [bar](int percent) { bar->SetProgress(percent); };

  // The schedule, after the bar and CSurfCmd; its timer ticks each minute.
  ScheduleHooks hooks;
  hooks.can_start = [view] { return view->CanStartCommand(); };
  hooks.main_enabled = [this] { return IsMainWndEnabled(); };
  hooks.closing = [this] { return close_when_idle_ || terminating_; };
  hooks.browser_configured = [] {
    return theSettings.browser_type != browser_kind::kNone;
  };
  hooks.browser_ready = [this] {
    return theSettings.browser_type != browser_kind::kNone && browser_ != nullptr &&
           (browser_->IsRunning() || browser_->Start());
  };
  hooks.current_page = [this](BrowserPage* page) {
    return browser_ != nullptr && browser_->IsRunning() && browser_->CurrentPage(page);
  };
  hooks.restart_browser = [] { theSettings.ApplyBrowserSettings(false); };
  hooks.run_busy = [this, bar, view](bool on) {
    if (on && surf_ != nullptr) surf_->ClearStop();
    if (surf_ != nullptr) surf_->set_quiet(on);
    view->SetTranslating(on);
    if (bar->button(0) != nullptr) bar->button(0)->setEnabled(!on);
    bar->SetTranslating(on);
  };
  hooks.bar_enabled = [bar](bool on) { bar->EnableButtons(on); };
  hooks.show_list = [this] { ShowScheduleList(); };
  hooks.list_refresh = [this](int select) {
    if (schedule_list_ == nullptr) return;
    schedule_list_->Refresh();
    if (select != -2) schedule_list_->Select(select);
  };
  hooks.list_repaint = [this] {
    if (schedule_list_ != nullptr) schedule_list_->Repaint();
  };
  CSurfCmd* surf = surf_.get();
  schedule_ = std::make_unique<CScheduleCmd>(
      store_, surf->CacheDir(),
      [surf](const QString& url, int32_t, Reach reach) {
        return surf->FetchAndTranslatePage(url, false, reach);
      },
      hooks);
  surf_->cache_file_deleted = [this](const QString& file) {
    if (schedule_ != nullptr) schedule_->ClearResultsForFile(file);
  };
  // The environment page's cache button.
  CEnvPage::cache_cleaned() = [this] {
    if (schedule_ != nullptr) schedule_->OnCacheCleaned();
  };
  schedule_->StartScheduleTimer(1);
}

void CVellApp::EndWebTranslation() {
  // The bar's place is kept; then the bar goes, and the two command targets.
  if (bar_ != nullptr) bar_->SavePosition();
  if (frame_ != nullptr) frame_->SetButtonBar(nullptr);
  theSettings.hooks().floating_bar_shown = nullptr;
  CEnvPage::cache_cleaned() = nullptr;
  bar_.reset();
  delete schedule_list_;
  schedule_.reset();
  surf_.reset();
  // Ends the browser only when vorn started it.
  if (browser_ != nullptr) browser_->Close();
  browser_.reset();
  help_guide::SetBrowserOpener(nullptr);
  theSettings.hooks().browser_exists = nullptr;
  theSettings.hooks().start_browser_link = nullptr;
  theSettings.hooks().browser_changed = nullptr;
}
