// The view's print commands: print (with the print dialog), print directly
// (to the default printer, no dialog), print preview, and the print of a
// document to a PDF file.
//
// Each first asks what to print in CPrintOptionsDlg: the form (English,
// Korean or both with numbers) and the sentences, with defaults from the
// edit window's selection: none gives both sides of the whole document; a
// selection on one side gives that side, across both sides both; its first
// and last sentences are the range.

#ifndef VELL_CLIENT_APP_PRINT_PRINT_COMMANDS_H_
#define VELL_CLIENT_APP_PRINT_PRINT_COMMANDS_H_

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>

#include "client/app/small_dialogs.h"
#include "client/editor/model/text_store.h"

class CTextPane;
class QLabel;
class QPrinter;
class QProgressBar;
class QPrintPreviewDialog;
class QRadioButton;

struct PrintRequest {
  int mode = 2;  // print_layout::PrintMode
  uint32_t first = 1;
  uint32_t last = 1;
};

// What |selection| proposes in a document of |count| sentences.
PrintRequest DefaultPrintRequest(const BlockRange& selection, uint32_t count);

// The print selection dialog with the choice of the form above the range:
// all sentences (1018), the caret's sentence (1019), or a range (1020).
class CPrintOptionsDlg : public CPrintSelectDlg {
  Q_OBJECT

 public:
  CPrintOptionsDlg(const PrintRequest& proposed, uint32_t count,
                   QWidget* parent = nullptr);

  // The choice, with |caretSentence| for the caret's sentence.
  PrintRequest Request(uint32_t caretSentence) const;
  QRadioButton* mode_button(int mode) { return modes_[mode]; }

 private:
  uint32_t count_;
  QRadioButton* modes_[3];
};

// The progress of a print: the pages printed of the pages to print, a bar
// and a stop button; Esc stops too.  Window-modal: the document does not
// change under the print.  It shows once the print has taken show_after_ms.
class CPrintProgressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CPrintProgressDlg(QWidget* parent = nullptr);

  // |done| of |total| pages printed: shown, and the program answers; false
  // once the user stopped the print.
  bool Step(int done, int total);
  bool stopped() const { return stopped_; }
  QString text() const;

  static void set_show_after_ms(int ms) { show_after_ms_ = ms; }

 public slots:
  // The stop button and Esc.
  void reject() override { stopped_ = true; }

 private:
  static inline int show_after_ms_ = 400;
  QLabel* label_;
  QProgressBar* bar_;
  QElapsedTimer since_;
  bool stopped_ = false;
};

// Asks what to print; false when the user cancels.
bool AskPrintRequest(CTextPane& pane, PrintRequest* request);

// Prints |request| of |pane|'s document on |printer| with its progress; 0,
// DocumentPrint::kStopped when the user stopped it, or the message id of the
// failure, after its box.
int PrintDocumentOn(CTextPane& pane, QPrinter& printer, const PrintRequest& request);

// Prints |request| as a PDF file at |path|; 0 or the failure's id.
int PrintDocumentToPdf(CTextPane& pane, const PrintRequest& request, const QString& path);

// The three commands: print with the print dialog, or |direct| to the
// default printer; the preview, shown modal, prints from its own button.
void OnFilePrint(CTextPane& pane, bool direct);
void OnFilePrintPreview(CTextPane& pane);

#endif  // VELL_CLIENT_APP_PRINT_PRINT_COMMANDS_H_
