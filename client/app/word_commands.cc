/*
 * Implements the view's word commands over the caret's sentence, together with the helpers that
 * parse and label the server's part-of-speech and word lists. Each command starts in
 * ShowCorrespondence, which goes through LoadStored and then GiveBack and GetEquiv, and records
 * the sentence, the caret, the found word and the source segment table in members.
 * ChangeTranslationWord and ChangePartOfSpeech need those members, and ApplyChoice, DropLearnt and
 * SelectSourceWord read them afterwards. Every change ends in TakeResult, which writes the
 * server's new translation, record and span data back into the store. ShowAlternateInterpretations
 * skips the correspondence, retranslates the whole sentence and also finishes through TakeResult.
 */
#include "client/app/word_commands.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <string>

#include "client/app/app_commands.h"
#include "client/app/popup_menu.h"
#include "client/app/text_pane.h"
#include "client/core/app_settings.h"
#include "client/core/engine_errors.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/transrv.h"
#include "client/dictionary/dialogs/learn_list_dlg.h"
#include "client/dictionary/dialogs/separate_trans_dlg.h"
#include "client/editor/model/marked_spans.h"
#include "client/editor/model/sentence_ops.h"
#include "platform/little_endian.h"
#include "platform/text_encoding.h"
#include "server/segment_table.h"

using namespace word_commands;

namespace {

// Message texts keyed by the ids declared in the header; AddWordCommandTexts registers them with
// the shared string table.
constexpr MessageText kWordTexts[] = {
    {40203, "번역 정보가 일치하지 않습니다. 재 번역을 해 주십시오."},
    {40204, "구문 정보가 일치하지 않습니다. 재 번역을 해 주십시오."},
    {40210, "번역 정보가 없습니다. 먼저 번역을 해 주십시오."},
    {40211, "문장이 편집되어 있습니다. 재 번역이 필요합니다."},
    {40213, "번역어 대응을 했습니다."},
    {40217, "번역어 대응중입니다."},
    {40218, "번역어 대응을 했습니다. 이 번역어는 %s 입니다."},
    {40240, "번역어 변경시에 이상이 있었습니다. 오류 번호 = %ld"},
    {40241, "학습을 해제했습니다. 재 번역에서 반영됩니다."},
    {40242, "학습 해제시에 이상이 있었습니다. 오류 번호 = %ld"},
    {40243, "이 번역어의 품사 변경은 할 수 없습니다."},
    {40244, "번역어 후보를 얻을 때에 이상이 있었습니다. 오류 번호 = %ld"},
    {40245, "품사 변경시에 이상이 있었습니다. 오류 번호 = %ld"},
    {40246, "이 번역어의 번역어 변경은 할 수 없습니다."},
    {40247, "다른 해석시에 이상이 있었습니다. 오류 번호 = %ld"},
    {40248, "다른 해석이 없었습니다."},
};

// The part-of-speech names in the order they are tried, with their class.
// The server names the verb classes "동사", "자동사" and "타동사"; a grammar
// file of an earlier build spells them "돈사", "자돈사" and "타돈사", which
// are known too (and shown in the right spelling).
constexpr struct {
  // The first entry whose name begins the text wins, so a longer name comes before a shorter name
  // it begins with, such as 동사(원형) before 동사 and 부사구 before 부사.
  const char* name;
  // The class that PartOfSpeechClass returns, 0 to 6 as the header lists.
  int part_class;
} kPartNames[] = {
    {"명사", 0},        {"자동사", 1}, {"타동사", 1},   {"동사(원형)", 1},
    {"동사", 1},        {"자돈사", 1}, {"타돈사", 1},   {"원형돈사", 1},
    {"돈사", 1},        {"동명사", 1}, {"과거분사", 1}, {"현재분사", 1},
    {"형용사", 2},      {"부사구", 3}, {"부사", 3},     {"전치사구", 3},
    {"종속 접속사", 4}, {"전치사", 5}, {"단위", 6},
};

// The GetEquiv list: source and translation range counts, then a byte
// offset and a byte length for each range.
constexpr int32_t kEquivListBytes = 44;
// That is 22 little-endian 16-bit values: the two counts, then offset and length pairs. Ten source
// ranges, the most the clamp allows, reach index 21.
constexpr int kEquivValues = kEquivListBytes / 2;

// The sentence flag bit that TakeResult writes to keep a later run from redoing the sentence's
// translation.
constexpr uint16_t kLockBit = 0x0001;

// Blanks and tabs only, within the first 1024 characters.
bool IsBlank(const char* text) {
  // An empty text counts as blank, and so does a text whose first 1024 characters are all blanks
  // or tabs.
  for (int i = 0; i < 1024 && text[i] != '\0'; ++i) {
    if (text[i] != ' ' && text[i] != '\t') return false;
  }
  return true;
}

}  // namespace

namespace word_commands {

// Returns -1 for an empty text and for any text that none of kPartNames begins.
int PartOfSpeechClass(const QString& text) {
  for (const auto& part : kPartNames) {
    if (text.startsWith(QString::fromUtf8(part.name))) return part.part_class;
  }
  return -1;
}

QString PartOfSpeechShown(const QString& text) {
  QString shown = text;
  // Replaces every occurrence, so 자돈사 becomes 자동사 and 원형돈사 becomes 원형동사.
  shown.replace(QStringLiteral("돈사"), QStringLiteral("동사"));
  return shown;
}

// Each NUL-terminated piece becomes one string, and a final piece with no NUL runs up to size.
QStringList SplitTexts(const char* buffer, int32_t size) {
  QStringList texts;
  int32_t at = 0;
  while (at < size) {
    const void* nul = std::memchr(buffer + at, '\0', static_cast<size_t>(size - at));
    const int32_t end = nul != nullptr
                            ? static_cast<int32_t>(static_cast<const char*>(nul) - buffer)
                            : size;
    // Drops only an empty piece in the buffer's last byte. For "ab\0\0\0" with size 5 this gives
    // "ab" and one empty string, and the stop comes at offset 4.
    if (end == at && nul != nullptr && at + 1 >= size) break;
    texts << QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(
        std::string(buffer + at, static_cast<size_t>(end - at))));
    // Skips the NUL. When there was no NUL, end is size, so at passes size and the loop ends.
    at = end + 1;
  }
  return texts;
}

// Returns the text unchanged when the mark does not end it.
QString WithoutLearntMark(const QString& text) {
  const QString mark = QString::fromUtf8(CLearnListDlg::kLearntMark);
  if (!text.endsWith(mark)) return text;
  // Also drops the character before the mark. Text of 5 characters with a 1-character mark keeps
  // 3, and a text that is just the mark becomes empty.
  return text.left(std::max<qsizetype>(0, text.size() - mark.size() - 1));
}

// Commands not listed here are always enabled.
bool WordCommandEnabled(int command, bool idle, uint16_t selection) {
  switch (command) {
    case kCommandShowCorrespondence:
    case kCommandChangeWord:
    case kCommandChangePartOfSpeech:
      // PopupSelectionKind classifies the selection the same way the popup menu does.
      return idle && PopupSelectionKind(selection) != kPopupWholeSentences;
    case kCommandAlternateInterpretations:
      return idle && (selection & kRangeWholeSentences) == 0;
    default:
      return true;
  }
}

}  // namespace word_commands

void AddWordCommandTexts() {
  // The static local is initialized once, so the texts are added on the first call only.
  static const bool texts = [] {
    AddMessageTexts(kWordTexts);
    return true;
  }();
  (void)texts;
}

// The caret's sentence as the last translation left it.
struct WordCommands::Stored {
  // The caret's sentence number.
  uint32_t n = 0;
  // 0 for the source column, 1 for the translation column; LoadStored refuses anything above 1.
  uint16_t side = 0;
  // The 1-based cell under the caret, clamped to the sentence length.
  uint32_t cell = 0;
  // Read with the record and written back unchanged by TakeResult.
  uint16_t work_value = 0;
  // The server's information record for the sentence, trimmed to the length that was read.
  std::vector<uint8_t> info;
  // The sentence's packed span data, read together with the record.
  std::vector<uint8_t> spans;
  std::string source;       // as it went to the server
  std::string translation;  // as the server gave it
  // One per leading blank cell of the source. Those blanks precede what the server saw, so offsets
  // are shifted by this count.
  uint32_t leading_blank_bytes = 0;
};

// Any command run with no server beeps.
WordCommands::WordCommands(CTextPane& pane, Transrv* server, QObject* parent)
    : QObject(parent), pane_(pane), server_(server) {
  AddWordCommandTexts();
  // By default a modal exec; tests replace it.
  exec_dialog = [](QDialog& dialog) { return dialog.exec(); };
}

// Does nothing when post_command is unset. The queued call runs after the current command returns.
void WordCommands::Post(int command) {
  if (!post_command) return;
  QMetaObject::invokeMethod(
      this, [this, command] { post_command(command); }, Qt::QueuedConnection);
}

// A status that MapEngineError maps to a message id is reported with its severity. Otherwise the
// fallback message is shown with the status as its argument.
void WordCommands::ReportFailure(int32_t status, int32_t fallback) {
  int16_t severity = 0;
  if (const int32_t id = MapEngineError(status, &severity)) {
    ReportEngineError(id, severity);
  } else {
    ShowMessageById(fallback, {status});
  }
}

// Every refusal beeps, except a failed read of the source cells, which returns false silently.
bool WordCommands::LoadStored(Stored* stored) {
  const TextPosition caret = pane_.CaretPosition();
  TextStore& store = pane_.store();
  stored->n = caret.sentence;
  stored->side = caret.side;
  const int length = store.GetSentenceLength(caret.sentence, caret.side);
  // The caret must be in the source or translation column of a non-empty sentence.
  if (caret.side > 1 || length < 1) {
    pane_.Beep();
    return false;
  }
  // There are two columns per cell: column 0 gives cell 1 and column 5 gives cell 3. The result is
  // clamped to the sentence length.
  stored->cell =
      std::clamp<uint32_t>((caret.column + 1u) / 2u, 1, static_cast<uint32_t>(length));
  // Commits the sentence being edited before its cells, record and flags are read.
  store.CommitEditSentence();
  // A caret just after a word means that word.
  CellString side;
  // Steps back one cell when the caret is on a delimiter right after a non-delimiter, so it names
  // the word just typed over.
  if (store.GetSentenceCells(stored->n, &side, stored->side) >= 0 && stored->cell > 1 &&
      sentence_ops::IsWordDelimiterCell(side.CellAt(stored->cell)) &&
      !sentence_ops::IsWordDelimiterCell(side.CellAt(stored->cell - 1)))
    --stored->cell;
  // Read buffers with room beyond kInfoBytes; both are shrunk to the lengths actually read.
  stored->info.resize(kInfoBytes + 1024);
  stored->spans.resize(kMaxPackedBytes);
  uint32_t info_length = static_cast<uint32_t>(stored->info.size());
  uint32_t spans_length = static_cast<uint32_t>(stored->spans.size());
  // Any result other than 1, or an empty record, means the sentence has no translation to work on.
  if (store.ReadSentenceExtra(stored->n, &stored->work_value, stored->info.data(),
                              &info_length, stored->spans.data(), &spans_length) != 1 ||
      info_length == 0) {
    pane_.Beep();
    SetStatusTextById(kNoInfo);
    return false;
  }
  stored->info.resize(info_length);
  stored->spans.resize(spans_length);
  const int flags = store.GetSentenceFlags(stored->n);
  // A sentence edited since its translation would not match the record, so it is refused.
  if (flags < 0 || (flags & kSentenceChanged) != 0) {
    pane_.Beep();
    SetStatusTextById(kEdited);
    return false;
  }
  // The source as a run sends it, and the translation as it stands.
  CellString cells;
  if (store.GetSentenceCells(stored->n, &cells, 0) < 0) return false;
  // Counts blanks before the trim below, which removes them from the text sent to the server.
  for (uint32_t c = 1; c <= cells.Length() && cells.CellAt(c) == kBlankCell; ++c)
    ++stored->leading_blank_bytes;
  cells.TrimMarkedSpanBlanks();
  stored->source = cells.CellStringToText();
  CellString translation;
  if (store.GetSentenceCells(stored->n, &translation, 1) >= 0)
    stored->translation = translation.CellStringToText();
  // The sentence's phrase table, as the run gave it.
  source_segments_.assign(kSegmentTableBytes, 0);
  MarkedSpanList& spans = pane_.model().spans;
  if (spans.CollectSpans(stored->n) >= 0) {
    uint16_t table[kSpanTableWords] = {};
    if (spans.GetSpanTable(stored->n, table, nullptr) > 0)
      std::memcpy(source_segments_.data(), table, sizeof table);
  }
  return true;
}

// On failure the beep and message are already given when this returns false.
bool WordCommands::GiveBack(const Stored& stored) {
  // Learning stays off while the record goes back: a record that the
  // server brings into line with the text is no correction of the user's.
  server_->SetLearn(0);
  uint8_t learnt[kSegmentTableBytes] = {};
  const Status given = server_->SetInfo(
      stored.source.c_str(), stored.translation.c_str(),
      static_cast<int32_t>(stored.info.size()), stored.info.data(),
      SegmentCount(source_segments_.data()) > 0 ? source_segments_.data() : nullptr,
      learnt);
  if (given >= 0) return true;
  pane_.Beep();
  // Segment mismatch has its own message. Mapped errors of severity 3 or more get the engine's
  // report, and any other failure gets the plain mismatch text.
  if (given == status::kCommArgumentMismatch) {
    SetStatusTextById(kSegmentsMismatch);
  } else if (int16_t severity = 0;
             MapEngineError(given, &severity) != 0 && severity >= 3) {
    ReportFailure(given, kInfoMismatch);
  } else {
    SetStatusTextById(kInfoMismatch);
  }
  return false;
}

bool WordCommands::ShowCorrespondence() {
  // Cleared first, so a refusal leaves the accessors reporting no word.
  word_ = -1;
  class_ = -1;
  part_count_ = 0;
  source_word_.clear();
  source_at_ = -1;
  source_length_ = 0;
  Stored stored;
  // The sentence checks run before the server check, so their messages show even without a server.
  if (!LoadStored(&stored)) return false;
  if (server_ == nullptr) {
    pane_.Beep();
    return false;
  }
  SetStatusTextById(kCorresponding);
  if (!GiveBack(stored)) return false;
  // Kept for ApplyChoice, SelectSourceWord and DropLearnt, which run after this returns.
  sentence_ = stored.n;
  caret_cell_ = stored.cell;
  caret_side_ = stored.side;

  int32_t offset = pane_.CellToByteOffset(stored.n, stored.cell, stored.side);
  // Source offsets are taken back past the leading blanks the server never saw: byte 7 with 3
  // blanks becomes 4. The result never goes below 0.
  if (stored.side == 0)
    offset =
        std::max<int32_t>(0, offset - static_cast<int32_t>(stored.leading_blank_bytes));
  uint8_t list[kEquivListBytes] = {};
  int32_t list_size = kEquivListBytes;
  const Status word = server_->GetEquiv(stored.side, offset, &list_size, list);
  if (word < 0) {
    // These outcomes mean there is simply no counterpart, so they end quietly without a beep.
    if (word == status::kNoEquivalent || word == status::kBadArgument ||
        word == status::kNoProgress) {
      SetStatusTextById(kCorresponded);
    } else if (word == status::kCommArgumentMismatch) {
      pane_.Beep();
      SetStatusTextById(kSegmentsMismatch);
    } else {
      pane_.Beep();
      ReportFailure(word, kOtherFailure);
    }
    return false;
  }
  int16_t table[kEquivValues] = {};
  for (int i = 0; i < kEquivValues; ++i) table[i] = little_endian::LoadI16(list + 2 * i);
  // The source range count, clamped to 0 through 10 so the offset and length pairs stay inside the
  // 22 values.
  const int source_ranges = std::clamp<int>(table[0], 0, 10);
  if (source_ranges > 0) {
    source_at_ = table[2];
    source_length_ = table[3];
    // The source word is taken only when the first range lies inside the text sent to the server.
    if (source_at_ >= 0 && source_length_ > 0 &&
        static_cast<size_t>(source_at_ + source_length_) <= stored.source.size()) {
      source_word_ =
          QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(stored.source.substr(
              static_cast<size_t>(source_at_), static_cast<size_t>(source_length_))));
    }
    // The highlight counts the leading blanks that the server never saw.
    for (int i = 0; i < source_ranges; ++i)
      table[2 + 2 * i] =
          static_cast<int16_t>(table[2 + 2 * i] + stored.leading_blank_bytes);
  }
  // The found word number, used by every later server call about this word.
  word_ = word;
  pane_.HighlightCorrespondence(stored.n, table);

  std::vector<char> parts(kTextBytes, '\0');
  int32_t size = kTextBytes;
  // The found word's parts of speech. If this call fails, the correspondence still counts as
  // found, with class -1 and a count of 0.
  const Status got = server_->GetHinShi(word_, &size, parts.data());
  if (got < 0) {
    SetStatusTextById(kCorresponded);
    return true;
  }
  const QStringList names = SplitTexts(parts.data(), std::min(size, kTextBytes));
  part_count_ = static_cast<int>(names.size());
  const QString name =
      names.isEmpty() ? QString() : PartOfSpeechShown(WithoutLearntMark(names.first()));
  class_ = PartOfSpeechClass(name);
  if (part_of_speech_found) part_of_speech_found(class_);
  SetStatusTextById(kCorrespondedAs, {name});
  return true;
}

bool WordCommands::ChooseFromList(const QStringList& texts, uint16_t flags, bool* learn,
                                  int* chosen, int* action) {
  // The dialog opens 2 pixels below the caret's rectangle, or at the viewport origin when that
  // rectangle is empty.
  QRect caret = pane_.CaretRect();
  const QPoint offset =
      caret.isEmpty() ? QPoint(0, 0) : caret.bottomLeft() + QPoint(0, 2);
  CLearnListDlg dialog(texts, static_cast<int>(texts.size()), 0, flags, *learn,
                       pane_.viewport(), offset, &pane_);
  dialog.list()->setFont(pane_.editFont());
  connect(&dialog, &CLearnListDlg::dictionaryRequested, this,
          [this](const QString& word) {
            if (show_dictionary) show_dictionary(word);
          });
  dialog.Prepare();
  // Cancelling, or accepting with no row chosen, leaves the outputs untouched.
  if (exec_dialog(dialog) != QDialog::Accepted || dialog.chosen() < 0) return false;
  *learn = dialog.learn();
  *chosen = dialog.chosen();
  *action = dialog.action();
  return true;
}

// Fetches the current word_'s list, so a successful ShowCorrespondence must come first.
bool WordCommands::FetchList(bool parts_of_speech, QStringList* texts, bool* learning) {
  std::vector<char> out(kWordListBytes, '\0');
  int32_t size = kWordListBytes;
  const Status got = parts_of_speech ? server_->GetHinShi(word_, &size, out.data())
                                     : server_->GetWord(word_, &size, out.data());
  if (got < 0) {
    pane_.Beep();
    ReportFailure(got, parts_of_speech ? kPartOfSpeechFailed : kGetWordFailed);
    return false;
  }
  *texts = SplitTexts(out.data(), std::min(size, kWordListBytes));
  if (parts_of_speech)
    for (QString& text : *texts) text = PartOfSpeechShown(text);
  if (texts->isEmpty()) {
    pane_.Beep();
    SetStatusTextById(parts_of_speech ? kNoPartsOfSpeech : kNoEquivalents);
    return false;
  }
  // The server tells after the listing whether the word can be learnt.
  *learning = server_->CanLearn() > 0 && theSettings.mode_use_learn != 0;
  return true;
}

// Runs a fresh correspondence first, so it always works on the word now under the caret.
void WordCommands::ChangeTranslationWord() {
  QStringList candidates;
  bool learning = false;
  if (!ShowCorrespondence() || !FetchList(false, &candidates, &learning)) return;
  uint16_t flags = 0;
  // Registration is offered only when the word's part of speech has a known class; the
  // part-of-speech switch is offered only when there is more than one.
  if (class_ >= 0) flags |= CLearnListDlg::kOfferRegistration;
  if (learning) flags |= CLearnListDlg::kOfferLearning;
  if (part_count_ > 1) flags |= CLearnListDlg::kOfferPartOfSpeech;
  bool learn = learn_;
  int chosen = -1;
  int action = -1;
  if (!ChooseFromList(candidates, flags, &learn, &chosen, &action)) return;
  // The checkbox state is kept for the next dialog only when learning was offered.
  if (learning) learn_ = learn;
  switch (action) {
    case CLearnListDlg::kActionNone:
      ApplyChoice(false, chosen, learning && learn, learning);
      break;
    case CLearnListDlg::kActionPartOfSpeech:
      // Queued, so the other command starts after this one returns and repeats the correspondence
      // itself.
      Post(kCommandChangePartOfSpeech);
      break;
    case CLearnListDlg::kActionDropLearnt:
      DropLearnt();
      break;
    case CLearnListDlg::kActionRegister:
      // Selects the source word first, so the posted registration command finds it selected.
      SelectSourceWord();
      Post(kCommandRegisterWord);
      break;
    default:
      pane_.Beep();
      break;
  }
}

void WordCommands::ChangePartOfSpeech() {
  QStringList parts;
  bool learning = false;
  // The dialog shows the part-of-speech list, with no registration offer.
  if (!ShowCorrespondence() || !FetchList(true, &parts, &learning)) return;
  uint16_t flags = CLearnListDlg::kListOfPartsOfSpeech;
  if (learning) flags |= CLearnListDlg::kOfferLearning;
  bool learn = learn_;
  int chosen = -1;
  int action = -1;
  if (!ChooseFromList(parts, flags, &learn, &chosen, &action)) return;
  if (learning) learn_ = learn;
  switch (action) {
    case CLearnListDlg::kActionNone:
      ApplyChoice(true, chosen, learning && learn, learning);
      break;
    case CLearnListDlg::kActionChangeWord:
      Post(kCommandChangeWord);
      break;
    case CLearnListDlg::kActionDropLearnt:
      DropLearnt();
      break;
    default:
      pane_.Beep();
      break;
  }
}

void WordCommands::ApplyChoice(bool part_of_speech, int chosen, bool learn,
                               bool learning_offered) {
  const uint32_t n = sentence_;
  // Learning is on only around the Set call and is switched off right after, whatever the result.
  server_->SetLearn(learn ? 1 : 0);
  const Status set = part_of_speech ? server_->SetHinShi(word_, chosen)
                                    : server_->SetWord(word_, chosen);
  server_->SetLearn(0);
  if (set < 0) {
    pane_.Beep();
    ReportFailure(set, part_of_speech ? kPartOfSpeechFailed : kSetWordFailed);
    return;
  }
  // Read before TakeResult replaces the flags with the lock.
  const int flags = pane_.store().GetSentenceFlags(n);
  // A learnt choice comes back in the next run; one that is not must not be
  // undone by it.
  const uint16_t lock = learn && learning_offered
                            ? static_cast<uint16_t>(std::max(flags, 0) & kLockBit)
                            : kLockBit;
  // The caret goes back to the word, or as near as the new text allows.
  if (TakeResult(n, source_segments_, lock, kInfoFailed))
    pane_.MoveCaretTo(n, caret_cell_, caret_side_);
}

// On any failure the message is already shown when this returns false.
bool WordCommands::TakeResult(uint32_t n, const std::vector<uint8_t>& source_segments,
                              uint16_t lock, int32_t fallback) {
  TextStore& store = pane_.store();
  // One byte more than the size given to the server, so the zeroed last byte keeps the text
  // terminated.
  std::vector<char> text(kTextBytes + 1, '\0');
  int32_t size = kTextBytes;
  const Status got = server_->GetTrnTxt(&size, text.data());
  if (got < 0) {
    pane_.Beep();
    ReportFailure(got, fallback);
    return false;
  }
  CellString cells(0, store.cellFlags());
  cells.SetCellStringText(text.data());
  // Replaces only the translation column of sentence n.
  store.ReplaceSentenceCells(n, cells, 1, 1);

  uint8_t target_segments[kSegmentTableBytes] = {};
  // The target table gets the source's segment count before GetInfo fills it.
  SetSegmentCount(target_segments, SegmentCount(source_segments.data()));
  std::vector<uint8_t> info(kInfoBytes);
  int32_t info_length = kInfoBytes;
  const Status info_got = server_->GetInfo(&info_length, info.data(), target_segments);
  uint16_t work_value = 0;
  std::vector<uint8_t> old(kInfoBytes + 1024);
  std::vector<uint8_t> packed(kMaxPackedBytes);
  uint32_t old_length = static_cast<uint32_t>(old.size());
  uint32_t packed_length = static_cast<uint32_t>(packed.size());
  // The old extra data supplies the work value and the fallback span data. If it cannot be read,
  // no span data is kept.
  if (store.ReadSentenceExtra(n, &work_value, old.data(), &old_length, packed.data(),
                              &packed_length) != 1)
    packed_length = 0;
  if (info_got >= 0 && SegmentCount(source_segments.data()) > 0) {
    uint16_t table[kSpanTableWords] = {};
    std::memcpy(table, target_segments, sizeof table);
    uint16_t packed_size = 0;
    MarkedSpanList& spans = pane_.model().spans;
    spans.CollectSpans(n);
    // If rebuilding the spans fails, the old packed data and its length stay.
    if (spans.LoadSpanTable(n, table, &packed_size, packed.data(),
                            static_cast<uint32_t>(packed.size())) >= 0)
      packed_length = packed_size;
  }
  // When GetInfo failed, an empty record is written with the new text.
  store.WriteSentenceExtra(n, work_value, info.data(),
                           info_got >= 0 ? static_cast<uint32_t>(info_length) : 0,
                           packed.data(), packed_length);
  // Replaces the sentence's flags with lock.
  store.SetSentenceFlags(n, lock);
  store.CommitEditSentence();
  pane_.SetModified(n);
  pane_.layout().ClearSelection();
  pane_.layout().RelayoutFromSentence(n);
  pane_.MoveCaretTo(n, 0, 0);
  pane_.viewport()->update();
  // An info failure is reported only after the new text is stored and shown, with the sentence
  // number and the status as arguments.
  if (info_got < 0) {
    pane_.Beep();
    ShowMessageById(kInfoFailed, {static_cast<int>(n), info_got});
    return false;
  }
  return true;
}

// Drops the learnt entry for the source word of the last correspondence.
void WordCommands::DropLearnt() {
  const std::string word =
      text_encoding::Utf8ToCp949Folding(source_word_.toStdString()).cp949;
  const Status dropped =
      word.empty() ? status::kBadArgument : server_->DelLearn(word.c_str());
  if (dropped < 0) {
    pane_.Beep();
    ReportFailure(dropped, kDropLearntFailed);
    return;
  }
  SetStatusTextById(kLearntDropped);
}

void WordCommands::SelectSourceWord() {
  // Does nothing unless the last correspondence found a source range.
  if (source_at_ < 0 || source_length_ < 1) return;
  CellString cells;
  if (pane_.store().GetSentenceCells(sentence_, &cells, 0) < 0) return;
  // Back to the sentence's cells: the blanks the server never saw first.
  uint32_t blanks = 0;
  while (blanks < cells.Length() && cells.CellAt(blanks + 1) == kBlankCell) ++blanks;
  // If the two conversions give 6 and 8, the cells are 7 to 9, and the selection runs from column
  // 14 to column 20.
  const uint32_t first =
      cells.ByteOffsetToCell(static_cast<uint32_t>(source_at_) + blanks) + 1;
  const uint32_t last =
      cells.ByteOffsetToCell(static_cast<uint32_t>(source_at_ + source_length_ - 1) +
                             blanks) +
      1;
  pane_.SetSelection(TextPosition{sentence_, static_cast<uint16_t>(2 * first), 0},
                     TextPosition{sentence_, static_cast<uint16_t>(2 * (last + 1)), 0},
                     3);
}

void WordCommands::ShowAlternateInterpretations() {
  if (server_ == nullptr) {
    pane_.Beep();
    return;
  }
  // Over whole sentences the command does nothing, without a beep.
  if (pane_.GetSelectionKind() & kRangeWholeSentences) return;
  const uint32_t n = pane_.CaretPosition().sentence;
  TextStore& store = pane_.store();
  CellString cells;
  if (n < 1 || store.GetSentenceCells(n, &cells, 0) < 0) return;
  cells.TrimMarkedSpanBlanks();
  const std::string source = cells.CellStringToText();
  // A blank source has nothing to reinterpret.
  if (IsBlank(source.c_str())) return;
  SentenceInfo sentence_info;
  // The sentence's valueA is passed to Translate as the kind, or 0 when the sentence info cannot
  // be read.
  const int32_t kind =
      store.GetSentenceInfo(n, &sentence_info) == 0 ? sentence_info.valueA : 0;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  pane_.ScrollToSentence(n);
  pane_.SetSentenceMark(n);
  // A repaint rather than an update, so the scroll and mark are drawn before the server call
  // blocks.
  pane_.viewport()->repaint();
  if (set_busy) set_busy(true);

  std::vector<uint8_t> segments(kSegmentTableBytes, 0);
  MarkedSpanList& spans = pane_.model().spans;
  if (spans.CollectSpans(n) >= 0) {
    uint16_t table[kSpanTableWords] = {};
    if (spans.GetSpanTable(n, table, nullptr) > 0)
      std::memcpy(segments.data(), table, sizeof table);
  }
  std::vector<char> candidates(kCandidateBytes, '\0');
  int32_t size = kCandidateBytes;
  int32_t segment_count = 0;
  const Status translated = server_->Translate(
      kMaxCandidates, kind, source.c_str(), &segment_count, &size, candidates.data(),
      SegmentCount(segments.data()) > 0 ? segments.data() : nullptr);
  // The number of candidates comes back beside the texts.
  const Status count = translated < 0 ? translated : segment_count;
  // The normal cursor is back before any message or dialog appears.
  QApplication::restoreOverrideCursor();
  if (count < 0) {
    pane_.Beep();
    ReportFailure(count, kAlternativesFailed);
  } else if (count >= 1 && count <= kMaxCandidates && candidates[0] != '\0') {
    const QFont font = pane_.editFont();
    CSeparateTransDlg dialog(
        QByteArray(candidates.data(), std::min(size, kCandidateBytes)),
        static_cast<int16_t>(count), &font, &pane_);
    if (dialog.Prepare() && exec_dialog(dialog) == QDialog::Accepted &&
        dialog.chosen() >= 0) {
      const Status set = server_->SetTran(dialog.chosen());
      if (set < 0) {
        pane_.Beep();
        ReportFailure(set, kAlternativesFailed);
      } else {
        // A chosen alternative always locks the sentence.
        TakeResult(n, segments, kLockBit, kAlternativesFailed);
      }
    }
  } else {
    SetStatusTextById(kNoAlternatives);
  }
  // The cleanup below runs on every path after the cursor change, whether the command failed, was
  // cancelled or succeeded.
  if (set_busy) set_busy(false);
  pane_.ClearSentenceMark();
  pane_.layout().ClearSelection();
  pane_.MoveCaretTo(n, 0, 0);
  pane_.viewport()->update();
}
