// The edit window's find and replace: the dialog and what its buttons do.

#include <QLineEdit>

#include "client/editor/widget/find_dialog.h"
#include "client/editor/widget/nedit.h"
#include "platform/text_encoding.h"

using namespace text_finder;

namespace {

// Runs the edit window's find and replace. ShowFindDialog opens a modeless dialog, and its buttons
// come back through OnFindDialogCommand, which copies the dialog's texts into the finder before
// each command. FindText, ReplaceOnce and ReplaceAll each capture the caret and a one-sentence
// selection as a FindPlace, let the finder work on the store, and pass its answer to ApplyFind,
// which relays out after any replacement and selects the match. The finder keeps CP949 text and
// the dialog UTF-8, converted by the two helpers.
QString Utf8Text(const std::string& cp949) {
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(cp949));
}

std::string Cp949Text(const QString& text) {
  return text_encoding::Utf8ToCp949Folding(text.toStdString()).cp949;
}

}  // namespace

void NEdit::SetFindTexts(const QString& find, const QString& replace) {
  finder_.set_find_text(Cp949Text(find));
  finder_.set_replace_text(Cp949Text(replace));
}

void NEdit::ShowFindDialog(bool findOnly) {
  // A new dialog each time, over the one that is open.
  if (findDialog_ != nullptr) {
    findDialog_->disconnect(this);
    findDialog_->close();
    findDialog_ = nullptr;
  }
  QString find = Utf8Text(finder_.find_text());
  const FindPlace place = GetFindPlace();
  // A stretch inside one sentence seeds the find text; any other selection is dropped.
  if (place.selection.sentence != 0) {
    find = Utf8Text(GetSelectedText(place.selection.side));
  } else {
    ClearSelection();
  }
  auto* dialog = new CFindDialog(findOnly, this);
  dialog->setWindowFlag(Qt::Window);
  dialog->SetTexts(find, Utf8Text(finder_.replace_text()));
  const uint16_t last = finder_.last_options();
  dialog->SetOptions((last & kMatchCase) != 0, (last & kDown) != 0);
  connect(dialog, &CFindDialog::findNext, this, [this] { OnFindDialogCommand(0); });
  connect(dialog, &CFindDialog::replaceOnce, this, [this] { OnFindDialogCommand(1); });
  connect(dialog, &CFindDialog::replaceAll, this, [this] { OnFindDialogCommand(2); });
  connect(dialog, &CFindDialog::ended, this, [this, dialog] {
    SetFindTexts(dialog->findText(), dialog->replaceText());
    // The comparison keeps the pointer to a newer dialog when an older one ends.
    if (findDialog_ == dialog) findDialog_ = nullptr;
  });
  findDialog_ = dialog;
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void NEdit::OnFindDialogCommand(int which) {
  CFindDialog* dialog = findDialog_;
  if (dialog == nullptr) return;
  SetFindTexts(dialog->findText(), dialog->replaceText());
  // Replacements always search down; only Find Next follows the dialog's direction.
  const auto matchCase = static_cast<uint16_t>(dialog->matchCase() ? kMatchCase : 0);
  switch (which) {
    case 0:
      FindText(static_cast<uint16_t>(matchCase | (dialog->searchDown() ? kDown : 0)));
      break;
    case 1:
      ReplaceOnce(static_cast<uint16_t>(kReplace | kDown | matchCase));
      break;
    default:
      ReplaceAll(static_cast<uint16_t>(kReplace | kDown | matchCase));
      break;
  }
}

FindPlace NEdit::GetFindPlace() const {
  const TextPosition caret = CaretPosition();
  FindPlace place;
  place.sentence = std::max<uint32_t>(caret.sentence, 1);
  // Sentence 0 becomes 1, and a side past the translation (the number column) becomes the source.
  place.side = caret.side <= 1 ? caret.side : 0;
  // Columns are twice cells: column 6 gives cell 3, column 1 or 2 gives cell 1.
  place.caretCell = std::max<uint32_t>((caret.column + 1u) / 2u, 1);
  BlockRange range = layout_->selection();
  // The highlight bit is masked so correspondence marks do not hide a text selection.
  range.kind &= static_cast<uint16_t>(~kSelectionHighlights);
  if ((range.kind == 1 || range.kind == 2) && range.firstSentence == range.lastSentence &&
      range.firstCell >= 1 && range.lastCell >= range.firstCell) {
    place.selection = {range.firstSentence, range.firstCell, range.lastCell,
                       range.firstSide};
  }
  return place;
}

int NEdit::ApplyFind(int result, const FindPlace& place, uint16_t options,
                     int replacedBefore) {
  if (layout_->HasHighlights()) layout_->ClearHighlights();
  // A change in the finder's replacement count is the sign that the store was rewritten.
  const bool edited = finder_.replacements() != replacedBefore;
  if (edited) {
    const std::vector<uint32_t>& changed = model_->store.rewrittenSentences();
    // With several sentences rewritten (a replace-all), the whole document is laid out again.
    const uint32_t first = changed.empty() ? place.sentence : changed.front();
    layout_->ClearSelection();
    // The cell goes back to a column the other way: cell 3 to column 6, cell 1 to column 1.
    layout_->SetCaret(
        place.sentence,
        static_cast<uint16_t>(place.caretCell <= 1 ? 1 : 2 * place.caretCell),
        place.side);
    // The anchor moves with the caret so a later shift-move extends from here.
    anchor_ = CaretPosition();
    AfterEdit(first, changed.size() > 1);
  }
  if (place.selection.sentence != 0) {
    const TextStretch& s = place.selection;
    // Searching down leaves the caret after the match, otherwise before it; cells 3 to 5 select
    // columns 6 to 12.
    const bool down =
        (options == kLastOptions ? finder_.last_options() : options) & kDown;
    SetSelection({s.sentence, static_cast<uint16_t>(2 * s.firstCell), s.side},
                 {s.sentence, static_cast<uint16_t>(2 * (s.lastCell + 1)), s.side},
                 down ? 2 : 1);
  } else if (result == kNotFound) {
    ClearSelection();
    EnsureCaretVisible();
    viewport()->update();
    ShowStatus(kSearchedToEnd);
    Beep();
  } else if (result < 0 && result != kEmptyFindText) {
    Beep();
  }
  return result;
}

int NEdit::FindText(uint16_t options) {
  FindPlace place = GetFindPlace();
  const int before = finder_.replacements();
  const int result = finder_.FindText(&model_->store, options, &place);
  return ApplyFind(result, place, options, before);
}

int NEdit::ReplaceOnce(uint16_t options) {
  FindPlace place = GetFindPlace();
  const int before = finder_.replacements();
  const int result = finder_.ReplaceOnce(&model_->store, options, &place);
  return ApplyFind(result, place, kDown, before);
}

int NEdit::ReplaceAll(uint16_t options) {
  FindPlace place = GetFindPlace();
  const int before = finder_.replacements();
  const int count = finder_.ReplaceAll(&model_->store, options, &place);
  // Zero replacements is reported as not found, so it clears, beeps and shows the status; the
  // count is still returned.
  ApplyFind(count > 0 ? kFound : kNotFound, place, kDown, before);
  return count;
}
