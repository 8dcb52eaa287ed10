#include "client/app/print/document_print.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <unordered_map>

#include "client/app/print/store_print_source.h"
#include "client/core/app_settings.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"
#include "platform/text_encoding.h"

namespace {

constexpr MessageText kPrintTexts[] = {
    {print_layout::kBadPrinterSetup, "프린터 설정이 잘못되었습니다. 인쇄할 수 없습니다."},
    {print_layout::kNoMemory, "메모리 영역을 확보할 수 없습니다. 인쇄할 수 없습니다."},
};

// Screen pixels that make one unit of the page's layout.
constexpr int kUnitPixels = 13;
// The Korean column begins this far right of the middle in the two-side
// form, in screen pixels.
constexpr int kKoreanGap = 18;

QString Text(std::string_view cp949) {
  return QString::fromStdString(text_encoding::Cp949ToUtf8Lossy(cp949));
}

// Draws |text| at |x| on the baseline |y| word by word, its blanks left as
// gaps.  A font may give the blank the glyph of control characters too
// (NanumGothicCoding does, for U+0001), and Qt's PDF writer names a glyph in
// the text layer by the first character that has it: a blank drawn would
// read as U+0001, and a reader of the file would find no word spaces.  A gap
// between words is what PDF readers take for a space.
void DrawWords(QPainter& painter, int x, int y, const QString& text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  qsizetype start = 0;
  while (start < text.size()) {
    while (start < text.size() && text.at(start).isSpace()) ++start;
    qsizetype end = start;
    while (end < text.size() && !text.at(end).isSpace()) ++end;
    if (end > start) {
      const qreal left = start > 0 ? metrics.horizontalAdvance(text.left(start)) : 0;
      painter.drawText(QPointF(x + left, y), text.mid(start, end - start));
    }
    start = end;
  }
}

double ScreenDpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

double ScreenDpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

void AddPrintTexts() {
  static const bool added = [] {
    AddMessageTexts(kPrintTexts);
    return true;
  }();
  (void)added;
}

// The printed width of a CP949 character in the text font, remembered by
// its code.
class DocumentPrint::Measure {
 public:
  Measure(const QFont& font, const QPaintDevice& device) : metrics_(font, &device) {}

  int operator()(std::string_view character) {
    uint32_t code = static_cast<unsigned char>(character[0]);
    if (character.size() > 1) code = code << 8 | static_cast<unsigned char>(character[1]);
    auto it = widths_.find(code);
    if (it != widths_.end()) return it->second;
    const int width = metrics_.horizontalAdvance(Text(character));
    widths_.emplace(code, width);
    return width;
  }
  const QFontMetrics& metrics() const { return metrics_; }

 private:
  QFontMetrics metrics_;
  std::unordered_map<uint32_t, int> widths_;
};

DocumentPrint::DocumentPrint(TextStore& store, int documentKind, const QFont& editFont)
    : store_(store), document_kind_(documentKind), edit_font_(editFont) {
  AddPrintTexts();
}

DocumentPrint::~DocumentPrint() = default;

int DocumentPrint::Begin(const QPaintDevice& device, const QRect& drawRect, int mode,
                         uint32_t first, uint32_t last) {
  prepared_ = false;
  pagination_ = print_layout::Pagination{};
  mode_ = mode;
  const double scaleY = device.logicalDpiY() / ScreenDpiY();
  const double scaleX = device.logicalDpiX() / ScreenDpiX();
  unit_ = static_cast<int>(kUnitPixels * scaleY);

  // Margins held to the page, a percentage to 0-50.
  const int margin = ReadSettingInt(section::kPrint, QStringLiteral("MARGIN"), 5, 0, 50);
  const int fallback = drawRect.width() / 100 * margin;
  auto edge = [&](const char* key) {
    return ReadSettingInt(section::kPrint, QLatin1String(key), fallback, 0,
                          kMaxScreenCoordinate);
  };
  const int left = edge("LEFT");
  const int top = edge("TOP");
  const int right = edge("RIGHT");
  const int bottom = edge("BOTTOM");
  margin_rect_ = drawRect.adjusted(left, top, -right, -bottom);

  // The edit window's font at the same size on paper.  Its face draws
  // Hangul; the device's default face may not, so it is always used.
  footer_font_ = QGuiApplication::font();
  footer_font_.setPixelSize(std::max(unit_, 1));
  text_font_ = edit_font_;
  if (edit_font_.pixelSize() > 0) {
    text_font_.setPixelSize(
        std::max(1, static_cast<int>(edit_font_.pixelSize() * scaleY)));
    if (edit_font_.stretch() > 0 && scaleY > 0)
      text_font_.setStretch(
          std::clamp(static_cast<int>(edit_font_.stretch() * scaleX / scaleY), 1, 4000));
  }
  measure_ = std::make_unique<Measure>(text_font_, device);
  const QFontMetrics& metrics = measure_->metrics();
  // Hangul may come from another face than the Latin letters, taller than
  // the font's own line: the line holds both.
  const QRect hangul = metrics.boundingRect(QStringLiteral("한글漢字Ág"));
  ascent_ = std::max(metrics.ascent(), -hangul.top());
  line_height_ = std::max(
      {metrics.lineSpacing(),
       ascent_ + std::max(metrics.descent(), hangul.bottom()) + metrics.leading(), 1});
  korean_gap_ = static_cast<int>(kKoreanGap * scaleX);
  number_width_ = mode == print_layout::kModeBoth
                      ? metrics.horizontalAdvance(QStringLiteral("9999")) +
                            metrics.averageCharWidth() / 2
                      : 0;

  text_rect_ = margin_rect_;
  text_rect_.setLeft(text_rect_.left() + unit_ / 2 + number_width_);
  text_rect_.setTop(text_rect_.top() + 2 * unit_);
  text_rect_.setRight(text_rect_.right() - unit_);
  text_rect_.setBottom(text_rect_.bottom() - 2 * unit_);
  if (text_rect_.width() < print_layout::kSmallestArea ||
      text_rect_.height() < print_layout::kSmallestArea)
    return print_layout::kBadPrinterSetup;

  const int linesPerPage = text_rect_.height() / line_height_;
  const int indent = (*measure_)(" ") * 4;
  StorePrintSource source(store_, document_kind_);
  Measure& measure = *measure_;
  const int status = print_layout::Paginate(
      source, mode, first, last,
      text_rect_.width() - (mode == print_layout::kModeBoth ? korean_gap_ : 0),
      linesPerPage, indent, [&measure](std::string_view c) { return measure(c); },
      &pagination_);
  if (status != 0) return status;
  prepared_ = true;
  return 0;
}

QString PrintFooterTime(const QDateTime& time) {
  const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
  return korean.toString(time.date(), QStringLiteral("yyyy년 M월 d일")) +
         QStringLiteral("  ") + korean.toString(time.time(), QLocale::ShortFormat);
}

void DocumentPrint::PrintPage(QPainter& painter, int page) {
  if (!prepared_ || page < 1 || page > page_count()) return;
  using print_layout::kModeBoth;
  const print_layout::PageEntry& entry = pagination_.pages[static_cast<size_t>(page - 1)];
  painter.save();

  // The foot: the page number at the left, the date and time at the right
  // when they fit, a rule above them and, in the two-side form, the rules
  // beside the number column and between the halves.
  painter.setFont(footer_font_);
  const QFontMetrics footer(footer_font_, painter.device());
  const int footTop = margin_rect_.bottom() - 2 * unit_;
  const QString number = QString::fromUtf8("%1/%2쪽").arg(page).arg(page_count());
  painter.setPen(QPen(Qt::black, 0));
  DrawWords(painter, margin_rect_.left(), footTop + footer.ascent(), number);
  const QString when =
      PrintFooterTime(time_.isValid() ? time_ : QDateTime::currentDateTime());
  const int whenWidth = footer.horizontalAdvance(when);
  if (footer.horizontalAdvance(number) + 2 * footer.averageCharWidth() + whenWidth <=
      margin_rect_.width())
    DrawWords(painter, margin_rect_.right() - whenWidth, footTop + footer.ascent(), when);
  // Between the last line's foot (unit / 2 above the text area's bottom) and
  // the page number.
  const int ruleY = footTop - unit_ / 4;
  painter.drawLine(margin_rect_.left(), ruleY, margin_rect_.right(), ruleY);
  const int middle = text_rect_.left() + text_rect_.width() / 2;
  if (mode_ == kModeBoth) {
    const int ruleTop = text_rect_.top() - unit_;
    const int numberRule = text_rect_.left() - unit_ / 4;
    painter.drawLine(numberRule, ruleTop, numberRule, ruleY);
    painter.drawLine(middle + korean_gap_ / 2, ruleTop, middle + korean_gap_ / 2, ruleY);
  }

  painter.setFont(text_font_);
  const int fourBlanks = (*measure_)(" ") * 4;
  const int indent = text_rect_.width() < 3 * fourBlanks ? 0 : fourBlanks;
  const int englishX = text_rect_.left();
  const int koreanX = mode_ == kModeBoth ? middle + korean_gap_ : text_rect_.left();

  // The unit the page begins in is fetched again when the page begins inside it.
  StorePrintSource source(store_, document_kind_);
  print_layout::PrintUnit unit;
  size_t e = 0;
  size_t k = 0;
  if (!entry.lines.empty() && entry.lines.front().sentence <= 0 &&
      source.Fetch(mode_, static_cast<uint32_t>(entry.sentence), pagination_.lastSentence,
                   &unit)) {
    e = static_cast<size_t>(entry.englishOffset);
    k = static_cast<size_t>(entry.koreanOffset);
  }
  int y = text_rect_.top() - unit_ / 2;
  for (const print_layout::LineRecord& line : entry.lines) {
    if (line.sentence > 0) {
      if (!source.Fetch(mode_, static_cast<uint32_t>(line.sentence),
                        pagination_.lastSentence, &unit))
        unit = print_layout::PrintUnit{};
      e = k = 0;
      if (mode_ == kModeBoth)
        DrawWords(painter, margin_rect_.left(), y + ascent_,
                  QString::asprintf("%4ld", static_cast<long>(line.sentence)));
    }
    const int shift =
        mode_ != kModeBoth && (unit.layout & print_layout::kLayoutListItem) ? indent : 0;
    const std::string_view english(unit.english);
    const std::string_view korean(unit.korean);
    if (line.english > 0 && e < english.size()) {
      const auto piece = english.substr(e, static_cast<size_t>(line.english));
      DrawWords(painter, englishX + shift, y + ascent_,
                Text(print_layout::WithoutLineBreak(piece)));
    }
    if (line.korean > 0 && k < korean.size()) {
      const auto piece = korean.substr(k, static_cast<size_t>(line.korean));
      DrawWords(painter, koreanX + shift, y + ascent_,
                Text(print_layout::WithoutLineBreak(piece)));
    }
    e += static_cast<size_t>(std::max(line.english, 0));
    k += static_cast<size_t>(std::max(line.korean, 0));
    y += line_height_;
  }
  painter.restore();
}

int DocumentPrint::Print(QPrinter& printer, int mode, uint32_t first, uint32_t last,
                         const Progress& progress) {
  const QRect drawRect(QPoint(0, 0), QSize(printer.width(), printer.height()));
  int status = Begin(printer, drawRect, mode, first, last);
  QPainter painter;
  if (status == 0 && !painter.begin(&printer)) status = print_layout::kBadPrinterSetup;
  if (status != 0) {
    ShowMessageById(status);
    return status;
  }
  int from = 1;
  int to = page_count();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(printer.fromPage(), 1);
    to = std::min(std::max(printer.toPage(), from), page_count());
  }
  for (int page = from; page <= to; ++page) {
    if (progress && !progress(page - from, to - from + 1)) {
      painter.end();
      // Half a document is no PDF file to keep; a printer's job ends with
      // the pages drawn.
      if (printer.outputFormat() == QPrinter::PdfFormat &&
          !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
      return kStopped;
    }
    if (page > from) printer.newPage();
    PrintPage(painter, page);
  }
  painter.end();
  if (progress) progress(to - from + 1, to - from + 1);
  return 0;
}
