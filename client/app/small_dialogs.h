// The main program's small windows: the about box, the go-to dialog, the
// print selection dialog and the picture button of the floating bar.  (The
// dictionary reference dialog's result window carries its own right-click
// menu.)

#ifndef VELL_CLIENT_APP_SMALL_DIALOGS_H_
#define VELL_CLIENT_APP_SMALL_DIALOGS_H_

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QRadioButton;
class QSpinBox;
class Transrv;

// The about box (dialog 100): the program's title, its version text and the
// translation server's version.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // |server| may be null or lost: the box then tells that the server cannot
  // be reached.
  CAboutDlg(Transrv* server, bool patent_mode, QWidget* parent = nullptr);

  QString title_text() const;
  QString version_text() const;
  QString server_version_text() const;

  // The server's version in UTF-8, or the message of its failure.
  static QString ServerVersion(Transrv* server);

 private:
  QLabel* title_;
  QLabel* version_;
  QLabel* server_version_;
};

// The go-to dialog (dialog 148): a sentence number from 1 to 9999, first the
// last number used.
class CGotoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CGotoDlg(int last_number, QWidget* parent = nullptr);
  int number() const;
  QSpinBox* field() { return number_; }

 private:
  QSpinBox* number_;
};

// The print selection dialog (dialog 137): all (1018), the current page
// (1019) or a range (1020) from a first (1021) to a last number (1022) of at
// most 4 digits, each kept between 1 and |maximum| and the first never above
// the last.
class CPrintSelectDlg : public QDialog {
  Q_OBJECT

 public:
  enum Choice { kAll = 1018, kCurrent = 1019, kRange = 1020 };
  CPrintSelectDlg(int maximum, QWidget* parent = nullptr);

  Choice choice() const;
  int first() const;
  int last() const;
  QLineEdit* first_field() { return first_; }
  QLineEdit* last_field() { return last_; }
  QRadioButton* button(Choice choice);

 private:
  void Clamp(QLineEdit* edited);

  int maximum_;
  QRadioButton* all_;
  QRadioButton* current_;
  QRadioButton* range_;
  QLineEdit* first_;
  QLineEdit* last_;
};

// A push button drawn with four pictures: up, down, focus and disabled.
class CBitmapButtonWnd : public QAbstractButton {
  Q_OBJECT

 public:
  // Where the pictures come from, by name; a null picture for a name it
  // lacks.  By default the program's resources ":/bitmaps/NAME.png".
  using BitmapSource = std::function<QPixmap(const QString& name)>;
  static void SetBitmapSource(BitmapSource source);

  using QAbstractButton::QAbstractButton;

  // Keeps the names and loads the pictures; the up picture is required
  // (false at once without it), a missing optional one makes the result
  // false too.  Empty names are not loaded.
  bool LoadBitmaps(const QString& up, const QString& down = QString(),
                   const QString& focus = QString(), const QString& disabled = QString());
  QSize sizeHint() const override;
  // The picture drawn now.
  const QPixmap& CurrentBitmap() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::array<QString, 4> names_;
  std::array<QPixmap, 4> bitmaps_;
};

#endif  // VELL_CLIENT_APP_SMALL_DIALOGS_H_
