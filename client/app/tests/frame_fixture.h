// A main frame over a settings file of its own in a temporary folder and the
// built dictionary folder, for the view's commands.  The program's settings
// are global: the fixture puts them back as they were.

#ifndef VELL_CLIENT_APP_TESTS_FRAME_FIXTURE_H_
#define VELL_CLIENT_APP_TESTS_FRAME_FIXTURE_H_

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "client/app/main_frame.h"
#include "client/app/vell_doc.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

class FrameFixture : public ::testing::Test {
 protected:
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

#endif  // VELL_CLIENT_APP_TESTS_FRAME_FIXTURE_H_
