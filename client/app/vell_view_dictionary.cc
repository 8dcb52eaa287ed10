// The view's user-dictionary commands: the reference window (32799), the
// registration of a word (32800) and the search for unknown words (32963).

#include <QApplication>
#include <string>

#include "client/app/app_commands.h"
#include "client/app/text_pane.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"
#include "client/core/messages.h"
#include "client/core/setup/setup_values.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/dic_refer_dlg.h"
#include "client/dictionary/dialogs/dic_regist_dlg.h"
#include "client/dictionary/dialogs/dictionary_messages.h"
#include "client/dictionary/dialogs/unreg_search_dlg.h"
#include "client/dictionary/entries/regist_entry.h"
#include "client/editor/model/cell_string.h"
#include "client/editor/model/screen_layout.h"
#include "platform/text_encoding.h"

namespace {

// A function-local static holds the CP949 bytes of a word waiting for the next reference window.
// It is built on the first call, so it exists before any caller touches it.
// SetDictionaryRequestText overwrites it, and TakeDictionaryRequestText reads it and empties it,
// so a request serves one opening only.
QByteArray& DictionaryRequest() {
  static QByteArray request;
  return request;
}

// The cell of |cells| that begins at byte |offset| (from 1), or 0.
uint32_t CellAtByte(const CellString& cells, int offset) {
  // cell runs from 1 to Length()+1; the last value stands for the position just past the final
  // cell, so an offset equal to the text's whole byte length still maps to a cell. A cell's start
  // is CellStringByteLengthTo(cell - 1), or 0 for cell 1. Starts only grow, so once one passes
  // |offset| no later cell can match. Example: if the lengths to cells 1, 2 and 3 are 2, 3 and 5,
  // offset 3 gives cell 3, offset 5 gives cell 4, and offset 1 gives 0.
  for (uint32_t cell = 1; cell <= cells.Length() + 1u; ++cell) {
    const auto at =
        static_cast<int>(cell <= 1 ? 0 : cells.CellStringByteLengthTo(cell - 1));
    if (at == offset) return cell;
    if (at > offset) return 0;
  }
  return 0;
}

}  // namespace

void SetDictionaryRequestText(const QByteArray& cp949) { DictionaryRequest() = cp949; }

QByteArray TakeDictionaryRequestText() {
  // The request is copied before it is cleared, so a second call returns an empty array.
  QByteArray taken = DictionaryRequest();
  DictionaryRequest().clear();
  return taken;
}

// The word is chosen in this order: |given|, then a pending request decoded lossily from CP949,
// then the word at the caret.
void CVellView::ShowDicReferDlg(const QString& given) {
  AddDictionaryMessageTexts();
  QString word = given;
  // The request is taken even when |given| is not empty, so a word left earlier never reaches a
  // later opening.
  const QByteArray requested = TakeDictionaryRequestText();
  if (word.isEmpty() && !requested.isEmpty())
    word =
        QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(requested.toStdString()));
  if (word.isEmpty()) word = WordAtCaret();
  // The window is created once and then kept in refer_dlg_. Its signals are connected only here,
  // so later openings do not connect them twice. Qt::Window makes it a separate top-level window
  // while |this| stays its parent.
  if (refer_dlg_ == nullptr) {
    refer_dlg_ = new CDicReferDlg(theSettings.server(), pane_->font(), this);
    refer_dlg_->setWindowFlag(Qt::Window);
    connect(refer_dlg_, &CDicReferDlg::registerRequested, this,
            [this](const QString& w) { RegisterWord(w); });
    connect(refer_dlg_, &CDicReferDlg::setupRequested, this,
            [this] { OpenDictionarySetup(); });
  }
  refer_dlg_->show();
  refer_dlg_->raise();
  refer_dlg_->activateWindow();
  // A word of blanks alone opens the window without a look-up.
  if (!word.trimmed().isEmpty()) refer_dlg_->LookUpWord(word.trimmed());
}

void CVellView::OpenDictionarySetup() {
  // The setup sheet opens on its dictionary page.
  setup::RememberPage(setup::kDictPage);
  emit commandPosted(kCommandSetup);
}

// The word is chosen in this order: |given| trimmed, then the word of the reference window (only
// while that window is visible), then the word at the caret. The registration dialog is modal and
// opens at registration_pos_.
void CVellView::RegisterWord(const QString& given) {
  AddDictionaryMessageTexts();
  QString word = given.trimmed();
  if (word.isEmpty() && refer_dlg_ != nullptr && refer_dlg_->isVisible())
    word = refer_dlg_->CurrentWord();
  if (word.isEmpty()) word = WordAtCaret();
  // Both branches return, so without a writable dictionary no dialog opens on this call; a yes
  // resumes through OnSetupClosed.
  if (!theSettings.has_writable_dict) {
    if (AskYesNoById(dictionary_message::kNoWritableDict) == 1) {
      // The registration goes on with this word once the setup sheet has
      // made the dictionary (OnSetupClosed).
      pending_registration_ = word;
      OpenDictionarySetup();
    } else {
      ShowInfoById(dictionary_message::kRegistrationCancelled);
    }
    return;
  }
  // size() counts UTF-16 code units. An over-long word is cut to its first kMaxChars after the
  // message, not refused.
  if (word.size() > regist::kMaxChars) {
    ShowInfoById(regist::kMsgTooLong);
    word = word.left(regist::kMaxChars);
  }
  CDicRegistDlg dialog(theSettings.server(), this);
  dialog.SetPos(registration_pos_);
  dialog.SetWord(word);
  dialog.exec();
}

void CVellView::OnSetupClosed() {
  // Only a registration left by RegisterWord's setup question continues here.
  if (!pending_registration_.has_value()) return;
  const QString word = *pending_registration_;
  // The pending word is cleared before the call, and it is dropped for good if setup closed
  // without making a writable dictionary.
  pending_registration_.reset();
  if (theSettings.has_writable_dict) RegisterWord(word);
}

// Sentences are searched from the caret's sentence to the last. Each non-empty one is turned into
// CP949 text and searched with SearchUnreg, which reports byte offsets. A hit is mapped to cells,
// selected and shown in a modal dialog that can register it, replace it or go on. A negative
// status from the server ends the whole search with its code; rejecting the dialog ends it
// silently.
void CVellView::SearchUnknownWords() {
  AddDictionaryMessageTexts();
  Transrv* server = theSettings.server();
  if (server == nullptr) {
    ReportStatus(status::kCannotConnect);
    return;
  }
  TextStore& store = pane_->store();
  const uint32_t count = store.GetSentenceCount();
  // Sentences are numbered from 1, so a caret sentence of 0 still starts at the first.
  uint32_t n = std::max<uint32_t>(pane_->CaretPosition().sentence, 1);
  for (; n <= count; ++n) {
    CellString cells;
    // A sentence that fails to load or has no cells is passed over.
    if (store.GetSentenceCells(n, &cells, 0) < 0 || cells.Length() == 0) continue;
    std::string text = cells.CellStringToText();
    int32_t position = 0;
    int32_t length = 0;
    Status found = server->SearchUnreg(text.c_str(), &position, &length);
    // Only status 1 counts as a hit; any other non-negative status ends this sentence's search.
    while (found == 1) {
      const uint32_t first = CellAtByte(cells, position);
      const uint32_t end = CellAtByte(cells, position + length);
      // A hit that does not start and end on cell boundaries, or that runs past the text, ends
      // this sentence's search rather than selecting part of a cell.
      if (first == 0 || end <= first ||
          position + length > static_cast<int32_t>(text.size()))
        break;
      const std::string word =
          text.substr(static_cast<size_t>(position), static_cast<size_t>(length));
      // Cell c is addressed as column 2c-1. For example, a word in cells 3 and 4 has end 5, so
      // columns 5 to 9 are selected.
      pane_->SetSelection(TextPosition{n, static_cast<uint16_t>(2 * first - 1), 0},
                          TextPosition{n, static_cast<uint16_t>(2 * end - 1), 0}, 1);
      const QString shown = QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(word));
      CUnregSearchDlg dialog(shown, this);
      // Any close but accepting stops the command here, leaving the word selected and without the
      // closing message.
      if (dialog.exec() != QDialog::Accepted) return;
      // By default the search goes on just after the found word in the unchanged text.
      int32_t next = position + length;
      if (dialog.answer() == CUnregSearchDlg::kRegister) {
        RegisterWord(shown);
      } else if (dialog.answer() == CUnregSearchDlg::kReplace) {
        std::string replacement;
        // The replacement is refused when it cannot be encoded in CP949, or when the sentence
        // would grow past kMaxCells. That length is reckoned with the replacement's byte count: 10
        // cells, minus a 2-cell hit, plus 3 bytes gives 11.
        if (!text_encoding::Utf8ToCp949(dialog.edited_word().toStdString(), &replacement)
                 .ok ||
            cells.Length() - (end - first) + replacement.size() > kMaxCells) {
          ShowMessageById(dictionary_message::kReplacementTooLong);
        } else {
          // DeleteSelection removes the selection set for this hit, so the typed replacement lands
          // where the word was.
          pane_->DeleteSelection(true);
          pane_->InsertTypedText(dialog.edited_word());
          pane_->CommitEdit();
          // Search the changed sentence again from behind the replacement.
          if (store.GetSentenceCells(n, &cells, 0) < 0) break;
          text = cells.CellStringToText();
          // The search goes on after the replacement: a hit at byte 4 replaced by 6 bytes gives
          // next = 10.
          next = position + static_cast<int32_t>(replacement.size());
          // This call hands the server the changed text, so the continuing nullptr searches work
          // on it. The position it finds is replaced by |next| below, and only its error is acted
          // on.
          Status again = server->SearchUnreg(text.c_str(), &position, &length);
          if (again < 0) {
            ShowMessageById(dictionary_message::kUnknownSearchError, {again});
            return;
          }
        }
      }
      position = next;
      // A null text continues in the text the server was given last, from |position|.
      found = server->SearchUnreg(nullptr, &position, &length);
    }
    if (found < 0) {
      ShowMessageById(dictionary_message::kUnknownSearchError, {found});
      return;
    }
  }
  // This is reached only when every sentence through the last has been searched.
  pane_->ClearSelection();
  ShowInfoById(dictionary_message::kUnknownSearchDone);
}
