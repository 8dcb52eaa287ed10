/*
 * A non-modal browser over a CDicCatalog it is given. Create fills the word box from the
 * catalogue's history. OnSearch turns the typed word into CP949 and looks it up, and Prev/Next
 * step from the headword shown. ShowResult turns the status and result lines into the text shown.
 * The first show places the dialog; a hide the program makes saves the place and writes the box's
 * words back into the history.
 */
#include "client/dictionary/dialogs/dic_browse_dlg.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string>

#include "client/dictionary/catalog/dic_catalog.h"
#include "client/dictionary/dialogs/dialog_place.h"
#include "platform/text_encoding.h"

namespace {

constexpr char kNoWord[] = "단어를 지정해 주십시오.";
constexpr char kBufferShort[] = "영한/한영 사전의 표시 버퍼가 부족합니다.";
constexpr char kCannotOpen[] = "영한/한영 사전을 열 수 없습니다.";
constexpr char kSearchFailed[] = "영한/한영 사전 검색에 실패했습니다.";
constexpr char kPlacePrefix[] = "MIRTO";

QString FromCp949(const std::string& cp949) {
  // Lossy, so bytes that are not valid CP949 still display rather than fail.
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(cp949));
}

}  // namespace

CDicBrowseDlg::CDicBrowseDlg(CDicCatalog* catalog, const QFont& font, QWidget* parent)
    : QDialog(parent),
      catalog_(catalog),
      word_(new QComboBox(this)),
      search_(new QPushButton(QStringLiteral("검색(&S)"), this)),
      prev_(new QPushButton(QStringLiteral("◀ 이전(&P)"), this)),
      next_(new QPushButton(QStringLiteral("다음 ▶(&N)"), this)),
      result_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("dialog162"));
  setWindowTitle(QStringLiteral("영한 사전"));
  setModal(false);
  word_->setObjectName(QStringLiteral("field1033"));
  word_->setEditable(true);
  word_->setInsertPolicy(QComboBox::NoInsert);
  word_->lineEdit()->setMaxLength(kMaxWordLength);
  word_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  word_->setFont(font);
  search_->setObjectName(QStringLiteral("button1041"));
  search_->setDefault(true);
  prev_->setObjectName(QStringLiteral("button1044"));
  next_->setObjectName(QStringLiteral("button1045"));
  result_->setObjectName(QStringLiteral("result1047"));
  result_->setReadOnly(true);
  result_->setFont(font);
  result_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  auto* row = new QHBoxLayout;
  row->addWidget(word_, 1);
  row->addWidget(search_);
  row->addWidget(prev_);
  row->addWidget(next_);
  row->addWidget(MakeHelpButton(this, help_guide::kDictionaryBrowser));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(result_, 1);
  resize(520, 420);

  connect(search_, &QPushButton::clicked, this, &CDicBrowseDlg::OnSearch);
  connect(prev_, &QPushButton::clicked, this, &CDicBrowseDlg::OnPrev);
  connect(next_, &QPushButton::clicked, this, &CDicBrowseDlg::OnNext);
  connect(word_->lineEdit(), &QLineEdit::returnPressed, this, &CDicBrowseDlg::OnSearch);
}

void CDicBrowseDlg::Create() {
  word_->clear();
  for (const std::string& word : catalog_->history().words())
    word_->addItem(FromCp949(word));
  // The newest word is the last item, so it is the one preselected.
  if (word_->count() > 0) word_->setCurrentIndex(word_->count() - 1);
}

void CDicBrowseDlg::SearchWord(const QString& word) {
  if (word.trimmed().isEmpty()) return;
  // Blank words are ignored. The cut matches the line edit's maximum length.
  word_->setEditText(word.trimmed().left(kMaxWordLength));
  OnSearch();
}

void CDicBrowseDlg::OnSearch() {
  QLineEdit* edit = word_->lineEdit();
  // With focus and a selection only the selected part is searched: selecting "run" in "run fast"
  // looks up "run".
  const QString word =
      (edit->hasFocus() && edit->hasSelectedText() ? edit->selectedText() : edit->text())
          .trimmed();
  if (word.isEmpty()) {
    word_->setFocus();
    ShowMessage(kNoWord);
    return;
  }
  // The newest word ends the list, once.
  const int known = word_->findText(word);
  if (known >= 0) word_->removeItem(known);
  word_->addItem(word);
  word_->setCurrentIndex(word_->count() - 1);
  bool korean = false;
  // Any character above 0x7F selects the double-byte side (0x402), accented Latin letters
  // included.
  for (QChar c : word) korean |= c.unicode() > 0x7F;
  std::string cp949;
  const bool converted = text_encoding::Utf8ToCp949(word.toStdString(), &cp949).ok;
  // The word is put back and selected, so the next typed word replaces it.
  word_->setEditText(word);
  edit->selectAll();
  if (!converted) {
    // A word CP949 cannot hold is shown as a failed search.
    ShowResult(-1);
    return;
  }
  ShowResult(catalog_->SearchHeadword(korean ? 0x402 : 0x401, cp949, 0));
}

void CDicBrowseDlg::OnPrev() { ShowResult(catalog_->PrevHeadword()); }

void CDicBrowseDlg::OnNext() { ShowResult(catalog_->NextHeadword()); }

void CDicBrowseDlg::ShowResult(int status) {
  if (status < 0) {
    // Only -2000 has its own message; every other negative status, -1 included, shows the search
    // failure.
    ShowMessage(status == -2000 ? kCannotOpen : kSearchFailed);
    return;
  }
  const DicResultList& lines = catalog_->results();
  // A list of fewer than three lines leaves the previous text on screen.
  if (lines.size() < 3) return;
  std::string shown;
  bool cut = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = std::string(lines.text(i)) + "\r\n";
    // Sizes are counted in CP949 bytes with "\r\n" after each line. The line that would bring the
    // total to kDisplayBytes or more, and all after it, are dropped; the "\r\n" is turned into
    // "\n" only afterwards.
    if (shown.size() + line.size() >= static_cast<size_t>(kDisplayBytes)) {
      cut = true;
      break;
    }
    shown += line;
  }
  QString text = FromCp949(shown);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result_->setPlainText(text);
  if (cut) {
    result_->appendPlainText(QString::fromUtf8(kBufferShort));
    QApplication::beep();
  }
}

void CDicBrowseDlg::ShowMessage(const char* utf8) {
  result_->setPlainText(QString::fromUtf8(utf8));
  QApplication::beep();
}

void CDicBrowseDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show restores the kept place; later shows keep the current one.
  if (placed_) return;
  placed_ = true;
  RestoreDialogPlace(this, kPlacePrefix, QSize(200, 150));
}

void CDicBrowseDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Hides the window system causes on its own save nothing; only hides by the program save the
  // place and the history.
  if (event->spontaneous()) return;
  SaveDialogPlace(this, kPlacePrefix);
  catalog_->history().Clear();
  for (int i = 0; i < word_->count(); ++i) {
    std::string cp949;
    // Words CP949 cannot hold are left out of the history, and Add's result is not checked.
    if (text_encoding::Utf8ToCp949(word_->itemText(i).toStdString(), &cp949).ok)
      catalog_->history().Add(cp949);
  }
}
