/*
 * Builds the two batch dialogs and the check that gates the file chooser's OK. CBatchFileDlg keeps
 * files_ row for row with the list widget, which shows the same paths with native separators, so
 * RemoveFiles can map a selected row back to its path by index. AddFiles and RemoveFiles both
 * rebuild through SetFiles to keep the two in step. accept() refuses an empty list with a beep and
 * a ChoiceError with its message, and the destructor stores the output folder only after an
 * accepted dialog. CBatchTransDlg passes each stop request to its callback and remembers which
 * stop was asked until ClearStop.
 */
#include "client/app/batch/batch_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"

namespace {

// Message ids and their texts, registered once by AddBatchTexts; the kTranslating text takes the
// file name through its %s.
constexpr MessageText kBatchTexts[] = {
    {batch::kTranslating, "    %s을 번역중"},
    {batch::kBatchDone, "일괄 번역을 종료했습니다."},
    {batch::kNoForm, "출력 형식을 지정해 주십시오."},
    {batch::kTooManyFiles, "동시에 지정할 수 있는 파일의 최대는 32개입니다."},
};

// kPrefix keys the remembered folder and filter of the add-files dialog; kOutputFolderKey names
// the stored output folder in section::kDir.
const QString kPrefix = QStringLiteral("BACKGROUND");
const QString kOutputFolderKey = QStringLiteral("BATCHOUTDIR");

// The order is part of the stored state: the remembered filter is an index into this list, so
// reordering it changes which filter a saved index selects.
const QStringList& InputFilters() {
  static const QStringList filters = {
      QStringLiteral("입력 파일 (*.txt *.html *.edp) (*.txt *.htm *.html *.edp)"),
      QStringLiteral("텍스트 파일 (*.txt)"), QStringLiteral("HTML 파일 (*.htm *.html)"),
      QStringLiteral("번역 파일 (*.edp)"), QStringLiteral("모든 파일 (*)")};
  return filters;
}

}  // namespace

void AddBatchTexts() {
  // The static initializer runs the lambda once, so the repeated calls from each dialog and each
  // BatchTranslation register the texts only the first time.
  static const bool added = [] {
    AddMessageTexts(kBatchTexts);
    return true;
  }();
  (void)added;
}

// The form check comes first, so 40 files with no form give kNoForm; with a form, 33 files give
// kTooManyFiles and 32 pass. Only the three form bits count.
int batch::ChoiceError(int files, int forms) {
  if ((forms & (kFormTranslation | kFormBilingual | kFormDocument)) == 0) return kNoForm;
  if (files > kMaxFiles) return kTooManyFiles;
  return 0;
}

CBatchFileDlg::CBatchFileDlg(QWidget* parent)
    : QDialog(parent),
      list_(new QListWidget(this)),
      folder_(new QLineEdit(this)),
      translation_(new QCheckBox(QStringLiteral("번역문 파일"), this)),
      bilingual_(new QCheckBox(QStringLiteral("대역 파일"), this)),
      document_(new QCheckBox(QStringLiteral("번역 파일"), this)) {
  // The texts must exist before accept() can show kNoForm or kTooManyFiles.
  AddBatchTexts();
  setWindowTitle(QStringLiteral("일괄 번역"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* add = new QPushButton(QStringLiteral("파일 추가(&A)..."), this);
  auto* remove = new QPushButton(QStringLiteral("빼기(&R)"), this);
  connect(add, &QPushButton::clicked, this, &CBatchFileDlg::AddFiles);
  connect(remove, &QPushButton::clicked, this, &CBatchFileDlg::RemoveFiles);
  auto* folderButton = new QPushButton(QStringLiteral("출력 폴더(&F)..."), this);
  folderButton->setObjectName(QStringLiteral("control%1").arg(kOutputFolderButton));
  connect(folderButton, &QPushButton::clicked, this, &CBatchFileDlg::ChooseOutputFolder);
  folder_->setPlaceholderText(QStringLiteral("입력 파일과 같은 폴더"));
  // Starts from the folder stored after an earlier accepted dialog; an empty field means each
  // output goes next to its input.
  folder_->setText(ReadSettingString(section::kDir, kOutputFolderKey, QString()));
  // Checked by default, so an untouched dialog passes ChoiceError's form check.
  document_->setChecked(true);

  auto* files = new QHBoxLayout;
  files->addWidget(list_, 1);
  auto* fileButtons = new QVBoxLayout;
  fileButtons->addWidget(add);
  fileButtons->addWidget(remove);
  fileButtons->addStretch();
  files->addLayout(fileButtons);
  auto* folder = new QHBoxLayout;
  folder->addWidget(new QLabel(QStringLiteral("출력 폴더:"), this));
  folder->addWidget(folder_, 1);
  folder->addWidget(folderButton);
  auto* forms = new QGroupBox(QStringLiteral("출력 형식"), this);
  auto* formsLayout = new QHBoxLayout(forms);
  for (QCheckBox* box : {translation_, bilingual_, document_})
    formsLayout->addWidget(box);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CBatchFileDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CBatchFileDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(files);
  layout->addLayout(folder);
  layout->addWidget(forms);
  layout->addWidget(buttons);
  resize(560, 380);
}

CBatchFileDlg::~CBatchFileDlg() {
  // An empty folder is not written, so clearing the field does not erase the stored one.
  if (result() == QDialog::Accepted && !output_folder().isEmpty())
    AppSettingsStore().WriteString(section::kDir, kOutputFolderKey, output_folder());
}

void CBatchFileDlg::SetFiles(const QStringList& files) {
  files_ = files;
  list_->clear();
  // Row i of the list is files_[i]; RemoveFiles depends on this.
  for (const QString& file : files_) list_->addItem(QDir::toNativeSeparators(file));
}

QString CBatchFileDlg::output_folder() const { return folder_->text().trimmed(); }

void CBatchFileDlg::SetOutputFolder(const QString& folder) { folder_->setText(folder); }

int CBatchFileDlg::forms() const {
  return (translation_->isChecked() ? batch::kFormTranslation : 0) |
         (bilingual_->isChecked() ? batch::kFormBilingual : 0) |
         (document_->isChecked() ? batch::kFormDocument : 0);
}

QCheckBox* CBatchFileDlg::check(int id) {
  // Any id other than the first two, kDocumentCheck or an unknown one, gives document_.
  return id == kTranslationCheck ? translation_
         : id == kBilingualCheck ? bilingual_
                                 : document_;
}

void CBatchFileDlg::accept() {
  if (files_.isEmpty()) {
    QApplication::beep();
    return;
  }
  // A nonzero ChoiceError is itself the message id that is shown.
  if (const int error = batch::ChoiceError(static_cast<int>(files_.size()), forms())) {
    ShowMessageById(error);
    return;
  }
  QDialog::accept();
}

void CBatchFileDlg::AddFiles() {
  // value() gives an empty string for an index out of range, so no filter is preselected then.
  QString selected = InputFilters().value(RememberedDialogFilter(kPrefix));
  const QStringList chosen = QFileDialog::getOpenFileNames(
      this, QStringLiteral("일괄 번역"), RememberedDialogFolder(kPrefix, QString()),
      InputFilters().join(QStringLiteral(";;")), &selected);
  if (chosen.isEmpty()) return;
  // Remembers the first chosen file's folder and the filter's index; a filter not found (-1) is
  // stored as 0.
  RememberDialogChoice(kPrefix, chosen.first(),
                       std::max(0, static_cast<int>(InputFilters().indexOf(selected))));
  QStringList files = files_;
  // Paths already in the list are skipped, and new ones are appended in the order chosen.
  for (const QString& file : chosen)
    if (!files.contains(file)) files << file;
  SetFiles(files);
}

void CBatchFileDlg::RemoveFiles() {
  QStringList files;
  for (int i = 0; i < list_->count(); ++i)
    if (!list_->item(i)->isSelected()) files << files_.value(i);
  SetFiles(files);
}

void CBatchFileDlg::ChooseOutputFolder() {
  const QString folder = QFileDialog::getExistingDirectory(
      this, QStringLiteral("출력 폴더"), output_folder());
  // A cancelled folder dialog returns an empty string, which keeps the current text.
  if (!folder.isEmpty()) folder_->setText(folder);
}

CBatchTransDlg::CBatchTransDlg(std::function<void()> stop, QWidget* parent)
    : QDialog(parent),
      stop_(std::move(stop)),
      file_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      stop_file_(new QPushButton(QStringLiteral("현재 파일 번역 중지"), this)),
      stop_all_(new QPushButton(QStringLiteral("전체 종료"), this)) {
  setObjectName(QStringLiteral("dialog132"));
  setWindowTitle(QStringLiteral("일괄 번역"));
  progress_->setObjectName(QStringLiteral("control1001"));
  file_->setObjectName(QStringLiteral("control1002"));
  file_->setMinimumWidth(360);
  connect(stop_file_, &QPushButton::clicked, this, [this] { Stop(kStopFile); });
  connect(stop_all_, &QPushButton::clicked, this, [this] { Stop(kStopAll); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(stop_file_);
  buttons->addWidget(stop_all_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(file_);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
}

void CBatchTransDlg::SetFile(const QString& name, int sentences) {
  file_->setText(QStringLiteral("파일 번역중: %1").arg(QDir::toNativeSeparators(name)));
  // The maximum is at least 1, so a file with no sentences still gets a range of 0 to 1 rather
  // than 0 to 0, which QProgressBar shows as busy.
  progress_->setRange(0, std::max(sentences, 1));
  progress_->setValue(0);
}

void CBatchTransDlg::SetProgress(int sentence) {
  // The bar only moves forward and is clamped: with a maximum of 10, SetProgress(12) shows 10, and
  // a later SetProgress(5) is ignored.
  if (sentence > progress_->value())
    progress_->setValue(std::min(sentence, progress_->maximum()));
}

// Closing the window or pressing Escape stops only the current file and leaves the dialog open,
// since QDialog::reject is not called.
void CBatchTransDlg::reject() { Stop(kStopFile); }

void CBatchTransDlg::Stop(int which) {
  // A stop-all is final: a later stop-file neither replaces it nor calls the callback again.
  if (stop_asked_ == kStopAll) return;
  stop_asked_ = which;
  if (stop_) stop_();
}
