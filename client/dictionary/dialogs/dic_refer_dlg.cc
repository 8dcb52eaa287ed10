/*
 * Runs a modeless reference window that looks words up in every dictionary through the server.
 * Refer takes a word that LookUpWord set aside, or else the field's text. It refuses Hangul words,
 * keeps each word once at the top of the field's history, converts it to CP949 and shows
 * ReferDict's answer or a message. The result window's menu feeds its selection back to LookUpWord
 * or OnRegister, and OnRegister emits the registration request and then looks the word up again.
 * The window's place is restored on the first show and saved on each hide the program makes.
 */
#include "client/dictionary/dialogs/dic_refer_dlg.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dialog_place.h"
#include "client/dictionary/dialogs/dictionary_messages.h"
#include "client/dictionary/entries/regist_entry.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

// The key prefix under which dialog_place stores this window's place.
constexpr char kPlacePrefix[] = "DVIEW";

// Returns true for any character in the Unicode Hangul Syllables, Hangul Jamo or Hangul
// Compatibility Jamo blocks.
bool HasHangul(const QString& word) {
  for (QChar c : word) {
    const char16_t u = c.unicode();
    if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) ||
        (u >= 0x3130 && u <= 0x318F))
      return true;
  }
  return false;
}

}  // namespace

CDicReferDlg::CDicReferDlg(Transrv* server, const QFont& font, QWidget* parent)
    : QDialog(parent),
      server_(server),
      word_(new QComboBox(this)),
      refer_(new QPushButton(QStringLiteral("참조(&R)"), this)),
      register_(new QPushButton(QStringLiteral("등록(&W)"), this)),
      setup_(new QPushButton(QStringLiteral("사전 설정(&S)"), this)),
      result_(new QPlainTextEdit(this)) {
  AddDictionaryMessageTexts();
  setObjectName(QStringLiteral("dialog138"));
  setWindowTitle(QStringLiteral("사전 참조"));
  setModal(false);
  setSizeGripEnabled(true);
  word_->setObjectName(QStringLiteral("field1000"));
  word_->setEditable(true);
  // Refer keeps the history itself, so pressing Enter must not add an item as well.
  word_->setInsertPolicy(QComboBox::NoInsert);
  word_->lineEdit()->setMaxLength(kMaxWordChars);
  word_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  refer_->setObjectName(QStringLiteral("button1001"));
  refer_->setDefault(true);
  register_->setObjectName(QStringLiteral("button1002"));
  setup_->setObjectName(QStringLiteral("button1003"));
  result_->setObjectName(QStringLiteral("result1004"));
  result_->setReadOnly(true);
  result_->setFont(font);
  // A right click then emits customContextMenuRequested, which ShowResultMenu answers instead of
  // the standard menu.
  result_->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* row = new QHBoxLayout;
  row->addWidget(word_, 1);
  row->addWidget(refer_);
  row->addWidget(register_);
  row->addWidget(setup_);
  row->addWidget(MakeHelpButton(this, help_guide::kUserDictionary));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(result_, 1);
  resize(520, 360);

  connect(refer_, &QPushButton::clicked, this, &CDicReferDlg::Refer);
  connect(word_->lineEdit(), &QLineEdit::returnPressed, this, &CDicReferDlg::Refer);
  connect(register_, &QPushButton::clicked, this, &CDicReferDlg::OnRegister);
  connect(setup_, &QPushButton::clicked, this, [this] {
    emit setupRequested();
    activateWindow();
  });
  connect(result_, &QWidget::customContextMenuRequested, this,
          &CDicReferDlg::ShowResultMenu);
}

QString CDicReferDlg::CurrentWord() const { return word_->currentText().trimmed(); }

void CDicReferDlg::LookUpWord(const QString& word) {
  // A word from another program is held to what the field can show.
  pending_ = word.trimmed().left(kMaxWordChars);
  // Refer reads pending_ before the field and clears it, so a later button press reads the field
  // again.
  word_->setEditText(pending_);
  Refer();
}

void CDicReferDlg::Refer() {
  const QString word = pending_.isEmpty() ? word_->currentText().trimmed() : pending_;
  pending_.clear();
  if (word.isEmpty()) return;
  // A Hangul word is refused before it reaches the history.
  if (HasHangul(word)) {
    ShowText(MessageById(dictionary_message::kHangulWord));
    return;
  }
  // findText matches exactly and case-sensitively; removing an old copy keeps each word once, with
  // the newest at index 0.
  const int known = word_->findText(word);
  if (known >= 0) word_->removeItem(known);
  word_->insertItem(0, word);
  word_->setCurrentIndex(0);
  word_->lineEdit()->selectAll();

  std::string cp949;
  // A word that cannot be written in CP949 cannot be in the dictionaries; it stays in the history
  // all the same.
  if (!text_encoding::Utf8ToCp949(word.toStdString(), &cp949).ok) {
    ShowText(MessageById(dictionary_message::kNotInDictionary));
    return;
  }
  if (server_ == nullptr) {
    ReportStatus(status::kCannotConnect);
    return;
  }
  // The buffer is zero-filled, so an answer of nothing leaves answer[0] as zero.
  std::vector<char> answer(kAnswerBytes, '\0');
  int32_t size = kAnswerBytes;
  const Status result = server_->ReferDict(cp949.c_str(), &size, answer.data());
  // There are three outcomes: a failure other than an absent entry is reported; an absent entry or
  // an empty answer gives the not-found text; anything else is shown.
  if (result < 0 && result != status::kEntryAbsent) {
    if (!ReportStatus(result)) ShowMessageById(message_id::kNoTextForId, {result});
  } else if (result < 0 || answer[0] == '\0') {
    ShowText(MessageById(dictionary_message::kNotInDictionary));
  } else {
    // This forces a terminator into the last byte, so the conversion stops inside the buffer even
    // when the answer fills it.
    answer.back() = '\0';
    QString text = QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(answer.data()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ShowText(text);
  }
}

void CDicReferDlg::OnRegister() {
  QString word = word_->currentText().trimmed();
  // A word longer than regist::kMaxChars characters is announced and cut to that length before it
  // is emitted. An empty word is still emitted.
  if (word.size() > regist::kMaxChars) {
    ShowInfoById(regist::kMsgTooLong);
    word = word.left(regist::kMaxChars);
  }
  emit registerRequested(word);
  // The new entry shows at once.
  if (!word.isEmpty()) LookUpWord(word);
}

QString CDicReferDlg::SelectedWord(int bytes, bool first_line) const {
  QString text = result_->textCursor().selectedText();
  // selectedText marks line breaks with U+2029; they become line feeds so that section() can cut
  // at the first one.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (first_line) text = text.section(QLatin1Char('\n'), 0, 0);
  // Cut to |bytes| as the server counts them, never inside a character.
  QString cut;
  int used = 0;
  for (QChar c : text) {
    // Each ASCII character counts as one byte and any other as two. For example, with bytes 5,
    // "ab가나" keeps "ab가" (4 bytes), because "나" would make 6.
    const int width = c.unicode() < 0x80 ? 1 : 2;
    if (used + width > bytes) break;
    used += width;
    cut += c;
  }
  return cut.trimmed();
}

void CDicReferDlg::ShowResultMenu(const QPoint& at) {
  QMenu menu(this);
  const bool selected = result_->textCursor().hasSelection();
  QAction* copy = menu.addAction(QStringLiteral("복사(&C)"));
  QAction* refer = menu.addAction(QStringLiteral("참조(&R)"));
  QAction* regist = menu.addAction(QStringLiteral("등록(&W)"));
  // All three actions need a selection; without one the menu still opens, with them disabled.
  for (QAction* a : {copy, refer, regist}) a->setEnabled(selected);
  QAction* chosen = menu.exec(result_->mapToGlobal(at));
  if (chosen == copy) {
    result_->copy();
  } else if (chosen == refer) {
    LookUpWord(SelectedWord(regist::kMaxChars, true));
  } else if (chosen == regist) {
    // The limit is one byte over kMaxChars, so an ASCII selection that long reaches OnRegister
    // with kMaxChars+1 characters. OnRegister then shows the too-long message and cuts it.
    word_->setEditText(SelectedWord(regist::kMaxChars + 1, false));
    OnRegister();
  }
}

void CDicReferDlg::ShowText(const QString& text) { result_->setPlainText(text); }

void CDicReferDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The place is restored only on the first show; later shows keep wherever the user left the
  // window.
  if (placed_) return;
  placed_ = true;
  RestoreDialogPlace(this, kPlacePrefix, QSize(200, 150));
}

void CDicReferDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Only hides the program makes, such as close() or hide(), save the place; spontaneous hides
  // from the window system do not.
  if (!event->spontaneous()) SaveDialogPlace(this, kPlacePrefix);
}
