#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "client/app/app_commands.h"
#include "client/app/automation/document_automation.h"
#include "client/app/command_line.h"
#include "client/app/main_frame.h"
#include "client/app/small_dialogs.h"
#include "client/app/text_pane.h"
#include "client/app/vorn_automation_host.h"
#include "client/app/vorn_texts.h"
#include "client/app/web/surf_cmd.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "platform/text_encoding.h"

namespace {

// The mouse as a person uses it, without QTest's own pointing device (which
// outlives the application).
void Mouse(QWidget* widget, QEvent::Type type, QPoint at) {
  Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                    {});
  QApplication::sendEvent(widget, &event);
}

// The application of the test program (test_main.cc).
QApplication& App() { return *qApp; }

TEST(CommandLineTest, SwitchesAndFiles) {
  const struct {
    QStringList arguments;
    FileKind kind;
    bool patent, clipboard, no_web, automation;
    const char* file;
    bool hands_over;
  } cases[] = {
      {{"vorn"}, kFileKindByExtension, false, false, false, false, "", true},
      {{"vorn", "FILE_TEXT", "a.txt"},
       kFileKindText,
       false,
       false,
       false,
       false,
       "a.txt",
       false},
      // Lower case is no switch: it names the file.
      {{"vorn", "file_text"},
       kFileKindByExtension,
       false,
       false,
       false,
       false,
       "file_text",
       false},
      // The last kind wins.
      {{"vorn", "FILE_HTML", "FILE_TIRK"},
       kFileKindEdp,
       false,
       false,
       false,
       false,
       "",
       true},
      {{"vorn", "FILE_VELL", "FILE_OUT", "FILE_OXAL"},
       kFileKindEdt,
       false,
       false,
       false,
       false,
       "",
       true},
      {{"vorn", "Super", "c", "QR"},
       kFileKindByExtension,
       true,
       true,
       true,
       false,
       "",
       false},
      {{"vorn", "super"},
       kFileKindByExtension,
       false,
       false,
       false,
       false,
       "super",
       false},
      {{"vorn", "-Embedding"},
       kFileKindByExtension,
       false,
       false,
       false,
       true,
       "",
       false},
      {{"vorn", "--automation", "qr"},
       kFileKindByExtension,
       false,
       false,
       true,
       true,
       "",
       false},
  };
  for (const auto& c : cases) {
    CTranCmdLineInfo info = CTranCmdLineInfo::Parse(c.arguments);
    SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
    EXPECT_EQ(c.kind, info.file_kind);
    EXPECT_EQ(c.patent, info.patent_mode);
    EXPECT_EQ(c.clipboard, info.clipboard_run);
    EXPECT_EQ(c.no_web, info.no_web);
    EXPECT_EQ(c.automation, info.automation);
    EXPECT_EQ(QString::fromUtf8(c.file), info.file);
    EXPECT_EQ(c.hands_over, info.HandsOver());
    EXPECT_TRUE(info.error.isEmpty());
  }
  EXPECT_FALSE(CTranCmdLineInfo::Parse({"vorn", "a", "b"}).error.isEmpty());
}

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    App();
    NewFrame(false);
  }

  void NewFrame(bool patent) {
    frame_.reset();
    store_ = std::make_unique<SettingsStore>(dir_.filePath("user.ini"), QString());
    settings_.set_store(store_.get());
    frame_ = std::make_unique<CMainFrame>(doc_, settings_, patent);
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  CAppSettings settings_;
  CVellDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FrameTest, TitleToolBarAndStatusBar) {
  EXPECT_EQ(QStringLiteral("제목 없음 - Orvane EK"), frame_->windowTitle());
  NewFrame(true);
  EXPECT_EQ(QStringLiteral("제목 없음 - Orvane EK (특허용)"), frame_->windowTitle());
  doc_.SetPath("/tmp/편지.edp");
  EXPECT_EQ(QStringLiteral("편지.edp - Orvane EK (특허용)"), frame_->windowTitle());
  EXPECT_EQ(QStringLiteral("준비"), frame_->statusBar()->currentMessage());
  EXPECT_NE(nullptr, frame_->tool_bar()->findChild<QTimer*>(QStringLiteral("BarTimer")));
  EXPECT_EQ(kLogoFrameCount, frame_->tool_bar()->frame_count());
  EXPECT_NE(nullptr, frame_->action(kCommandAbout));
}

// The status functions write the main window's status pane.
TEST_F(FrameTest, MessagesGoToTheStatusPane) {
  SetStatusTextById(41091);
  EXPECT_EQ(QStringLiteral("번역이 사용자에 의해 중단되었습니다."),
            frame_->statusBar()->currentMessage());
}

// A report stays until the next command, which clears it unless it reports
// again ("…했습니다." once stayed on through later work).
TEST_F(FrameTest, ACommandClearsAnEarlierReport) {
  SetStatusTextById(41091);
  frame_->OnCommand(kCommandSelectAll);
  EXPECT_EQ(QStringLiteral("준비"), frame_->statusBar()->currentMessage());
  frame_->view()->SetTranslating(true);
  SetStatusTextById(41091);
  frame_->OnCommand(kCommandSelectAll);
  EXPECT_EQ(QStringLiteral("번역이 사용자에 의해 중단되었습니다."),
            frame_->statusBar()->currentMessage());
  frame_->view()->SetTranslating(false);
}

// A tip covers the program's message only while the pointer is on its
// item: leaving a tool button or a menu item brings the message back (the
// end of a long run once vanished so).
TEST_F(FrameTest, TheLastMessageComesBackWhenATipEnds) {
  SetStatusTextById(41091);
  const QString message = frame_->statusBar()->currentMessage();
  ASSERT_FALSE(message.isEmpty());
  QWidget* button =
      frame_->tool_bar()->widgetForAction(frame_->action(kCommandTranslateToEnd));
  ASSERT_NE(nullptr, button);
  QWidget* over[] = {button, frame_->menuBar()};
  for (QWidget* widget : over) {
    QStatusTipEvent enter(QStringLiteral("마지막 문장까지 번역"));
    QApplication::sendEvent(widget, &enter);
    EXPECT_EQ(QStringLiteral("마지막 문장까지 번역"),
              frame_->statusBar()->currentMessage());
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(widget, &leave);
    EXPECT_EQ(message, frame_->statusBar()->currentMessage());
  }
}

// While a translation runs the logo moves, frame after frame, never back to
// frame 0; clicking it tells "레테" and minimises the window.
TEST_F(FrameTest, TheLogoAnimatesAndAClickMinimises) {
  CMainToolBar* bar = frame_->tool_bar();
  frame_->view()->SetTranslating(true);
  EXPECT_TRUE(bar->bar_timer().isActive());
  QList<int> seen;
  for (int tick = 0; tick < 8; ++tick) {
    bar->OnBarTimer();
    seen << bar->current_frame();
  }
  EXPECT_EQ((QList<int>{1, 2, 3, 4, 5, 1, 2, 3}), seen);
  frame_->view()->SetTranslating(false);
  EXPECT_FALSE(bar->bar_timer().isActive());
  EXPECT_EQ(0, bar->current_frame());

  frame_->show();
  QSignalSpy minimise(bar, &CMainToolBar::minimizeRequested);
  CLogoWnd* logo = bar->logo();
  Mouse(logo, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(-1, bar->current_frame());
  Mouse(logo, QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_EQ(0, bar->current_frame());
  EXPECT_EQ(1, minimise.count());
  EXPECT_EQ(QStringLiteral("레테"), frame_->statusBar()->currentMessage());
  // Released away from the logo: no minimising.
  Mouse(logo, QEvent::MouseButtonPress, QPoint(5, 5));
  Mouse(logo, QEvent::MouseMove, QPoint(500, 500));
  EXPECT_EQ(0, bar->current_frame());
  Mouse(logo, QEvent::MouseButtonRelease, QPoint(500, 500));
  EXPECT_EQ(1, minimise.count());
}

// A close from the window manager goes through the exit command; the
// application's close saves the place, which the next start applies.
TEST_F(FrameTest, ClosingSavesThePlaceForTheNextStart) {
  frame_->ApplyPlacement(settings_.LoadMainWndPlacement(QSize(1600, 1000)));
  frame_->show();
  frame_->setGeometry(QRect(130, 90, 640, 480));
  QSignalSpy exit(frame_.get(), &CMainFrame::exitRequested);
  EXPECT_FALSE(frame_->close());
  EXPECT_EQ(1, exit.count());

  frame_->set_closing(true);
  QSignalSpy closed(frame_.get(), &CMainFrame::closed);
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(1, closed.count());

  NewFrame(false);
  WindowPlacement placement = settings_.LoadMainWndPlacement(QSize(1600, 1000));
  EXPECT_EQ(QRect(130, 90, 640, 480), placement.normal);
  frame_->ApplyPlacement(placement);
  EXPECT_EQ(QRect(130, 90, 640, 480), frame_->geometry());
}

// Closing during a run asks the run to stop and waits for its end before the
// place is saved.
TEST_F(FrameTest, ClosingDuringARunWaitsForItsEnd) {
  struct SlowView : CVellView {
    using CVellView::CVellView;
    void OnStopTranslation() override {
      ++stops;
      QTimer::singleShot(20, this, [this] { SetTranslating(false); });
    }
    int stops = 0;
  };
  auto* view = new SlowView(doc_);
  frame_->SetView(view);
  EXPECT_EQ(view, frame_->view());
  view->SetTranslating(true);
  EXPECT_TRUE(frame_->tool_bar()->bar_timer().isActive());
  frame_->set_closing(true);
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(1, view->stops);
  EXPECT_FALSE(view->IsTranslating());
  EXPECT_FALSE(frame_->tool_bar()->bar_timer().isActive());
  EXPECT_TRUE(store_->ReadString("CORDINATE", "MAINWNDPLACE", "").startsWith("1,"));
}

// The recent files stand in the File menu before Exit; choosing one hands
// its command on; a shorter list replaces the entries.
TEST_F(FrameTest, RecentFilesStandInTheFileMenu) {
  QList<int> commands;
  frame_->set_command_handler([&](int command) {
    commands << command;
    return true;
  });
  frame_->SetRecentFiles({QStringLiteral("/docs/a.txt"), QStringLiteral("/docs/b.edp")});
  QAction* second = frame_->action(kCommandMruFirst + 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text(), QStringLiteral("&2 /docs/b.edp"));
  QMenu* file = frame_->menuBar()->actions().first()->menu();
  ASSERT_NE(file, nullptr);
  const QList<QAction*> items = file->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_LT(items.indexOf(second), items.indexOf(frame_->action(kCommandExit)));
  EXPECT_GT(items.indexOf(second), items.indexOf(frame_->action(kCommandSaveAs)));
  second->trigger();
  EXPECT_EQ(commands, QList<int>{kCommandMruFirst + 1});
  frame_->SetRecentFiles({QStringLiteral("/docs/c.txt")});
  EXPECT_EQ(frame_->action(kCommandMruFirst + 1), nullptr);
  EXPECT_EQ(frame_->action(kCommandMruFirst)->text(), QStringLiteral("&1 /docs/c.txt"));
}

TEST(AboutTest, TheAboutBoxShowsTheServersVersion) {
  App();
  FakeTranslationServer server;
  Transrv transrv(server);
  ASSERT_EQ(0, transrv.Init("", 30000));
  CAboutDlg about(&transrv, true);
  EXPECT_EQ(QStringLiteral("Orvane EK (특허용)"), about.title_text());
  EXPECT_EQ(QStringLiteral("Orvane EK Ver1.00"), about.version_text());
  EXPECT_EQ(QStringLiteral("번역 엔진: SWGUDJ-DAAAA-RAAAA"), about.server_version_text());

  server.lost = true;
  transrv.OnServerLost();
  CAboutDlg without(&transrv, false);
  EXPECT_EQ(QStringLiteral("번역 엔진: 번역 엔진과 접속할 수 없었습니다."),
            without.server_version_text());
}

TEST(SmallDialogsTest, GoToAndPrintRange) {
  App();
  CGotoDlg go(12000);
  EXPECT_EQ(9999, go.number());
  CGotoDlg again(0);
  EXPECT_EQ(1, again.number());

  CPrintSelectDlg print(20);
  EXPECT_EQ(CPrintSelectDlg::kAll, print.choice());
  QTest::keyClicks(print.first_field(), "0", Qt::NoModifier);
  print.first_field()->clear();
  QTest::keyClicks(print.first_field(), "0");
  EXPECT_EQ(1, print.first());
  EXPECT_EQ(CPrintSelectDlg::kRange, print.choice());
  print.last_field()->clear();
  QTest::keyClicks(print.last_field(), "99");
  EXPECT_EQ(20, print.last());
  print.first_field()->clear();
  QTest::keyClicks(print.first_field(), "25");
  EXPECT_EQ(20, print.first());
  print.last_field()->clear();
  QTest::keyClicks(print.last_field(), "5");
  EXPECT_EQ(5, print.last());
  EXPECT_EQ(5, print.first());
}

TEST(SmallDialogsTest, PictureButton) {
  App();
  CBitmapButtonWnd::SetBitmapSource([](const QString& name) {
    if (name == "missing") return QPixmap();
    QPixmap pixmap(55, 39);
    pixmap.fill(name == "UPU" ? Qt::red : name == "UPD" ? Qt::green : Qt::blue);
    return pixmap;
  });
  CBitmapButtonWnd button;
  EXPECT_FALSE(button.LoadBitmaps("missing", "UPD"));
  EXPECT_TRUE(button.LoadBitmaps("UPU", "UPD", "UPF"));
  EXPECT_EQ(QColor(Qt::red), button.CurrentBitmap().toImage().pixelColor(1, 1));
  button.setDown(true);
  EXPECT_EQ(QColor(Qt::green), button.CurrentBitmap().toImage().pixelColor(1, 1));
  EXPECT_FALSE(button.LoadBitmaps("UPU", "missing"));
}

// With ClrLoad off, text dropped or pasted for translation is added after
// the last sentence, wherever the caret stands, and the caret stays; the
// automation's TranStart still puts its text at the caret's sentence.
TEST_F(FrameTest, PastedTextGoesAfterTheLastSentenceWithClrLoadOff) {
  using text_encoding::Utf8;
  VornAutomationHost host(*frame_);
  CSurfCmd surf(host, settings_, nullptr);
  settings_.clear_on_load = 0;
  settings_.auto_translate = 0;
  CTextPane& pane = *frame_->view()->text_pane();
  ASSERT_EQ(3, pane.LoadText("The cat sleeps. The dog barks. The bird sings.", 0));
  pane.MoveCaretTo(1, 0, 0);
  surf.set_dropped(QStringLiteral("The fish swims."));
  EXPECT_TRUE(surf.OnCommand(surf_command::kDroppedText));
  ASSERT_EQ(4u, pane.store().GetSentenceCount());
  EXPECT_EQ("The cat sleeps.", Utf8(pane.GetSentenceText(1, 0)));
  EXPECT_EQ("The bird sings.", Utf8(pane.GetSentenceText(3, 0)));
  EXPECT_EQ("The fish swims.", Utf8(pane.GetSentenceText(4, 0)));
  EXPECT_EQ(1u, pane.CaretPosition().sentence);

  CVellDocAutomation automation(host, QDBusConnection(QString()));
  ASSERT_EQ(0, automation.TranOpen(0, 5, QByteArray()));
  EXPECT_EQ(0, automation.TranStart(0, "The cow moos.", false, false, false));
  ASSERT_EQ(5u, pane.store().GetSentenceCount());
  EXPECT_EQ("The cow moos.", Utf8(pane.GetSentenceText(2, 0)));
}

TEST_F(FrameTest, AutomationPutsTextIntoThePaneAndGetsTheTranslationBack) {
  using text_encoding::Cp949;
  using text_encoding::Utf8;
  VornAutomationHost host(*frame_);
  CVellDocAutomation automation(host, QDBusConnection(QString()));
  std::vector<int> commands;
  frame_->set_command_handler([&](int command) {
    commands.push_back(command);
    return true;
  });
  ASSERT_TRUE(host.HasTextPane());
  ASSERT_EQ(0, automation.TranOpen(0, 5, QByteArray::fromStdString(Cp949("메일"))));
  EXPECT_EQ(0,
            automation.TranStart(0, "The cat sleeps. The dog barks.", true, true, false));
  CTextPane& pane = *frame_->view()->text_pane();
  ASSERT_EQ(pane.store().GetSentenceCount(), 2u);
  // A page run clears the pane's sentence mark through the host.
  pane.SetSentenceMark(2);
  ASSERT_EQ(2u, pane.sentenceMark());
  host.ClearSentenceMark();
  EXPECT_EQ(0u, pane.sentenceMark());
  // The return item stands in the menu bar and reaches the return command.
  QAction* item = nullptr;
  for (QAction* action : frame_->menuBar()->actions())
    if (action->data().toInt() == document_automation::kReturnCommand) item = action;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QString::fromUtf8("메일"));
  item->trigger();
  EXPECT_EQ(commands, (std::vector<int>{document_automation::kReturnCommand}));

  // Translations in both sentences.
  for (uint32_t n : {1u, 2u}) {
    pane.MoveCaretTo(n, 0, 1);
    pane.InsertTypedText(QString::fromUtf8(n == 1 ? "고양이가 잔다." : "개가 짖는다."));
  }
  int status = 99;
  // Kind 0 is the pane's text output of the translation side.
  const std::string text = Utf8(automation.TranGet(0, 0, "", status).toStdString());
  EXPECT_EQ(status, 0);
  std::string expected;
  ASSERT_TRUE(pane.SideOutput(1, &expected));
  EXPECT_EQ(text, Utf8(expected));
  EXPECT_EQ(text.find("고양이가 잔다."), 0u) << text;
  EXPECT_NE(text.find("개가 짖는다."), std::string::npos) << text;
  EXPECT_EQ(text.find("cat"), std::string::npos) << text;
  const QString out = dir_.filePath("out.txt");
  automation.TranGet(1, 0, QFile::encodeName(out), status);
  EXPECT_EQ(status, 0);
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), text);
  automation.TranGet(2, 0, "", status);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf8("고양이가 잔다.\r\n개가 짖는다.\r\n"));

  // The clipboard taken in place of the document, hidden: the pane draws
  // again since no run follows.  The document is the conversation's own
  // since its first clear: nothing is asked.
  MessageRecorder messages;
  QGuiApplication::clipboard()->setText(QStringLiteral("Birds sing."));
  EXPECT_EQ(0, automation.TranStart(2, "", false, true, false));
  EXPECT_TRUE(messages.boxes.isEmpty());
  ASSERT_EQ(pane.store().GetSentenceCount(), 1u);
  CellString cells;
  pane.store().GetSentenceCells(1, &cells, 0);
  EXPECT_STREQ(cells.CellStringToText(), "Birds sing.");
  EXPECT_FALSE(automation.return_pending());
  // Translation asked: the view's run is posted and its end is owed to the
  // caller.
  EXPECT_EQ(0, automation.TranStart(0, "More text.", false, false, true));
  EXPECT_TRUE(automation.return_pending());
  automation.TranClose();
}

// A program's first start that clears the document asks the person at the
// window about their changes, as File > Open does: kept, nothing changes;
// given up, the program's text takes the document's place.
TEST_F(FrameTest, AProgramClearsTheDocumentOnlyAfterThePersonGivesItUp) {
  MessageRecorder messages;
  VornAutomationHost host(*frame_);
  CVellDocAutomation automation(host, QDBusConnection(QString()));
  frame_->show();
  CTextPane& pane = *frame_->view()->text_pane();
  pane.InsertTypedText(QStringLiteral("My own letter."));
  doc_.SetModified(true);
  ASSERT_EQ(0, automation.TranOpen(0, 5, QByteArray()));
  messages.answers = {MessageAnswer::kCancel};
  EXPECT_EQ(document_automation::kDocumentKept,
            automation.TranStart(0, "The cat sleeps.", true, true, false));
  ASSERT_EQ(1, messages.boxes.size());
  EXPECT_TRUE(messages.boxes[0].contains(QStringLiteral("저장")))
      << messages.boxes[0].toStdString();
  CellString cells;
  pane.store().GetSentenceCells(1, &cells, 0);
  EXPECT_STREQ(cells.CellStringToText(), "My own letter.");
  EXPECT_TRUE(doc_.modified());
  messages.answers = {MessageAnswer::kNo};
  EXPECT_EQ(0, automation.TranStart(0, "The cat sleeps.", true, true, false));
  EXPECT_EQ(2, messages.boxes.size());
  pane.store().GetSentenceCells(1, &cells, 0);
  EXPECT_STREQ(cells.CellStringToText(), "The cat sleeps.");
  automation.TranClose();
}

}  // namespace
