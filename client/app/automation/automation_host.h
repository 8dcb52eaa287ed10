// What vorn's automation object and its page runs need of the program: its
// main window, its view and its settings.  The application implements it;
// tests give a fake.

#ifndef VELL_CLIENT_APP_AUTOMATION_AUTOMATION_HOST_H_
#define VELL_CLIENT_APP_AUTOMATION_AUTOMATION_HOST_H_

#include <QByteArray>
#include <cstdint>

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;

  virtual bool MainWindowVisible() const = 0;
  // Shows the main window without activating it, or hides it.
  virtual void ShowMainWindow(bool show) = 0;
  // Posts a command to the main window, handled later by the event loop.
  virtual void PostCommand(int command) = 0;
  virtual void BringToFront() = 0;
  // Cancels every open dialog of the program.
  virtual void CloseDialogs() = 0;

  // The view of the document, and the edit pane inside it.
  virtual bool HasView() const = 0;
  virtual bool HasTextPane() const = 0;
  // Clears the edit pane's current-sentence mark before a page run.
  virtual void ClearSentenceMark() = 0;
  // The text that the dictionary look-up command reads.
  virtual void SetDictionaryRequest(const QByteArray& word) = 0;

  // The document in the edit pane, for TranStart and TranGet.  A host
  // without a pane keeps these defaults.
  // The translation side of the document as one text (CP949); false when it
  // cannot be had.
  virtual bool TranslationText(QByteArray* text) {
    (void)text;
    return false;
  }
  // Writes the translation side to |file| as the pane's text output.
  virtual bool WriteTranslation(const QByteArray& file) {
    (void)file;
    return false;
  }
  // Copies the translation side of every sentence to the clipboard.
  virtual void CopyTranslation() {}
  // Stops or lets again the pane's redrawing.
  virtual void SetPaneRedraw(bool on) { (void)on; }
  // Empties the document.
  virtual void ResetDocument() {}
  // Before a document with changes is emptied: the person at the window is
  // asked as File > Open asks (to save it, give it up or keep it); false
  // when they keep it.  A window nobody sees holds only the caller's text:
  // true without a question.
  virtual bool SaveModified() { return true; }
  // Puts CP949 text, or the text file at |path|, into the document after
  // the caret's sentence or after the last one; the clipboard's text after
  // the last sentence, or in place of the document with |replace|.  False
  // when nothing was read.
  enum class InsertPlace { kAtCaret, kAfterLast };
  virtual bool InsertText(const QByteArray& text, InsertPlace place) {
    (void)text;
    (void)place;
    return false;
  }
  virtual bool InsertFile(const QByteArray& path, InsertPlace place) {
    (void)path;
    (void)place;
    return false;
  }
  virtual bool InsertClipboard(bool replace) {
    (void)replace;
    return false;
  }
  // The caret's place, kept and put back around an insertion.
  virtual void RememberCaret() {}
  virtual void RestoreCaret() {}
  // The "return" menu item (the return command) with the caller's caption.
  virtual void ShowReturnItem(const QByteArray& caption) { (void)caption; }
  virtual void RemoveReturnItem() {}
  // Whether the view can translate the document (the translate-to-end
  // command has a run behind it).
  virtual bool CanTranslate() const { return false; }
  // Whether the view is free to start a command (no run, no page).
  virtual bool CanStartCommand() const { return true; }
  // The view's state while a command of the program works without a run:
  // 1 a pasted selection, 3 a page, 0 again when it ends.
  virtual void SetViewState(uint16_t state) { (void)state; }

  // Whether the program is ending (a quit or a termination signal): a wait
  // of the automation ends at once.
  virtual bool Quitting() const { return false; }

  // Settings: SYSTEM/CancelWaitCnt (document_automation::ReadCancelWaitCount),
  // BROWSER/AddOrg and the colour of the English text in bilingual pages (red
  // in the high byte).
  virtual int32_t CancelWaitCount() const = 0;
  virtual bool AddOriginal() const = 0;
  virtual uint32_t BilingualColour() const = 0;
};

#endif  // VELL_CLIENT_APP_AUTOMATION_AUTOMATION_HOST_H_
