// A user's own words through the real vellsrv on a private session bus: a
// verb registered in the registration dialog with its forms changes the next
// translation; the reference window shows it; the entry editor changes its
// Korean and the translation follows; a deletion removes it; and each of
// these holds when both programs start again.  Bad entries are refused and
// the user dictionary keeps nothing of them.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).  With VELL_SCREENSHOT set the
// registration dialog is saved there as the user fills it in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusReply>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "client/app/app_commands.h"
#include "client/app/integration/bus_test_support.h"
#include "client/app/integration/workbench_session.h"
#include "client/app/setup/setup_sheet.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/server_binding.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dic_entry_editor.h"
#include "client/dictionary/dialogs/dic_refer_dlg.h"
#include "client/dictionary/dialogs/dic_regist_dlg.h"
#include "client/dictionary/dialogs/unreg_search_dlg.h"
#include "client/dictionary/entries/irregular_forms.h"
#include "client/editor/tests/editor_fixtures.h"
#include "platform/text_encoding.h"

namespace {

using bus_test::Owned;
using bus_test::WaitFor;
using bus_test::Work;

constexpr int kRunMs = 120000;
constexpr char kSentence[] = "They frobnicated the data.";

// Types |text| into |field| key by key, each key bringing its character (as
// an input method commits Hangul).
void Type(QWidget* field, const QString& text) {
  field->setFocus();
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
  }
}

// Acts on the dialog of type D that the next command opens, once it shows.
template <typename D, typename Act>
void WhenShown(QWidget* owner, Act act) {
  QTimer::singleShot(0, owner, [owner, act] {
    for (D* dialog : owner->findChildren<D*>()) {
      if (dialog->isVisible()) {
        act(dialog);
        return;
      }
    }
    ADD_FAILURE() << "no dialog came up";
  });
}

class UserDictBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(1, IrregularFormsDatabase().SetFolder(
                     qEnvironmentVariable("VELL_DICT").toStdString() + "/sys"));
    // The user's own dictionary, written as the setup page writes it.
    theSettings.dict_list = {{QStringLiteral("기본어 사전"), kDictBase},
                             {Work() + QStringLiteral("/mywords"), kDictWritable},
                             {QString(), kDictEnd}};
    Start();
  }
  void TearDown() override { Stop(); }

  // Both programs: the server (started by its bus name) and the workbench's
  // view over a session of it, with the dictionary list sent.
  void Start() {
    ASSERT_NO_FATAL_FAILURE(bus_test::OpenSession(messages_.boxes, &transrv_));
    ASSERT_TRUE(theSettings.ApplyDictSettings(false, 0));
    ASSERT_TRUE(theSettings.has_writable_dict);
    view_ = bus_test::OpenView(doc_, *transrv_, 400);
    ASSERT_GT(view_->text_pane()->LoadText(kSentence, 0), 0);
    messages_.boxes.clear();  // the question that creates the dictionary
  }
  void Stop() {
    view_.reset();
    theSettings.set_server(nullptr);
    transrv_.reset();
  }
  // Ends both programs (the server by SIGTERM, as a desktop's log-out does)
  // and starts them again.
  void Restart() {
    QDBusReply<uint> pid =
        bus_test::Bus()->servicePid(QLatin1String(bus_test::kServerService));
    ASSERT_TRUE(pid.isValid());
    Stop();
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
    ASSERT_TRUE(WaitFor([] { return !Owned(bus_test::kServerService); }, 30000));
    Start();
  }

  QString Translate() {
    view_->text_pane()->MoveCaretTo(1, 0, 0);
    view_->OnCommand(kCommandTranslateSentence);
    EXPECT_TRUE(WaitFor([this] { return !view_->run().running(); }, kRunMs));
    return QString::fromStdString(text_encoding::Utf8(
        editor_fixtures::SideText(view_->text_pane()->store(), 1, 1)));
  }
  // The word's lines in the user dictionary (UTF-8), empty when it has none.
  QString Stored(const char* word) {
    std::string answer(4096, '\0');
    int32_t size = static_cast<int32_t>(answer.size());
    if (transrv_->GetDict(word, &size, answer.data()) < 0) return QString();
    return QString::fromStdString(text_encoding::Utf8(answer.c_str()));
  }
  QString Referred(const QString& word) {
    view_->ShowDicReferDlg(word);
    return view_->dictionary_reference()->result_window()->toPlainText();
  }

  MessageRecorder messages_;
  std::unique_ptr<Transrv> transrv_;
  CVellDoc doc_;
  std::unique_ptr<CVellView> view_;
};

TEST_F(UserDictBusTest, ARegisteredVerbIsTranslatedEditedDeletedAndKeptAcrossRestarts) {
  // The unknown-word search offers the verb the engine does not know.
  QString unknown;
  WhenShown<CUnregSearchDlg>(view_.get(), [&](CUnregSearchDlg* d) {
    unknown = d->word_field()->text();
    d->reject();
  });
  view_->OnCommand(kCommandSearchUnknownWords);
  EXPECT_EQ(QStringLiteral("frobnicated"), unknown);
  EXPECT_FALSE(Translate().contains(QStringLiteral("조작")));

  // Registered in the dialog: the word typed, verb chosen, the forms the
  // dialog proposes kept, the Korean typed.
  WhenShown<CDicRegistDlg>(view_.get(), [](CDicRegistDlg* d) {
    d->pos_list()->setCurrentIndex(regist::kVerb);
    d->word_field()->setText(QStringLiteral("frobnicate"));
    emit d->word_field()->editingFinished();
    Type(d->translation_field(), QStringLiteral("조작하다"));
    EXPECT_EQ(QStringLiteral("frobnicated"), d->form_field(0)->text());
    EXPECT_EQ(QStringLiteral("frobnicating"), d->form_field(3)->text());
    const QString picture = qEnvironmentVariable("VELL_SCREENSHOT");
    if (!picture.isEmpty()) EXPECT_TRUE(d->grab().save(picture));
    QTest::mouseClick(d->register_button(), Qt::LeftButton);
  });
  view_->RegisterWord(QString());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(QStringLiteral("그들은 데이터를 조작했다."), Translate());
  EXPECT_TRUE(
      Referred(QStringLiteral("frobnicate")).contains(QStringLiteral("조작하다")));

  // The entry editor changes its Korean; the next translation follows, and
  // so does the translation after a restart of both programs.
  WhenShown<CDicRegistDlg>(view_.get(), [](CDicRegistDlg* d) {
    WhenShown<CDicEntryEditor>(d, [](CDicEntryEditor* e) {
      QString lines = e->entry_window()->toPlainText();
      EXPECT_TRUE(lines.contains(QStringLiteral("조작하다"))) << lines.toStdString();
      lines.replace(QStringLiteral("조작하다"), QStringLiteral("처리하다"));
      e->entry_window()->setPlainText(lines);
      QTest::mouseClick(e->ok_button(), Qt::LeftButton);
    });
    QTest::mouseClick(d->edit_button(), Qt::LeftButton);
  });
  view_->RegisterWord(QStringLiteral("frobnicate"));
  EXPECT_EQ(QStringLiteral("그들은 데이터를 처리했다."), Translate());
  Restart();
  EXPECT_EQ(QStringLiteral("그들은 데이터를 처리했다."), Translate());
  const QString shown = Referred(QStringLiteral("frobnicate"));
  EXPECT_TRUE(shown.contains(QStringLiteral("처리하다"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("조작하다"))) << shown.toStdString();

  // Deleted from the registration dialog: gone now and after a restart.
  WhenShown<CDicRegistDlg>(view_.get(), [](CDicRegistDlg* d) {
    QTest::mouseClick(d->delete_button(), Qt::LeftButton);
    d->reject();
  });
  view_->RegisterWord(QStringLiteral("frobnicate"));
  ASSERT_EQ(2, messages_.boxes.size()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(QStringLiteral("i 단어 frobnicate 를 사용자 사전에서 삭제했습니다."),
            messages_.boxes[1]);
  EXPECT_TRUE(Stored("frobnicate").isEmpty());
  EXPECT_FALSE(Translate().contains(QStringLiteral("처리")));
  Restart();
  EXPECT_TRUE(Stored("frobnicate").isEmpty());
  EXPECT_FALSE(Translate().contains(QStringLiteral("처리")));
}

// A user without a dictionary of their own: 사전 등록 offers the setup
// sheet, whose open button takes the name of a new dictionary; the server
// makes it, the word goes into it and the next translation uses it.
TEST_F(UserDictBusTest, ADictionaryMadeOnTheSetupSheetTakesTheWord) {
  theSettings.dict_list = {{QStringLiteral("기본어 사전"), kDictBase},
                           {QString(), kDictEnd}};
  ASSERT_TRUE(theSettings.ApplyDictSettings(false, 0));
  ASSERT_FALSE(theSettings.has_writable_dict);
  const QString made = Work() + QStringLiteral("/made-here.udc");
  QFile::remove(made);
  messages_.boxes.clear();

  // The program's answer to the posted setup command.
  QObject::connect(view_.get(), &CVellView::commandPosted, view_.get(), [this](int c) {
    if (c == kCommandSetup) ApplySetupSheet(view_.get());
  });
  bool opened = false;
  bool named = false;
  bool accepted = false;
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (named) return;
      named = true;
      // Typed into the name field, as a user does: selectFile() leaves the
      // field alone while it has the focus.
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(nullptr, name);
      name->setText(Work() + QStringLiteral("/made-here"));
      QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
    } else if (auto* sheet = qobject_cast<CSetupSheet*>(modal)) {
      if (!opened) {
        opened = true;
        EXPECT_EQ(setup::kDictPage, sheet->current_page());
        auto* open = sheet->findChild<QPushButton*>(QStringLiteral("c1005"));
        ASSERT_NE(nullptr, open);
        QTimer::singleShot(0, open, [open] { open->click(); });
      } else if (named && !accepted) {
        accepted = true;
        QTimer::singleShot(0, sheet, [sheet] { sheet->ok_button()->click(); });
      }
    }
  });
  driver.start();
  view_->RegisterWord(QString());  // no dictionary: "yes" to the setup
  driver.stop();
  ASSERT_TRUE(accepted) << messages_.boxes.join("\n").toStdString();
  EXPECT_TRUE(theSettings.has_writable_dict);
  EXPECT_TRUE(QFile::exists(made)) << "the server made the dictionary";
  EXPECT_EQ(made, theSettings.dict_list.value(0).path);

  WhenShown<CDicRegistDlg>(view_.get(), [](CDicRegistDlg* d) {
    d->pos_list()->setCurrentIndex(regist::kVerb);
    d->word_field()->setText(QStringLiteral("frobnicate"));
    emit d->word_field()->editingFinished();
    Type(d->translation_field(), QStringLiteral("조작하다"));
    QTest::mouseClick(d->register_button(), Qt::LeftButton);
  });
  messages_.boxes.clear();
  view_->RegisterWord(QString());
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join("\n").toStdString();
  EXPECT_EQ(QStringLiteral("그들은 데이터를 조작했다."), Translate());
}

TEST_F(UserDictBusTest, BadEntriesAreRefusedAndNothingIsWritten) {
  struct Bad {
    const char* translation;
    const char* past;
  };
  const Bad kBad[] = {
      {"", "frobbed"},                      // empty Korean
      {"조작하다", "frob bed"},             // a form with a blank
      {"조작하다\xE2\x80\x94", "frobbed"},  // a dash CP949 lacks
  };
  for (const Bad& bad : kBad) {
    messages_.boxes.clear();
    WhenShown<CDicRegistDlg>(view_.get(), [&](CDicRegistDlg* d) {
      d->pos_list()->setCurrentIndex(regist::kVerb);
      d->translation_field()->setText(QString::fromUtf8(bad.translation));
      d->form_field(0)->setText(QString::fromUtf8(bad.past));
      QTest::mouseClick(d->register_button(), Qt::LeftButton);
      EXPECT_TRUE(d->isVisible()) << bad.past;
      d->reject();
    });
    view_->RegisterWord(QStringLiteral("frob"));
    EXPECT_EQ(1, messages_.boxes.size()) << bad.past;
    EXPECT_TRUE(Stored("frob").isEmpty()) << bad.past;
  }
  // A word of 61 characters is cut to 60 before the dialog opens.
  messages_.boxes.clear();
  WhenShown<CDicRegistDlg>(view_.get(), [](CDicRegistDlg* d) {
    EXPECT_EQ(60, d->word_field()->text().size());
    d->reject();
  });
  view_->RegisterWord(QString(61, QLatin1Char('f')));
  EXPECT_EQ(QStringList{QStringLiteral("i 60문자 이상은 버려집니다.")}, messages_.boxes);
  EXPECT_TRUE(Stored(std::string(61, 'f').c_str()).isEmpty());
}

// The unknown-word search: a misspelt word is offered, replaced in the text
// as the user corrects it, and the search goes on to the end.
TEST_F(UserDictBusTest, AnUnknownWordIsCorrectedInTheTextAndTheSearchGoesOn) {
  ASSERT_GT(view_->text_pane()->LoadText("The cat sleeeps. The dog barks.", 0), 0);
  view_->text_pane()->MoveCaretTo(1, 0, 0);
  QStringList offered;
  WhenShown<CUnregSearchDlg>(view_.get(), [&](CUnregSearchDlg* d) {
    offered << d->word_field()->text();
    d->word_field()->setText(QStringLiteral("sleeps"));
    QTest::mouseClick(d->replace_button(), Qt::LeftButton);
  });
  view_->OnCommand(kCommandSearchUnknownWords);
  EXPECT_EQ(QStringList{QStringLiteral("sleeeps")}, offered);
  EXPECT_EQ(QStringList{QStringLiteral("i 마지막까지 미등록어 검색을 했습니다.")},
            messages_.boxes);
  EXPECT_EQ("The cat sleeps.", text_encoding::Utf8(editor_fixtures::SideText(
                                   view_->text_pane()->store(), 1, 0)));
}

}  // namespace

int main(int argc, char** argv) {
  return bus_test::RunBusTests<QApplication>(argc, argv);
}
