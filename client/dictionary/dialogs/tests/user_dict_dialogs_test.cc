// The user-dictionary dialogs over a server in memory: what each sends, what
// each refuses, and what the user sees.  The twin against the real server is
// client/app/integration/user_dict_bus_test.cc.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <string>

#include "client/core/messages.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dic_entry_editor.h"
#include "client/dictionary/dialogs/dic_refer_dlg.h"
#include "client/dictionary/dialogs/dic_regist_dlg.h"
#include "client/dictionary/dialogs/unreg_search_dlg.h"
#include "client/dictionary/entries/irregular_forms.h"
#include "platform/text_encoding.h"

namespace {

// How the fake server records an entry text it was sent (CP949 read as UTF-8).
QString Sent(const char* utf8) {
  // Builds the string the fake server records for a SetDict call, so a test can compare Writes()
  // with Sent(...) of the entry text it expects.
  return QStringLiteral("SetDict(") +
         QString::fromUtf8(QByteArray::fromStdString(text_encoding::Cp949(utf8))) + ")";
}

// Each test gets a fresh fake server, a Transrv bound to it, and a recorder whose boxes collect
// the messages shown and whose answers supply replies to questions.
class UserDictDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The irregular-forms database is process-wide, and SetFolder returns 1 once both paths are
    // set; the "go" forms below depend on it.
    ASSERT_EQ(1, IrregularFormsDatabase().SetFolder(VELL_DATA_DIR "/sys"));
    // The server starts each test with an empty reply text.
    server_.text = QByteArray();
    transrv_ = std::make_unique<Transrv>(server_);
    ASSERT_EQ(0, transrv_->Init(QByteArray(), 1000));
    // Clearing the calls that Init made lets the checks below see only what the dialogs send.
    server_.calls.clear();
  }
  // The calls that wrote to the user dictionary.
  QStringList Writes() const {
    // Only SetDict and DelDict calls count as writes, so Writes().isEmpty() means the user
    // dictionary was not touched, whatever else was asked.
    return server_.calls.filter(QRegularExpression(QStringLiteral("^(SetDict|DelDict)")));
  }

  MessageRecorder messages_;
  FakeTranslationServer server_;
  // transrv_ is declared after server_, so it is built from an existing server and destroyed
  // before it.
  std::unique_ptr<Transrv> transrv_;
};

// The word "go" gets the database's forms, an edited word gets the spelling rules' forms, and a
// noun shows one field.
TEST_F(UserDictDialogsTest, RegistrationProposesTheFormsAndSendsTheEntry) {
  CDicRegistDlg dialog(transrv_.get());
  dialog.SetPos(regist::kVerb);
  dialog.SetWord(QStringLiteral("go"));
  dialog.show();
  // The database's forms, in the field order past, past participle, third
  // person, "-ing", each under its label.
  EXPECT_EQ(QStringLiteral("went"), dialog.form_field(0)->text());
  EXPECT_EQ(QStringLiteral("gone"), dialog.form_field(1)->text());
  EXPECT_EQ(QStringLiteral("goes"), dialog.form_field(2)->text());
  EXPECT_EQ(QStringLiteral("going"), dialog.form_field(3)->text());
  // The label is found by its object name and must read the third-person label text.
  EXPECT_EQ(QStringLiteral("3인칭 단수 현재형"),
            dialog.findChild<QLabel*>(QStringLiteral("label1022"))->text());
  // A new word gets the rules' forms; a noun shows its plural alone.
  dialog.word_field()->setText(QStringLiteral("  frobnicate "));
  // setText emits no editingFinished, so the signal is emitted by hand to make the dialog
  // recompute the forms.
  emit dialog.word_field()->editingFinished();
  EXPECT_EQ(QStringLiteral("frobnicated"), dialog.form_field(0)->text());
  // Switching to noun recomputes field 0 as the plural and hides the other form fields.
  dialog.pos_list()->setCurrentIndex(regist::kNoun);
  EXPECT_EQ(QStringLiteral("frobnicates"), dialog.form_field(0)->text());
  EXPECT_TRUE(dialog.form_field(0)->isVisible());
  EXPECT_FALSE(dialog.form_field(1)->isVisible());
  // The test switches back to verb so that the entry sent below is a verb.
  dialog.pos_list()->setCurrentIndex(regist::kVerb);

  dialog.translation_field()->setText(QStringLiteral("조작하다"));
  QTest::mouseClick(dialog.register_button(), Qt::LeftButton);
  // All four fields equal the rule forms, so the verb's code is "*"; the translation ends in 하다,
  // so the tail is " (H)::[SN][ON]".
  EXPECT_EQ(QStringList{Sent("frobnicate(v,*):조작하다 (H)::[SN][ON]")}, Writes());
  // Registration trims the word's blanks in the field as well.
  EXPECT_EQ(QStringLiteral("frobnicate"), dialog.word_field()->text());
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  // The join prints any boxes that were shown, should the check fail.
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

// One refused entry: a label for failure output, the inputs typed, and the exact box text
// expected.
struct Refusal {
  const char* what;
  const char* word;
  const char* translation;
  const char* first_form;
  const char* box;
};

// Entries the dialog refuses: the box the user sees, nothing sent, and the
// dialog still open with the fields as they were.
const Refusal kRefusals[] = {
    {"empty Korean", "frobnicate", "", "frobnicated",
     "i 번역어가 입력되어 있지 않습니다."},
    {"a form with a blank", "frobnicate", "조작하다", "frob nicated",
     "! 변화형 frob nicated 의 단어 수가 단어와 다릅니다.\n변화형에는 공백을 넣을 수 "
     "없습니다."},
    {"a character CP949 lacks", "frobnicate", "조작하다\xE2\x80\x94", "frobnicated",
     "! 문자 \xE2\x80\x94 는 사전에 쓸 수 없습니다."},
    {"a parenthesis in the word", "frob(", "조작하다", "",
     "! 문자 ( 는 이 자리에 쓸 수 없습니다."},
};

TEST_F(UserDictDialogsTest, RegistrationRefusesBadEntriesAndWritesNothing) {
  for (const Refusal& r : kRefusals) {
    // Each case starts with no recorded boxes and a new dialog, so nothing carries over between
    // cases.
    messages_.boxes.clear();
    CDicRegistDlg dialog(transrv_.get());
    dialog.SetPos(regist::kVerb);
    dialog.SetWord(QString::fromUtf8(r.word));
    dialog.show();
    dialog.translation_field()->setText(QString::fromUtf8(r.translation));
    // The first form is overwritten after show(), replacing the proposed one; for the "frob(" case
    // it is emptied.
    dialog.form_field(0)->setText(QString::fromUtf8(r.first_form));
    QTest::mouseClick(dialog.register_button(), Qt::LeftButton);
    // Exactly one box must be shown, with the expected text.
    EXPECT_EQ(QStringList{QString::fromUtf8(r.box)}, messages_.boxes) << r.what;
    EXPECT_TRUE(Writes().isEmpty()) << r.what;
    EXPECT_TRUE(dialog.isVisible()) << r.what;
    // A refusal leaves the translation field exactly as typed, neither trimmed nor cleared.
    EXPECT_EQ(QString::fromUtf8(r.translation), dialog.translation_field()->text())
        << r.what;
  }
  // The fields hold at most 60 characters: a 61st is never taken.
  CDicRegistDlg dialog(transrv_.get());
  dialog.SetWord(QString(61, QLatin1Char('a')));
  // SetWord is held to the field's limit of 60 characters, as typing is.
  EXPECT_EQ(60, dialog.word_field()->text().size());
  dialog.translation_field()->setText(QString(61, QChar(0xAC1C)));
  EXPECT_EQ(60, dialog.translation_field()->text().size());
}

// Deleting needs a word, asks before it writes, and reports the outcome in a second box.
TEST_F(UserDictDialogsTest, DeletionAsksFirstAndSaysWhatHappened) {
  CDicRegistDlg dialog(transrv_.get());
  dialog.show();
  QTest::mouseClick(dialog.delete_button(), Qt::LeftButton);
  // With an empty word only this notice is shown, and no question is asked.
  EXPECT_EQ(QStringList{QStringLiteral("i 단어가 입력되어 있지 않습니다.")},
            messages_.boxes);

  dialog.SetWord(QStringLiteral("frob"));
  messages_.boxes.clear();
  // The queued kNo answers the confirmation question.
  messages_.answers = {MessageAnswer::kNo};
  QTest::mouseClick(dialog.delete_button(), Qt::LeftButton);
  EXPECT_TRUE(Writes().isEmpty());
  // Two boxes are expected: the question, then the notice that the deletion was cancelled.
  ASSERT_EQ(2, messages_.boxes.size());
  EXPECT_TRUE(messages_.boxes[1].endsWith(QStringLiteral("삭제는 취소되었습니다.")));

  messages_.boxes.clear();
  // With no answer queued, the recorder's reply lets the deletion go ahead.
  QTest::mouseClick(dialog.delete_button(), Qt::LeftButton);
  EXPECT_EQ(QStringList{QStringLiteral("DelDict")}, Writes());
  ASSERT_EQ(2, messages_.boxes.size());
  EXPECT_EQ(QStringLiteral("i 단어 frob 를 사용자 사전에서 삭제했습니다."),
            messages_.boxes[1]);
  // Unlike registration, deleting leaves the dialog open.
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(UserDictDialogsTest, ReferenceKeepsOneHistoryItemAtTheTopAndRefusesHangul) {
  // The fake's reply is CP949 text.
  server_.text = text_encoding::Cp949("frob 【타동사】\n     1. 조작하다\n").c_str();
  // The zero byte is appended to the reply's content itself.
  server_.text += '\0';
  CDicReferDlg dialog(transrv_.get(), QFont());
  dialog.show();
  dialog.Refer();  // an empty field does nothing
  EXPECT_TRUE(server_.calls.isEmpty());
  dialog.LookUpWord(QStringLiteral("frob"));
  dialog.LookUpWord(QStringLiteral("dog"));
  // Looking up "frob" again moves it to the top instead of adding a second item.
  dialog.LookUpWord(QStringLiteral("frob"));
  ASSERT_EQ(2, dialog.word_field()->count());
  EXPECT_EQ(QStringLiteral("frob"), dialog.word_field()->itemText(0));
  EXPECT_EQ(QStringLiteral("dog"), dialog.word_field()->itemText(1));
  EXPECT_TRUE(
      dialog.result_window()->toPlainText().contains(QStringLiteral("1. 조작하다")));

  server_.calls.clear();
  // A Hangul word is refused before any server call, and the reason replaces the result text.
  dialog.LookUpWord(QStringLiteral("조작"));
  EXPECT_TRUE(server_.calls.isEmpty());
  EXPECT_EQ(QStringLiteral("한글은 단어에 사용할 수 없습니다."),
            dialog.result_window()->toPlainText());

  // A word longer than the field is cut to what the field holds.
  dialog.LookUpWord(QString(300, QLatin1Char('x')));
  // The cut word becomes the newest item, at index 0.
  EXPECT_EQ(CDicReferDlg::kMaxWordChars, dialog.word_field()->itemText(0).size());

  QString asked;
  // The register button emits registerRequested with the word in the edit text instead of
  // registering it itself.
  QObject::connect(&dialog, &CDicReferDlg::registerRequested,
                   [&](const QString& word) { asked = word; });
  dialog.word_field()->setEditText(QStringLiteral("frob"));
  QTest::mouseClick(dialog.register_button(), Qt::LeftButton);
  EXPECT_EQ(QStringLiteral("frob"), asked);
}

// The editor shows the entry, sends only the headword's lines, and refuses a line with another
// headword.
TEST_F(UserDictDialogsTest, EditorReplacesTheWordsLinesAndPointsAtALineOfAnotherWord) {
  CDicEntryEditor editor(transrv_.get(), QStringLiteral("frob"),
                         QStringLiteral("frob(v,*):조작하다 (H)::[SN][ON]"));
  editor.show();
  // Each entry line is shown followed by a line feed.
  EXPECT_EQ(QStringLiteral("frob(v,*):조작하다 (H)::[SN][ON]\n"),
            editor.entry_window()->toPlainText());
  editor.entry_window()->setPlainText(QStringLiteral("  \n\t"));
  // Text holding only blanks and line ends counts as no entry, so OK is disabled.
  EXPECT_FALSE(editor.ok_button()->isEnabled());

  editor.entry_window()->setPlainText(
      QStringLiteral("frob(v,*):바꾸다 (K)::[SN][ON]\n| note\nfrab(n):바꿈\n"));
  EXPECT_TRUE(editor.ok_button()->isEnabled());
  server_.calls.clear();
  // The "frab" line has another headword, so nothing is sent, a box is shown, and that line is
  // selected.
  QTest::mouseClick(editor.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(Writes().isEmpty());
  EXPECT_EQ(QStringList{QStringLiteral("! 단어를 변경할 수 없습니다.")}, messages_.boxes);
  EXPECT_EQ(QStringLiteral("frab(n):바꿈"),
            editor.entry_window()->textCursor().selectedText());
  EXPECT_TRUE(editor.isVisible());

  // A feature name goes in at the caret.
  QTextCursor at_end = editor.entry_window()->textCursor();
  // The caret goes right before "바꿈" on the frab line.
  at_end.setPosition(
      editor.entry_window()->toPlainText().indexOf(QStringLiteral("바꿈")));
  editor.entry_window()->setTextCursor(at_end);
  editor.feature_list()->setCurrentIndex(10);
  // setCurrentIndex emits no activated, so it is emitted by hand; item 10 inserts "HUMAN" at the
  // caret.
  emit editor.feature_list()->activated(10);
  EXPECT_TRUE(
      editor.entry_window()->toPlainText().contains(QStringLiteral("frab(n):HUMAN바꿈")));
  // After inserting, the feature list goes back to its first item.
  EXPECT_EQ(0, editor.feature_list()->currentIndex());

  editor.entry_window()->setPlainText(
      QStringLiteral("frob(v,*):바꾸다 (K)::[SN][ON]\n| note\n"));
  QTest::mouseClick(editor.ok_button(), Qt::LeftButton);
  // The "| note" line is dropped, and only the entry line with its line feed is sent.
  EXPECT_EQ(QStringList{Sent("frob(v,*):바꾸다 (K)::[SN][ON]\n")}, Writes());
  EXPECT_EQ(QDialog::Accepted, editor.result());
}

TEST_F(UserDictDialogsTest, UnknownWordReplacementFollowsTheEditedWord) {
  CUnregSearchDlg dialog(QStringLiteral("frobnicatd"));
  dialog.show();
  // Named as its command in the dictionary menu.
  EXPECT_EQ(QStringLiteral("미등록어 검색"), dialog.windowTitle());
  // Replace starts disabled because the field equals the unknown word, and it follows every later
  // edit.
  EXPECT_FALSE(dialog.replace_button()->isEnabled());
  dialog.word_field()->setText(QStringLiteral("frobnicated"));
  EXPECT_TRUE(dialog.replace_button()->isEnabled());
  dialog.word_field()->setText(QStringLiteral("frobnicatd"));
  EXPECT_FALSE(dialog.replace_button()->isEnabled());
  dialog.word_field()->setText(QStringLiteral("frobnicated"));
  QTest::mouseClick(dialog.replace_button(), Qt::LeftButton);
  // The replace answer carries the field's text as the edited word.
  EXPECT_EQ(CUnregSearchDlg::kReplace, dialog.answer());
  EXPECT_EQ(QStringLiteral("frobnicated"), dialog.edited_word());
  EXPECT_EQ(QDialog::Accepted, dialog.result());
}

}  // namespace
