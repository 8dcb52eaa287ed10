// The view's dictionary browser command (32801) over the built reference
// dictionaries of the dictionary folder.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "client/app/main_frame.h"
#include "client/app/popup_menu.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/dictionary/catalog/dic_catalog.h"
#include "client/dictionary/dialogs/dic_browse_dlg.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

class DictionaryCommandTest : public ::testing::Test {
 protected:
  // The program's settings are global: the test puts them back as they were.
  void SetUp() override {
    saved_ = std::make_unique<CAppSettings>(theSettings);
    store_ = std::make_unique<SettingsStore>(dir_.filePath("user.ini"), QString());
    store_->WriteString(section::kSystem, "SYSTEM", dir_.path());
    store_->WriteString(section::kSystem, "DictDir", QStringLiteral(VELL_DATA_DIR));
    theSettings.set_store(store_.get());
    ASSERT_TRUE(theSettings.InitAppFolders(dir_.path()));
    frame_ = std::make_unique<CMainFrame>(doc_, theSettings, false);
  }
  void TearDown() override {
    frame_.reset();
    theSettings = *saved_;
  }

  std::unique_ptr<CAppSettings> saved_;
  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  CVellDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(DictionaryCommandTest, BrowserLooksUpTheSelectedWord) {
  CVellView* view = frame_->view();
  EXPECT_EQ(view->dictionary_catalog().count(false), 1);
  EXPECT_EQ(view->dictionary_catalog().count(true), 1);
  EXPECT_EQ(view->dictionary_browser(), nullptr);  // made on first use
  CTextPane& pane = *view->text_pane();
  ASSERT_GT(pane.LoadBilingual(Cp949("--\nI run fast.\n\n"), 0, 0), 0);
  // Cells 3 to 5 of the source: "run".
  pane.layout().SetSelection({1, 5, 0}, {1, 11, 0}, 0);
  EXPECT_TRUE(view->OnCommand(kCommandDictionaryBrowser));
  CDicBrowseDlg* browser = view->dictionary_browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(browser->word_field()->currentText(), QStringLiteral("run"));
  EXPECT_TRUE(browser->result_window()->toPlainText().contains(
      QStringLiteral("run 달리다《동사》")))
      << browser->result_window()->toPlainText().toStdString();
  // Without a selection the browser comes back as it was.
  pane.MoveCaretTo(1, 1, 0);
  EXPECT_TRUE(view->OnCommand(kCommandDictionaryBrowser));
  EXPECT_EQ(view->dictionary_browser(), browser);
  EXPECT_EQ(browser->word_field()->currentText(), QStringLiteral("run"));
}

TEST_F(DictionaryCommandTest, MenuItemRunsTheCommand) {
  QAction* item = frame_->action(kCommandDictionaryBrowser);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("영한 사전(&E)..."));
  item->trigger();
  ASSERT_NE(frame_->view()->dictionary_browser(), nullptr);
  EXPECT_TRUE(frame_->view()->dictionary_browser()->isVisible());
}

}  // namespace
