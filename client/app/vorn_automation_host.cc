#include "client/app/vorn_automation_host.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "client/app/main_frame.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

namespace {

constexpr int32_t kDefaultCancelWaitCount = 10;

}  // namespace

bool VornAutomationHost::MainWindowVisible() const { return frame_.isVisible(); }

void VornAutomationHost::ShowMainWindow(bool show) {
  if (show) {
    frame_.setAttribute(Qt::WA_ShowWithoutActivating);
    frame_.show();
    frame_.setAttribute(Qt::WA_ShowWithoutActivating, false);
  } else {
    frame_.hide();
  }
}

void VornAutomationHost::PostCommand(int command) {
  QPointer<CMainFrame> frame(&frame_);
  QTimer::singleShot(0, &frame_, [frame, command] {
    if (frame) frame->OnCommand(command);
  });
}

void VornAutomationHost::BringToFront() {
  frame_.show();
  frame_.raise();
  frame_.activateWindow();
}

void VornAutomationHost::CloseDialogs() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) {
      QTimer::singleShot(0, dialog, &QDialog::reject);
    }
  }
}

bool VornAutomationHost::HasView() const { return frame_.view() != nullptr; }

int32_t VornAutomationHost::CancelWaitCount() const {
  return ReadSettingInt(section::kSystem, "CancelWaitCnt", kDefaultCancelWaitCount);
}

bool VornAutomationHost::AddOriginal() const { return theSettings.web_add_original != 0; }

uint32_t VornAutomationHost::BilingualColour() const {
  return theSettings.HtmlColorRgb();
}
