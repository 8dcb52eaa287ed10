// The two windows of a batch translation: CBatchFileDlg chooses the input
// files (at most 32), the output folder and the output forms; CBatchTransDlg
// shows the file being translated with its progress and offers to stop that
// file or the whole batch.

#ifndef VELL_CLIENT_APP_BATCH_BATCH_DIALOGS_H_
#define VELL_CLIENT_APP_BATCH_BATCH_DIALOGS_H_

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace batch {

// Output forms, as bits.
inline constexpr int kFormTranslation = 1;  // the Korean side as text ("_k")
inline constexpr int kFormBilingual = 2;    // both sides (".out")
inline constexpr int kFormDocument = 4;     // the translation document (".edp")

inline constexpr int kMaxFiles = 32;

// Message ids.
inline constexpr int32_t kTranslating = 40440;  // "    %s을 번역중"
inline constexpr int32_t kBatchDone = 40441;
inline constexpr int32_t kNoForm = 40442;
inline constexpr int32_t kTooManyFiles = 40443;

// What the file chooser's OK refuses: 0, kNoForm or kTooManyFiles.
int ChoiceError(int files, int forms);

}  // namespace batch

// Adds the texts of the batch to the string table (once).
void AddBatchTexts();

class CBatchFileDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids.
  static constexpr int kOutputFolderButton = 1002;
  static constexpr int kTranslationCheck = 1005;
  static constexpr int kBilingualCheck = 1006;
  static constexpr int kDocumentCheck = 1007;

  explicit CBatchFileDlg(QWidget* parent = nullptr);
  ~CBatchFileDlg() override;

  QStringList files() const { return files_; }
  void SetFiles(const QStringList& files);
  QString output_folder() const;
  void SetOutputFolder(const QString& folder);
  // The checked forms (batch::kForm*).
  int forms() const;
  QCheckBox* check(int id);

  void accept() override;

 private:
  void AddFiles();
  void RemoveFiles();
  void ChooseOutputFolder();

  QStringList files_;
  QListWidget* list_;
  QLineEdit* folder_;
  QCheckBox* translation_;
  QCheckBox* bilingual_;
  QCheckBox* document_;
};

class CBatchTransDlg : public QDialog {
  Q_OBJECT

 public:
  // What a button asks: 1 stop everything, 2 stop this file.
  static constexpr int kStopAll = 1;
  static constexpr int kStopFile = 2;
  static constexpr int kStopAllButton = 1000;

  // |stop| asks the translation to stop; the dialog remembers which stop.
  CBatchTransDlg(std::function<void()> stop, QWidget* parent = nullptr);

  void SetFile(const QString& name, int sentences);
  void SetProgress(int sentence);
  int stop_asked() const { return stop_asked_; }
  void ClearStop() { stop_asked_ = 0; }
  QPushButton* stop_file_button() { return stop_file_; }
  QPushButton* stop_all_button() { return stop_all_; }
  QProgressBar* progress() { return progress_; }

  void reject() override;

 private:
  void Stop(int which);

  std::function<void()> stop_;
  int stop_asked_ = 0;
  QLabel* file_;
  QProgressBar* progress_;
  QPushButton* stop_file_;
  QPushButton* stop_all_;
};

#endif  // VELL_CLIENT_APP_BATCH_BATCH_DIALOGS_H_
