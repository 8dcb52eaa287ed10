// The environment page's cache button, as the user presses it in the setup
// sheet: the cache folder is emptied, and every schedule's result goes back
// to "미번역" with no translated page, in the list and in the settings file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "client/app/schedule_list_wnd.h"
#include "client/app/setup/setup_pages.h"
#include "client/app/setup/setup_sheet.h"
#include "client/app/web/schedule_cmd.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/setup/setup_values.h"
#include "client/core/tests/message_recorder.h"
#include "client/web/translation_cache.h"

namespace {

TEST(CacheButtonTest, ItAlsoResetsEverySchedulesResult) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath(QStringLiteral("user.ini"));
  const QString cache = dir.filePath(QStringLiteral("cache"));
  ASSERT_TRUE(QDir().mkpath(cache));
  auto store = std::make_unique<SettingsStore>(ini, QString());
  store->WriteString(section::kSystem, "CacheDir", cache);
  CAppSettings settings;
  settings.set_store(store.get());
  MessageRecorder messages;

  // Two schedules translated earlier, their pages in the cache.
  const QString pages[] = {cache + QStringLiteral("/01234567ab00.htm"),
                           cache + QStringLiteral("/ba9876540000.htm")};
  CScheduleCmd schedule(*store, cache, nullptr, ScheduleHooks{});
  for (int i = 0; i < 2; ++i) {
    QFile page(pages[i]);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>번역</p>");
    page.close();
    ASSERT_TRUE(RecordCacheFile(QFile::encodeName(cache).toStdString(),
                                QFileInfo(pages[i]).fileName().toStdString()));
    ScheduleEntry* entry = schedule.AddScheduleEntry(
        QStringLiteral("http://127.0.0.1/%1.html").arg(i), QStringLiteral("page"));
    ASSERT_NE(nullptr, entry);
    entry->output = pages[i];
    schedule.SetScheduleResult(*entry, schedule_state::kDone);
  }
  schedule.SaveSchedules();
  ASSERT_TRUE(store->ReadString("Schedule", "LastUpdate1", QString())
                  .startsWith(QStringLiteral("정상 종료")));

  // As vorn wires the button.
  CEnvPage::cache_cleaned() = [&schedule] { schedule.OnCacheCleaned(); };
  {
    CSetupSheet sheet(settings);
    sheet.tabs()->setCurrentIndex(setup::kEnvPage);
    QPushButton* clean = nullptr;
    for (auto* button : sheet.page(setup::kEnvPage)->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("캐쉬 파일 삭제(&E)")) clean = button;
    ASSERT_NE(nullptr, clean);
    QTest::mouseClick(clean, Qt::LeftButton);
    sheet.reject();
  }
  CEnvPage::cache_cleaned() = nullptr;

  EXPECT_FALSE(QFile::exists(pages[0]));
  EXPECT_FALSE(QFile::exists(pages[1]));
  for (const auto& entry : schedule.entries()) {
    EXPECT_EQ(QStringLiteral("미번역"), entry->result);
    EXPECT_TRUE(entry->output.isEmpty());
  }
  // The settings file says so too, for the next start.
  store.reset();
  SettingsStore reread(ini, QString());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(
        QStringLiteral("미번역"),
        reread.ReadString("Schedule", QStringLiteral("LastUpdate%1").arg(i), QString()));
    EXPECT_EQ(QString(),
              reread.ReadString("Schedule", QStringLiteral("TranFile%1").arg(i),
                                QStringLiteral("?")));
  }
}

// No browser cache is read here: the schedule's "cache only" box is off and
// cannot be changed, says why, and the flag stays as it was stored.
TEST(CacheButtonTest, TheCacheOnlyBoxOfASchedule) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SettingsStore store(dir.filePath(QStringLiteral("user.ini")), QString());
  CScheduleCmd schedule(store, dir.filePath(QStringLiteral("cache")), nullptr,
                        ScheduleHooks{});
  for (int32_t stored : {0, 1}) {
    ScheduleEntry entry;
    entry.url = QStringLiteral("http://example.invalid/");
    entry.cache_only = stored;
    CUpdateSetDlg dialog(entry, schedule);
    EXPECT_FALSE(dialog.cache_only()->isEnabled());
    EXPECT_TRUE(
        dialog.cache_only()->toolTip().contains(QStringLiteral("캐시를 읽지 않")));
    EXPECT_FALSE(dialog.cache_only()->isChecked());
    dialog.accept();
    EXPECT_EQ(stored, entry.cache_only);
  }
}

}  // namespace
