/*
 * Runs a sentence editor in a scroll area. EditorModel holds the TextStore, whose sentences have
 * one or two sides (side 0 and, in bilingual stores, side 1), together with its work file and
 * spans; ScreenLayout maps sentences to rows, line breaks, the caret and the selection. Keys,
 * mouse and input-method events become store edits, and each edit ends in AfterEdit, which emits
 * modified, lays the rows out again, syncs the scroll bar and keeps the caret in view. The caret's
 * column turns into a cell as (column + 1) / 2: that is the cell the caret stands before, or
 * length + 1 at the side's end, so columns 1 and 2 both mean cell 1. anchor_ is the fixed end of a
 * shift selection and must follow the caret whenever a move drops the selection.
 */
#include "client/editor/widget/nedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/safe_files.h"
#include "client/editor/model/page_text.h"
#include "client/editor/model/phrase_marks.h"
#include "client/editor/model/sentence_ops.h"
#include "client/editor/model/text_forms.h"
#include "platform/text_encoding.h"

namespace {

// Pixel padding around the text: it is used for the first row's y, each side's left edge, and the
// two margins taken off a column's width.
constexpr int kMargin = 3;
// Period of the auto-scroll timer of a drag outside the window.
constexpr int kAutoScrollMs = 100;
// A join is refused when either side's joined bytes would reach this, so a joined side holds at
// most 1024 bytes.
constexpr uint32_t kMaxJoinBytes = 1025;
// Pasted text that would make a side reach this many bytes comes in as new
// sentences instead.
constexpr uint32_t kMaxPasteSideBytes = 1025;

// The window's status and message texts.
constexpr MessageText kEditTexts[] = {
    {40000, "텍스트 읽기중에 오류가 발생했습니다."},
    {40001, "파일 오픈에 실패했습니다. "},
    {40002,
     "대역 텍스트의 형식이 잘못되었습니다. \n원문과 번역문이 있는 형식으로서 "
     "읽겠습니까?"},
    {40003, "파일 읽기 중에 중지했습니다. "},
    {40004, "텍스트의 저장에 실패했습니다. "},
    {40005, "HTML텍스트의 저장에 실패했습니다. "},
    {40006, "대역 텍스트의 저장에 실패했습니다. "},
    {40009, "텍스트로 저장했습니다. "},
    {40010, "HTML텍스트로 저장했습니다. "},
    {40011, "대역 텍스트로 저장했습니다. "},
    {40013, "문장 읽기에 실패했습니다. "},
    {40015, "읽기 중에 텍스트 이외의 데이터를 발견했습니다. \n읽기를 중지 합니다 "},
    {40017, "텍스트 읽기 중에 문장 수가 9,999 문을 넘었습니다. "},
    {40019, "텍스트 읽기 중에 편집기 제한값을 넘었습니다. "},
    {40014,
     "작업 파일을 만들 수 없습니다. \n문장의 번역 정보와 페이지의 태그는 보관되지 "
     "않습니다. "},
    {40016, "붙이기 중에 문장 수가 9,999 문을 넘었습니다. "},
    {40018, "붙이기 중에 편집기 제한 값을 넘었습니다. "},
    {40021, "복사시 체크 에러\n%ld : %ld"},
    {40023, "최대 문장 수를 넘었습니다. \n더 이상 문장을 삽입할 수 없습니다. "},
    {40024,
     "이 문장 결합을 수행하면 HTML태그 정보가 잃게 됩니다. \n계속 수행하시겟습니까? "},
    {40025, "문장 결합이 취소되었습니다. "},
    {40026, "최대 문자수를 넘습니다. 문장을 결합할 수 없습니다. "},
    {40027, "문결합시에 오류가 발생되었습니다. "},
    {40032, "마지막까지 검색했습니다. "},
    {40031, "%ld 문 제목에는 더 이상 문자를 삽입할 수 없습니다. "},
    {40022, "복사시에 오류가 발생했습니다."},
    {40060, "편집을 취소했습니다."},
    {40061, "선택 범위를 삭제했습니다."},
    {40062, "복사했습니다."},
    {40063, "붙여넣었습니다."},
    {40064, "취소할 편집이 없습니다."},
    {40065, "선택 범위를 삭제할 수 없습니다."},
    {40066, "복사하지 못했습니다."},
    {40067, "붙이기에 실패했습니다. "},
};

// The status after a load: how many sentences were read.  The load's own
// text for 40008 reads as an error; a good load says what it did.
constexpr char kSentencesRead[] = "%ld 문을 읽었습니다.";
// Appended to kSentencesRead; its %ld takes the second argument, the number of characters decoding
// had to replace.
constexpr char kCharactersReplaced[] = " (CP949에 없는 문자 %ld개를 □로 바꾸었습니다.)";
// Added to the load's status only when the load cut some lines.
constexpr char kSidesCut[] = " (너무 긴 줄 %ld개를 잘랐습니다.)";

// The file a person named, whole (client/core/safe_files.h).  On failure a
// box says why: message |failed| for a file that is not there or cannot be
// read, the refusal's own text for one that is no regular file or too large.
bool ReadFileBytes(const QString& path, std::string* bytes, int failed) {
  QString why;
  const safe_files::Error error =
      safe_files::ReadFile(path, safe_files::Origin::kUser, bytes, &why);
  if (error == safe_files::Error::kNone) return true;
  if (error == safe_files::Error::kNotFound || error == safe_files::Error::kReadFailed) {
    ShowMessageById(failed);
  } else {
    MessageBoxF(QStringLiteral("%s"), {why});
  }
  return false;
}

// Replaces only a regular file, through a new file renamed into place.
bool WriteFileAtomically(const QString& path, const std::string& bytes) {
  return safe_files::WriteFile(path, safe_files::Origin::kUser, bytes) ==
         safe_files::Error::kNone;
}

}  // namespace

// Builds a first model and a layout at a placeholder size, then lets ResetDocument rebuild both at
// the viewport's size with one empty sentence. The timer drives auto-scroll while a drag is
// outside the window.
NEdit::NEdit(uint16_t style, uint32_t workNumber, QWidget* parent)
    : QAbstractScrollArea(parent), style_(style), autoScroll_(new QTimer(this)) {
  // The function-local static registers the window's message texts once per process, when the
  // first window is built.
  static const bool texts = [] {
    AddMessageTexts(kEditTexts);
    return true;
  }();
  (void)texts;
  setObjectName(QStringLiteral("NEdit"));
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (!(style & kEditBorder)) setFrameShape(QFrame::NoFrame);
  // The store takes its kind and paired-sides bits from the style.
  model_ = std::make_unique<EditorModel>(
      static_cast<uint16_t>(style & (kStoreKindMask | kStorePairedSides)), workNumber);
  {
    auto ref = [](const QColor& c) {
      return edit_colors::ColorRef(c.red(), c.green(), c.blue());
    };
    const QPalette& system = palette();
    // The palette is seeded from the system's text, highlighted-text, highlight and base colours.
    palette_ = edit_colors::DefaultPalette(
        (style & 0x1000) != 0,
        {ref(system.color(QPalette::Text)), ref(system.color(QPalette::HighlightedText)),
         ref(system.color(QPalette::Highlight)), ref(system.color(QPalette::Base))});
  }
  // A fixed-pitch font is used, so the width of 'M' can serve as the width of one cell.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies({QStringLiteral("NanumGothicCoding"), QStringLiteral("D2Coding"),
                    QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(11);
  font_ = font;
  cellFont_ = font;
  QFontMetrics metrics(font_);
  // Both values are clamped to at least 1 because pixel positions are divided by them
  // (PointToCell, Columns, LockColumnSentence).
  charWidth_ = std::max(metrics.horizontalAdvance(QLatin1Char('M')), 1);
  lineHeight_ = std::max(metrics.height(), 1);
  ascent_ = metrics.ascent();
  layout_ = std::make_unique<ScreenLayout>(
      static_cast<LayoutWindow*>(this), &model_->store,
      static_cast<uint16_t>(style & 0x00FF), 8, static_cast<int16_t>(charWidth_),
      static_cast<uint32_t>(lineHeight_), 0, 400, 300, kMargin, 0, 20000);
  // ResetDocument takes the work number from the current model, which is why the model above must
  // exist first.
  ResetDocument(0);
  autoScroll_->setInterval(kAutoScrollMs);
  connect(autoScroll_, &QTimer::timeout, this, &NEdit::OnTimer);
  // A move of the scroll bar lays the view out from the first line of the chosen sentence.
  // updatingScrollBar_ skips this when UpdateScrollBar sets the value, or every resync would snap
  // a wrapped top sentence back to its first line.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (updatingScrollBar_) return;
    layout_->LayoutFrom(static_cast<uint32_t>(value), 1);
    viewport()->update();
  });
}

NEdit::~NEdit() = default;

// Document.

void NEdit::ResetDocument(int mode) {
  // Mode 1 only redraws the present document; any other mode discards it.
  if (mode == 1) {
    Redraw();
    return;
  }
  // The work number survives the reset; a window without a work file passes 0.
  const uint32_t number = model_->work ? model_->work->number : 0;
  // The layout holds a pointer into the old model's store, so it is destroyed before the model is
  // replaced.
  layout_.reset();
  model_ = std::make_unique<EditorModel>(
      static_cast<uint16_t>(style_ & (kStoreKindMask | kStorePairedSides)), number);
  // Without its work file the window still edits text; it keeps no
  // translation data or page markup.  Told once.
  if (model_->work == nullptr && !workFileWarned_) {
    workFileWarned_ = true;
    ShowMessageById(40014);
  }
  layout_ = std::make_unique<ScreenLayout>(
      static_cast<LayoutWindow*>(this), &model_->store,
      static_cast<uint16_t>(style_ & 0x00FF), 8, static_cast<int16_t>(charWidth_),
      static_cast<uint32_t>(lineHeight_), 0,
      static_cast<uint32_t>(std::max(viewport()->width(), 1)),
      static_cast<uint32_t>(std::max(viewport()->height(), 1)), kMargin, 0, 20000);
  // The sentence mark, page mode and anchor all belong to the old document.
  sentenceMark_ = 0;
  pageMode_ = false;
  anchor_ = {1, 1, 0};
  CellString empty(0, model_->store.cellFlags());
  // The document always holds at least one sentence, so the caret has somewhere to stand; Redraw
  // puts the empty sentence back if the count ever falls to 0.
  model_->store.InsertSentence(0, empty, 0, nullptr, 0, 0, 0);
  layout_->ResetCaret();
  Redraw();
}

// A negative length (a failed read) counts as empty, and the second side is consulted only in
// bilingual stores.
bool NEdit::IsEmpty() const {
  const TextStore& store = model_->store;
  const uint32_t count = store.GetSentenceCount();
  if (count == 0) return true;
  return count == 1 && store.GetSentenceLength(1, 0) <= 0 &&
         (!store.bilingual() || store.GetSentenceLength(1, 1) <= 0);
}

void NEdit::SetModified(uint32_t sentence) {
  // Editing the marked sentence, or a change to the whole document (sentence 0), clears the mark.
  if (sentence == 0 || sentence == sentenceMark_) sentenceMark_ = 0;
  emit modified();
}

void NEdit::Beep() {
  QApplication::beep();
  emit beeped();
}

void NEdit::ShowStatus(int id, long long value) {
  // The message's text goes both to the status line and to the statusText signal.
  const QString text = MessageById(id, {value});
  SetStatusText(QStringLiteral("%s"), {text});
  emit statusText(text);
}

// The pointers of the two columns left of the text, drawn once.

const QCursor& NEdit::LockCursor() {
  // Drawn once into a static. The white wide pen under the black narrow one outlines the shackle
  // on any background, and the hotspot is the centre of the 32 by 32 pixmap.
  static const QCursor cursor = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 5));
    painter.drawArc(QRect(10, 3, 12, 16), 0, 180 * 16);
    painter.setPen(QPen(Qt::black, 2.5));
    painter.drawArc(QRect(10, 3, 12, 16), 0, 180 * 16);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawRect(QRect(7, 11, 18, 14));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(14, 15, 4, 4));
    return QCursor(pixmap, 16, 16);
  }();
  return cursor;
}

const QCursor& NEdit::SentenceCursor() {
  static const QCursor cursor = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // An arrow pointing right, at the sentence its row stands for.
    const QPointF arrow[] = {{3, 12},  {17, 12}, {17, 5}, {29, 16},
                             {17, 27}, {17, 20}, {3, 20}};
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 7);
    // The hotspot (29, 16) is the arrow's tip.
    return QCursor(pixmap, 29, 16);
  }();
  return cursor;
}

// Loading and saving.

void NEdit::InsertFromLoad(int read, int message, int cut) {
  // Text taken from the clipboard stops at the same limits with the paste's
  // own words.
  if (pasting_ && message == text_forms::kTooManySentences) message = 40016;
  if (pasting_ && message == text_forms::kEditorLimit) message = 40018;
  QString text;
  // A finished load is reported without a beep as the count read, plus the lines cut if there were
  // any. For example, 12 read and 2 cut shows both counts. Any other result beeps and shows the
  // load's message with the count as its argument.
  if (message == text_forms::kReadDone) {
    text = FormatMessage(QString::fromUtf8(kSentencesRead), {read});
    if (cut > 0) text += FormatMessage(QString::fromUtf8(kSidesCut), {cut});
    SetStatusText(QStringLiteral("%s"), {text});
    emit statusText(text);
  } else {
    Beep();
    ShowStatus(message, read);
  }
}

int NEdit::LoadText(const std::string& given, uint32_t after) {
  // Line quotes are stripped before loading only when SetQuoteStrip turned stripping on.
  const std::string text =
      quoteStrip_ ? sentence_ops::StripLineQuotes(given, quotes_) : given;
  // A load at 0, or into an empty document, replaces the document.
  if (after == 0 || IsEmpty()) ResetDocument(0);
  TextStore& store = model_->store;
  // After a reset the document is its one empty sentence, which must not survive the load.
  const bool dropEmpty = IsEmpty();
  // The store changes many times during a load; with redraws locked, paintEvent and resizes wait
  // until UnlockRedraw redraws once.
  LockRedraw();
  // Into an empty document the text goes in front of its empty sentence,
  // which is then dropped from the end.
  const text_forms::LoadReport report = text_forms::LoadText(
      &store, text, dropEmpty ? 0 : std::min(after, store.GetSentenceCount()));
  // Because the text went in front of it, the empty sentence is now the last. It is deleted only
  // when something was read, so a failed load still leaves one sentence.
  if (dropEmpty && report.read > 0) store.DeleteSentence(store.GetSentenceCount());
  UnlockRedraw();
  InsertFromLoad(report.read, report.message, report.cut);
  if (report.read > 0) {
    // The caret goes to the first sentence loaded; MoveCaretTo clamps a too-large after + 1.
    MoveCaretTo(dropEmpty ? 1 : after + 1, 0, 0);
    SetModified(0);
  }
  return report.read;
}

int NEdit::LoadBilingual(const std::string& text, uint32_t after, int mode) {
  if (after == 0 || IsEmpty()) ResetDocument(0);
  TextStore& store = model_->store;
  const bool dropEmpty = IsEmpty();
  LockRedraw();
  const text_forms::LoadReport report = text_forms::LoadBilingual(
      &store, text, std::min(after, store.GetSentenceCount()), mode,
      [] { return AskYesNoById(text_forms::kBadForm) == 1; });
  if (dropEmpty && report.read > 0) store.DeleteSentence(store.GetSentenceCount());
  UnlockRedraw();
  // A stopped read shows an information box and returns 0, without the status or caret move of a
  // finished load.
  if (report.message == text_forms::kReadStopped) {
    ShowInfoById(text_forms::kReadStopped);
    return 0;
  }
  InsertFromLoad(report.read, report.message, report.cut);
  if (report.read > 0) {
    MoveCaretTo(dropEmpty ? 1 : after + 1, 0, 0);
    SetModified(0);
  }
  return report.read;
}

// Loads each line into the given side. Unlike the other loads, it leaves the caret where it was.
int NEdit::LoadLines(const std::string& text, uint32_t after, uint16_t side) {
  if (after == 0 || IsEmpty()) ResetDocument(0);
  TextStore& store = model_->store;
  const bool dropEmpty = IsEmpty();
  LockRedraw();
  const text_forms::LoadReport report = text_forms::LoadLines(
      &store, text, std::min(after, store.GetSentenceCount()), side);
  if (dropEmpty && report.read > 0) store.DeleteSentence(store.GetSentenceCount());
  UnlockRedraw();
  InsertFromLoad(report.read, report.message, report.cut);
  if (report.read > 0) SetModified(0);
  return report.read;
}

int NEdit::LoadTextFile(const QString& path, uint32_t after) {
  std::string bytes;
  // -1 tells a file that could not be read apart from a file from which 0 sentences were read;
  // ReadFileBytes has already shown why.
  if (!ReadFileBytes(path, &bytes, 40001)) {
    Beep();
    return -1;
  }
  const text_forms::DecodedText decoded = text_forms::DecodeTextFile(bytes);
  const int read = LoadText(decoded.cp949, after);
  // When decoding replaced characters, the load's status is replaced by one that gives both the
  // sentences read and the characters replaced.
  if (decoded.missing > 0) {
    SetStatusText(
        QString::fromUtf8(kSentencesRead) + QString::fromUtf8(kCharactersReplaced),
        {read, decoded.missing});
  }
  return read;
}

int NEdit::LoadBilingualFile(const QString& path, uint32_t after) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes, 40001)) {
    Beep();
    return -1;
  }
  return LoadBilingual(text_forms::DecodeTextFile(bytes).cp949, after, 0);
}

int NEdit::LoadHtml(const QString& path, uint32_t after) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes, 40000)) {
    Beep();
    return -1;
  }
  if (after == 0 || IsEmpty()) ResetDocument(0);
  TextStore& store = model_->store;
  const bool dropEmpty = IsEmpty();
  LockRedraw();
  const page_text::PageLoad load =
      page_text::LoadHtmlPage(&store, &model_->spans, model_->work, bytes,
                              std::min(after, store.GetSentenceCount()));
  // Only a page drops the empty sentence, because only a page was loaded here.
  if (load.page && dropEmpty && load.report.read > 0)
    store.DeleteSentence(store.GetSentenceCount());
  UnlockRedraw();
  // Bytes that page_text does not take as a page are read again from the file as plain text.
  if (!load.page) return LoadTextFile(path, after);
  // Page mode is set only when the page forms the whole document; a page inserted into an existing
  // document stays text.
  if (after == 0 || dropEmpty) pageMode_ = true;
  InsertFromLoad(load.report.read, load.report.message, load.report.cut);
  if (load.report.read > 0) {
    MoveCaretTo(dropEmpty ? 1 : after + 1, 0, 0);
    SetModified(0);
  }
  return load.report.read;
}

// A failure beeps and is shown both on the status line and in a message box; success only sets the
// status.
bool NEdit::WriteOutput(const QString& path, const std::string& text, int failed,
                        int done) {
  if (!WriteFileAtomically(path, text_forms::EncodeTextFile(text))) {
    Beep();
    ShowStatus(failed);
    ShowMessageById(failed);
    return false;
  }
  ShowStatus(done);
  return true;
}

bool NEdit::SaveText(const QString& path, uint16_t side, uint32_t from, uint32_t to) {
  // In page mode the page is saved with its markup, and from and to are not used.
  if (pageMode_) return SaveHtml(path, side);
  // The sentence being typed is held in the store's edit cache and must be committed before the
  // text is read.
  model_->store.CommitEditSentence();
  return WriteOutput(path, text_forms::SideText(model_->store, side, from, to), 40004,
                     40009);
}

bool NEdit::SaveBilingual(const QString& path, uint32_t from, uint32_t to) {
  model_->store.CommitEditSentence();
  return WriteOutput(path, text_forms::BilingualText(model_->store, from, to), 40006,
                     40011);
}

bool NEdit::SaveHtml(const QString& path, uint16_t side) {
  model_->store.CommitEditSentence();
  if (pageMode_) {
    return WriteOutput(
        path, page_text::PageHtmlText(model_->store, &model_->spans, model_->work, side),
        40005, 40010);
  }
  // A page of its own for a browser: its head declares the charset of the
  // file (UTF-8) and takes the file's name as its title.
  std::string title;
  std::string escaped;
  if (text_encoding::Utf8ToCp949(QFileInfo(path).completeBaseName().toStdString(), &title)
          .ok) {
    // The title is escaped, so a file named a<b gives the title a&lt;b and cannot open a tag. A
    // name that will not convert leaves the title empty.
    for (char c : title) {
      if (c == '&')
        escaped += "&amp;";
      else if (c == '<')
        escaped += "&lt;";
      else if (c == '>')
        escaped += "&gt;";
      else
        escaped += c;
    }
  }
  const std::string page =
      "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n"
      "<meta charset=\"utf-8\">\n<title>" +
      escaped + "</title>\n</head>\n<body>\n" +
      text_forms::HtmlText(model_->store, side) + "</body>\n</html>\n";
  return WriteOutput(path, page, 40005, 40010);
}

// Measuring.

int NEdit::Columns(uint16_t side) const {
  // The number of whole cells that fit a side between its two margins, at least 2. For example,
  // width 400, margin 3 and cells of 8 pixels give (400 - 6) / 8 = 49.
  const uint32_t width =
      side == 0 ? layout_->columnWidth() : layout_->secondColumnWidth();
  return std::max((static_cast<int>(width) - 2 * kMargin) / charWidth_, 2);
}

int NEdit::SideLeft(uint16_t side) const {
  // The pixel x of a side's first cell: the number column and the lock gutter, plus the first
  // column's width for side 1, plus the margin.
  const int left = static_cast<int>(layout_->markWidth() + layout_->gutterWidth());
  return (side == 0 ? left : left + static_cast<int>(layout_->columnWidth())) + kMargin;
}

int NEdit::SentenceRows(ScreenLayout& layout, uint32_t sentence) {
  // Measures the sentence's line breaks at both sides' column counts; GetBreak then reads the
  // breaks of the sentence measured last, which is why PointToCell calls this and ignores the
  // result.
  return ReportSentenceBreaks(layout, model_->store, sentence, Columns(0), Columns(1));
}

int NEdit::SideLength(uint32_t sentence, uint16_t side) const {
  // A negative length (no such sentence or side) reads as 0.
  return std::max(model_->store.GetSentenceLength(sentence, side), 0);
}

int NEdit::LineOfCell(uint32_t sentence, uint32_t cell, uint16_t side, uint32_t* first,
                      uint32_t* last) {
  const int rows = SentenceRows(*layout_, sentence);
  int line = 1;
  uint32_t start = 1;
  uint32_t end = static_cast<uint32_t>(SideLength(sentence, side));
  for (int l = 1; l <= rows; ++l) {
    int s = 0;
    int t = 0;
    layout_->GetBreak(l, &s, &t);
    const int begin = side == 0 ? s : t;
    if (begin == kNoLine) break;
    if (static_cast<uint32_t>(begin) <= cell || l == 1) {
      line = l;
      start = static_cast<uint32_t>(begin);
    }
  }
  // The line's last cell: the cell before the next line's first.
  if (line < rows) {
    int s = 0;
    int t = 0;
    layout_->GetBreak(line + 1, &s, &t);
    const int next = side == 0 ? s : t;
    if (next != kNoLine) end = static_cast<uint32_t>(next) - 1;
  }
  if (first) *first = start;
  if (last) *last = end;
  return line;
}

// Caret and selection.

TextPosition NEdit::CaretPosition() const {
  TextPosition p;
  layout_->GetCaret(&p.sentence, &p.column, &p.side);
  return p;
}

// The sentence is clamped to 1..count and the cell to length + 1. Cell 0 becomes column 1, and any
// other cell c becomes 2c (cell 3 gives column 6, which reads back as 3). The anchor moves too, so
// a later shift move starts here.
void NEdit::MoveCaretTo(uint32_t sentence, uint32_t cell, uint16_t side) {
  const uint32_t count = model_->store.GetSentenceCount();
  sentence = std::clamp<uint32_t>(sentence, 1, std::max<uint32_t>(count, 1));
  const uint32_t length = static_cast<uint32_t>(SideLength(sentence, side));
  cell = std::min(cell, length + 1);
  layout_->SetCaret(sentence, static_cast<uint16_t>(cell == 0 ? 1 : 2 * cell), side);
  anchor_ = CaretPosition();
  EnsureCaretVisible();
  viewport()->update();
}

// With shift, the selection runs from the anchor to the new caret; without it, the selection is
// dropped and the anchor follows the caret.
void NEdit::SetCaretKeepingSelection(uint32_t sentence, uint16_t column, uint16_t side,
                                     bool shift) {
  layout_->SetCaret(sentence, column, side);
  if (shift) {
    layout_->SetSelection(anchor_, CaretPosition(), 0);
  } else {
    layout_->ClearSelection();
    anchor_ = CaretPosition();
  }
  EnsureCaretVisible();
  viewport()->update();
}

// Directions are 4 left, 8 right, 1 up and 2 down. The result is 0xFFFF when the caret lies
// outside the store and 0 in every other case, including a beep or no move.
int NEdit::MoveCaret(int direction, bool shift, bool control) {
  (void)control;
  TextPosition caret = CaretPosition();
  const uint32_t count = model_->store.GetSentenceCount();
  if (caret.sentence < 1 || caret.sentence > count || caret.side > 1) return 0xFFFF;
  const uint32_t cell = (caret.column + 1u) / 2u;
  const uint32_t length = static_cast<uint32_t>(SideLength(caret.sentence, caret.side));
  uint32_t sentence = caret.sentence;
  uint16_t column = caret.column;
  switch (direction) {
    case 4:  // left
      // Moves in front of the previous cell. From cell 1 it goes to the end of the previous
      // sentence's same side, and in sentence 1 it beeps.
      if (cell > 1) {
        column = static_cast<uint16_t>(2 * (cell - 1));
      } else if (sentence > 1) {
        --sentence;
        column = static_cast<uint16_t>(2 * SideLength(sentence, caret.side) + 1);
      } else {
        Beep();
        return 0;
      }
      break;
    case 8:  // right
      // Moves in front of the next cell; passing the last cell gives the end column 2 * length +
      // 1. For example, with length 5 from cell 5, column 12 becomes 11. At the side's end the
      // caret goes to the next sentence's start.
      if (cell <= length) {
        column = static_cast<uint16_t>(2 * (cell + 1));
        if (cell + 1 > length) column = static_cast<uint16_t>(2 * length + 1);
      } else if (sentence < count) {
        ++sentence;
        column = shift ? 1 : 2;
      } else {
        Beep();
        return 0;
      }
      break;
    case 1:    // up
    case 2: {  // down
      uint32_t first = 1;
      // The caret's x is kept in grid columns from its line's first cell, so the cell chosen on
      // the target line sits under it.
      const int line = LineOfCell(sentence, cell, caret.side, &first, nullptr);
      CellString cells;
      model_->store.GetSentenceCells(sentence, &cells, caret.side);
      const int x = CellColumns(cells, first, cell);
      int targetLine = line;
      if (direction == 1) {
        if (line > 1) {
          --targetLine;
        } else if (sentence > 1) {
          --sentence;
          // Moving up from a sentence's first line goes to the last line of the previous sentence;
          // the large line number is clamped to lastLine below.
          targetLine = 0x7FFF;
        } else {
          return 0;
        }
      } else {
        const int rows = SentenceRows(*layout_, sentence);
        int s = 0;
        int t = 0;
        layout_->GetBreak(line + 1, &s, &t);
        // A next line exists only when this side has a break at line + 1; the other side may have
        // more lines.
        const bool sideHasNext = line < rows && (caret.side == 0 ? s : t) != kNoLine;
        if (sideHasNext) {
          ++targetLine;
        } else if (sentence < count) {
          ++sentence;
          targetLine = 1;
        } else {
          return 0;
        }
      }
      // The target line's cells on the caret's side.
      const int rows = SentenceRows(*layout_, sentence);
      int lastLine = 1;
      for (int l = 1; l <= rows; ++l) {
        int s = 0;
        int t = 0;
        layout_->GetBreak(l, &s, &t);
        if ((caret.side == 0 ? s : t) != kNoLine) lastLine = l;
      }
      if (targetLine > lastLine) targetLine = lastLine;
      int s = 0;
      int t = 0;
      layout_->GetBreak(targetLine, &s, &t);
      const uint32_t start = static_cast<uint32_t>(caret.side == 0 ? s : t);
      uint32_t end = static_cast<uint32_t>(SideLength(sentence, caret.side));
      if (targetLine < lastLine) {
        layout_->GetBreak(targetLine + 1, &s, &t);
        end = static_cast<uint32_t>(caret.side == 0 ? s : t) - 1;
      }
      CellString target;
      model_->store.GetSentenceCells(sentence, &target, caret.side);
      uint32_t k = CellAtColumn(target, start, end, x);
      // Before the next line's first cell is that line's start: stay on this one.
      if (k > end && targetLine < lastLine) k = end;
      const uint32_t targetLength = target.Length();
      // A cell past the side's text gives the end column.
      column = static_cast<uint16_t>(k > targetLength ? 2 * targetLength + 1 : 2 * k);
      break;
    }
    default:
      return 0;
  }
  SetCaretKeepingSelection(sentence, column, caret.side, shift);
  return 0;
}

bool NEdit::InsertCharacter(Cell cell, bool control) {
  TextStore& store = model_->store;
  // Typing removes the correspondence highlights and replaces any selection.
  if (layout_->HasHighlights()) layout_->ClearHighlights();
  if (layout_->selection().kind != 0) DeleteSelection(true);
  const TextPosition caret = CaretPosition();
  const uint32_t k = (caret.column + 1u) / 2u;
  CellInfo info;
  info.cell = cell;
  // The new cell takes the attribute and user value of the cell before it, so typing continues a
  // marked run.
  if (k > 1) {
    info.attribute = store.GetCellAttribute(caret.sentence, k - 1, caret.side);
    info.user = store.GetCellUser(caret.sentence, k - 1, caret.side);
  }
  // Ctrl+Space inserts a blank with a plain attribute and user value 0, which breaks the run.
  if (cell == kBlankCell && control) {
    info.attribute = kPlainAttribute;
    info.user = 0;
  }
  // On failure the status names the sentence, which takes no more characters.
  if (store.InsertCellInfo(caret.sentence, k - 1, info, caret.side) < 0) {
    Beep();
    ShowStatus(40031, caret.sentence);
    return false;
  }
  // The sentence stays in the store's edit cache: its typing can be undone
  // until another sentence is edited.
  layout_->SetCaret(caret.sentence, static_cast<uint16_t>(2 * (k + 1)), caret.side);
  if (k + 1 > static_cast<uint32_t>(SideLength(caret.sentence, caret.side)))
    layout_->SetCaret(
        caret.sentence,
        static_cast<uint16_t>(2 * SideLength(caret.sentence, caret.side) + 1),
        caret.side);
  anchor_ = CaretPosition();
  // false relayout: only this sentence and the ones after it are laid out again.
  AfterEdit(caret.sentence, false);
  return true;
}

int NEdit::InsertTypedText(const QString& text) {
  int inserted = 0;
  // Walks the text by code point, joining surrogate pairs, so that each character is folded and
  // counted once.
  for (uint i = 0; i < static_cast<uint>(text.size());) {
    const char32_t code =
        text.at(i).isHighSurrogate() && i + 1 < static_cast<uint>(text.size())
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : text.at(i).unicode();
    const int units = code > 0xFFFF ? 2 : 1;
    const QString one = text.mid(i, units);
    i += units;
    // A tab is dropped when it switches sides; other control characters and DEL are always
    // dropped.
    if (code == '\t') {
      if (style_ & kEditTabSwitchesSides) continue;
    } else if (code < 0x20 || code == 0x7F) {
      continue;
    }
    // A character CP949 lacks comes in as its fold (é as e, an em dash as
    // "--"); one without a fold is refused.
    const QByteArray utf8 = one.toUtf8();
    const text_encoding::FoldedText folded = text_encoding::Utf8ToCp949Folding(
        std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    // A character with no fold beeps and is skipped, and the rest of the text still goes in.
    if (folded.lost > 0) {
      Beep();
      continue;
    }
    const std::string& bytes = folded.cp949;
    bool refused = false;
    // Splits the CP949 bytes into cells. A lead byte of 0x81 or more with a byte after it makes a
    // two-byte cell, lead << 8 | trail; any other byte makes lead << 8 with a zero low byte (0x41
    // gives 0x4100).
    for (size_t k = 0; k < bytes.size() && !refused;) {
      const auto lead = static_cast<unsigned char>(bytes[k]);
      const bool wide = lead >= 0x81 && k + 1 < bytes.size();
      const Cell cell = static_cast<Cell>(
          lead << 8 | (wide ? static_cast<unsigned char>(bytes[k + 1]) : 0));
      k += wide ? 2 : 1;
      if (!InsertCharacter(cell)) refused = true;
    }
    // The first refused cell ends the insertion. The result counts characters, so a fold of two
    // bytes such as "--" counts as one.
    if (refused) break;
    ++inserted;
  }
  return inserted;
}

int NEdit::SplitSentence() {
  TextStore& store = model_->store;
  const uint16_t kind = layout_->selection().kind;
  // The selection is deleted first, except for number-column selections (kind 4) and
  // whole-sentence ranges.
  if (kind != 0 && kind != 4 && !(kind & kRangeWholeSentences)) DeleteSelection(true);
  const TextPosition caret = CaretPosition();
  const uint32_t k = (caret.column + 1u) / 2u;
  if (store.SplitSentence(caret.sentence, k, caret.side) < 0) {
    Beep();
    ShowStatus(40023);
    Redraw();
    return -1;
  }
  // Marks after the split sentence move down one, since a sentence now sits before them; the split
  // sentence's own mark is cleared.
  if (sentenceMark_ > caret.sentence)
    ++sentenceMark_;
  else if (sentenceMark_ == caret.sentence)
    sentenceMark_ = 0;
  // The caret goes to the start of the new sentence, which holds the text that was after it.
  layout_->SetCaret(caret.sentence + 1, 1, caret.side);
  anchor_ = CaretPosition();
  AfterEdit(caret.sentence, true);
  return 0;
}

int NEdit::JoinWithPrevious(uint32_t sentence, uint16_t side) {
  TextStore& store = model_->store;
  if (sentence < 2 || sentence > store.GetSentenceCount()) return -1;
  // Checked before the join. For example, 600 and 500 source bytes make 1100, which is 1025 or
  // more and is refused. The translation side is counted only in bilingual stores.
  const int sourceBytes = store.GetSentenceByteLength(sentence - 1, 1, 0) +
                          store.GetSentenceByteLength(sentence, 1, 0);
  const int translationBytes = store.bilingual()
                                   ? store.GetSentenceByteLength(sentence - 1, 1, 1) +
                                         store.GetSentenceByteLength(sentence, 1, 1)
                                   : 0;
  if (sourceBytes >= static_cast<int>(kMaxJoinBytes) ||
      translationBytes >= static_cast<int>(kMaxJoinBytes)) {
    Beep();
    ShowStatus(40026);
    return -1;
  }
  const int previousLength = SideLength(sentence - 1, side);
  int16_t result = store.JoinSentences(sentence, side, 0);
  // -999 asks the person first. On yes the join is retried with its last argument 1; on no the
  // status tells that the join was cancelled.
  if (result == -999) {
    if (AskYesNoById(40024) != 1) {
      ShowStatus(40025);
      return -1;
    }
    result = store.JoinSentences(sentence, side, 1);
  }
  if (result < 0) {
    Beep();
    ShowStatus(40027);
    return -1;
  }
  // The marked sentence, if it is the joined one or comes after it, moves up one.
  if (sentenceMark_ >= sentence) --sentenceMark_;
  // The caret stands at the join point, just past the previous sentence's old text.
  layout_->SetCaret(sentence - 1, static_cast<uint16_t>(2 * previousLength + 1), side);
  anchor_ = CaretPosition();
  AfterEdit(sentence - 1, true);
  return 0;
}

int NEdit::DeleteSelection(bool saveUndo) {
  (void)saveUndo;  // the store saves its undo record with every block deletion
  // The highlight bit is masked off, so correspondence marks alone count as no selection, and
  // number-column selections (kind 4) are not deleted.
  BlockRange range = layout_->selection();
  range.kind &= static_cast<uint16_t>(~kSelectionHighlights);
  if (range.kind == 0 || range.kind == 4) return 0;
  Caret caret;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = model_->store.DeleteBlock(range, &caret);
  QApplication::restoreOverrideCursor();
  // The selection and highlights are dropped even when the deletion fails.
  layout_->ClearSelection();
  layout_->ClearHighlights();
  if (result < 0) {
    Beep();
    ShowStatus(40065);
    return -1;
  }
  // After a cell range the caret stands where the deleted cells began (2 * firstCell reads back as
  // firstCell); after sentences it stands at the start of the sentence the store reports, at least
  // 1.
  if (range.kind == 1 || range.kind == 2) {
    layout_->SetCaret(range.firstSentence, static_cast<uint16_t>(2 * range.firstCell),
                      range.firstSide);
  } else {
    layout_->SetCaret(std::max<uint32_t>(caret.sentence, 1), 1, caret.side);
  }
  anchor_ = CaretPosition();
  ShowStatus(40061);
  AfterEdit(range.firstSentence, true);
  return 0;
}

int NEdit::Undo() {
  TextStore& store = model_->store;
  layout_->ClearSelection();
  sentenceMark_ = 0;
  BlockRange range;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int16_t result = store.UndoLastEdit(&range);
  QApplication::restoreOverrideCursor();
  if (result < 0) {
    Redraw();
    Beep();
    ShowStatus(40064);
    return -1;
  }
  // An undone cell edit names only its sentence and side, in the last place.
  const bool first = range.firstSentence != 0;
  const uint32_t sentence = first ? range.firstSentence : range.lastSentence;
  // Cell 0 puts the caret at the start of the sentence named last.
  MoveCaretTo(sentence, first ? range.firstCell : 0u,
              first ? range.firstSide : range.lastSide);
  ShowStatus(40060);
  AfterEdit(sentence, true);
  return 0;
}

// The clipboard.

int NEdit::Copy() {
  TextStore& store = model_->store;
  BlockRange range = layout_->selection();
  range.kind &= static_cast<uint16_t>(~kSelectionHighlights);
  if (range.kind == 0 || range.kind == 4) return 0;
  store.CommitEditSentence();
  std::string text;
  int copyKind = -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A cell range copies cells firstCell..lastCell of one side of one sentence, with no line break.
  if (range.kind == 1 || range.kind == 2) {
    CellString cells;
    if (range.lastCell >= range.firstCell &&
        store.CopyCells(range.firstSentence, range.firstCell,
                        range.lastCell - range.firstCell + 1u, &cells,
                        range.firstSide) >= 0) {
      text = cells.CellStringToText();
    }
  } else {
    // Sentence ranges: kind 17 copies side 0, kind 18 copies side 1, and any other kind copies
    // both. Every side copied ends in CRLF.
    copyKind = range.kind == 17 ? 0 : range.kind == 18 ? 1 : 2;
    const uint32_t last = std::min(range.lastSentence, store.GetSentenceCount());
    // The expected size: one byte, plus each side's bytes and 2 for its CRLF. For example, side-0
    // sentences of 10 and 5 bytes give 1 + 12 + 7 = 20, and text of 19 bytes plus 1 matches.
    long long needed = 1;
    for (uint32_t n = range.firstSentence; n <= last; ++n) {
      for (uint16_t side = 0; side <= 1; ++side) {
        if ((side == 0 && copyKind == 1) || (side == 1 && copyKind == 0)) continue;
        needed += std::max(store.GetSentenceByteLength(n, 1, side), 0) + 2;
        CellString cells;
        if (store.GetSentenceCells(n, &cells, side) >= 0)
          text += cells.CellStringToText();
        text += "\r\n";
      }
    }
    // A side whose text came out shorter than its cells (a cell that reads
    // as the end of the text) is told with both sizes; the copy goes on.
    const auto written = static_cast<long long>(text.size()) + 1;
    if (written != needed) {
      QApplication::restoreOverrideCursor();
      ShowInfoById(40021, {needed, written});
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
  }
  QApplication::restoreOverrideCursor();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    ShowMessageById(40022);
    Beep();
    ShowStatus(40066);
    return 40066;
  }
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text_forms::EncodeTextFile(text)));
  // A sentence copy also stores its kind as two bytes, low byte first, so Paste can load it back
  // the same way.
  if (copyKind >= 0) {
    const char word[2] = {static_cast<char>(copyKind), 0};
    data->setData(QString::fromLatin1(kClipFormat), QByteArray(word, 2));
  }
  clipboard->setMimeData(data);
  ShowStatus(40062);
  return 40062;
}

void NEdit::CopyTranslation() {
  TextStore& store = model_->store;
  const uint32_t count = store.GetSentenceCount();
  if (count == 0) return;
  // Selects side 1 from the start of sentence 1 to the end of the last sentence, copies it, and
  // drops the selection again.
  const auto end = static_cast<uint16_t>(2 * std::max(SideLength(count, 1), 0) + 1);
  layout_->SetSelection({1, 1, 1}, {count, end, 1}, 0);
  // One sentence: a selection inside it, as the copy of its whole side.
  if (layout_->selection().kind != 0) Copy();
  layout_->ClearSelection();
  viewport()->update();
}

int NEdit::LoadFromClipboard(int mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data == nullptr || !data->hasText()) return -1;
  const QString text = data->text();
  // A lone CRLF counts as nothing to load.
  if (text.isEmpty() || text == QStringLiteral("\r\n")) return -1;
  const QByteArray utf8 = text.toUtf8();
  const std::string cp949 =
      text_forms::DecodeTextFile(std::string_view(utf8.constData(), utf8.size())).cp949;
  // Mode 1 replaces the document (after 0 resets it); any other mode appends after the last
  // sentence and moves the caret to the first sentence appended.
  const uint32_t after = mode == 1 ? 0 : model_->store.GetSentenceCount();
  // pasting_ makes the load report its limits with the paste's messages.
  pasting_ = true;
  const int read = LoadText(cp949, after);
  pasting_ = false;
  if (mode != 1 && read > 0) MoveCaretTo(after + 1, 0, 0);
  return read;
}

int NEdit::Cut() {
  const int status = Copy();
  // Only a successful copy deletes the selection; otherwise the copy's status is returned and the
  // selection stays.
  if (status != 40062) return status;
  DeleteSelection(false);
  return status;
}

bool NEdit::CanPaste() const {
  const uint16_t kind = layout_->selection().kind;
  // Number-column selections, whole-sentence ranges and highlights allow no paste.
  if (kind == 4 || (kind & (kRangeWholeSentences | kSelectionHighlights))) return false;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data != nullptr && data->hasText() && !data->text().isEmpty();
}

int NEdit::Paste() {
  TextStore& store = model_->store;
  if (layout_->selection().kind == 4) return -1;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data == nullptr || !data->hasText()) return -1;
  const QByteArray utf8 = data->text().toUtf8();
  const std::string text =
      text_forms::DecodeTextFile(std::string_view(utf8.constData(), utf8.size())).cp949;
  if (text.empty()) return -1;
  int copyKind = -1;
  const QByteArray word = data->data(QString::fromLatin1(kClipFormat));
  // The kind a sentence copy stored, read as a little-endian 16-bit value; a plain clipboard text
  // leaves -1.
  if (word.size() >= 2) copyKind = static_cast<unsigned char>(word[0]) | word[1] << 8;

  store.CommitEditSentence();
  if (layout_->HasHighlights()) layout_->ClearHighlights();
  TextPosition caret = CaretPosition();
  const bool lines = text.find_first_of("\r\n") != std::string::npos;
  const int sideBytes =
      std::max(store.GetSentenceByteLength(caret.sentence, 1, caret.side), 0);
  // Text with line breaks, or text that would bring the side to 1025 bytes, goes in as new
  // sentences after the caret's sentence. For example, a side of 1000 bytes with 30 pasted makes
  // 1030. The kind picks the loader: 2 bilingual, 0 or 1 lines into the caret's side, anything
  // else plain text.
  if (lines || sideBytes + text.size() >= kMaxPasteSideBytes) {
    layout_->ClearSelection();
    int read = 0;
    pasting_ = true;
    if (copyKind == 2)
      read = LoadBilingual(text, caret.sentence, 2);
    else if (copyKind == 0 || copyKind == 1)
      read = LoadLines(text, caret.sentence, caret.side);
    else
      read = LoadText(text, caret.sentence);
    pasting_ = false;
    if (read <= 0) return -1;
    return 40063;
  }
  if (layout_->selection().kind != 0) {
    DeleteSelection(true);
    // The deletion moved the caret, so it is read again.
    caret = CaretPosition();
  }
  if (store.GetSentenceCount() == 0) ResetDocument(0);
  CellString cells(0, kCellFlagsMask);
  cells.SetCellStringText(text.c_str());
  // The number of cells in front of the caret: column 1 gives 0.
  const uint32_t before = (caret.column + 1u) / 2u - 1u;
  if (cells.Length() == 0 ||
      store.InsertCells(caret.sentence, before, cells, caret.side, 1) < 0) {
    Beep();
    ShowStatus(40067);
    return -1;
  }
  const auto first = static_cast<uint16_t>(before + 1);
  const auto end = static_cast<uint16_t>(before + 1 + cells.Length());
  // Recorded so that Undo removes exactly the pasted cells: range kind 1 for side 0 and 2 for side
  // 1. For example, caret column 5 gives before 2, and four cells record first 3 and end 7.
  store.RecordInsertUndo({static_cast<uint16_t>(caret.side == 0 ? 1 : 2), caret.sentence,
                          first, caret.side, caret.sentence, end, caret.side});
  // The caret returns to its old column, in front of the pasted cells.
  layout_->SetCaret(caret.sentence, caret.column, caret.side);
  anchor_ = CaretPosition();
  ShowStatus(40063);
  AfterEdit(caret.sentence, false);
  return 40063;
}

void NEdit::AfterEdit(uint32_t sentence, bool relayoutAll) {
  SetModified(sentence);
  if (relayoutAll) {
    // An edit that changes the sentence count lays out from the current top sentence and line, so
    // the view stays where it was; any other edit lays out only from the edited sentence.
    const int64_t top = layout_->GetRowSentence(1);
    const int line = std::max(layout_->GetRowLine(1), 1);
    layout_->LayoutFrom(top > 0 ? static_cast<uint32_t>(top) : 1, line);
  } else {
    layout_->RelayoutFromSentence(sentence);
  }
  UpdateScrollBar();
  EnsureCaretVisible();
  viewport()->update();
}

// Operations on one sentence.

int NEdit::AfterChange(uint32_t sentence, int result) {
  // The shared tail of the sentence operations: a failure beeps and is returned unchanged. On
  // success the edit cache is committed, highlights are cleared and the sentence is laid out
  // again.
  if (result < 0) {
    Beep();
    return result;
  }
  model_->store.CommitEditSentence();
  if (layout_->HasHighlights()) layout_->ClearHighlights();
  AfterEdit(sentence, false);
  return result;
}

int NEdit::SetSentenceText(uint32_t sentence, const std::string& cp949, uint16_t side) {
  return AfterChange(
      sentence, sentence_ops::SetSentenceText(&model_->store, sentence, cp949, side));
}

int NEdit::SetSentenceCells(uint32_t sentence, const CellString& cells, uint16_t side) {
  return AfterChange(sentence,
                     model_->store.ReplaceSentenceCells(sentence, cells, side, 1));
}

int NEdit::InsertCells(uint32_t sentence, uint32_t cell, const CellString& cells,
                       uint16_t side) {
  TextStore& store = model_->store;
  const int length = store.GetSentenceLength(sentence, side);
  if (length < 0) return AfterChange(sentence, -1);
  // The position is clamped to 1..length + 1, so 0 inserts at the front and 99 on a side of length
  // 5 inserts at the end (6).
  const uint32_t at = std::clamp<uint32_t>(cell, 1, static_cast<uint32_t>(length) + 1);
  CellString inserted(static_cast<uint16_t>(cells.Length()), store.cellFlags());
  inserted.CopyCellStringContents(cells);
  inserted.ChangeCellStringFlags(store.cellFlags());
  // The new cells take the marks of the cell they go in front of.
  if (at <= static_cast<uint32_t>(length)) {
    const uint16_t attribute = store.GetCellAttribute(sentence, at, side);
    const uint16_t user = store.GetCellUser(sentence, at, side);
    for (uint32_t p = 1; p <= inserted.Length(); ++p) {
      inserted.SetAttributeAt(p, attribute);
      inserted.SetUserAt(p, user);
    }
  }
  return AfterChange(sentence, store.InsertCells(sentence, at - 1, inserted, side, 1));
}

int NEdit::ReplaceCells(uint32_t sentence, uint32_t cell, uint32_t count,
                        const CellString& cells, uint16_t side) {
  TextStore& store = model_->store;
  const int length = store.GetSentenceLength(sentence, side);
  // cell may be length + 1 (insert at the end, count clamped to 0). count is clamped to the cells
  // that are left: length 5, cell 4 and count 10 delete 2.
  if (cell == 0 || length < 0 || cell > static_cast<uint32_t>(length) + 1)
    return AfterChange(sentence, -1);
  count = std::min(count, static_cast<uint32_t>(length) + 1 - cell);
  if (count > 0) {
    const int16_t deleted = store.DeleteCells(sentence, cell, count, side);
    if (deleted < 0) return AfterChange(sentence, deleted);
  }
  return AfterChange(sentence, store.InsertCells(sentence, cell - 1, cells, side, 1));
}

int NEdit::DeleteCells(uint32_t sentence, uint32_t cell, uint32_t count, uint16_t side) {
  return AfterChange(sentence, model_->store.DeleteCells(sentence, cell, count, side));
}

int NEdit::ClearSentence(uint32_t sentence, uint16_t side) {
  return AfterChange(sentence, model_->store.ClearSentenceSide(sentence, side));
}

std::string NEdit::GetSentenceText(uint32_t sentence, uint16_t side, int mode) {
  model_->store.CommitEditSentence();
  return sentence_ops::GetSentenceText(model_->store, &model_->spans, sentence, side,
                                       mode);
}

uint16_t NEdit::GetCellAttr(uint32_t sentence, uint32_t cell, uint16_t side) const {
  return model_->store.GetCellAttribute(sentence, cell, side) & ~0x0200u;
}

int NEdit::SetCellAttr(uint32_t sentence, uint32_t cell, uint16_t value, uint16_t side) {
  return AfterChange(sentence,
                     model_->store.SetCellAttribute(sentence, cell, value, side));
}

uint16_t NEdit::GetCellAttrHigh(uint32_t sentence, uint32_t cell, uint16_t side) const {
  return model_->store.GetCellAttributeHigh(sentence, cell, side);
}

int NEdit::SetCellAttrHigh(uint32_t sentence, uint32_t cell, uint16_t high,
                           uint16_t side) {
  // Keeps the current low byte and takes the high byte of high: current 0x0312 with high 0x0500
  // gives 0x0512.
  const uint16_t low = model_->store.GetCellAttribute(sentence, cell, side) & 0xFF;
  return SetCellAttr(sentence, cell, static_cast<uint16_t>((high & 0xFF00) | low), side);
}

uint16_t NEdit::GetCellUser(uint32_t sentence, uint32_t cell, uint16_t side) const {
  return model_->store.GetCellUser(sentence, cell, side);
}

int NEdit::SetCellUser(uint32_t sentence, uint32_t cell, uint16_t value, uint16_t side) {
  return AfterChange(sentence, model_->store.SetCellUser(sentence, cell, value, side));
}

int NEdit::MarkPhraseCell(uint32_t sentence, uint32_t cell, int mode, uint16_t kind,
                          uint16_t side) {
  return AfterChange(sentence, sentence_ops::MarkPhraseCell(&model_->store, sentence,
                                                            cell, mode, kind, side));
}

int NEdit::GetCellUserField(uint32_t sentence, uint32_t cell, int mode,
                            uint16_t side) const {
  return sentence_ops::GetCellUserField(model_->store, sentence, cell, mode, side);
}

bool NEdit::HasMarkedCells(uint32_t sentence, uint16_t side) const {
  return sentence_ops::HasMarkedCells(model_->store, sentence, side);
}

int NEdit::ResetSentenceAttrs(uint32_t sentence, uint16_t side) {
  return AfterChange(sentence, model_->store.ResetSideMarks(sentence, side));
}

int NEdit::PutSentenceExtra(uint32_t sentence, uint16_t workValue, const void* data,
                            uint32_t dataLength, const void* spans,
                            uint32_t spansLength) {
  const int result = model_->store.WriteSentenceExtra(sentence, workValue, data,
                                                      dataLength, spans, spansLength);
  // Extra data leaves the text unchanged, so it is only marked as modified, with no layout.
  if (result >= 0) SetModified(sentence);
  return result;
}

int NEdit::GetSentenceExtra(uint32_t sentence, uint16_t* workValue, void* data,
                            uint32_t* dataLength, void* spans, uint32_t* spansLength) {
  return model_->store.ReadSentenceExtra(sentence, workValue, data, dataLength, spans,
                                         spansLength);
}

void NEdit::CommitEdit() {
  model_->store.CommitEditSentence();
  model_->store.SetLastEditKind(0);
}

int NEdit::CellToByteOffset(uint32_t sentence, uint32_t cell, uint16_t side) const {
  return sentence_ops::CellToByteOffset(model_->store, sentence, cell, side);
}

uint32_t NEdit::FindWordEdge(uint32_t sentence, uint32_t cell, int direction,
                             uint16_t mask, uint16_t side) const {
  return sentence_ops::FindWordEdge(model_->store, sentence, cell, direction, mask, side);
}

// Selection, marks and scrolling.

int NEdit::SetSelection(const TextPosition& from, const TextPosition& to, int mode) {
  // Mode 1 puts the caret at the selection's start and the anchor at to; mode 2 puts the caret at
  // its end and the anchor at from; mode 0 leaves the caret.
  const int result = layout_->SetSelection(from, to, 0);
  const BlockRange& range = layout_->selection();
  if (result >= 0 && (mode == 1 || mode == 2) && range.kind != 0) {
    const bool cells = range.kind == 1 || range.kind == 2;
    const uint32_t sentence = mode == 1 ? range.firstSentence : range.lastSentence;
    const uint16_t side = mode == 1 ? range.firstSide : range.lastSide;
    uint16_t column = 1;
    if (mode == 2) {
      // The end of a cell range is in front of the cell after the last one, and anything past the
      // side's text becomes the end column.
      column = cells ? static_cast<uint16_t>(2 * (range.lastCell + 1))
                     : static_cast<uint16_t>(2 * SideLength(sentence, side) + 1);
      if ((column + 1u) / 2u > static_cast<uint32_t>(SideLength(sentence, side)))
        column = static_cast<uint16_t>(2 * SideLength(sentence, side) + 1);
    } else if (cells) {
      column = range.firstCell <= 1 ? 1 : static_cast<uint16_t>(2 * range.firstCell);
    }
    layout_->SetCaret(sentence, column, side);
    anchor_ = mode == 1 ? to : from;
    EnsureCaretVisible();
  }
  viewport()->update();
  return result;
}

int NEdit::SelectSentenceRange(uint32_t first, uint32_t last, int which) {
  const uint32_t count = model_->store.GetSentenceCount();
  if (count == 0) return -1;
  // Both ends are clamped and ordered: 9 and 3 on five sentences give 3..5.
  first = std::clamp<uint32_t>(first, 1, count);
  last = std::clamp<uint32_t>(last, 1, count);
  if (last < first) std::swap(first, last);
  int result;
  // which 2, or which 1 on a one-sided store, selects whole sentences as the number column does
  // (kind 4); otherwise the selection runs over side which from the start of first to the end of
  // last.
  if (which == 2 || (which == 1 && !model_->store.bilingual())) {
    result = layout_->SetSelection({first, 0, 4}, {last, 0, 4}, 4);
  } else {
    const auto side = static_cast<uint16_t>(which);
    const auto end = static_cast<uint16_t>(2 * SideLength(last, side) + 1);
    result = layout_->SetSelection({first, 1, side}, {last, end, side}, 0);
  }
  viewport()->update();
  return result;
}

void NEdit::SelectAll(int which) {
  SelectSentenceRange(1, model_->store.GetSentenceCount(), which);
}

void NEdit::GetSelectedSentences(uint32_t* first, uint32_t* last) const {
  const BlockRange& range = layout_->selection();
  // With no selection, both ends are the caret's sentence.
  if ((range.kind & ~kSelectionHighlights) != 0 && range.firstSentence != 0) {
    *first = range.firstSentence;
    *last = std::max(range.lastSentence, range.firstSentence);
    return;
  }
  *first = *last = CaretPosition().sentence;
}

void NEdit::ClearSelection() {
  layout_->ClearSelection();
  anchor_ = CaretPosition();
  viewport()->update();
}

std::string NEdit::GetSelectedText(uint16_t side) const {
  CellString cells;
  if (layout_->GetSelectedCells(&cells, side) < 0) return {};
  return cells.CellStringToText();
}

void NEdit::HighlightCorrespondence(uint32_t sentence, const int16_t* table) {
  // The layout reads the store for the highlights, so the typed sentence is committed first.
  model_->store.CommitEditSentence();
  layout_->ClearHighlights();
  layout_->SetHighlights(sentence, table);
  viewport()->update();
}

uint32_t NEdit::GetCorrespondenceMarks(std::vector<HighlightRange>* source,
                                       std::vector<HighlightRange>* translation) const {
  return layout_->GetHighlights(source, translation);
}

void NEdit::SetSentenceMark(uint32_t sentence) {
  // A sentence past the count clears the mark.
  sentenceMark_ = sentence <= model_->store.GetSentenceCount() ? sentence : 0;
  viewport()->update();
}

void NEdit::ScrollToSentence(uint32_t sentence) {
  const uint32_t count = model_->store.GetSentenceCount();
  if (count == 0) return;
  layout_->LayoutFrom(std::clamp<uint32_t>(sentence, 1, count), 1);
  UpdateScrollBar();
  viewport()->update();
}

void NEdit::ScrollLines(int delta) {
  if (layout_->ScrollRows(delta) > 0) UpdateScrollBar();
  viewport()->update();
}

void NEdit::ScrollPage(int direction) {
  layout_->ScrollPage(direction);
  UpdateScrollBar();
  viewport()->update();
}

// Moves the caret only for as long as it takes to scroll, then puts it back, so the view may end
// up without the caret.
void NEdit::EnsureCellVisible(uint32_t sentence, uint32_t cell, uint16_t side) {
  const TextPosition caret = CaretPosition();
  layout_->SetCaret(sentence, static_cast<uint16_t>(cell == 0 ? 1 : 2 * cell), side);
  EnsureCaretVisible();
  layout_->SetCaret(caret.sentence, caret.column, caret.side);
  viewport()->update();
}

int NEdit::GetAllTextSize(uint16_t side) const {
  return sentence_ops::AllTextSize(model_->store, side);
}

int NEdit::GetAllText(int length, char* buffer, const QString& path, uint16_t side) {
  model_->store.CommitEditSentence();
  // With a buffer length the text is copied into buffer; with none it is written to path,
  // returning its size in bytes or -1.
  if (length > 0) return sentence_ops::AllText(model_->store, side, buffer, length);
  const std::string text = sentence_ops::AllText(model_->store, side);
  if (!WriteFileAtomically(path, text_forms::EncodeTextFile(text))) return -1;
  return static_cast<int>(text.size());
}

void NEdit::SetQuoteStrip(bool on, const std::string& characters) {
  quoteStrip_ = on;
  // An empty set means the default quotes; at most 31 characters are kept.
  quotes_ = characters.empty() ? std::string(sentence_ops::kDefaultQuotes)
                               : characters.substr(0, 31);
}

void NEdit::SetEditColors(uint32_t startBackground, uint32_t continuationBackground,
                          uint32_t plainPhraseText, uint32_t tagPhraseText) {
  edit_colors::SetEditColors(&palette_, startBackground, continuationBackground,
                             plainPhraseText, tagPhraseText);
  viewport()->update();
}

QColor NEdit::PaletteColor(int index) const {
  // The index is masked to 0..15, so any int picks one of the 16 entries.
  const uint32_t c = palette_[static_cast<size_t>(index & 0xF)];
  return QColor(edit_colors::Red(c), edit_colors::Green(c), edit_colors::Blue(c));
}

// Keys.

void NEdit::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool control = modifiers & Qt::ControlModifier;
  TextStore& store = model_->store;
  const TextPosition caret = CaretPosition();
  const uint32_t cell = (caret.column + 1u) / 2u;
  const uint16_t kind = layout_->selection().kind;
  const bool marks = layout_->HasHighlights();
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      // While highlights are shown, the first press only clears them and the selection.
      if (marks) {
        layout_->ClearHighlights();
        layout_->ClearSelection();
      } else if (kind == 4) {
        // Whole sentences chosen in the number column are not deleted by a key.
      } else if (kind != 0) {
        DeleteSelection(true);
      } else if (key == Qt::Key_Backspace) {
        // Deletes the cell before the caret and steps back onto it. For example, caret before cell
        // 4 deletes cell 3 and sets column 6; from cell 2 it sets column 1. At a side's start it
        // joins the sentence to the previous one.
        if (cell > 1) {
          if (store.DeleteCell(caret.sentence, cell - 1, caret.side) < 0) {
            Beep();
          } else {
            layout_->SetCaret(caret.sentence,
                              static_cast<uint16_t>(cell == 2 ? 1 : 2 * (cell - 1)),
                              caret.side);
            AfterEdit(caret.sentence, false);
          }
        } else {
          // Single-cell deletes bypass AfterChange and leave the sentence in the edit cache, so
          // the typing can still be undone.
          JoinWithPrevious(caret.sentence, caret.side);
        }
      } else {
        // Deletes the cell under the caret, which stays where it is. At a side's end the next
        // sentence is joined to this one, and the caret column the join moved is restored.
        if (cell <= static_cast<uint32_t>(SideLength(caret.sentence, caret.side))) {
          if (store.DeleteCell(caret.sentence, cell, caret.side) < 0) {
            Beep();
          } else {
            AfterEdit(caret.sentence, false);
          }
        } else if (caret.sentence < store.GetSentenceCount()) {
          const uint16_t column = caret.column;
          if (JoinWithPrevious(caret.sentence + 1, caret.side) == 0)
            layout_->SetCaret(caret.sentence, column, caret.side);
        }
      }
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Only bilingual stores with this style switch sides; the caret goes to the start of the
      // other side.
      if ((style_ & kEditTabSwitchesSides) && store.bilingual()) {
        SetCaretKeepingSelection(caret.sentence, 1, static_cast<uint16_t>(1 - caret.side),
                                 shift);
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A whole-sentence range (but not a number-column one) is deleted and not split.
      if ((kind & kRangeWholeSentences) && kind != 4) {
        DeleteSelection(true);
        break;
      }
      if (marks) {
        layout_->ClearHighlights();
        layout_->ClearSelection();
        break;
      }
      if (kind != 0 && kind != 4) DeleteSelection(true);
      // A caret out of sight is only brought into view: the sentence is
      // split where the user can see it.
      if (!IsCaretInView()) {
        EnsureCaretVisible();
        break;
      }
      SplitSentence();
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      layout_->ScrollPage(key == Qt::Key_PageDown ? 1 : -1);
      UpdateScrollBar();
      break;
    case Qt::Key_Home:
      // Ctrl+Home shows sentence 1 from its first line and puts the caret there; Home goes to the
      // start of the caret's side.
      if (control) {
        layout_->LayoutFrom(1, 1);
        SetCaretKeepingSelection(1, 1, caret.side, shift);
      } else {
        SetCaretKeepingSelection(caret.sentence, 1, caret.side, shift);
      }
      break;
    case Qt::Key_End: {
      // End goes to the end of the side. Ctrl+End also lays out so the last sentence ends the
      // view.
      const uint32_t sentence = control ? store.GetSentenceCount() : caret.sentence;
      if (control) layout_->LayoutEndingAt(sentence, 0x7FFF);
      SetCaretKeepingSelection(
          sentence, static_cast<uint16_t>(2 * SideLength(sentence, caret.side) + 1),
          caret.side, shift);
      break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (marks) {
        layout_->ClearHighlights();
        layout_->ClearSelection();
      } else {
        MoveCaret(key == Qt::Key_Left ? 4 : 8, shift, control);
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Ctrl+Up and Ctrl+Down scroll one row without moving the caret.
      if (control) {
        layout_->ScrollRows(key == Qt::Key_Up ? -1 : 1);
        UpdateScrollBar();
      } else if (marks) {
        layout_->ClearHighlights();
        layout_->ClearSelection();
      } else {
        MoveCaret(key == Qt::Key_Up ? 1 : 2, shift, control);
      }
      break;
    default:
      // A key not handled here returns without a repaint.
      return;
  }
  viewport()->update();
}

namespace {

// The status text that tells of the correspondence marks no longer holds
// once a key or a click has taken them away.
class MarksStatus {
 public:
  // |edit|'s layout is asked each time: an edit may make it anew.
  explicit MarksStatus(const NEdit& edit)
      : edit_(edit), had_(edit.layout().HasHighlights()) {}
  // Built at the start of an event as a const local, so this runs on every way out. It clears the
  // status text when the event took the highlights away.
  ~MarksStatus() {
    if (had_ && !edit_.layout().HasHighlights()) SetStatusText(QString());
  }
  MarksStatus(const MarksStatus&) = delete;
  MarksStatus& operator=(const MarksStatus&) = delete;

 private:
  const NEdit& edit_;
  bool had_;
};

}  // namespace

void NEdit::keyPressEvent(QKeyEvent* event) {
  const MarksStatus marks(*this);
  const int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Ctrl+Z is checked first, before the editing keys and the typed text.
  if (key == Qt::Key_Z && (modifiers & Qt::ControlModifier)) {
    Undo();
    return;
  }
  static const int kEditKeys[] = {Qt::Key_Backspace, Qt::Key_Delete,   Qt::Key_Tab,
                                  Qt::Key_Backtab,   Qt::Key_Return,   Qt::Key_Enter,
                                  Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Home,
                                  Qt::Key_End,       Qt::Key_Left,     Qt::Key_Right,
                                  Qt::Key_Up,        Qt::Key_Down};
  // After each key the input method is told where the caret went.
  if (std::find(std::begin(kEditKeys), std::end(kEditKeys), key) != std::end(kEditKeys)) {
    OnKeyDown(key, modifiers);
    TellInputMethod();
    return;
  }
  const QString text = event->text();
  // Printable text without Ctrl or Alt is typed; a first character below 0x20 is left out.
  if (!text.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
      text.at(0).unicode() >= 0x20) {
    InsertTypedText(text);
    TellInputMethod();
    return;
  }
  // Ctrl+Space carries Ctrl and so passes the branch above; it inserts a plain blank.
  if (!text.isEmpty() && text == QStringLiteral(" ") &&
      (modifiers & Qt::ControlModifier)) {
    InsertCharacter(kBlankCell, true);
    TellInputMethod();
    return;
  }
  // Any other key goes to the scroll area.
  QAbstractScrollArea::keyPressEvent(event);
}

// Input methods.  What the input method has finished goes into the document
// as typed text (one edit of the sentence, within its limits); what it is
// still composing is only drawn at the caret, underlined.

namespace {

// Grid columns of a composed text: one for an ASCII character, two for any
// other, as the cells it will become take.
int TextColumns(const QString& text) {
  // Low surrogates are skipped, so a pair counts once. For example, "a가" takes 1 + 2 = 3 columns.
  int columns = 0;
  for (QChar c : text) {
    if (c.isLowSurrogate()) continue;
    columns += c.unicode() < 0x80 ? 1 : 2;
  }
  return columns;
}

}  // namespace

// Joins the Unicode text of the side's cells, and so converts cell positions into UTF-16 offsets
// for the input method. For example, cells a, 가 and b with cells 2 give "a가" (2 units) and whole
// "a가b". A failed read gives empty strings.
QString NEdit::SideTextBefore(uint32_t sentence, uint16_t side, uint32_t cells,
                              QString* whole) {
  CellString line;
  QString before;
  if (whole) whole->clear();
  if (model_->store.GetSentenceCells(sentence, &line, side) < 0) return before;
  for (uint32_t p = 1; p <= line.Length(); ++p) {
    const QString one = CellText(line.CellAt(p));
    if (p <= cells) before += one;
    if (whole) *whole += one;
  }
  return before;
}

void NEdit::inputMethodEvent(QInputMethodEvent* event) {
  // The order matters: the replacement is measured around the caret before the commit moves it,
  // and the preedit is stored last.
  if (event->replacementLength() > 0) ReplaceAroundCaret(event);
  if (!event->commitString().isEmpty()) InsertTypedText(event->commitString());
  preedit_ = event->preeditString();
  // The preedit cursor defaults to the preedit's end; a Cursor attribute overrides it, clamped to
  // the text.
  preeditCursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor)
      preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
  }
  event->accept();
  viewport()->update();
  TellInputMethod();
}

// The input method takes back text it committed before (a syllable it
// converts again): the stretch around the caret it names, in UTF-16 units of
// the surrounding text, is deleted when it falls on whole cells of the
// caret's sentence side.
void NEdit::ReplaceAroundCaret(const QInputMethodEvent* event) {
  const TextPosition caret = CaretPosition();
  const uint32_t caretCell = (caret.column + 1u) / 2u;
  CellString line;
  if (model_->store.GetSentenceCells(caret.sentence, &line, caret.side) < 0) return;
  // The input method's numbers may be anything: the stretch is reckoned in
  // 64 bits and must lie within the side's text.
  QString whole;
  const int64_t before =
      SideTextBefore(caret.sentence, caret.side, caretCell - 1, &whole).size();
  const int64_t from = before + event->replacementStart();
  const int64_t to = from + event->replacementLength();
  // A stretch outside the side's text is ignored.
  if (from < 0 || to > static_cast<int64_t>(whole.size())) return;
  uint32_t first = 0;
  uint32_t last = 0;
  int64_t offset = 0;
  // first is the cell whose text starts at from, and last is the cell whose text ends at to. A
  // stretch that splits a cell leaves first 0 or last 0, and nothing is deleted.
  for (uint32_t p = 1; p <= line.Length(); ++p) {
    if (offset == from) first = p;
    offset += CellText(line.CellAt(p)).size();
    if (offset == to && first != 0) last = p;
  }
  if (first == 0 || last < first) return;
  if (model_->store.DeleteCells(caret.sentence, first, last - first + 1, caret.side) <
      0) {
    Beep();
    return;
  }
  // For example, with "a가b" and the caret before cell 3, start -1 and length 1 give 1..2. That is
  // cell 2 alone, which is deleted, and the caret then stands where it was.
  layout_->SetCaret(caret.sentence, static_cast<uint16_t>(first <= 1 ? 1 : 2 * first),
                    caret.side);
  anchor_ = CaretPosition();
  AfterEdit(caret.sentence, false);
}

QRect NEdit::InputCaretRect() {
  QRect caret = CaretRect();
  if (caret.isEmpty()) return caret;
  // The composition is drawn at the caret, so the input method's caret moves right by the grid
  // columns before the preedit cursor. The rectangle is in widget coordinates, as the input method
  // query expects.
  caret.translate(TextColumns(preedit_.left(preeditCursor_)) * charWidth_, 0);
  return caret.translated(viewport()->pos());
}

void NEdit::TellInputMethod() {
  if (!hasFocus()) return;
  const QRect caret = InputCaretRect();
  // paintEvent calls this on every paint, so an unchanged rectangle is not sent again.
  if (caret == imeCaret_) return;
  imeCaret_ = caret;
  QGuiApplication::inputMethod()->update(Qt::ImQueryInput | Qt::ImFont);
}

QVariant NEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The glyph cache and the layout's break queries are not const, hence the cast.
  auto* self = const_cast<NEdit*>(this);
  const TextPosition caret = CaretPosition();
  const uint32_t cell = (caret.column + 1u) / 2u;
  switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
      return self->InputCaretRect();
    case Qt::ImFont:
      return font_;
    case Qt::ImEnabled:
      return true;
    // The surrounding text is the whole side of the caret's sentence, and the positions are UTF-16
    // offsets into it. The anchor is reported at the caret.
    case Qt::ImSurroundingText: {
      QString whole;
      self->SideTextBefore(caret.sentence, caret.side, 0, &whole);
      return whole;
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
      return static_cast<int>(
          self->SideTextBefore(caret.sentence, caret.side, cell - 1, nullptr).size());
    case Qt::ImCurrentSelection: {
      const BlockRange& range = layout_->selection();
      // Only a cell range reports a selection, converted from CP949 to UTF-8.
      if (range.kind != 1 && range.kind != 2) return QString();
      std::string utf8;
      text_encoding::Cp949ToUtf8(GetSelectedText(range.firstSide), &utf8);
      return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// Mouse.

bool NEdit::PointToCell(const QPoint& point, TextPosition* position, bool* numberColumn) {
  if (numberColumn) *numberColumn = false;
  const int rows = layout_->rows();
  if (rows < 1) return false;
  // Row from y. For example, margin 3, row height 16 and y 40 give 37 / 16 + 1 = 3. The row is
  // clamped to the rows shown.
  int row = (point.y() - kMargin) / lineHeight_ + 1;
  row = std::clamp(row, 1, rows);
  // Clamped to the last line shown.
  while (row > 1 && layout_->GetRowSentence(row) == 0) --row;
  const int64_t sentence = layout_->GetRowSentence(row);
  if (sentence <= 0) return false;
  const int x = point.x();
  const int mark = static_cast<int>(layout_->markWidth());
  // In the number column the sentence and side 4 are filled in, and the result is false with
  // numberColumn set.
  if (x < mark) {
    if (numberColumn) *numberColumn = true;
    position->sentence = static_cast<uint32_t>(sentence);
    position->column = 0;
    position->side = 4;
    return false;
  }
  uint16_t side = 0;
  // Side 1 starts at the second column's left edge, margin included.
  if ((layout_->flags() & kLayoutTwoColumns) && x >= SideLeft(1) - kMargin) side = 1;
  const int line = std::max(layout_->GetRowLine(row), 1);
  SentenceRows(*layout_, static_cast<uint32_t>(sentence));
  int s = 0;
  int t = 0;
  layout_->GetBreak(line, &s, &t);
  int start = side == 0 ? s : t;
  CellString cells;
  model_->store.GetSentenceCells(static_cast<uint32_t>(sentence), &cells, side);
  uint32_t end = cells.Length();
  // When this side has no line at the row, the point falls at the side's end.
  if (start == kNoLine) {
    start = static_cast<int>(cells.Length()) + 1;
  } else {
    layout_->GetBreak(line + 1, &s, &t);
    const int next = side == 0 ? s : t;
    if (line < layout_->breakCount() && next != kNoLine)
      end = static_cast<uint32_t>(next) - 1;
  }
  // Rounds to the nearest grid column: cells of 8 pixels, 13 pixels into the side give (13 + 4) /
  // 8 = 2.
  const int column = std::max(0, (x - SideLeft(side) + charWidth_ / 2) / charWidth_);
  const uint32_t k = CellAtColumn(cells, static_cast<uint32_t>(start), end, column);
  position->sentence = static_cast<uint32_t>(sentence);
  position->side = side;
  position->column =
      static_cast<uint16_t>(k > cells.Length() ? 2 * cells.Length() + 1 : 2 * k);
  return true;
}

uint32_t NEdit::LockColumnSentence(const QPoint& point) const {
  // 0 unless the style has a lock column and x lies in the gutter between the number column and
  // the text; otherwise it is the sentence of the row at y.
  if (!(style_ & kEditLockColumn)) return 0;
  const int left = static_cast<int>(layout_->markWidth());
  if (point.x() < left || point.x() >= left + static_cast<int>(layout_->gutterWidth()))
    return 0;
  const int rows = layout_->rows();
  if (rows < 1) return 0;
  int row = std::clamp((point.y() - kMargin) / lineHeight_ + 1, 1, rows);
  while (row > 1 && layout_->GetRowSentence(row) == 0) --row;
  return static_cast<uint32_t>(std::max<int64_t>(layout_->GetRowSentence(row), 0));
}

void NEdit::ToggleLock(uint32_t sentence, int32_t unused) {
  (void)unused;
  const int flags = model_->store.GetSentenceFlags(sentence);
  if (flags < 0) {
    Beep();
    return;
  }
  // Bit 1 of the sentence flags is the lock, and negative flags mean there is no such sentence.
  model_->store.SetSentenceFlags(sentence, static_cast<uint16_t>(flags ^ 1));
  // The lock is kept in the saved document.
  emit modified();
  viewport()->update();
}

void NEdit::SetSentenceLocks(uint32_t first, uint32_t last, bool locked) {
  bool changed = false;
  // The condition n >= 1 skips first 0. Only sentences whose bit changes are written, and modified
  // is emitted once, only if one did.
  for (uint32_t n = first; n >= 1 && n <= last; ++n) {
    const int flags = model_->store.GetSentenceFlags(n);
    if (flags < 0) continue;
    const auto value = static_cast<uint16_t>(locked ? (flags | 1) : (flags & ~1));
    if (value == flags) continue;
    model_->store.SetSentenceFlags(n, value);
    changed = true;
  }
  if (!changed) return;
  emit modified();
  viewport()->update();
}

bool NEdit::SentenceLocked(uint32_t sentence) const {
  const int flags = model_->store.GetSentenceFlags(sentence);
  // Negative flags (a failed read) count as unlocked.
  return flags > 0 && (flags & 1) != 0;
}

bool NEdit::SentencesLocked(uint32_t first, uint32_t last) const {
  if (first == 0 || first > last) return false;
  // true only when every sentence of first..last is locked. 0 or a reversed range gives false.
  return model_->store.CountLockedSentences(first, last) == last - first + 1;
}

void NEdit::mousePressEvent(QMouseEvent* event) {
  // dragKind_ records what the press began: 1 is the lock column, 5 is text and 2 is the number
  // column.
  if (event->button() != Qt::LeftButton) return;
  const MarksStatus marks(*this);
  // A composition in progress is finished where it stands before the caret
  // moves away from it.
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  setFocus(Qt::MouseFocusReason);
  // A press in the lock column only arms the toggle; it happens on release, if the pointer is
  // still over the same sentence.
  if (const uint32_t locked = LockColumnSentence(event->position().toPoint())) {
    dragKind_ = 1;
    lockSentence_ = locked;
    lockArmed_ = true;
    viewport()->update();
    return;
  }
  TextPosition position;
  bool number = false;
  if (PointToCell(event->position().toPoint(), &position, &number)) {
    dragKind_ = 5;
    SetCaretKeepingSelection(position.sentence, position.column, position.side,
                             event->modifiers() & Qt::ShiftModifier);
  } else if (number) {
    dragKind_ = 2;
    dragFirstSentence_ = position.sentence;
    // A press in the number column selects its sentence whole (kind 4), and a drag extends it from
    // dragFirstSentence_.
    layout_->SetSelection({position.sentence, 0, 4}, {position.sentence, 0, 4}, 4);
    viewport()->update();
  }
}

void NEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || dragKind_ == 0) {
    // The pointer's shape tells the columns apart: a padlock over the lock
    // column, a sentence arrow over the numbers, the I-beam over the text.
    const QPoint point = event->position().toPoint();
    const int mark = static_cast<int>(layout_->markWidth());
    PointerArea area = PointerArea::kText;
    if (LockColumnSentence(point) != 0) {
      area = PointerArea::kLockColumn;
    } else if (point.x() < mark) {
      area = PointerArea::kNumbers;
    }
    // The cursor is set only when the area changes.
    if (area != pointerArea_) {
      pointerArea_ = area;
      viewport()->setCursor(area == PointerArea::kLockColumn ? LockCursor()
                            : area == PointerArea::kNumbers  ? SentenceCursor()
                                                             : QCursor(Qt::IBeamCursor));
    }
    return;
  }
  dragPoint_ = event->position().toPoint();
  if (dragKind_ == 1) {
    // The armed state follows whether the pointer is still on the pressed sentence, and a change
    // repaints the padlock.
    const bool armed = LockColumnSentence(dragPoint_) == lockSentence_;
    if (armed != lockArmed_) viewport()->update();
    lockArmed_ = armed;
    return;
  }
  const int y = dragPoint_.y();
  // Above or below the viewport the timer scrolls toward the pointer; back inside it stops.
  autoScrollDirection_ = y < 0 ? -1 : y > viewport()->height() ? 1 : 0;
  if (autoScrollDirection_ == 0) {
    autoScroll_->stop();
  } else if (!autoScroll_->isActive()) {
    autoScroll_->start();
  }
  ExtendDragTo(dragPoint_);
}

void NEdit::ExtendDragTo(const QPoint& point) {
  TextPosition position;
  bool number = false;
  const bool inText = PointToCell(point, &position, &number);
  if (dragKind_ == 2) {
    layout_->SetSelection({dragFirstSentence_, 0, 4}, {position.sentence, 0, 4}, 4);
  } else if (inText && position.side == anchor_.side) {
    layout_->SetCaret(position.sentence, position.column, position.side);
    layout_->SetSelection(anchor_, position, 0);
  }
  viewport()->update();
}

void NEdit::OnTimer() {
  if (dragKind_ == 0 || autoScrollDirection_ == 0) {
    StopAutoScroll();
    return;
  }
  // Each tick scrolls one row and extends the selection to the last pointer position, so a still
  // pointer outside the window keeps the selection growing.
  if (layout_->ScrollRows(autoScrollDirection_) > 0) UpdateScrollBar();
  ExtendDragTo(dragPoint_);
}

bool NEdit::AutoScrolling() const { return autoScroll_->isActive(); }

void NEdit::StopAutoScroll() {
  autoScroll_->stop();
  autoScrollDirection_ = 0;
}

void NEdit::mouseReleaseEvent(QMouseEvent* event) {
  (void)event;
  StopAutoScroll();
  // The toggle is decided before dragKind_ and lockArmed_ are reset.
  const bool toggle = dragKind_ == 1 && lockArmed_;
  dragKind_ = 0;
  lockArmed_ = false;
  if (toggle) ToggleLock(lockSentence_, -1);
  viewport()->update();
  TellInputMethod();
}

void NEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  TextPosition position;
  bool number = false;
  // A double click off the text acts as a single press.
  if (!PointToCell(event->position().toPoint(), &position, &number)) {
    mousePressEvent(event);
    return;
  }
  // The marked phrase around the point, else the word.
  layout_->SetCaret(position.sentence, position.column, position.side);
  layout_->ClearSelection();
  CellString cells;
  model_->store.GetSentenceCells(position.sentence, &cells, position.side);
  uint32_t first = (position.column + 1u) / 2u;
  uint32_t last = first;
  const phrase_marks::PhraseAt phrase =
      position.side == 0
          ? phrase_marks::FindPhraseAt(model_->store, position.sentence, first)
          : phrase_marks::PhraseAt{};
  // On side 0 a marked phrase is selected from its first cell through its last; otherwise the word
  // around the point is selected.
  if (phrase.layer != 0) {
    first = phrase.first;
    last = phrase.last + 1;
  } else {
    auto word = [&](uint32_t p) {
      const Cell c = cells.CellAt(p);
      return p >= 1 && p <= cells.Length() && c != kBlankCell && c != 0;
    };
    while (word(first - 1)) --first;
    while (word(last)) ++last;
  }
  if (last > first) {
    anchor_ = {position.sentence, static_cast<uint16_t>(2 * first), position.side};
    const TextPosition end{position.sentence, static_cast<uint16_t>(2 * last),
                           position.side};
    layout_->SetCaret(end.sentence, end.column, end.side);
    layout_->SetSelection(anchor_, end, 0);
  }
  viewport()->update();
}

// Scrolling and painting.

void NEdit::UpdateScrollBar() {
  // The bar counts sentences. Its value is the top row's sentence and its page step the rows
  // shown; the flag keeps the valueChanged handler from laying out again.
  updatingScrollBar_ = true;
  const int count =
      static_cast<int>(std::max<uint32_t>(model_->store.GetSentenceCount(), 1));
  verticalScrollBar()->setRange(1, count);
  verticalScrollBar()->setPageStep(std::max(layout_->rows(), 1));
  const int64_t top = layout_->GetRowSentence(1);
  verticalScrollBar()->setValue(top > 0 ? static_cast<int>(top) : 1);
  updatingScrollBar_ = false;
}

// The valueChanged handler has already laid out from the new top, so only a repaint and the input
// method's caret are left.
void NEdit::scrollContentsBy(int, int) {
  viewport()->update();
  TellInputMethod();
}

bool NEdit::IsCaretInView() {
  const TextPosition caret = CaretPosition();
  const uint32_t cell = (caret.column + 1u) / 2u;
  const int line = LineOfCell(caret.sentence, cell, caret.side, nullptr, nullptr);
  const int rows = layout_->rows();
  for (int r = 1; r <= rows; ++r) {
    // Without wrapping, any row of the caret's sentence shows it; with wrapping, the row must show
    // the caret's line.
    if (layout_->GetRowSentence(r) == caret.sentence &&
        ((layout_->flags() & kLayoutWrap) == 0 || layout_->GetRowLine(r) == line)) {
      return true;
    }
  }
  return false;
}

void NEdit::EnsureCaretVisible() {
  if (IsCaretInView()) return;
  const TextPosition caret = CaretPosition();
  const uint32_t cell = (caret.column + 1u) / 2u;
  const int line = LineOfCell(caret.sentence, cell, caret.side, nullptr, nullptr);
  const int64_t top = layout_->GetRowSentence(1);
  // A caret above the top (or a view with nothing laid out) puts its line at the top; otherwise
  // its line goes at the bottom, which is the smallest scroll.
  const bool above = top <= 0 || caret.sentence < top ||
                     (caret.sentence == top && line < layout_->GetRowLine(1));
  if (above) {
    layout_->LayoutFrom(caret.sentence, line);
  } else {
    layout_->LayoutEndingAt(caret.sentence, line);
  }
  UpdateScrollBar();
}

// Locks nest; a load locks once and unlocks once.
void NEdit::LockRedraw() { ++redrawLock_; }

void NEdit::UnlockRedraw() {
  if (redrawLock_ > 0) --redrawLock_;
  // The redraw happens when the last lock is released.
  if (redrawLock_ == 0) Redraw();
}

void NEdit::Redraw() {
  // Keeps the one-sentence rule, then lays out again from the current top sentence and line at the
  // viewport's size, so the view does not jump.
  if (model_->store.GetSentenceCount() == 0) {
    CellString empty(0, model_->store.cellFlags());
    model_->store.InsertSentence(0, empty, 0, nullptr, 0, 0, 0);
  }
  layout_->ResizeScreenLayout(static_cast<uint32_t>(std::max(viewport()->width(), 1)),
                              static_cast<uint32_t>(std::max(viewport()->height(), 1)));
  const int64_t top = layout_->GetRowSentence(1);
  const int line = std::max(layout_->GetRowLine(1), 1);
  layout_->LayoutFrom(top > 0 ? static_cast<uint32_t>(top) : 1, line);
  UpdateScrollBar();
  viewport()->update();
}

namespace {

// Whether |font| draws Latin letters in widths of their own.
bool ProportionalLatin(const QFont& font) {
  const QFontMetrics metrics(font);
  const int wide = metrics.horizontalAdvance(QLatin1Char('M'));
  // A face is fixed-pitch here when 'i' and '.' are as wide as 'M'.
  return metrics.horizontalAdvance(QLatin1Char('i')) != wide ||
         metrics.horizontalAdvance(QLatin1Char('.')) != wide;
}

// The face of the single-byte cells when |chosen| draws Latin letters in
// widths of their own: a fixed-pitch face sized so that two of its cells
// take the width of one of |chosen|'s Hangul syllables, which fill the
// double-byte cells.
QFont FixedCellFont(const QFont& chosen) {
  QFont cells = chosen;
  cells.setFamilies({QStringLiteral("DejaVu Sans Mono"),
                     QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono"),
                     QStringLiteral("NanumGothicCoding"), QStringLiteral("Monospace")});
  cells.setStyleHint(QFont::TypeWriter);
  const int size = QFontInfo(chosen).pixelSize();
  const int syllable = QFontMetrics(chosen).horizontalAdvance(QChar(0xAC00));  // 가
  cells.setPixelSize(std::max(size, 1));
  const int cell = QFontMetrics(cells).horizontalAdvance(QLatin1Char('M'));
  // The face only shrinks, never grows, and not below 6 pixels. For example, size 16, a syllable
  // of 16 and an 'M' of 10 give 16 * 16 / 20 = 12.
  if (syllable > 0 && cell > 0 && 2 * cell > syllable) {
    cells.setPixelSize(std::max(size * syllable / (2 * cell), 6));
  }
  return cells;
}

}  // namespace

void NEdit::SetEditFont(const QFont& font) {
  font_ = font;
  font_.setWeight(QFont::Normal);
  font_.setItalic(false);
  font_.setUnderline(false);
  // The window lays text out in cells of one width (two for a double-byte
  // character): a proportional face would spread its narrow letters over
  // wide cells.  Its single-byte cells are then drawn in a fixed-pitch face,
  // and its Hangul, which fills two cells, in the face chosen.
  cellFont_ = ProportionalLatin(font_) ? FixedCellFont(font_) : font_;
  const QFontMetrics cells(cellFont_);
  const QFontMetrics wide(font_);
  // The cell width comes from the single-byte face, and the row takes the taller ascent and
  // descent of the two faces plus 1 pixel, so both fit.
  charWidth_ = std::max(cells.horizontalAdvance(QLatin1Char('M')), 1);
  ascent_ = std::max(cells.ascent(), wide.ascent());
  lineHeight_ = std::max(ascent_ + std::max(cells.descent(), wide.descent()) + 1, 1);
  glyphs_.clear();
  layout_->SetCellMetrics(static_cast<int16_t>(charWidth_),
                          static_cast<uint32_t>(lineHeight_), -1);
  Redraw();
}

void NEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // During a load the resize waits; UnlockRedraw redraws anyway.
  if (redrawLock_ == 0) Redraw();
}

void NEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Cleared so that TellInputMethod sends the caret even if it has not moved since focus left.
  imeCaret_ = QRect();
  viewport()->update();
  TellInputMethod();
}

void NEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // The input method finishes or drops its composition as the focus leaves.
  preedit_.clear();
  preeditCursor_ = 0;
  viewport()->update();
}

// Decodes a cell's CP949 bytes, high byte then the low byte when it is non-zero, and caches the
// result per cell. For example, 0x4100 gives "A". Bytes that do not decode become U+FFFD.
QString NEdit::CellText(Cell cell) {
  auto found = glyphs_.constFind(cell);
  if (found != glyphs_.constEnd()) return *found;
  std::string bytes;
  bytes.push_back(static_cast<char>(cell >> 8));
  if (cell & 0xFF) bytes.push_back(static_cast<char>(cell & 0xFF));
  std::string utf8;
  QString text;
  if (text_encoding::Cp949ToUtf8(bytes, &utf8).ok) {
    text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  } else {
    text = QString(QChar(0xFFFD));
  }
  glyphs_.insert(cell, text);
  return text;
}

QRect NEdit::CaretRect() {
  const TextPosition caret = CaretPosition();
  // The number column's side 4 has no caret, and a line that is not on screen gives an empty
  // rectangle.
  if (caret.side > 1) return {};
  const uint32_t cell = (caret.column + 1u) / 2u;
  uint32_t first = 1;
  const int line = LineOfCell(caret.sentence, cell, caret.side, &first, nullptr);
  for (int r = 1; r <= layout_->rows(); ++r) {
    if (layout_->GetRowSentence(r) != caret.sentence) continue;
    if ((layout_->flags() & kLayoutWrap) && layout_->GetRowLine(r) != line) continue;
    CellString cells;
    model_->store.GetSentenceCells(caret.sentence, &cells, caret.side);
    // The x is the side's left edge plus the grid columns from the line's first cell to the caret;
    // the caret is 2 pixels wide.
    const int x = SideLeft(caret.side) + CellColumns(cells, first, cell) * charWidth_;
    return QRect(x, kMargin + (r - 1) * lineHeight_, 2, lineHeight_);
  }
  return {};
}

void NEdit::PaintSide(QPainter& painter, int row, uint32_t sentence, uint16_t side, int y,
                      bool selected) {
  const int first =
      side == 0 ? layout_->GetRowSourceCell(row) : layout_->GetRowTranslationCell(row);
  // kNoLine means this side has no line on the row, as when one side wraps into more lines than
  // the other.
  if (first == kNoLine || first < 0) return;
  CellString cells;
  if (model_->store.GetSentenceCells(sentence, &cells, side) < 0) return;
  // The line ends before the next row's first cell of the same sentence.
  uint32_t end = cells.Length();
  if (layout_->GetRowSentence(row + 1) == sentence) {
    const int next = side == 0 ? layout_->GetRowSourceCell(row + 1)
                               : layout_->GetRowTranslationCell(row + 1);
    if (next != kNoLine && next > first) end = static_cast<uint32_t>(next) - 1;
  }
  int x = SideLeft(side);
  for (uint32_t p = static_cast<uint32_t>(first); p <= end; ++p) {
    const Cell cell = cells.CellAt(p);
    // A cell with a non-zero low byte takes two columns.
    const int w = (cell & 0xFF) ? 2 * charWidth_ : charWidth_;
    uint16_t attribute =
        layout_->CellDrawFlags(cells.GetAttributeAt(p), sentence, p, side);
    if (selected) attribute |= kDrawSelected;
    const edit_colors::ColorPair colors = edit_colors::CellColors(attribute);
    // Only a background that differs from the window's is filled, since paintEvent has already
    // filled the window.
    if (colors.background != edit_colors::kWindow)
      painter.fillRect(QRect(x, y, w, lineHeight_), PaletteColor(colors.background));
    painter.setPen(PaletteColor(colors.text));
    if (cell != kBlankCell) {
      // Double-byte cells use the chosen face and single-byte cells the cell face; the font is set
      // only when it changes.
      const QFont& face = (cell & 0xFF) ? font_ : cellFont_;
      if (painter.font() != face) painter.setFont(face);
      painter.drawText(x, y + ascent_, CellText(cell));
    }
    x += w;
  }
}

// A padlock in the lock column: a filled body with a shackle arc above it.
void NEdit::PaintLock(QPainter& painter, int y, bool highlighted) {
  const int left = static_cast<int>(layout_->markWidth());
  const int width = static_cast<int>(layout_->gutterWidth());
  const QColor colour =
      highlighted ? palette().color(QPalette::Highlight) : QColor(Qt::black);
  // The body fills the lower half of the row inside the gutter, and the arc rises half its size
  // above the body's top.
  const int bodyWidth = std::max(width - 4, 4);
  const int bodyHeight = std::max(lineHeight_ / 2, 3);
  const QRect body(left + (width - bodyWidth) / 2, y + lineHeight_ - bodyHeight - 1,
                   bodyWidth, bodyHeight);
  painter.fillRect(body, colour);
  painter.setPen(QPen(colour, 1));
  const int arc = std::max(bodyWidth - 2, 2);
  painter.drawArc(QRect(body.left() + 1, body.top() - arc / 2 - 1, arc, arc), 0,
                  180 * 16);
}

void NEdit::paintEvent(QPaintEvent* event) {
  (void)event;
  // A locked redraw draws nothing while a load changes the store.
  if (redrawLock_ > 0) return;
  QPainter painter(viewport());
  painter.setFont(cellFont_);
  const int mark = static_cast<int>(layout_->markWidth());
  const int height = viewport()->height();
  painter.fillRect(viewport()->rect(), PaletteColor(edit_colors::kWindow));
  if (mark > 0) painter.fillRect(0, 0, mark, height, PaletteColor(edit_colors::kSilver));
  if (layout_->flags() & kLayoutTwoColumns) {
    painter.setPen(PaletteColor(11));
    const int x = SideLeft(1) - kMargin - 1;
    painter.drawLine(x, 0, x, height);
  }
  const BlockRange& selection = layout_->selection();
  const uint16_t kind = selection.kind & static_cast<uint16_t>(~kSelectionHighlights);
  const auto storeKind = static_cast<uint16_t>(style_ & kStoreKindMask);
  for (int r = 1; r <= layout_->rows(); ++r) {
    const int64_t sentence = layout_->GetRowSentence(r);
    if (sentence <= 0) continue;
    const uint32_t n = static_cast<uint32_t>(sentence);
    const int y = kMargin + (r - 1) * lineHeight_;
    const bool wholeSelected = (kind == 4 || (kind & kRangeWholeSentences)) &&
                               n >= selection.firstSentence &&
                               n <= selection.lastSentence;
    // The number is drawn only on a sentence's first row, padded to four digits.
    if (mark > 0 && layout_->GetRowLine(r) <= 1) {
      const edit_colors::ColorPair colors = edit_colors::NumberColors(
          storeKind, wholeSelected && kind == 4, n == sentenceMark_,
          model_->store.GetSentenceWordList(n) > 0);
      painter.fillRect(QRect(0, y, mark, lineHeight_), PaletteColor(colors.background));
      painter.setPen(PaletteColor(colors.text));
      painter.setFont(cellFont_);
      painter.drawText(kMargin, y + ascent_, QString::asprintf("%4u", n));
    }
    if ((style_ & kEditLockColumn) && layout_->GetRowLine(r) <= 1 && SentenceLocked(n))
      PaintLock(painter, y, wholeSelected || (lockArmed_ && n == lockSentence_));
    for (uint16_t side = 0; side < (model_->store.bilingual() ? 2 : 1); ++side) {
      const bool sideSelected =
          wholeSelected && kind != 4 &&
          (kind == 19 || (kind == 17 && side == 0) || (kind == 18 && side == 1));
      if (sideSelected) {
        const int left = SideLeft(side) - kMargin;
        const int width = static_cast<int>(side == 0 ? layout_->columnWidth()
                                                     : layout_->secondColumnWidth());
        painter.fillRect(left, y, width, lineHeight_,
                         PaletteColor(edit_colors::kHighlight));
      }
      PaintSide(painter, r, n, side, y, sideSelected);
    }
  }
  if (hasFocus()) {
    QRect caret = CaretRect();
    // With a composition, it is drawn at the caret and the caret moves to the preedit cursor
    // within it.
    if (!caret.isEmpty() && !preedit_.isEmpty()) {
      PaintComposition(painter, caret);
      caret.translate(TextColumns(preedit_.left(preeditCursor_)) * charWidth_, 0);
    }
    if (!caret.isEmpty()) painter.fillRect(caret, PaletteColor(edit_colors::kWindowText));
    // The caret may have moved without a key or a click (a translation run,
    // a command): the input method follows it.
    TellInputMethod();
  }
}

// The composition at the caret, on the grid like the cells it will become,
// over the text after the caret, and underlined.
void NEdit::PaintComposition(QPainter& painter, const QRect& caret) {
  // The background fill hides the text after the caret under the composition, and each character
  // advances by its grid columns, drawn in the face its cells would use.
  const int width = TextColumns(preedit_) * charWidth_;
  const int y = caret.top();
  painter.fillRect(QRect(caret.left(), y, width, lineHeight_),
                   PaletteColor(edit_colors::kWindow));
  painter.setPen(PaletteColor(edit_colors::kWindowText));
  int x = caret.left();
  for (qsizetype i = 0; i < preedit_.size();) {
    const qsizetype units =
        preedit_.at(i).isHighSurrogate() && i + 1 < preedit_.size() ? 2 : 1;
    const QString one = preedit_.mid(i, units);
    i += units;
    const int columns = TextColumns(one);
    painter.setFont(columns > 1 ? font_ : cellFont_);
    painter.drawText(x, y + ascent_, one);
    x += columns * charWidth_;
  }
  painter.drawLine(caret.left(), y + lineHeight_ - 1, caret.left() + width - 1,
                   y + lineHeight_ - 1);
}
