// CSeparateTransDlg: the choice among several readings of one sentence
// ("별도 해석").  The view fills it with the server's candidate translations,
// one NUL-terminated CP949 text each, and takes back the index chosen.
//
// The list draws each candidate word-wrapped over as many lines as it needs;
// the label above it reads "position / count" for the selected candidate.
// Choosing needs a selection: OK without one beeps and leaves the dialog up.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_SEPARATE_TRANS_DLG_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_SEPARATE_TRANS_DLG_H_

#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QStringList>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

class CSeparateTransDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the dialog's template, for the record.
  static constexpr int kListId = 112;
  static constexpr int kLabelId = 1038;

  // |items|: |count| CP949 texts, each ending in NUL.  |font| (may be null)
  // is the font the candidates are shown in.
  CSeparateTransDlg(const QByteArray& items, int16_t count, const QFont* font,
                    QWidget* parent = nullptr);

  // Fills the list.  False, and the dialog must not be shown, without
  // candidates, without a font or with a count below 1.  Only the texts
  // that the buffer really holds are shown (never more than |count|).
  bool Prepare();
  // Prepare and exec: QDialog::Accepted with chosen() set, Rejected on
  // cancel or when the dialog cannot open.
  int Run();

  // The index of the chosen candidate (from 0), -1 before a choice.
  int chosen() const { return chosen_; }
  QListWidget* list() const { return list_; }
  QLabel* position_label() const { return label_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }

  // The height of an item whose text is |text| in a list |width| pixels
  // wide: the wrapped text in the width less 4, plus 8.
  static int ItemHeight(const QFontMetrics& metrics, const QString& text, int width);

 public slots:
  void accept() override;

 private:
  void ShowPosition();

  QByteArray items_;
  int16_t count_;
  bool has_font_;
  QFont font_;
  int chosen_ = -1;
  QListWidget* list_;
  QLabel* label_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_SEPARATE_TRANS_DLG_H_
