#include "client/app/vell_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "client/app/app_commands.h"
#include "client/app/text_pane.h"
#include "client/app/vorn_texts.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

namespace {

// The open dialog's filters and the file kind each one reads as.
constexpr struct {
  const char* filter;
  FileKind kind;
} kOpenFilters[] = {
    {"입력 (*.edp *.txt *.out *.html *.edk) (*.edp *.txt *.out *.htm *.html *.edk)",
     kFileKindByExtension},
    {"텍스트 파일 (*.txt)", kFileKindText},
    {"대역 파일 (*.out)", kFileKindOut},
    {"HTML 파일 (*.htm *.html)", kFileKindHtml},
    {"번역 파일 (*.edp)", kFileKindEdp},
    {"구번역 파일 (*.edk)", kFileKindEdk},
    {"모든 파일 (*.*) (*)", kFileKindByExtension},
};

}  // namespace

QString RememberedDialogFolder(const QString& prefix, const QString& fallback) {
  return ReadSettingString(section::kDir, prefix + "DIR", fallback);
}

int RememberedDialogFilter(const QString& prefix) {
  return ReadSettingInt(section::kDir, prefix + "FILTER", 0);
}

void RememberDialogChoice(const QString& prefix, const QString& file, int filter) {
  SettingsStore& store = AppSettingsStore();
  store.WriteString(section::kDir, prefix + "DIR", QFileInfo(file).absolutePath());
  store.WriteInt(section::kDir, prefix + "FILTER", filter);
}

CVellView::CVellView(CVellDoc& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), pane_(new CTextPane(this, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pane_);
  setFocusProxy(pane_);
  doc_.set_text_pane(pane_);
  connect(pane_, &NEdit::modified, this, [this] { doc_.SetModified(true); });
}

CVellView::~CVellView() {
  if (doc_.text_pane() == pane_) doc_.set_text_pane(nullptr);
}

void CVellView::OnStopTranslation() {
  // A run that the view drives ends through its own stop; without one,
  // there is nothing to wait for.
  if (translating_) SetTranslating(false);
}

bool CVellView::OnCommand(int command) {
  if (translating_ &&
      (command == kCommandOpen || command == kCommandSave || command == kCommandSaveAs)) {
    return true;
  }
  switch (command) {
    case kCommandOpen:
      OpenInputFile();
      return true;
    case kCommandSave:
      SaveDocument();
      return true;
    case kCommandSaveAs:
      SaveDocumentAs();
      return true;
    default:
      return false;
  }
}

bool CVellView::OpenDocumentFile(const QString& path, int kind) {
  return doc_.OnOpenDocument(path, kind);
}

bool CVellView::OpenInputFile() {
  static const QString kPrefix = QStringLiteral("FILEOPEN");
  QStringList filters;
  for (const auto& f : kOpenFilters) filters << QString::fromUtf8(f.filter);
  const int remembered = RememberedDialogFilter(kPrefix);
  QString selected = filters.value(remembered, filters.first());
  const QString path = QFileDialog::getOpenFileName(
      this, QString(), RememberedDialogFolder(kPrefix, QFileInfo(doc_.path()).path()),
      filters.join(QStringLiteral(";;")), &selected);
  if (path.isEmpty()) return false;
  const int index = static_cast<int>(filters.indexOf(selected));
  RememberDialogChoice(kPrefix, path, std::max(index, 0));
  const int kind = index >= 0 ? kOpenFilters[index].kind : kFileKindByExtension;
  return OpenDocumentFile(path, kind);
}

bool CVellView::SaveDocument() {
  if (doc_.path().isEmpty()) return SaveDocumentAs();
  return doc_.OnSaveDocument(doc_.path());
}

bool CVellView::SaveDocumentAs() {
  const QString proposed =
      doc_.path().isEmpty() ? QString::fromUtf8(kUntitled) + ".edp" : doc_.path();
  const QString chosen = QFileDialog::getSaveFileName(
      this, QString(), proposed, QStringLiteral("번역 파일 (*.edp)"));
  if (chosen.isEmpty()) return false;
  return doc_.OnSaveDocument(CVellDoc::SaveAsName(chosen));
}

void CVellView::SetTranslating(bool translating) {
  if (translating_ == translating) return;
  translating_ = translating;
  if (translating) {
    emit runStarted();
  } else {
    emit runEnded();
  }
}
