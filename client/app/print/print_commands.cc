/*
 * Runs the view's print commands. Each asks for a PrintRequest in CPrintOptionsDlg, seeded by
 * DefaultPrintRequest from the selection, puts the stored page setup on a high-resolution QPrinter
 * and hands it to PrintDocumentOn. PrintDocumentOn commits the edited sentence, builds a
 * DocumentPrint over the pane's store and runs it, with CPrintProgressDlg::Step answering each
 * page and able to stop it.
 */
#include "client/app/print/print_commands.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/app/print/document_print.h"
#include "client/app/print/page_setup.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/core/messages.h"
#include "client/editor/model/screen_layout.h"

namespace {

int DocumentKind(CTextPane& pane) {
  return pane.view() != nullptr ? pane.view()->doc().current_kind() : 0;
}

// The count is at least 1, so an empty document still gives the range 1 to 1.
uint32_t SentenceCount(CTextPane& pane) {
  return std::max<uint32_t>(pane.store().GetSentenceCount(), 1);
}

}  // namespace

PrintRequest DefaultPrintRequest(const BlockRange& selection, uint32_t count) {
  PrintRequest request;
  request.first = 1;
  request.last = std::max<uint32_t>(count, 1);
  // The highlight bit is masked off, so a selection made only of highlights counts as none.
  const auto kind = static_cast<uint16_t>(selection.kind & ~kSelectionHighlights);
  if (kind == 0 || selection.firstSentence == 0) return request;
  // The selection is clamped into the document: with 10 sentences, a selection over 4 to 15 gives
  // 4 to 10, and one over 12 to 15 gives 10 to 10.
  request.first = std::clamp<uint32_t>(selection.firstSentence, 1, request.last);
  request.last =
      std::clamp<uint32_t>(selection.lastSentence, request.first, request.last);
  // Side 0 gives the English form and any other single side the Korean; a selection across both
  // sides keeps the two-side form.
  if (selection.firstSide == selection.lastSide)
    request.mode = selection.firstSide == 0 ? 0 : 1;
  return request;
}

CPrintOptionsDlg::CPrintOptionsDlg(const PrintRequest& proposed, uint32_t count,
                                   QWidget* parent)
    : CPrintSelectDlg(static_cast<int>(std::min<uint32_t>(count, 9999)), parent),
      count_(count) {
  auto* forms = new QGroupBox(QStringLiteral("인쇄 형식"), this);
  auto* formsLayout = new QHBoxLayout(forms);
  auto* group = new QButtonGroup(this);
  const char* const names[] = {"원문(&E)", "번역문(&K)", "대역(&B)"};
  for (int mode = 0; mode < 3; ++mode) {
    modes_[mode] = new QRadioButton(QString::fromUtf8(names[mode]), forms);
    group->addButton(modes_[mode], mode);
    formsLayout->addWidget(modes_[mode]);
  }
  modes_[std::clamp(proposed.mode, 0, 2)]->setChecked(true);
  if (auto* box = qobject_cast<QVBoxLayout*>(layout())) box->insertWidget(0, forms);
  // The range fields are filled and chosen only when the proposal is narrower than the whole
  // document; otherwise they stay as the base dialog set them.
  if (proposed.first > 1 || proposed.last < count) {
    first_field()->setText(QString::number(proposed.first));
    last_field()->setText(QString::number(proposed.last));
    button(kRange)->setChecked(true);
  }
}

PrintRequest CPrintOptionsDlg::Request(uint32_t caretSentence) const {
  PrintRequest request;
  for (int mode = 0; mode < 3; ++mode)
    if (modes_[mode]->isChecked()) request.mode = mode;
  const uint32_t last = std::max<uint32_t>(count_, 1);
  switch (choice()) {
    case kCurrent:
      request.first = request.last = std::clamp<uint32_t>(caretSentence, 1, last);
      break;
    // Fields below 1 count as 1, and the end is never before the start: with 10 sentences, 0 to 50
    // gives 1 to 10 and 8 to 3 gives 8 to 8.
    case kRange:
      request.first =
          std::clamp<uint32_t>(static_cast<uint32_t>(std::max(first(), 1)), 1, last);
      request.last = std::clamp<uint32_t>(
          static_cast<uint32_t>(std::max(this->last(), 1)), request.first, last);
      break;
    default:
      request.first = 1;
      request.last = last;
      break;
  }
  return request;
}

CPrintProgressDlg::CPrintProgressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("인쇄"));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("인쇄하고 있습니다."), this);
  bar_ = new QProgressBar(this);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* stop =
      buttons->addButton(QStringLiteral("중지"), QDialogButtonBox::RejectRole);
  connect(stop, &QPushButton::clicked, this, &CPrintProgressDlg::reject);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  layout->addWidget(buttons);
  since_.start();
}

QString CPrintProgressDlg::text() const { return label_->text(); }

bool CPrintProgressDlg::Step(int done, int total) {
  // The range is at least 0 to 1, so a zero total never leaves the bar with an empty range.
  bar_->setRange(0, std::max(total, 1));
  bar_->setValue(std::clamp(done, 0, std::max(total, 1)));
  label_->setText(
      QString::fromUtf8("인쇄하고 있습니다: %1/%2쪽 (Esc: 중지)").arg(done).arg(total));
  if (!isVisible() && !stopped_ && since_.elapsed() >= show_after_ms_) {
    // In front and with the keys, so that Esc reaches it.
    show();
    raise();
    activateWindow();
  }
  // Events are handled here so the stop button and Esc can set stopped_ between pages and the
  // dialog repaints while printing.
  QCoreApplication::processEvents();
  return !stopped_;
}

bool AskPrintRequest(CTextPane& pane, PrintRequest* request) {
  const uint32_t count = SentenceCount(pane);
  CPrintOptionsDlg dialog(DefaultPrintRequest(pane.layout().selection(), count), count,
                          pane.window());
  if (dialog.exec() != QDialog::Accepted) return false;
  *request = dialog.Request(pane.CaretPosition().sentence);
  return true;
}

int PrintDocumentOn(CTextPane& pane, QPrinter& printer, const PrintRequest& request) {
  // The sentence under edit is committed first so that the print reads the store with it.
  pane.store().CommitEditSentence();
  DocumentPrint job(pane.store(), DocumentKind(pane), pane.editFont());
  CPrintProgressDlg progress(pane.window());
  return job.Print(
      printer, request.mode, request.first, request.last,
      [&progress](int done, int total) { return progress.Step(done, total); });
}

int PrintDocumentToPdf(CTextPane& pane, const PrintRequest& request,
                       const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  ApplyPageSetup(printer);
  return PrintDocumentOn(pane, printer, request);
}

void OnFilePrint(CTextPane& pane, bool direct) {
  PrintRequest request;
  if (!AskPrintRequest(pane, &request)) return;
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(printer);
  if (direct) {
    // Without a default printer nothing is printed; the print texts are added first so that the
    // message box can find its id.
    if (QPrinterInfo::defaultPrinter().isNull()) {
      AddPrintTexts();
      ShowMessageById(print_layout::kBadPrinterSetup);
      return;
    }
    PrintDocumentOn(pane, printer, request);
    return;
  }
  // The page range offered is the document's as it lays out on this printer.
  DocumentPrint estimate(pane.store(), DocumentKind(pane), pane.editFont());
  // The count is laid out on the printer's own page size; a failed Begin offers a single page.
  const QRect drawRect(QPoint(0, 0), QSize(printer.width(), printer.height()));
  const int pages =
      estimate.Begin(printer, drawRect, request.mode, request.first, request.last) == 0
          ? estimate.page_count()
          : 1;
  QPrintDialog dialog(&printer, pane.window());
  // The page range the user may enter is bounded by that count, and PrintDocumentOn prints the
  // range accepted on |printer|.
  dialog.setMinMax(1, std::max(pages, 1));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintDocumentOn(pane, printer, request);
}

void OnFilePrintPreview(CTextPane& pane) {
  PrintRequest request;
  if (!AskPrintRequest(pane, &request)) return;
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(printer);
  QPrintPreviewDialog preview(&printer, pane.window());
  preview.setWindowTitle(QStringLiteral("인쇄 미리 보기"));
  // Qt may ask for the pages more than once while the preview is open, and each request runs a
  // whole print job on |target|; the request is copied into the lambda, and |pane| is held by
  // reference only for the modal exec.
  QObject::connect(
      &preview, &QPrintPreviewDialog::paintRequested, &preview,
      [&pane, request](QPrinter* target) { PrintDocumentOn(pane, *target, request); });
  preview.exec();
}
