/*
 * Builds a Qt (non-native) file dialog with an extra grid row: a combo box of document kinds whose
 * entries depend on the mode. The constructor restores the folder, filter and kind remembered
 * under the prefix. done() writes them back only on an accepted, non-empty choice. KindOf turns a
 * combo position into the caller's kind, and in output mode each change of kind replaces the
 * proposed name.
 */
#include "client/app/batch/dlg_text_file.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "client/app/batch/output_names.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"

namespace {

constexpr const char* kTitles[] = {"열기", "삽입", "출력"};

constexpr const char* kOpenChoices[] = {"확장자로 자동 인식", "대역문", "번역문",
                                        "HTML 파일"};
constexpr const char* kInsertChoices[] = {"확장자로 자동 인식", "대역문", "번역문 "};
constexpr const char* kOutputChoices[] = {"대역문", "번역문", "원문"};

// Kinds by combo position; each table has one entry per choice in the matching list above, which
// KindOf relies on.
constexpr int kOpenKinds[] = {0, 3, 2, 4};
constexpr int kInsertKinds[] = {0, 2, 3};
constexpr int kOutputKinds[] = {DlgTextFile::kKindBilingual, DlgTextFile::kKindKorean,
                                DlgTextFile::kKindEnglish};

}  // namespace

int DlgTextFile::KindOf(Mode mode, int selection) {
  // Out-of-range positions, including the -1 left by a cancel, give -1 rather than reading past
  // the table.
  auto pick = [selection](const auto& kinds) {
    const int count = static_cast<int>(std::size(kinds));
    return selection >= 0 && selection < count ? kinds[selection] : -1;
  };
  switch (mode) {
    case kOpen:
      return pick(kOpenKinds);
    case kInsert:
      return pick(kInsertKinds);
    default:
      return pick(kOutputKinds);
  }
}

DlgTextFile::DlgTextFile(Mode mode, const QString& prefix, const QStringList& filters,
                         const QString& currentName, bool html, QWidget* parent)
    : QFileDialog(parent),
      mode_(mode),
      prefix_(prefix),
      current_name_(currentName),
      html_(html),
      kinds_(new QComboBox(this)) {
  // The dialog's own widgets carry the second choice: Qt's, not the desktop's.
  setOption(QFileDialog::DontUseNativeDialog, true);
  // A file that is there is replaced only after the caller has asked.
  setOption(QFileDialog::DontConfirmOverwrite, true);
  setWindowTitle(QString::fromUtf8(kTitles[mode]));
  setAcceptMode(mode == kOutput ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  setFileMode(mode == kOutput ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  setNameFilters(filters);
  const int filter = RememberedDialogFilter(prefix);
  // A remembered filter index outside the current filter list is ignored and Qt's default filter
  // stays.
  if (filter >= 0 && filter < filters.size()) selectNameFilter(filters[filter]);
  const QString folder = RememberedDialogFolder(prefix, QFileInfo(currentName).path());
  if (!folder.isEmpty()) setDirectory(folder);

  const char* const* choices = mode == kOpen     ? kOpenChoices
                               : mode == kInsert ? kInsertChoices
                                                 : kOutputChoices;
  const int count = mode == kOpen ? 4 : 3;
  for (int i = 0; i < count; ++i) kinds_->addItem(QString::fromUtf8(choices[i]));
  kinds_->setObjectName(QStringLiteral("control%1").arg(kKindBoxId));
  auto* label = new QLabel(QStringLiteral("문서 종류(&K):"), this);
  label->setObjectName(QStringLiteral("control%1").arg(kKindLabelId));
  label->setBuddy(kinds_);
  // The extra row is added only when the dialog's layout is a grid; otherwise the box and label
  // stay out of the layout.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(kinds_, row, 1);
  }
  const int remembered =
      ReadSettingInt(section::kDir, prefix + QStringLiteral("YOUTO"), 0);
  // A stored value outside the list is clamped, e.g. a remembered 3 in output mode becomes 2.
  selection_ = std::clamp(remembered, 0, count - 1);
  kinds_->setCurrentIndex(selection_);
  connect(kinds_, &QComboBox::currentIndexChanged, this, &DlgTextFile::OnKindChosen);
  // Output mode starts with a name for the remembered kind, e.g. choice 0 turns "/d/report" into
  // "/d/report.out".
  if (mode == kOutput) selectFile(ProposedName());
}

int DlgTextFile::kind() const { return KindOf(mode_, selection_); }

QString DlgTextFile::ProposedName() const {
  if (mode_ != kOutput) return QString();
  switch (kind()) {
    case kKindBilingual:
      return current_name_ + QStringLiteral(".out");
    case kKindKorean:
      return AppendOutputSuffix(current_name_, output_names::kLanguageKorean, html_);
    case kKindEnglish:
      return AppendOutputSuffix(current_name_, output_names::kLanguageEnglish, html_);
    default:
      // After a cancel in output mode the kind is -1 and the name comes back without a suffix.
      return current_name_;
  }
}

QString DlgTextFile::chosen() const { return selectedFiles().value(0); }

void DlgTextFile::OnKindChosen(int index) {
  selection_ = index;
  if (mode_ == kOutput) selectFile(ProposedName());
}

void DlgTextFile::done(int result) {
  if (result == QDialog::Accepted && !chosen().isEmpty()) {
    RememberDialogChoice(
        prefix_, chosen(),
        std::max(0, static_cast<int>(nameFilters().indexOf(selectedNameFilter()))));
    AppSettingsStore().WriteInt(section::kDir, prefix_ + QStringLiteral("YOUTO"),
                                selection_);
  } else {
    // Cancel, or an accept with no file, marks no choice, so kind() returns -1 too.
    selection_ = -1;
  }
  QFileDialog::done(result);
}
