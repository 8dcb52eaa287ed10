// The batch translation of files over a server in memory whose queued
// translations complete from the event loop: the files in byte order, the
// outputs of each form, no output written over another or over a file that
// was there without asking, and the file chooser's refusals.

#include "client/app/batch/batch_translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "client/app/app_commands.h"
#include "client/app/batch/batch_dialogs.h"
#include "client/app/main_frame.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/fake_translation_server.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"
#include "platform/text_encoding.h"

namespace {

// Each queued translation completes on the next turn of the event loop as
// "번역[source]".
class QueuedServer : public FakeTranslationServer {
 public:
  std::function<void()> complete;
  QByteArray last;
  Status TranslateSimple(int32_t id, int32_t unit_type, const QByteArray& text,
                         int32_t* size, int32_t out_capacity, QByteArray* segments,
                         int32_t command_id, QByteArray* out) override {
    if (command_id == 0)
      return FakeTranslationServer::TranslateSimple(id, unit_type, text, size,
                                                    out_capacity, segments, 0, out);
    last = text;
    QTimer::singleShot(0, &alive_, [this] { complete(); });
    *out = QByteArray(out_capacity, '\0');
    return 0;
  }
  Status GetTranData(int32_t, int32_t* size, int32_t out_capacity,
                     QByteArray* out) override {
    const QByteArray t =
        QByteArray::fromStdString(text_encoding::Cp949("번역[")) + last + "]" + '\0';
    *size = static_cast<int32_t>(t.size());
    *out = t.size() <= out_capacity ? t : QByteArray();
    return 0;
  }

 private:
  // The context of the completions posted to the event loop: one still
  // pending when the server goes (a test that ends with a stop on its way)
  // goes with it instead of running on a server that is gone.
  QObject alive_;
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class BatchTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(in_.isValid() && out_.isValid());
    ASSERT_EQ(0, transrv_.Init("", 30000));
    server_.complete = [this] { transrv_.OnCompletion(kMainWindowNumber, 32788); };
    theSettings.set_server(&transrv_);
    view_ = std::make_unique<CVellView>(doc_);
    view_->SetServer(&transrv_);
    QObject::connect(&transrv_, &Transrv::completed, view_.get(),
                     [this](int, int command) { view_->OnCommand(command); });
  }
  void TearDown() override {
    view_.reset();
    theSettings.set_server(nullptr);
  }
  QString In(const char* name) { return in_.filePath(QString::fromUtf8(name)); }
  QString Out(const char* name) { return out_.filePath(QString::fromUtf8(name)); }
  QStringList OutputFiles() {
    return QDir(out_.path()).entryList(QDir::Files, QDir::Name);
  }

  MessageRecorder messages_;
  QTemporaryDir in_;
  QTemporaryDir out_;
  QueuedServer server_;
  Transrv transrv_{server_};
  CVellDoc doc_;
  std::unique_ptr<CVellView> view_;
};

TEST_F(BatchTranslationTest, EachFileIsTranslatedAndWrittenInEveryFormChosen) {
  WriteAll(In("b.txt"), "Birds sing.\n");
  WriteAll(In("a.txt"), "Dogs bark. Cats sleep.\n");
  WriteAll(In("c.html"), "<html><body><p>It rains.</p></body></html>\n");
  BatchTranslation batch(*view_);
  QStringList started;
  QObject::connect(&batch, &BatchTranslation::fileStarted,
                   [&](const QString& file) { started << QFileInfo(file).fileName(); });
  ASSERT_TRUE(
      batch.Run({In("c.html"), In("b.txt"), In("a.txt")}, out_.path(),
                batch::kFormTranslation | batch::kFormBilingual | batch::kFormDocument));
  EXPECT_EQ((QStringList{"a.txt", "b.txt", "c.html"}), started);
  // The end: the document emptied, the batch's message, the commands free.
  EXPECT_TRUE(view_->text_pane()->IsEmpty());
  EXPECT_TRUE(doc_.path().isEmpty());
  EXPECT_EQ(QStringList{QString::fromUtf8("i 일괄 번역을 종료했습니다.")},
            messages_.boxes);
  EXPECT_TRUE(view_->CanStartCommand());
  EXPECT_TRUE(messages_.status.contains(QString::fromUtf8("    b.txt을 번역중")));

  EXPECT_EQ((QStringList{"a.edp", "a.out", "a_k.txt", "b.edp", "b.out", "b_k.txt",
                         "c.edp", "c.out", "c_k.html"}),
            OutputFiles());
  const QString korean = QString::fromUtf8(ReadAll(Out("a_k.txt")));
  EXPECT_TRUE(korean.startsWith(QString::fromUtf8("번역[Dogs bark.] 번역[Cats sleep.]")))
      << korean.toStdString();
  EXPECT_FALSE(korean.contains(QStringLiteral("Birds")));
  EXPECT_TRUE(QString::fromUtf8(ReadAll(Out("b.out")))
                  .contains(QString::fromUtf8("Birds sing.\n번역[Birds sing.]")));
  // The page keeps its markup around the translation.
  const QString page = QString::fromUtf8(ReadAll(Out("c_k.html")));
  EXPECT_TRUE(page.contains(QString::fromUtf8("번역[It rains.]"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("<p>"))) << page.toStdString();
  // The translation document reopens with both sides.
  CVellDoc reopened;
  CVellView view(reopened);
  ASSERT_TRUE(view.OpenDocumentFile(Out("a.edp"), kFileKindByExtension));
  EXPECT_EQ(2u, view.text_pane()->store().GetSentenceCount());
  for (const auto& result : batch.results())
    EXPECT_EQ(BatchTranslation::kWritten, result.second);
}

TEST_F(BatchTranslationTest, OutputsNeverWriteOverOneAnotherNorOverAFileWithoutAsking) {
  WriteAll(In("a.txt"), "Dogs bark.\n");
  WriteAll(In("a.html"), "<html><body><p>It rains.</p></body></html>\n");
  WriteAll(Out("a.out"), "theirs\n");
  // No: the file that was there stays, the outputs take free names.
  messages_.answers = {MessageAnswer::kNo};
  BatchTranslation batch(*view_);
  ASSERT_TRUE(batch.Run({In("a.txt"), In("a.html")}, out_.path(), batch::kFormBilingual));
  ASSERT_GE(messages_.boxes.size(), 1);
  EXPECT_TRUE(messages_.boxes[0].contains(QStringLiteral("a.out")))
      << messages_.boxes[0].toStdString();
  EXPECT_EQ(QByteArray("theirs\n"), ReadAll(Out("a.out")));
  EXPECT_EQ((QStringList{"a(2).out", "a(3).out", "a.out"}), OutputFiles());
  EXPECT_TRUE(
      QString::fromUtf8(ReadAll(Out("a(2).out"))).contains(QStringLiteral("It rains.")));
  EXPECT_TRUE(
      QString::fromUtf8(ReadAll(Out("a(3).out"))).contains(QStringLiteral("Dogs bark.")));

  // Cancel: no batch at all.
  messages_.answers = {MessageAnswer::kCancel};
  EXPECT_FALSE(batch.Run({In("a.txt")}, out_.path(), batch::kFormBilingual));
  EXPECT_EQ(3, OutputFiles().size());

  // Yes: replaced.
  messages_.answers = {MessageAnswer::kYes};
  ASSERT_TRUE(batch.Run({In("a.txt")}, out_.path(), batch::kFormBilingual));
  EXPECT_TRUE(
      QString::fromUtf8(ReadAll(Out("a.out"))).contains(QStringLiteral("Dogs bark.")));
}

TEST_F(BatchTranslationTest, AFileThatCannotBeOpenedIsSkippedAndTheRestGoOn) {
  WriteAll(In("b.txt"), "Birds sing.\n");
  BatchTranslation batch(*view_);
  ASSERT_TRUE(
      batch.Run({In("a-missing.txt"), In("b.txt")}, QString(), batch::kFormBilingual));
  ASSERT_EQ(2, batch.results().size());
  EXPECT_EQ(BatchTranslation::kOpenFailed, batch.results()[0].second);
  EXPECT_EQ(BatchTranslation::kWritten, batch.results()[1].second);
  // No folder given: beside the input.
  EXPECT_TRUE(QFile::exists(In("b.out")));
}

TEST_F(BatchTranslationTest, AStopFromOutsideTheProgressWindowEndsTheBatchWithoutOutput) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    WriteAll(In(name), "Dogs bark. Cats sleep.\n");
  BatchTranslation batch(*view_);
  int started = 0;
  QString progress_title;
  QObject::connect(&batch, &BatchTranslation::fileStarted, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<CBatchTransDlg*>(w) != nullptr && w->isVisible())
        progress_title = w->windowTitle();
    // The run of the second file is stopped as the closing window stops it.
    if (++started == 2)
      QTimer::singleShot(0, view_.get(), [this] { view_->OnStopTranslation(); });
  });
  ASSERT_TRUE(batch.Run({In("a.txt"), In("b.txt"), In("c.txt")}, out_.path(),
                        batch::kFormBilingual));
  ASSERT_EQ(2, batch.results().size());
  EXPECT_EQ(BatchTranslation::kWritten, batch.results()[0].second);
  EXPECT_EQ(BatchTranslation::kStoppedAll, batch.results()[1].second);
  EXPECT_EQ(QStringList{"a.out"}, OutputFiles());
  // The progress window is named for the batch, not for a translation.
  EXPECT_EQ(QStringLiteral("일괄 번역"), progress_title);
}

TEST_F(BatchTranslationTest, AChangedDocumentIsSavedOrKeptBeforeTheBatchEmptiesIt) {
  WriteAll(In("b.txt"), "Birds sing.\n");
  view_->text_pane()->LoadText("Mine.", 0);
  doc_.SetModified(true);
  messages_.answers = {MessageAnswer::kCancel};
  BatchTranslation batch(*view_);
  EXPECT_FALSE(batch.Run({In("b.txt")}, out_.path(), batch::kFormBilingual));
  EXPECT_FALSE(view_->text_pane()->IsEmpty());
  EXPECT_TRUE(OutputFiles().isEmpty());
}

// The File menu carries the print, batch and text-file commands; none of
// them can start while a batch runs.
TEST(BatchMenuTest, TheFileCommandsAreOnTheMenuAndWaitForTheBatch) {
  CVellDoc doc;
  CMainFrame frame(doc, theSettings, false);
  const int commands[] = {kCommandInsertTextFile, kCommandSaveOutputFile,
                          kCommandBatchTranslate, kCommandPrint,
                          kCommandPrintDirect,    kCommandPrintPreview};
  for (int command : commands) {
    ASSERT_NE(nullptr, frame.action(command)) << command;
    EXPECT_TRUE(frame.action(command)->isEnabled()) << command;
  }
  EXPECT_EQ(QKeySequence(QKeySequence::Print), frame.action(kCommandPrint)->shortcut());
  frame.view()->set_batch_running(true);
  for (int command : commands)
    EXPECT_FALSE(frame.action(command)->isEnabled()) << command;
  EXPECT_FALSE(frame.action(kCommandTranslateToEnd)->isEnabled());
  frame.view()->set_batch_running(false);
  for (int command : commands) EXPECT_TRUE(frame.action(command)->isEnabled()) << command;
}

TEST(BatchFileDlgTest, OkRefusesNoFormAndMoreThan32Files) {
  MessageRecorder messages;
  EXPECT_EQ(0, batch::ChoiceError(32, batch::kFormDocument));
  EXPECT_EQ(batch::kTooManyFiles, batch::ChoiceError(33, batch::kFormDocument));
  EXPECT_EQ(batch::kNoForm, batch::ChoiceError(1, 0));
  QTemporaryDir dir;
  {
    CBatchFileDlg dialog;
    // The forms at first: only the translation document.
    EXPECT_EQ(batch::kFormDocument, dialog.forms());
    dialog.SetFiles({QStringLiteral("/x/a.txt")});
    dialog.check(CBatchFileDlg::kDocumentCheck)->setChecked(false);
    dialog.accept();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    ASSERT_EQ(1, messages.boxes.size());
    EXPECT_EQ(QString::fromUtf8("! 출력 형식을 지정해 주십시오."), messages.boxes[0]);
    dialog.check(CBatchFileDlg::kTranslationCheck)->setChecked(true);
    QStringList many;
    for (int i = 0; i < 33; ++i) many << QStringLiteral("/x/%1.txt").arg(i);
    dialog.SetFiles(many);
    dialog.accept();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_TRUE(messages.boxes.last().contains(QString::fromUtf8("32개")));
    dialog.SetFiles(many.mid(0, 32));
    dialog.SetOutputFolder(dir.path());
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(batch::kFormTranslation, dialog.forms());
  }
  // The output folder is remembered for the next batch.
  CBatchFileDlg next;
  EXPECT_EQ(dir.path(), next.output_folder());
}

}  // namespace
