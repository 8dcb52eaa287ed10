// DlgTextFile: the file chooser of the view's text files, with a second
// choice below the file types: what kind of document the file is (open,
// insert) or which form is written (output).  It remembers its folder, its
// file type and that choice in the settings' DIR section under its prefix
// (prefix + "DIR", "FILTER", "YOUTO").
//
// The kinds it answers are the document kinds of the caller:
//
//   mode     choice                  kind   name proposed
//   open     0 auto 1 대역문 2 번역문 3 HTML   0 3 2 4
//   insert   0 auto 1 대역문 2 번역문        0 2 3
//   output   0 대역문                   2      current name + ".out"
//            1 번역문                   7      current name + "_k.txt" (".html")
//            2 원문                     6      current name + "_e.txt" (".html")

#ifndef VELL_CLIENT_APP_BATCH_DLG_TEXT_FILE_H_
#define VELL_CLIENT_APP_BATCH_DLG_TEXT_FILE_H_

#include <QFileDialog>

class QComboBox;

class DlgTextFile : public QFileDialog {
  Q_OBJECT

 public:
  enum Mode { kOpen = 0, kInsert = 1, kOutput = 2 };
  // The kinds of output.
  static constexpr int kKindBilingual = 2;
  static constexpr int kKindEnglish = 6;
  static constexpr int kKindKorean = 7;
  // Control ids of the second choice and its label.
  static constexpr int kKindBoxId = 1032;
  static constexpr int kKindLabelId = 1014;

  // |filters| are Qt name filters ("텍스트 파일 (*.txt)"); |currentName| is
  // the document's path without its extension (output only); |html| says
  // that the side outputs are HTML.
  DlgTextFile(Mode mode, const QString& prefix, const QStringList& filters,
              const QString& currentName, bool html, QWidget* parent = nullptr);

  Mode mode() const { return mode_; }
  // The choice (-1 after Cancel) and the document kind it stands for.
  int selection() const { return selection_; }
  int kind() const;
  QComboBox* kind_box() { return kinds_; }
  // The name proposed for the current choice (output only).
  QString ProposedName() const;
  // The file chosen.
  QString chosen() const;

  // The kind of |selection| in |mode|; -1 for none.
  static int KindOf(Mode mode, int selection);

  void done(int result) override;

 private:
  void OnKindChosen(int index);

  Mode mode_;
  QString prefix_;
  QString current_name_;
  bool html_;
  int selection_ = 0;
  QComboBox* kinds_;
};

#endif  // VELL_CLIENT_APP_BATCH_DLG_TEXT_FILE_H_
