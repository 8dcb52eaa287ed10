/*
 * Registers one user word. The dialog shows the word, its translation, its part of speech and up
 * to four inflected-form fields. UpdateForms runs when the word field is left or the part of
 * speech changes. It proposes forms from the irregular-forms database or else the regular rules,
 * and ShowForms shows as many fields as the part of speech has, with matching labels. OnOK builds
 * the entry with BuildRegistEntry and either only shows it (with Ctrl held) or sends it with
 * SetDict. OnDelete asks first and then calls DelDict. OnEdit runs the entry editor modally and
 * closes this dialog when the editor is accepted. done() saves the place on every close, and the
 * first show restores it.
 */
#include "client/dictionary/dialogs/dic_regist_dlg.h"

#include "client/core/help_guide.h"
#include "client/dictionary/dialogs/help_button.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string>

#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dialog_place.h"
#include "client/dictionary/dialogs/dic_entry_editor.h"
#include "client/dictionary/dialogs/dictionary_messages.h"
#include "client/dictionary/entries/irregular_forms.h"
#include "lexicon/base/status.h"
#include "platform/text_encoding.h"

namespace {

// The key prefix under which dialog_place stores this dialog's place.
constexpr char kPlacePrefix[] = "DWRT";

// The part-of-speech list, in regist::Pos order.
constexpr const char* kPosNames[regist::kPosCount] = {
    "명사", "동사", "형용사", "부사", "접속사", "전치사", "단위",
};

// The labels of the form fields by part of speech, in form-string order.
struct FormLabels {
  const char* text[4];
};
// Verbs get four labels and adjectives and adverbs two; every other part of speech gets the plural
// label alone. The unused entries are empty because ShowForms hides those fields.
FormLabels LabelsOf(int pos) {
  switch (pos) {
    case regist::kVerb:
      return {{"과거형", "과거 분사형", "3인칭 단수 현재형", "진행형"}};
    case regist::kAdjective:
    case regist::kAdverb:
      return {{"비교급", "최상급", "", ""}};
    default:
      return {{"복수형", "", "", ""}};
  }
}

// The ids of the form fields and their labels, in form-string order.
constexpr int kFormIds[4] = {1002, 1003, 1005, 1004};
constexpr int kLabelIds[4] = {1019, 1020, 1022, 1021};

// Converts with the folding form of the conversion; its result is used where the server needs the
// word in CP949.
std::string Cp949Of(const QString& text) {
  return text_encoding::Utf8ToCp949Folding(text.toStdString()).cp949;
}

}  // namespace

CDicRegistDlg::CDicRegistDlg(Transrv* server, QWidget* parent)
    : QDialog(parent),
      server_(server),
      word_(new QLineEdit(this)),
      translation_(new QLineEdit(this)),
      pos_(new QComboBox(this)),
      register_(new QPushButton(QStringLiteral("등록(&W)"), this)),
      cancel_(new QPushButton(QStringLiteral("취소"), this)),
      edit_(new QPushButton(QStringLiteral("사전 편집(&S)..."), this)),
      delete_(new QPushButton(QStringLiteral("삭제(&R)"), this)) {
  AddDictionaryMessageTexts();
  setObjectName(QStringLiteral("dialog142"));
  setWindowTitle(QStringLiteral("사전 등록"));
  word_->setObjectName(QStringLiteral("field1000"));
  word_->setMaxLength(regist::kMaxChars);
  translation_->setObjectName(QStringLiteral("field1001"));
  translation_->setMaxLength(regist::kMaxChars);
  pos_->setObjectName(QStringLiteral("list1018"));
  for (const char* name : kPosNames) pos_->addItem(QString::fromUtf8(name));
  register_->setObjectName(QStringLiteral("button1"));
  register_->setDefault(true);
  cancel_->setObjectName(QStringLiteral("button2"));
  edit_->setObjectName(QStringLiteral("button1067"));
  delete_->setObjectName(QStringLiteral("button1068"));

  auto* grid = new QGridLayout;
  auto add_row = [&](int row, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
  };
  add_row(0, QStringLiteral("단어(&E) "), word_);
  add_row(1, QStringLiteral("번역어(&J) "), translation_);
  add_row(2, QStringLiteral("품사(&P)"), pos_);
  for (int i = 0; i < 4; ++i) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("field%1").arg(kFormIds[i]));
    field->setMaxLength(regist::kMaxFormChars);
    forms_[static_cast<size_t>(i)] = field;
    // The label starts without text; ShowForms fills it for the part of speech, and add_row makes
    // the field its buddy.
    labels_[static_cast<size_t>(i)] = add_row(3 + i, QString(), field);
    labels_[static_cast<size_t>(i)]->setObjectName(
        QStringLiteral("label%1").arg(kLabelIds[i]));
  }
  grid->setColumnMinimumWidth(1, 260);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {register_, cancel_, edit_, delete_}) buttons->addWidget(b);
  buttons->addWidget(MakeHelpButton(this, help_guide::kUserDictionary));
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  connect(register_, &QPushButton::clicked, this, &CDicRegistDlg::OnOK);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(edit_, &QPushButton::clicked, this, &CDicRegistDlg::OnEdit);
  connect(delete_, &QPushButton::clicked, this, &CDicRegistDlg::OnDelete);
  // editingFinished fires when the field is left or Enter is pressed, not on each key. When it
  // fires, the proposed forms replace whatever the form fields held.
  connect(word_, &QLineEdit::editingFinished, this, &CDicRegistDlg::UpdateForms);
  connect(pos_, &QComboBox::currentIndexChanged, this, &CDicRegistDlg::UpdateForms);
  // This proposes the first forms for the empty word and the first part of speech.
  UpdateForms();
}

void CDicRegistDlg::SetWord(const QString& word) {
  // setText does not emit editingFinished, so the forms are updated here directly.
  word_->setText(word.left(regist::kMaxChars));
  UpdateForms();
}

void CDicRegistDlg::SetPos(int pos) {
  // A value outside 0..kPosCount-1 selects the noun.
  pos_->setCurrentIndex(pos >= 0 && pos < regist::kPosCount ? pos : regist::kNoun);
  UpdateForms();
}

RegistFields CDicRegistDlg::Fields() const {
  RegistFields fields;
  // The word is read untrimmed here; BuildEntry trims the field first.
  fields.pos = pos_->currentIndex();
  fields.word = word_->text().toStdString();
  fields.translation = translation_->text().toStdString();
  for (size_t i = 0; i < forms_.size(); ++i)
    fields.forms[i] = forms_[i]->text().toStdString();
  return fields;
}

void CDicRegistDlg::UpdateForms() {
  const int pos = pos_->currentIndex();
  const std::string word = word_->text().trimmed().toStdString();
  std::array<std::string, 4> forms;
  std::string cp949;
  // The irregular database is tried only when the trimmed word converts to CP949 and the lookup
  // returns nonzero. Otherwise the regular rules work on the UTF-8 word. Forms from the database
  // come back in CP949 and are converted for display.
  if (!text_encoding::Utf8ToCp949(word, &cp949).ok ||
      LookUpIrregularForms(IrregularFormsDatabase(), pos, cp949, &forms) == 0) {
    forms = RegularRegistForms(pos, word);
  } else {
    for (std::string& form : forms) form = text_encoding::Cp949ToUtf8Lossy(form);
  }
  ShowForms(forms);
}

void CDicRegistDlg::ShowForms(const RegistForms& forms) {
  const int pos = pos_->currentIndex();
  // For example, a verb shows four fields and an adjective two.
  const int count = RegistFormCount(pos);
  const FormLabels labels = LabelsOf(pos);
  for (size_t i = 0; i < forms_.size(); ++i) {
    const bool shown = static_cast<int>(i) < count;
    // Hidden fields still receive their text, and Fields() reads all four regardless.
    forms_[i]->setText(QString::fromStdString(forms[i]));
    forms_[i]->setVisible(shown);
    labels_[i]->setVisible(shown);
    labels_[i]->setText(shown ? QString::fromUtf8(labels.text[i]) : QString());
  }
}

bool CDicRegistDlg::BuildEntry(std::string* entry) {
  const QString trimmed = word_->text().trimmed();
  // The field is trimmed in place, so it shows the word that is actually registered.
  if (trimmed != word_->text()) word_->setText(trimmed);
  std::string argument;
  // BuildRegistEntry returns 0 with the CP949 entry, or a message id with the argument for it.
  const int32_t message = BuildRegistEntry(Fields(), entry, &argument);
  if (message == 0) return true;
  const QString arg = QString::fromStdString(argument);
  if (message == regist::kMsgNoTranslation || message == regist::kMsgNoWord) {
    ShowInfoById(message);
  } else {
    ShowMessageById(message, {arg});
  }
  (message == regist::kMsgNoWord ? word_ : translation_)->setFocus();
  return false;
}

QString CDicRegistDlg::EntryText() {
  std::string entry;
  if (!BuildEntry(&entry)) return QString();
  // This gives an empty string after BuildEntry has shown its message; otherwise it gives the
  // CP949 entry converted to UTF-8.
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(entry));
}

void CDicRegistDlg::OnOK() {
  std::string entry;
  if (!BuildEntry(&entry)) return;
  // queryKeyboardModifiers reads the keys held at this moment, so holding Ctrl while clicking only
  // shows the line.
  if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
    ShowInfoById(dictionary_message::kEntryShown,
                 {QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(entry))});
    return;
  }
  if (server_ == nullptr) {
    ReportStatus(status::kCannotConnect);
    return;
  }
  // This passes 0 where the entry editor passes 1 to ask for the word's lines to be replaced.
  int32_t number = 0;
  const std::string word = Cp949Of(word_->text());
  const Status result = server_->SetDict(word.c_str(), static_cast<int32_t>(entry.size()),
                                         entry.c_str(), &number);
  // On failure the dialog stays open with the fields unchanged.
  if (result < 0) {
    if (!ReportStatus(result)) ShowMessageById(message_id::kNoTextForId, {result});
    return;
  }
  accept();
}

void CDicRegistDlg::OnDelete() {
  const QString word = word_->text().trimmed();
  if (word.isEmpty()) {
    ShowInfoById(dictionary_message::kDeleteNoWord);
    return;
  }
  // A zero answer stops here with an info message, before the server is checked.
  if (AskYesNoById(40820, {word}) == 0) {
    ShowInfoById(40822);
    return;
  }
  if (server_ == nullptr) {
    ReportStatus(status::kCannotConnect);
    return;
  }
  const Status result = server_->DelDict(Cp949Of(word).c_str());
  // An absent word gets its own message naming it. Any other failure is reported. In every case
  // the dialog stays open.
  if (result == status::kEntryAbsent) {
    ShowInfoById(dictionary_message::kNotRegistered, {word});
  } else if (result < 0) {
    if (!ReportStatus(result)) ShowMessageById(message_id::kNoTextForId, {result});
  } else {
    ShowInfoById(40821, {word});
  }
}

void CDicRegistDlg::OnEdit() {
  const QString word = word_->text().trimmed();
  if (word.isEmpty()) {
    ShowInfoById(regist::kMsgNoWord);
    return;
  }
  std::string entry;
  std::string ignored;
  // If the fields make no entry, the editor gets an empty line and shows the server's lines or
  // nothing; this path shows no message.
  if (BuildRegistEntry(Fields(), &entry, &ignored) != 0) entry.clear();
  CDicEntryEditor editor(server_, word,
                         QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(entry)),
                         this);
  // The editor runs modally; accepting it closes this dialog as accepted as well.
  if (editor.exec() == QDialog::Accepted) accept();
}

void CDicRegistDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (word_->text().isEmpty()) word_->setFocus();
  if (placed_) return;
  placed_ = true;
  RestoreDialogPlace(this, kPlacePrefix, QSize(100, 100));
}

void CDicRegistDlg::done(int result) {
  // The place is saved on every close, whether by OK, cancel or the editor's accept, before the
  // base class closes the dialog.
  SaveDialogPlace(this, kPlacePrefix);
  QDialog::done(result);
}
