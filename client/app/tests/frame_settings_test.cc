// The main window as its settings make it: the first window's size without
// a kept place, the tool bar by DISPLAY, the school edition, and the
// enabled states of the web commands that start work.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include "client/app/app_commands.h"
#include "client/app/command_rules.h"
#include "client/app/edition.h"
#include "client/app/main_frame.h"
#include "client/app/popup_menu.h"
#include "client/app/small_dialogs.h"
#include "client/app/translation_run.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

namespace {

class FrameSettingsTest : public ::testing::Test {
 protected:
  FrameSettingsTest() : store_(dir_.filePath(QStringLiteral("user.ini")), QString()) {
    settings_.set_store(&store_);
  }
  ~FrameSettingsTest() override { edition::SetSchoolEdition(false); }

  std::unique_ptr<CMainFrame> NewFrame() {
    return std::make_unique<CMainFrame>(doc_, settings_, false);
  }
  // The commands of the tool bar's buttons, in order.
  static QList<int> ToolBarCommands(CMainFrame& frame) {
    QList<int> commands;
    for (QAction* item : frame.tool_bar()->actions())
      if (item->data().toInt() != 0) commands << item->data().toInt();
    return commands;
  }

  QTemporaryDir dir_;
  SettingsStore store_;
  CAppSettings settings_;
  CVellDoc doc_;
};

// A first start on a 1600 x 1000 screen opened a window of 750 x 450; it
// now takes three quarters of the screen, centred.
TEST_F(FrameSettingsTest, TheFirstWindowTakesAShareOfTheScreen) {
  const struct {
    QRect available;
    QRect expected;
  } cases[] = {
      {QRect(0, 0, 1600, 1000), QRect(200, 125, 1200, 750)},
      {QRect(0, 30, 1920, 1050), QRect(240, 161, 1440, 787)},
      // A small screen: at least 800 x 560, never beyond the screen.
      {QRect(0, 0, 1024, 600), QRect(112, 20, 800, 560)},
      {QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, CMainFrame::DefaultGeometry(c.available))
        << c.available.width();

  // Without a stored place the window takes it; a stored one stands.
  auto frame = NewFrame();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(nullptr, screen);
  frame->ApplyPlacement(settings_.LoadMainWndPlacement(QSize(1600, 1000)), false);
  EXPECT_EQ(CMainFrame::DefaultGeometry(screen->availableGeometry()).size(),
            frame->geometry().size());
  WindowPlacement kept;
  kept.normal = QRect(40, 40, 700, 500);
  frame->ApplyPlacement(kept, true);
  EXPECT_EQ(QSize(700, 500), frame->geometry().size());
}

// The buttons of BARBUTTON0 to 24 and the bar shown by BARDISP; hiding it
// from the Tools menu is kept.
TEST_F(FrameSettingsTest, TheToolBarFollowsTheDisplaySettings) {
  auto frame = NewFrame();
  settings_.LoadToolBarSettings();  // nothing stored: the default buttons
  frame->ApplyToolBarSettings(settings_.bar_buttons, true);
  QList<int> defaults;
  for (int n : {7, 8, 9, 10, 15, 16, 17, 18, 20, 23})
    defaults << CMainFrame::ToolBarCommand(n);
  EXPECT_EQ(defaults, ToolBarCommands(*frame));
  EXPECT_EQ(QList<int>({kCommandNew, kCommandOpen, kCommandSave, kCommandUndo,
                        kCommandFind, kCommandTranslateSentence, kCommandTranslateToEnd,
                        kCommandStopTranslation, kCommandChangeWord, kCommandAbout}),
            ToolBarCommands(*frame));

  store_.WriteInt(section::kDisplay, QStringLiteral("BARBUTTON7"), 0);
  store_.WriteInt(section::kDisplay, QStringLiteral("BARBUTTON24"), 1);
  store_.WriteInt(section::kDisplay, QStringLiteral("BARBUTTON0"), 1);
  settings_.LoadToolBarSettings();
  frame->ApplyToolBarSettings(settings_.bar_buttons, false);
  EXPECT_EQ(kCommandCut, ToolBarCommands(*frame).first());
  EXPECT_EQ(kCommandSpellCheck, ToolBarCommands(*frame).last());
  EXPECT_FALSE(ToolBarCommands(*frame).contains(kCommandNew));
  EXPECT_TRUE(frame->tool_bar()->isHidden());
  // The logo stays at the right end whatever the buttons.
  EXPECT_EQ(frame->tool_bar()->logo(),
            frame->tool_bar()->widgetForAction(frame->tool_bar()->actions().last()));

  // Shown again from the Tools menu: BARDISP 1 is kept.
  QAction* item = frame->tool_bar()->toggleViewAction();
  EXPECT_EQ(QStringLiteral("도구 모음(&B)"), item->text());
  item->trigger();
  EXPECT_EQ(1, store_.ReadInt(section::kDisplay, QStringLiteral("BARDISP"), -1));
  item->trigger();
  EXPECT_EQ(0, store_.ReadInt(section::kDisplay, QStringLiteral("BARDISP"), -1));
}

// The school edition: by SYSTEM/School of the standard settings; its name
// (the settings' name too), the title and the about box, and the popup's
// dictionary browser.
TEST_F(FrameSettingsTest, TheSchoolEditionIsChosenByASetting) {
  EXPECT_FALSE(edition::ReadSchoolEdition(store_));
  EXPECT_EQ(QStringLiteral("Orvane EK"), edition::ApplicationName());
  store_.WriteInt(section::kSystem, QStringLiteral("School"), 1);
  ASSERT_TRUE(edition::ReadSchoolEdition(store_));
  edition::SetSchoolEdition(true);
  EXPECT_EQ(QStringLiteral("Orvane EK School"), edition::ApplicationName());
  auto frame = NewFrame();
  EXPECT_EQ(QStringLiteral("제목 없음 - Orvane EK School"), frame->windowTitle());
  CAboutDlg about(nullptr, true);
  EXPECT_EQ(QStringLiteral("Orvane EK School (특허용)"), about.title_text());
  QMenu menu;
  BuildPopupMenu(&menu, PopupState{}, edition::SchoolEdition());
  EXPECT_EQ(kCommandDictionaryBrowser, menu.actions().last()->data().toInt());

  edition::SetSchoolEdition(false);
  CAboutDlg standard(nullptr, false);
  EXPECT_EQ(QStringLiteral("Orvane EK"), standard.title_text());
}

// The web commands that start work (32862 the word of another window, 32863
// and 32880 the page) follow CanStartCommand like every other: off during a
// run, a spelling check and a page, and without a browser.
TEST(WebCommandStatesTest, TheyFollowCanStartCommand) {
  CommandState idle;
  idle.browser = true;
  CommandState running = idle;
  running.run = translation_run::kRange;
  running.running = true;
  CommandState checking = idle;
  checking.busy = true;  // the spelling check holds the view
  CommandState page = idle;
  page.run = translation_run::kPageWork;
  CommandState no_browser;
  const struct {
    const char* name;
    CommandState state;
    bool enabled;
  } cases[] = {
      {"idle", idle, true},
      {"run", running, false},
      {"check", checking, false},
      {"page", page, false},
      {"no browser", no_browser, false},
  };
  for (int command : {kCommandWebDictionary, kCommandWebPage, kCommandWebPageForced}) {
    EXPECT_TRUE(HasCommandRule(command));
    for (const auto& c : cases)
      EXPECT_EQ(c.enabled, CommandEnabled(command, c.state)) << command << " " << c.name;
  }
}

// The same through the view's own state, as the frame enables its menu.
TEST_F(FrameSettingsTest, ThePageCommandsAreOffWhileTheViewWorks) {
  const int32_t type = theSettings.browser_type;
  theSettings.browser_type = 0;
  auto frame = NewFrame();
  CVellView* view = frame->view();
  EXPECT_TRUE(view->IsCommandEnabled(kCommandWebPage));
  view->SetTranslating(true);  // a page, or a scheduled run
  EXPECT_FALSE(view->IsCommandEnabled(kCommandWebPage));
  EXPECT_FALSE(view->IsCommandEnabled(kCommandWebDictionary));
  view->SetTranslating(false);
  EXPECT_TRUE(view->IsCommandEnabled(kCommandWebPageForced));
  theSettings.browser_type = 2;
  EXPECT_FALSE(view->IsCommandEnabled(kCommandWebPage));
  theSettings.browser_type = type;
}

}  // namespace
