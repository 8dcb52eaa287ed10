// CUnregSearchDlg: one unknown word of the text and what to do with it
// (dialog 153, "미등록어 검색"): find the next one, register it, or replace it
// in the text by the word as edited in the field; "변경" is enabled only while
// the field differs from the unknown word.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_UNREG_SEARCH_DLG_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_UNREG_SEARCH_DLG_H_

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class CUnregSearchDlg : public QDialog {
  Q_OBJECT

 public:
  enum Answer : int { kFindNext = 0, kRegister = 1, kReplace = 2 };

  explicit CUnregSearchDlg(const QString& word, QWidget* parent = nullptr);

  // After OK: the answer, and for kReplace the edited word.
  int answer() const { return answer_; }
  QString edited_word() const { return edited_; }

  QLineEdit* word_field() const { return field_; }
  QPushButton* next_button() const { return next_; }
  QPushButton* register_button() const { return register_; }
  QPushButton* replace_button() const { return replace_; }

 private:
  void Finish(int answer);

  QString word_;
  QString edited_;
  int answer_ = kFindNext;
  QLineEdit* field_;
  QPushButton* next_;
  QPushButton* register_;
  QPushButton* replace_;
  QPushButton* cancel_;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_UNREG_SEARCH_DLG_H_
