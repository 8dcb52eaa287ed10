// CVellDoc: the document of the workbench: for now its title and the file
// it came from.  The bilingual text model is added to it by the editor.

#ifndef VELL_CLIENT_APP_VELL_DOC_H_
#define VELL_CLIENT_APP_VELL_DOC_H_

#include <QObject>
#include <QString>

class CVellDoc : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  const QString& path() const { return path_; }
  // The file name, or "제목 없음" for a new document.
  QString Title() const;
  // A new, empty document.
  void OnNewDocument();
  void SetPath(const QString& path);

 signals:
  void titleChanged();

 private:
  QString path_;
};

#endif  // VELL_CLIENT_APP_VELL_DOC_H_
