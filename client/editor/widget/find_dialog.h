// The modeless find and replace dialog of the edit window: the find text,
// in the replace form the replace text, match case and the direction.  It
// only reports what the person asks for; the window searches.

#ifndef VELL_CLIENT_EDITOR_WIDGET_FIND_DIALOG_H_
#define VELL_CLIENT_EDITOR_WIDGET_FIND_DIALOG_H_

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFindDialog : public QDialog {
  Q_OBJECT

 public:
  // |findOnly| false gives the replace form.
  CFindDialog(bool findOnly, QWidget* parent = nullptr);

  bool findOnly() const { return findOnly_; }
  QString findText() const;
  QString replaceText() const;
  bool matchCase() const;
  bool searchDown() const;
  void SetTexts(const QString& find, const QString& replace);
  void SetOptions(bool matchCase, bool searchDown);

  QLineEdit* findField() { return find_; }
  QLineEdit* replaceField() { return replace_; }
  QPushButton* findNextButton() { return findNext_; }
  QPushButton* replaceButton() { return replaceOne_; }
  QPushButton* replaceAllButton() { return replaceAll_; }
  QCheckBox* matchCaseBox() { return matchCase_; }
  QRadioButton* upButton() { return up_; }

 signals:
  void findNext();
  void replaceOnce();
  void replaceAll();
  // The dialog closed (it is deleted later).
  void ended();

 protected:
  void done(int result) override;

 private:
  void UpdateButtons();

  bool findOnly_;
  QLineEdit* find_;
  QLineEdit* replace_;
  QCheckBox* matchCase_;
  QRadioButton* up_;
  QRadioButton* down_;
  QPushButton* findNext_;
  QPushButton* replaceOne_;
  QPushButton* replaceAll_;
};

#endif  // VELL_CLIENT_EDITOR_WIDGET_FIND_DIALOG_H_
