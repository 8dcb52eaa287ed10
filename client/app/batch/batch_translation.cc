/*
 * Runs a batch over the chosen files. It sorts them, offers to save a modified document, asks once
 * about replacing outputs that already exist, and saves the user's document aside as a temporary
 * .edp. Then it opens each file in the view, runs the translation to the end inside a local event
 * loop and saves the chosen forms. Each file's result is appended to results_, and a stop-all or a
 * failure ends the loop. TargetName and taken_ keep two outputs of one batch off the same path;
 * afterwards the document is reloaded from the aside file with its path, kind, modified flag and
 * caret.
 */
#include "client/app/batch/batch_translation.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "client/app/batch/batch_dialogs.h"
#include "client/app/batch/output_names.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"

namespace {

constexpr int32_t kAskSaveFirst = 40446;
constexpr MessageText kTexts[] = {
    {kAskSaveFirst, "%s\n변경된 문서가 있습니다. 일괄 번역 전에 저장하시겠습니까?"},
};

// How many of the outputs that exist the question names.
constexpr int kNamesShown = 10;
// Interval of the wait loop in TranslateFile, which polls for the run's end and moves the progress
// bar.
constexpr int kTickMs = 50;

}  // namespace

BatchTranslation::BatchTranslation(CVellView& view, QObject* parent)
    : QObject(parent), view_(view) {
  AddBatchTexts();
  AddOutputNameTexts();
  // Registered once per process, though a BatchTranslation is built for each batch.
  static const bool added = [] {
    AddMessageTexts(kTexts);
    return true;
  }();
  (void)added;
}

BatchTranslation::~BatchTranslation() { delete progress_; }

// Paths are made in the fixed order translation, bilingual, document, the order TranslateFile
// takes them in. With an empty folder they go next to the input; a base of "a.b.txt" is "a.b", so
// its bilingual output is "a.b.out".
QStringList BatchTranslation::OutputPaths(const QString& file, const QString& folder,
                                          int forms) {
  const QFileInfo info(file);
  const QDir dir(folder.isEmpty() ? info.absolutePath() : folder);
  const QString base = dir.filePath(info.completeBaseName());
  const bool html = GetFileKind(file) == kFileKindHtml;
  QStringList paths;
  if (forms & batch::kFormTranslation)
    paths << AppendOutputSuffix(base, output_names::kLanguageKorean, html);
  if (forms & batch::kFormBilingual) paths << base + QStringLiteral(".out");
  if (forms & batch::kFormDocument) paths << base + QStringLiteral(".edp");
  return paths;
}

QString BatchTranslation::TargetName(const QString& planned) {
  // A file that was there before the batch is replaced when the user agreed;
  // one this batch wrote never is.
  QString path = planned;
  // An existing file is kept and a free name chosen unless the user agreed to replace it. A path
  // this batch already wrote, such as "a.edp" from both "a.txt" and "a.html", always gets a free
  // name.
  if (taken_.contains(path) || (QFileInfo::exists(path) && !replace_existing_))
    path =
        FreeOutputName(planned, [this](const QString& p) { return taken_.contains(p); });
  taken_.insert(path);
  return path;
}

bool BatchTranslation::Run(QStringList files, const QString& folder, int forms) {
  // Returns false, doing nothing, on a refusal or cancel; once the batch starts it returns true
  // even if files failed.
  if (files.isEmpty() || batch::ChoiceError(static_cast<int>(files.size()), forms) != 0)
    return false;
  // Names in ascending byte order.
  std::sort(files.begin(), files.end(),
            [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
  // The batch empties the document: a changed one is saved first if the user
  // wants it.
  if (view_.doc().modified()) {
    const int answer = AskYesNoCancelById(kAskSaveFirst, {view_.doc().Title()});
    // Answer 2 cancels the batch; answer 1 saves first and cancels if saving fails. Any other
    // answer goes on, and the unsaved changes still come back through the aside file.
    if (answer == 2 || (answer == 1 && !view_.SaveDocument())) return false;
  }
  // Collected before anything is written, so the question names only files that were there before
  // the batch, each once.
  QStringList existing;
  for (const QString& file : files)
    for (const QString& path : OutputPaths(file, folder, forms))
      if (QFileInfo::exists(path) && !existing.contains(path)) existing << path;
  replace_existing_ = false;
  if (!existing.isEmpty()) {
    // At most kNamesShown paths are named, with a "..." line when there are more.
    QStringList shown = existing.mid(0, kNamesShown);
    if (existing.size() > kNamesShown) shown << QStringLiteral("...");
    const int answer = AskYesNoCancelById(output_names::kAskReplaceBatch,
                                          {QDir::toNativeSeparators(shown.join('\n'))});
    if (answer == 2) return false;
    // Any answer but yes keeps the existing files, and their outputs get free names.
    replace_existing_ = answer == 1;
  }
  taken_.clear();
  written_.clear();
  results_.clear();

  // The user's document goes aside for the batch and comes back after it,
  // unsaved changes and all; the batch's files stay out of the recent list.
  QTemporaryDir aside;
  const QString saved_path = view_.doc().path();
  const QString saved_from = view_.doc().read_from();
  const int saved_kind = view_.doc().current_kind();
  const bool saved_modified = view_.doc().modified();
  const TextPosition saved_caret = view_.text_pane()->CaretPosition();
  CTextPane& pane = *view_.text_pane();
  // An untitled document with a single empty sentence counts as no document and is not set aside.
  const bool has_document = pane.store().GetSentenceCount() > 1 ||
                            !pane.GetSentenceText(1, 0).empty() ||
                            !pane.GetSentenceText(1, 1).empty() || !saved_path.isEmpty();
  const QString aside_file =
      aside.isValid() ? aside.filePath(QStringLiteral("document.edp")) : QString();
  // A document that cannot be saved aside blocks the batch.
  if (has_document && (aside_file.isEmpty() || pane.SaveTranDoc(aside_file) < 0))
    return false;  // the document is never lost: no batch (the user was told)
  view_.doc().set_opens_recorded(false);

  delete progress_;
  // The callback only stops a run that is going; the dialog itself records whether one file or all
  // were asked.
  progress_ = new CBatchTransDlg(
      [this] {
        if (view_.run().running()) view_.OnStopTranslation();
      },
      view_.window());
  // Application-modal, so the user cannot edit the view while the batch uses it.
  progress_->setWindowModality(Qt::ApplicationModal);
  progress_->show();
  view_.set_batch_running(true);
  for (const QString& file : files) {
    SetStatusTextById(batch::kTranslating, {QFileInfo(file).fileName()});
    const int result = TranslateFile(file, folder, forms);
    results_.append({file, result});
    // An open failure or a stopped file moves on to the next file.
    if (result == kStoppedAll || result == kFailed) break;
  }
  progress_->hide();
  view_.set_batch_running(false);
  view_.doc().set_opens_recorded(true);
  // Clears the last batch file first; if reloading fails, the view stays a new, empty document.
  view_.doc().OnNewDocument();
  if (has_document) {
    if (pane.LoadTranDoc(aside_file, 0) >= 0) {
      view_.doc().RestoreState(saved_path, saved_from, saved_kind, saved_modified);
      pane.MoveCaretTo(saved_caret.sentence, 0, saved_caret.side);
    }
  }
  ShowInfoById(batch::kBatchDone);
  return true;
}

int BatchTranslation::TranslateFile(const QString& file, const QString& folder,
                                    int forms) {
  CTextPane& pane = *view_.text_pane();
  pane.ResetDocument(0);
  if (!view_.doc().OnOpenDocument(file, kFileKindByExtension)) {
    pane.ResetDocument(0);
    return kOpenFailed;
  }
  // A stop asked during the previous file must not carry over to this one.
  progress_->ClearStop();
  progress_->SetFile(QFileInfo(file).fileName(),
                     static_cast<int>(pane.store().GetSentenceCount()));
  TranslationRun& run = view_.run();
  bool began = false;
  bool ended = false;
  // A stop that did not come from the progress window (the main window
  // closing, the program ending) ends the batch too.
  bool stoppedElsewhere = false;
  // The lambdas capture locals by reference, so all three connections are removed before
  // returning.
  const auto onBegun =
      connect(&run, &TranslationRun::runBegun, this, [&] { began = true; });
  const auto onEnded =
      connect(&run, &TranslationRun::runEnded, this, [&] { ended = true; });
  const auto onState =
      connect(&run, &TranslationRun::stateChanged, this, [&](uint16_t state) {
        if (state == translation_run::kStopRequested) stoppedElsewhere = true;
      });
  pane.layout().ClearSelection();
  pane.MoveCaretTo(1, 0, 0);
  emit fileStarted(file);
  run.OnTranslateToEnd();
  // The run may end inside OnTranslateToEnd or never begin; the loop waits only for one that began
  // and has not ended.
  if (began && !ended) {
    QEventLoop loop;
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop, [&] {
      if (ended || !run.running()) {
        loop.quit();
        return;
      }
      progress_->SetProgress(run.current());
    });
    tick.start(kTickMs);
    loop.exec();
  }
  disconnect(onBegun);
  disconnect(onState);
  disconnect(onEnded);

  int result = kWritten;
  const Transrv* server = theSettings.server();
  // The dialog's stop wins and its code is returned as the result; then a stop from elsewhere or a
  // run still going; then a run that never began or a lost server connection. Only after that are
  // the outputs saved.
  if (progress_->stop_asked() != 0) {
    result = progress_->stop_asked();
  } else if (stoppedElsewhere || (began && !ended && run.running())) {
    // The loop also ends when the program quits with the run still going.
    result = kStoppedAll;
  } else if (!began || (server != nullptr && !server->connected())) {
    result = kFailed;
  } else {
    progress_->SetProgress(progress_->progress()->maximum());
    const QStringList paths = OutputPaths(file, folder, forms);
    int next = 0;
    const bool html = GetFileKind(file) == kFileKindHtml;
    // Each call takes the next planned path, which matches the form order of OutputPaths.
    auto target = [&] { return TargetName(paths.value(next++)); };
    bool ok = true;
    if (ok && (forms & batch::kFormTranslation)) {
      const QString path = target();
      // SaveTranDoc reports success as 0; the first failing save skips the remaining forms and
      // fails the file.
      ok = html ? pane.SaveHtml(path, 1) : pane.SaveText(path, 1, 0, 9999);
      if (ok) written_ << path;
    }
    if (ok && (forms & batch::kFormBilingual)) {
      const QString path = target();
      ok = pane.SaveBilingual(path, 0, 9999);
      if (ok) written_ << path;
    }
    if (ok && (forms & batch::kFormDocument)) {
      const QString path = target();
      ok = pane.SaveTranDoc(path, 0, 9999) == 0;
      if (ok) written_ << path;
    }
    if (!ok) result = kFailed;
  }
  // Empties the pane so the next file, or the restored document, starts from a clean state.
  pane.ResetDocument(0);
  return result;
}

void OnBatchTranslate(CVellView& view) {
  CBatchFileDlg dialog(view.window());
  if (dialog.exec() != QDialog::Accepted) return;
  // The dialog has already checked the choice; Run checks it again.
  BatchTranslation batch(view);
  batch.Run(dialog.files(), dialog.output_folder(), dialog.forms());
}
