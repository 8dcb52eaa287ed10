// BatchTranslation: the batch translation of files through the view's
// document and its translation run.
//
// The files are taken in ascending byte order of their names.  Each is
// opened as the view's document (a text, a page, or a translation
// document), translated from its first sentence to its last by the view's
// run while the progress window shows the sentence reached, and its outputs
// are written into the output folder (beside the input when none is given)
// under the input's name: the Korean side as text ("name_k.txt", or the page
// as "name_k.html"), both sides (".out"), the translation document
// (".edp").  Outputs are written only after the file's run has ended, each
// as a new file renamed into place: a stop leaves the files already done
// whole and no file of the one it stopped.
//
// Names: an output that exists before the batch is replaced only when the
// user says so (else the output takes a free name beside it); two inputs
// whose outputs would share a name never write over each other.

#ifndef VELL_CLIENT_APP_BATCH_BATCH_TRANSLATION_H_
#define VELL_CLIENT_APP_BATCH_BATCH_TRANSLATION_H_

#include <QObject>
#include <QSet>
#include <QStringList>

class CBatchTransDlg;
class CVellView;

class BatchTranslation : public QObject {
  Q_OBJECT

 public:
  // What one file's translation came to.
  enum Result {
    kStoppedAll = 1,   // "전체 종료"
    kStoppedFile = 2,  // "현재 파일 번역 중지"
    kWritten = 4,      // translated and written
    kOpenFailed = 5,   // the file could not be opened
    kFailed = 6,       // the run could not start or the server was lost; or
                       // an output could not be written
  };

  explicit BatchTranslation(CVellView& view, QObject* parent = nullptr);
  ~BatchTranslation() override;

  // The output paths of |file| for |forms| (batch::kForm*), before any
  // free-name choice.
  static QStringList OutputPaths(const QString& file, const QString& folder, int forms);

  // Runs the batch; false when the user cancelled before it began.  The
  // user's document is put aside meanwhile and is back at the end as it
  // was, its unsaved changes included.
  bool Run(QStringList files, const QString& folder, int forms);

  // The results of the last Run, by input file in the order translated.
  const QList<QPair<QString, int>>& results() const { return results_; }
  // The files the last Run wrote.
  const QStringList& written() const { return written_; }
  CBatchTransDlg* progress_dialog() { return progress_; }

 signals:
  // A file's run began (for the progress of a caller).
  void fileStarted(const QString& file);

 private:
  int TranslateFile(const QString& file, const QString& folder, int forms);
  QString TargetName(const QString& planned);

  CVellView& view_;
  CBatchTransDlg* progress_ = nullptr;
  bool replace_existing_ = false;
  QSet<QString> taken_;
  QStringList written_;
  QList<QPair<QString, int>> results_;
};

// The batch command: chooses the files and runs the batch.
void OnBatchTranslate(CVellView& view);

#endif  // VELL_CLIENT_APP_BATCH_BATCH_TRANSLATION_H_
