#include "client/app/automation/document_automation.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>
#include <algorithm>

#include "client/core/app_settings.h"
#include "client/core/safe_files.h"
#include "client/core/settings_store.h"
#include "client/web/page_writer.h"
#include "platform/text_encoding.h"

using namespace document_automation;

namespace {

// String 111, the version text of the automation interface.
constexpr char kVersionText[] = "Orvane EK Ver1.00";

}  // namespace

int32_t document_automation::ReadCancelWaitCount() {
  return ReadSettingInt(section::kSystem, "CancelWaitCnt", kDefaultCancelWaitCount, 0,
                        kMaxCancelWaitCount);
}

CVellDocAutomation::CVellDocAutomation(AutomationHost& host, const QDBusConnection& bus,
                                       QObject* parent)
    : QObject(parent), host_(host), bus_(bus), pages_(host) {
  watcher_.setConnection(bus_);
  watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          [this](const QString& name) {
            if (open_ && name == client_) EndConversation();
          });
  connect(&pages_, &PageRunner::progress, this,
          [this](const QString& caller, int window, int percent) {
            Notify(caller, "WM_PAGETRANSRATE", window, percent, 0);
          });
  connect(&pages_, &PageRunner::completed, this,
          [this](const QString& caller, int window, int status) {
            // The first parameter stays 0; the second tells the caller whether
            // the page was written (1) or why not (a page writer status).
            Notify(caller, "WM_PAGETRANSCOMPLETE", window, 0, status);
          });
}

CVellDocAutomation::~CVellDocAutomation() {
  if (client_window_ != 0) Notify(client_, "WM_QENTRIXCLOSE", client_window_, 0, 0);
  if (registered_) bus_.unregisterObject(QLatin1String(kPath));
}

bool CVellDocAutomation::Register() {
  registered_ = bus_.registerObject(QLatin1String(kPath), this,
                                    QDBusConnection::ExportScriptableSlots);
  return registered_;
}

QString CVellDocAutomation::Caller() const {
  return calledFromDBus() ? message().service() : QString();
}

void CVellDocAutomation::Notify(const QString& target, const char* name, int window,
                                int wparam, int lparam) {
  if (target.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createTargetedSignal(
      target, QLatin1String(kPath), QLatin1String(kInterface), QLatin1String(name));
  signal << window << wparam << lparam;
  bus_.send(signal);
}

void CVellDocAutomation::NotifyTranslationComplete() {
  if (client_window_ != 0) Notify(client_, "WM_TRANSCOMPLETE", client_window_, 0, 0);
}

void CVellDocAutomation::NotifySetupClosed() {
  if (client_window_ != 0) Notify(client_, "WM_TRNSSETUPCLOSE", client_window_, 0, 0);
}

bool CVellDocAutomation::GetVisible() { return host_.MainWindowVisible(); }

void CVellDocAutomation::SetVisible(bool show) {
  // While a conversation is open the window is its program's: another
  // program neither hides it nor shows it.
  if (open_ && !IsCallerOwner()) return;
  host_.ShowMainWindow(show);
}

void CVellDocAutomation::OnReturnCommand() {
  return_pending_ = false;
  NotifyTranslationComplete();
}

bool CVellDocAutomation::IsCallerOwner() const {
  return open_ && (!calledFromDBus() || message().service() == client_);
}

void CVellDocAutomation::EndConversation() {
  owns_document_ = false;
  if (return_item_shown_) {
    host_.RemoveReturnItem();
    return_item_shown_ = false;
  }
  if (!client_.isEmpty()) watcher_.removeWatchedService(client_);
  return_pending_ = false;
  caption_.clear();
  client_window_ = 0;
  client_.clear();
  open_ = false;
}

void CVellDocAutomation::TranClose() {
  // Only the program that opened the conversation ends it.
  if (open_ && !IsCallerOwner()) return;
  if (return_item_shown_) {
    host_.RemoveReturnItem();
    return_item_shown_ = false;
  }
  host_.CloseDialogs();
  // The cancelled dialogs close; a quit that comes meanwhile ends the wait.
  const int32_t rounds = std::clamp(host_.CancelWaitCount(), 0, kMaxCancelWaitCount);
  for (int32_t i = 0; i < rounds && !host_.Quitting(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
  }
  EndConversation();
}

int CVellDocAutomation::TranSetup() {
  if (!IsCallerOwner()) return kNotOpen;
  host_.PostCommand(kSetupCommand);
  return kOk;
}

QByteArray CVellDocAutomation::TranVersion() {
  return QByteArray::fromStdString(text_encoding::Cp949(kVersionText));
}

int CVellDocAutomation::TranDict(const QByteArray& word) {
  if (!IsCallerOwner()) return kNotOpen;
  host_.SetDictionaryRequest(word);
  host_.PostCommand(kDictionaryCommand);
  host_.BringToFront();
  return kOk;
}

QByteArray CVellDocAutomation::TranGet(int kind, int, const QByteArray& file,
                                       int& status) {
  QByteArray text;
  if (!host_.HasView() || !host_.HasTextPane()) {
    status = kNoView;
    return text;
  }
  if (!IsCallerOwner()) {
    status = kNotOpen;
    return text;
  }
  status = kOk;
  switch (kind) {
    case 0:
      if (!host_.TranslationText(&text)) status = kNoView;
      break;
    case 1:
      // The pane reports a file it cannot write; the caller hears no file.
      if (!host_.WriteTranslation(file)) status = kNoFile;
      break;
    case 2:
      host_.CopyTranslation();
      break;
    default:
      status = kUnknownKind;
      break;
  }
  return text;
}

int CVellDocAutomation::TranOpen(int kind, int window, const QByteArray& caption) {
  if (open_) return kAlreadyOpen;
  if (kind != 0) return kUnknownKind;
  client_window_ = window;
  caption_ = caption;
  client_ = Caller();
  open_ = true;
  // The conversation ends with its program: one that leaves the bus without
  // TranClose does not hold vorn for everyone else.
  if (!client_.isEmpty()) {
    watcher_.addWatchedService(client_);
    if (!bus_.interface()->isServiceRegistered(client_).value()) EndConversation();
  }
  return kOk;
}

int CVellDocAutomation::TranStart(int kind, const QByteArray& text, bool show, bool clear,
                                  bool translate) {
  if (!IsCallerOwner()) return kNotOpen;
  if (!host_.HasView() || !host_.HasTextPane()) return kNoView;
  // A file is checked before the document is touched: an absolute name of a
  // regular file within the size cap, never a link, a pipe or a device.
  if (kind == 1 && safe_files::CheckReadable(text, safe_files::Origin::kCaller) !=
                       safe_files::Error::kNone)
    return kNoFile;
  // Changes of the person at the window are not dropped unasked: the first
  // clear of a conversation asks about them; after it the document holds
  // only the conversation's work.  While the question is open no other
  // start goes ahead.
  if (asking_) return kDocumentKept;
  if (clear && !owns_document_) {
    asking_ = true;
    const bool may_clear = host_.SaveModified();
    asking_ = false;
    if (!may_clear) return kDocumentKept;
  }
  if (clear) owns_document_ = true;
  if (return_item_shown_) {
    host_.RemoveReturnItem();
    return_item_shown_ = false;
  }
  if (show) {
    if (!caption_.isEmpty() && client_window_ != 0) {
      host_.ShowReturnItem(caption_);
      return_pending_ = false;
      return_item_shown_ = true;
    }
    host_.SetPaneRedraw(true);
    host_.BringToFront();
  } else {
    return_pending_ = true;
    host_.SetPaneRedraw(false);
  }
  if (clear) host_.ResetDocument();
  host_.RememberCaret();
  int status = kOk;
  switch (kind) {
    case 0:
      host_.InsertText(text, AutomationHost::InsertPlace::kAtCaret);
      break;
    case 1:
      if (!host_.InsertFile(text, AutomationHost::InsertPlace::kAtCaret))
        status = kNoFile;
      break;
    case 2:
      host_.InsertClipboard(clear);
      break;
    default:
      status = kUnknownKind;
      break;
  }
  // Without a run behind the translate command the caller would wait for an
  // end that never comes: it hears at once that the view cannot translate.
  if (status == kOk && translate && !host_.CanTranslate()) status = kNoView;
  if (status != kOk || !translate) {
    // Nothing runs: the pane draws again and no end is owed.
    return_pending_ = false;
    host_.SetPaneRedraw(true);
    return status;
  }
  host_.RestoreCaret();
  host_.PostCommand(kTranslateToEndCommand);
  return kOk;
}

int CVellDocAutomation::TranHtml(const QByteArray& input, const QByteArray& output,
                                 const QByteArray& base, int flags, int window,
                                 int view_in, int& view) {
  view = view_in;
  if (!host_.HasView()) return kNoView;
  // Both names are checked now, so that the caller hears of a name that can
  // never be read or written at once rather than after the queue.
  if (safe_files::CheckReadable(input, safe_files::Origin::kCaller) !=
          safe_files::Error::kNone ||
      safe_files::CheckWritable(output, safe_files::Origin::kCaller) !=
          safe_files::Error::kNone)
    return kNoFile;
  PageRequest request;
  request.input = input;
  request.output = output;
  request.base = base;
  // Only the scan options: a caller never has vorn write a file it did not
  // name, such as the debug trace.
  request.flags = static_cast<uint32_t>(flags) & page_writer::kScanOptionMask;
  request.window = window;
  request.caller = Caller();
  pages_.Enqueue(std::move(request));
  view = kViewId;
  return kOk;
}

void CVellDocAutomation::WM_PAGETRANSSTOP() { pages_.Stop(Caller()); }
