// CVellView: the view of the document in the main window.
//
// It shows the document in its text pane and carries the file commands
// (open, save, save as).  It owns the translation run of the document
// (translation_run.h) and its commands: while one runs, the pane takes only
// the edits that leave the sentence with the server and the count of
// sentences alone, and closing the window asks the run to stop and waits for
// runEnded().

#ifndef VELL_CLIENT_APP_VELL_VIEW_H_
#define VELL_CLIENT_APP_VELL_VIEW_H_

#include <QWidget>
#include <memory>
#include <optional>

#include "client/app/command_rules.h"
#include "client/app/vell_doc.h"

class CDicBrowseDlg;
class CDicCatalog;
class CDicReferDlg;
class CSpellCheck;
namespace grammar {
class GrammarChecker;
}
class CTextPane;
class Transrv;
class TranslationRun;
class WordCommands;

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
  // Whether a translation run is under way (the run's state is not 0).
  virtual bool IsTranslating() const;
  // Asks the run to stop; runEnded() follows when it has.  With Ctrl held a
  // second stop ends the run at once, after a question.
  virtual void OnStopTranslation();
  // The document's translation run, over |server| (the application's).
  TranslationRun& run() { return *run_; }
  void SetServer(Transrv* server);
  // Whether the translation commands can start: idle, and nothing else of
  // the program translating.
  bool CanStartCommand() const;
  // Whether |command| is enabled now (command_rules.h), and in |state|.
  bool IsCommandEnabled(int command) const;
  // What the command rules read: the run, the pane's selection, undo and
  // clipboard, the find text, the document.
  CommandState GetCommandState() const;
  // A command routed to the view; false when it does not handle it.
  virtual bool OnCommand(int command);
  // Opens |path| as a document of |kind| (0: by its extension); false when
  // it cannot.
  virtual bool OpenDocumentFile(const QString& path, int kind);
  // Opens |path| as File > Open does: a changed document is asked about
  // first and stays when the person cancels; nothing opens during a run.
  // Every road that opens a file takes it: the drops on the window, the
  // view and the floating bar, and the command line.  False when nothing
  // was opened.
  bool OpenFileAsking(const QString& path, int kind);

  // The file commands; false when nothing was opened or saved.
  bool OpenInputFile();
  bool SaveDocument();
  bool SaveDocumentAs();
  // Before a changed document is left (new, open, close, exit): asks to
  // save it.  True when it was saved or the changes may go; false when the
  // person cancels or the save fails.
  bool SaveModified();

  // The editing commands of the Edit menu: undo, select all, find, replace,
  // find next, go to, and the translation lock of the selected sentences
  // (or the caret's).  A command that is not enabled beeps.
  void OnEditCommand(int command);
  // The caret to the start of sentence |number|, limited to the sentence
  // count; the number is kept for the next go-to dialog.
  void GoToSentence(int number);
  static int LastGoToNumber();
  void SetSentenceLock(bool locked);

  // The editing and phrase commands of the text pane; each refusal beeps and
  // says why in the status line.
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void DesignatePhrase(bool noTranslation);
  void ReleasePhrase();
  void SetPhraseKind(int kind);

  // Whether the view has a translation run for its document (the
  // translate-to-end command).
  virtual bool CanTranslateDocument() const { return true; }

  // Sets the view's state without a run (1 or 0), for work of other parts
  // of the program that must keep the document still.
  void SetTranslating(bool translating);

  // The reference dictionaries of the dictionary folder's "sys", opened with
  // the view, and their browser: created on first use in the edit window's
  // font, it looks |word| up when it is not empty and comes to the front.
  CDicCatalog& dictionary_catalog() { return *catalog_; }
  CDicBrowseDlg* dictionary_browser() { return browse_dlg_; }
  void ShowDicBrowseDlg(const QString& word);

  // A batch translation of files is under way: no command of the view
  // starts meanwhile.
  bool batch_running() const { return batch_running_; }
  void set_batch_running(bool running);
  // The user-dictionary commands.  The look-up opens the reference window
  // (created on first use in the edit window's font) on |word|, or on the
  // word TranDict left, or on the selection.  The registration asks for the
  // dictionary setup when no writable user dictionary is set; else it opens
  // the registration dialog on |word|, or the reference window's word, or
  // the selection, or the word at the caret (at most 60 characters).  The
  // unknown-word search walks the sentences from the caret's on, offering
  // each word the server does not know.
  void ShowDicReferDlg(const QString& word);
  void RegisterWord(const QString& word);
  void SearchUnknownWords();
  // The setup sheet on its dictionary page.
  void OpenDictionarySetup();
  // The setup sheet has closed: a registration that asked for a user
  // dictionary goes on with its word when the sheet made one.
  void OnSetupClosed();
  CDicReferDlg* dictionary_reference() { return refer_dlg_; }
  // The part of speech the next registration starts with (the view's class
  // of the word last found: 0 noun, 1 verb, 2 adjective, 3 adverb, ...).
  void SetRegistrationPos(int pos) { registration_pos_ = pos; }
  // The selected stretch of one side, else the word at the caret; trimmed.
  QString WordAtCaret() const;
  // The grammar checker of the run (the application's; nullptr when it
  // did not start) and the spelling check over it: from the caret's
  // sentence to the last, ending with a message.  The check's result (0
  // checked to the end, grammar::kCheckStopped, or the library's).
  void SetGrammarChecker(grammar::GrammarChecker* checker);
  grammar::GrammarChecker* grammar_checker() const { return checker_; }
  int SpellCheckDocument();
  bool IsSpellChecking() const { return spell_check_ != nullptr; }
  // The word-level commands (word_commands.h).
  WordCommands& word_commands() { return *words_; }

 signals:
  void runStarted();
  void runEnded();
  // A command asked for a run that could not start now (another runs).
  void runRefused();
  // The translation state, the selection or the clipboard may have
  // changed: the commands' enabled states follow.
  void commandStatesChanged();
  // A command of the main window that the view asks for (the setup sheet).
  void commandPosted(int command);

 protected:
  // The name a save-as goes to (".edp" added when it has another
  // extension); empty when the person cancels.
  virtual QString AskSavePath(const QString& proposed);
  // Shows the go-to dialog from |last|; the number entered, 0 on cancel.
  virtual int AskGoToNumber(int last);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CVellDoc& doc_;
  CTextPane* pane_;
  TranslationRun* run_;
  std::unique_ptr<CDicCatalog> catalog_;
  CDicBrowseDlg* browse_dlg_ = nullptr;  // a child of the view
  bool batch_running_ = false;
  CDicReferDlg* refer_dlg_ = nullptr;  // likewise
  int registration_pos_ = 0;
  std::optional<QString> pending_registration_;
  grammar::GrammarChecker* checker_ = nullptr;
  CSpellCheck* spell_check_ = nullptr;  // while a spelling check runs
  WordCommands* words_;
};

// The word that TranDict gave for the next dictionary look-up (CP949), kept
// process-wide until the look-up takes it.
void SetDictionaryRequestText(const QByteArray& cp949);
QByteArray TakeDictionaryRequestText();

#endif  // VELL_CLIENT_APP_VELL_VIEW_H_
