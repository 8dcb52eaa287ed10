// CDicReferDlg: the dictionary reference window (dialog 138, "사전 참조").
//
// Modeless and resizable: a word field (1000) that keeps the words looked up,
// most recent first, and the server's answer to Transrv::ReferDict in the
// result window (1004), which fills the rest of the window: every
// dictionary's entries of the word, the user dictionaries' included.  "등록"
// (1002) asks for the registration of the word, "사전 설정" (1003) for the
// dictionary setup; the result window's menu copies its selection, looks it
// up, or registers it.  Its place is kept under CORDINATE/DVIEW_*; closing it
// only hides it, so the words looked up stay for the next opening.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_DIC_REFER_DLG_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_DIC_REFER_DLG_H_

#include <QDialog>
#include <QString>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class Transrv;

class CDicReferDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxWordChars = 200;
  static constexpr int kAnswerBytes = 65536;

  CDicReferDlg(Transrv* server, const QFont& font, QWidget* parent = nullptr);

  // Puts |word| into the field and looks it up.
  void LookUpWord(const QString& word);
  // The word the field offers for registration (trimmed; may be empty).
  QString CurrentWord() const;

  QComboBox* word_field() const { return word_; }
  QPlainTextEdit* result_window() const { return result_; }
  QPushButton* refer_button() const { return refer_; }
  QPushButton* register_button() const { return register_; }

 public slots:
  void Refer();
  void OnRegister();

 signals:
  // The registration of |word| (at most 60 characters), and the dictionary
  // setup: the view runs them.
  void registerRequested(const QString& word);
  void setupRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowResultMenu(const QPoint& at);
  // The result window's selection, at most |bytes| CP949 bytes, cut at its
  // first line feed when |first_line|.
  QString SelectedWord(int bytes, bool first_line) const;
  void ShowText(const QString& text);

  Transrv* server_;
  QString pending_;
  QComboBox* word_;
  QPushButton* refer_;
  QPushButton* register_;
  QPushButton* setup_;
  QPlainTextEdit* result_;
  bool placed_ = false;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_DIC_REFER_DLG_H_
