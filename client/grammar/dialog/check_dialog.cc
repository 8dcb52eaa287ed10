#include "client/grammar/dialog/check_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "client/grammar/checker_layout.h"
#include "client/grammar/dialog/rule_status_dialog.h"
#include "platform/text_encoding.h"

namespace grammar {
namespace {

QString FromCp949(const std::string& text) {
  std::string utf8;
  if (!text_encoding::Cp949ToUtf8(text, &utf8).ok) {
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
  }
  return QString::fromStdString(utf8);
}

// CP949 bytes of a QString; a character CP949 cannot hold becomes "?".
std::string ToCp949(const QString& text) {
  std::string out;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      out.push_back(static_cast<char>(c.unicode()));
      continue;
    }
    std::string bytes;
    if (c.isSurrogate() ||
        !text_encoding::Utf8ToCp949(QString(c).toStdString(), &bytes).ok) {
      out.push_back('?');
    } else {
      out += bytes;
    }
  }
  return out;
}

// The Qt position of byte |byte| of the CP949 form of |text|.
int QtPosition(const QString& text, int32_t byte) {
  int32_t at = 0;
  int i = 0;
  for (; i < text.size() && at < byte; ++i) {
    at += static_cast<int32_t>(ToCp949(QString(text.at(i))).size());
  }
  return i;
}

}  // namespace

std::string DefaultPersonalListPath() {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty() || !QDir().mkpath(folder)) return std::string();
  return QDir(folder).filePath(QString::fromLatin1(kPersonalListName)).toStdString();
}

std::string ErrorMessageText(const std::string& short_text,
                             const std::string& long_text) {
  std::string out = short_text;
  if (!long_text.empty()) {
    out += "\r\n\r\n";
    for (char c : long_text) {
      if (c == '\r' || c == '\1') {
        out += "\r\n";
      } else {
        out.push_back(c);
      }
    }
  }
  for (char& c : out) {
    if (c == '{' || c == '}' || c == '[' || c == ']') c = '\'';
  }
  return out;
}

std::vector<std::string> CandidatesFor(CheckLoop& loop) {
  const ErrorRecord& e = loop.current_error();
  if (!e.candidates.empty()) return e.candidates;
  std::vector<std::string> list;
  if ((e.flags & kSpellingError) == 0) return list;
  const std::string& s = loop.sentence();
  if (e.start < 0 || static_cast<size_t>(e.start) + e.length > s.size()) return list;
  const std::string word = s.substr(e.start, e.length);
  GrammarLibrary& lib = loop.checker().library();
  UserBlock& user = loop.checker().user();
  int16_t state = 0;
  int r = lib.SpellingAlternatives(word, &list, &state, 0, user);
  for (int tries = 0; r == kAlternativesAskAgain && tries < 16; ++tries) {
    std::vector<std::string> more;
    r = lib.SpellingAlternatives(word, &more, &state, 0, user);
    list.insert(list.end(), more.begin(), more.end());
  }
  if (r == kAlternativesComplete || !list.empty()) return list;
  if (loop.checker().personal_open() &&
      lib.SpellingAlternatives(word, &list, &state, 1, user) == kAlternativesAskAgain) {
    return list;
  }
  if (lib.SpellingAlternatives(word, &list, &state, 2, user) == kAlternativesAskAgain) {
    return list;
  }
  list.clear();
  return list;
}

CheckDialog::CheckDialog(CheckLoop& loop, QWidget* parent)
    : QDialog(parent), loop_(loop) {
  setWindowTitle(QStringLiteral("맞춤법 검사"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  auto* sentence_label = new QLabel(QStringLiteral("원문(&S)"), this);
  sentence_ = new QPlainTextEdit(this);
  sentence_->setObjectName(QStringLiteral("sentence"));
  sentence_label->setBuddy(sentence_);
  auto* message_label = new QLabel(QStringLiteral("에러 정보(&M)"), this);
  message_ = new QPlainTextEdit(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setReadOnly(true);
  message_label->setBuddy(message_);
  auto* list_label = new QLabel(QStringLiteral("후보 리스트(&L)"), this);
  candidates_ = new QListWidget(this);
  candidates_->setObjectName(QStringLiteral("candidates"));
  list_label->setBuddy(candidates_);
  QFont font(QStringLiteral("Arial"), 9, QFont::Normal);
  sentence_->setFont(font);
  message_->setFont(font);
  candidates_->setFont(font);

  auto button = [this](const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setAutoDefault(false);
    return b;
  };
  skip_ = button("스킵(&I)");
  skip_all_ = button("모두 스킵(&G)");
  replace_ = button("바꾸기(&A)");
  replace_all_ = button("모두 바꾸기(&C)");
  delete_ = button("삭제(&D)");
  personal_ = button("무시(&P)");
  undo_ = button("실행 취소(&U)");
  stop_ = button("중지(&T)");
  explain_ = button("&Explain");
  part_of_speech_ = button("Part &of Speech");
  rule_status_ = button("&Rule Status");
  skip_sentence_ = button("S&kip Sentence");

  grid->addWidget(sentence_label, 0, 0);
  grid->addWidget(sentence_, 1, 0, 1, 2);
  grid->addWidget(message_label, 2, 0);
  grid->addWidget(message_, 3, 0, 1, 2);
  grid->addWidget(list_label, 4, 0);
  grid->addWidget(candidates_, 5, 0);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b :
       {skip_, skip_all_, replace_, replace_all_, delete_, personal_, undo_, stop_}) {
    buttons->addWidget(b);
  }
  buttons->addStretch();
  grid->addLayout(buttons, 5, 1);
  auto* small = new QHBoxLayout;
  for (QPushButton* b : {explain_, part_of_speech_, rule_status_, skip_sentence_}) {
    small->addWidget(b);
  }
  grid->addLayout(small, 6, 0, 1, 2);

  // Fill in the finding.
  filling_ = true;
  const ErrorRecord& e = loop_.current_error();
  const std::string& s = loop_.sentence();
  sentence_->setPlainText(FromCp949(s));
  if (e.sentence_wide) {
    span_start_ = 0;
    span_length_ = static_cast<int32_t>(s.size());
  } else if (e.has_alternative_span) {
    span_start_ = e.alternative_start;
    span_length_ = e.alternative_length;
  } else {
    span_start_ = e.start;
    span_length_ = e.length;
  }
  const int32_t size = static_cast<int32_t>(s.size());
  span_start_ = std::clamp<int32_t>(span_start_, 0, size);
  span_length_ = std::clamp<int32_t>(span_length_, 0, size - span_start_);
  SelectSpan();
  MessageRecord message;
  message.kind = kMessageError;
  GrammarLibrary& lib = loop_.checker().library();
  UserBlock& user = loop_.checker().user();
  if (lib.Gmessage(1, e, message, user) == kDone) {
    message_->setPlainText(
        FromCp949(ErrorMessageText(message.short_text, message.long_text)));
    lib.Gmessage(2, e, message, user);
  }
  explain_->setEnabled(e.has_explanation);
  bool may_add = (e.flags & kMayAddToPersonal) != 0 && e.word_index >= 0;
  if (may_add && loop_.checker().personal_open()) {
    std::vector<std::string> known;
    may_add = lib.SpellingAlternatives(s.substr(e.start, e.length), &known, nullptr, 1,
                                       user) != kAlternativesAskAgain;
  }
  personal_->setEnabled(may_add);
  const std::vector<std::string> list = CandidatesFor(loop_);
  for (const std::string& c : list) candidates_->addItem(FromCp949(c));
  const bool has_list = !list.empty();
  if (!has_list) candidates_->addItem(QString());
  candidates_->setEnabled(has_list);
  replace_->setEnabled(has_list);
  replace_all_->setEnabled(has_list);
  candidates_->setCurrentRow(0);
  delete_->setEnabled(e.has_alternative_span);
  part_of_speech_->setEnabled(loop_.last_result() != kSpellingOnly &&
                              !loop_.part_of_speech().empty());
  undo_->setEnabled(loop_.CanUndo());
  (has_list ? static_cast<QWidget*>(candidates_) : sentence_)->setFocus();
  filling_ = false;

  sentence_->installEventFilter(this);
  connect(sentence_, &QPlainTextEdit::textChanged, this, [this] { OnEdited(); });
  connect(skip_, &QPushButton::clicked, this, [this] { OnSkip(); });
  connect(skip_all_, &QPushButton::clicked, this, [this] {
    loop_.IgnoreAll();
    OnSkip();
  });
  connect(replace_, &QPushButton::clicked, this, [this] { OnReplace(false); });
  connect(replace_all_, &QPushButton::clicked, this, [this] { OnReplace(true); });
  connect(candidates_, &QListWidget::itemDoubleClicked, this,
          [this] { OnReplace(false); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(personal_, &QPushButton::clicked, this, [this] { OnPersonal(); });
  connect(undo_, &QPushButton::clicked, this, [this] { OnUndo(); });
  connect(stop_, &QPushButton::clicked, this, [this] {
    loop_.RequestStop();
    done(kDialogDone);
  });
  connect(skip_sentence_, &QPushButton::clicked, this, [this] {
    loop_.SkipSentence();
    done(kDialogDone);
  });
  connect(explain_, &QPushButton::clicked, this, [this] { OnExplain(); });
  connect(part_of_speech_, &QPushButton::clicked, this, [this] { OnPartOfSpeech(); });
  connect(rule_status_, &QPushButton::clicked, this, [this] { OnRuleStatus(); });

  adjustSize();
  if (parent != nullptr) {
    const QRect screen = parent->screen()->geometry();
    move(CentredLeft(screen.width(), width()),
         parent->window()->geometry().top() + 4 * 24);
  }
}

bool CheckDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sentence_ && event->type() == QEvent::KeyPress) {
    const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent*>(event)->modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CheckDialog::SelectSpan() {
  const QString text = sentence_->toPlainText();
  QTextCursor cursor = sentence_->textCursor();
  cursor.setPosition(QtPosition(text, span_start_));
  cursor.setPosition(QtPosition(text, span_start_ + span_length_),
                     QTextCursor::KeepAnchor);
  sentence_->setTextCursor(cursor);
  sentence_->ensureCursorVisible();
}

void CheckDialog::OnEdited() {
  if (filling_ || hand_edited_) return;
  hand_edited_ = true;
  replace_->setText(QStringLiteral("編集(&A)"));
  replace_->setEnabled(true);
  candidates_->clear();
  candidates_->setEnabled(false);
  replace_all_->setEnabled(false);
  delete_->setEnabled(false);
  personal_->setEnabled(false);
  part_of_speech_->setEnabled(false);
}

void CheckDialog::OnSkip() {
  if (!hand_edited_) loop_.current_error().action = kActionSkipped;
  done(kDialogDone);
}

void CheckDialog::OnReplace(bool everywhere) {
  ErrorRecord& e = loop_.current_error();
  std::string edited;
  if (hand_edited_) {
    e.action = kActionEdited;
    edited = ToCp949(sentence_->toPlainText());
  } else {
    QListWidgetItem* item = candidates_->currentItem();
    if (item == nullptr || !candidates_->isEnabled()) return;
    const std::string candidate = ToCp949(item->text());
    e.action = kActionReplaced;
    if (everywhere) {
      if (!loop_.ChangeAll(candidate)) {
        // The caller kept its text: the finding stays on show.
        if (loop_.change_refused()) return;
        Fail(QStringLiteral("GlobalLock() によるメモリ割当てに失敗しました"));
      }
      done(kDialogDone);
      return;
    }
    edited = loop_.sentence();
    edited.replace(span_start_, span_length_, candidate);
  }
  if (edited != loop_.sentence() && !loop_.TakeOverEditedSentence(edited)) {
    if (!loop_.change_refused())
      Fail(QStringLiteral("GlobalLock() によるメモリ割当てに失敗しました"));
    return;
  }
  done(kDialogDone);
}

void CheckDialog::OnDelete() {
  std::string edited = loop_.sentence();
  edited.erase(span_start_, span_length_);
  if (!loop_.TakeOverEditedSentence(edited)) {
    if (!loop_.change_refused())
      Fail(QStringLiteral("GlobalLock() によるメモリ割当てに失敗しました"));
    return;
  }
  done(kDialogDone);
}

void CheckDialog::OnPersonal() {
  GrammarChecker& checker = loop_.checker();
  GrammarLibrary& lib = checker.library();
  UserBlock& user = checker.user();
  PersonalDictionaryRecord& record = checker.personal();
  if (!checker.personal_open()) {
    record.opened_flag = false;
    const int r = lib.PersonalDictionary(1, record, user);
    if (r != kDone) {
      Fail(r == 1
               ? QStringLiteral("Insufficient memory to initialize Personal Dictionary")
           : r == kNotImplemented
               ? QStringLiteral("Personal Dictionary Not Implemented.")
               : QStringLiteral("Unable to initialize Personal Dictionary"));
      return;
    }
    checker.set_personal_open(true);
  }
  const ErrorRecord& e = loop_.current_error();
  record.word = loop_.sentence().substr(e.start, e.length);
  if (lib.PersonalDictionary(2, record, user) != kDone) {
    loop_.host().ShowMessage("個人用辞書への単語の追加中にエラーが発生しました", true);
  }
  done(kDialogFailed);
}

void CheckDialog::OnUndo() {
  if (loop_.UndoLastChange()) {
    done(kDialogDone);
  }
}

void CheckDialog::OnExplain() {
  const ErrorRecord& e = loop_.current_error();
  MessageRecord message;
  message.kind = kMessageExplanation;
  GrammarLibrary& lib = loop_.checker().library();
  UserBlock& user = loop_.checker().user();
  const int r = lib.Gmessage(1, e, message, user);
  if (r != kDone) {
    Fail(QStringLiteral("Gmessage() error %1").arg(r));
    return;
  }
  QString text;
  for (const ExplanationLine& line : WrapExplanation(message.explanation, 72)) {
    text += FromCp949(line.text) + QLatin1Char('\n');
  }
  lib.Gmessage(2, e, message, user);
  QDialog box(this);
  box.setWindowTitle(FromCp949(message.short_text));
  auto* layout = new QVBoxLayout(&box);
  auto* view = new QPlainTextEdit(text, &box);
  view->setReadOnly(true);
  view->setTabStopDistance(8 * view->fontMetrics().horizontalAdvance(' '));
  layout->addWidget(view);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  connect(ok, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  connect(ok, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(ok);
  view->setFocus();
  box.exec();
}

void CheckDialog::OnPartOfSpeech() {
  QMessageBox::information(this, QStringLiteral("Part of Speech"),
                           FromCp949(loop_.part_of_speech()));
}

void CheckDialog::OnRuleStatus() {
  RuleStatusDialog dialog(loop_.checker(), loop_.current_error(), loop_.host(), this);
  if (dialog.ready()) dialog.exec();
}

void CheckDialog::Fail(const QString& text) {
  loop_.host().ShowMessage(text.toStdString(), true);
  done(kDialogFailed);
}

TextEditCheckHost::TextEditCheckHost(QPlainTextEdit* edit, QWidget* owner)
    : edit_(edit), owner_(owner) {}

std::string TextEditCheckHost::Text() const { return ToCp949(edit_->toPlainText()); }

int TextEditCheckHost::QtPosition(int32_t byte_position) const {
  return grammar::QtPosition(edit_->toPlainText(), byte_position);
}

void TextEditCheckHost::Select(int32_t start, int32_t end) {
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(QtPosition(start));
  cursor.setPosition(QtPosition(end), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
  edit_->ensureCursorVisible();
}

bool TextEditCheckHost::Replace(const std::string& text) {
  edit_->textCursor().insertText(FromCp949(text));
  return true;
}

void TextEditCheckHost::PutCaret(int32_t position) {
  QTextCursor cursor = edit_->textCursor();
  cursor.clearSelection();
  cursor.setPosition(QtPosition(position));
  edit_->setTextCursor(cursor);
}

void TextEditCheckHost::ShowMessage(const std::string& text, bool app_title) {
  messages.push_back(text);
  if (show_boxes) {
    QMessageBox::critical(
        owner_, app_title ? QString::fromUtf8(kCheckerTitle) : QStringLiteral("Error"),
        QString::fromStdString(text));
  }
}

bool TextEditCheckHost::Pump() {
  QApplication::processEvents();
  return false;
}

int TextEditCheckHost::RunDialog(CheckLoop& loop) {
  CheckDialog dialog(loop, owner_);
  if (on_open) {
    QTimer::singleShot(0, &dialog, [this, &dialog] { on_open(dialog); });
  }
  return dialog.exec();
}

}  // namespace grammar
