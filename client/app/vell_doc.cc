#include "client/app/vell_doc.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "client/app/text_pane.h"
#include "client/app/vorn_texts.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/safe_files.h"

QString CVellDoc::Title() const {
  return path_.isEmpty() ? QString::fromUtf8(kUntitled) : QFileInfo(path_).fileName();
}

void CVellDoc::OnNewDocument() {
  if (pane_ != nullptr) pane_->ResetDocument(0);
  modified_ = false;
  read_from_.clear();
  SetPath(QString());
}

void CVellDoc::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit titleChanged();
}

void CVellDoc::SetPath(const QString& path) {
  path_ = path;
  emit titleChanged();
}

bool CVellDoc::OnOpenDocument(const QString& path, int kind) {
  AddTextPaneTexts();
  if (pane_ == nullptr) return false;
  // Checked before anything is read: a pipe or a device never blocks the
  // program, a folder or an oversize file is refused with its reason.
  named_file::Error error = named_file::Error::kNone;
  const int probe = named_file::OpenForReading(QFile::encodeName(path).constData(),
                                               named_file::Origin::kUser, &error);
  if (probe < 0) {
    if (error == named_file::Error::kNotFound || error == named_file::Error::kReadFailed)
      // The message's own text does not say which file: its path follows it.
      MessageBoxF(QStringLiteral("%s\n%s"), {MessageById(vell_doc_text::kFileNotFound),
                                             QDir::toNativeSeparators(path)});
    else
      MessageBoxF(QStringLiteral("%s"), {safe_files::ErrorText(error, path)});
    return false;
  }
  ::close(probe);
  if (kind == kFileKindByExtension) kind = GetFileKind(path);
  int read = -1;
  switch (kind) {
    case kFileKindEdp:
    case kFileKindEdk:
      // An older translation document carries its own format number.  A file
      // that cannot be read whole is reported before the open document is
      // let go of.
      if (pane_->CheckTranDoc(path) < 0) return false;
      pane_->ResetDocument(0);
      read = pane_->LoadTranDoc(path, 0);
      break;
    case kFileKindOut:
      read = pane_->LoadBilingualFile(path, 0);
      break;
    case kFileKindText:
      read = pane_->LoadTextFile(path, 0);
      break;
    case kFileKindEdt:
      read = pane_->ImportEdt(path, 0);
      break;
    case kFileKindHtml:
      read = pane_->LoadHtml(path, 0);
      break;
    default:
      ShowMessageById(vell_doc_text::kKindNotHandled);
      return false;
  }
  if (read < 0) return false;
  current_kind_ = kind;
  read_from_ = path;
  if (opens_recorded_) emit fileOpened(path);
  const QFileInfo info(path);
  modified_ = false;
  SetPath(kind == kFileKindEdp ? path
                               : info.dir().filePath(info.completeBaseName() + ".edp"));
  return true;
}

void CVellDoc::RestoreState(const QString& path, const QString& read_from, int kind,
                            bool modified) {
  read_from_ = read_from;
  current_kind_ = kind;
  modified_ = modified;
  SetPath(path);
}

namespace {

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo x(a);
  const QFileInfo y(b);
  return x.absoluteFilePath() == y.absoluteFilePath() ||
         (x.exists() && x.canonicalFilePath() == y.canonicalFilePath());
}

}  // namespace

bool CVellDoc::OnSaveDocument(const QString& path) {
  if (pane_ == nullptr) return false;
  AddTextPaneTexts();
  // Another file of that name, such as the translation saved before a page
  // was imported again under its name, is not replaced unasked.
  if (QFileInfo::exists(path) && !SameFile(path, read_from_) &&
      AskYesNoById(vell_doc_text::kAskReplaceFile, {QDir::toNativeSeparators(path)}) !=
          1) {
    return false;
  }
  if (pane_->SaveTranDoc(path) < 0) return false;
  const QString from = read_from_;
  read_from_ = path;
  modified_ = false;
  SetPath(path);
  emit fileSaved(path, from);
  return true;
}

QString CVellDoc::SaveAsName(const QString& chosen) {
  AddTextPaneTexts();
  const QFileInfo info(chosen);
  if (info.suffix().compare(QLatin1String("edp"), Qt::CaseInsensitive) == 0)
    return chosen;
  const QString name = info.dir().filePath(info.completeBaseName() + ".edp");
  ShowInfoById(vell_doc_text::kExtensionBecomesEdp, {name});
  return name;
}
