/*
 * VornAutomationHost serves the automation interface by forwarding to the main frame, its current
 * view, that view's text pane and the global settings. Pane work goes through pane(), which yields
 * null while there is no view, so those calls then do nothing or return false. Commands and dialog
 * rejections are queued with zero-delay timers, so they run from the event loop after the
 * automation call returns. The host keeps state between calls: whether redraw is locked, the caret
 * saved by RememberCaret for RestoreCaret, and the single return menu item.
 */
#include "client/app/vorn_automation_host.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "client/app/automation/document_automation.h"
#include "client/app/main_frame.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/safe_files.h"
#include "client/editor/model/text_forms.h"
#include "platform/text_encoding.h"

bool VornAutomationHost::MainWindowVisible() const { return frame_.isVisible(); }

void VornAutomationHost::ShowMainWindow(bool show) {
  if (show) {
    // The attribute is set only around show(), so the window appears without taking focus; later
    // shows, such as BringToFront, activate it as usual.
    frame_.setAttribute(Qt::WA_ShowWithoutActivating);
    frame_.show();
    frame_.setAttribute(Qt::WA_ShowWithoutActivating, false);
  } else {
    frame_.hide();
  }
}

void VornAutomationHost::PostCommand(int command) {
  QPointer<CMainFrame> frame(&frame_);
  // The command runs from the event loop once the caller's call has returned. QPointer and the
  // context object both keep it from reaching a frame that is destroyed first.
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
      // reject is queued, not called, so each dialog's own loop ends from the event loop rather
      // than inside this walk over top-level widgets; hidden dialogs are left alone.
      QTimer::singleShot(0, dialog, &QDialog::reject);
    }
  }
}

bool VornAutomationHost::HasView() const { return frame_.view() != nullptr; }

int32_t VornAutomationHost::CancelWaitCount() const {
  return document_automation::ReadCancelWaitCount();
}

bool VornAutomationHost::Quitting() const { return frame_.closing(); }

bool VornAutomationHost::AddOriginal() const { return theSettings.web_add_original != 0; }

uint32_t VornAutomationHost::BilingualColour() const {
  return theSettings.HtmlColorRgb();
}

CTextPane* VornAutomationHost::pane() const {
  CVellView* view = frame_.view();
  // This is null while the frame has no view, and every pane operation below checks for that.
  return view != nullptr ? view->text_pane() : nullptr;
}

bool VornAutomationHost::HasTextPane() const { return pane() != nullptr; }

void VornAutomationHost::ClearSentenceMark() {
  if (CTextPane* edit = pane()) edit->ClearSentenceMark();
}

bool VornAutomationHost::TranslationText(QByteArray* text) {
  CTextPane* edit = pane();
  std::string out;
  // |text| is left untouched on failure: when there is no pane or SideOutput fails.
  if (edit == nullptr || !edit->SideOutput(1, &out)) return false;
  *text = QByteArray::fromStdString(out);
  return true;
}

bool VornAutomationHost::WriteTranslation(const QByteArray& file) {
  // Within a bus call: no box, the caller hears the status.  The name is a
  // caller's: absolute, and only a regular file is replaced.
  CTextPane* edit = pane();
  std::string text;
  if (edit == nullptr || file.isEmpty() || !edit->SideOutput(1, &text)) return false;
  // The pane's text is encoded by EncodeTextFile, and only Error::kNone counts as success.
  return safe_files::WriteFile(file, safe_files::Origin::kCaller,
                               text_forms::EncodeTextFile(text)) ==
         safe_files::Error::kNone;
}

void VornAutomationHost::CopyTranslation() {
  if (CTextPane* edit = pane()) edit->CopyTranslation();
}

void VornAutomationHost::SetPaneRedraw(bool on) {
  CTextPane* edit = pane();
  // redraw_locked_ keeps lock calls from repeating: two calls with false lock once, and one call
  // with true then unlocks. Without a pane nothing changes, including the flag.
  if (edit == nullptr || redraw_locked_ == !on) return;
  redraw_locked_ = !on;
  if (on) {
    edit->UnlockRedraw();
  } else {
    edit->LockRedraw();
  }
}

void VornAutomationHost::ResetDocument() {
  if (CTextPane* edit = pane()) edit->ResetDocument(0);
}

uint32_t VornAutomationHost::InsertAfter(InsertPlace place) const {
  CTextPane* edit = pane();
  if (edit == nullptr) return 0;
  // kAfterLast inserts after the last sentence; any other place inserts after the caret's
  // sentence. With no pane the result is 0.
  return place == InsertPlace::kAfterLast ? edit->store().GetSentenceCount()
                                          : edit->CaretPosition().sentence;
}

bool VornAutomationHost::InsertText(const QByteArray& text, InsertPlace place) {
  CTextPane* edit = pane();
  if (edit == nullptr || text.isEmpty()) return false;
  // Only a positive result from LoadText counts as success; empty text is refused before loading.
  return edit->LoadText(text.toStdString(), InsertAfter(place)) > 0;
}

bool VornAutomationHost::InsertFile(const QByteArray& path, InsertPlace place) {
  CTextPane* edit = pane();
  std::string bytes;
  // Any read error returns false before the bytes are decoded.
  if (edit == nullptr || safe_files::ReadFile(path, safe_files::Origin::kCaller,
                                              &bytes) != safe_files::Error::kNone)
    return false;
  const text_forms::DecodedText decoded = text_forms::DecodeTextFile(bytes);
  // Only the decoded CP949 text is loaded.
  return edit->LoadText(decoded.cp949, InsertAfter(place)) > 0;
}

bool VornAutomationHost::InsertClipboard(bool replace) {
  CTextPane* edit = pane();
  return edit != nullptr && edit->LoadFromClipboard(replace ? 1 : 0) > 0;
}

void VornAutomationHost::RememberCaret() {
  CTextPane* edit = pane();
  if (edit == nullptr) return;
  const TextPosition caret = edit->CaretPosition();
  caret_sentence_ = caret.sentence;
  // The column is turned back into a cell, inverting 2c-1: columns 5 and 6 both give cell 3.
  caret_cell_ = (caret.column + 1u) / 2u;
  caret_side_ = caret.side;
}

void VornAutomationHost::RestoreCaret() {
  if (CTextPane* edit = pane())
    edit->MoveCaretTo(caret_sentence_, caret_cell_, caret_side_);
}

void VornAutomationHost::ShowReturnItem(const QByteArray& caption) {
  // The previous item is removed first, so the menu bar holds at most one return item.
  RemoveReturnItem();
  return_item_ = frame_.menuBar()->addAction(
      QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(caption.toStdString())));
  // The item carries the same command id that its trigger sends.
  return_item_->setData(document_automation::kReturnCommand);
  QPointer<CMainFrame> frame(&frame_);
  QObject::connect(return_item_, &QAction::triggered, &frame_, [frame] {
    if (frame) frame->OnCommand(document_automation::kReturnCommand);
  });
}

void VornAutomationHost::RemoveReturnItem() {
  // return_item_ is a QPointer, so it becomes null once the action is deleted, and a second call
  // does nothing.
  if (return_item_) {
    frame_.menuBar()->removeAction(return_item_);
    delete return_item_;
  }
}

bool VornAutomationHost::CanTranslate() const {
  // Without a view neither a translation nor a command can start.
  return frame_.view() != nullptr && frame_.view()->CanTranslateDocument();
}

bool VornAutomationHost::CanStartCommand() const {
  return frame_.view() != nullptr && frame_.view()->CanStartCommand();
}

void VornAutomationHost::SetViewState(uint16_t state) {
  if (frame_.view() != nullptr) frame_.view()->run().SetViewState(state);
}

bool VornAutomationHost::SaveModified() {
  CVellView* view = frame_.view();
  // A window nobody sees holds only the text its caller put in.
  if (view == nullptr || !frame_.isVisible()) return true;
  return view->SaveModified();
}
