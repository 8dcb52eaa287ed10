// What vorn's automation object reaches of the program: the main window, its
// view and the settings (client/app/automation/automation_host.h).

#ifndef VELL_CLIENT_APP_VORN_AUTOMATION_HOST_H_
#define VELL_CLIENT_APP_VORN_AUTOMATION_HOST_H_

#include <QByteArray>
#include <QPointer>

#include "client/app/automation/automation_host.h"
#include "client/app/vell_view.h"

class CMainFrame;
class CTextPane;
class QAction;

class VornAutomationHost : public AutomationHost {
 public:
  // |frame| outlives the host.
  explicit VornAutomationHost(CMainFrame& frame) : frame_(frame) {}

  bool MainWindowVisible() const override;
  void ShowMainWindow(bool show) override;
  void PostCommand(int command) override;
  void BringToFront() override;
  void CloseDialogs() override;
  bool HasView() const override;
  bool HasTextPane() const override;
  void ClearSentenceMark() override;
  void SetDictionaryRequest(const QByteArray& word) override {
    dictionary_request_ = word;
    SetDictionaryRequestText(word);
  }
  int32_t CancelWaitCount() const override;
  bool Quitting() const override;
  bool AddOriginal() const override;
  uint32_t BilingualColour() const override;

  bool TranslationText(QByteArray* text) override;
  bool WriteTranslation(const QByteArray& file) override;
  void CopyTranslation() override;
  void SetPaneRedraw(bool on) override;
  void ResetDocument() override;
  bool InsertText(const QByteArray& text, InsertPlace place) override;
  bool InsertFile(const QByteArray& path, InsertPlace place) override;
  bool InsertClipboard(bool replace) override;
  void RememberCaret() override;
  void RestoreCaret() override;
  void ShowReturnItem(const QByteArray& caption) override;
  void RemoveReturnItem() override;
  bool CanTranslate() const override;
  bool CanStartCommand() const override;
  void SetViewState(uint16_t state) override;
  // Asks about a changed document only while the window is shown.
  bool SaveModified() override;

  // The word that TranDict left for the dictionary look-up.
  const QByteArray& dictionary_request() const { return dictionary_request_; }

 private:
  CTextPane* pane() const;
  // The sentence after which an insertion at |place| goes.
  uint32_t InsertAfter(InsertPlace place) const;

  CMainFrame& frame_;
  QByteArray dictionary_request_;
  bool redraw_locked_ = false;
  uint32_t caret_sentence_ = 1;
  uint32_t caret_cell_ = 0;
  uint16_t caret_side_ = 0;
  QPointer<QAction> return_item_;
};

#endif  // VELL_CLIENT_APP_VORN_AUTOMATION_HOST_H_
