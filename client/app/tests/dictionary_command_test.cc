// The view's dictionary browser command (32801) over the built reference
// dictionaries of the dictionary folder, and its user-dictionary commands
// (32799, 32800, 32963) over a server in memory: the word each takes, the
// question without a writable user dictionary, the menu and popup items.
// client/app/integration/user_dict_bus_test.cc runs them against the real
// server.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "client/app/app_commands.h"
#include "client/app/main_frame.h"
#include "client/app/popup_menu.h"
#include "client/app/tests/frame_fixture.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/dictionary/catalog/dic_catalog.h"
#include "client/dictionary/dialogs/dic_browse_dlg.h"
#include "client/dictionary/dialogs/dic_refer_dlg.h"
#include "client/dictionary/dialogs/dic_regist_dlg.h"
#include "platform/text_encoding.h"

namespace {

using text_encoding::Cp949;

class DictionaryCommandTest : public FrameFixture {};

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

class UserDictCommandTest : public DictionaryCommandTest {
 protected:
  void SetUp() override {
    DictionaryCommandTest::SetUp();
    transrv_ = std::make_unique<Transrv>(server_);
    ASSERT_EQ(0, transrv_->Init(QByteArray(), 1000));
    theSettings.set_server(transrv_.get());
    theSettings.has_writable_dict = true;
    ASSERT_GT(pane().LoadBilingual(Cp949("--\nThey frobnicated the data.\n\n"), 0, 0), 0);
  }
  CVellView& view() { return *frame_->view(); }
  CTextPane& pane() { return *view().text_pane(); }

  // Runs |command| and answers the registration dialog it opens: its word.
  QString RegistrationWord(int command) {
    QString word = QStringLiteral("(no dialog)");
    // A timer of this call's own: when no dialog opens, it goes with the
    // call instead of firing later into another test.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = view().findChild<CDicRegistDlg*>();
      if (dialog == nullptr) return;
      word = dialog->word_field()->text();
      dialog->reject();
    });
    answer.start(0);
    view().OnCommand(command);
    return word;
  }

  MessageRecorder messages_;
  FakeTranslationServer server_;
  std::unique_ptr<Transrv> transrv_;
};

TEST_F(UserDictCommandTest, RegistrationTakesTheWordAtTheCaretOrTheSelection) {
  // The caret inside "frobnicated" (cells 6 to 16), then at its end.
  pane().MoveCaretTo(1, 9, 0);
  EXPECT_EQ(QStringLiteral("frobnicated"), RegistrationWord(kCommandRegisterWord));
  pane().layout().SetCaret(1, 2 * 17 - 1, 0);
  EXPECT_EQ(QStringLiteral("frobnicated"), RegistrationWord(kCommandRegisterWord));
  // A selection wins: "the data".
  pane().layout().SetSelection({1, 2 * 18 - 1, 0}, {1, 2 * 26 - 1, 0}, 0);
  EXPECT_EQ(QStringLiteral("the data"), RegistrationWord(kCommandRegisterWord));
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

TEST_F(UserDictCommandTest, AWordOfMoreThanSixtyCharactersIsCutWithAMessage) {
  ASSERT_GT(pane().LoadBilingual(Cp949("--\n" + std::string(61, 'a') + "\n\n"), 0, 0), 0);
  pane().MoveCaretTo(1, 3, 0);
  EXPECT_EQ(QString(60, QLatin1Char('a')), RegistrationWord(kCommandRegisterWord));
  EXPECT_EQ(QStringList{QStringLiteral("i 60문자 이상은 버려집니다.")}, messages_.boxes);
}

TEST_F(UserDictCommandTest, WithoutAWritableDictionaryTheSetupIsOffered) {
  theSettings.has_writable_dict = false;
  QSignalSpy posted(&view(), &CVellView::commandPosted);
  messages_.answers = {MessageAnswer::kNo};
  EXPECT_EQ(QStringLiteral("(no dialog)"), RegistrationWord(kCommandRegisterWord));
  ASSERT_EQ(2, messages_.boxes.size());
  EXPECT_EQ(
      QStringLiteral(
          "? 써 넣을 수 있는 사용자 사전이 설정되어 있지 않습니다.\n설정하겠습니까?"),
      messages_.boxes[0]);
  EXPECT_EQ(QStringLiteral("i 사전 등록은 취소되었습니다."), messages_.boxes[1]);
  EXPECT_EQ(0, posted.count());

  messages_.boxes.clear();
  EXPECT_EQ(QStringLiteral("(no dialog)"), RegistrationWord(kCommandRegisterWord));
  EXPECT_EQ(1, messages_.boxes.size());
  ASSERT_EQ(1, posted.count());
  EXPECT_EQ(kCommandSetup, posted.at(0).at(0).toInt());
}

// Once the setup sheet has made the dictionary, the registration goes on
// with the word it was asked for; a sheet closed without one ends it.
TEST_F(UserDictCommandTest, TheRegistrationGoesOnOnceTheDictionaryIsMade) {
  theSettings.has_writable_dict = false;
  pane().MoveCaretTo(1, 9, 0);  // inside "frobnicated"
  messages_.answers = {MessageAnswer::kYes};
  EXPECT_EQ(QStringLiteral("(no dialog)"), RegistrationWord(kCommandRegisterWord));
  // The person made a user dictionary on the sheet.
  theSettings.has_writable_dict = true;
  pane().MoveCaretTo(1, 1, 0);
  QString word = QStringLiteral("(no dialog)");
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = view().findChild<CDicRegistDlg*>()) {
      word = dialog->word_field()->text();
      dialog->reject();
    }
  });
  answer.start(0);
  view().OnSetupClosed();
  EXPECT_EQ(QStringLiteral("frobnicated"), word);
  // Only once.
  word = QStringLiteral("(no dialog)");
  answer.start(0);
  view().OnSetupClosed();
  EXPECT_EQ(QStringLiteral("(no dialog)"), word);

  // Closed without a dictionary: nothing more.
  theSettings.has_writable_dict = false;
  messages_.answers = {MessageAnswer::kYes};
  RegistrationWord(kCommandRegisterWord);
  answer.start(0);
  view().OnSetupClosed();
  EXPECT_EQ(QStringLiteral("(no dialog)"), word);
}

TEST_F(UserDictCommandTest, LookUpTakesTheWordTranDictGaveThenTheCaretsWord) {
  SetDictionaryRequestText(QByteArray("apple"));
  EXPECT_TRUE(view().OnCommand(kCommandDictionaryLookUp));
  CDicReferDlg* refer = view().dictionary_reference();
  ASSERT_NE(nullptr, refer);
  EXPECT_TRUE(refer->isVisible());
  EXPECT_EQ(QStringLiteral("apple"), refer->word_field()->currentText());
  EXPECT_TRUE(server_.calls.contains(QStringLiteral("ReferDict")));
  EXPECT_TRUE(TakeDictionaryRequestText().isEmpty());  // taken once
  pane().MoveCaretTo(1, 1, 0);
  view().OnCommand(kCommandDictionaryLookUp);
  EXPECT_EQ(refer, view().dictionary_reference());
  EXPECT_EQ(QStringLiteral("They"), refer->word_field()->currentText());
  // With the reference window open, its word is the one registered.
  EXPECT_EQ(QStringLiteral("They"), RegistrationWord(kCommandRegisterWord));
}

TEST_F(UserDictCommandTest, MenuItemsFollowTheViewAndThePopupOffersTheLookUp) {
  for (int command : {static_cast<int>(kCommandDictionaryLookUp),
                      static_cast<int>(kCommandRegisterWord),
                      static_cast<int>(kCommandSearchUnknownWords)}) {
    ASSERT_NE(nullptr, frame_->action(command)) << command;
    EXPECT_TRUE(frame_->action(command)->isEnabled()) << command;
  }
  view().SetTranslating(true);
  EXPECT_FALSE(frame_->action(kCommandRegisterWord)->isEnabled());
  EXPECT_EQ(QStringLiteral("(no dialog)"), RegistrationWord(kCommandRegisterWord));
  view().SetTranslating(false);
  EXPECT_TRUE(frame_->action(kCommandRegisterWord)->isEnabled());
  EXPECT_TRUE(PopupCommandEnabled(kCommandDictionaryLookUp, PopupState{}));
}

}  // namespace
