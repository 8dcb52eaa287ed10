// CVellDoc: the document of the workbench: the file it came from, whether
// it changed, and the opening and saving of files into the view's text pane.
//
// Whatever file is opened, the document's own path is the same folder and
// name with the extension ".edp": saving writes a translation document.

#ifndef VELL_CLIENT_APP_VELL_DOC_H_
#define VELL_CLIENT_APP_VELL_DOC_H_

#include <QObject>
#include <QString>

class CTextPane;

namespace vell_doc_text {
inline constexpr int32_t kFileNotFound = 40220;
inline constexpr int32_t kKindNotHandled = 40221;
inline constexpr int32_t kExtensionBecomesEdp = 40470;
}  // namespace vell_doc_text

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

  void set_text_pane(CTextPane* pane) { pane_ = pane; }
  CTextPane* text_pane() const { return pane_; }
  bool modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // The kind of the last file opened (FileKind; 0 none yet).
  int current_kind() const { return current_kind_; }

  // Opens |path| as a file of |kind| (0: by its extension) in place of the
  // document; false after its message.
  bool OnOpenDocument(const QString& path, int kind);
  // Saves the document as a translation document at |path|.
  bool OnSaveDocument(const QString& path);
  // The name a save goes to: |chosen| with the extension ".edp", told to
  // the user when it had another.
  static QString SaveAsName(const QString& chosen);

 signals:
  void titleChanged();
  // A file was opened: it belongs in the recent-file list.
  void fileOpened(const QString& path);

 private:
  QString path_;
  CTextPane* pane_ = nullptr;
  bool modified_ = false;
  int current_kind_ = 0;
};

#endif  // VELL_CLIENT_APP_VELL_DOC_H_
