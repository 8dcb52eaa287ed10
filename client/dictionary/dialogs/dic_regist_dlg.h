// CDicRegistDlg: the registration of a user word (dialog 142, "사전 등록").
//
// The word (1000) and its Korean (1001), each at most 60 characters, its
// part of speech (1018) and its inflected forms (1002-1005, as many as the
// part of speech has), which the dialog proposes from the irregular-forms
// database or else the spelling rules (client/dictionary/entries) whenever
// the word or the part of speech changes.  "등록" (1) builds the entry line
// and sends it to the server's writable user dictionary (Transrv::SetDict);
// a field the entry cannot carry is refused with its message and nothing is
// sent; with Ctrl held the line is only shown.  "삭제" (1068) deletes the
// word from the user dictionary after a question; "사전 편집" (1067) opens
// the entry editor on the word's lines.  The dialog stays open after a
// failure, with the user's fields as they were.  Its place is kept under
// CORDINATE/DWRT_*.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_DIC_REGIST_DLG_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_DIC_REGIST_DLG_H_

#include <QDialog>
#include <QString>
#include <array>

#include "client/dictionary/entries/regist_entry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Transrv;

class CDicRegistDlg : public QDialog {
  Q_OBJECT

 public:
  // |server| may be null: nothing can be sent then.
  explicit CDicRegistDlg(Transrv* server, QWidget* parent = nullptr);

  // Before the dialog runs: the word (at most 60 characters kept) and the
  // part of speech (regist::Pos; another value selects the noun).
  void SetWord(const QString& word);
  void SetPos(int pos);

  // The entry line the fields make now (UTF-8), or empty with the message
  // shown when they make none.
  QString EntryText();

  QLineEdit* word_field() const { return word_; }
  QLineEdit* translation_field() const { return translation_; }
  QComboBox* pos_list() const { return pos_; }
  // The form fields in the order of the form strings (plural or past, past
  // participle, third person, "-ing"; comparative, superlative).
  QLineEdit* form_field(int i) const { return forms_[static_cast<size_t>(i)]; }
  QPushButton* register_button() const { return register_; }
  QPushButton* delete_button() const { return delete_; }
  QPushButton* edit_button() const { return edit_; }

 public slots:
  void OnOK();
  void OnDelete();
  void OnEdit();
  // Proposes the forms of the word for the part of speech.
  void UpdateForms();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  RegistFields Fields() const;
  // Builds the entry (CP949) or shows why not: false then.
  bool BuildEntry(std::string* entry);
  void ShowForms(const RegistForms& forms);

  Transrv* server_;
  QLineEdit* word_;
  QLineEdit* translation_;
  QComboBox* pos_;
  std::array<QLabel*, 4> labels_{};
  std::array<QLineEdit*, 4> forms_{};
  QPushButton* register_;
  QPushButton* cancel_;
  QPushButton* edit_;
  QPushButton* delete_;
  bool placed_ = false;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_DIC_REGIST_DLG_H_
