// Scheduled translation against pages served on 127.0.0.1, translated by
// CSurfCmd with page translation hooks that mark each sentence ("K:" before
// it), under a clock the test sets: when entries are due, what a run
// fetches, translates and rewrites, the result texts, the log and the list
// in the settings.  The twin against the real server is
// integration/web_bus_test.cc.

#include "client/app/web/schedule_cmd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "client/app/web/testing/fake_surf_host.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/web/net/testing/loopback_servers.h"
#include "client/web/page_links.h"
#include "client/web/page_writer.h"
#include "platform/tests/test_files.h"

namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The local time |day| of December 2026 (the 13th is a Sunday) at h:m:s.
std::time_t At(int day, int hour, int minute, int second = 0) {
  std::tm broken{};
  broken.tm_year = 2026 - 1900;
  broken.tm_mon = 11;
  broken.tm_mday = day;
  broken.tm_hour = hour;
  broken.tm_min = minute;
  broken.tm_sec = second;
  broken.tm_isdst = -1;
  return std::mktime(&broken);
}

class ScheduleCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, QCoreApplication::instance());
    ASSERT_TRUE(server_.listening());
    store_ = std::make_unique<SettingsStore>(
        QString::fromStdString(folder_.Path("user.ini")), QString());
    store_->WriteString(section::kSystem, "CacheDir", CacheFolder());
    settings_.set_store(store_.get());
    settings_.browser_type = 0;
    settings_.disk_free = 0;
    SetPageTranslateHooks(MarkingPageHooks());
    surf_ = std::make_unique<CSurfCmd>(host_, settings_, nullptr);
    surf_->ctrl_held = [] { return false; };
    surf_->fetch_limits.timeout_ms = 1500;
    surf_->set_quiet(true);

    server_.Set("/news/index.html",
                {200, "text/html",
                 "<html><body><p>The boy reads a book.</p>"
                 "<a href=\"second.html#part\">Second</a>"
                 "<a href=\"../top.html\">Top</a>"
                 "<a href=\"" +
                     server_.Url("/news/second.html") +
                     "\">Again</a>"
                     "<a href=\"http://other.invalid/x.html\">Other</a>"
                     "<a href=\"mailto:a@b.invalid\">Mail</a>"
                     "<a href=\"#top\">Here</a>"
                     "<a href=\"file:///etc/hostname\">Local</a>"
                     "<a href=\"missing.html\">Gone</a></body></html>"});
    server_.Set("/news/second.html",
                {200, "text/html",
                 "<p>The girl writes a letter.</p><a href=\"third.html\">Third</a>"});
    server_.Set("/top.html", {200, "text/html", "<p>She likes the garden.</p>"});
    server_.Set("/news/third.html", {200, "text/html", "<p>The dog runs.</p>"});
    server_.Set("/news/missing.html", {404, "text/html", "<h1>Not Found</h1>"});
  }
  void TearDown() override {
    schedule_.reset();
    SetScheduleLogging(false);
    SetPageTranslateHooks({});
  }

  void Make() {
    schedule_ = std::make_unique<CScheduleCmd>(
        *store_, CacheFolder(),
        [this](const QString& url, int32_t, Reach reach) {
          translated_ << url;
          reaches_.push_back(reach);
          if (url == stop_at_) return PageResult{surf_status::kStopped, {}, {}, false};
          return surf_->FetchAndTranslatePage(url, false, reach);
        },
        hooks_, [this] { return now_; });
  }
  ScheduleEntry* AddDaily(const QByteArray& path, int hour, int minute, int depth) {
    ScheduleEntry* entry = schedule_->AddScheduleEntry(server_.Url(path), "News");
    entry->kind = schedule_kind::kDaily;
    entry->day_hour = hour;
    entry->day_minute = minute;
    entry->depth = depth;
    FormatScheduleText(*entry);
    schedule_->SaveSchedules();
    return entry;
  }

  QString CacheFolder() const { return QString::fromStdString(folder_.Path("cache")); }

  test_files::ScratchFolder folder_{"schedule-cmd"};
  LoopbackHttpServer server_;
  std::unique_ptr<SettingsStore> store_;
  CAppSettings settings_;
  FakeSurfHost host_;
  RecordingPresenter messages_;
  std::unique_ptr<CSurfCmd> surf_;
  ScheduleHooks hooks_ = [] {
    ScheduleHooks hooks;
    hooks.browser_ready = [] { return true; };
    return hooks;
  }();
  std::unique_ptr<CScheduleCmd> schedule_;
  std::time_t now_ = At(14, 8, 0);
  QStringList translated_;
  std::vector<Reach> reaches_;
  QString stop_at_;
};

TEST(JoinUrlTest, RelativeLinksAgainstAFolder) {
  const struct {
    const char* base;
    const char* link;
    const char* joined;
  } cases[] = {
      {"http://h/x/y/", "a.html", "http://h/x/y/a.html"},
      {"http://h/x/y/", "./a.html", "http://h/x/y/a.html"},
      {"http://h/x/y/", "../a.html", "http://h/x/a.html"},
      {"http://h/x/y/", "/a.html", "http://h/a.html"},
      {"http://h/x/y/", "../../../../a.html", "http://h/a.html"},
      {"http://h/", "../a.html", "http://h/a.html"},
      {"file:///home/u/pages/", "../b.html", "file:///home/u/b.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.joined, JoinUrl(c.base, c.link).toStdString())
        << c.base << " + " << c.link;
}

TEST(FormatScheduleTextTest, DescriptionsByKind) {
  ScheduleEntry daily;
  daily.kind = schedule_kind::kDaily;
  daily.day_hour = 9;
  daily.day_minute = 5;
  daily.depth = 1;
  ScheduleEntry weekly;
  weekly.kind = schedule_kind::kWeekly;
  weekly.week_mask = 0x0A;  // Monday, Wednesday
  weekly.week_hour = 21;
  weekly.week_minute = 30;
  ScheduleEntry manual;
  const struct {
    ScheduleEntry* entry;
    const char* text;
  } cases[] = {{&daily, "매일 9시5분 깊이1"},
               {&weekly, "월수 21시30분 깊이0"},
               {&manual, "수동으로 갱신"}};
  for (const auto& c : cases) {
    FormatScheduleText(*c.entry);
    EXPECT_EQ(c.text, c.entry->description.toStdString());
    EXPECT_EQ("미번역", c.entry->result.toStdString());
  }
}

TEST_F(ScheduleCmdTest, ADailyEntryRunsOnceAtItsMinuteAndNotForMissedOnes) {
  Make();
  ScheduleEntry* entry = AddDaily("/news/third.html", 9, 0, 0);
  const struct {
    std::time_t tick;
    bool due;
  } ticks[] = {
      {At(14, 8, 59, 30), false}, {At(14, 9, 0, 10), true}, {At(14, 9, 1), false},
      {At(14, 23, 59), false},    {At(15, 9, 0, 59), true}, {At(15, 9, 5), false},
  };
  for (const auto& t : ticks) {
    now_ = t.tick;
    EXPECT_EQ(t.due, schedule_->IsScheduleDue(*entry)) << std::ctime(&t.tick);
  }
  // Loaded at 9:30 (the program was not running at 9:00): not made up.
  now_ = At(16, 9, 30);
  schedule_->LoadSchedules(true);
  now_ = At(16, 9, 31);
  EXPECT_FALSE(schedule_->IsScheduleDue(*schedule_->entries()[0]));
  now_ = At(17, 9, 0);
  EXPECT_TRUE(schedule_->IsScheduleDue(*schedule_->entries()[0]));
}

TEST_F(ScheduleCmdTest, AWeeklyEntryRunsOnlyOnItsDays) {
  now_ = At(12, 0, 0);
  Make();
  ScheduleEntry* entry = schedule_->AddScheduleEntry(server_.Url("/top.html"), "Top");
  entry->kind = schedule_kind::kWeekly;
  entry->week_mask = 0x0A;  // Monday (14th) and Wednesday (16th)
  entry->week_hour = 7;
  entry->week_minute = 30;
  schedule_->SaveSchedules();
  for (int day = 13; day <= 20; ++day) {
    now_ = At(day, 7, 29);
    schedule_->OnScheduleTimer();
    now_ = At(day, 7, 30);
    schedule_->OnScheduleTimer();
  }
  // Monday 14, Wednesday 16; none on the other days.
  EXPECT_EQ(2, translated_.size()) << translated_.join(' ').toStdString();
  EXPECT_EQ(2, server_.Requests("/top.html"));
  // A weekly entry without days is never due.
  entry->week_mask = 0;
  now_ = At(21, 7, 0);
  schedule_->IsScheduleDue(*entry);
  now_ = At(21, 7, 30);
  EXPECT_FALSE(schedule_->IsScheduleDue(*entry));
}

TEST_F(ScheduleCmdTest, ARunTranslatesThePageAndItsLinksAndPointsThemAtTheTranslations) {
  SetScheduleLogging(true);
  Make();
  AddDaily("/news/index.html", 9, 0, 1);
  schedule_->SaveSchedules();
  now_ = At(14, 9, 0, 20);
  schedule_->OnScheduleTimer();
  const ScheduleEntry& entry = *schedule_->entries()[0];
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  EXPECT_EQ("정상 종료 12월14일(월)9시0분", entry.result.toStdString());
  ASSERT_FALSE(entry.output.isEmpty());
  EXPECT_EQ(CacheFolder(), QFileInfo(entry.output).path());

  // The page, then its links on the same host, each once; not the other
  // host, the mail address, the place in the page, nor the local file.
  QStringList expected = {server_.Url("/news/index.html"),
                          server_.Url("/news/second.html#part"), server_.Url("/top.html"),
                          server_.Url("/news/second.html"),
                          server_.Url("/news/missing.html")};
  EXPECT_EQ(expected.join(' ').toStdString(), translated_.join(' ').toStdString());
  EXPECT_EQ(0, server_.Requests("/news/third.html"));  // one level only

  QByteArray top = Read(entry.output);
  EXPECT_TRUE(top.contains("K:The boy reads a book.")) << top.constData();
  ASSERT_EQ(1u, schedule_->level(0).size());
  ASSERT_EQ(3u, schedule_->level(1).size());
  for (const auto& page : schedule_->level(1)) {
    EXPECT_TRUE(Read(page->translated).contains("K:")) << page->url.toStdString();
    EXPECT_FALSE(page->links_translated);
  }
  QByteArray second_link =
      QUrl::fromLocalFile(schedule_->level(1)[0]->translated).toEncoded() + "#part";
  EXPECT_TRUE(top.contains("\"" + second_link + "\"")) << top.constData();
  EXPECT_TRUE(
      top.contains(QUrl::fromLocalFile(schedule_->level(1)[1]->translated).toEncoded()))
      << top.constData();
  // What was not translated keeps its link.
  for (const char* kept : {"http://other.invalid/x.html", "mailto:a@b.invalid", "#top",
                           "file:///etc/hostname", "missing.html"}) {
    EXPECT_TRUE(top.contains(QByteArray("\"") + kept + "\"")) << kept;
  }
  // The second level's pages keep their own links.
  EXPECT_TRUE(Read(schedule_->level(1)[0]->translated).contains("\"third.html\""));
  // No work files are left behind.
  for (const QString& name : QDir(CacheFolder()).entryList(QDir::Files))
    EXPECT_TRUE(name.endsWith(".htm") || name == "sch.log") << name.toStdString();

  QString log = QString::fromUtf8(Read(schedule_->log_path()));
  EXPECT_TRUE(log.startsWith("OnTime " + server_.Url("/news/index.html") +
                             " Mon Dec 14 09:00:20 2026\n"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("TranURLs::TranOnePage OK " + server_.Url("/top.html")));
  EXPECT_TRUE(log.contains("TranURLs::TranOnePage NG!! " +
                           server_.Url("/news/missing.html") + " 4"))
      << log.toStdString();

  // The result and the top page survive in the settings.
  CScheduleCmd again(*store_, CacheFolder(), nullptr, {}, [this] { return now_; });
  ASSERT_EQ(1u, again.entries().size());
  EXPECT_EQ(entry.result, again.entries()[0]->result);
  EXPECT_EQ(entry.output, again.entries()[0]->output);
  EXPECT_EQ("매일 9시0분 깊이1", again.entries()[0]->description.toStdString());
}

TEST_F(ScheduleCmdTest, DepthZeroTranslatesThePageAlone) {
  Make();
  ScheduleEntry* entry = AddDaily("/news/index.html", 9, 0, 0);
  schedule_->OnTime(entry);
  EXPECT_EQ(QStringList{server_.Url("/news/index.html")}, translated_);
  QByteArray top = Read(entry->output);
  EXPECT_TRUE(top.contains("\"second.html#part\"")) << top.constData();
  EXPECT_TRUE(schedule_->level(1).empty());
}

TEST_F(ScheduleCmdTest, FailuresAndStopsLeaveNoResultFile) {
  Make();
  ScheduleEntry* missing = AddDaily("/news/missing.html", 9, 0, 1);
  now_ = At(15, 10, 7);
  schedule_->OnTime(missing);
  // The result says why, and so does the status pane.
  EXPECT_EQ("갱신할 수 없습니다. 12월15일(화)10시7분 (페이지를 가져올 수 없습니다.)",
            missing->result.toStdString());
  EXPECT_EQ(QString::fromUtf8(server_.Url("/news/missing.html")) + ": " + missing->result,
            messages_.status.value(messages_.status.size() - 1));
  EXPECT_TRUE(missing->output.isEmpty());

  // The user stops the run on a linked page: no rewriting, no result file.
  ScheduleEntry* index = AddDaily("/news/index.html", 9, 0, 1);
  stop_at_ = server_.Url("/top.html");
  schedule_->OnTime(index);
  EXPECT_TRUE(index->result.startsWith("갱신할 수 없습니다."))
      << index->result.toStdString();
  EXPECT_TRUE(index->result.endsWith("(번역이 중지되었습니다.)"))
      << index->result.toStdString();
  EXPECT_TRUE(index->output.isEmpty());
  EXPECT_EQ(stop_at_, translated_.back());
  QByteArray top = Read(schedule_->level(0)[0]->translated);
  EXPECT_TRUE(top.contains("\"second.html#part\"")) << top.constData();

  // Without a browser nothing runs: a run the user asked for says so in a
  // box and leaves the result as it was.
  hooks_.browser_ready = [] { return false; };
  Make();
  translated_.clear();
  const QString before = schedule_->entries()[0]->result;
  schedule_->OnTime(schedule_->entries()[0].get());
  EXPECT_TRUE(translated_.isEmpty());
  EXPECT_EQ("브라우저를 사용할 수 없습니다.", messages_.boxes.value(0).toStdString());
  EXPECT_EQ(before, schedule_->entries()[0]->result);
  // A timed run has nobody to tell: no box, every due entry is looked at,
  // and each one's result and the status pane say why it failed.
  messages_.boxes.clear();
  schedule_->SaveSchedules();
  now_ = At(16, 9, 0, 5);
  schedule_->OnScheduleTimer();
  EXPECT_TRUE(translated_.isEmpty());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  for (const auto& entry : schedule_->entries()) {
    EXPECT_EQ("갱신할 수 없습니다. 12월16일(수)9시0분 (브라우저를 사용할 수 없습니다.)",
              entry->result.toStdString());
  }
  EXPECT_TRUE(messages_.status.last().endsWith("(브라우저를 사용할 수 없습니다.)"));
  // The result is kept in the settings.
  Make();
  EXPECT_EQ("갱신할 수 없습니다. 12월16일(수)9시0분 (브라우저를 사용할 수 없습니다.)",
            schedule_->entries()[0]->result.toStdString());
}

TEST_F(ScheduleCmdTest, TheTimerWaitsForTheViewAndForUnsavedChanges) {
  bool idle = false;
  hooks_.can_start = [&idle] { return idle; };
  Make();
  ScheduleEntry* entry = AddDaily("/top.html", 9, 0, 0);
  schedule_->SaveSchedules();
  now_ = At(14, 9, 0);
  schedule_->OnScheduleTimer();  // the view is busy
  idle = true;
  schedule_->set_changed();
  now_ = At(14, 9, 1);
  schedule_->OnScheduleTimer();  // unsaved changes
  EXPECT_TRUE(translated_.isEmpty());
  // The ticks that returned early did not look at the entry: the first
  // tick that does runs it, once.
  schedule_->SaveSchedules();
  now_ = At(14, 9, 2);
  schedule_->OnScheduleTimer();
  EXPECT_EQ(1, translated_.size());
  now_ = At(14, 9, 3);
  schedule_->OnScheduleTimer();
  EXPECT_EQ(1, translated_.size());
  EXPECT_FALSE(entry->output.isEmpty());
}

TEST_F(ScheduleCmdTest, TheListIsKeptInTheSettingsAndBounded) {
  Make();
  // An empty list writes only its end.
  schedule_->SaveSchedules();
  EXPECT_EQ(-1, store_->ReadInt(section::kSchedule, "kUpdate0", 0));

  ASSERT_NE(nullptr, schedule_->AddScheduleEntry("http://a.invalid/", "A"));
  EXPECT_EQ(nullptr, schedule_->AddScheduleEntry("http://a.invalid/", "A"));
  ASSERT_NE(nullptr, schedule_->AddScheduleEntry("http://a.invalid/", "A2"));
  for (int i = 2; i < kMaxScheduleEntries; ++i)
    ASSERT_NE(nullptr,
              schedule_->AddScheduleEntry(QString("http://h%1.invalid/").arg(i), "T"));
  EXPECT_TRUE(messages_.boxes.isEmpty());
  EXPECT_EQ(nullptr, schedule_->AddScheduleEntry("http://full.invalid/", "T"));
  EXPECT_EQ(QStringList{"더이상 추가할 수 없습니다."}, messages_.boxes);
  EXPECT_EQ(static_cast<size_t>(kMaxScheduleEntries), schedule_->entries().size());

  // AutoSave (on by default) saved each change; a new entry is manual.
  CScheduleCmd loaded(*store_, CacheFolder(), nullptr, {}, [this] { return now_; });
  ASSERT_EQ(static_cast<size_t>(kMaxScheduleEntries), loaded.entries().size());
  EXPECT_EQ("A2", loaded.entries()[1]->title.toStdString());
  EXPECT_EQ(schedule_kind::kManual, loaded.entries()[1]->kind);
  EXPECT_EQ(1, loaded.entries()[1]->cache_only);

  // Deleting shortens the stored list; keys behind its end are not read.
  for (int i = kMaxScheduleEntries - 1; i >= 1; --i)
    ASSERT_TRUE(schedule_->DeleteScheduleEntry(schedule_->entries()[i].get()));
  EXPECT_FALSE(schedule_->DeleteScheduleEntry(nullptr));
  CScheduleCmd shorter(*store_, CacheFolder(), nullptr, {}, [this] { return now_; });
  ASSERT_EQ(1u, shorter.entries().size());
  EXPECT_EQ("A", shorter.entries()[0]->title.toStdString());
}

// The page command showed a translation from the cache; adding the page the
// browser shows schedules the address it came from, not the cache file.
TEST_F(ScheduleCmdTest, APageShownFromTheCacheIsScheduledByItsSourceAddress) {
  const PageResult translated =
      surf_->FetchAndTranslatePage(server_.Url("/news/index.html"), false);
  ASSERT_EQ(surf_status::kDone, translated.status);
  const QString cached = QUrl::fromLocalFile(translated.output).toString();
  const QString outside =
      QUrl::fromLocalFile(QString::fromStdString(folder_.Path("x.html"))).toString();
  const struct {
    QString shown;
    QString scheduled;
  } cases[] = {
      {cached, server_.Url("/news/index.html")},
      {cached + QStringLiteral("#part"), server_.Url("/news/index.html")},
      {server_.Url("/top.html"), server_.Url("/top.html")},
      // A local page outside the cache is its own address.
      {outside, outside},
  };
  hooks_.browser_configured = [] { return true; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    hooks_.current_page = [&c](BrowserPage* page) {
      page->url = c.shown;
      page->title = QStringLiteral("번역된 페이지");
      return true;
    };
    Make();
    while (!schedule_->entries().empty())
      schedule_->DeleteScheduleEntry(schedule_->entries()[0].get());
    ASSERT_TRUE(schedule_->OnCommand(schedule_command::kAddCurrentPage));
    ASSERT_EQ(1u, schedule_->entries().size());
    EXPECT_EQ(c.scheduled.toStdString(), schedule_->entries()[0]->url.toStdString());
  }
}

TEST_F(ScheduleCmdTest, ClearingTheCacheResetsTheResults) {
  Make();
  ScheduleEntry* a = AddDaily("/top.html", 9, 0, 0);
  ScheduleEntry* b = AddDaily("/news/third.html", 9, 0, 0);
  schedule_->OnTime(a);
  schedule_->OnTime(b);
  ASSERT_FALSE(a->output.isEmpty());
  ASSERT_FALSE(b->output.isEmpty());
  schedule_->ClearResultsForFile(a->output);
  EXPECT_TRUE(a->output.isEmpty());
  EXPECT_EQ("미번역", a->result.toStdString());
  EXPECT_FALSE(b->output.isEmpty());
  schedule_->ClearResults();
  EXPECT_TRUE(b->output.isEmpty());
  EXPECT_EQ("미번역", b->result.toStdString());
}

// An unattended run goes through its whole list: an entry whose page wants
// a login fails without a dialog, an entry that names a pipe or a file over
// the cap fails at once, and the entries after them run.
TEST_F(ScheduleCmdTest, ATimedRunGoesOnPastLoginsPipesAndLargeFiles) {
  HttpAnswer staff{200, "text/html", "<p>Staff only.</p>"};
  staff.basic_login = "ann:s3cret";
  server_.Set("/staff.html", staff);
  ASSERT_EQ(0, ::mkfifo(folder_.Path("pipe.html").c_str(), 0600));
  test_files::WriteFile(folder_.Path("large.html"), std::string(5000, 'x'));
  surf_->fetch_limits.max_bytes = 4096;
  int questions = 0;
  surf_->ask_login = [&questions](const QString&, const QString&, QString*, QString*) {
    ++questions;
    return false;
  };
  // As the program does: a run is unattended work.
  hooks_.run_busy = [this](bool on) { surf_->set_quiet(on); };
  surf_->set_quiet(false);
  Make();
  const QString urls[] = {
      QString::fromUtf8(server_.Url("/staff.html")),
      "file://" + QString::fromStdString(folder_.Path("pipe.html")),
      "file://" + QString::fromStdString(folder_.Path("large.html")),
      QString::fromUtf8(server_.Url("/top.html")),
  };
  for (const QString& url : urls) {
    ScheduleEntry* entry = schedule_->AddScheduleEntry(url, url);
    ASSERT_NE(nullptr, entry);
    entry->kind = schedule_kind::kDaily;
    entry->day_hour = 9;
  }
  schedule_->SaveSchedules();
  now_ = At(14, 9, 0, 20);
  schedule_->OnScheduleTimer();
  EXPECT_EQ(0, questions);
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('|').toStdString();
  ASSERT_EQ(4u, schedule_->entries().size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(schedule_->entries()[i]->result.startsWith(
        QString::fromUtf8("갱신할 수 없습니다")))
        << i << " " << schedule_->entries()[i]->result.toStdString();
    EXPECT_TRUE(schedule_->entries()[i]->output.isEmpty()) << i;
  }
  EXPECT_EQ("정상 종료 12월14일(월)9시0분",
            schedule_->entries()[3]->result.toStdString());
  EXPECT_TRUE(Read(schedule_->entries()[3]->output).contains("K:She likes the garden."));
}

// A page from the network leads over http and https only, at every level,
// whatever its links and its base reference say; a local page the user
// scheduled leads to local files too.
TEST_F(ScheduleCmdTest, LinksReachLocalFilesOnlyFromLocalPages) {
  test_files::WriteFile(folder_.Path("secret.html"), "<p>The secret words.</p>");
  QByteArray folder_url = "file://" + QByteArray::fromStdString(folder_.Path(""));
  server_.Set("/evil/index.html", {200, "text/html",
                                   "<p>The top.</p><a href=\"deep.html\">Deep</a>"
                                   "<a href=\"" +
                                       folder_url +
                                       "secret.html\">Secret</a>"
                                       "<frameset><frame src=\"" +
                                       folder_url + "secret.html\"></frameset>"});
  server_.Set("/evil/deep.html",
              {200, "text/html",
               "<html><head><base href=\"" + folder_url +
                   "\"></head><body>"
                   "<p>The deep page.</p><a href=\"secret.html\">Secret</a>"
                   "<a href=\"../../../../" +
                   QByteArray::fromStdString(folder_.Path("secret.html")) +
                   "\">Up</a></body></html>"});
  Make();
  ScheduleEntry* remote = AddDaily("/evil/index.html", 9, 0, 2);
  schedule_->OnTime(remote);
  EXPECT_FALSE(remote->output.isEmpty());
  for (const QString& url : translated_)
    EXPECT_TRUE(url.startsWith("http://")) << url.toStdString();
  EXPECT_EQ(1, server_.Requests("/evil/deep.html"));
  for (const QString& name : QDir(CacheFolder()).entryList(QDir::Files)) {
    EXPECT_FALSE(Read(QDir(CacheFolder()).filePath(name)).contains("secret words"))
        << name.toStdString();
  }

  // A local page: its local link is followed (the web link is to another
  // host, which a run never follows).
  QDir().mkpath(QString::fromStdString(folder_.Path("site")));
  test_files::WriteFile(folder_.Path("site/index.html"),
                        "<p>The local top.</p><a href=\"second.html\">Second</a>"
                        "<a href=\"" +
                            server_.Url("/top.html").toStdString() + "\">Web</a>");
  test_files::WriteFile(folder_.Path("site/second.html"), "<p>The local second.</p>");
  translated_.clear();
  reaches_.clear();
  ScheduleEntry* local = schedule_->AddScheduleEntry(
      "file://" + QString::fromStdString(folder_.Path("site/index.html")), "Local");
  local->depth = 1;
  schedule_->OnTime(local);
  ASSERT_EQ(2, translated_.size()) << translated_.join(' ').toStdString();
  EXPECT_EQ("file://" + QString::fromStdString(folder_.Path("site/second.html")),
            translated_[1]);
  EXPECT_EQ((std::vector<Reach>{Reach::kUser, Reach::kLocalPage}), reaches_);
  EXPECT_TRUE(Read(schedule_->level(1)[0]->translated).contains("K:The local second."));
}

}  // namespace
