#include "client/app/vell_view.h"

CVellView::CVellView(CVellDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void CVellView::OnStopTranslation() {
  // A run that the view drives ends through its own stop; without one,
  // there is nothing to wait for.
  if (translating_) SetTranslating(false);
}

bool CVellView::OnCommand(int command) { return false; }

bool CVellView::OpenDocumentFile(const QString& path, int kind) { return false; }

void CVellView::SetTranslating(bool translating) {
  if (translating_ == translating) return;
  translating_ = translating;
  if (translating) {
    emit runStarted();
  } else {
    emit runEnded();
  }
}
