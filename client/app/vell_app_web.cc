// The web translation of vorn: the browser link that BROWSER/TYPE names,
// CSurfCmd over it, the settings' browser hooks, and the web menu.

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>

#include "client/app/app_commands.h"
#include "client/app/main_frame.h"
#include "client/app/vell_app.h"
#include "client/app/vell_doc.h"
#include "client/app/vorn_automation_host.h"
#include "client/app/web/surf_cmd.h"
#include "client/core/app_settings.h"
#include "client/web/net/chromium_link.h"
#include "client/web/net/xdg_open_link.h"

namespace {

QString ChromiumProgram() {
  return theSettings.ns_path.isEmpty() ? QStringLiteral("/usr/bin/chromium")
                                       : theSettings.ns_path;
}

std::unique_ptr<BrowserLink> MakeBrowserLink(int32_t type) {
  if (type == browser_kind::kChromium) {
    ChromiumOptions options;
    options.program = ChromiumProgram();
    // A profile of vorn's own: the user's everyday profile is never touched.
    options.profile_dir = theSettings.data_folder() + QStringLiteral("/chromium");
    int32_t load = theSettings.load_time_out;
    if (load > 0) options.load_ms = load * 1000;
    return std::make_unique<ChromiumLink>(options);
  }
  if (type == browser_kind::kDesktop) return std::make_unique<XdgOpenLink>();
  return nullptr;
}

}  // namespace

void CVellApp::StartWebTranslation() {
  browser_ = MakeBrowserLink(theSettings.browser_type);
  surf_ = std::make_unique<CSurfCmd>(*automation_host_, theSettings, browser_.get());
  CMainFrame* frame = frame_.get();
  surf_->save_modified = [frame] { return frame->view()->SaveModified(); };
  SettingsHooks& hooks = theSettings.hooks();
  hooks.browser_exists = [](int32_t type) {
    if (type == browser_kind::kChromium)
      return QFileInfo(ChromiumProgram()).isExecutable();
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
  };
  hooks.start_browser_link = [this](int32_t, int32_t) {
    if (surf_ != nullptr) surf_->set_browser(nullptr);
    if (browser_ != nullptr) browser_->Close();
    browser_ = MakeBrowserLink(theSettings.browser_type);
    if (surf_ != nullptr) surf_->set_browser(browser_.get());
    return browser_ == nullptr || browser_->Start();
  };

  QMenu* web = frame_->menuBar()->addMenu(QStringLiteral("웹(&W)"));
  const struct {
    int command;
    const char* text;
  } items[] = {
      {surf_command::kPage, "페이지 번역(&P)"},
      {surf_command::kPageForced, "캐시 없이 페이지 번역(&R)"},
      {surf_command::kStop, "번역 중지(&S)"},
  };
  for (const auto& item : items) {
    int command = item.command;
    web->addAction(QString::fromUtf8(item.text), frame,
                   [frame, command] { frame->OnCommand(command); });
  }
}

void CVellApp::EndWebTranslation() {
  surf_.reset();
  // Ends the browser only when vorn started it.
  if (browser_ != nullptr) browser_->Close();
  browser_.reset();
  theSettings.hooks().browser_exists = nullptr;
  theSettings.hooks().start_browser_link = nullptr;
}
