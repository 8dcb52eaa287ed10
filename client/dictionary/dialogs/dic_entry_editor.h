// CDicEntryEditor: the editor of a word's user-dictionary lines (dialog 143,
// "사전 편집").
//
// It shows the word's present lines from the server's writable user
// dictionary (Transrv::GetDict), or, for a word not yet there, the line the
// registration dialog built.  The user edits them as dictionary entry text
// and may insert a semantic feature name from the list (1035) at the caret.
// "등록" (enabled while the lines hold something) sends them back as the
// word's whole entry (Transrv::SetDict, replacing what was stored): a line of
// another headword, a line too long or a line the server cannot read is
// named by its message and selected, and nothing is sent or the server keeps
// its old lines.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_DIC_ENTRY_EDITOR_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_DIC_ENTRY_EDITOR_H_

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Transrv;

class CDicEntryEditor : public QDialog {
  Q_OBJECT

 public:
  // The room of the server's answer, and the most text the editor takes.
  static constexpr int kGetDictBytes = 131072;
  static constexpr int kMaxTextBytes = 32000;

  // |entry|: the line built for |word| (UTF-8; may be empty).  |server| may
  // be null.
  CDicEntryEditor(Transrv* server, const QString& word, const QString& entry,
                  QWidget* parent = nullptr);

  QPlainTextEdit* entry_window() const { return lines_; }
  QComboBox* feature_list() const { return features_; }
  QPushButton* ok_button() const { return ok_; }

 public slots:
  void OnOK();

 private:
  void InsertFeature(int index);
  void UpdateOkButton();
  // Selects line |line| (from 1) of the entry window and scrolls to it.
  void SelectLine(int line);

  Transrv* server_;
  QString word_;
  QComboBox* features_;
  QLineEdit* word_field_;
  QPlainTextEdit* lines_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_DIC_ENTRY_EDITOR_H_
