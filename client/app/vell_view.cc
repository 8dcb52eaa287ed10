/*
 * Builds the document's view from a CTextPane, a TranslationRun and WordCommands, hands the pane
 * to the CVellDoc, and routes every command id through OnCommand to the run, the file commands,
 * the dictionary windows or the pane's editing and phrase operations. Whether a command may start
 * depends on shared busy state: the run's state, batch_running_, an active spelling check
 * (spell_check_) and any scheduled translation. CanStartCommand and GetCommandState both read that
 * state. Whenever any of it, the pane or the clipboard may have changed, the view emits
 * commandStatesChanged so that enabled states are read again. Opening goes through SaveModified
 * before CVellDoc::OnOpenDocument, and saving goes through SaveDocument or SaveDocumentAs into
 * CVellDoc::OnSaveDocument.
 */
#include "client/app/vell_view.h"

#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <algorithm>

#include "client/app/app_commands.h"
#include "client/app/batch/batch_translation.h"
#include "client/app/batch/text_file_commands.h"
#include "client/app/popup_menu.h"
#include "client/app/print/print_commands.h"
#include "client/app/small_dialogs.h"
#include "client/app/spell_check.h"
#include "client/app/text_pane.h"
#include "client/app/translation_run.h"
#include "client/app/vorn_texts.h"
#include "client/app/web/schedule_cmd.h"
#include "client/app/word_commands.h"
#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"
#include "client/dictionary/catalog/dic_catalog.h"
#include "client/dictionary/dialogs/dic_browse_dlg.h"
#include "client/dictionary/entries/irregular_forms.h"
#include "client/editor/model/cell_string.h"
#include "client/editor/model/phrase_marks.h"
#include "client/editor/model/screen_layout.h"
#include "client/editor/model/sentence_ops.h"
#include "client/grammar/grammar_checker.h"
#include "platform/text_encoding.h"

namespace {

// The open dialog's filters and the file kind each one reads as.
constexpr struct {
  // This is both the label and the pattern list of a Qt name filter. OpenInputFile maps the
  // dialog's selected filter back to its row by comparing this text, so the first row with equal
  // text wins.
  const char* filter;
  // kFileKindByExtension leaves the choice to CVellDoc::OnOpenDocument, which then asks
  // GetFileKind for the path.
  FileKind kind;
} kOpenFilters[] = {
    {"입력 (*.edp *.txt *.out *.html *.edk) (*.edp *.txt *.out *.htm *.html *.edk)",
     kFileKindByExtension},
    {"텍스트 파일 (*.txt)", kFileKindText},
    {"대역 파일 (*.out)", kFileKindOut},
    {"HTML 파일 (*.htm *.html)", kFileKindHtml},
    {"번역 파일 (*.edp)", kFileKindEdp},
    {"구번역 파일 (*.edk)", kFileKindEdk},
    {"모든 파일 (*.*) (*)", kFileKindByExtension},
};

// These are added to the message table once per process, by the static initializer in the
// constructor.
constexpr MessageText kPhraseTexts[] = {
    {40280, "구문 지정시에 이상이 있었습니다."},
    {40281, "지정 범위내에 레벨 2의 구문이 있습니다. 더 이상은 지정할 수 없습니다."},
    {40282, "지정 범위가 레벨 1의 구문에 걸쳐 있습니다."},
    {40284, "전부가 레벨 2의 구문이 생겨 버립니다."},
    {40287, "구문 종류별 설정시에 이상이 있었습니다."},
    {40288, "번역하지 않음 의 설정은 최상위 레벨시만 가능합니다. 하위 레벨이 있습니다."},
    {40289,
     "지정 범위내에 종류별이 번역하지 않음 의 구문이 있으므로 구문 지정할 수 없습니다."},
    {40290, "HTML 태그 구문을 해제하면 태그 정보가 없어집니다.\n해제하겠습니까?"},
    {40291, "구문 해제는 중단되었습니다."},
    {40292, "구문 정보가 없습니다."},
    {40293, "이 HTML 태그 구문 종류별은 변경할 수 없습니다."},
    {40296, "여기에는 구문 지정은 할 수 없습니다."},
};

// The selected stretch of one side of one sentence, in UTF-8; empty for any
// other selection.
QString SelectedStretch(CTextPane* pane) {
  const BlockRange range = pane->layout().selection();
  // The highlight bits are masked off so that only the selection's own kind is compared. Only
  // kinds 1 and 2 are read; any other kind, or a range whose last cell comes before its first,
  // gives an empty string.
  const auto kind = static_cast<uint16_t>(range.kind & ~kSelectionHighlights);
  if ((kind != 1 && kind != 2) || range.lastCell < range.firstCell) return QString();
  CellString cells;
  // Cell ranges are inclusive, so the count is last - first + 1; for example, cells 3 to 7 copy 5
  // cells. A failed copy gives an empty string rather than partial text.
  if (pane->store().CopyCells(range.firstSentence, range.firstCell,
                              range.lastCell - range.firstCell + 1u, &cells,
                              range.firstSide) < 0)
    return QString();
  // The cells become CP949 text, which is converted through the lossy converter, so text that does
  // not convert does not fail the call.
  return QString::fromStdString(
      text_encoding::Cp949ToUtf8Lossy(cells.CellStringToText()));
}

}  // namespace

// The key is the prefix plus "DIR", for example "FILEOPENDIR" for the open dialog. The fallback is
// returned when nothing is stored.
QString RememberedDialogFolder(const QString& prefix, const QString& fallback) {
  return ReadSettingString(section::kDir, prefix + "DIR", fallback);
}

// This defaults to 0, the first filter. OpenInputFile also falls back to the first filter when the
// stored index is past the list.
int RememberedDialogFilter(const QString& prefix) {
  return ReadSettingInt(section::kDir, prefix + "FILTER", 0);
}

// The chosen file's absolute folder is stored, not the file itself, so the next dialog opens
// there.
void RememberDialogChoice(const QString& prefix, const QString& file, int filter) {
  SettingsStore& store = AppSettingsStore();
  store.WriteString(section::kDir, prefix + "DIR", QFileInfo(file).absolutePath());
  store.WriteInt(section::kDir, prefix + "FILTER", filter);
}

// Members initialize in declaration order, which puts pane_ before run_ and words_; both of those
// take *pane_. The pane, the run and the word commands are all parented to the view.
CVellView::CVellView(CVellDoc& doc, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      pane_(new CTextPane(this, this)),
      run_(new TranslationRun(*pane_, theSettings.server(), this)),
      words_(new WordCommands(*pane_, theSettings.server(), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pane_);
  setFocusProxy(pane_);
  // The document resets and loads through this pane. The destructor clears the pointer again only
  // if it still points here.
  doc_.set_text_pane(pane_);
  // Any edit marks the document modified. SetModified emits titleChanged only when the flag
  // actually changes.
  connect(pane_, &NEdit::modified, this, [this] { doc_.SetModified(true); });
  connect(run_, &TranslationRun::runBegun, this, &CVellView::runStarted);
  connect(run_, &TranslationRun::runEnded, this, &CVellView::runEnded);
  connect(run_, &TranslationRun::stateChanged, this, &CVellView::commandStatesChanged);
  // What the pane does to its selection, undo and find state, and what the
  // clipboard holds, changes which commands are enabled.
  pane_->installEventFilter(this);
  // Qt calls slots in connection order, so command states are refreshed after the document flag
  // has been set by the connection above.
  connect(pane_, &NEdit::modified, this, &CVellView::commandStatesChanged);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &CVellView::commandStatesChanged);
  // A function-local static runs its lambda only once, so the phrase texts are added once however
  // many views are created.
  static const bool texts = [] {
    AddMessageTexts(kPhraseTexts);
    return true;
  }();
  (void)texts;
  // These callbacks let the word commands post a command back through OnCommand, mark the view
  // busy, open the dictionary browser and set the next registration's part of speech.
  words_->post_command = [this](int command) { OnCommand(command); };
  words_->set_busy = [this](bool busy) { SetTranslating(busy); };
  words_->show_dictionary = [this](const QString& word) { ShowDicBrowseDlg(word); };
  words_->part_of_speech_found = [this](int part) { SetRegistrationPos(part); };
  catalog_ = std::make_unique<CDicCatalog>();
  // With no dictionary folder the catalog stays unopened. When a folder is set, both the catalog
  // and the irregular-forms database use its "sys" subfolder, encoded as a local file name.
  if (!theSettings.dict_folder().isEmpty())
    catalog_->Open(QFile::encodeName(theSettings.dict_folder() + QStringLiteral("/sys"))
                       .toStdString());
  if (!theSettings.dict_folder().isEmpty())
    IrregularFormsDatabase().SetFolder(
        QFile::encodeName(theSettings.dict_folder() + QStringLiteral("/sys"))
            .toStdString());
}

// The document is held by reference and can outlive the view. Its pane pointer is cleared only
// when it is still this view's pane.
CVellView::~CVellView() {
  if (doc_.text_pane() == pane_) doc_.set_text_pane(nullptr);
}

// idle() is false both during a run and after SetTranslating(true), so this also covers work done
// without a run.
bool CVellView::IsTranslating() const { return !run_->idle(); }

void CVellView::SetServer(Transrv* server) {
  run_->set_server(server);
  words_->set_server(server);
}

// When a run is under way, the stop goes to it, together with whether Ctrl is held at this moment.
// Otherwise only a state set by SetTranslating is cleared.
void CVellView::OnStopTranslation() {
  if (run_->running()) {
    run_->OnStopTranslation(QGuiApplication::queryKeyboardModifiers() &
                            Qt::ControlModifier);
    return;
  }
  // Work of another part without a run: nothing to wait for.
  if (IsTranslating()) SetTranslating(false);
}

// Every source of busy work must be clear: the run is idle and not running, and there is no batch,
// no spelling check and no scheduled translation.
bool CVellView::CanStartCommand() const {
  return run_->idle() && !run_->running() && !batch_running_ && spell_check_ == nullptr &&
         !IsScheduledTranslationRunning();
}

// This emits so that menus and toolbars read IsCommandEnabled again.
void CVellView::set_batch_running(bool running) {
  batch_running_ = running;
  emit commandStatesChanged();
}

bool CVellView::IsCommandEnabled(int command) const {
  return CommandEnabled(command, GetCommandState());
}

// Takes a snapshot for CommandEnabled. The lock state is read over the selected sentences that the
// pane reports, and popup describes the caret position.
CommandState CVellView::GetCommandState() const {
  CommandState state;
  state.run = run_->state();
  state.running = run_->running();
  state.popup = pane_->PopupStateAt(pane_->CaretPosition());
  state.canUndo = pane_->GetUndoKind() != 0;
  state.hasFindText = pane_->finder().HasFindText();
  state.modified = doc_.modified();
  uint32_t first = 0;
  uint32_t last = 0;
  pane_->GetSelectedSentences(&first, &last);
  state.locked = pane_->SentencesLocked(first, last);
  state.pageMode = pane_->pageMode();
  // This mirrors the non-run conditions of CanStartCommand.
  state.busy =
      batch_running_ || spell_check_ != nullptr || IsScheduledTranslationRunning();
  state.editSelection = pane_->GetSelectionKind();
  state.checker = checker_ != nullptr && checker_->started();
  state.browser = theSettings.browser_type != 2;
  return state;
}

// Key and mouse releases and focus-in on the pane may move the caret or the selection, so command
// states are published again. The event is never consumed here; the base class's answer is
// returned.
bool CVellView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pane_) {
    switch (event->type()) {
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::FocusIn:
        emit commandStatesChanged();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

namespace {

// The unit kind of a translate-as command; -1 for another command.
int KindOfCommand(int command) {
  // Fill commands map by their offset: kCommandFillFirst gives 1, the next one gives 2, and so on
  // up to kCommandFillLast.
  switch (command) {
    case kCommandTranslateStandard:
      return 0;
    case kCommandTranslateTitle:
      return 1;
    case kCommandTranslateClause:
      return 2;
    case kCommandTranslateClaim:
      return 3;
    case kCommandTranslatePassive:
      return 14;
    case kCommandTranslateImperative:
      return 15;
    default:
      if (command >= kCommandFillFirst && command <= kCommandFillLast)
        return command - kCommandFillFirst + 1;
      return -1;
  }
}

}  // namespace

// The order of the checks matters. Run-control and translate commands are handled first, even
// during a run. Then open and save are dropped during a run. Then come the dispatch commands, and
// last the pane's editing and phrase commands. The method returns false only for a command that
// none of these take.
bool CVellView::OnCommand(int command) {
  switch (command) {
    case kCommandSentenceDone:
      run_->OnTranComplete();
      return true;
    case kCommandNextSentence:
      run_->TranslateRange();
      return true;
    // Checker commands act only while a spelling check is active; otherwise they are taken and
    // ignored.
    case kCommandCheckerSelectRange:
      if (spell_check_ != nullptr) spell_check_->OnSelectRange();
      return true;
    case kCommandCheckerReplaceWord:
      if (spell_check_ != nullptr) spell_check_->OnReplaceWord();
      return true;
    case kCommandSpellCheck:
      if (IsCommandEnabled(command)) {
        SpellCheckDocument();
      } else {
        pane_->Beep();
      }
      return true;
    case kCommandStopTranslation:
      if (IsCommandEnabled(command)) OnStopTranslation();
      return true;
    case kCommandTranslateSentence:
    case kCommandTranslateToEnd:
      // A refused start both beeps and emits runRefused, so listeners can tell that the run did
      // not begin.
      if (!CanStartCommand()) {
        pane_->Beep();
        emit runRefused();
      } else if (command == kCommandTranslateSentence) {
        run_->OnTranslateSentence();
      } else {
        run_->OnTranslateToEnd();
      }
      return true;
    default:
      break;
  }
  // Any translate-as or fill command ends here, and it starts only when CanStartCommand holds.
  if (const int kind = KindOfCommand(command); kind >= 0) {
    if (CanStartCommand()) {
      run_->TranslateAsKind(static_cast<uint16_t>(kind));
    } else {
      pane_->Beep();
      emit runRefused();
    }
    return true;
  }
  const bool translating = IsTranslating();
  // Open, save and save-as are taken but do nothing during a run. They return true so that no
  // other handler acts on them.
  if (translating &&
      (command == kCommandOpen || command == kCommandSave || command == kCommandSaveAs)) {
    return true;
  }
  switch (command) {
    case kCommandOpen:
      OpenInputFile();
      return true;
    case kCommandSave:
      SaveDocument();
      return true;
    case kCommandSaveAs:
      SaveDocumentAs();
      return true;
    case kCommandDictionaryBrowser:
      // This opens the browser on the selected one-sided stretch, or with no search when there is
      // none.
      ShowDicBrowseDlg(SelectedStretch(pane_));
      return true;
    case kCommandPrint:
    case kCommandPrintDirect:
    case kCommandPrintPreview:
    case kCommandBatchTranslate:
    case kCommandInsertTextFile:
    case kCommandSaveOutputFile:
      // Printing, batch translation, text insertion and output saving require the whole program to
      // be idle.
      if (!CanStartCommand()) {
        pane_->Beep();
      } else if (command == kCommandPrintPreview) {
        OnFilePrintPreview(*pane_);
      } else if (command == kCommandPrint || command == kCommandPrintDirect) {
        OnFilePrint(*pane_, command == kCommandPrintDirect);
      } else if (command == kCommandBatchTranslate) {
        OnBatchTranslate(*this);
      } else if (command == kCommandInsertTextFile) {
        InsertTextFile(*this);
      } else {
        SaveOutputFile(*this);
      }
      return true;
    case kCommandDictionaryLookUp:
    case kCommandRegisterWord:
    case kCommandSearchUnknownWords:
      if (!CanStartCommand()) {
        pane_->Beep();
      } else if (command == kCommandDictionaryLookUp) {
        ShowDicReferDlg(QString());
      } else if (command == kCommandRegisterWord) {
        RegisterWord(QString());
      } else {
        SearchUnknownWords();
      }
      return true;
    case kCommandShowCorrespondence:
    case kCommandChangeWord:
    case kCommandChangePartOfSpeech:
    case kCommandAlternateInterpretations:
      // Word-level commands follow the command rules, which read the popup state at the caret.
      if (!IsCommandEnabled(command)) {
        pane_->Beep();
      } else if (command == kCommandShowCorrespondence) {
        words_->ShowCorrespondence();
      } else if (command == kCommandChangeWord) {
        words_->ChangeTranslationWord();
      } else if (command == kCommandChangePartOfSpeech) {
        words_->ChangePartOfSpeech();
      } else {
        words_->ShowAlternateInterpretations();
      }
      return true;
    case kCommandUndo:
    case kCommandSelectAll:
    case kCommandFind:
    case kCommandReplace:
    case kCommandFindNext:
    case kCommandGoTo:
    case kCommandLockSentence:
    case kCommandUnlockSentence:
      OnEditCommand(command);
      return true;
    default:
      break;
  }
  // The text pane's editing and phrase commands work only while idle.
  const int kind = PhraseKindOfCommand(command);
  switch (command) {
    case kCommandCut:
    case kCommandCopy:
    case kCommandPaste:
    case kCommandDesignatePhrase:
    case kCommandDesignateNoTranslation:
    case kCommandReleasePhrase:
      break;
    default:
      if (kind < 0) return false;
  }
  // This check comes after the command is known to belong to the view, so unrelated commands still
  // return false during a run.
  if (translating) {
    pane_->Beep();
    return true;
  }
  switch (command) {
    case kCommandCut:
      OnEditCut();
      break;
    case kCommandCopy:
      OnEditCopy();
      break;
    case kCommandPaste:
      OnEditPaste();
      break;
    case kCommandDesignatePhrase:
      DesignatePhrase(false);
      break;
    case kCommandDesignateNoTranslation:
      DesignatePhrase(true);
      break;
    case kCommandReleasePhrase:
      ReleasePhrase();
      break;
    default:
      SetPhraseKind(kind);
      break;
  }
  return true;
}

void CVellView::OnEditCut() {
  // Nothing is cut when the selection kind counts as no selection for the popup rules.
  if (PopupSelectionKind(pane_->GetSelectionKind()) == kPopupNoSelection) return;
  pane_->Cut();
}

void CVellView::OnEditCopy() {
  if (PopupSelectionKind(pane_->GetSelectionKind()) == kPopupNoSelection) return;
  pane_->Copy();
}

void CVellView::OnEditPaste() {
  if (!pane_->CanPaste()) return;
  pane_->Paste();
}

namespace {

// A phrase command's refusal: a beep and the reason in the status line.
void Refuse(CTextPane* pane, int message) {
  pane->Beep();
  SetStatusTextById(message);
}

}  // namespace

// Only a stretch selection on side 0 of a sentence with at least one cell can be designated.
void CVellView::DesignatePhrase(bool noTranslation) {
  const BlockRange range = pane_->layout().selection();
  TextStore& store = pane_->store();
  if (PopupSelectionKind(range.kind) != kPopupStretch || range.firstSide != 0 ||
      store.GetSentenceLength(range.firstSentence, 0) < 1) {
    Refuse(pane_, phrase_marks::kDesignateFailed);
    return;
  }
  const uint32_t n = range.firstSentence;
  uint32_t first = range.firstCell;
  uint32_t last = range.lastCell;
  // Shift takes the selection as it stands; otherwise whole words.
  if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
    phrase_marks::WidenToWords(store, n, &first, &last);
  // The no-translation kind is set only after the phrase itself succeeded. The cell given is
  // first, raised to at least 1.
  int status = phrase_marks::DesignatePhrase(&store, n, first, last);
  if (status == 0 && noTranslation) {
    status = phrase_marks::SetPhraseKind(&store, n, std::max<uint32_t>(first, 1),
                                         phrase_marks::kKindNoTranslation);
  }
  // On failure the reason is shown, but either way the selection is cleared and SentenceEdited is
  // called for the sentence.
  if (status != 0) Refuse(pane_, status);
  pane_->layout().ClearSelection();
  pane_->SentenceEdited(n);
}

void CVellView::ReleasePhrase() {
  // A caret phrase cell of 0 skips the lookup. The default PhraseAt, with layer 0, then leads to
  // the no-phrase refusal.
  const uint32_t cell = pane_->CaretPhraseCell();
  const uint32_t n = pane_->CaretPosition().sentence;
  const phrase_marks::PhraseAt phrase =
      cell != 0 ? phrase_marks::FindPhraseAt(pane_->store(), n, cell)
                : phrase_marks::PhraseAt{};
  if (phrase.layer == 0) {
    Refuse(pane_, phrase_marks::kNoPhrase);
    return;
  }
  // A phrase that came from a tag is released only after a yes; any other answer stops with a
  // status message.
  if (phrase.fromTag && AskYesNoById(phrase_marks::kAskReleaseTag) != 1) {
    SetStatusTextById(phrase_marks::kReleaseStopped);
    return;
  }
  const int status = phrase_marks::ReleasePhrase(&pane_->store(), n, phrase);
  if (status != 0) Refuse(pane_, status);
  pane_->SentenceEdited(n);
}

void CVellView::SetPhraseKind(int kind) {
  const uint32_t cell = pane_->CaretPhraseCell();
  const uint32_t n = pane_->CaretPosition().sentence;
  // With no caret phrase cell the status is the no-phrase refusal, so the store is not touched.
  const int status = cell != 0 ? phrase_marks::SetPhraseKind(&pane_->store(), n, cell,
                                                             static_cast<uint16_t>(kind))
                               : phrase_marks::kNoPhrase;
  if (status != 0) {
    Refuse(pane_, status);
    return;
  }
  pane_->SentenceEdited(n);
}

bool CVellView::OpenDocumentFile(const QString& path, int kind) {
  return doc_.OnOpenDocument(path, kind);
}

// This refuses during a run, or when the user cancels or fails the save of the changed document.
// The open itself can still fail with its own message.
bool CVellView::OpenFileAsking(const QString& path, int kind) {
  if (IsTranslating() || !SaveModified()) return false;
  return OpenDocumentFile(path, kind);
}

// Unlike OpenFileAsking, this does not check IsTranslating itself; OnCommand already drops
// kCommandOpen during a run.
bool CVellView::OpenInputFile() {
  if (!SaveModified()) return false;
  static const QString kPrefix = QStringLiteral("FILEOPEN");
  QStringList filters;
  for (const auto& f : kOpenFilters) filters << QString::fromUtf8(f.filter);
  const int remembered = RememberedDialogFilter(kPrefix);
  // A stored index past the list falls back to the first filter through QList::value.
  QString selected = filters.value(remembered, filters.first());
  const QString path = QFileDialog::getOpenFileName(
      this, QString(), RememberedDialogFolder(kPrefix, QFileInfo(doc_.path()).path()),
      filters.join(QStringLiteral(";;")), &selected);
  if (path.isEmpty()) return false;
  // If the returned filter text is not in the list, index is -1. In that case 0 is remembered and
  // the file kind is left to the extension.
  const int index = static_cast<int>(filters.indexOf(selected));
  RememberDialogChoice(kPrefix, path, std::max(index, 0));
  const int kind = index >= 0 ? kOpenFilters[index].kind : kFileKindByExtension;
  return OpenDocumentFile(path, kind);
}

bool CVellView::SaveDocument() {
  // A new document has no path, so Save becomes Save As.
  if (doc_.path().isEmpty()) return SaveDocumentAs();
  return doc_.OnSaveDocument(doc_.path());
}

bool CVellView::SaveDocumentAs() {
  // A new document proposes the untitled name with ".edp"; otherwise the current path is proposed.
  const QString proposed =
      doc_.path().isEmpty() ? QString::fromUtf8(kUntitled) + ".edp" : doc_.path();
  const QString chosen = AskSavePath(proposed);
  if (chosen.isEmpty()) return false;
  return doc_.OnSaveDocument(chosen);
}

QString CVellView::AskSavePath(const QString& proposed) {
  // The document asks before it replaces a file, under the name it gets.
  const QString chosen = QFileDialog::getSaveFileName(
      this, QString(), proposed, QStringLiteral("번역 파일 (*.edp)"), nullptr,
      QFileDialog::DontConfirmOverwrite);
  // SaveAsName may change the extension and tell the user. A cancel stays empty.
  return chosen.isEmpty() ? chosen : CVellDoc::SaveAsName(chosen);
}

bool CVellView::SaveModified() {
  if (!doc_.modified()) return true;
  // Answer 1 saves, 0 lets the changes go, and anything else keeps the document. A failed save
  // also returns false, so the caller does not go on.
  switch (AskYesNoCancelById(vell_doc_text::kAskSaveChanges, {doc_.Title()})) {
    case 1:
      return SaveDocument();
    case 0:
      return true;
    default:
      return false;
  }
}

namespace {

// The number last entered in the go-to dialog, for the whole program.
int g_last_go_to = 1;

}  // namespace

int CVellView::LastGoToNumber() { return g_last_go_to; }

void CVellView::OnEditCommand(int command) {
  if (!IsCommandEnabled(command)) {
    pane_->Beep();
    return;
  }
  switch (command) {
    case kCommandUndo:
      pane_->Undo();
      break;
    case kCommandSelectAll: {
      if (pane_->store().GetSentenceCount() == 0) break;
      // Whole sentences of both columns give way to the translation column.
      const uint16_t kind = pane_->GetSelectionKind() & ~kSelectionHighlights;
      const uint16_t side = pane_->CaretPosition().side;
      // For example, with the caret on side 2 and a selection without all of those bits, side 0 is
      // selected.
      pane_->SelectAll((kind & 0x13) == 0x13 ? 1 : (side <= 1 ? side : 0));
      break;
    }
    case kCommandFind:
    case kCommandReplace:
      pane_->ShowFindDialog(command == kCommandFind);
      break;
    case kCommandFindNext:
      pane_->FindText(text_finder::kLastOptions);
      break;
    case kCommandGoTo:
      if (const int number = AskGoToNumber(g_last_go_to); number > 0)
        GoToSentence(number);
      break;
    case kCommandLockSentence:
    case kCommandUnlockSentence:
      SetSentenceLock(command == kCommandLockSentence);
      break;
    default:
      break;
  }
  // This is emitted after each enabled command, since undo, the selection or the locks may have
  // changed.
  emit commandStatesChanged();
}

int CVellView::AskGoToNumber(int last) {
  CGotoDlg dialog(last, this);
  return dialog.exec() == QDialog::Accepted ? dialog.number() : 0;
}

void CVellView::GoToSentence(int number) {
  // The number is clamped and kept even when the document is empty. For example, 12000 is kept as
  // 9999, and with 40 sentences the caret goes to sentence 40.
  g_last_go_to = std::clamp(number, 1, 9999);
  const auto count = static_cast<int>(pane_->store().GetSentenceCount());
  if (count == 0) return;
  pane_->ClearSelection();
  pane_->MoveCaretTo(static_cast<uint32_t>(std::min(g_last_go_to, count)), 0, 0);
  pane_->setFocus();
}

void CVellView::SetSentenceLock(bool locked) {
  uint32_t first = 0;
  uint32_t last = 0;
  pane_->GetSelectedSentences(&first, &last);
  // A first sentence of 0 is taken to mean no sentence, and nothing is changed.
  if (first == 0) return;
  pane_->SetSentenceLocks(first, last, locked);
}

void CVellView::SetTranslating(bool translating) {
  // A real run owns the state, so nothing happens while one runs. runStarted or runEnded is
  // emitted only on an actual change.
  if (IsTranslating() == translating || run_->running()) return;
  run_->SetViewState(translating ? translation_run::kRange : translation_run::kIdle);
  if (translating) {
    emit runStarted();
  } else {
    emit runEnded();
  }
}

void CVellView::ShowDicBrowseDlg(const QString& word) {
  // The browser is created once, as a separate top-level window that stays a child of the view.
  // After that it is only shown, enabled and raised.
  if (browse_dlg_ == nullptr) {
    browse_dlg_ = new CDicBrowseDlg(catalog_.get(), pane_->font(), this);
    browse_dlg_->setWindowFlag(Qt::Window);
    browse_dlg_->Create();
  }
  browse_dlg_->setEnabled(true);
  browse_dlg_->show();
  browse_dlg_->raise();
  browse_dlg_->activateWindow();
  // A blank or whitespace-only word leaves the browser's current search as it is.
  if (!word.trimmed().isEmpty()) browse_dlg_->SearchWord(word);
}

QString CVellView::WordAtCaret() const {
  const QString selected = SelectedStretch(pane_).trimmed();
  if (!selected.isEmpty()) return selected;
  const TextPosition caret = pane_->CaretPosition();
  if (caret.sentence == 0 || caret.side > 1) return QString();
  const int length = pane_->store().GetSentenceLength(caret.sentence, caret.side);
  if (length <= 0) return QString();
  // The cell after the caret, or the one before it at the end of a word.
  uint32_t cell =
      std::min<uint32_t>((caret.column + 1u) / 2u, static_cast<uint32_t>(length));
  // Two columns map to one cell. For example, column 5 gives cell 3, and column 0 gives 0, which
  // is raised here to 1; the value is also capped at the sentence length.
  if (cell == 0) cell = 1;
  CellString one;
  // A cell that cannot be copied, or that is empty, also counts as a delimiter, so a failed read
  // yields no word.
  auto is_delimiter = [&](uint32_t at) {
    return pane_->store().CopyCells(caret.sentence, at, 1, &one, caret.side) < 0 ||
           one.Length() == 0 || sentence_ops::IsWordDelimiterCell(one.CellAt(1));
  };
  // At the end of a word the caret's cell is a delimiter, so stepping back one cell picks the word
  // just before the caret.
  if (is_delimiter(cell) && cell > 1 && !is_delimiter(cell - 1)) --cell;
  if (is_delimiter(cell)) return QString();
  // Word edges are searched in both directions from the cell. A 0 or an inverted pair means there
  // is no word.
  const uint32_t first = pane_->FindWordEdge(caret.sentence, cell, -1, 0, caret.side);
  const uint32_t last = pane_->FindWordEdge(caret.sentence, cell, 1, 0, caret.side);
  if (first == 0 || last < first) return QString();
  CellString cells;
  if (pane_->store().CopyCells(caret.sentence, first, last - first + 1u, &cells,
                               caret.side) < 0)
    return QString();
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(cells.CellStringToText()))
      .trimmed();
}

void CVellView::SetGrammarChecker(grammar::GrammarChecker* checker) {
  checker_ = checker;
  emit commandStatesChanged();
}

// Only one check runs at a time, and only with a started checker. spell_check_ points at a stack
// object for the length of the blocking CheckDocument, so CanStartCommand and the command states
// see the check, and the pointer is cleared before the closing message.
int CVellView::SpellCheckDocument() {
  if (checker_ == nullptr || !checker_->started() || spell_check_ != nullptr) return -1;
  CSpellCheck check(*this, *checker_);
  spell_check_ = &check;
  emit commandStatesChanged();
  const int result = check.CheckDocument(theSettings.spell != 0);
  spell_check_ = nullptr;
  emit commandStatesChanged();
  // A result of 0 reports the check as ended; any other result reports it as stopped.
  InfoBoxF(QString::fromUtf8(result == 0 ? spell_check::kCheckEnded
                                         : spell_check::kCheckStopped));
  return result;
}
