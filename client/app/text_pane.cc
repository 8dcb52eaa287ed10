/*
 * Routes the pane's input through three states: while a translation run goes on, edits that keep
 * the sentence count are let through and drawn at once; while the view translates without a run,
 * input is refused with a beep and Esc stops; otherwise Edit-menu keys and the right-click popup
 * go to the view's OnCommand. Translation documents are loaded, checked and saved through the
 * document engine, with the translation and dictionary settings stored in them. Any previous
 * settings are put back when new ones fail to apply. Failures are reported through the engine's
 * error table, or else through this pane's own message ids, which AddTextPaneTexts registers.
 */
#include "client/app/text_pane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <vector>

#include "client/app/app_commands.h"
#include "client/app/command_rules.h"
#include "client/app/edition.h"
#include "client/app/translation_run.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/engine_errors.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "client/editor/model/editor_status.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/page_text.h"
#include "client/editor/model/text_forms.h"
#include "client/editor/model/tran_document.h"

namespace {

// Texts keyed by message id; most ids are the text_pane_text constants of the header, and the %ld
// and %s fields take the arguments given to ShowMessageById.
constexpr MessageText kPaneTexts[] = {
    {40220, "파일을 찾을 수 없었습니다."},
    {40221, "이 형식의 파일은 취급할 수 없습니다."},
    {40222, "번역 파일 오픈시에 이상이 있었습니다.\n오류 번호 = %ld"},
    {40223, "번역 파일을 써넣을 때에 이상이 있었습니다.\n오류 번호 = %ld"},
    {40225, "구 번역 파일을 읽을 때에 이상이 있었습니다."},
    {40226, "%s\n이 번역 파일은 손상되어 읽을 수 없습니다.\n오류 번호 = %ld"},
    {40295, "저장시에 구문 정보의 이상이 발견되어 제거되었습니다."},
    {40460, "번역 설정 읽기에 실패했습니다.\n설정은 변경되지 않습니다."},
    {40461, "사전 설정 읽기에 실패했습니다.\n사전 설정은 변경되지 않습니다."},
    {40470, "확장자는.EDP가 됩니다.(%s)"},
    {40471, "%s의 변경 내용을 저장하시겠습니까?"},
    {40472, "%s\n파일이 이미 있습니다. 바꾸시겠습니까?"},
    {40462,
     "이 번역 파일에는 다른 사전 설정이 저장되어 있습니다.\n이 사전 설정을 "
     "사용하겠습니까?"},
};

// Copies by explicit size, so packed settings that hold NUL bytes pass whole between std::string
// and QByteArray.
QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string String(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Shows a file status by the engine's table, or |fallback| with the number.
void ReportFileStatus(int status, int32_t fallback) {
  // MapEngineError answers 0 for a status it has no entry for; only then is the fallback shown,
  // with the status as its number.
  int16_t severity = 0;
  if (int32_t id = MapEngineError(status, &severity)) {
    ReportEngineError(id, severity);
  } else {
    ShowMessageById(fallback, {status});
  }
}

// A translation document that failed to load: one that could not be opened
// or memory that ran out keeps its general message; any other failure is in
// the file itself (a bad record, more sentences or a longer side than a
// document holds), and the message names the file.
void ReportTranDocFailure(const QString& path, int status) {
  // These two statuses say nothing about the file's contents, so they take the general open
  // message rather than the one naming the file.
  if (status == editor_status::kOpenFailed || status == editor_status::kNoMemory) {
    ReportFileStatus(status, text_pane_text::kTranDocOpenFailed);
    return;
  }
  ShowMessageById(text_pane_text::kTranDocDamaged,
                  {QDir::toNativeSeparators(path), status});
}

}  // namespace

void AddTextPaneTexts() {
  // The function-local static runs its initializer once, so the texts are added only once although
  // every pane's constructor calls this.
  static const bool texts = [] {
    AddMessageTexts(kPaneTexts);
    return true;
  }();
  (void)texts;
}

CTextPane::CTextPane(CVellView* view, QWidget* parent)
    : NEdit(kEditPaneStyle | kEditLockColumn, 1, parent), view_(view) {
  AddTextPaneTexts();
  setObjectName(QStringLiteral("CTextPane"));
}

// Broader than RunGoesOn: the view may be translating with no run of its own, and the input
// handlers test RunGoesOn first to tell the two apart.
bool CTextPane::Translating() const { return view_ != nullptr && view_->IsTranslating(); }

bool CTextPane::RunGoesOn() const { return view_ != nullptr && view_->run().running(); }

// Dereferences view_ unchecked; callers reach it only after RunGoesOn, which proves view_ is set.
bool CTextPane::EditAllowedDuringRun(int key) const {
  const TranslationRun& run = view_->run();
  const TextPosition caret = CaretPosition();
  if (run.Protects(caret.sentence)) return false;
  const BlockRange& range = layout().selection();
  // The highlight bit is masked off; kinds 1 and 2 are cell ranges within one side (as InSelection
  // reads them), and any other kind takes whole sentences and is refused.
  const auto kind = static_cast<uint16_t>(range.kind & ~kSelectionHighlights);
  if (layout().HasHighlights()) {
    // Backspace and Delete only take the highlight away.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return true;
  }
  if (kind != 0) {
    // The edit replaces the selection: only cells of one sentence.
    if (kind != 1 && kind != 2) return false;
    if (range.firstSentence != range.lastSentence) return false;
    if (run.Protects(range.firstSentence)) return false;
    return key != Qt::Key_Return && key != Qt::Key_Enter;
  }
  // Two columns make one cell: column 0 gives cell 0, columns 1 and 2 give cell 1, column 3 gives
  // cell 2.
  const uint32_t cell = (caret.column + 1u) / 2u;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return false;  // splits the sentence
    case Qt::Key_Backspace:
      return cell > 1;  // else joins it to the one before
    case Qt::Key_Delete:
      // At the end it joins the next sentence.
      return cell <= static_cast<uint32_t>(std::max(
                         store().GetSentenceLength(caret.sentence, caret.side), 0));
    default:
      return true;
  }
}

void CTextPane::DrawDuringRun() {
  // The run repaints only while it holds drawing; otherwise this does nothing.
  if (view_ != nullptr) view_->run().DrawNow();
}

namespace {

// The keys of the Edit menu's commands, which work in the pane whether or
// not a menu carries them.
constexpr struct {
  int key;
  Qt::KeyboardModifiers modifiers;
  int command;
} kCommandKeys[] = {
    {Qt::Key_C, Qt::ControlModifier, kCommandCopy},
    {Qt::Key_Insert, Qt::ControlModifier, kCommandCopy},
    {Qt::Key_X, Qt::ControlModifier, kCommandCut},
    {Qt::Key_V, Qt::ControlModifier, kCommandPaste},
    {Qt::Key_Insert, Qt::ShiftModifier, kCommandPaste},
    {Qt::Key_Z, Qt::ControlModifier, kCommandUndo},
    {Qt::Key_A, Qt::ControlModifier, kCommandSelectAll},
    {Qt::Key_F, Qt::ControlModifier, kCommandFind},
    {Qt::Key_H, Qt::ControlModifier, kCommandReplace},
    {Qt::Key_F3, Qt::NoModifier, kCommandFindNext},
    {Qt::Key_G, Qt::ControlModifier, kCommandGoTo},
};

}  // namespace

// Only the four modifiers count, so keypad and other state bits do not stop a match, while
// Ctrl+Shift+C gives Control|Shift and matches no entry.
int CommandOfKey(int key, Qt::KeyboardModifiers modifiers) {
  modifiers &=
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  for (const auto& k : kCommandKeys) {
    if (k.key == key && k.modifiers == modifiers) return k.command;
  }
  return 0;
}

void CTextPane::keyPressEvent(QKeyEvent* event) {
  if (RunGoesOn()) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
      view_->OnStopTranslation();
      return;
    }
    // Undo is always refused during a run. A key whose text begins below 0x20, such as Tab, is not
    // counted as an edit and passes to NEdit.
    const bool undo = key == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier);
    const bool edits =
        undo || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
        key == Qt::Key_Return || key == Qt::Key_Enter ||
        (!event->text().isEmpty() && event->text().at(0).unicode() >= 0x20);
    // Undo may bring back or take away whole sentences.
    if (edits && (undo || !EditAllowedDuringRun(key))) {
      Beep();
      return;
    }
    // The run is told first, then the edit is drawn at once, since the held drawing would
    // otherwise not show it until the next periodic repaint.
    view_->run().UserTookCaret();
    NEdit::keyPressEvent(event);
    DrawDuringRun();
    return;
  }
  // Without a run, keys that carry no text, such as arrows, are swallowed silently.
  if (Translating()) {
    if (event->key() == Qt::Key_Escape)
      view_->OnStopTranslation();
    else if (!event->text().isEmpty())
      Beep();
    return;
  }
  // Edit-menu keys go to the view before NEdit sees them; with no view they fall through to NEdit.
  if (const int command = CommandOfKey(event->key(), event->modifiers());
      command != 0 && view_ != nullptr) {
    view_->OnCommand(command);
    return;
  }
  NEdit::keyPressEvent(event);
}

void CTextPane::inputMethodEvent(QInputMethodEvent* event) {
  // A preedit without committed text always passes; a commit is checked like typed text (key 0),
  // so only the caret and selection rules apply.
  if (RunGoesOn() && (event->commitString().isEmpty() || EditAllowedDuringRun(0))) {
    view_->run().UserTookCaret();
    NEdit::inputMethodEvent(event);
    DrawDuringRun();
    return;
  }
  if (Translating()) {
    Beep();
    // Accepted so that the refused composition goes no further.
    event->accept();
    return;
  }
  NEdit::inputMethodEvent(event);
}

void CTextPane::mousePressEvent(QMouseEvent* event) {
  // While the view translates, a right click beeps, and other clicks reach NEdit only during a
  // run.
  if (Translating()) {
    if (event->button() == Qt::RightButton) {
      Beep();
    } else if (RunGoesOn()) {
      view_->run().UserTookCaret();
      NEdit::mousePressEvent(event);
      DrawDuringRun();
    }
    return;
  }
  if (event->button() != Qt::RightButton) {
    NEdit::mousePressEvent(event);
    return;
  }
  // A right click outside the selection drops it and takes the caret along.
  TextPosition position;
  bool number = false;
  // Nothing happens on the sentence-number column or off any cell.
  if (!PointToCell(event->position().toPoint(), &position, &number) || number) return;
  if (InSelection(position)) return;
  layout().ClearSelection();
  MoveCaretTo(position.sentence, (position.column + 1u) / 2u, position.side);
}

void CTextPane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    // Without a run, a translating view swallows the release.
    if (!Translating() || RunGoesOn()) NEdit::mouseReleaseEvent(event);
    if (RunGoesOn()) DrawDuringRun();
    return;
  }
  if (Translating()) {
    Beep();
    return;
  }
  TextPosition position;
  bool number = false;
  if (!PointToCell(event->position().toPoint(), &position, &number) || number) return;
  QMenu menu(this);
  // With no view, a default CommandState is used, so enabling follows its defaults.
  CommandState state = view_ != nullptr ? view_->GetCommandState() : CommandState{};
  state.popup = PopupStateAt(position);
  BuildPopupMenu(&menu, state.popup, edition::SchoolEdition());
  // The popup follows the view's rules like the menus.
  for (QAction* action : menu.actions()) {
    // Separators carry no command id in their data, so they are left out.
    if (!action->isSeparator())
      action->setEnabled(CommandEnabled(action->data().toInt(), state));
  }
  const int command = ExecPopupMenu(menu, event->globalPosition().toPoint());
  if (command != 0 && view_ != nullptr) view_->OnCommand(command);
}

int CTextPane::ExecPopupMenu(QMenu& menu, const QPoint& global) {
  QAction* chosen = menu.exec(global);
  // A dismissed menu returns null, which becomes 0.
  return chosen != nullptr ? chosen->data().toInt() : 0;
}

bool CTextPane::InSelection(const TextPosition& position) const {
  const BlockRange& range = layout().selection();
  const auto kind = static_cast<uint16_t>(range.kind & ~kSelectionHighlights);
  if (kind == 0) return false;
  if (position.sentence < range.firstSentence || position.sentence > range.lastSentence)
    return false;
  // Sentence-wide kinds contain every position in their sentences; cell ranges match only on
  // firstSide. With cells 3 to 7, column 5 gives cell 3 and is inside, while column 4 gives cell 2
  // and is not.
  if (kind != 1 && kind != 2) return true;
  const uint32_t cell = (position.column + 1u) / 2u;
  return position.side == range.firstSide && cell >= range.firstCell &&
         cell <= range.lastCell;
}

bool CTextPane::SideOutput(uint16_t side, std::string* text) {
  // The sentence under edit is committed first, so its latest text is in the output.
  store().CommitEditSentence();
  if (pageMode()) {
    *text = page_text::PageHtmlText(store(), &model().spans, model().work, side);
    return true;
  }
  const int kind = view_ != nullptr ? view_->doc().current_kind() : 0;
  // Sentences 0 to 9999 cover the whole document; only a negative status from OutputText makes
  // this false.
  return text_forms::OutputText(store(), side, 0, 9999, kind, text) >= 0;
}

PopupState CTextPane::PopupStateAt(const TextPosition& position) const {
  PopupState state;
  state.selection = PopupSelectionKind(GetSelectionKind());
  state.canPaste = CanPaste();
  const TextStore& text = store();
  const int length = text.GetSentenceLength(position.sentence, position.side);
  uint32_t cell = (position.column + 1u) / 2u;
  if (length > 0) {
    // A click past the end is clamped: column 15 in a 5-cell sentence gives cell 8, which becomes
    // 5. An empty sentence leaves cellInPhrase at its default.
    cell = std::clamp<uint32_t>(cell, 1, static_cast<uint32_t>(length));
    state.cellInPhrase = position.side == 0 &&
                         (text.GetCellAttribute(position.sentence, cell, position.side) &
                          kMarkLayer1) != 0;
  }
  return state;
}

uint32_t CTextPane::CaretPhraseCell() const {
  const TextPosition caret = CaretPosition();
  if (caret.side != 0) return 0;
  const TextStore& text = store();
  const int length = text.GetSentenceLength(caret.sentence, 0);
  if (length < 1) return 0;
  const uint32_t cell =
      std::clamp<uint32_t>((caret.column + 1u) / 2u, 1, static_cast<uint32_t>(length));
  // With the caret just after a phrase, for example on unmarked cell 6 after marked cell 5, the
  // answer is 5; with neither cell marked it is the caret's own cell.
  if (text.GetCellAttribute(caret.sentence, cell, 0) & kMarkLayers) return cell;
  if (cell > 1 && (text.GetCellAttribute(caret.sentence, cell - 1, 0) & kMarkLayers))
    return cell - 1;
  return cell;
}

void CTextPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (RunGoesOn() && event->button() != Qt::RightButton) {
    NEdit::mouseDoubleClickEvent(event);
    DrawDuringRun();
    return;
  }
  if (Translating()) {
    Beep();
    return;
  }
  // On a translated sentence a double click shows which words of the two
  // sides belong together; elsewhere it selects the word.
  TextPosition position;
  bool number = false;
  // The correspondence is shown only for a left click on a cell of side 0 or 1 whose sentence
  // keeps translation data; anything else gets NEdit's word selection.
  if (view_ != nullptr && event->button() == Qt::LeftButton &&
      PointToCell(event->position().toPoint(), &position, &number) && !number &&
      position.side <= 1 && HasSentenceInfo(position.sentence)) {
    MoveCaretTo(position.sentence, (position.column + 1u) / 2u, position.side);
    view_->OnCommand(kCommandShowCorrespondence);
    return;
  }
  NEdit::mouseDoubleClickEvent(event);
}

bool CTextPane::HasSentenceInfo(uint32_t sentence) {
  uint16_t work_value = 0;
  // Buffers of 64 KiB each; only a result of 1 with non-empty data counts, and the work value and
  // spans read are discarded.
  std::vector<uint8_t> data(65536);
  std::vector<uint8_t> spans(65536);
  uint32_t data_length = static_cast<uint32_t>(data.size());
  uint32_t spans_length = static_cast<uint32_t>(spans.size());
  return store().ReadSentenceExtra(sentence, &work_value, data.data(), &data_length,
                                   spans.data(), &spans_length) == 1 &&
         data_length > 0;
}

int CTextPane::LoadTranDoc(const QString& path, uint32_t at) {
  if (IsEmpty()) {
    ResetDocument(0);
    store().DeleteSentence(1);
  }
  // A position past the end appends: at 10 in a 3-sentence document becomes 3.
  at = std::min(at, store().GetSentenceCount());
  uint8_t mode = 0;
  TranDocSettings settings;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LockRedraw();
  const int read = LoadTranDocument(QFile::encodeName(path).constData(), &store(),
                                    &model().spans, at, &mode, &settings);
  UnlockRedraw();
  // The wait cursor and redraw lock are released before any message box appears.
  QApplication::restoreOverrideCursor();
  if (read < 0) {
    Beep();
    ReportTranDocFailure(path, read);
    // A failed read that leaves no sentences resets the pane, so it still holds a document.
    if (store().GetSentenceCount() == 0) ResetDocument(0);
    return read;
  }
  // The translation settings stored with the document are taken over for
  // this session; they are saved only when the user saves the settings.
  if (!settings.translation.empty()) {
    // The packed settings from before are kept so that a failed apply can unpack them again.
    const QByteArray before = theSettings.PackModeSettings();
    if (!theSettings.UnpackModeSettings(Bytes(settings.translation))) {
      ShowMessageById(text_pane_text::kModeSettingsFailed);
    } else if (!theSettings.ApplyModeSettings(false)) {
      theSettings.UnpackModeSettings(before);
      ShowMessageById(text_pane_text::kModeSettingsFailed);
    }
  }
  // Another person's dictionaries replace the user's own list only when the
  // user says so, and never in the saved settings.
  if (!settings.dictionary.empty() &&
      Bytes(settings.dictionary) != theSettings.PackDictList() &&
      AskYesNoById(text_pane_text::kTakeDocumentDicts) == 1) {
    const QByteArray before = theSettings.PackDictList();
    if (!theSettings.UnpackDictList(Bytes(settings.dictionary))) {
      ShowMessageById(text_pane_text::kDictSettingsFailed);
    } else if (!theSettings.ApplyDictSettings(false, 0)) {
      theSettings.UnpackDictList(before);
      // The old list is applied again after the new one failed.
      theSettings.ApplyDictSettings(false, 0);
      ShowMessageById(text_pane_text::kDictSettingsFailed);
    }
  }
  if (store().GetSentenceCount() == 0) ResetDocument(0);
  // Page mode is decided only when the document replaces the pane, from whether its work file has
  // a head or tail chunk.
  if (at == 0 && model().work != nullptr) {
    uint16_t head = kNoChunk;
    uint16_t tail = kNoChunk;
    WorkFileGetHeadTail(model().work, &head, &tail);
    SetPageMode(head != kNoChunk || tail != kNoChunk);
  }
  // The caret goes to the first sentence read.
  MoveCaretTo(at + 1, 0, 0);
  Redraw();
  return read;
}

int CTextPane::CheckTranDoc(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only the store's flags are passed and the pane is not redrawn, since the read leaves the
  // document as it is.
  const int read =
      CheckTranDocument(QFile::encodeName(path).constData(), store().flags());
  QApplication::restoreOverrideCursor();
  if (read < 0) {
    Beep();
    ReportTranDocFailure(path, read);
  }
  return read;
}

int CTextPane::SaveTranDoc(const QString& path, uint32_t first, uint32_t last) {
  TranDocSettings settings;
  // The current settings are saved with the document, so LoadTranDoc can offer them again.
  settings.translation = String(theSettings.PackModeSettings());
  settings.dictionary = String(theSettings.PackDictList());
  int dropped = 0;
  store().CommitEditSentence();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int status = SaveTranDocument(QFile::encodeName(path).constData(), &store(),
                                      &model().spans, 0, settings, &dropped, first, last);
  QApplication::restoreOverrideCursor();
  if (status < 0) {
    Beep();
    ReportFileStatus(status, text_pane_text::kTranDocWriteFailed);
    return status;
  }
  // Spans dropped while saving are only noted in the status text; the save still answers 0.
  if (dropped > 0) SetStatusTextById(text_pane_text::kSpansDropped);
  return 0;
}

int CTextPane::ImportEdt(const QString& path, uint32_t at) {
  Transrv* server = theSettings.server();
  if (server == nullptr) {
    Beep();
    ShowMessageById(text_pane_text::kEdtReadFailed);
    return -1;
  }
  // A scratch file of this client in the work folder, removed afterwards.
  const QString text = QDir(theSettings.work_folder())
                           .filePath(QString::asprintf("$ej%05d", server->GetClientId()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LockRedraw();
  const int status = server->EdtToText(QFile::encodeName(path), QFile::encodeName(text));
  int read = status;
  if (status >= 0) read = LoadBilingualFile(text, at);
  // The scratch file is removed whether or not the conversion or the read succeeded.
  QFile::remove(text);
  UnlockRedraw();
  QApplication::restoreOverrideCursor();
  // Only a conversion failure is reported here; LoadBilingualFile's negative result is returned as
  // it stands.
  if (status < 0) {
    Beep();
    ShowMessageById(text_pane_text::kEdtReadFailed);
  }
  return read;
}

int CTextPane::GetParagraphText(uint16_t side, uint32_t* sentence, uint32_t last,
                                char** buffer, uint32_t* size, uint16_t* layout,
                                int blank) {
  const int kind = view_ != nullptr ? view_->doc().current_kind() : 0;
  // The work file is passed only in page mode.
  return text_forms::ParagraphText(store(), side, sentence, last, buffer, size, layout,
                                   blank, kind, pageMode() ? model().work : nullptr);
}

bool CTextPane::SaveText(const QString& path, uint16_t side, uint32_t from, uint32_t to) {
  // A page is written as the page.
  if (pageMode()) return SaveHtml(path, side);
  store().CommitEditSentence();
  const int kind = view_ != nullptr ? view_->doc().current_kind() : 0;
  std::string text;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int status = text_forms::OutputText(store(), side, from, to, kind, &text);
  QApplication::restoreOverrideCursor();
  if (status < 0) {
    Beep();
    ShowStatus(40004);
    ShowMessageById(40004);
    return false;
  }
  return WriteOutput(path, text, 40004, 40009);
}
