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

  // Settings: SYSTEM/CancelWaitCnt, BROWSER/AddOrg and the colour of the
  // English text in bilingual pages (red in the high byte).
  virtual int32_t CancelWaitCount() const = 0;
  virtual bool AddOriginal() const = 0;
  virtual uint32_t BilingualColour() const = 0;
};

#endif  // VELL_CLIENT_APP_AUTOMATION_AUTOMATION_HOST_H_
