// What vorn's automation object reaches of the program: the main window, its
// view and the settings (client/app/automation/automation_host.h).

#ifndef VELL_CLIENT_APP_VORN_AUTOMATION_HOST_H_
#define VELL_CLIENT_APP_VORN_AUTOMATION_HOST_H_

#include <QByteArray>

#include "client/app/automation/automation_host.h"

class CMainFrame;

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
  bool HasTextPane() const override { return false; }
  void ClearSentenceMark() override {}
  void SetDictionaryRequest(const QByteArray& word) override {
    dictionary_request_ = word;
  }
  int32_t CancelWaitCount() const override;
  bool AddOriginal() const override;
  uint32_t BilingualColour() const override;

  // The word that TranDict left for the dictionary look-up.
  const QByteArray& dictionary_request() const { return dictionary_request_; }

 private:
  CMainFrame& frame_;
  QByteArray dictionary_request_;
};

#endif  // VELL_CLIENT_APP_VORN_AUTOMATION_HOST_H_
