// Bytes that are not CP949 through every command of the workbench that takes
// text from outside: a caller's word (TranDict), a text file a person opens
// and then finds in, the server's answers shown in the reference window, the
// entry editor and the lists of choices.  Each shows what it can, a mark
// (U+FFFD) for each byte that is not CP949, and never ends the program.
// client/app/automation/integration/outside_text_bus_test.cc sends the same
// bytes to the real programs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>

#include "client/app/app_commands.h"
#include "client/app/main_frame.h"
#include "client/app/tests/frame_fixture.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/app/word_commands.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dic_entry_editor.h"
#include "client/dictionary/dialogs/dic_refer_dlg.h"
#include "client/dictionary/dialogs/separate_trans_dlg.h"
#include "client/editor/widget/find_dialog.h"
#include "client/editor/widget/nedit.h"

namespace {

const QString kMark = QString(QChar(0xFFFD));

class OutsideTextTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    transrv_ = std::make_unique<Transrv>(server_);
    ASSERT_EQ(0, transrv_->Init(QByteArray(), 1000));
    theSettings.set_server(transrv_.get());
  }
  CVellView& view() { return *frame_->view(); }

  MessageRecorder messages_;
  FakeTranslationServer server_;
  std::unique_ptr<Transrv> transrv_;
};

TEST_F(OutsideTextTest, BytesThatAreNotCp949AreShownMarkedThroughEveryCommand) {
  struct Case {
    const char* what;
    std::function<QString()> shown;
    QString want;
  };
  const Case cases[] = {
      {"a caller's word (TranDict)",
       [&] {
         SetDictionaryRequestText(QByteArray("pen\x80"));
         view().OnCommand(kCommandDictionaryLookUp);
         return view().dictionary_reference()->word_field()->currentText();
       },
       "pen" + kMark},
      {"a Windows-1252 file with a euro sign, all selected, then find",
       [&] {
         const QString path = dir_.filePath("prices.txt");
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly)) return QString("(not written)");
         file.write("It costs \x80 5 at the caf\xE9.\n");
         file.close();
         if (!view().OpenDocumentFile(path, kFileKindByExtension))
           return QString("(not open)");
         view().OnCommand(kCommandSelectAll);
         view().OnCommand(kCommandFind);
         CFindDialog* find = view().text_pane()->findDialog();
         return find != nullptr ? find->findField()->text() : QString("(no dialog)");
       },
       // A text file goes through vorn's sentence splitter, which reads a
       // byte that opens no CP949 character as a blank.
       "It costs 5 at the caf ."},
      {"the server's answer in the reference window",
       [&] {
         server_.text = QByteArray("pen \x80\xFF noun") + '\0';
         view().OnCommand(kCommandDictionaryLookUp);
         view().dictionary_reference()->LookUpWord("pen");
         return view().dictionary_reference()->result_window()->toPlainText();
       },
       "pen " + kMark + kMark + " noun"},
      {"the server's answer in the entry editor",
       [&] {
         server_.text = QByteArray("pen(n):\x80") + '\0';
         CDicEntryEditor editor(transrv_.get(), "pen", QString(), nullptr);
         return editor.entry_window()->toPlainText();
       },
       "pen(n):" + kMark},
      {"the server's list of equivalents",
       [&] {
         const char list[] = "\xB0\xA1\0pen\x80\0";
         return word_commands::SplitTexts(list, sizeof list - 1).join('|');
       },
       QString::fromUtf8("가|pen") + kMark},
      {"the server's candidates of a split translation",
       [&] {
         CSeparateTransDlg dialog(QByteArray("one\x80\0two\0", 9), 2, &view().font());
         if (!dialog.Prepare()) return QString("(not prepared)");
         return dialog.list()->item(0)->text() + "|" + dialog.list()->item(1)->text();
       },
       "one" + kMark + "|two"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.shown()) << c.what;
}

}  // namespace
