/*
 * Draws and runs the floating web-translation bar. DrawBarBitmap paints each button's state images
 * from names such as "TRANSU". CBwin lays out up to five command buttons from the settings mask
 * and sends clicks out as command numbers. While translating, it swaps them for a stop button, an
 * animated logo and a progress band. It also hides while a modal dialog is up and keeps itself on
 * the screen. CUrlDropTarget filters the bar's drag events, sorts a drag into text, URL, news or
 * file, shows a CHint beside the cursor, and passes the drop to its callbacks.
 */
#include "client/app/float_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "client/app/small_dialogs.h"
#include "client/core/app_settings.h"
#include "client/core/settings_store.h"
#include "client/web/net/browser_link.h"
#include "client/web/url_parts.h"
#include "opener/art/product_art.h"

namespace {

// The command numbers that reach the command callback. The three dropped ones are also what
// CommandOf returns for a drop.
constexpr int kCommandPage = 32863;
constexpr int kCommandSelection = 32865;
constexpr int kCommandDictionary = 32862;
constexpr int kCommandSchedule = 32868;
constexpr int kCommandSetup = 32771;
constexpr int kCommandStop = 32864;
constexpr int kCommandToggleBar = 32886;
constexpr int kCommandDroppedUrl = 32870;
constexpr int kCommandDroppedNews = 32871;
constexpr int kCommandDroppedText = 32872;

// The five command buttons in their order, and the stop button.
struct BarButton {
  // The base of the button's bitmap names, which DrawBarBitmap matches.
  const char* name;
  int command;
  // The bar_mask bit that shows the button.
  int bit;
  const char* label;
  const char* tip;
};
// The row order is the layout order. CreateBar builds buttons_[i] from row i, and SetTranslating
// shows buttons_[i] by row i's bit.
constexpr BarButton kBarButtons[] = {
    {"TRANS", kCommandPage, bar_mask::kPage, "번역", "페이지 번역하기"},
    {"ZORIM", kCommandSelection, bar_mask::kSelection, "대역", "선택 범위를 대역하기"},
    {"DICT", kCommandDictionary, bar_mask::kDictionary, "사전", "사전 참조"},
    {"SCHEDULE", kCommandSchedule, bar_mask::kSchedule, "예약",
     "현재 페이지를 예약 번역에 추가하기"},
    {"SET", kCommandSetup, bar_mask::kSetup, "설정", "각종 설정"},
};
// Kept out of the table, so ShownCount and the layout of the command buttons never count it.
constexpr BarButton kStopButton = {"TRSTOP", kCommandStop, 0, "중지", "번역 중지"};

// The bar's width while translating, 60 pixels more than one button: the stop button and the logo
// side by side.
constexpr int kTranslatingWidth = kBarButtonWidth + 60;  // horizontal
// The height of the progress strip under the buttons.
constexpr int kProgressBand = 15;
// The y position where hidden buttons are parked.
constexpr int kOffScreen = 999;

// Indexed by Kind in HintText, so the entries follow the Kind values from kText to kFile.
const char* const kHintTexts[] = {"텍스트를 대역합니다.", "뉴스를 대역합니다.",
                                  "URL을 번역합니다.", "", "파일을 엽니다."};

// The small picture of each button, in a 20-pixel box.
void DrawGlyph(QPainter& p, const QString& base, QRectF box, QColor ink) {
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  if (base == "TRANS") {  // a page with lines and a globe's arc
    p.drawRect(box.adjusted(3, 1, -5, -1));
    for (int i = 0; i < 3; ++i)
      p.drawLine(QPointF(box.left() + 6, box.top() + 6 + 4 * i),
                 QPointF(box.right() - 8, box.top() + 6 + 4 * i));
    p.drawEllipse(QPointF(box.right() - 4, box.bottom() - 4), 4, 4);
  } else if (base == "ZORIM") {  // two lines side by side
    p.drawRect(box.adjusted(1, 2, -11, -2));
    p.drawRect(box.adjusted(11, 2, -1, -2));
    p.drawLine(QPointF(box.center().x() - 2, box.center().y()),
               QPointF(box.center().x() + 2, box.center().y()));
  } else if (base == "DICT") {  // an open book
    QPointF c(box.center().x(), box.bottom() - 2);
    p.drawLine(c, QPointF(c.x(), box.top() + 3));
    p.drawLine(QPointF(box.left() + 1, box.top() + 4), QPointF(c.x(), box.top() + 3));
    p.drawLine(QPointF(box.right() - 1, box.top() + 4), QPointF(c.x(), box.top() + 3));
    p.drawLine(QPointF(box.left() + 1, box.top() + 4), QPointF(box.left() + 1, c.y()));
    p.drawLine(QPointF(box.right() - 1, box.top() + 4), QPointF(box.right() - 1, c.y()));
    p.drawLine(QPointF(box.left() + 1, c.y()), c);
    p.drawLine(QPointF(box.right() - 1, c.y()), c);
  } else if (base == "SCHEDULE") {  // a clock
    p.drawEllipse(box.center(), 8, 8);
    p.drawLine(box.center(), box.center() + QPointF(0, -6));
    p.drawLine(box.center(), box.center() + QPointF(4, 2));
  } else if (base == "SET") {  // a wheel
    p.drawEllipse(box.center(), 6, 6);
    p.drawEllipse(box.center(), 2, 2);
    // Eight spokes, 45 degrees apart, each running from radius 6 to radius 9 around the center.
    for (int i = 0; i < 8; ++i) {
      QTransform t;
      t.translate(box.center().x(), box.center().y());
      t.rotate(45 * i);
      p.drawLine(t.map(QPointF(0, 6)), t.map(QPointF(0, 9)));
    }
  } else if (base == "TRSTOP") {  // a stop square
    // The only glyph that fills: the square is red, and its outline is the ink pen.
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(box.adjusted(3, 3, -3, -3));
  }
}

}  // namespace

// The name is a base followed by one state letter: U (up), D (down), F (focus) or X (disabled). A
// name shorter than two characters, an unknown base or any other letter gives a null pixmap. For
// "DICTD", the base is "DICT": the face is drawn darker and the picture and label shift one pixel
// right and down.
QPixmap DrawBarBitmap(const QString& name) {
  if (name.size() < 2) return QPixmap();
  QString base = name.left(name.size() - 1);
  QChar state = name.back();
  bool known = base == kStopButton.name;
  // Starts with the stop label, which a matching bar button replaces.
  const char* label = kStopButton.label;
  for (const BarButton& b : kBarButtons) {
    if (base == b.name) {
      known = true;
      label = b.label;
    }
  }
  if (!known || QStringLiteral("UDFX").indexOf(state) < 0) return QPixmap();
  QPixmap pixmap(kBarButtonWidth, kBarButtonHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  bool down = state == 'D';
  bool disabled = state == 'X';
  QLinearGradient face(0, 0, 0, kBarButtonHeight);
  face.setColorAt(0, down ? QColor(170, 185, 205) : QColor(246, 248, 252));
  face.setColorAt(1, down ? QColor(215, 225, 238) : QColor(200, 212, 228));
  p.setPen(QColor(90, 100, 120));
  p.setBrush(face);
  p.drawRoundedRect(QRectF(0.5, 0.5, kBarButtonWidth - 1, kBarButtonHeight - 1), 4, 4);
  QColor ink = disabled ? QColor(150, 150, 150) : QColor(20, 50, 110);
  QPointF shift = down ? QPointF(1, 1) : QPointF(0, 0);
  DrawGlyph(p, base, QRectF(QPointF(17.5, 2), QSizeF(20, 20)).translated(shift), ink);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRectF(0, 23, kBarButtonWidth, 14).translated(shift), Qt::AlignCenter,
             QString::fromUtf8(label));
  // The focus state adds a dotted frame, inset 3.5 pixels, over the normal picture.
  if (state == 'F') {
    p.setPen(QPen(QColor(20, 50, 110), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 3.5, kBarButtonWidth - 7, kBarButtonHeight - 7));
  }
  return pixmap;
}

// The hint.

CHint::CHint() : QWidget(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint) {
  // The hint appears without taking activation from the window being dragged over.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("CHint"));
}

void CHint::ShowHint(const QString& text, QWidget* window, int x, int y) {
  // A second call at the same point does nothing, so repeated drag moves on one spot neither move
  // nor repaint the hint.
  if (x == last_x_ && y == last_y_) return;
  text_ = text;
  last_x_ = x;
  last_y_ = y;
  QSize size = fontMetrics().size(Qt::TextSingleLine, text);
  // Beside the cursor, further off over a window inside the program's own.
  bool inner = window != nullptr && window->parentWidget() != nullptr;
  QPoint origin = window != nullptr ? window->mapToGlobal(QPoint(0, 0)) : QPoint();
  move(origin.x() + x - (inner ? 20 : 10), origin.y() + y - (inner ? 50 : 25));
  // The text's size plus 8 pixels across and 4 down.
  resize(size.width() + 8, size.height() + 4);
  show();
  update();
}

void CHint::hideEvent(QHideEvent* event) {
  // The next drag places the hint anew, wherever it starts.
  last_x_ = -1;
  last_y_ = -1;
  QWidget::hideEvent(event);
}

void CHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  p.setPen(palette().color(QPalette::ToolTipText));
  // Drawn 2 pixels in from the left and 1 from the top, matching part of the padding added in
  // ShowHint.
  p.drawText(QRect(2, 1, width() - 2, height() - 1), Qt::AlignLeft | Qt::AlignTop, text_);
}

// The drop target.

CUrlDropTarget::CUrlDropTarget(std::function<bool()> can_drop,
                               std::function<void(const QString&, int)> dropped)
    : can_drop_(std::move(can_drop)), dropped_(std::move(dropped)) {}

// The hint is created without a parent, so this object owns it and deletes it.
CUrlDropTarget::~CUrlDropTarget() { delete hint_; }

// The hint is made on the first registration only, and one hint serves every window registered.
// The event filter is what routes the window's drags to eventFilter.
bool CUrlDropTarget::Register(QWidget* window) {
  if (window == nullptr) return false;
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  if (hint_ == nullptr) hint_ = new CHint;
  return true;
}

// The standard URI list and the "text/x-moz-url" form, plus any format names set under IEFORMNAME
// and NSFORMNAME in the browser section. Empty settings are skipped.
QStringList CUrlDropTarget::UrlFormats() const {
  QStringList formats = {QStringLiteral("text/uri-list"),
                         QStringLiteral("text/x-moz-url")};
  for (const char* key : {"IEFORMNAME", "NSFORMNAME"}) {
    QString name = ReadSettingString(section::kBrowser, key, QString());
    if (!name.isEmpty()) formats << name;
  }
  return formats;
}

// Formats are read in the data's order. "text/plain" gives kText only if nothing was found yet,
// while each URL format sets the kind from its scheme, a later one overriding an earlier one. With
// "text/plain" and then an https address, the result is kUrl with that address. A local file then
// overrides everything.
CUrlDropTarget::Kind CUrlDropTarget::Classify(const QMimeData* data,
                                              QString* text) const {
  Kind kind = kNothing;
  QString url;
  if (data == nullptr) return kind;
  const QStringList url_formats = UrlFormats();
  for (const QString& format : data->formats()) {
    if (format == QLatin1String("text/plain")) {
      if (kind == kNothing) kind = kText;
    } else if (url_formats.contains(format)) {
      // The first address of the list (an address list may hold comments;
      // Mozilla's form puts the title on the next line).
      QString value;
      for (const QString& line : QString::fromUtf8(data->data(format)).split('\n')) {
        QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#')) {
          value = trimmed;
          break;
        }
      }
      int scheme = GetUrlScheme(value.toStdString(), nullptr);
      if (scheme == url_scheme::kHttp || scheme == url_scheme::kHttps) {
        kind = kUrl;
      } else if (scheme == url_scheme::kNews) {
        kind = kNews;
      } else {
        kind = kNothing;
      }
      url = value;
    }
  }
  // A local file is opened as a document, whatever else comes with it: by
  // this target when it takes files, else by the main window.
  QString file;
  for (const QUrl& u : data->urls()) {
    if (u.isLocalFile() && file.isEmpty()) file = u.toLocalFile();
  }
  // With no file opener set, a file gives kNothing, so the drag is left for the parent.
  if (!file.isEmpty()) kind = open_file_ ? kFile : kNothing;
  // Drag moves pass nullptr, since only the kind matters there. The drop fills the text to hand
  // over.
  if (text != nullptr) {
    if (kind == kFile) {
      *text = file;
    } else if (kind == kUrl || kind == kNews) {
      *text = url;
    } else if (kind == kText) {
      *text = data->text();
    } else {
      text->clear();
    }
  }
  return kind;
}

// A file or nothing gives 0. Files go to the file opener, not to the dropped callback.
int CUrlDropTarget::CommandOf(Kind kind) {
  switch (kind) {
    case kText:
      return kCommandDroppedText;
    case kNews:
      return kCommandDroppedNews;
    case kUrl:
      return kCommandDroppedUrl;
    default:
      return 0;
  }
}

QString CUrlDropTarget::HintText(Kind kind) {
  // The range check keeps the array index within kText to kFile.
  if (kind < kText || kind > kFile || kind == kNothing) return QString();
  return QString::fromUtf8(kHintTexts[kind]);
}

bool CUrlDropTarget::eventFilter(QObject* watched, QEvent* event) {
  // Null when the watched object is not a widget. ShowHint then places the hint from (0, 0).
  auto* window = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      kind_ = Classify(drag->mimeData(), nullptr);
      // Refused drags hide the hint and return false, so the event goes on to the widget and its
      // parent.
      if (kind_ == kNothing || (can_drop_ && !can_drop_())) {
        if (hint_ != nullptr) hint_->hide();
        drag->ignore();
        return false;  // the parent may take it (a file for the main window)
      }
      // The position is in the watched widget's coordinates, and ShowHint maps it to the screen.
      QPoint at = drag->position().toPoint();
      if (hint_ != nullptr) hint_->ShowHint(HintText(kind_), window, at.x(), at.y());
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::DragLeave:
      if (hint_ != nullptr) hint_->hide();
      return false;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (hint_ != nullptr) hint_->hide();
      QString text;
      Kind kind = Classify(drop->mimeData(), &text);
      // The data is classified again at the drop, this time with the text. An empty text is
      // refused like a refused kind.
      if (kind == kNothing || (can_drop_ && !can_drop_()) || text.isEmpty()) {
        drop->ignore();
        return false;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (kind == kFile) {
        // Opened once the drop has ended: the question about a changed
        // document must not hold the program the file came from.
        QTimer::singleShot(0, this, [this, text] {
          if (open_file_) open_file_(text);
        });
      } else if (dropped_) {
        dropped_(text, CommandOf(kind));
      }
      return true;
    }
    default:
      return false;
  }
}

// The bar.

CBwin::CBwin(CAppSettings& settings, std::function<void(int)> command,
             std::function<bool()> main_enabled, std::function<bool()> can_drop,
             std::function<void(const QString&, int)> dropped)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      settings_(settings),
      drop_target_(new CUrlDropTarget(std::move(can_drop), std::move(dropped))),
      logo_timer_(new QTimer(this)),
      command_(std::move(command)),
      main_enabled_(std::move(main_enabled)) {
  // Parented to the bar, so Qt deletes the target with the bar.
  drop_target_->setParent(this);
  setObjectName(QStringLiteral("CBwin"));
  setWindowTitle(QStringLiteral("Orvane EK 웹 번역"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  logo_timer_->setObjectName(QStringLiteral("LogoTimer"));
  QObject::connect(logo_timer_, &QTimer::timeout, this, [this] { NextFrame(); });
  // The program's dialogs come and go: the bar keeps out of their way.
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
}

// Without this, the application would keep calling the filter of a destroyed bar.
CBwin::~CBwin() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CBwin::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
      watched != this && watched->isWidgetType()) {
    // Only top-level modal windows other than the bar itself matter.
    auto* widget = static_cast<QWidget*>(watched);
    // Looked at once the dialog is in (or out of) the modal stack.
    if (widget->isWindow() && widget->isModal())
      QTimer::singleShot(0, this, [this] { FollowModalDialogs(); });
  }
  return QWidget::eventFilter(watched, event);
}

// hidden_for_dialog_ marks that the bar hid itself. Only a bar hidden that way comes back when the
// last modal dialog goes. QWidget::setVisible is called directly, because this class's override
// would clear the mark.
void CBwin::FollowModalDialogs() {
  const bool dialog = QApplication::activeModalWidget() != nullptr;
  if (dialog && !hidden_for_dialog_ && isVisible()) {
    hidden_for_dialog_ = true;
    QWidget::setVisible(false);
  } else if (!dialog && hidden_for_dialog_) {
    hidden_for_dialog_ = false;
    QWidget::setVisible(true);
  }
}

void CBwin::setVisible(bool visible) {
  // Showing while a dialog is up only sets the mark, so FollowModalDialogs shows the bar later.
  // Any other call clears the mark, so a bar the user hid stays hidden after the dialog.
  if (visible && QApplication::activeModalWidget() != nullptr) {
    // Shown when the dialog closes.
    hidden_for_dialog_ = true;
    return;
  }
  hidden_for_dialog_ = false;
  QWidget::setVisible(visible);
}

bool CBwin::CreateBar() {
  int mask = settings_.button_bar;
  // A saved mask with no button bits is reset to all buttons and saved, so the bar is never built
  // empty.
  if ((mask & bar_mask::kButtons) == 0) {
    mask = bar_mask::kButtons;
    settings_.button_bar = mask;
    settings_.SaveButtonBarSettings();
  }
  auto make = [this](const BarButton& b) {
    auto* button = new CBitmapButtonWnd(this);
    QString name = QString::fromLatin1(b.name);
    // The four state names DrawBarBitmap accepts: up, down, focus and disabled.
    button->LoadBitmaps(name + 'U', name + 'D', name + 'F', name + 'X');
    button->setObjectName(name);
    button->setToolTip(QString::fromUtf8(b.tip));
    button->setGeometry(0, 0, kBarButtonWidth, kBarButtonHeight);
    // Clicking a button does not move keyboard focus to the bar.
    button->setFocusPolicy(Qt::NoFocus);
    int command = b.command;
    // The command number is captured by value, so each button keeps its own.
    QObject::connect(button, &QAbstractButton::clicked, this, [this, command] {
      if (command_) command_(command);
    });
    return button;
  };
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i] = make(kBarButtons[i]);
  stop_ = make(kStopButton);
  for (const QImage& image :
       DrawLogoFrames(QSize(kBarButtonWidth, kBarButtonHeight), kBarLogoFrames))
    frames_ << QPixmap::fromImage(image);
  // The buttons were all made at (0, 0). This call hides them and lays out the ones the mask
  // shows.
  ShowButtons(true);
  return drop_target_->Register(this);
}

// Counts the mask's shown buttons, with at least 1, so the bar's size is never zero.
int CBwin::ShownCount() const {
  int count = 0;
  for (const BarButton& b : kBarButtons) count += (mask_ & b.bit) != 0;
  return std::max(count, 1);
}

void CBwin::ShowButtons(bool force) {
  // Only the low byte of the setting is used. Without a browser, the page and schedule buttons are
  // dropped.
  int mask = settings_.button_bar & 0xFF;
  if (settings_.browser_type == browser_kind::kNone)
    mask &= ~(bar_mask::kPage | bar_mask::kSchedule);
  // If no button is left, Setup is added to both the mask and the setting. For example, only Page
  // and Schedule with no browser leaves just Setup.
  if ((mask & bar_mask::kButtons) == 0) {
    mask |= bar_mask::kSetup;
    settings_.button_bar |= bar_mask::kSetup;
  }
  // Unless forced, an unchanged mask keeps the current layout.
  if (mask == mask_ && !force) return;
  mask_ = mask;
  for (CBitmapButtonWnd* button : buttons_) {
    if (button == nullptr) continue;
    button->move(0, kOffScreen);
    button->lower();
    button->hide();
  }
  SetTranslating(false);
}

void CBwin::SetTranslating(bool on) {
  // Before CreateBar there are no buttons to move.
  if (buttons_[0] == nullptr) return;
  if (on) {
    for (CBitmapButtonWnd* button : buttons_) {
      button->move(0, kOffScreen);
      button->hide();
    }
    progress_ = 0;
    translating_ = true;
    stop_->move(0, 0);
    stop_->show();
    if (vertical()) {
      // Vertical: 60 wide and two buttons high plus the strip, with the stop button above the
      // logo.
      setFixedSize(60, kBarButtonHeight * 2 + kProgressBand);
    } else {
      setFixedSize(kTranslatingWidth, kBarButtonHeight + kProgressBand);
    }
    frame_ = 0;
    logo_timer_->start(kBarLogoMs);
  } else {
    // place counts only shown buttons, so they pack without gaps. With Page and Dictionary shown,
    // TRANS sits at 0 and DICT at one button's width.
    int place = 0;
    for (size_t i = 0; i < buttons_.size(); ++i) {
      CBitmapButtonWnd* button = buttons_[i];
      if ((mask_ & kBarButtons[i].bit) == 0) continue;
      if (vertical()) {
        button->move(0, kBarButtonHeight * place);
      } else {
        button->move(kBarButtonWidth * place, 0);
      }
      button->show();
      ++place;
    }
    stop_->move(0, kOffScreen);
    stop_->hide();
    int count = ShownCount();
    if (vertical()) {
      setFixedSize(kBarButtonWidth, kBarButtonHeight * count);
    } else {
      setFixedSize(kBarButtonWidth * count, kBarButtonHeight);
    }
    logo_timer_->stop();
    frame_ = 0;
    progress_ = 0;
    translating_ = false;
  }
  update();
}

void CBwin::NextFrame() {
  // Frame 0 shows only at the start.
  frame_ = frame_ >= kBarLogoFrames - 1 ? 1 : frame_ + 1;
  update();
}

void CBwin::SetProgress(int percent) {
  // Values outside 0 to 100 are pulled to the nearest end.
  progress_ = std::clamp(percent, 0, 100);
  update();
}

void CBwin::EnableButtons(bool enable) {
  // Only the command buttons; the stop button keeps its state.
  for (CBitmapButtonWnd* button : buttons_) {
    if (button != nullptr) button->setEnabled(enable);
  }
}

void CBwin::MoveBarTo(int x, int y) {
  // Without a primary screen, a 1024 by 768 desk is assumed.
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect desk = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  // The bar is shown before its frame size is read, so the clamp uses the real size.
  show();
  QSize size = frameGeometry().size();
  // Clamped to the screen, right and bottom edges first. On a screen 1024 wide, a bar 300 wide
  // asked for at x 900 goes to 724.
  if (x + size.width() > desk.right() + 1) x = desk.right() + 1 - size.width();
  if (x < desk.left()) x = desk.left();
  if (y + size.height() > desk.bottom() + 1) y = desk.bottom() + 1 - size.height();
  if (y < desk.top()) y = desk.top();
  move(x, y);
  // Above the browser just brought forward, also where no window manager
  // keeps a window on top.
  raise();
}

void CBwin::MoveToSavedPos() {
  // activate_browser is optional; without it only the bar moves.
  if (activate_browser) activate_browser();
  MoveBarTo(settings_.button_x, settings_.button_y);
}

void CBwin::MoveToBrowserCorner() {
  if (activate_browser) activate_browser();
  MoveToBrowserCorner(browser_page ? browser_page() : QRect());
}

void CBwin::MoveToBrowserCorner(const QRect& page) {
  // Inside the page's right edge, clear of its scroll bar's rim.
  int x = page.isNull() ? 0 : page.right() + 1 - frameGeometry().width() - 2;
  int y = page.isNull() ? 0 : page.top();
  // A null page, or a result of exactly (0, 0), falls back to the saved position.
  if (x == 0 && y == 0) {
    MoveBarTo(settings_.button_x, settings_.button_y);
  } else {
    MoveBarTo(x, y);
  }
}

void CBwin::MoveToStartPlace() {
  // A nonzero keep setting puts the bar back at its saved place; otherwise it goes to the
  // browser's page corner.
  if (settings_.button_keep != 0) {
    MoveToSavedPos();
  } else {
    MoveToBrowserCorner();
  }
}

void CBwin::ToggleVertical() {
  // The bit is flipped in both the setting and the live mask. While translating, the new
  // orientation takes effect at the next SetTranslating(false).
  settings_.button_bar ^= bar_mask::kVertical;
  mask_ ^= bar_mask::kVertical;
  if (!translating_) ShowButtons(true);
}

void CBwin::SavePosition() {
  // The saved corner is the window frame's, which is what MoveBarTo later clamps and moves to.
  QRect frame = frameGeometry();
  settings_.button_x = frame.left();
  settings_.button_y = frame.top();
  settings_.SaveButtonBarSettings();
}

void CBwin::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor face = palette().color(QPalette::Button);
  int count = ShownCount();
  // With no progress, the face and the strip are outlined. Otherwise the strip at the bottom holds
  // a white trough and a red fill.
  if (progress_ == 0) {
    p.setPen(Qt::black);
    p.setBrush(face);
    if (vertical()) {
      p.drawRect(QRect(0, kBarButtonHeight, kBarButtonWidth,
                       kBarButtonHeight * count + kProgressBand - kBarButtonHeight));
    } else {
      p.drawRect(QRect(0, 0, kBarButtonWidth * count, kBarButtonHeight));
      p.drawRect(QRect(0, kBarButtonHeight, kBarButtonWidth * count, kProgressBand));
    }
  } else {
    int w = width();
    int h = height();
    p.setPen(Qt::black);
    p.setBrush(face);
    p.drawRect(QRect(0, h - kProgressBand, std::max(w, 165), kProgressBand));
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(4, h - 11), QPoint(w - 4, h - 4)));
    // The fill is proportional to the trough: a bar 300 wide at 50 percent fills (300 - 8) * 50 /
    // 100 = 146 pixels.
    int filled = (w - 8) * progress_ / 100;
    if (filled > 0) p.fillRect(QRect(5, h - 10, filled - 1, 6), Qt::red);
  }
  // The logo is drawn beside the stop button when horizontal, and under it when vertical.
  if (translating_ && frame_ < frames_.size()) {
    if (vertical()) {
      p.fillRect(QRect(0, kBarButtonHeight, width(), kBarButtonHeight), Qt::black);
      p.drawPixmap((width() - kBarButtonWidth) / 2 + 2, kBarButtonHeight,
                   frames_[frame_]);
    } else {
      p.fillRect(QRect(kBarButtonWidth + 1, 0, kBarButtonWidth, kBarButtonHeight),
                 Qt::black);
      p.drawPixmap(QRect(kBarButtonWidth + 1, 0, kBarButtonWidth - 1, kBarButtonHeight),
                   frames_[frame_]);
    }
  }
}

void CBwin::closeEvent(QCloseEvent* event) {
  // At the program's end the bar closes: a refusal would hold the end of
  // the event loop.
  if (closing_) {
    event->accept();
    return;
  }
  // The user's close box: the menu command hides the bar and notes it.
  event->ignore();
  if ((!main_enabled_ || main_enabled_()) && command_) command_(kCommandToggleBar);
}

void CBwin::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The one menu entry names the other orientation and switches to it.
  menu.addAction(
      vertical() ? QStringLiteral("가로로 놓기") : QStringLiteral("세로로 놓기"), this,
      [this] { ToggleVertical(); });
  menu.exec(event->globalPos());
}

// A double-click also switches between vertical and horizontal.
void CBwin::mouseDoubleClickEvent(QMouseEvent*) { ToggleVertical(); }
