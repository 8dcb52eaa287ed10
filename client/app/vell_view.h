// CVellView: the view of the document in the main window.
//
// It shows the document in its text pane and carries the file commands
// (open, save, save as).  It owns the translation run of the document:
// while one runs, the pane refuses input and closing the window asks the
// run to stop and waits for runEnded().

#ifndef VELL_CLIENT_APP_VELL_VIEW_H_
#define VELL_CLIENT_APP_VELL_VIEW_H_

#include <QWidget>
#include <memory>

#include "client/app/vell_doc.h"

class CDicBrowseDlg;
class CDicCatalog;
class CTextPane;

// A file dialog's remembered folder and filter index, kept in the section
// "DIR" under |prefix| + "DIR" and |prefix| + "FILTER".
QString RememberedDialogFolder(const QString& prefix, const QString& fallback);
int RememberedDialogFilter(const QString& prefix);
void RememberDialogChoice(const QString& prefix, const QString& file, int filter);

class CVellView : public QWidget {
  Q_OBJECT

 public:
  explicit CVellView(CVellDoc& doc, QWidget* parent = nullptr);
  ~CVellView() override;

  CVellDoc& doc() { return doc_; }
  CTextPane* text_pane() { return pane_; }
  // Whether a translation run is under way.
  virtual bool IsTranslating() const { return translating_; }
  // Asks the run to stop; runEnded() follows when it has.
  virtual void OnStopTranslation();
  // A command routed to the view; false when it does not handle it.
  virtual bool OnCommand(int command);
  // Opens |path| as a document of |kind| (0: by its extension); false when
  // it cannot.
  virtual bool OpenDocumentFile(const QString& path, int kind);

  // The file commands; false when nothing was opened or saved.
  bool OpenInputFile();
  bool SaveDocument();
  bool SaveDocumentAs();

  // The editing and phrase commands of the text pane; each refusal beeps and
  // says why in the status line.
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void DesignatePhrase(bool noTranslation);
  void ReleasePhrase();
  void SetPhraseKind(int kind);

  // Whether the view has a translation run for its document (the
  // translate-to-end command); the run is not part of this view yet.
  virtual bool CanTranslateDocument() const { return false; }

  // The run's state, for the run that the view drives.
  void SetTranslating(bool translating);

  // The reference dictionaries of the dictionary folder's "sys", opened with
  // the view, and their browser: created on first use in the edit window's
  // font, it looks |word| up when it is not empty and comes to the front.
  CDicCatalog& dictionary_catalog() { return *catalog_; }
  CDicBrowseDlg* dictionary_browser() { return browse_dlg_; }
  void ShowDicBrowseDlg(const QString& word);

 signals:
  void runStarted();
  void runEnded();

 private:
  CVellDoc& doc_;
  CTextPane* pane_;
  bool translating_ = false;
  std::unique_ptr<CDicCatalog> catalog_;
  CDicBrowseDlg* browse_dlg_ = nullptr;  // a child of the view
};

#endif  // VELL_CLIENT_APP_VELL_VIEW_H_
