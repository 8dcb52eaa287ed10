// A bilingual document printed to PDF, read back with poppler's tools: every
// page carries its lines, English and Hangul in a font that has them, with
// their word spaces, and "n/m쪽" at its foot; the preview shows the same
// pages.

#include "client/app/print/document_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "client/app/app_commands.h"
#include "client/app/print/print_commands.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/tests/message_recorder.h"
#include "client/editor/model/screen_layout.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kSentences = 300;

// A poppler tool's output for |arguments|; fails the test when it cannot run.
QString Poppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

int Hangul(const QString& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) {
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
  }));
}

class DocumentPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Sentence 7 is longer than a line: it wraps in both columns.
    std::string text;
    for (int n = 1; n <= kSentences; ++n) {
      std::string english = "Sentence " + std::to_string(n) + " is about the weather.";
      std::string korean = std::to_string(n) + "번째 문장은 날씨에 관한 것이다.";
      if (n == 7) {
        for (int i = 0; i < 6; ++i) {
          english += " It rained all day and the river rose over its banks.";
          korean += " 하루 종일 비가 내려서 강물이 둑 위로 넘쳤다.";
        }
      }
      text += "--\n" + english + "\n" + korean + "\n";
    }
    ASSERT_EQ(kSentences, pane().LoadBilingual(text_encoding::Cp949(text), 0, 0));
  }
  CTextPane& pane() { return *view_.text_pane(); }
  QString Pdf(const PrintRequest& request) {
    const QString path = dir_.filePath(QStringLiteral("doc%1.pdf").arg(request.mode));
    EXPECT_EQ(0, PrintDocumentToPdf(pane(), request, path));
    return path;
  }
  static int Pages(const QString& pdf) {
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(Poppler("pdfinfo", {pdf})).captured(1).toInt();
  }
  // The text of a page as a reader of the file gets it, each run of blanks
  // (the gap between the columns) made one.
  static QString PageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return Poppler("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"})
        .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
  }

  MessageRecorder messages_;
  QTemporaryDir dir_;
  CVellDoc doc_;
  CVellView view_{doc_};
};

TEST_F(DocumentPrintTest, BothSidesPrintToPdfWithNumbersHangulAndPageNumbers) {
  const QString pdf = Pdf(PrintRequest{2, 1, kSentences});
  // Left in the scratch folder for a person to look at.
  const QString kept = QStringLiteral(VELL_BINARY_DIR "/test-scratch/print-both.pdf");
  QFile::remove(kept);
  QFile::copy(pdf, kept);
  const int pages = Pages(pdf);
  ASSERT_GT(pages, 5);
  QString all;
  for (int page = 1; page <= pages; ++page) {
    const QString text = PageText(pdf, page);
    EXPECT_TRUE(text.contains(QString::fromUtf8("%1/%2쪽").arg(page).arg(pages)))
        << page << ":\n"
        << text.toStdString();
    EXPECT_GT(Hangul(text), 10) << page;
    // The date at the foot, in Korean.
    EXPECT_TRUE(
        text.contains(QDate::currentDate().toString(QStringLiteral("yyyy년 M월 d일"))))
        << page;
    all += text;
  }
  // Each sentence with its number, English and Korean on one line, every
  // word space kept: the file can be searched and copied from.
  EXPECT_FALSE(all.contains(QChar(1)));
  for (int n : {1, 7, 150, kSentences}) {
    const QRegularExpression line(
        QString::fromUtf8(
            "^ *%1 Sentence %1 is about the weather\\..* %1번째 문장은 날씨에 관한")
            .arg(n),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(all).hasMatch()) << n;
  }
  // Sentence 7 goes on over further lines, the last part of it included.
  EXPECT_TRUE(all.contains(QStringLiteral("over its banks.")));
  EXPECT_TRUE(all.contains(QString::fromUtf8("둑 위로 넘쳤다.")));
  // The text is drawn in a font that has Hangul, embedded in the file.
  const QString fonts = Poppler("pdffonts", {pdf});
  EXPECT_TRUE(fonts.contains(QStringLiteral("Nanum"), Qt::CaseInsensitive) ||
              fonts.contains(QStringLiteral("CJK"), Qt::CaseInsensitive))
      << fonts.toStdString();
  EXPECT_TRUE(messages_.boxes.isEmpty()) << messages_.boxes.join('\n').toStdString();
}

TEST(PrintFooterTimeTest, TheDateAndTimeAreKorean) {
  const QDateTime time(QDate(2026, 12, 15), QTime(15, 5));
  const QString text = PrintFooterTime(time);
  EXPECT_TRUE(text.startsWith(QStringLiteral("2026년 12월 15일  ")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("3:05"))) << text.toStdString();
}

TEST_F(DocumentPrintTest, OneSideFormsPrintThatSideOnlyAndARangeOnlyItsSentences) {
  const struct {
    int mode;
    bool english;
    bool korean;
  } cases[] = {{0, true, false}, {1, false, true}};
  for (const auto& c : cases) {
    const QString pdf = Pdf(PrintRequest{c.mode, 10, 20});
    const int pages = Pages(pdf);
    ASSERT_GE(pages, 1) << c.mode;
    QString all;
    for (int page = 1; page <= pages; ++page) all += PageText(pdf, page);
    EXPECT_EQ(c.english, all.contains(QStringLiteral("Sentence 10 is"))) << c.mode;
    EXPECT_EQ(c.english, all.contains(QStringLiteral("Sentence 20 is"))) << c.mode;
    EXPECT_EQ(c.korean, all.contains(QString::fromUtf8("10번째 문장은"))) << c.mode;
    EXPECT_EQ(c.korean, all.contains(QString::fromUtf8("20번째 문장은"))) << c.mode;
    EXPECT_FALSE(all.contains(QStringLiteral("Sentence 9 is"))) << c.mode;
    EXPECT_FALSE(all.contains(QStringLiteral("21번째"))) << c.mode;
  }
}

TEST_F(DocumentPrintTest, AMarginThatLeavesNoTextAreaIsRefusedWithItsMessage) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = dir_.filePath(QStringLiteral("none.pdf"));
  printer.setOutputFileName(path);
  DocumentPrint job(pane().store(), 0, pane().editFont());
  // A drawing area of 100 device pixels: less than the margins and the feet.
  EXPECT_EQ(40700, job.Begin(printer, QRect(0, 0, 100, 100), 2, 1, 3));
  EXPECT_FALSE(job.prepared());
  EXPECT_EQ(0, job.page_count());
}

TEST_F(DocumentPrintTest, TheSelectionProposesTheFormAndTheRange) {
  const struct {
    BlockRange selection;
    PrintRequest expected;
  } cases[] = {
      {BlockRange{}, {2, 1, kSentences}},                 // none: everything
      {BlockRange{1, 5, 1, 0, 5, 4, 0}, {0, 5, 5}},       // English only
      {BlockRange{2, 8, 1, 1, 9, 3, 1}, {1, 8, 9}},       // Korean only
      {BlockRange{0x10, 3, 0, 0, 12, 0, 1}, {2, 3, 12}},  // whole sentences
  };
  for (const auto& c : cases) {
    const PrintRequest got = DefaultPrintRequest(c.selection, kSentences);
    EXPECT_EQ(c.expected.mode, got.mode) << c.selection.kind;
    EXPECT_EQ(c.expected.first, got.first) << c.selection.kind;
    EXPECT_EQ(c.expected.last, got.last) << c.selection.kind;
  }
  CPrintOptionsDlg dialog(PrintRequest{1, 8, 9}, kSentences);
  EXPECT_TRUE(dialog.mode_button(1)->isChecked());
  EXPECT_EQ(CPrintSelectDlg::kRange, dialog.choice());
  PrintRequest chosen = dialog.Request(4);
  EXPECT_EQ(1, chosen.mode);
  EXPECT_EQ(8u, chosen.first);
  EXPECT_EQ(9u, chosen.last);
  dialog.button(CPrintSelectDlg::kCurrent)->setChecked(true);
  dialog.mode_button(2)->setChecked(true);
  chosen = dialog.Request(4);
  EXPECT_EQ(2, chosen.mode);
  EXPECT_EQ(4u, chosen.first);
  EXPECT_EQ(4u, chosen.last);
}

// A print shows its progress, page by page, and Esc in the progress window
// stops it: the half PDF file is not left behind.  Printed to the end, the
// progress reaches every page.
TEST_F(DocumentPrintTest, APrintShowsItsProgressAndStopsOnEsc) {
  view_.resize(800, 600);
  view_.show();
  CPrintProgressDlg::set_show_after_ms(0);
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "to the end");
    QStringList shown;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<CPrintProgressDlg*>(window);
        if (progress == nullptr || !progress->isVisible()) continue;
        if (shown.isEmpty() || shown.back() != progress->text())
          shown << progress->text();
        if (stop && shown.size() == 3) QTest::keyClick(progress, Qt::Key_Escape);
      }
    });
    driver.start(0);
    const QString path = dir_.filePath(QStringLiteral("progress.pdf"));
    const int status = PrintDocumentToPdf(pane(), PrintRequest{2, 1, kSentences}, path);
    driver.stop();
    ASSERT_GE(shown.size(), 3) << shown.join('|').toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8("0/"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8("쪽")));
    if (stop) {
      EXPECT_EQ(DocumentPrint::kStopped, status);
      EXPECT_FALSE(QFile::exists(path));
      EXPECT_LE(shown.size(), 4);
    } else {
      EXPECT_EQ(0, status);
      ASSERT_TRUE(QFile::exists(path));
      const int pages = Pages(path);
      EXPECT_GT(pages, 3);
      EXPECT_TRUE(shown.back().contains(QStringLiteral("%1/%1").arg(pages)))
          << shown.back().toStdString();
    }
    EXPECT_TRUE(messages_.boxes.isEmpty());
  }
  CPrintProgressDlg::set_show_after_ms(400);
}

// The preview command: the options dialog, then the preview's pages.  A
// picture of it is left in the test's scratch folder.
TEST_F(DocumentPrintTest, ThePreviewShowsThePrintedPages) {
  view_.resize(800, 600);
  view_.show();
  QImage shot;
  bool options = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<CPrintOptionsDlg*>(modal)) {
      options = true;
      dialog->accept();
    } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
      preview->resize(900, 1000);
      QCoreApplication::processEvents();
      shot = preview->grab().toImage();
      preview->reject();
    }
  });
  driver.start(200);
  OnFilePrintPreview(pane());
  driver.stop();
  EXPECT_TRUE(options);
  ASSERT_FALSE(shot.isNull());
  const QString scratch = QStringLiteral(VELL_BINARY_DIR "/test-scratch");
  shot.save(scratch + QStringLiteral("/print-preview.png"));
  // The page shows text: dark pixels on the white paper.
  int dark = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2)
      if (qGray(shot.pixel(x, y)) < 80) ++dark;
  EXPECT_GT(dark, 200);
}

// The view's commands reach printing only when a command may start.
TEST_F(DocumentPrintTest, ThePrintCommandsOfTheViewWaitWhileABatchRuns) {
  int asked = 0;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (auto* dialog =
            qobject_cast<CPrintOptionsDlg*>(QApplication::activeModalWidget())) {
      ++asked;
      dialog->reject();
    }
  });
  driver.start(50);
  for (int command : {kCommandPrint, kCommandPrintDirect, kCommandPrintPreview}) {
    EXPECT_TRUE(view_.IsCommandEnabled(command));
    EXPECT_TRUE(view_.OnCommand(command));
  }
  EXPECT_EQ(3, asked);
  view_.set_batch_running(true);
  for (int command : {kCommandPrint, kCommandPrintDirect, kCommandPrintPreview}) {
    EXPECT_FALSE(view_.IsCommandEnabled(command));
    EXPECT_TRUE(view_.OnCommand(command));
  }
  view_.set_batch_running(false);
  EXPECT_EQ(3, asked);
}

}  // namespace
