// Page setup (57606): the paper, orientation and margins chosen in Qt's page
// setup dialog are kept in the settings' PRINT section and every print
// starts from them; the PDF written has the stored paper.

#include "client/app/print/page_setup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "client/app/print/print_commands.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/core/tests/message_recorder.h"
#include "platform/text_encoding.h"

namespace {

// The fixture points the app's settings at a fresh user.ini in a temporary folder, so each test
// starts with no stored page layout. TearDown clears that pointer before store_ is destroyed, so
// nothing is left reading a deleted store.
class PageSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<SettingsStore>(dir_.filePath(QStringLiteral("user.ini")),
                                             QString());
    SetAppSettingsStore(store_.get());
    // The two sentences counted here are the ones PrintedPageSize prints as sentences 1 through 2.
    ASSERT_EQ(2, view_.text_pane()->LoadText("The cat sleeps. The dog runs.", 0));
  }
  void TearDown() override { SetAppSettingsStore(nullptr); }

  // The first page's size in points, as pdfinfo reads the PDF printed now.
  QSizeF PrintedPageSize() {
    const QString pdf = dir_.filePath(QStringLiteral("doc.pdf"));
    PrintRequest request;
    // Mode 0 prints one side only, which is enough here because only the page size is checked, not
    // the text.
    request.mode = 0;
    request.first = 1;
    request.last = 2;
    EXPECT_EQ(0, PrintDocumentToPdf(*view_.text_pane(), request, pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.waitForFinished(60000));
    const QRegularExpression size(
        QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto match = size.match(QString::fromUtf8(info.readAllStandardOutput()));
    EXPECT_TRUE(match.hasMatch());
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
  }

  MessageRecorder messages_;
  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  CVellDoc doc_;
  CVellView view_{doc_};
};

TEST_F(PageSetupTest, TheStoredPaperIsWhatEveryPrintStartsFrom) {
  // Nothing stored: the printer's own paper, upright.
  EXPECT_FALSE(LoadPageLayout().isValid());
  // With no PAPER stored, the layout is invalid and the printer keeps its own paper. The only
  // thing checked is that the page is upright, taller than it is wide.
  const QSizeF plain = PrintedPageSize();
  EXPECT_GT(plain.height(), plain.width());

  const QPageLayout chosen(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                           QMarginsF(15, 20, 15, 20), QPageLayout::Millimeter);
  // The three keys read back below are the whole stored form. Orientation is stored as an int, 1
  // for landscape. The margins are in millimetres with one decimal, in the QMarginsF order: left,
  // top, right, bottom.
  SavePageLayout(chosen);
  EXPECT_EQ(QStringLiteral("A5"), store_->ReadString("PRINT", "PAPER", QString()));
  EXPECT_EQ(1, store_->ReadInt("PRINT", "ORIENT", -1));
  EXPECT_EQ(QStringLiteral("15.0,20.0,15.0,20.0"),
            store_->ReadString("PRINT", "PAGEMARGINS", QString()));
  const QPageLayout loaded = LoadPageLayout();
  ASSERT_TRUE(loaded.isValid());
  EXPECT_EQ(QPageSize::A5, loaded.pageSize().id());
  EXPECT_EQ(QPageLayout::Landscape, loaded.orientation());
  EXPECT_EQ(QMarginsF(15, 20, 15, 20), loaded.margins(QPageLayout::Millimeter));

  // A5 across: 595 x 420 points.
  const QSizeF printed = PrintedPageSize();
  // A5 is 148 x 210 mm, which is 419.5 x 595.3 points. Landscape puts the long side across. The
  // 1-point tolerance absorbs pdfinfo's rounding.
  EXPECT_NEAR(595.3, printed.width(), 1.0);
  EXPECT_NEAR(419.5, printed.height(), 1.0);
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

TEST_F(PageSetupTest, AStoredTextThatIsNoPaperIsIgnored) {
  // "Napkin" is not a paper key, so the whole layout is invalid. "Letter" is valid, and margins
  // that cannot be parsed do not spoil it. With no ORIENT key in this fresh store, the orientation
  // falls back to portrait.
  store_->WriteString("PRINT", "PAPER", "Napkin");
  EXPECT_FALSE(LoadPageLayout().isValid());
  store_->WriteString("PRINT", "PAPER", "Letter");
  store_->WriteString("PRINT", "PAGEMARGINS", "a,b,c");
  const QPageLayout layout = LoadPageLayout();
  ASSERT_TRUE(layout.isValid());
  EXPECT_EQ(QPageSize::Letter, layout.pageSize().id());
  EXPECT_EQ(QPageLayout::Portrait, layout.orientation());
}

// The dialog opens on the stored paper, and OK keeps what it shows.
TEST_F(PageSetupTest, TheDialogShowsTheStoredPaperAndOkKeepsIt) {
  SavePageLayout(QPageLayout(QPageSize(QPageSize::B5), QPageLayout::Landscape,
                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  bool seen = false;
  // OnFilePrintSetup runs the dialog modally and blocks, so this timer polls every 10 ms for it.
  // The timer stops on first sight so the checks and accept run once.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    answer.stop();
    seen = true;
    EXPECT_EQ(QPageSize::B5, dialog->printer()->pageLayout().pageSize().id());
    dialog->accept();
  });
  answer.start();
  // With a null parent the dialog has no owner window, and accepting it makes the call return
  // true.
  ASSERT_TRUE(OnFilePrintSetup(nullptr));
  EXPECT_TRUE(seen);
  // Reading the layout back after OK shows that what the dialog opened on, the stored B5
  // landscape, was written again.
  const QPageLayout kept = LoadPageLayout();
  EXPECT_EQ(QPageSize::B5, kept.pageSize().id()) << kept.pageSize().key().toStdString();
  EXPECT_EQ(QPageLayout::Landscape, kept.orientation());
}

}  // namespace
