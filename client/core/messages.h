// The workbench's message boxes and status-pane texts.
//
// Texts come from the string table by id (message_texts.h) or are formats of
// the program's own; arguments are typed values, never read by a format that
// does not match them, and a person's text is only ever an argument.  Every
// text is built by a bounded formatter: at most kMessageChars characters,
// the rest cut.  A text id that the table lacks shows 41199 with the id, or
// "No Message ID. ID = %d" when that is missing too.
//
// Boxes and the status pane go through a MessagePresenter: by default message
// boxes over the main window and the status bar set with SetMessageStatusBar;
// tests and programs without a screen install their own.
//
// The usual way to report a status:
//   int16_t severity;
//   if (int32_t id = MapEngineError(status, &severity)) ReportEngineError(id, severity);

#ifndef VELL_CLIENT_CORE_MESSAGES_H_
#define VELL_CLIENT_CORE_MESSAGES_H_

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <variant>

class QStatusBar;
class QWidget;

// The most characters a formatted message holds.
inline constexpr int kMessageChars = 511;

// One argument of a message: a number or a text.
class MessageArg {
 public:
  MessageArg(int value) : value_(static_cast<long long>(value)) {}
  MessageArg(long value) : value_(static_cast<long long>(value)) {}
  MessageArg(long long value) : value_(value) {}
  MessageArg(unsigned value) : value_(static_cast<long long>(value)) {}
  MessageArg(unsigned long value) : value_(static_cast<long long>(value)) {}
  MessageArg(const QString& text) : value_(text) {}
  // UTF-8.
  MessageArg(const char* text) : value_(QString::fromUtf8(text)) {}

  bool is_number() const { return std::holds_alternative<long long>(value_); }
  long long number() const;
  QString text() const;

 private:
  std::variant<long long, QString> value_;
};

using MessageArgs = std::initializer_list<MessageArg>;

// printf-style formatting of |format| with |args|: %d %i %u %x %X %c %s and
// %%, with the flags "-" and "0", a width and the length letters l and h.  A
// placeholder without its argument stays as written; a number given for %s
// is written in decimal and a text given for a number as it is.
QString FormatMessage(const QString& format, MessageArgs args = {});

// The text of |id| formatted with |args|, with the fallbacks above.
QString MessageById(int32_t id, MessageArgs args = {});

enum class MessageIcon { kExclamation, kStop, kInformation, kQuestion };
enum class MessageButtons { kOk, kYesNo, kYesNoCancel };
// What a box answers.
enum class MessageAnswer { kOk, kYes, kNo, kCancel };

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual MessageAnswer ShowBox(MessageIcon icon, MessageButtons buttons,
                                const QString& text) = 0;
  // A box with a title of its own, for a part of the program that names
  // itself in its boxes; by default a box as ShowBox shows it.
  virtual MessageAnswer ShowTitledBox(MessageIcon icon, MessageButtons buttons,
                                      const QString& title, const QString& text) {
    (void)title;
    return ShowBox(icon, buttons, text);
  }
  // Puts |text| into the main window's status pane, if there is one.
  virtual void SetStatus(const QString& text) = 0;
};

// Installs |presenter| (not owned); nullptr goes back to the default.
void SetMessagePresenter(MessagePresenter* presenter);
// The default presenter's boxes stand over |window| with |title|, and its
// status texts go to |status_bar|; each may be null.
void SetMessageWindow(QWidget* window, const QString& title);
void SetMessageStatusBar(QStatusBar* status_bar);

// Boxes by text id.
void ShowMessageById(int32_t id, MessageArgs args = {});  // exclamation
void ShowErrorById(int32_t id, MessageArgs args = {});    // stop
void ShowInfoById(int32_t id, MessageArgs args = {});     // information
// Yes/No: 1 for Yes, else 0.
int AskYesNoById(int32_t id, MessageArgs args = {});
// Yes/No/Cancel: 1 Yes, 2 Cancel, 0 No.
int AskYesNoCancelById(int32_t id, MessageArgs args = {});

// Boxes of the program's own formats; the button pressed (always kOk).
MessageAnswer MessageBoxF(const QString& format, MessageArgs args = {});
MessageAnswer InfoBoxF(const QString& format, MessageArgs args = {});
MessageAnswer ErrorBoxF(const QString& format, MessageArgs args = {});
// A stop box titled |title| in place of the main window's title.
MessageAnswer ErrorBoxTitled(const QString& title, const QString& text);
// Yes/No with a format of the program's own: 1 for Yes, else 0.
int AskYesNoF(const QString& format, MessageArgs args = {});

// The status pane.
void SetStatusTextById(int32_t id, MessageArgs args = {});
void SetStatusText(const QString& format, MessageArgs args = {});

// Shows message |id| in the box of |severity|: 2 exclamation, 3 stop, any
// other information.  No arguments are passed.
void ReportEngineError(int32_t id, int16_t severity);
// MapEngineError and ReportEngineError together; false for a code that the
// table lacks, which shows nothing.
bool ReportStatus(int32_t code);

#endif  // VELL_CLIENT_CORE_MESSAGES_H_
