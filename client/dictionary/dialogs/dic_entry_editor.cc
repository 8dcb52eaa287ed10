/*
 * Edits a word's user-dictionary lines and sends them back as one entry. The constructor builds
 * the window and fills the text from the server's stored lines for the word; if the server has
 * none, it uses the line passed in, and it empties the text when it is too large. When OK is
 * pressed, each line is converted to CP949 and checked by PrepareEditorText, then sent with
 * SetDict. A failure is mapped back to the editor line it came from, which is selected so the user
 * sees it.
 */
#include "client/dictionary/dialogs/dic_entry_editor.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dictionary_messages.h"
#include "client/dictionary/entries/regist_entry.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

// The semantic features a line may name, in the list's order after its empty
// first item.
constexpr const char* kFeatureNames[] = {
    "ACTION",       "ANIMAL", "ANIMATE",  "BUILDING", "COLOR",   "COMPUTER", "CONDITION",
    "FOOD",         "GAS",    "HUMAN",    "IDEA",     "it",      "LAW",      "LOCATION",
    "MATERIAL",     "MATTER", "MEDICINE", "METHOD",   "NATION",  "NUMBER",   "oneself",
    "ORGANIZATION", "PERIOD", "PICTURE",  "PLANT",    "PLAY",    "POSITION", "RELATION",
    "SOUND",        "THING",  "TIME",     "UNIT",     "VEHICLE", "WEATHER",
};
// The list holds 35 items: an empty item at index 0, then these 34 names, so InsertFeature treats
// index 0 as "insert nothing".
static_assert(sizeof kFeatureNames / sizeof kFeatureNames[0] == 34);

// The failures the server reports for one line: syntax and a field too long.
bool IsLineStatus(Status s) { return (s <= -10000 && s >= -10008) || s == -1002; }

// ReportStatus returns false when it has no text for the status; the generic message then shows
// the bare number.
void Report(Status s) {
  if (!ReportStatus(s)) ShowMessageById(message_id::kNoTextForId, {s});
}

}  // namespace

CDicEntryEditor::CDicEntryEditor(Transrv* server, const QString& word,
                                 const QString& entry, QWidget* parent)
    : QDialog(parent),
      server_(server),
      word_(word),
      features_(new QComboBox(this)),
      word_field_(new QLineEdit(this)),
      lines_(new QPlainTextEdit(this)),
      ok_(new QPushButton(QStringLiteral("등록(&W)"), this)),
      cancel_(new QPushButton(QStringLiteral("취소"), this)) {
  AddDictionaryMessageTexts();
  setObjectName(QStringLiteral("dialog143"));
  setWindowTitle(QStringLiteral("사전 편집"));
  features_->setObjectName(QStringLiteral("list1035"));
  features_->addItem(QString());
  // The empty first item is what the list shows between choices, because InsertFeature resets the
  // list to it after each pick.
  for (const char* name : kFeatureNames) features_->addItem(QString::fromLatin1(name));
  word_field_->setObjectName(QStringLiteral("field1037"));
  word_field_->setReadOnly(true);
  word_field_->setText(word);
  lines_->setObjectName(QStringLiteral("field1034"));
  lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ok_->setObjectName(QStringLiteral("button1"));
  ok_->setDefault(true);
  cancel_->setObjectName(QStringLiteral("button2"));

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("단어"), this));
  top->addWidget(word_field_, 1);
  top->addWidget(new QLabel(QStringLiteral("의미 소성"), this));
  top->addWidget(features_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(MakeHelpButton(this, help_guide::kUserDictionary));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lines_, 1);
  layout->addLayout(buttons);
  resize(560, 320);

  // The word's lines in the user dictionary, else the line just built.
  QString text = entry.isEmpty() ? QString() : entry + QStringLiteral("\n");
  if (server_ != nullptr) {
    // |size| passes in the buffer's room; the answer is used only when the call succeeds, leaves
    // size above zero and the first byte is not a terminator.
    std::vector<char> answer(kGetDictBytes);
    int32_t size = kGetDictBytes;
    const std::string cp949 = text_encoding::Utf8ToCp949Folding(word.toStdString()).cp949;
    const Status got = server_->GetDict(cp949.c_str(), &size, answer.data());
    // kEntryAbsent only means the word is not stored yet, so the built line stays and nothing is
    // reported; any other failure is reported but the dialog still opens with that line.
    if (got >= 0 && size > 0 && answer[0] != '\0')
      text = QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(answer.data()));
    else if (got < 0 && got != status::kEntryAbsent)
      Report(got);
  }
  // The limit is counted in CP949 bytes, so a Hangul character counts twice against kMaxTextBytes;
  // a text over the limit is dropped and the editor starts empty.
  if (text_encoding::Utf8ToCp949Folding(text.toStdString()).cp949.size() >
      static_cast<size_t>(kMaxTextBytes)) {
    ShowMessageById(dictionary_message::kEntryTooLarge);
    text.clear();
  }
  lines_->setPlainText(text);

  connect(ok_, &QPushButton::clicked, this, &CDicEntryEditor::OnOK);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(lines_, &QPlainTextEdit::textChanged, this, &CDicEntryEditor::UpdateOkButton);
  connect(features_, &QComboBox::activated, this, &CDicEntryEditor::InsertFeature);
  // The text was set before textChanged was connected, so the button's first state has to be set
  // here.
  UpdateOkButton();
}

void CDicEntryEditor::InsertFeature(int index) {
  // The feature name goes in at the caret and the focus goes back to the text.
  if (index > 0) lines_->insertPlainText(features_->itemText(index));
  features_->setCurrentIndex(0);
  lines_->setFocus();
}

void CDicEntryEditor::UpdateOkButton() {
  ok_->setEnabled(EditorTextHasEntries(lines_->toPlainText().toStdString()));
}

void CDicEntryEditor::SelectLine(int line) {
  // Lines count from 1, blocks from 0; a line of 0 or past the end finds no block, and then
  // nothing is selected.
  const QTextBlock block = lines_->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // The cursor is anchored at the start of the block and moved to its end, so the whole line is
  // selected.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  lines_->setTextCursor(cursor);
  lines_->ensureCursorVisible();
  lines_->setFocus();
}

void CDicEntryEditor::OnOK() {
  const std::string word = text_encoding::Utf8ToCp949Folding(word_.toStdString()).cp949;
  // Each line must reach the server as CP949.
  const QStringList rows = lines_->toPlainText().split(QLatin1Char('\n'));
  std::string text;
  for (int i = 0; i < rows.size(); ++i) {
    std::string row;
    const std::string utf8 = rows[i].toStdString();
    // On failure, error_offset is a byte offset into the UTF-8 row, and the first character from
    // there is named. For example, if the third byte cannot be mapped, the message shows that
    // character and the row's line is selected.
    const text_encoding::Result r = text_encoding::Utf8ToCp949(utf8, &row);
    if (!r.ok) {
      ShowMessageById(regist::kMsgNotCp949,
                      {QString::fromStdString(utf8.substr(r.error_offset)).left(1)});
      SelectLine(i + 1);
      return;
    }
    text += row + '\n';
  }
  std::string sent;
  int line = 0;
  std::vector<int> origins;
  // On failure |line| names the editor line at fault; on success, origins[k] is the editor line
  // that sent line k+1 came from.
  const Status ready = PrepareEditorText(word, text, &sent, &line, &origins);
  if (ready < 0) {
    Report(ready);
    SelectLine(line);
    return;
  }
  if (sent.empty()) {  // comments alone would empty the word's entry
    Report(status::kEntryBadFormat);
    return;
  }
  if (server_ == nullptr) {
    Report(status::kCannotConnect);
    return;
  }
  // Anything but 0 asks the server to replace the word's lines.
  int32_t number = 1;
  const Status result = server_->SetDict(word.c_str(), static_cast<int32_t>(sent.size()),
                                         sent.c_str(), &number);
  if (result >= 0) {
    accept();
    return;
  }
  Report(result);
  // Only line statuses set |number| to the failing line of |sent|. For example, number 3 selects
  // origins[2], the editor line that sent line came from; numbers outside origins select nothing.
  if (IsLineStatus(result) && number >= 1 &&
      number <= static_cast<int32_t>(origins.size()))
    SelectLine(origins[static_cast<size_t>(number - 1)]);
}
