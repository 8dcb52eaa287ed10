// The floating button bar, the drops on it and on the view, the hint, the
// file dropped on the main window, and the schedule list window with its
// update dialog.

#include "client/app/float_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <memory>

#include "client/app/main_frame.h"
#include "client/app/schedule_list_wnd.h"
#include "client/app/small_dialogs.h"
#include "client/app/vell_app.h"
#include "client/app/web/schedule_cmd.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"
#include "client/web/net/fake_browser_link.h"

namespace {

class Presenter : public MessagePresenter {
 public:
  Presenter() { SetMessagePresenter(this); }
  ~Presenter() override { SetMessagePresenter(nullptr); }
  MessageAnswer ShowBox(MessageIcon, MessageButtons, const QString& text) override {
    boxes << text;
    MessageAnswer next = answers.isEmpty() ? MessageAnswer::kYes : answers.takeFirst();
    return next;
  }
  void SetStatus(const QString&) override {}
  QStringList boxes;
  QList<MessageAnswer> answers;
};

// A drag over |widget| at (5, 5) and its drop: whether each was accepted.
struct DropOutcome {
  bool entered;
  bool dropped;
};
DropOutcome DragAndDrop(QWidget* widget, const QMimeData* data) {
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

class FloatBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(dir_.filePath("user.ini"), QString());
    settings_.set_store(store_.get());
    SetAppSettingsStore(store_.get());
    settings_.browser_type = 0;
  }
  void TearDown() override {
    bar_.reset();
    SetAppSettingsStore(nullptr);
  }
  void MakeBar(int mask) {
    settings_.button_bar = mask;
    bar_ = std::make_unique<CBwin>(
        settings_, [this](int command) { commands_ << command; },
        [this] { return main_enabled_; }, [this] { return can_drop_; },
        [this](const QString& data, int command) {
          dropped_ << data;
          commands_ << command;
        });
    ASSERT_TRUE(bar_->CreateBar());
  }
  // The names of the buttons shown, in their places' order.
  QStringList Shown() const {
    QList<CBitmapButtonWnd*> shown;
    for (int i = 0; i < 5; ++i) {
      if (!bar_->button(i)->isHidden()) shown << bar_->button(i);
    }
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
      return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList names;
    for (QWidget* button : shown) names << button->objectName();
    return names;
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  CAppSettings settings_;
  std::unique_ptr<CBwin> bar_;
  QList<int> commands_;
  QStringList dropped_;
  bool main_enabled_ = true;
  bool can_drop_ = true;
};

TEST_F(FloatBarTest, TheMaskChoosesTheButtonsAndTheirRowOrColumn) {
  const struct {
    int mask;
    int browser;
    const char* shown;
    QSize size;
    int stored;
  } cases[] = {
      {0x1F, 0, "TRANS ZORIM DICT SCHEDULE SET", QSize(275, 39), 0x1F},
      // Without a browser the page and schedule buttons go; the bits stay.
      {0x1F, 2, "ZORIM DICT SET", QSize(165, 39), 0x1F},
      {0x85, 0, "TRANS DICT", QSize(55, 78), 0x85},
      // No button at all: all five, stored back.
      {0x80, 0, "TRANS ZORIM DICT SCHEDULE SET", QSize(275, 39), 0x1F},
      // Only buttons that need a browser, and none: the setup button.
      {0x11, 2, "SET", QSize(55, 39), 0x19},
  };
  for (const auto& c : cases) {
    settings_.browser_type = c.browser;
    MakeBar(c.mask);
    EXPECT_EQ(c.shown, Shown().join(' ').toStdString()) << c.mask;
    EXPECT_EQ(c.size, bar_->size()) << c.mask;
    EXPECT_EQ(c.stored, settings_.button_bar) << c.mask;
    EXPECT_TRUE(bar_->stop_button()->isHidden());
  }
  EXPECT_EQ(0x1F, store_->ReadInt(section::kBrowser, "BUTTON", 0));
  EXPECT_TRUE(bar_->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QStringLiteral("Orvane EK 웹 번역"), bar_->windowTitle());

  // Turned between a column and a row.
  settings_.browser_type = 0;
  MakeBar(0x85);
  bar_->ToggleVertical();
  EXPECT_EQ(0x05, settings_.button_bar);
  EXPECT_EQ("TRANS DICT", Shown().join(' ').toStdString());
  EXPECT_EQ(QSize(110, 39), bar_->size());
  EXPECT_EQ(0, bar_->button(0)->y());
  EXPECT_EQ(55, bar_->button(2)->x());
}

TEST_F(FloatBarTest, TranslatingShowsTheStopButtonTheLogoAndTheProgress) {
  MakeBar(0x1F);
  bar_->SetTranslating(true);
  EXPECT_TRUE(bar_->translating());
  EXPECT_EQ(QStringList(), Shown());
  EXPECT_FALSE(bar_->stop_button()->isHidden());
  EXPECT_EQ(QPoint(0, 0), bar_->stop_button()->pos());
  EXPECT_EQ(QSize(115, 54), bar_->size());
  EXPECT_TRUE(bar_->logo_timer()->isActive());
  EXPECT_EQ(kBarLogoMs, bar_->logo_timer()->interval());
  QList<int> frames;
  for (int i = 0; i < 7; ++i) {
    bar_->NextFrame();
    frames << bar_->current_frame();
  }
  EXPECT_EQ((QList<int>{1, 2, 3, 4, 5, 1, 2}), frames);

  bar_->SetProgress(50);
  QImage image = bar_->grab().toImage();
  int h = image.height();
  int w = image.width();
  // Red up to the half of the bar, white behind it.
  EXPECT_EQ(QColor(Qt::red), image.pixelColor(10, h - 7));
  EXPECT_EQ(QColor(Qt::red), image.pixelColor(4 + (w - 8) / 2 - 2, h - 7));
  EXPECT_EQ(QColor(Qt::white), image.pixelColor(4 + (w - 8) / 2 + 3, h - 7));

  // The stop button asks the page translation to stop.
  bar_->stop_button()->click();
  EXPECT_EQ(QList<int>{32864}, commands_);

  bar_->SetTranslating(false);
  EXPECT_FALSE(bar_->logo_timer()->isActive());
  EXPECT_EQ(0, bar_->current_frame());
  EXPECT_EQ(0, bar_->progress());
  EXPECT_EQ(5, Shown().size());
  EXPECT_TRUE(bar_->stop_button()->isHidden());
}

TEST_F(FloatBarTest, ButtonsPostTheirCommandsAndCloseHidesTheBar) {
  MakeBar(0x1F);
  for (int i = 0; i < 5; ++i) bar_->button(i)->click();
  EXPECT_EQ((QList<int>{32863, 32865, 32862, 32868, 32771}), commands_);
  commands_.clear();
  bar_->EnableButtons(false);
  bar_->button(0)->click();
  EXPECT_TRUE(commands_.isEmpty());
  EXPECT_FALSE(bar_->button(0)->CurrentBitmap().isNull());

  // The close box: the command hides it, through the menu.
  bar_->show();
  auto close_box = [this] {
    QCloseEvent event;
    QApplication::sendEvent(bar_.get(), &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(close_box());
  EXPECT_EQ(QList<int>{32886}, commands_);
  main_enabled_ = false;
  EXPECT_FALSE(close_box());
  EXPECT_EQ(QList<int>{32886}, commands_);
  // The program's end closes it: the event loop's end is not held.
  bar_->set_closing(true);
  EXPECT_TRUE(bar_->close());
  EXPECT_EQ(QList<int>{32886}, commands_);
}

// The bar stays above the browser, never above the program's own modal
// dialogs (the about box, the schedule's update dialog, a message): it is
// out of sight while one is open and back when the last one closes; a
// window that is not modal leaves it where it is.
TEST_F(FloatBarTest, TheBarKeepsOutOfTheWayOfModalDialogs) {
  MakeBar(0x1F);
  bar_->show();
  ASSERT_TRUE(bar_->isVisible());
  struct Case {
    const char* name;
    std::function<QDialog*()> make;
  } cases[] = {
      {"about box", [] { return new CAboutDlg(nullptr, false); }},
      {"dialog opened with open()",
       [] {
         auto* dialog = new QDialog;
         dialog->setWindowModality(Qt::WindowModal);
         return dialog;
       }},
      {"application-modal dialog",
       [] {
         auto* dialog = new QDialog;
         dialog->setModal(true);
         return dialog;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QDialog> dialog(c.make());
    bool hidden_meanwhile = false;
    QTimer::singleShot(50, dialog.get(), [&] {
      hidden_meanwhile = !bar_->isVisible();
      // A show asked for while the dialog is open waits for its end.
      bar_->show();
      EXPECT_FALSE(bar_->isVisible());
      dialog->accept();
    });
    dialog->exec();
    QApplication::processEvents();
    EXPECT_TRUE(hidden_meanwhile);
    EXPECT_TRUE(bar_->isVisible());
  }
  // Hidden by the user while a dialog is open: it stays hidden after.
  {
    QDialog dialog;
    QTimer::singleShot(50, &dialog, [&] {
      bar_->hide();
      dialog.accept();
    });
    dialog.exec();
    QApplication::processEvents();
    EXPECT_FALSE(bar_->isVisible());
  }
  bar_->show();
  QWidget window;
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(bar_->isVisible()) << "a window that is not modal";
}

TEST_F(FloatBarTest, TheBarStaysOnTheScreenAndKeepsItsPlace) {
  MakeBar(0x1F);
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  bar_->MoveBarTo(screen.width() + 100, -40);
  QRect frame = bar_->frameGeometry();
  EXPECT_EQ(screen.right(), frame.right());
  EXPECT_EQ(0, frame.top());
  bar_->MoveBarTo(30, 40);
  bar_->SavePosition();
  EXPECT_EQ(bar_->frameGeometry().left(), store_->ReadInt(section::kBrowser, "BTNX", -1));
  EXPECT_EQ(bar_->frameGeometry().top(), store_->ReadInt(section::kBrowser, "BTNY", -1));
  // Without the browser's frame the bar goes to its saved place.
  settings_.button_x = 200;
  settings_.button_y = 100;
  bar_->MoveToBrowserCorner(QRect());
  EXPECT_EQ(QPoint(200, 100), bar_->frameGeometry().topLeft());
}

TEST_F(FloatBarTest, DropsStartTheirCommands) {
  MakeBar(0x1F);
  auto urls = [](const char* url) {
    auto* data = new QMimeData;
    data->setUrls({QUrl(QString::fromUtf8(url))});
    return data;
  };
  auto text = [](const char* value) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(value));
    return data;
  };
  QString file = dir_.filePath("a.txt");
  const struct {
    QMimeData* data;
    const char* dropped;  // nullptr: refused
    int command;
    const char* hint;
  } cases[] = {
      {urls("http://example.invalid/a.html"), "http://example.invalid/a.html", 32870,
       "URL을 번역합니다."},
      {urls("https://example.invalid/"), "https://example.invalid/", 32870,
       "URL을 번역합니다."},
      {urls("news:a1@news.invalid"), "news:a1@news.invalid", 32871, "뉴스를 대역합니다."},
      {text("The boy reads a book."), "The boy reads a book.", 32872,
       "텍스트를 대역합니다."},
      {urls("ftp://example.invalid/a.txt"), nullptr, 0, ""},
      {urls(QUrl::fromLocalFile(file).toString().toUtf8().constData()), nullptr, 0, ""},
  };
  for (const auto& c : cases) {
    commands_.clear();
    dropped_.clear();
    QDragEnterEvent enter(QPoint(7, 9), Qt::CopyAction, c.data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(bar_.get(), &enter);
    EXPECT_EQ(c.dropped != nullptr, enter.isAccepted()) << c.hint;
    EXPECT_EQ(c.dropped != nullptr, bar_->drop_target()->hint()->isVisible());
    if (c.dropped != nullptr) {
      EXPECT_EQ(c.hint, bar_->drop_target()->hint()->text().toStdString());
    }
    QDropEvent drop(QPointF(7, 9), Qt::CopyAction, c.data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(bar_.get(), &drop);
    EXPECT_FALSE(bar_->drop_target()->hint()->isVisible());
    if (c.dropped == nullptr) {
      EXPECT_FALSE(drop.isAccepted());
      EXPECT_TRUE(commands_.isEmpty());
    } else {
      EXPECT_TRUE(drop.isAccepted());
      EXPECT_EQ(QStringList{QString::fromUtf8(c.dropped)}, dropped_);
      EXPECT_EQ(QList<int>{c.command}, commands_);
    }
    delete c.data;
  }
  // An address and its text: the address decides.
  QMimeData both;
  both.setUrls({QUrl("http://example.invalid/b.html")});
  both.setText("B page");
  commands_.clear();
  EXPECT_TRUE(DragAndDrop(bar_.get(), &both).dropped);
  EXPECT_EQ(QList<int>{32870}, commands_);
  // Nothing while the view is busy or a dialog stands in front.
  can_drop_ = false;
  commands_.clear();
  DropOutcome busy = DragAndDrop(bar_.get(), &both);
  EXPECT_FALSE(busy.entered);
  EXPECT_FALSE(busy.dropped);
  EXPECT_TRUE(commands_.isEmpty());
}

TEST_F(FloatBarTest, TheHintStaysWhileTheCursorStays) {
  MakeBar(0x1F);
  bar_->move(100, 100);
  bar_->show();
  CHint hint;
  hint.ShowHint(QStringLiteral("URL을 번역합니다."), bar_.get(), 30, 40);
  QPoint placed = hint.pos();
  EXPECT_EQ(bar_->mapToGlobal(QPoint(30 - 10, 40 - 25)), placed);
  hint.move(0, 0);
  hint.ShowHint(QStringLiteral("URL을 번역합니다."), bar_.get(), 30, 40);
  EXPECT_EQ(QPoint(0, 0), hint.pos());
  hint.ShowHint(QStringLiteral("URL을 번역합니다."), bar_.get(), 31, 40);
  EXPECT_EQ(placed + QPoint(1, 0), hint.pos());
  EXPECT_GT(hint.width(), 8);
}

// A view that notes the files it is asked to open.
class OpeningView : public CVellView {
 public:
  using CVellView::CVellView;
  bool OpenDocumentFile(const QString& path, int kind) override {
    opened << path;
    kinds << kind;
    return true;
  }
  QStringList opened;
  QList<int> kinds;
};

TEST_F(FloatBarTest, TheViewTakesAddressesAndTheMainWindowOpensFiles) {
  CVellDoc doc;
  CMainFrame frame(doc, settings_, false);
  auto* view = new OpeningView(doc);
  frame.SetView(view);
  QList<int> commands;
  CUrlDropTarget target(
      [] { return true; },
      [&commands](const QString&, int command) { commands << command; });
  ASSERT_TRUE(target.Register(view));
  frame.resize(400, 300);
  frame.show();

  QMimeData page;
  page.setUrls({QUrl("http://example.invalid/a.html")});
  EXPECT_TRUE(DragAndDrop(view, &page).dropped);
  QMimeData words;
  words.setText("She likes the small garden.");
  EXPECT_TRUE(DragAndDrop(view, &words).dropped);
  EXPECT_EQ((QList<int>{32870, 32872}), commands);
  EXPECT_TRUE(view->opened.isEmpty());

  // A file dropped on the view reaches the main window, which opens it once
  // the drop has ended.
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(dir_.filePath("letter.txt"))});
  file.setText(dir_.filePath("letter.txt"));
  EXPECT_TRUE(DragAndDrop(view, &file).dropped);
  QCoreApplication::processEvents();
  EXPECT_EQ(QStringList{dir_.filePath("letter.txt")}, view->opened);
  EXPECT_EQ(QList<int>{0}, view->kinds);
  EXPECT_EQ((QList<int>{32870, 32872}), commands);
}

// A file dropped on the main window, on the view or on the floating bar
// opens as File > Open opens it: a changed document is asked about first,
// and Cancel keeps it.
TEST_F(FloatBarTest, AFileDroppedOnEachRoadAsksAboutAChangedDocument) {
  Presenter messages;
  CVellDoc doc;
  CMainFrame frame(doc, settings_, false);
  auto* view = new OpeningView(doc);
  frame.SetView(view);
  CUrlDropTarget view_target([] { return true; }, [](const QString&, int) {});
  ASSERT_TRUE(view_target.Register(view));
  MakeBar(0x1F);
  bar_->drop_target()->set_open_file(
      [&frame](const QString& path) { frame.OpenDroppedFile(path); });
  frame.resize(400, 300);
  frame.show();
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(dir_.filePath("b.txt"))});
  const struct {
    const char* road;
    QWidget* widget;
  } roads[] = {{"window", &frame}, {"view", view}, {"bar", bar_.get()}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    view->opened.clear();
    doc.SetModified(true);
    messages.boxes.clear();
    messages.answers = {MessageAnswer::kCancel};
    EXPECT_TRUE(DragAndDrop(road.widget, &file).dropped);
    QCoreApplication::processEvents();
    ASSERT_EQ(1, messages.boxes.size());
    EXPECT_TRUE(messages.boxes[0].contains(QStringLiteral("저장")))
        << messages.boxes[0].toStdString();
    EXPECT_TRUE(view->opened.isEmpty());
    EXPECT_TRUE(doc.modified());
    // Given up: the file opens.
    messages.answers = {MessageAnswer::kNo};
    EXPECT_TRUE(DragAndDrop(road.widget, &file).dropped);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList{dir_.filePath("b.txt")}, view->opened);
  }
}

// At the start the chosen browser opens, or it is told missing (40494) and
// is none for the run; the bar goes to its saved place, or with BUTTONKEEP 0
// to the top right corner of the browser's page, the browser brought
// forward.
TEST_F(FloatBarTest, AtTheStartTheBrowserOpensBesideTheBar) {
  Presenter messages;
  MakeBar(0x1F);
  settings_.button_x = 200;
  settings_.button_y = 100;
  FakeBrowserLink browser;
  browser.running = false;
  browser.page_area = QRect(100, 120, 500, 300);
  bar_->activate_browser = [&browser] { return browser.Activate(); };
  bar_->browser_page = [&browser] {
    QRect page;
    return browser.PageArea(&page) ? page : QRect();
  };
  bool exists = false;
  int starts = 0;
  settings_.hooks().browser_exists = [&exists](int32_t) { return exists; };
  settings_.hooks().start_browser_link = [&](int32_t, int32_t) {
    ++starts;
    return settings_.browser_type == browser_kind::kNone || browser.Start();
  };

  // Missing: told, and none for this run; the bar at its saved place.
  settings_.button_keep = 0;
  StartBrowserWithBar(settings_, *bar_, false);
  EXPECT_EQ(QStringList{QStringLiteral("브라우저를 찾을 수 없습니다.")}, messages.boxes);
  EXPECT_EQ(browser_kind::kNone, settings_.browser_type);
  EXPECT_FALSE(browser.running);
  EXPECT_EQ(QPoint(200, 100), bar_->frameGeometry().topLeft());

  // There: it opens and comes forward, the bar at its page's corner.
  messages.boxes.clear();
  settings_.browser_type = browser_kind::kChromium;
  exists = true;
  const int before = browser.activations;
  StartBrowserWithBar(settings_, *bar_, false);
  EXPECT_TRUE(messages.boxes.isEmpty());
  EXPECT_TRUE(browser.running);
  const int activations = browser.activations;
  EXPECT_EQ(before + 1, activations);
  EXPECT_EQ(100 + 500 - 2, bar_->frameGeometry().right() + 1);
  EXPECT_EQ(120, bar_->frameGeometry().top());
  // BUTTONKEEP 1: the saved place, the browser brought forward all the same.
  settings_.button_keep = 1;
  StartBrowserWithBar(settings_, *bar_, false);
  EXPECT_EQ(QPoint(200, 100), bar_->frameGeometry().topLeft());
  EXPECT_EQ(activations + 1, browser.activations);

  // "qr": no browser link is started.
  const int started = starts;
  StartBrowserWithBar(settings_, *bar_, true);
  EXPECT_EQ(started, starts);
  settings_.hooks() = SettingsHooks{};
}

class ScheduleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SettingsStore>(dir_.filePath("user.ini"), QString());
    SetAppSettingsStore(store_.get());
    schedule_ = std::make_unique<CScheduleCmd>(
        *store_, dir_.filePath("cache"),
        [](const QString&, int32_t, Reach) { return PageResult{}; }, ScheduleHooks{},
        [] { return std::time_t{1800000000}; });
  }
  void TearDown() override { SetAppSettingsStore(nullptr); }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  Presenter messages_;
  std::unique_ptr<CScheduleCmd> schedule_;
};

TEST_F(ScheduleListTest, TheUpdateDialogShowsAndStoresTimesInFiveMinuteSteps) {
  ScheduleEntry entry;
  entry.url = "http://example.invalid/";
  entry.kind = schedule_kind::kDaily;
  entry.day_hour = 13;
  entry.day_minute = 37;  // from the settings: not a five-minute step
  CUpdateSetDlg dialog(entry, *schedule_);
  EXPECT_EQ(1, dialog.day_combo(0)->currentIndex());
  EXPECT_EQ(1, dialog.day_combo(1)->currentIndex());
  EXPECT_EQ(7, dialog.day_combo(2)->currentIndex());
  EXPECT_FALSE(dialog.weekday(1)->isEnabled());
  EXPECT_FALSE(dialog.depth()->isEnabled());
  dialog.accept();
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ(13, entry.day_hour);
  EXPECT_EQ(35, entry.day_minute);
  EXPECT_TRUE(schedule_->changed());
  EXPECT_EQ("매일 13시35분 깊이0", entry.description.toStdString());

  // Weekly without a day, and an empty address, keep the dialog open.
  ScheduleEntry weekly;
  weekly.url = "http://example.invalid/";
  CUpdateSetDlg second(weekly, *schedule_);
  second.kind_button(schedule_kind::kWeekly)->setChecked(true);
  EXPECT_TRUE(second.weekday(1)->isEnabled());
  second.accept();
  EXPECT_NE(QDialog::Accepted, second.result());
  second.url_field()->clear();
  second.weekday(1)->setChecked(true);
  second.accept();
  EXPECT_NE(QDialog::Accepted, second.result());
  EXPECT_EQ((QStringList{"요일을 지정해 주십시오.", "URL을 지정해 주십시오."}),
            messages_.boxes);
  second.url_field()->setText("http://example.invalid/w");
  second.depth_button(1)->setChecked(true);
  second.depth()->setValue(2);
  second.accept();
  EXPECT_EQ(QDialog::Accepted, second.result());
  EXPECT_EQ(0x02, weekly.week_mask);
  EXPECT_EQ(2, weekly.depth);
}

// Enter is the window's OK: the changed list is asked about (40530), saved
// and the window closed; an unchanged list is saved without a question.
TEST_F(ScheduleListTest, EnterSavesTheListAndClosesTheWindow) {
  store_->WriteInt(section::kSchedule, "AutoSave", 0);
  schedule_->LoadSchedules(true);
  schedule_->AddScheduleEntry("http://a.invalid/", "Alpha");
  ASSERT_TRUE(schedule_->changed());
  CScheduleListWnd window(*schedule_);
  window.show();
  window.list()->setFocus();
  window.Select(0);
  messages_.answers = {MessageAnswer::kYes};
  QTest::keyClick(window.list(), Qt::Key_Return);
  ASSERT_EQ(1, messages_.boxes.size());
  EXPECT_TRUE(
      messages_.boxes[0].endsWith(QStringLiteral("예약 변경을 저장하시겠습니까?")))
      << messages_.boxes[0].toStdString();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(QDialog::Accepted, window.result());
  EXPECT_FALSE(schedule_->changed());
  EXPECT_EQ(QStringLiteral("http://a.invalid/"),
            store_->ReadString(section::kSchedule, "URL0", QString()));

  // Unchanged: saved and closed at once.
  CScheduleListWnd again(*schedule_);
  again.show();
  again.list()->setFocus();
  QTest::keyClick(again.list(), Qt::Key_Enter);
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(QDialog::Accepted, again.result());
  EXPECT_EQ(1, messages_.boxes.size());
}

TEST_F(ScheduleListTest, TheListShowsSortsEditsAndDropsUnsavedChanges) {
  schedule_->AddScheduleEntry("http://b.invalid/", "Beta");
  schedule_->AddScheduleEntry("http://a.invalid/", "Alpha");
  CScheduleListWnd window(*schedule_);
  window.Refresh();
  QTreeWidget* list = window.list();
  ASSERT_EQ(2, list->topLevelItemCount());
  EXPECT_EQ(QStringLiteral("http://b.invalid/"), list->topLevelItem(0)->text(0));
  EXPECT_EQ(QStringLiteral("수동으로 갱신"), list->topLevelItem(0)->text(1));
  EXPECT_EQ(QStringLiteral("미번역"), list->topLevelItem(0)->text(2));
  EXPECT_EQ(QStringLiteral("Beta"), list->topLevelItem(0)->text(3));
  window.SortByColumn(0);
  EXPECT_EQ(QStringLiteral("http://a.invalid/"), list->topLevelItem(0)->text(0));
  window.SortByColumn(0);
  EXPECT_EQ(QStringLiteral("http://b.invalid/"), list->topLevelItem(0)->text(0));

  // Edit and open need a selection.
  list->clearSelection();
  EXPECT_FALSE(window.IsCommandEnabled(schedule_list_command::kEdit));
  window.Select(-1);
  ASSERT_NE(nullptr, window.SelectedEntry());
  EXPECT_EQ(QStringLiteral("Alpha"), window.SelectedEntry()->title);
  std::unique_ptr<QMenu> menu(window.BuildMenu());
  EXPECT_EQ(6, menu->actions().size());

  // An edit with AutoSave off, then Esc: the list comes back from the settings.
  store_->WriteInt(section::kSchedule, "AutoSave", 0);
  schedule_->LoadSchedules(true);
  window.Refresh();
  window.Select(0);
  window.edit = [this](ScheduleEntry& entry) {
    entry.title = "Changed";
    schedule_->set_changed();
    return true;
  };
  window.OnCommand(schedule_list_command::kEdit);
  EXPECT_EQ(QStringLiteral("Changed"), list->topLevelItem(0)->text(3));
  window.reject();
  EXPECT_EQ(QStringLiteral("Beta"), schedule_->entries()[0]->title);
  EXPECT_FALSE(schedule_->changed());

  // Local files become file addresses titled "추가"; delete asks for each.
  window.choose_files = [this] { return QStringList{dir_.filePath("page.html")}; };
  window.OnCommand(schedule_list_command::kAddLocalFiles);
  ASSERT_EQ(3u, schedule_->entries().size());
  EXPECT_EQ(QUrl::fromLocalFile(dir_.filePath("page.html")).toString(),
            schedule_->entries()[2]->url);
  EXPECT_EQ(QStringLiteral("추가"), schedule_->entries()[2]->title);
  window.Refresh();
  window.Select(-1);
  messages_.answers = {MessageAnswer::kNo};
  window.OnCommand(schedule_list_command::kDelete);
  EXPECT_EQ(3u, schedule_->entries().size());
  window.Select(-1);
  window.OnCommand(schedule_list_command::kDelete);
  EXPECT_EQ(2u, schedule_->entries().size());
  EXPECT_TRUE(messages_.boxes.back().endsWith("page.html을 삭제하겠습니까?"))
      << messages_.boxes.back().toStdString();
}

}  // namespace
