// The batch translation of files against the real vellsrv on a private
// session bus: twenty text files come back in Korean, each output whole; a
// stop in the middle of the batch leaves the files done whole and no output
// at all of the file it stopped or of those after it.
//
// Run by run_vorn_bus_test.sh inside dbus-run-session
// (client/app/integration/bus_test_support.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "client/app/app_commands.h"
#include "client/app/batch/batch_dialogs.h"
#include "client/app/batch/batch_translation.h"
#include "client/app/integration/bus_test_support.h"
#include "client/app/integration/workbench_session.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/server_binding.h"
#include "client/core/tests/message_recorder.h"
#include "client/core/transrv.h"

namespace {

using bus_test::Hangul;
using bus_test::kSentenceCount;
using bus_test::kSentences;
using bus_test::Work;

constexpr int kFiles = 20;
constexpr int kStopIn = 8;  // the file whose run the stop interrupts

constexpr int kPerFile = 3;

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class BatchBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(bus_test::OpenSession(messages_.boxes, &transrv_));
    view_ = bus_test::OpenView(doc_, *transrv_, 500);
    // Twenty files of three sentences, each sentence a paragraph.
    ASSERT_TRUE(QDir().mkpath(In()));
    for (int f = 0; f < kFiles; ++f) {
      QByteArray body;
      for (int s = 0; s < kPerFile; ++s)
        body += QByteArray(kSentences[(f + s) % kSentenceCount]) + "\n\n";
      QFile file(In() + QStringLiteral("/f%1.txt").arg(f, 2, 10, QLatin1Char('0')));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(body);
      files_ << file.fileName();
    }
  }
  void TearDown() override {
    view_.reset();
    theSettings.set_server(nullptr);
  }
  static QString In() { return Work() + "/batch-in"; }
  static QString Out(const QString& name) { return Work() + "/" + name; }
  static QString Name(int f, const char* suffix) {
    return QStringLiteral("f%1%2")
        .arg(f, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(suffix));
  }
  // The outputs of file |f| in |folder| are whole: every sentence in Korean
  // in the text, every pair in the bilingual file.
  static void ExpectWhole(const QString& folder, int f) {
    const QString korean = ReadAll(folder + "/" + Name(f, "_k.txt"));
    int lines = 0;
    for (const QString& line : korean.split('\n'))
      if (Hangul(line) >= 2) ++lines;
    EXPECT_EQ(kPerFile, lines) << f << ":\n" << korean.toStdString();
    EXPECT_FALSE(korean.contains(QStringLiteral("cat"))) << f;
    const QString bilingual = ReadAll(folder + "/" + Name(f, ".out"));
    EXPECT_EQ(kPerFile, bilingual.count(QStringLiteral("--\n"))) << f;
    for (int s = 0; s < kPerFile; ++s)
      EXPECT_TRUE(
          bilingual.contains(QString::fromLatin1(kSentences[(f + s) % kSentenceCount])))
          << f << ": " << s;
  }

  MessageRecorder messages_;
  std::unique_ptr<Transrv> transrv_;
  CVellDoc doc_;
  std::unique_ptr<CVellView> view_;
  QStringList files_;
};

TEST_F(BatchBusTest, TwentyFilesComeBackInKoreanEachOutputWhole) {
  const QString out = Out("batch-all");
  ASSERT_TRUE(QDir().mkpath(out));
  BatchTranslation batch(*view_);
  ASSERT_TRUE(batch.Run(files_, out, batch::kFormTranslation | batch::kFormBilingual));
  ASSERT_EQ(kFiles, batch.results().size());
  for (const auto& result : batch.results())
    EXPECT_EQ(BatchTranslation::kWritten, result.second) << result.first.toStdString();
  EXPECT_EQ(2 * kFiles, static_cast<int>(QDir(out).entryList(QDir::Files).size()));
  for (int f = 0; f < kFiles; ++f) ExpectWhole(out, f);
  EXPECT_EQ(1, messages_.boxes.size()) << messages_.boxes.join("\n").toStdString();
}

TEST_F(BatchBusTest, AStopInTheMiddleLeavesFinishedFilesWholeAndTheRestAbsent) {
  const QString out = Out("batch-stopped");
  ASSERT_TRUE(QDir().mkpath(out));
  BatchTranslation batch(*view_);
  int started = 0;
  QObject::connect(&batch, &BatchTranslation::fileStarted, [&] {
    if (++started != kStopIn) return;
    // While the file's first sentence is with the server.
    QTimer::singleShot(0, &batch,
                       [&] { batch.progress_dialog()->stop_all_button()->click(); });
  });
  ASSERT_TRUE(batch.Run(files_, out, batch::kFormTranslation | batch::kFormBilingual));
  ASSERT_EQ(kStopIn, batch.results().size());
  for (int f = 0; f < kStopIn - 1; ++f) {
    EXPECT_EQ(BatchTranslation::kWritten, batch.results()[f].second) << f;
    ExpectWhole(out, f);
  }
  EXPECT_EQ(BatchTranslation::kStoppedAll, batch.results().last().second);
  // Nothing else in the folder: no output of the stopped file or of those
  // after it, and no temporary file left behind.
  QStringList expected;
  for (int f = 0; f < kStopIn - 1; ++f) expected << Name(f, ".out") << Name(f, "_k.txt");
  expected.sort();
  QStringList there = QDir(out).entryList(QDir::Files | QDir::Hidden);
  there.sort();
  EXPECT_EQ(expected, there);
  // The server is free again for the next batch.
  BatchTranslation again(*view_);
  ASSERT_TRUE(again.Run({files_.last()}, out, batch::kFormTranslation));
  EXPECT_EQ(BatchTranslation::kWritten, again.results().value(0).second);
  EXPECT_GE(Hangul(ReadAll(out + "/" + Name(kFiles - 1, "_k.txt"))), 4);
}

// The user's document, translated in part and not saved, is back after a
// batch as it was: its name, its Korean, its unsaved state; and the batch's
// files never reach the recent-file list.
TEST_F(BatchBusTest, TheUsersDocumentIsBackAfterTheBatchWithItsChanges) {
  const QString mine = Work() + "/mine.txt";
  {
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kSentences[1]) + "\n\n" + kSentences[2] + "\n\n");
  }
  ASSERT_TRUE(doc_.OnOpenDocument(mine, 0));
  CTextPane& pane = *view_->text_pane();
  pane.MoveCaretTo(1, 0, 0);
  view_->OnCommand(kCommandTranslateSentence);
  ASSERT_TRUE(bus_test::WaitFor([this] { return !view_->run().running(); }, 120000));
  const std::string korean = pane.GetSentenceText(1, 1);
  ASSERT_FALSE(korean.empty());
  ASSERT_TRUE(doc_.modified());
  const QString title = doc_.Title();

  QStringList recorded;
  QObject::connect(&doc_, &CVellDoc::fileOpened,
                   [&](const QString& path) { recorded << path; });
  const QString out = Out("batch-mine");
  ASSERT_TRUE(QDir().mkpath(out));
  messages_.answers = {MessageAnswer::kNo};  // not saved first
  BatchTranslation batch(*view_);
  ASSERT_TRUE(batch.Run(files_.mid(0, 2), out, batch::kFormTranslation));
  EXPECT_EQ(BatchTranslation::kWritten, batch.results().value(1).second);
  EXPECT_TRUE(recorded.isEmpty()) << recorded.join(' ').toStdString();

  EXPECT_EQ(title.toStdString(), doc_.Title().toStdString());
  EXPECT_EQ("mine.edp", doc_.Title().toStdString());
  EXPECT_TRUE(doc_.modified());
  EXPECT_EQ(mine.toStdString(), doc_.read_from().toStdString());
  ASSERT_EQ(2u, pane.store().GetSentenceCount());
  EXPECT_EQ(korean, pane.GetSentenceText(1, 1));
  EXPECT_EQ(kSentences[2], pane.GetSentenceText(2, 0));
  EXPECT_TRUE(pane.GetSentenceText(2, 1).empty());
}

}  // namespace

int main(int argc, char** argv) {
  return bus_test::RunBusTests<QApplication>(argc, argv);
}
