#include "client/app/vell_doc.h"

#include <QFileInfo>

#include "client/app/vorn_texts.h"

QString CVellDoc::Title() const {
  return path_.isEmpty() ? QString::fromUtf8(kUntitled) : QFileInfo(path_).fileName();
}

void CVellDoc::OnNewDocument() { SetPath(QString()); }

void CVellDoc::SetPath(const QString& path) {
  path_ = path;
  emit titleChanged();
}
