// CDicBrowseDlg: the modeless dictionary browser (dialog 162, "영한 사전").
//
// A word field (1033) with the words looked up, the buttons to search
// (1041) and to step to the headword before (1044) and after (1045) the one
// shown, and the read-only result window (1047) that fills the rest.  A word
// with a Korean character is looked up in the Korean-English dictionaries,
// any other in the English-Korean ones.  The catalogue (dic_catalog.h) does
// the look-ups; the dialog shows its result lines in UTF-8, at most 20480
// bytes of them in CP949 as the catalogue counts them.  Its place is kept
// under CORDINATE/MIRTO_*; closing it keeps the field's words in the
// catalogue's history.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_DIC_BROWSE_DLG_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_DIC_BROWSE_DLG_H_

#include <QDialog>
#include <QString>

class CDicCatalog;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CDicBrowseDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDisplayBytes = 20480;
  static constexpr int kMaxWordLength = 100;

  CDicBrowseDlg(CDicCatalog* catalog, const QFont& font, QWidget* parent = nullptr);

  // Fills the word list from the catalogue's history and selects the last
  // word.
  void Create();
  // Puts a non-empty |word| into the field and looks it up.
  void SearchWord(const QString& word);

  QComboBox* word_field() const { return word_; }
  QPlainTextEdit* result_window() const { return result_; }
  QPushButton* search_button() const { return search_; }
  QPushButton* prev_button() const { return prev_; }
  QPushButton* next_button() const { return next_; }

 public slots:
  void OnSearch();
  void OnPrev();
  void OnNext();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Shows the catalogue's result lines after a look-up that gave |status|.
  void ShowResult(int status);
  void ShowMessage(const char* utf8);

  CDicCatalog* catalog_;
  QComboBox* word_;
  QPushButton* search_;
  QPushButton* prev_;
  QPushButton* next_;
  QPlainTextEdit* result_;
  bool placed_ = false;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_DIC_BROWSE_DLG_H_
