/*
 * Builds message texts with a small printf-like formatter and hands them to a presenter: the one
 * set by SetMessagePresenter, or a default that shows a QMessageBox and writes the status bar.
 * MessageById takes its format from the string table, falling back to the text of 41199 and then
 * to a built-in English line. The default presenter's window, title, status bar and last status
 * are shared by the Set functions and the status-tip filter. ReportStatus joins the engine's code
 * table to these boxes, choosing the icon by severity.
 */
#include "client/core/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "client/core/engine_errors.h"
#include "client/core/message_texts.h"

namespace {

// The last fallback, used when neither the id nor 41199 has a text.
constexpr char kNoMessageId[] = "No Message ID. ID = %d";

// Appends to a text that never grows past kMessageChars characters.
class BoundedText {
 public:
  // Room is what is left below kMessageChars; once it is used up every later piece is dropped, so
  // overlong output is cut, not rejected.
  void Append(const QString& piece) {
    qsizetype room = kMessageChars - text_.size();
    if (room <= 0) return;
    if (piece.size() <= room) {
      text_ += piece;
      return;
    }
    // Never split a surrogate pair.
    if (room > 0 && piece[room - 1].isHighSurrogate()) --room;
    text_ += piece.left(room);
  }
  void Append(QChar c) { Append(QString(c)); }
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Width counts UTF-16 units; "-" wins over "0", and zeros go after a leading minus: "-5" at width
// 4 gives "-005".
QString Padded(QString text, int width, bool left, bool zeros) {
  if (text.size() >= width) return text;
  qsizetype pad = width - text.size();
  if (left) return text + QString(pad, QLatin1Char(' '));
  if (zeros) {
    qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    return text.left(sign) + QString(pad, QLatin1Char('0')) + text.mid(sign);
  }
  return QString(pad, QLatin1Char(' ')) + text;
}

// A text argument passes through every conversion unchanged except %c, which keeps its first
// character; numbers for %u and %x are cut to 32 bits, so -1 gives "4294967295" and "ffffffff".
QString Convert(QChar conversion, const MessageArg& arg) {
  switch (conversion.unicode()) {
    case 'd':
    case 'i':
      return arg.is_number() ? QString::number(arg.number()) : arg.text();
    case 'u':
      return arg.is_number() ? QString::number(static_cast<unsigned long long>(
                                   static_cast<unsigned int>(arg.number())))
                             : arg.text();
    case 'x':
    case 'X': {
      if (!arg.is_number()) return arg.text();
      QString hex = QString::number(static_cast<unsigned int>(arg.number()), 16);
      return conversion == QLatin1Char('X') ? hex.toUpper() : hex;
    }
    case 'c':
      return arg.is_number() ? QString(QChar(static_cast<char16_t>(arg.number())))
                             : arg.text().left(1);
    // Only 's' reaches here, since FormatMessage passes only the conversions in "diuxXcs".
    default:  // 's'
      return arg.is_number() ? QString::number(arg.number()) : arg.text();
  }
}

class BoxPresenter : public MessagePresenter {
 public:
  // Uses the title set by SetMessageWindow.
  MessageAnswer ShowBox(MessageIcon icon, MessageButtons buttons,
                        const QString& text) override {
    return ShowTitledBox(icon, buttons, title, text);
  }

  MessageAnswer ShowTitledBox(MessageIcon icon, MessageButtons buttons,
                              const QString& box_title, const QString& text) override {
    // Without a QApplication the text goes to qWarning; an OK box answers kOk and any question
    // answers kNo, so it counts as refused.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
      qWarning("%s", qPrintable(text));
      return buttons == MessageButtons::kOk ? MessageAnswer::kOk : MessageAnswer::kNo;
    }
    QMessageBox::Icon box_icon = QMessageBox::Warning;
    switch (icon) {
      case MessageIcon::kExclamation:
        box_icon = QMessageBox::Warning;
        break;
      case MessageIcon::kStop:
        box_icon = QMessageBox::Critical;
        break;
      case MessageIcon::kInformation:
        box_icon = QMessageBox::Information;
        break;
      case MessageIcon::kQuestion:
        box_icon = QMessageBox::Question;
        break;
    }
    QMessageBox::StandardButtons box_buttons = QMessageBox::Ok;
    if (buttons == MessageButtons::kYesNo)
      box_buttons = QMessageBox::Yes | QMessageBox::No;
    if (buttons == MessageButtons::kYesNoCancel)
      box_buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The QPointer is null once the window is gone, and the box then has no parent.
    QMessageBox box(box_icon, box_title, text, box_buttons, window.data());
    switch (box.exec()) {
      case QMessageBox::Yes:
        return MessageAnswer::kYes;
      case QMessageBox::No:
        return MessageAnswer::kNo;
      case QMessageBox::Cancel:
        return MessageAnswer::kCancel;
      // Any other result, such as Ok or a box closed by Escape, gives kOk for an OK box and
      // kCancel otherwise.
      default:
        return buttons == MessageButtons::kOk ? MessageAnswer::kOk
                                              : MessageAnswer::kCancel;
    }
  }

  // The text is kept even without a status bar, so the tip filter can bring it back later.
  void SetStatus(const QString& text) override {
    last_status = text;
    if (status_bar.isNull()) return;
    status_bar->showMessage(text);
    // repaint paints the bar at once instead of waiting for the event loop.
    status_bar->repaint();
  }

  QPointer<QWidget> window;
  QPointer<QStatusBar> status_bar;
  QString title;
  // The program's last message, which a menu's or a button's tip only
  // covers while the pointer is on it.
  QString last_status;
};

BoxPresenter& DefaultPresenter() {
  static BoxPresenter presenter;
  return presenter;
}

// Not owned: whoever sets it must keep it alive or set null, which restores the default.
MessagePresenter* g_presenter = nullptr;

MessagePresenter& Presenter() {
  return g_presenter != nullptr ? *g_presenter : DefaultPresenter();
}

MessageAnswer Box(MessageIcon icon, MessageButtons buttons, const QString& text) {
  return Presenter().ShowBox(icon, buttons, text);
}

}  // namespace

long long MessageArg::number() const {
  return is_number() ? std::get<long long>(value_) : 0;
}

QString MessageArg::text() const {
  return is_number() ? QString::number(std::get<long long>(value_))
                     : std::get<QString>(value_);
}

// Arguments are consumed in order and extra ones are ignored; for example "%-4d|" with 7 gives "7
// |".
QString FormatMessage(const QString& format, MessageArgs args) {
  BoundedText out;
  const MessageArg* next = args.begin();
  qsizetype i = 0;
  while (i < format.size()) {
    QChar c = format[i];
    if (c != QLatin1Char('%')) {
      out.Append(c);
      ++i;
      continue;
    }
    // %[-0]*[width][l|h]*conversion
    qsizetype start = i++;
    bool left = false;
    bool zeros = false;
    while (i < format.size() &&
           (format[i] == QLatin1Char('-') || format[i] == QLatin1Char('0'))) {
      (format[i] == QLatin1Char('-') ? left : zeros) = true;
      ++i;
    }
    int width = 0;
    // Width stops growing at 1000: in "%10000d" the fifth digit becomes the conversion, is not
    // known, and "%10000" is copied as text, followed by "d".
    while (i < format.size() && format[i].isDigit() && width < 1000) {
      width = width * 10 + format[i].digitValue();
      ++i;
    }
    // Length modifiers are skipped; every number is already a long long.
    while (i < format.size() &&
           (format[i] == QLatin1Char('l') || format[i] == QLatin1Char('h')))
      ++i;
    // A specification cut off at the end of the format is copied as written.
    if (i >= format.size()) {
      out.Append(format.mid(start));
      break;
    }
    QChar conversion = format[i++];
    // "%%" writes one percent sign and uses no argument.
    if (conversion == QLatin1Char('%')) {
      out.Append(QLatin1Char('%'));
      continue;
    }
    static const QString kConversions = QStringLiteral("diuxXcs");
    // An unknown conversion, or one with no argument left, is copied as written and takes no
    // argument.
    if (!kConversions.contains(conversion) || next == args.end()) {
      out.Append(format.mid(start, i - start));
      continue;
    }
    out.Append(Padded(Convert(conversion, *next++), width, left, zeros));
  }
  return out.text();
}

QString MessageById(int32_t id, MessageArgs args) {
  if (const char* text = FindMessageText(id)) {
    return FormatMessage(QString::fromUtf8(text), args);
  }
  if (const char* missing = FindMessageText(message_id::kNoTextForId)) {
    // The 41199 text gets the missing id as its only argument.
    return FormatMessage(QString::fromUtf8(missing), {id});
  }
  return FormatMessage(QLatin1String(kNoMessageId), {id});
}

void SetMessagePresenter(MessagePresenter* presenter) { g_presenter = presenter; }

// Only the default presenter reads these; a presenter set by SetMessagePresenter ignores them.
void SetMessageWindow(QWidget* window, const QString& title) {
  DefaultPresenter().window = window;
  DefaultPresenter().title = title;
}

namespace {

// The main window clears its status bar when the pointer leaves a menu item
// or a tool button that has a tip: the end of a long translation run
// ("... 번역했습니다") vanished so once the pointer crossed the tool bar.  The
// program's last message comes back in place of the empty tip.
class StatusTipKeeper : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows the empty tip so the window does not clear the bar after the restored
  // message is shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StatusTip) {
      BoxPresenter& presenter = DefaultPresenter();
      if (static_cast<QStatusTipEvent*>(event)->tip().isEmpty() &&
          !presenter.last_status.isEmpty() && !presenter.status_bar.isNull()) {
        presenter.status_bar->showMessage(presenter.last_status);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// Clearing last_status keeps a message meant for an earlier bar from being restored on this one.
void SetMessageStatusBar(QStatusBar* status_bar) {
  DefaultPresenter().status_bar = status_bar;
  DefaultPresenter().last_status.clear();
  if (status_bar == nullptr || status_bar->window() == nullptr) return;
  QWidget* window = status_bar->window();
  // The keeper is found by name among the window's direct children, so repeated calls install one
  // filter per window.
  static const QString kKeeperName = QStringLiteral("StatusTipKeeper");
  if (window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly) != nullptr)
    return;
  // Parented to the window, the keeper is deleted with it.
  auto* keeper = new StatusTipKeeper(window);
  keeper->setObjectName(kKeeperName);
  window->installEventFilter(keeper);
}

void ShowMessageById(int32_t id, MessageArgs args) {
  Box(MessageIcon::kExclamation, MessageButtons::kOk, MessageById(id, args));
}

void ShowErrorById(int32_t id, MessageArgs args) {
  Box(MessageIcon::kStop, MessageButtons::kOk, MessageById(id, args));
}

void ShowInfoById(int32_t id, MessageArgs args) {
  Box(MessageIcon::kInformation, MessageButtons::kOk, MessageById(id, args));
}

// Any answer but Yes, including the no-GUI answer, gives 0.
int AskYesNoById(int32_t id, MessageArgs args) {
  return Box(MessageIcon::kQuestion, MessageButtons::kYesNo, MessageById(id, args)) ==
                 MessageAnswer::kYes
             ? 1
             : 0;
}

// Yes gives 1, Cancel 2, and No or anything else 0.
int AskYesNoCancelById(int32_t id, MessageArgs args) {
  switch (
      Box(MessageIcon::kQuestion, MessageButtons::kYesNoCancel, MessageById(id, args))) {
    case MessageAnswer::kYes:
      return 1;
    case MessageAnswer::kCancel:
      return 2;
    default:
      return 0;
  }
}

MessageAnswer MessageBoxF(const QString& format, MessageArgs args) {
  return Box(MessageIcon::kExclamation, MessageButtons::kOk, FormatMessage(format, args));
}

MessageAnswer InfoBoxF(const QString& format, MessageArgs args) {
  return Box(MessageIcon::kInformation, MessageButtons::kOk, FormatMessage(format, args));
}

MessageAnswer ErrorBoxF(const QString& format, MessageArgs args) {
  return Box(MessageIcon::kStop, MessageButtons::kOk, FormatMessage(format, args));
}

MessageAnswer ErrorBoxTitled(const QString& title, const QString& text) {
  return Presenter().ShowTitledBox(MessageIcon::kStop, MessageButtons::kOk, title, text);
}

int AskYesNoF(const QString& format, MessageArgs args) {
  return Box(MessageIcon::kQuestion, MessageButtons::kYesNo,
             FormatMessage(format, args)) == MessageAnswer::kYes
             ? 1
             : 0;
}

void SetStatusTextById(int32_t id, MessageArgs args) {
  Presenter().SetStatus(MessageById(id, args));
}

void SetStatusText(const QString& format, MessageArgs args) {
  Presenter().SetStatus(FormatMessage(format, args));
}

// Severity 2 shows a warning box and 3 an error box; 0, 1 and any other value show an information
// box.
void ReportEngineError(int32_t id, int16_t severity) {
  switch (severity) {
    case kSeverityWarning:
      ShowMessageById(id);
      break;
    case kSeverityError:
      ShowErrorById(id);
      break;
    default:
      ShowInfoById(id);
      break;
  }
}

// A code missing from the table shows nothing and returns false; severity stays 0 only if
// MapEngineError does not write it.
bool ReportStatus(int32_t code) {
  int16_t severity = 0;
  int32_t id = MapEngineError(code, &severity);
  if (id == 0) return false;
  ReportEngineError(id, severity);
  return true;
}
