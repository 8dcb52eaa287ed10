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
// Asked before unsaved changes would be lost, and before a save replaces a
// file the document was not read from.
inline constexpr int32_t kAskSaveChanges = 40471;
inline constexpr int32_t kAskReplaceFile = 40472;
}  // namespace vell_doc_text

class CVellDoc : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  const QString& path() const { return path_; }
  // The file name, or "제목 없음" for a new document.
  QString Title() const;
  // The file the document was read from or last saved to; empty for a new
  // document.  A save to another existing file asks first.
  const QString& read_from() const { return read_from_; }
  // A new, empty document.
  void OnNewDocument();
  void SetPath(const QString& path);

  void set_text_pane(CTextPane* pane) { pane_ = pane; }
  CTextPane* text_pane() const { return pane_; }
  bool modified() const { return modified_; }
  // A change of the flag changes the title.
  void SetModified(bool modified);
  // The kind of the last file opened (FileKind; 0 none yet).
  int current_kind() const { return current_kind_; }

  // Opens |path| as a file of |kind| (0: by its extension) in place of the
  // document; false after its message.
  bool OnOpenDocument(const QString& path, int kind);
  // Files opened while this is false are the program's work (a batch's
  // inputs), not the user's: they do not reach the recent-file list.
  void set_opens_recorded(bool recorded) { opens_recorded_ = recorded; }
  // Puts back what a document was (its name, the file it came from, its
  // kind and whether it changed) after its text was read back.
  void RestoreState(const QString& path, const QString& read_from, int kind,
                    bool modified);

  // Saves the document as a translation document at |path|; an existing
  // file there that the document was not read from is replaced only when
  // the user says so.
  bool OnSaveDocument(const QString& path);
  // The name a save goes to: |chosen| with the extension ".edp", told to
  // the user when it had another.
  static QString SaveAsName(const QString& chosen);

 signals:
  void titleChanged();
  // A file was opened: it belongs in the recent-file list.
  void fileOpened(const QString& path);
  // Saved at |path|, which was read from |from| (maybe another file, such
  // as the page it was imported from): the recent-file list takes |path|
  // in its place.
  void fileSaved(const QString& path, const QString& from);

 private:
  QString path_;
  QString read_from_;
  CTextPane* pane_ = nullptr;
  bool modified_ = false;
  int current_kind_ = 0;
  bool opens_recorded_ = true;
};

#endif  // VELL_CLIENT_APP_VELL_DOC_H_
