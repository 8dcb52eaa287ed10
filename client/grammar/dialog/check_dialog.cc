/*
 * Builds the spelling-check dialog and its helpers, and adapts a QPlainTextEdit into the host that
 * the check loop drives. The loop keeps the sentence as CP949 bytes. ToCp949, FromCp949 and
 * QtPosition translate between those bytes and Qt's UTF-16 positions whenever a span is selected
 * or text goes back to the loop. The constructor reads the loop's current error once and fills the
 * widgets with filling_ set, then wires each button to a handler that usually ends the dialog with
 * done(). GroupAlternatives expands a group finding into at most three alternatives, and
 * ApplyChoice writes the chosen one back into the sentence.
 */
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
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "client/grammar/checker_layout.h"
#include "client/grammar/dialog/part_of_speech_dialog.h"
#include "client/grammar/dialog/rule_status_dialog.h"
#include "platform/text_encoding.h"

namespace grammar {
namespace {

// Used for every byte string that goes from the loop or the library into a widget.
QString FromCp949(const std::string& text) {
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(text));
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
  // Adds each character's CP949 length until the byte offset is reached. For "a가b", byte 3 gives
  // position 2. A byte inside a two-byte character rounds up past it, and a byte beyond the text
  // gives text.size().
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
  // Gives "" rather than a path in a folder that could not be made.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return std::string();
  return QDir(folder).filePath(QString::fromLatin1(kPersonalListName)).toStdString();
}

std::string ErrorMessageText(const std::string& short_text,
                             const std::string& long_text) {
  std::string out = short_text;
  if (!long_text.empty()) {
    // The blank line comes only when there is a long text.
    out += "\r\n\r\n";
    for (char c : long_text) {
      if (c == '\r' || c == '\1') {
        out += "\r\n";
      } else {
        out.push_back(c);
      }
    }
  }
  // Runs over the whole result, so brackets in the short text are replaced too.
  for (char& c : out) {
    if (c == '{' || c == '}' || c == '[' || c == ']') c = '\'';
  }
  return out;
}

std::vector<std::string> CandidatesFor(CheckLoop& loop) {
  const ErrorRecord& e = loop.current_error();
  if (!e.candidates.empty()) return e.candidates;
  std::vector<std::string> list;
  // A finding with no candidates of its own gets alternatives only when it is a spelling error.
  if ((e.flags & kSpellingError) == 0) return list;
  const std::string& s = loop.sentence();
  // A span that does not fit inside the sentence yields no candidates rather than a bad substr.
  if (e.start < 0 || static_cast<size_t>(e.start) + e.length > s.size()) return list;
  const std::string word = s.substr(e.start, e.length);
  GrammarLibrary& lib = loop.checker().library();
  UserBlock& user = loop.checker().user();
  // |state| carries across the calls. Each kAlternativesAskAgain answer means another call adds
  // more, and at most 16 follow-up calls are made.
  int16_t state = 0;
  int r = lib.SpellingAlternatives(word, &list, &state, 0, user);
  for (int tries = 0; r == kAlternativesAskAgain && tries < 16; ++tries) {
    std::vector<std::string> more;
    r = lib.SpellingAlternatives(word, &more, &state, 0, user);
    list.insert(list.end(), more.begin(), more.end());
  }
  // Returns as soon as the library says it is complete or anything has been gathered.
  if (r == kAlternativesComplete || !list.empty()) return list;
  // Mode 1 is tried only with the personal list open, and its list is kept only when it answers
  // kAlternativesAskAgain. Mode 2 below follows the same rule.
  if (loop.checker().personal_open() &&
      lib.SpellingAlternatives(word, &list, &state, 1, user) == kAlternativesAskAgain) {
    return list;
  }
  if (lib.SpellingAlternatives(word, &list, &state, 2, user) == kAlternativesAskAgain) {
    return list;
  }
  // Whatever the failed calls left in the list is dropped.
  list.clear();
  return list;
}

namespace {

// A short text joined to the texts of the members before it, each a
// sentence of its own: "같은 단어가 두 번 이어집니다." and "모음 소리 앞에는
// ..." stand one after the other.
void JoinMemberText(std::string* text, const std::string& next) {
  // Trailing spaces are trimmed and a period is added if missing, so "A " then "B" gives "A. B",
  // and "A." then "B" also gives "A. B".
  if (next.empty()) return;
  if (text->empty()) {
    *text = next;
    return;
  }
  while (!text->empty() && text->back() == ' ') text->pop_back();
  if (!text->empty() && text->back() != '.') *text += '.';
  *text += ' ';
  *text += next;
}

// Empty parts are skipped, so {"an", "", "the"} gives "an / the". All empty parts give "", which
// GroupAlternatives drops.
std::string JoinChoice(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += " / ";
    out += p;
  }
  return out;
}

}  // namespace

std::vector<GroupAlternative> GroupAlternatives(CheckLoop& loop, int32_t first) {
  std::vector<GroupAlternative> out;
  const std::vector<ErrorRecord>& errors = loop.checker().user().errors;
  const auto count = static_cast<int32_t>(errors.size());
  if (first < 0 || first >= count) return out;
  // A finding with neither link is not part of a group.
  if (errors[first].member_link == -1 && errors[first].alternative_link == -1) return out;
  GrammarLibrary& lib = loop.checker().library();
  UserBlock& user = loop.checker().user();
  const std::string& sentence = loop.sentence();
  // |seen| is shared by all the alternatives, so a member belongs to one alternative only, and a
  // cycle of alternative links ends the walk.
  std::vector<bool> seen(static_cast<size_t>(count), false);
  for (int32_t head = first; head >= 0 && head < count && !seen[head] && out.size() < 3;
       head = errors[head].alternative_link) {
    GroupAlternative a;
    // The ring of members: -1 or a return to a member seen ends it.
    for (int32_t m = head; m >= 0 && m < count && !seen[m]; m = errors[m].member_link) {
      seen[m] = true;
      a.members.push_back(m);
    }
    // start is the smallest member start. end is the end of the member with the largest start, the
    // later member winning a tie. Members at 10 (length 3) and 4 (length 2) give start 4 and end
    // 13.
    a.start = INT32_MAX;
    int32_t last_start = -1;
    std::string long_text;
    for (int32_t m : a.members) {
      const ErrorRecord& e = errors[m];
      a.start = std::min(a.start, e.start);
      if (e.start >= last_start) {
        last_start = e.start;
        a.end = e.start + e.length;
      }
      a.deletable = a.deletable || e.has_alternative_span;
      MessageRecord message;
      message.kind = kMessageMemberShort;
      // Each call with 1 that returns kDone is followed by a call with 2 on the same record, the
      // same pairing used elsewhere in this file.
      if (lib.Gmessage(1, e, message, user) == kDone) {
        JoinMemberText(&a.text, message.short_text);
        lib.Gmessage(2, e, message, user);
      }
      message.kind = kMessageMemberLong;
      if (lib.Gmessage(1, e, message, user) == kDone) {
        // Only the last member's long text survives, and it is added once after all the short
        // texts.
        long_text = message.long_text;
        lib.Gmessage(2, e, message, user);
      }
    }
    if (!long_text.empty()) a.text += "  " + long_text;
    // The call only replaces the brackets, since the long text passed is empty.
    a.text = ErrorMessageText(a.text, "");
    const auto size = static_cast<int32_t>(sentence.size());
    a.start = std::clamp(a.start, 0, size);
    a.end = std::clamp(a.end, a.start, size);
    // The first member's candidates make the choices; every further
    // member with candidates adds its first one to each.
    const std::vector<std::string>& own = errors[a.members[0]].candidates;
    // At least one choice is built, so a first member without candidates still gets a choice from
    // the other members' first candidates. Candidates {"a", "an"} and {"the"} give "a / the" and
    // "an / the".
    const size_t choices = std::max<size_t>(own.size(), 1);
    for (size_t c = 0; c < choices; ++c) {
      std::vector<std::string> parts;
      for (size_t k = 0; k < a.members.size(); ++k) {
        const std::vector<std::string>& list = errors[a.members[k]].candidates;
        parts.push_back(k == 0 ? (c < list.size() ? list[c] : std::string())
                               : (list.empty() ? std::string() : list[0]));
      }
      const std::string label = JoinChoice(parts);
      // Empty labels are skipped in both vectors at once, so choices[i] and replacements[i] stay
      // paired even when they no longer match the first member's candidate index.
      if (label.empty()) continue;
      a.choices.push_back(label);
      a.replacements.push_back(parts);
    }
    out.push_back(a);
  }
  return out;
}

std::string ApplyChoice(const std::string& sentence,
                        const std::vector<ErrorRecord>& errors, const GroupAlternative& a,
                        size_t choice) {
  // A choice out of range returns the sentence unchanged.
  if (choice >= a.replacements.size()) return sentence;
  // From the member that starts last back to the first, so that the spans
  // before each change stay where they are; overlapping spans are left.
  std::vector<size_t> order(a.members.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    return errors[a.members[x]].start > errors[a.members[y]].start;
  });
  std::string out = sentence;
  // |limit| is the start of the span last replaced, and a member must end at or before it to be
  // applied. Members at 10..13 and 4..6 both apply. A member at 8..12 after 10..13 is skipped
  // because 12 > 10.
  int32_t limit = static_cast<int32_t>(sentence.size());
  for (size_t k : order) {
    const ErrorRecord& e = errors[a.members[k]];
    const std::string& with = a.replacements[choice][k];
    if (with.empty() || e.start < 0 || e.length < 0 || e.start + e.length > limit)
      continue;
    out.replace(static_cast<size_t>(e.start), static_cast<size_t>(e.length), with);
    limit = e.start;
  }
  return out;
}

// Builds every widget, fills them from the loop's current error, wires the handlers, then places
// the dialog. Each handler that ends the dialog calls done() with a kDialog code.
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
    // Keeps a focused button from becoming the dialog's default, so pressing Enter in a box
    // presses no button.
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
  explain_ = button("설명(&E)");
  part_of_speech_ = button("품사(&O)");
  rule_status_ = button("규칙 상태(&R)");
  skip_sentence_ = button("문장 건너뛰기(&K)");

  grid->addWidget(sentence_label, 0, 0);
  grid->addWidget(sentence_, 1, 0, 1, 2);
  grid->addWidget(message_label, 2, 0);
  grid->addWidget(message_, 3, 0, 1, 2);
  // A group's alternatives, each with its radio button, "OR" between.
  group_ = new QWidget(this);
  auto* group_layout = new QGridLayout(group_);
  group_layout->setContentsMargins(0, 0, 0, 0);
  QFont bold = font;
  bold.setWeight(QFont::Bold);
  // Row 2n holds the radio button and read-only box of alternative n. Row 2n+1 holds the "또는"
  // label that separates it from the next alternative.
  for (int n = 0; n < 3; ++n) {
    alternative_buttons_[n] = new QRadioButton(group_);
    alternative_boxes_[n] = new QPlainTextEdit(group_);
    alternative_boxes_[n]->setReadOnly(true);
    alternative_boxes_[n]->setFont(font);
    // About three text lines plus 12 pixels.
    alternative_boxes_[n]->setMaximumHeight(
        3 * alternative_boxes_[n]->fontMetrics().lineSpacing() + 12);
    group_layout->addWidget(alternative_buttons_[n], 2 * n, 0, Qt::AlignTop);
    group_layout->addWidget(alternative_boxes_[n], 2 * n, 1);
    if (n < 2) {
      or_labels_[n] = new QLabel(QStringLiteral("또는"), group_);
      or_labels_[n]->setFont(bold);
      group_layout->addWidget(or_labels_[n], 2 * n + 1, 1);
    }
    // Radio buttons that share a parent are mutually exclusive, so toggled(true) fires only for
    // the newly checked one.
    connect(alternative_buttons_[n], &QRadioButton::toggled, this, [this, n](bool on) {
      if (on) ChooseAlternative(n);
    });
  }
  // group_ shares row 3 with message_. ShowGroup hides message_ and shows group_ when there are
  // two or more alternatives.
  grid->addWidget(group_, 3, 0, 1, 2);
  group_->hide();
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
  // A sentence-wide finding covers the whole sentence. Otherwise the alternative span is used when
  // there is one, else the error's own span.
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
  // Keeps the span inside the sentence. With size 20, start 18 and length 5 give length 2, which
  // keeps SelectSpan and OnDelete in range.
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
  // Adding needs the flag and a word index. With the personal list open, the button also stays off
  // when a mode-1 query for the word answers kAlternativesAskAgain.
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
  // With no candidates, one empty item keeps row 0 present, and the list and both replace buttons
  // stay off.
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
  // For a group, ShowGroup then overrides the message, the list, the span and the enabled states
  // set above.
  alternatives_ = GroupAlternatives(loop_, loop_.current_index());
  if (!alternatives_.empty()) ShowGroup();
  filling_ = false;

  // The filter and the edit signal are attached only after filling, so setPlainText above never
  // counts as an edit.
  sentence_->installEventFilter(this);
  connect(sentence_, &QPlainTextEdit::textChanged, this, [this] { OnEdited(); });
  connect(skip_, &QPushButton::clicked, this, [this] { OnSkip(); });
  // Marks the finding ignored everywhere, then skips it here as well.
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
  // Placed horizontally by CentredLeft from the screen width and the dialog width, and 96 pixels
  // below the top of the parent's window.
  if (parent != nullptr) {
    const QRect screen = parent->screen()->geometry();
    move(CentredLeft(screen.width(), width()),
         parent->window()->geometry().top() + 4 * 24);
  }
}

bool CheckDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sentence_ && event->type() == QEvent::KeyPress) {
    const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent*>(event)->modifiers();
    // Alt with a letter is swallowed, while Ctrl+Alt combinations still reach the box.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Converts the byte span into Qt positions, with the anchor at the start and the cursor at the
// end, so the span shows as selected.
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
  // Acts only on the first edit after filling, which puts the dialog into the hand-edited state
  // that it keeps until it closes.
  if (filling_ || hand_edited_) return;
  hand_edited_ = true;
  // The replace button now takes the whole edited text. The span-based commands go off because the
  // byte spans no longer match the text.
  replace_->setText(QStringLiteral("편집(&A)"));
  replace_->setEnabled(true);
  candidates_->clear();
  candidates_->setEnabled(false);
  replace_all_->setEnabled(false);
  delete_->setEnabled(false);
  personal_->setEnabled(false);
  part_of_speech_->setEnabled(false);
}

void CheckDialog::OnSkip() {
  // After a hand edit, skipping leaves the action as it is, and the edit is dropped.
  if (!hand_edited_) loop_.current_error().action = kActionSkipped;
  done(kDialogDone);
}

void CheckDialog::OnReplace(bool everywhere) {
  ErrorRecord& e = loop_.current_error();
  std::string edited;
  if (hand_edited_) {
    e.action = kActionEdited;
    // Path 1 sends the hand-edited text back as CP949.
    edited = ToCp949(sentence_->toPlainText());
  } else {
    QListWidgetItem* item = candidates_->currentItem();
    // The empty placeholder item and a disabled list both make the button do nothing.
    if (item == nullptr || !candidates_->isEnabled()) return;
    const std::string candidate = ToCp949(item->text());
    e.action = kActionReplaced;
    // Path 2, a group: the current row indexes the chosen alternative's replacements, and
    // "everywhere" never applies.
    if (!alternatives_.empty()) {
      // Each member of the chosen alternative takes its own part of the
      // choice.
      edited = ApplyChoice(loop_.sentence(), loop_.checker().user().errors,
                           alternatives_[chosen_],
                           static_cast<size_t>(candidates_->currentRow()));
      everywhere = false;
    }
    if (everywhere && alternatives_.empty()) {
      // Path 3 replaces everywhere through the loop. When the loop refuses the change, the dialog
      // stays open on the same finding.
      if (!loop_.ChangeAll(candidate)) {
        // The caller kept its text: the finding stays on show.
        if (loop_.change_refused()) return;
        Fail(QStringLiteral("메모리를 할당할 수 없습니다."));
      }
      done(kDialogDone);
      return;
    }
    // Path 4: a single finding gets the candidate in place of the span.
    if (alternatives_.empty()) {
      edited = loop_.sentence();
      edited.replace(span_start_, span_length_, candidate);
    }
  }
  // An unchanged sentence ends the dialog without a takeover. A refused takeover keeps the dialog
  // open, and any other failure reports memory.
  if (edited != loop_.sentence() && !loop_.TakeOverEditedSentence(edited)) {
    if (!loop_.change_refused()) Fail(QStringLiteral("메모리를 할당할 수 없습니다."));
    return;
  }
  done(kDialogDone);
}

void CheckDialog::OnDelete() {
  std::string edited = loop_.sentence();
  // span_start_ and span_length_ were clamped to the sentence, so the erase stays in range.
  edited.erase(span_start_, span_length_);
  if (!loop_.TakeOverEditedSentence(edited)) {
    if (!loop_.change_refused()) Fail(QStringLiteral("메모리를 할당할 수 없습니다."));
    return;
  }
  done(kDialogDone);
}

void CheckDialog::OnPersonal() {
  GrammarChecker& checker = loop_.checker();
  GrammarLibrary& lib = checker.library();
  UserBlock& user = checker.user();
  PersonalDictionaryRecord& record = checker.personal();
  // The personal dictionary is opened on first use with mode 1. A result of 1, kNotImplemented or
  // any other failure each has its own message.
  if (!checker.personal_open()) {
    record.opened_flag = false;
    const int r = lib.PersonalDictionary(1, record, user);
    if (r != kDone) {
      Fail(r == 1 ? QStringLiteral("메모리가 부족하여 개인 사전을 열 수 없습니다.")
           : r == kNotImplemented ? QStringLiteral("개인 사전을 쓸 수 없습니다.")
                                  : QStringLiteral("개인 사전을 열 수 없습니다."));
      return;
    }
    checker.set_personal_open(true);
  }
  const ErrorRecord& e = ActiveError();
  record.word = loop_.sentence().substr(e.start, e.length);
  // The word comes from the active error's span, and it is added with mode 2.
  if (lib.PersonalDictionary(2, record, user) != kDone) {
    loop_.host().ShowMessage("개인 사전에 단어를 추가하는 중에 오류가 발생했습니다.",
                             true);
  }
  // The dialog ends with kDialogFailed whether or not the add succeeded.
  done(kDialogFailed);
}

void CheckDialog::OnUndo() {
  // When nothing is undone, the dialog stays open.
  if (loop_.UndoLastChange()) {
    done(kDialogDone);
  }
}

void CheckDialog::OnExplain() {
  const ErrorRecord& e = ActiveError();
  MessageRecord message;
  message.kind = kMessageExplanation;
  GrammarLibrary& lib = loop_.checker().library();
  UserBlock& user = loop_.checker().user();
  // Reads the active error's explanation, wraps it to 72 columns, then calls with 2 once the text
  // has been copied out.
  const int r = lib.Gmessage(1, e, message, user);
  if (r != kDone) {
    Fail(QStringLiteral("오류 설명을 읽을 수 없습니다. 오류 : %1").arg(r));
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
  // Tab stops every eight space widths.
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
  PartOfSpeechDialog dialog(loop_.part_of_speech(), loop_.host(), this);
  dialog.exec();
}

void CheckDialog::OnRuleStatus() {
  RuleStatusDialog dialog(loop_.checker(), ActiveError(), loop_.host(), this);
  // The rule dialog is run only when it reports itself ready.
  if (dialog.ready()) dialog.exec();
}

void CheckDialog::ShowGroup() {
  for (const GroupAlternative& a : alternatives_) {
    // Every member of every alternative is passed to MarkDone, not only the members of the
    // alternative chosen.
    for (int32_t m : a.members) loop_.MarkDone(m);
  }
  const int count = static_cast<int>(alternatives_.size());
  // A single alternative just replaces the message text, and the radio rows stay hidden with
  // group_.
  if (count == 1) {
    message_->setPlainText(FromCp949(alternatives_[0].text));
  } else {
    message_->hide();
    group_->show();
    for (int n = 0; n < 3; ++n) {
      const bool shown = n < count && n < 2;  // a third alternative stays hidden
      alternative_boxes_[n]->setVisible(shown);
      alternative_buttons_[n]->setVisible(shown);
      if (n < count)
        alternative_boxes_[n]->setPlainText(FromCp949(alternatives_[n].text));
      if (n < 2) or_labels_[n]->setVisible(n == 0 && count > 1);
    }
  }
  // Replacing everywhere is off for any group, matching OnReplace.
  replace_all_->setEnabled(false);
  alternative_buttons_[0]->setChecked(true);
  // setChecked emits toggled only if the button was unchecked, so the explicit call makes sure the
  // first alternative is applied.
  ChooseAlternative(0);
}

void CheckDialog::ChooseAlternative(int n) {
  if (n < 0 || n >= static_cast<int>(alternatives_.size())) return;
  chosen_ = n;
  const GroupAlternative& a = alternatives_[n];
  // filling_ is saved and restored rather than cleared, so a call during construction leaves it
  // set.
  const bool was_filling = filling_;
  filling_ = true;
  if (a.start >= 0) {
    span_start_ = a.start;
    span_length_ = a.end - a.start;
    SelectSpan();
  }
  candidates_->clear();
  // The list rows follow a.choices, which keeps the current row usable as an index into
  // a.replacements in OnReplace.
  for (const std::string& c : a.choices) candidates_->addItem(FromCp949(c));
  const bool has_list = !a.choices.empty();
  if (!has_list) candidates_->addItem(QString());
  // After a hand edit, the list and delete stay off while replace stays on for the edited text.
  candidates_->setEnabled(has_list && !hand_edited_);
  candidates_->setCurrentRow(0);
  replace_->setEnabled(has_list || hand_edited_);
  delete_->setEnabled(a.deletable && !hand_edited_);
  const ErrorRecord& e = ActiveError();
  explain_->setEnabled(e.has_explanation);
  filling_ = was_filling;
}

ErrorRecord& CheckDialog::ActiveError() {
  // chosen_ is bounds-checked by ChooseAlternative, and the member index is checked here, falling
  // back to the current error.
  if (!alternatives_.empty()) {
    std::vector<ErrorRecord>& errors = loop_.checker().user().errors;
    const int32_t first = alternatives_[chosen_].members[0];
    if (first >= 0 && first < static_cast<int32_t>(errors.size())) return errors[first];
  }
  return loop_.current_error();
}

void CheckDialog::Fail(const QString& text) {
  // The message goes out with the application title, then the dialog ends with kDialogFailed.
  loop_.host().ShowMessage(text.toStdString(), true);
  done(kDialogFailed);
}

TextEditCheckHost::TextEditCheckHost(QPlainTextEdit* edit, QWidget* owner)
    : edit_(edit), owner_(owner) {}

// Characters CP949 cannot hold become "?", so the loop's byte positions follow this converted
// text.
std::string TextEditCheckHost::Text() const { return ToCp949(edit_->toPlainText()); }

int TextEditCheckHost::QtPosition(int32_t byte_position) const {
  return grammar::QtPosition(edit_->toPlainText(), byte_position);
}

// Turns the loop's byte positions into Qt positions on the edit's current text.
void TextEditCheckHost::Select(int32_t start, int32_t end) {
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(QtPosition(start));
  cursor.setPosition(QtPosition(end), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
  edit_->ensureCursorVisible();
}

bool TextEditCheckHost::Replace(const std::string& text) {
  // insertText replaces the current selection, normally the span set by Select. The call reports
  // success unconditionally.
  edit_->textCursor().insertText(FromCp949(text));
  return true;
}

// Drops any selection and puts the caret at the converted byte position.
void TextEditCheckHost::PutCaret(int32_t position) {
  QTextCursor cursor = edit_->textCursor();
  cursor.clearSelection();
  cursor.setPosition(QtPosition(position));
  edit_->setTextCursor(cursor);
}

bool TextEditCheckHost::OpenTagIndex() {
  // Returns false when no callback is set.
  return open_tag_index ? open_tag_index() : false;
}

void TextEditCheckHost::ShowMessage(const std::string& text, bool app_title) {
  // Each message is recorded in |messages|. A box is shown only when show_boxes is set, titled
  // kCheckerTitle or "오류".
  messages.push_back(text);
  if (show_boxes) {
    QMessageBox::critical(
        owner_, app_title ? QString::fromUtf8(kCheckerTitle) : QStringLiteral("오류"),
        QString::fromStdString(text));
  }
}

bool TextEditCheckHost::Pump() {
  // Handles pending events so the window stays responsive during a long check. The call always
  // returns false.
  QApplication::processEvents();
  return false;
}

int TextEditCheckHost::RunDialog(CheckLoop& loop) {
  CheckDialog dialog(loop, owner_);
  if (on_open) {
    // The zero-delay timer fires only once exec() has started its event loop, so on_open sees the
    // dialog already open. The returned exec() code is the dialog's kDialog result.
    QTimer::singleShot(0, &dialog, [this, &dialog] { on_open(dialog); });
  }
  return dialog.exec();
}

}  // namespace grammar
