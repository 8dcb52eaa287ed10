/*
 * Runs the grammar checker's check loop over the view's sentences and lets the loop act on the
 * edit window. CheckDocument walks sentence by sentence, skipping sentences with Hanja after one
 * question. While a sentence is checked its number sits in sentence_, and Select and Replace store
 * a byte range or a replacement before sending a view command. OnSelectRange and OnReplaceWord
 * then turn those byte offsets into cells with CellOfByte. OnReplaceWord rewrites only the cells
 * that differ. Every sentence-bound method does nothing once sentence_ is back to 0 after a check.
 */
#include "client/app/spell_check.h"

#include <QApplication>
#include <QFile>
#include <algorithm>

#include "client/app/app_commands.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/core/help_guide.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/editor/model/cell_string.h"
#include "client/grammar/dialog/check_dialog.h"
#include "client/grammar/grammar_checker.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace spell_check {

void AddSpellCheckTexts() {
  // The static initialiser runs once, however many checks are built.
  static const bool added = [] {
    static constexpr MessageText kTexts[] = {
        {kAskPhrasesLost,
         "변경을 하면 구문에 관한 정보가 없어집니다.\n변경해도 되겠습니까?"},
    };
    AddMessageTexts(kTexts);
    return true;
  }();
  (void)added;
}

bool ApplyGrammarSettings(grammar::GrammarChecker& checker, bool start, int32_t level,
                          const QString& dict_folder, const QString& data_folder) {
  if (!start) {
    // Not starting only sets the level again, and only on a started checker.
    if (checker.started()) checker.InitGrammarChecker(level);
    return checker.started();
  }
  if (dict_folder.isEmpty()) return false;
  // Converted to the local file name encoding; the checker receives the folder with a trailing
  // slash.
  const std::string folder = QFile::encodeName(dict_folder).toStdString() + "/";
  const std::string states =
      data_folder.isEmpty()
          ? std::string()
          : QFile::encodeName(data_folder + "/grammar-rules.dat").toStdString();
  // A start counts as done only when the checker returns 0.
  return checker.StartGrammarCheck(folder, level, kCheckDialogId,
                                   grammar::DefaultPersonalListPath(), states) == 0;
}

bool HasHanja(const std::string& cp949) {
  for (size_t i = 0; i < cp949.size();) {
    const auto lead = static_cast<unsigned char>(cp949[i]);
    // A lead byte at the very end counts as a single byte.
    if (dbcs::IsLeadByte(lead) && i + 1 < cp949.size()) {
      const auto trail = static_cast<unsigned char>(cp949[i + 1]);
      // KS X 1001's Hanja rows.
      if (lead >= 0xCA && lead <= 0xFD && trail >= 0xA1 && trail <= 0xFE) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

uint32_t CellOfByte(const std::string& cp949, int32_t byte) {
  uint32_t cell = 1;
  size_t at = 0;
  // For "a가b", "가" taking bytes 1 and 2: byte 3 gives cell 3, and byte 2, inside "가", also gives
  // cell 3.
  while (at < cp949.size() && static_cast<int64_t>(at) < byte) {
    at += dbcs::CharWidth(cp949.c_str() + at);
    ++cell;
  }
  return cell;
}

}  // namespace spell_check

namespace {

// The checker's boxes: those of its start and its dialog carry its own
// name as their title, the results of a sentence the program's.
void ShowCheckerMessage(const std::string& text, bool app_title) {
  const QString shown = QString::fromStdString(text);
  if (app_title) {
    ErrorBoxTitled(QString::fromUtf8(grammar::kCheckerTitle), shown);
  } else {
    ErrorBoxF(QStringLiteral("%s"), {shown});
  }
}

}  // namespace

void CheckerMessages::ShowMessage(const std::string& text, bool app_title) {
  ShowCheckerMessage(text, app_title);
}

void CheckerMessages::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void CheckerMessages::EndWait() { QApplication::restoreOverrideCursor(); }

CSpellCheck::CSpellCheck(CVellView& view, grammar::GrammarChecker& checker)
    : view_(view), pane_(view.text_pane()), checker_(checker) {
  spell_check::AddSpellCheckTexts();
}

int CSpellCheck::CheckDocument(bool check_all) {
  // The pending edit goes into the store first, so the texts read below are current.
  pane_->CommitEdit();
  grammar::CheckLoop loop(&checker_, this);
  bool hanja_asked = false;
  int result = grammar::kDone;
  // The sentence count is read again on each pass, so changes made during the check are seen.
  for (uint32_t n = std::max<uint32_t>(pane_->CaretPosition().sentence, 1);
       n <= pane_->store().GetSentenceCount(); ++n) {
    sentence_ = n;
    const std::string text = pane_->GetSentenceText(n, 0);
    if (spell_check::HasHanja(text)) {
      // Asked once; the sentences with Hanja are passed over.
      if (!hanja_asked && AskYesNoF(QString::fromUtf8(spell_check::kAskSkipHanja)) != 1) {
        result = grammar::kCheckStopped;
        break;
      }
      hanja_asked = true;
      continue;
    }
    result = loop.CheckTextGrammar(text, 0, static_cast<int32_t>(text.size()), check_all);
    if (result != grammar::kDone) break;
  }
  // Reset so the loop's later calls no longer touch a sentence.
  sentence_ = 0;
  return result;
}

void CSpellCheck::Select(int32_t start, int32_t end) {
  select_start_ = start;
  select_end_ = end;
  // The range is stored before the command is sent, so the command's handler can read it.
  view_.OnCommand(kCommandCheckerSelectRange);
}

bool CSpellCheck::Replace(const std::string& text) {
  replacement_ = text;
  // Reset so a command that changes nothing reports false.
  replaced_ = false;
  view_.OnCommand(kCommandCheckerReplaceWord);
  return replaced_;
}

void CSpellCheck::PutCaret(int32_t position) {
  if (sentence_ == 0) return;
  const std::string text = pane_->GetSentenceText(sentence_, 0);
  pane_->ClearSelection();
  // Any selection is dropped before the caret moves to the cell holding the byte.
  pane_->MoveCaretTo(sentence_, spell_check::CellOfByte(text, position), 0);
}

void CSpellCheck::OnSelectRange() {
  if (sentence_ == 0 || (select_start_ == 0 && select_end_ == 0)) {
    pane_->ClearSelection();
    return;
  }
  const std::string text = pane_->GetSentenceText(sentence_, 0);
  const uint32_t first = spell_check::CellOfByte(text, select_start_);
  const uint32_t end = spell_check::CellOfByte(text, select_end_);
  // A range of no cells, such as a byte range inside one character, only places the caret.
  if (end <= first) {
    pane_->ClearSelection();
    pane_->MoveCaretTo(sentence_, first, 0);
    return;
  }
  // Half-cell columns: before the first cell to after the last.
  pane_->SetSelection({sentence_, static_cast<uint16_t>(2 * first - 1), 0},
                      {sentence_, static_cast<uint16_t>(2 * end - 1), 0}, 1);
}

bool CSpellCheck::OnReplaceWord() {
  replaced_ = false;
  if (sentence_ == 0) return false;
  const std::string text = pane_->GetSentenceText(sentence_, 0);
  const int32_t size = static_cast<int32_t>(text.size());
  // Offsets are clamped so the substring below stays inside the text and never runs backwards.
  const int32_t start = std::clamp(select_start_, 0, size);
  const int32_t end = std::clamp(select_end_, start, size);
  const bool marked = pane_->HasMarkedCells(sentence_, 0);
  // A refused question leaves the sentence untouched.
  if (marked && AskYesNoById(spell_check::kAskPhrasesLost) != 1) return false;

  // Only the cells that differ are replaced, so the caret and the cells
  // around the change stay as they were.
  const uint16_t flags = pane_->store().cellFlags();
  CellString old_cells(0, flags);
  CellString new_cells(0, flags);
  if (old_cells.SetCellStringText(text.substr(start, end - start).c_str()) < 0 ||
      new_cells.SetCellStringText(replacement_.c_str()) < 0) {
    // Text that cannot be made into cells beeps and changes nothing.
    pane_->Beep();
    return false;
  }
  const uint32_t old_length = old_cells.Length();
  const uint32_t new_length = new_cells.Length();
  uint32_t prefix = 0;
  while (prefix < old_length && prefix < new_length &&
         old_cells.CellAt(prefix + 1) == new_cells.CellAt(prefix + 1)) {
    ++prefix;
  }
  uint32_t suffix = 0;
  // The suffix is matched only within what the prefix leaves, so the two never overlap.
  while (suffix < old_length - prefix && suffix < new_length - prefix &&
         old_cells.CellAt(old_length - suffix) == new_cells.CellAt(new_length - suffix)) {
    ++suffix;
  }
  // Old "abc", new "axc": prefix 1 and suffix 1, so 1 cell is replaced at the cell after "a".
  const uint32_t first = spell_check::CellOfByte(text, start) + prefix;
  const uint32_t removed = old_length - prefix - suffix;
  const uint32_t added = new_length - prefix - suffix;
  int status = 0;
  // A pure deletion; identical texts remove and add nothing and count as replaced.
  if (added == 0) {
    if (removed > 0) status = pane_->DeleteCells(sentence_, first, removed, 0);
  } else {
    CellString middle(0, flags);
    // Only the differing middle of the new cells is copied.
    status = new_cells.CopyCellRange(prefix + 1, added, &middle);
    if (status >= 0) status = pane_->ReplaceCells(sentence_, first, removed, middle, 0);
  }
  if (status < 0) return false;
  // Once the change is in, the sentence's marks are cleared.
  if (marked) pane_->ResetSentenceAttrs(sentence_, 0);
  replaced_ = true;
  return true;
}

void CSpellCheck::ShowMessage(const std::string& text, bool app_title) {
  ShowCheckerMessage(text, app_title);
}

bool CSpellCheck::OpenTagIndex() {
  return help_guide::OpenHelp(help_guide::kPartOfSpeechTags);
}

bool CSpellCheck::Pump() {
  // Pending window events are handled so the interface stays live during the check.
  QApplication::processEvents();
  return false;
}

int CSpellCheck::RunDialog(grammar::CheckLoop& loop) {
  grammar::CheckDialog dialog(loop, &view_);
  // Modal; the dialog's exec result goes back to the loop.
  return dialog.exec();
}
