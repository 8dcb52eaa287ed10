// What a user of the workbench gets from the real vellsrv on a private
// session bus: a document translated by the view's run comes back in Korean,
// sentence by sentence, and its .edp reopens with both columns; a long
// document shows its progress and a stop keeps what was done; polite endings
// chosen in the setup sheet change the next translation; a program
// driving vorn gets a page back in Korean with its markup, and the text of a
// TranStart run in Korean through TranGet; TranSetup opens the setup sheet
// and its caller hears when it closes.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/integration/bus_test_support.h"
#include "client/app/integration/workbench_session.h"
#include "client/app/setup/setup_sheet.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/app/word_commands.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/server_binding.h"
#include "client/core/settings_store.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dic_regist_dlg.h"
#include "client/dictionary/dialogs/learn_list_dlg.h"
#include "client/dictionary/dialogs/separate_trans_dlg.h"
#include "client/dictionary/entries/regist_entry.h"
#include "client/editor/tests/editor_fixtures.h"
#include "client/editor/widget/find_dialog.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kVornService = bus_test::kVornService;
constexpr const char* kPath = bus_test::kVornPath;
constexpr const char* kInterface = bus_test::kVornInterface;
constexpr const char* kVellsrvService = bus_test::kServerService;
// Generous: the sanitizer builds start and translate slowly.
constexpr int kStartMs = 60000;
constexpr int kRunMs = 240000;
constexpr int kBodyAndFormatting = 5;

using bus_test::Hangul;
using bus_test::kSentenceCount;
using bus_test::kSentences;
using bus_test::Owned;
using bus_test::StartVorn;
using bus_test::WaitFor;
using bus_test::Work;

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Runs the event loop, as the program does, until |done| or |ms| pass.
template <typename Done>
bool RunUntil(Done done, int ms) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(5);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// The workbench's view over its own session on the real server.
class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override { Connect(); }
  // A session of its own and a view over it, as vorn makes them at start.
  void Connect() {
    ASSERT_NO_FATAL_FAILURE(bus_test::OpenSession(messages_.boxes, &transrv_));
    view_ = bus_test::OpenView(doc_, *transrv_, 500);
  }
  void TearDown() override {
    view_.reset();
    theSettings.set_server(nullptr);
  }

  CTextPane& pane() { return *view_->text_pane(); }
  // A document of |count| sentences, the test sentences over and over.
  int LoadLongDocument(int count) {
    std::string body;
    for (int n = 0; n < count; ++n)
      body += std::string(kSentences[n % kSentenceCount]) + " ";
    return pane().LoadText(body, 0);
  }
  QString Translation(uint32_t n) {
    return QString::fromStdString(
        text_encoding::Utf8(editor_fixtures::SideText(pane().store(), n, 1)));
  }

  MessageRecorder messages_;
  std::unique_ptr<Transrv> transrv_;
  CVellDoc doc_;
  std::unique_ptr<CVellView> view_;
};

// vorn a.txt, the whole-document command: every sentence has Korean beside
// it, and the .edp saved after it reopens with both columns.
TEST_F(WorkbenchTest, AWholeDocumentComesBackInKoreanAndReopensWithBothColumns) {
  const QString text = Work() + "/a.txt";
  QByteArray body;
  for (const char* s : kSentences) body += QByteArray(s) + " ";
  WriteAll(text, body + "\n");
  ASSERT_TRUE(view_->OpenDocumentFile(text, kFileKindByExtension));
  const uint32_t count = pane().store().GetSentenceCount();
  ASSERT_EQ(static_cast<uint32_t>(kSentenceCount), count);
  // The run takes the server's direct road, as vorn does by default.
  EXPECT_TRUE(transrv_->direct());
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  for (uint32_t n = 1; n <= count; ++n) {
    const QString korean = Translation(n);
    EXPECT_GE(Hangul(korean), 2) << n << ": " << korean.toStdString();
  }
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(MessageById(translation_run::kRangeDone, {1, kSentenceCount}),
            messages_.status.last());

  const QString edp = Work() + "/a.edp";
  ASSERT_TRUE(doc_.OnSaveDocument(edp));
  CVellDoc reopened_doc;
  CVellView reopened(reopened_doc);
  ASSERT_TRUE(reopened.OpenDocumentFile(edp, kFileKindByExtension));
  EXPECT_EQ(editor_fixtures::DocumentUtf8(pane().store()),
            editor_fixtures::DocumentUtf8(reopened.text_pane()->store()));
  // The information of each sentence came with it.
  std::vector<uint8_t> data(70000);
  std::vector<uint8_t> spans(70000);
  for (uint32_t n = 1; n <= count; ++n) {
    uint16_t work = 0;
    uint32_t data_length = static_cast<uint32_t>(data.size());
    uint32_t spans_length = static_cast<uint32_t>(spans.size());
    ASSERT_EQ(1, reopened.text_pane()->store().ReadSentenceExtra(
                     n, &work, data.data(), &data_length, spans.data(), &spans_length));
    EXPECT_GT(data_length, 0u) << n;
  }
}

// The two sentences of the server's queue each complete on the direct road
// while nothing else goes over the connection: the run never needs another
// call to bring a completion in.  Their answers then come in Korean, in the
// order they were queued.
TEST_F(WorkbenchTest, BothQueuedSentencesCompleteOnTheDirectRoadWithoutOtherCalls) {
  ASSERT_TRUE(transrv_->direct());
  ASSERT_TRUE(transrv_->HasTranslationQueue());
  // The view takes no part: only the completions are counted.
  view_.reset();
  QSignalSpy completed(transrv_.get(), &Transrv::completed);
  const char* sentences[] = {"I love you.", "The cat sleeps on the bed."};
  for (const char* text : sentences) {
    const Transrv::QueuedText queued{0, text, translation_run::kRequestBytes, nullptr,
                                     kCommandSentenceDone};
    ASSERT_EQ(0, transrv_->QueueTranslation(queued, translation_run::kInfoBytes));
  }
  // Nothing but the event loop until both completions are in.
  while (completed.count() < 2) ASSERT_TRUE(completed.wait(kRunMs)) << completed.count();
  for (const QList<QVariant>& signal : completed) {
    EXPECT_EQ(kMainWindowNumber, signal[0].toInt());
    EXPECT_EQ(kCommandSentenceDone, signal[1].toInt());
  }
  const char* expected[] = {"나는 너를 사랑한다.", nullptr};
  for (const char* korean : expected) {
    std::vector<char> out(translation_run::kTextBytes + 1);
    std::vector<uint8_t> info(translation_run::kInfoBytes);
    int32_t size = translation_run::kRequestBytes;
    int32_t info_size = translation_run::kInfoBytes;
    const Transrv::Exchange answer = transrv_->FetchQueuedAndQueue(
        &size, out.data(), &info_size, info.data(), nullptr, nullptr);
    ASSERT_EQ(0, answer.data);
    EXPECT_GE(answer.info, 0);
    EXPECT_GT(info_size, 0);
    const QString utf8 =
        QString::fromStdString(text_encoding::Utf8(std::string(out.data())));
    if (korean != nullptr)
      EXPECT_EQ(QString::fromUtf8(korean), utf8);
    else
      EXPECT_GE(Hangul(utf8), 4) << utf8.toStdString();
  }
}

// Polite endings switched on in the setup sheet reach the server at once:
// the next translation of "I love you." ends in -ㅂ니다 / -습니다, and the
// choice is in the settings file.
TEST_F(WorkbenchTest, PoliteEndingsFromTheSetupSheetChangeTheNextTranslation) {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("Orvane EK.ini"), QString());
  theSettings.set_store(&store);
  theSettings.LoadModeSettings();
  ASSERT_TRUE(theSettings.ApplyModeSettings(false));
  auto translate = [this] {
    pane().ResetDocument(0);
    EXPECT_EQ(1, pane().LoadText("I love you.", 0));
    pane().MoveCaretTo(1, 0, 0);
    view_->OnCommand(kCommandTranslateSentence);
    EXPECT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
    return Translation(1);
  };
  // The syllable before the final "니다." closes on ㅂ (합, 습, ...).
  auto polite = [](const QString& korean) {
    const QString end = QStringLiteral("니다.");
    if (!korean.endsWith(end) || korean.size() < end.size() + 1) return false;
    const char16_t syllable = korean.at(korean.size() - end.size() - 1).unicode();
    return syllable >= 0xAC00 && syllable <= 0xD7A3 && (syllable - 0xAC00) % 28 == 17;
  };
  const QString plain = translate();
  EXPECT_GE(Hangul(plain), 2) << plain.toStdString();
  EXPECT_FALSE(polite(plain)) << plain.toStdString();
  {
    CSetupSheet sheet(theSettings, nullptr, setup::kModePage);
    sheet.show();
    auto* box = sheet.page(setup::kModePage)->findChild<QCheckBox*>("c1013");
    ASSERT_NE(nullptr, box);
    ASSERT_FALSE(box->isChecked());
    box->click();
    sheet.ok_button()->click();
    EXPECT_TRUE(sheet.applied());
  }
  const QString korean = translate();
  std::printf("plain: %s\npolite: %s\n", qPrintable(plain), qPrintable(korean));
  EXPECT_TRUE(polite(korean)) << korean.toStdString();
  EXPECT_TRUE(korean.contains(QStringLiteral("사랑"))) << korean.toStdString();
  EXPECT_TRUE(ReadAll(store.user_file()).contains("Desumasu=1"));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  theSettings.mode_desumasu = 0;
  theSettings.set_store(nullptr);
}

// A user dictionary that does not exist yet, opened on the sheet's
// dictionary page and confirmed: OK sends the list and the server creates
// the file, which it then knows as a user dictionary.
TEST_F(WorkbenchTest, ANewUserDictionaryFromTheSheetIsCreatedByTheServer) {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("Orvane EK.ini"), QString());
  theSettings.set_store(&store);
  theSettings.LoadDictSettings();
  const QString name = Work() + "/업무";
  QFile::remove(name + ".udc");
  {
    CSetupSheet sheet(theSettings, nullptr, setup::kDictPage);
    sheet.show();
    auto* page = static_cast<CDicPage*>(sheet.page(setup::kDictPage));
    page->choose_file = [&] { return name; };
    page->findChild<QPushButton*>("c1005")->click();
    ASSERT_EQ(3, page->list()->count());
    EXPECT_EQ(name + ".udc" + QString::fromUtf8(" : 사용자 사전()"),
              page->list()->item(0)->text());
    sheet.ok_button()->click();
    EXPECT_TRUE(sheet.applied()) << messages_.boxes.join("\n").toStdString();
  }
  EXPECT_TRUE(QFile::exists(name + ".udc"));
  EXPECT_EQ(2, transrv_->GetDicKind(QFile::encodeName(name + ".udc")));
  EXPECT_TRUE(theSettings.has_writable_dict);
  // The question whether to create it was the only box.
  EXPECT_EQ(1, messages_.boxes.size()) << messages_.boxes.join("\n").toStdString();
  theSettings.LoadDictSettings();
  EXPECT_EQ(name + ".udc", theSettings.dict_list.value(0).path);
  theSettings.set_store(nullptr);
}

// A document of 2,000 sentences: the status pane counts the sentences, the
// event loop runs between them, and a stop in the middle keeps what was done
// and leaves the rest untranslated.
TEST_F(WorkbenchTest, ALongDocumentShowsProgressAndAStopKeepsWhatWasDone) {
  constexpr int kLong = 2000;
  constexpr int kStopAt = 600;
  ASSERT_EQ(kLong, LoadLongDocument(kLong));
  pane().MoveCaretTo(1, 0, 0);
  QElapsedTimer timer;
  timer.start();
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return view_->run().current() >= kStopAt; }, kRunMs));
  const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
  view_->OnStopTranslation();
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  std::printf("%d sentences in %.1f s through the run\n", kStopAt, seconds);

  EXPECT_TRUE(
      messages_.status.contains(MessageById(translation_run::kProgress, {1, kLong})));
  EXPECT_TRUE(messages_.status.contains(
      MessageById(translation_run::kProgress, {500, kLong - 499})));
  int done = 0;
  while (done < kLong && !Translation(static_cast<uint32_t>(done + 1)).isEmpty()) ++done;
  EXPECT_GE(done, kStopAt - 1);
  EXPECT_LT(done, kLong);
  for (int n = 1; n <= done; n += 97)
    EXPECT_GT(Hangul(Translation(static_cast<uint32_t>(n))), 0) << n;
  for (int n = done + 1; n <= kLong; ++n)
    ASSERT_TRUE(Translation(static_cast<uint32_t>(n)).isEmpty()) << n;
  EXPECT_EQ(MessageById(translation_run::kStoppedAt, {done + 1}),
            messages_.status.last());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  // The server is free again: a one-sentence run goes through.
  pane().MoveCaretTo(static_cast<uint32_t>(kLong), 0, 0);
  view_->OnCommand(kCommandTranslateSentence);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_GT(Hangul(Translation(kLong)), 0);
}

// While a long run goes on, the user edits: a sentence far ahead takes the
// edit and comes back translated as edited; typing into the sentence with
// the server is refused and leaves it as it was.
TEST_F(WorkbenchTest, TheUserEditsWhileARunGoesOn) {
  constexpr int kLong = 1500;
  // Sentence 1402 is "I love you." (kSentences[1]).
  constexpr uint32_t kAhead = 1402;
  ASSERT_EQ(kLong, LoadLongDocument(kLong));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return view_->run().current() >= 20; }, kRunMs));
  ASSERT_TRUE(view_->run().running());

  auto click = [this](uint32_t n, uint32_t cell) {
    pane().MoveCaretTo(n, cell, 0);
    const QRect caret =
        static_cast<QWidget&>(pane()).inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, Qt::NoModifier,
                      caret.center() + QPoint(1, 0));
  };
  // The sentence with the server: refused.
  const uint32_t busy = static_cast<uint32_t>(view_->run().in_flight());
  ASSERT_GT(busy, 0u);
  const std::string busy_source = editor_fixtures::SideText(pane().store(), busy, 0);
  QSignalSpy beeps(&pane(), &NEdit::beeped);
  click(busy, 1);
  QTest::keyClicks(&pane(), "Now ");
  EXPECT_GT(beeps.count(), 0);
  EXPECT_EQ(busy_source, editor_fixtures::SideText(pane().store(), busy, 0));

  // A sentence ahead: edited, and translated as edited.
  beeps.clear();
  click(kAhead, 0);
  QTest::keyClicks(&pane(), "Now ");
  EXPECT_EQ(0, beeps.count());
  EXPECT_EQ("Now I love you.", editor_fixtures::SideText(pane().store(), kAhead, 0));

  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(static_cast<uint32_t>(kLong), pane().store().GetSentenceCount());
  EXPECT_GT(Hangul(Translation(busy)), 0);
  const QString edited = Translation(kAhead);
  EXPECT_GT(Hangul(edited), 0) << edited.toStdString();
  // "I love you." elsewhere in the document, translated as it stands.
  EXPECT_EQ(Translation(12), Translation(kAhead - 10));
  EXPECT_NE(Translation(12), edited) << edited.toStdString();
  // The user's caret stays in the sentence the user edited.
  EXPECT_EQ(kAhead, pane().CaretPosition().sentence);
}

// The lock commands set what a whole-document run reads: locked sentences
// keep what they hold, the others come back in Korean; unlocked, they are
// translated by the next run.
TEST_F(WorkbenchTest, LockedSentencesAreSkippedByAWholeDocumentRun) {
  ASSERT_EQ(5, LoadLongDocument(5));
  pane().SelectSentenceRange(2, 3, 0);
  view_->OnCommand(kCommandLockSentence);
  ASSERT_TRUE(pane().SentenceLocked(2) && pane().SentenceLocked(3));
  pane().ClearSelection();
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  for (uint32_t n : {1u, 4u, 5u})
    EXPECT_GE(Hangul(Translation(n)), 2) << n << ": " << Translation(n).toStdString();
  EXPECT_TRUE(Translation(2).isEmpty()) << Translation(2).toStdString();
  EXPECT_TRUE(Translation(3).isEmpty()) << Translation(3).toStdString();
  EXPECT_TRUE(messages_.status.contains(MessageById(translation_run::kLocked)))
      << messages_.status.join("\n").toStdString();

  pane().SelectSentenceRange(2, 3, 0);
  view_->OnCommand(kCommandUnlockSentence);
  pane().ClearSelection();
  pane().MoveCaretTo(2, 0, 0);
  view_->OnCommand(kCommandTranslateSentence);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_GE(Hangul(Translation(2)), 2) << Translation(2).toStdString();
}

// Find and replace over the Korean the server gave: the replacement is in
// the translation column only, and one undo brings the run's text back.
TEST_F(WorkbenchTest, FindAndReplaceOverTheTranslation) {
  ASSERT_EQ(3, LoadLongDocument(3));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  const std::vector<std::string> translated =
      editor_fixtures::DocumentUtf8(pane().store());
  // A word of the first translation, searched from the top of that column.
  const QString word = Translation(1).left(2);
  ASSERT_EQ(Hangul(word), 2) << Translation(1).toStdString();
  pane().MoveCaretTo(1, 0, 1);
  view_->OnCommand(kCommandReplace);
  CFindDialog* dialog = pane().findDialog();
  ASSERT_NE(nullptr, dialog);
  dialog->findField()->setText(word);
  dialog->replaceField()->setText(QStringLiteral("[바꿈]"));
  dialog->replaceAllButton()->click();
  EXPECT_TRUE(Translation(1).startsWith(QStringLiteral("[바꿈]")))
      << Translation(1).toStdString();
  EXPECT_FALSE(Translation(1).contains(word));
  for (uint32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(editor_fixtures::DocumentUtf8(pane().store())[n - 1].substr(
                  0, translated[n - 1].find('|')),
              translated[n - 1].substr(0, translated[n - 1].find('|')))
        << "the source of " << n << " stays";
  }
  dialog->close();
  view_->OnCommand(kCommandUndo);
  EXPECT_EQ(editor_fixtures::DocumentUtf8(pane().store()), translated);

  // With VELL_FIND_SCREENSHOT naming a picture: the find dialog over the
  // translated document, its match selected.
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_FIND_SCREENSHOT"));
  if (picture.isEmpty()) return;
  ASSERT_EQ(10, LoadLongDocument(10));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  view_->resize(1100, 560);
  view_->move(0, 0);
  pane().MoveCaretTo(1, 0, 1);
  view_->OnCommand(kCommandFind);
  dialog = pane().findDialog();
  ASSERT_NE(nullptr, dialog);
  dialog->findField()->setText(Translation(4).left(2));
  dialog->move(520, 330);
  dialog->findNextButton()->click();
  RunUntil([] { return false; }, 800);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(nullptr, screen);
  ASSERT_TRUE(screen->grabWindow(0).save(picture));
}

// A server that dies in the middle of a run ends the run with a message,
// not a wait; the sentences done stay.
TEST_F(WorkbenchTest, AServerThatDiesEndsTheRunWithAMessage) {
  constexpr int kLong = 3000;
  ASSERT_EQ(kLong, LoadLongDocument(kLong));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return view_->run().current() >= 50; }, kRunMs));
  QDBusReply<uint> pid = bus_test::Bus()->servicePid(QLatin1String(kVellsrvService));
  ASSERT_TRUE(pid.isValid());
  ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
  EXPECT_TRUE(RunUntil([this] { return !view_->run().running(); }, 30000));
  ASSERT_FALSE(messages_.boxes.isEmpty());
  EXPECT_TRUE(messages_.boxes[0].endsWith(MessageById(41008)))
      << messages_.boxes[0].toStdString();
  EXPECT_GT(Hangul(Translation(1)), 0);
  EXPECT_TRUE(Translation(kLong).isEmpty());
  EXPECT_TRUE(view_->IsCommandEnabled(kCommandTranslateToEnd));
}

// Answers the next popup menu or dialog as a user does: |answer| runs once
// the widget that |find| looks for is up.
// The answer ends with |owner| or after a minute.
template <typename Find, typename Answer>
void AnswerWhenShown(QObject* owner, Find find, Answer answer) {
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  QElapsedTimer waited;
  waited.start();
  QObject::connect(timer, &QTimer::timeout, [timer, find, answer, waited] {
    if (waited.elapsed() > 60000) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    if (auto* widget = find()) {
      timer->stop();
      timer->deleteLater();
      answer(widget);
    }
  });
  timer->start();
}

// Picks the item |text| of the popup menu that is up.
void PickFromPopup(QObject* owner, const QString& text) {
  AnswerWhenShown(
      owner, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
      [text](QMenu* menu) {
        for (QAction* action : menu->actions()) {
          if (action->text() == text && action->isEnabled()) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
          }
        }
        menu->close();
      });
}

// Picks the row that |pick| chooses from the list of the dialog of type
// Dialog that is up; the rows it showed go to |shown|.
template <typename Dialog, typename Pick>
void PickFromDialog(QObject* owner, QStringList* shown, Pick pick) {
  AnswerWhenShown(
      owner, [] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); },
      [shown, pick](Dialog* dialog) {
        QListWidget* list = dialog->list();
        shown->clear();
        for (int n = 0; n < list->count(); ++n) *shown << list->item(n)->text();
        const int row = pick(*shown);
        if (row < 0) {
          dialog->reject();
          return;
        }
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Return);
        if (dialog->isVisible()) dialog->accept();
      });
}

// The word commands over the real server, with learning on and the
// learning dictionary in the test's folder.
class WordCommandTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    theSettings.mode_use_learn = 1;
    WorkbenchTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseLearning());
  }
  void UseLearning() {
    ASSERT_EQ(0, transrv_->SetMode("KWP"));
    // A learning dictionary of the test's own.
    const QString name = QString::fromUtf8(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(0, transrv_->SetDictName(
                     "\tL" + QFile::encodeName(Work() + "/learn-" + name), 1));
  }
  // Ends the server (the bus starts it again at the next call) and the
  // view with its session, and opens both anew.
  void RestartBoth() {
    QDBusReply<uint> pid = bus_test::Bus()->servicePid(QLatin1String(kVellsrvService));
    ASSERT_TRUE(pid.isValid());
    view_.reset();
    transrv_.reset();
    theSettings.set_server(nullptr);
    ASSERT_EQ(0, ::kill(static_cast<pid_t>(pid.value()), SIGTERM));
    ASSERT_TRUE(WaitFor([] { return !Owned(kVellsrvService); }, kStartMs));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(UseLearning());
    QDBusReply<uint> new_pid =
        bus_test::Bus()->servicePid(QLatin1String(kVellsrvService));
    ASSERT_TRUE(new_pid.isValid());
    EXPECT_NE(pid.value(), new_pid.value());
    QFile file(Work() + "/server.pid");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      file.write(QByteArray::number(new_pid.value()));
  }
  void TranslateSentence(uint32_t n) {
    pane().MoveCaretTo(n, 0, 0);
    view_->OnCommand(kCommandTranslateSentence);
    ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  }
  // The middle of cell |cell| of a side, in the pane's viewport.
  QPoint CellPoint(uint32_t n, uint32_t cell, uint16_t side) {
    pane().MoveCaretTo(n, cell, side);
    const QRect caret = pane().CaretRect();
    return QPoint(caret.left() + pane().GetFontMetrics().averageCharWidth() / 2 + 1,
                  caret.center().y());
  }
  void DoubleClick(uint32_t n, uint32_t cell, uint16_t side) {
    const QPoint at = CellPoint(n, cell, side);
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(pane().viewport(), Qt::LeftButton, {}, at);
  }
  // Right click on a cell, and the item |item| of the popup.
  void Popup(uint32_t n, uint32_t cell, uint16_t side, const QString& item) {
    const QPoint at = CellPoint(n, cell, side);
    PickFromPopup(view_.get(), item);
    QTest::mousePress(pane().viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(pane().viewport(), Qt::RightButton, {}, at);
  }
  // The text of each highlighted range of one side.
  QStringList Highlighted(uint16_t side) {
    std::vector<HighlightRange> source;
    std::vector<HighlightRange> translation;
    const uint32_t n = pane().GetCorrespondenceMarks(&source, &translation);
    QStringList texts;
    CellString cells;
    if (n == 0 || pane().store().GetSentenceCells(n, &cells, side) < 0) return texts;
    for (const HighlightRange& r : side == 0 ? source : translation) {
      CellString part;
      cells.CopyCellRange(static_cast<uint32_t>(r.start), static_cast<uint32_t>(r.length),
                          &part);
      texts << QString::fromStdString(text_encoding::Utf8(part.CellStringToText()));
    }
    return texts;
  }
};

// The whole road of a correction: a double click shows "bank" and its
// Korean, the popup's change of word lists its equivalents, the one picked
// regenerates the sentence; learnt, it reaches the next sentence, also after
// both programs start again, until the user drops it from the same list.
TEST_F(WordCommandTest, AnEquivalentPickedIsUsedNextTimeAndOutlivesARestart) {
  ASSERT_EQ(2, pane().LoadText("He went to the bank. The bank is big.", 0));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(1));
  ASSERT_EQ(QStringLiteral("그는 은행에 갔다."), Translation(1));

  // "bank" starts at cell 16 of "He went to the bank.".
  DoubleClick(1, 17, 0);
  EXPECT_EQ(QStringList{QStringLiteral("bank")}, Highlighted(0));
  EXPECT_EQ(QStringList{QStringLiteral("은행")}, Highlighted(1));
  EXPECT_EQ(QStringLiteral("번역어 대응을 했습니다. 이 번역어는 명사 입니다."),
            messages_.status.last());
  EXPECT_EQ(0, view_->word_commands().part_of_speech_class());

  QStringList shown;
  PickFromDialog<CLearnListDlg>(view_.get(), &shown, [](const QStringList& rows) {
    return rows.indexOf(QStringLiteral("둑"));
  });
  Popup(1, 17, 0, QStringLiteral("번역어 변경"));
  ASSERT_TRUE(RunUntil([&] { return !shown.isEmpty(); }, kStartMs));
  // "bank" is a verb too ("bank on"): the list offers the other part of
  // speech.
  EXPECT_EQ(QStringList({"((현재 역))", "둑", "((품사 변경))", "((사전 등록))"}), shown);
  ASSERT_TRUE(RunUntil(
      [&] { return Translation(1) != QStringLiteral("그는 은행에 갔다."); }, kStartMs));
  EXPECT_EQ(QStringLiteral("그는 둑에 갔다."), Translation(1));
  // Learnt: the sentence stays open to later runs.
  EXPECT_EQ(0, pane().store().GetSentenceFlags(1) & 1);
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();

  ASSERT_NO_FATAL_FAILURE(TranslateSentence(2));
  EXPECT_EQ(QStringLiteral("둑은 크다."), Translation(2));

  // The record kept with the changed sentence answers the next command.
  DoubleClick(1, 17, 0);
  EXPECT_EQ(QStringList{QStringLiteral("둑")}, Highlighted(1));

  ASSERT_NO_FATAL_FAILURE(RestartBoth());
  ASSERT_EQ(1, pane().LoadText("The bank is big.", 0));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(1));
  EXPECT_EQ(QStringLiteral("둑은 크다."), Translation(1));

  // Learnt back: the system's first sense again.
  PickFromDialog<CLearnListDlg>(view_.get(), &shown, [](const QStringList& rows) {
    return rows.indexOf(QStringLiteral("은행"));
  });
  Popup(1, 6, 0, QStringLiteral("번역어 변경"));
  ASSERT_TRUE(RunUntil([&] { return !shown.isEmpty(); }, kStartMs));
  EXPECT_EQ(QStringList({"((현재 역))", "둑", "은행", "((품사 변경))", "((사전 등록))"}),
            shown);
  ASSERT_TRUE(RunUntil([&] { return Translation(1) == QStringLiteral("은행은 크다."); },
                       kStartMs));
  ASSERT_EQ(1, pane().LoadText("He went to the bank.", 1));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(2));
  EXPECT_EQ(QStringLiteral("그는 은행에 갔다."), Translation(2));
}

// A double click on the Korean side finds the English word it came from.
TEST_F(WordCommandTest, ADoubleClickOnTheKoreanShowsItsEnglish) {
  ASSERT_EQ(1, pane().LoadText("He went to the bank.", 0));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(1));
  ASSERT_EQ(QStringLiteral("그는 은행에 갔다."), Translation(1));
  // "은행" is the fourth and fifth character of "그는 은행에 갔다.".
  DoubleClick(1, 5, 1);
  EXPECT_EQ(QStringList{QStringLiteral("bank")}, Highlighted(0));
  EXPECT_EQ(QStringList{QStringLiteral("은행")}, Highlighted(1));
  DoubleClick(1, 1, 0);
  EXPECT_EQ(QStringList{QStringLiteral("He")}, Highlighted(0));
  EXPECT_EQ(QStringList{QStringLiteral("그")}, Highlighted(1));
}

// Without learning the choice stays in its sentence, which is locked so that
// a run does not undo it; an edited sentence is refused and left as it is.
TEST_F(WordCommandTest, AChoiceNotLearntLocksItsSentenceAndAnEditIsRefused) {
  theSettings.mode_use_learn = 0;
  ASSERT_EQ(2, pane().LoadText("He went to the bank. The bank is big.", 0));
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  ASSERT_EQ(QStringLiteral("은행은 크다."), Translation(2));

  QStringList shown;
  PickFromDialog<CLearnListDlg>(view_.get(), &shown, [](const QStringList& rows) {
    return rows.indexOf(QStringLiteral("둑"));
  });
  pane().MoveCaretTo(1, 17, 0);
  view_->OnCommand(kCommandChangeWord);
  EXPECT_EQ(QStringLiteral("그는 둑에 갔다."), Translation(1));
  EXPECT_EQ(1, pane().store().GetSentenceFlags(1) & 1);
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(2));
  EXPECT_EQ(QStringLiteral("은행은 크다."), Translation(2));
  // A whole run leaves the locked choice alone.
  pane().MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateToEnd);
  ASSERT_TRUE(RunUntil([this] { return !view_->run().running(); }, kRunMs));
  EXPECT_EQ(QStringLiteral("그는 둑에 갔다."), Translation(1));

  // Sentence 2 edited after its translation.
  pane().MoveCaretTo(2, 1, 0);
  QTest::keyClick(&pane(), Qt::Key_A);
  bool listed = false;
  view_->word_commands().exec_dialog = [&](QDialog&) {
    listed = true;
    return static_cast<int>(QDialog::Rejected);
  };
  pane().MoveCaretTo(2, 6, 0);
  view_->OnCommand(kCommandChangeWord);
  EXPECT_FALSE(listed);
  EXPECT_EQ(MessageById(word_commands::kEdited), messages_.status.last());
  EXPECT_EQ(QStringLiteral("은행은 크다."), Translation(2));
}

// From the list of equivalents to the parts of speech: "runs" read as a
// transitive verb, the sentence analysed again; and registration of the
// word, which goes on with the word selected.
TEST_F(WordCommandTest, APartOfSpeechChosenReanalysesAndRegistrationTakesTheWord) {
  theSettings.mode_use_learn = 0;
  ASSERT_EQ(1, pane().LoadText("The dog runs fast.", 0));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(1));
  ASSERT_EQ(QStringLiteral("개는 빨리 달린다."), Translation(1));

  QStringList words;
  QStringList parts;
  PickFromDialog<CLearnListDlg>(view_.get(), &words, [](const QStringList& rows) {
    return rows.indexOf(QStringLiteral("((품사 변경))"));
  });
  pane().MoveCaretTo(1, 10, 0);
  view_->OnCommand(kCommandChangeWord);
  ASSERT_TRUE(words.contains(QStringLiteral("((품사 변경))")))
      << words.join("|").toStdString();
  EXPECT_EQ(1, view_->word_commands().part_of_speech_class());
  // The part-of-speech command follows once the first has ended.
  PickFromDialog<CLearnListDlg>(view_.get(), &parts, [](const QStringList& rows) {
    return rows.indexOf(QStringLiteral("타동사"));
  });
  ASSERT_TRUE(RunUntil([&] { return !parts.isEmpty(); }, kStartMs));
  EXPECT_EQ(QStringList({"자동사", "타동사", "명사", "((번역어 변경))"}), parts);
  ASSERT_TRUE(RunUntil(
      [&] { return Translation(1) == QStringLiteral("개는 빨리 실행한다."); }, kStartMs));
  EXPECT_EQ(1, pane().store().GetSentenceFlags(1) & 1);

  ASSERT_EQ(1, pane().LoadText("He went to the bank.", 1));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(2));
  PickFromDialog<CLearnListDlg>(view_.get(), &words, [](const QStringList& rows) {
    return rows.indexOf(QStringLiteral("((사전 등록))"));
  });
  pane().MoveCaretTo(2, 17, 0);
  view_->OnCommand(kCommandChangeWord);
  EXPECT_EQ("bank", pane().GetSelectedText(0));
  EXPECT_EQ(QStringLiteral("그는 은행에 갔다."), Translation(2));
}

// Registration from the word list: the dialog opens on the word with the
// part of speech its correspondence found (a verb for "runs"), and the next
// correspondence moves it (a noun for "dog").
TEST_F(WordCommandTest, RegistrationFromTheWordListTakesThePartOfSpeechFound) {
  theSettings.mode_use_learn = 0;
  const bool writable = theSettings.has_writable_dict;
  theSettings.has_writable_dict = true;
  ASSERT_EQ(1, pane().LoadText("The dog runs fast.", 0));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(1));
  const struct {
    uint32_t cell;
    int pos;
  } cases[] = {{10, regist::kVerb}, {6, regist::kNoun}};
  for (const auto& c : cases) {
    QStringList words;
    PickFromDialog<CLearnListDlg>(view_.get(), &words, [](const QStringList& rows) {
      return rows.indexOf(QStringLiteral("((사전 등록))"));
    });
    int pos = -2;
    AnswerWhenShown(
        view_.get(),
        [] { return qobject_cast<CDicRegistDlg*>(QApplication::activeModalWidget()); },
        [&pos](CDicRegistDlg* dialog) {
          pos = dialog->pos_list()->currentIndex();
          dialog->reject();
        });
    pane().MoveCaretTo(1, c.cell, 0);
    view_->OnCommand(kCommandChangeWord);
    ASSERT_TRUE(RunUntil([&] { return pos != -2; }, kStartMs))
        << words.join("|").toStdString();
    EXPECT_EQ(c.pos, pos) << c.cell;
  }
  theSettings.has_writable_dict = writable;
}

// Another reading of a whole sentence: the server's candidates in the list,
// the one chosen in the translation column, the sentence locked.
TEST_F(WordCommandTest, AnotherReadingOfTheSentenceReplacesItsTranslation) {
  ASSERT_EQ(1, pane().LoadText("I saw the man with the telescope.", 0));
  ASSERT_NO_FATAL_FAILURE(TranslateSentence(1));
  const QString first = Translation(1);
  ASSERT_GT(Hangul(first), 2);
  QStringList shown;
  PickFromDialog<CSeparateTransDlg>(view_.get(), &shown, [](const QStringList& rows) {
    return static_cast<int>(rows.size()) - 1;
  });
  pane().MoveCaretTo(1, 3, 0);
  view_->OnCommand(kCommandAlternateInterpretations);
  // The telescope goes with the seeing or with the man.
  ASSERT_GE(shown.size(), 2) << messages_.status.join("\n").toStdString();
  EXPECT_EQ(first, shown.first());
  EXPECT_GT(Hangul(shown.last()), 2);
  EXPECT_EQ(shown.last(), Translation(1));
  EXPECT_EQ(1, pane().store().GetSentenceFlags(1) & 1);
  EXPECT_FALSE(view_->IsTranslating());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
}

// The notices vorn sends the program that drives it.
class Notices : public QObject {
  Q_OBJECT

 public:
  explicit Notices(QDBusConnection bus) {
    bus.connect(kVornService, kPath, kInterface, "WM_TRANSCOMPLETE", this,
                SLOT(TranComplete(int, int, int)));
    bus.connect(kVornService, kPath, kInterface, "WM_PAGETRANSCOMPLETE", this,
                SLOT(PageComplete(int, int, int)));
    bus.connect(kVornService, kPath, kInterface, "WM_TRNSSETUPCLOSE", this,
                SLOT(SetupClosed(int, int, int)));
  }
  int tran_complete = 0;
  QList<int> page_statuses;
  QList<int> setup_closed;  // the windows told that the setup sheet closed

 public slots:
  void TranComplete(int, int, int) { ++tran_complete; }
  void PageComplete(int, int, int status) { page_statuses.append(status); }
  void SetupClosed(int window, int, int) { setup_closed.append(window); }
};

class VornAutomationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vorn_ = StartVorn({"--automation"}).release();
    ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  }
  static void TearDownTestSuite() {
    vorn_->terminate();
    EXPECT_TRUE(vorn_->waitForFinished(kStartMs));
    EXPECT_EQ(0, vorn_->exitCode());
    delete vorn_;
  }

  static QDBusMessage Call(const char* method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kVornService, kPath, kInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kStartMs);
  }

  static QProcess* vorn_;
};

QProcess* VornAutomationTest::vorn_ = nullptr;

// Every tag of |page|, sorted, without the charset declaration the writer
// adds.
QStringList Tags(const QString& page) {
  QStringList tags;
  QRegularExpression tag(QStringLiteral("<[/a-zA-Z][^>]*>"));
  for (auto it = tag.globalMatch(page); it.hasNext();) {
    const QString t = it.next().captured(0);
    if (!t.startsWith(QStringLiteral("<meta charset"))) tags << t;
  }
  tags.sort();
  return tags;
}

// TranHtml on a page with headings, lists, a table and inline tags: the page
// comes back in Korean with every tag in place.
TEST_F(VornAutomationTest, APageComesBackInKoreanWithEveryTag) {
  const QString in = Work() + "/page.html";
  const QString out = Work() + "/page.out.html";
  const QByteArray page =
      "<html><head><title>Reading</title></head><body>\n"
      "<h1>The library opens today.</h1>\n"
      "<p>We read a <b>new book</b> in the library. She bought a <i>red</i> car.</p>\n"
      "<ul><li>The cat sleeps on the bed.</li><li>I love you.</li></ul>\n"
      "<ol><li>He wants to learn Korean.</li></ol>\n"
      "<table><tr><td>The weather is very cold today.</td>"
      "<td>My brother works at a <a href=\"h.html\">hospital</a>.</td></tr></table>\n"
      "</body></html>\n";
  WriteAll(in, page);
  Notices notices(QDBusConnection::sessionBus());
  const QDBusMessage reply = Call("TranHtml", {in.toLocal8Bit(), out.toLocal8Bit(),
                                               QByteArray(), kBodyAndFormatting, 11, 0});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_TRUE(WaitFor([&] { return !notices.page_statuses.isEmpty(); }, kRunMs));
  EXPECT_EQ(QList<int>{1}, notices.page_statuses);
  const QString result = QString::fromUtf8(ReadAll(out));
  EXPECT_EQ(Tags(QString::fromUtf8(page)), Tags(result)) << result.toStdString();
  // Each block's text is Korean.
  QRegularExpression block(QStringLiteral("<(h1|li|td|p)>(.*?)</\\1>"),
                           QRegularExpression::DotMatchesEverythingOption);
  int blocks = 0;
  for (auto it = block.globalMatch(result); it.hasNext(); ++blocks) {
    const QString inner = it.next().captured(2);
    EXPECT_GT(Hangul(inner), 0) << inner.toStdString();
  }
  EXPECT_EQ(7, blocks) << result.toStdString();
  for (const char* english :
       {"The library opens today.", "I love you.", "The weather is very cold today."}) {
    EXPECT_FALSE(result.contains(QLatin1String(english))) << english;
  }
}

// TranStart with translate: the run goes, the caller hears of its end, and
// TranGet gives the Korean text.
TEST_F(VornAutomationTest, TranStartTranslatesAndTranGetGivesKorean) {
  Notices notices(QDBusConnection::sessionBus());
  QDBusMessage reply = Call("TranOpen", {0, 5, QByteArray("Mail")});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(0, reply.arguments().at(0).toInt());
  reply = Call("TranStart", {0, QByteArray("The cat sleeps on the bed. I love you."),
                             false, true, true});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(0, reply.arguments().at(0).toInt());
  ASSERT_TRUE(WaitFor([&] { return notices.tran_complete > 0; }, kRunMs));
  reply = Call("TranGet", {0, 0, QByteArray()});
  ASSERT_EQ(QDBusMessage::ReplyMessage, reply.type()) << qPrintable(reply.errorMessage());
  ASSERT_EQ(2, reply.arguments().size());
  EXPECT_EQ(0, reply.arguments().at(1).toInt());
  const QString korean = QString::fromStdString(
      text_encoding::Utf8(reply.arguments().at(0).toByteArray().toStdString()));
  EXPECT_GE(Hangul(korean), 6) << korean.toStdString();
  EXPECT_FALSE(korean.contains(QLatin1String("cat"))) << korean.toStdString();
  // Both sentences are there: "I love you." too.
  EXPECT_TRUE(korean.contains(QStringLiteral("사랑"))) << korean.toStdString();
  Call("TranClose", {});
}

// TranSetup opens the setup sheet in vorn, which stays open (vorn still
// answering calls) until it is closed; here the end of the program cancels
// it, and the program that asked hears WM_TRNSSETUPCLOSE for its window.
// With VELL_SETUP_SCREENSHOT naming a picture (under Xvfb), the screen with
// the open sheet is saved.
TEST(SetupSheetOverTheBus, TranSetupOpensTheSheetAndTheCallerHearsItClose) {
  std::unique_ptr<QProcess> vorn = StartVorn({"--automation"});
  ASSERT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  Notices notices(QDBusConnection::sessionBus());
  auto call = [](const char* method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kVornService, kPath, kInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kStartMs);
  };
  EXPECT_EQ(-1, call("TranSetup", {}).arguments().value(0).toInt());  // not open
  ASSERT_EQ(0,
            call("TranOpen", {0, 7, QByteArray("Setup")}).arguments().value(0).toInt());
  ASSERT_EQ(0, call("TranSetup", {}).arguments().value(0).toInt());
  WaitFor([] { return false; }, 1500);
  EXPECT_TRUE(notices.setup_closed.isEmpty());
  const QDBusMessage version = call("TranVersion", {});
  EXPECT_EQ(QDBusMessage::ReplyMessage, version.type())
      << qPrintable(version.errorMessage());
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_SETUP_SCREENSHOT"));
  if (!picture.isEmpty()) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->grabWindow(0).save(picture));
  }
  vorn->terminate();
  ASSERT_TRUE(WaitFor([&] { return !notices.setup_closed.isEmpty(); }, kStartMs));
  EXPECT_EQ(QList<int>{7}, notices.setup_closed);
  // The wait for the notice runs the event loop, which may already have seen
  // vorn end; waiting for an ended process reports false.
  ASSERT_TRUE(vorn->state() == QProcess::NotRunning || vorn->waitForFinished(kStartMs));
  EXPECT_EQ(0, vorn->exitCode());
}

// With VELL_SCREENSHOT naming a picture (scripts/translation-screenshot.sh,
// under Xvfb): vorn opens a text, translates the whole document as a
// program asks it to, and the screen is saved once the Korean is in.
// A call of vorn's automation object.
QDBusMessage CallVorn(const char* method, const QVariantList& arguments) {
  QDBusMessage message =
      QDBusMessage::createMethodCall(kVornService, kPath, kInterface, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, kStartMs);
}

// vorn started on |body| in a window of 1180 x 700 at the top left, the
// whole document translated; its translation side goes to |translation|.
std::unique_ptr<QProcess> StartTranslatedVorn(const QByteArray& body,
                                              QByteArray* translation) {
  {
    QSettings settings(Work() + "/config/Orvane/Orvane EK.ini", QSettings::IniFormat);
    settings.setValue("CORDINATE/MAINWNDPLACE",
                      QStringLiteral("0,1,-1,-1,-1,-1,0,0,1180,700"));
  }
  const QString text = Work() + "/a.txt";
  WriteAll(text, body + "\n");
  std::unique_ptr<QProcess> vorn = StartVorn({text});
  EXPECT_TRUE(WaitFor([] { return Owned(kVornService); }, kStartMs));
  EXPECT_EQ(0, CallVorn("TranOpen", {0, 5, QByteArray()}).arguments().value(0).toInt());
  EXPECT_EQ(0, CallVorn("TranStart", {1, text.toLocal8Bit(), true, true, true})
                   .arguments()
                   .value(0)
                   .toInt());
  // Done when every sentence's line of the translation holds Korean and
  // stays as it is.
  QByteArray last;
  int same = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        const QByteArray now =
            CallVorn("TranGet", {0, 0, QByteArray()}).arguments().value(0).toByteArray();
        same = now == last && !now.isEmpty() ? same + 1 : 0;
        last = now;
        return same >= 10;
      },
      kRunMs));
  *translation = last;
  return vorn;
}

void SaveScreen(const QString& picture) {
  WaitFor([] { return false; }, 500);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(nullptr, screen);
  ASSERT_TRUE(screen->grabWindow(0).save(picture));
}

TEST(TranslationScreenshot, ATranslatedDocumentOnTheScreen) {
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_SCREENSHOT"));
  if (picture.isEmpty()) GTEST_SKIP() << "VELL_SCREENSHOT names no picture";
  QByteArray body;
  for (const char* s : kSentences) body += QByteArray(s) + " ";
  QByteArray last;
  std::unique_ptr<QProcess> vorn = StartTranslatedVorn(body, &last);
  const QString korean = QString::fromStdString(text_encoding::Utf8(last.toStdString()));
  EXPECT_GT(Hangul(korean), 40) << korean.toStdString();
  SaveScreen(picture);
  CallVorn("TranClose", {});
  vorn->terminate();
  EXPECT_TRUE(vorn->waitForFinished(kStartMs));
}

// Runs xdotool with |arguments| on the screen the test runs on.
bool XdoTool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), arguments);
  return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

// A user in vorn: a double click on "bank" of the first sentence highlights
// it and its Korean, then 번역 > 번역어 변경 from the keyboard opens the list
// of its equivalents beside it.
TEST(TranslationScreenshot, TheLearningListOverATranslatedDocument) {
  const QString picture = QString::fromLocal8Bit(qgetenv("VELL_LIST_SCREENSHOT"));
  if (picture.isEmpty()) GTEST_SKIP() << "VELL_LIST_SCREENSHOT names no picture";
  QByteArray last;
  std::unique_ptr<QProcess> vorn = StartTranslatedVorn(
      "He went to the bank. The bank is big. We read a book in the library. "
      "The children play in the park after school.",
      &last);
  CallVorn("TranClose", {});
  EXPECT_GT(Hangul(QString::fromStdString(text_encoding::Utf8(last.toStdString()))), 10);
  // No window manager runs: the keyboard focus is given straight.
  ASSERT_TRUE(
      XdoTool({"search", "--sync", "--onlyvisible", "--class", "vorn", "windowfocus"}));
  // A double click on "bank" (the 16th character of the first line).
  ASSERT_TRUE(XdoTool(
      {"mousemove", "175", "70", "click", "--repeat", "2", "--delay", "80", "1"}));
  WaitFor([] { return false; }, 300);
  ASSERT_TRUE(XdoTool({"key", "--delay", "200", "alt+t", "w"}));
  SaveScreen(picture);
  ASSERT_TRUE(XdoTool({"key", "Escape"}));
  vorn->terminate();
  EXPECT_TRUE(vorn->waitForFinished(kStartMs));
}

}  // namespace

int main(int argc, char** argv) {
  return bus_test::RunBusTests<QApplication>(argc, argv);
}

#include "translate_bus_test.moc"
