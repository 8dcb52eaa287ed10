// vorn's own automation object on the session bus: "OrvaneEK.Document" at
// "/Document", the ten methods through which another program drives vorn,
// and the notices it sends that program.
//
// Text crosses as byte arrays (CP949), file names as file-system bytes.  A
// by-reference argument is both in and out.  The notices are signals of the
// interface addressed to one program only: those of a conversation
// (WM_TRANSCOMPLETE, WM_QENTRIXCLOSE, WM_TRNSSETUPCLOSE) to the program that
// called TranOpen, those of a page translation (WM_PAGETRANSRATE,
// WM_PAGETRANSCOMPLETE) to the program that called TranHtml; each carries
// the caller's window number and the message's two parameters.  The second
// parameter of WM_PAGETRANSCOMPLETE is the page writer's status: 1 when the
// page was written whole, 2 (page_runner::kStopped) when its program stopped
// it, else why it was not; a page written with a sentence that the server
// refused (left in English) gives the server's status.
// WM_PAGETRANSSTOP is a method: it stops the caller's own pages, the running
// one and those queued; another program's pages go on.
//
// The conversation belongs to the program that opened it (its unique bus
// name): another program's TranGet, TranStart, TranSetup and TranDict are
// answered "not open", its TranClose and SetVisible do nothing, and the
// conversation ends when its program leaves the bus.  Without a conversation
// any program may show or hide the window.  No call opens a box, but one: the
// first TranStart of a conversation that would clear a document with
// unsaved changes while the window is shown asks the person at it first,
// as File > Open does (the call's answer waits for theirs); kept, the call
// answers kDocumentKept.  Later clears of the conversation drop only its own
// work and ask nothing.  Each answers a status.  A file a caller names must be
// an absolute name of a regular
// file, never a link (client/core/safe_files.h).
//
// TranHtml writes the translated page only to the file the caller names (a
// new file renamed into place when complete) and answers with the view's id,
// never an address of vorn's.

#ifndef VELL_CLIENT_APP_AUTOMATION_DOCUMENT_AUTOMATION_H_
#define VELL_CLIENT_APP_AUTOMATION_DOCUMENT_AUTOMATION_H_

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <cstdint>

#include "client/app/automation/automation_host.h"
#include "client/app/automation/page_runner.h"

namespace document_automation {

inline constexpr char kService[] = "OrvaneEK.Document";
inline constexpr char kInterface[] = "OrvaneEK.Document";
inline constexpr char kPath[] = "/Document";

inline constexpr int32_t kOk = 0;
inline constexpr int32_t kNotOpen = -1;
inline constexpr int32_t kAlreadyOpen = -2;
inline constexpr int32_t kNoFile = -3;
inline constexpr int32_t kUnknownKind = -5;
inline constexpr int32_t kNoView = -6;
// TranStart's clear would have dropped the changes of the person at the
// window, who kept the document (or is still being asked).
inline constexpr int32_t kDocumentKept = -7;

// The id of vorn's one view, given out by TranHtml.
inline constexpr int32_t kViewId = 1;

// TranClose lets the event loop run SYSTEM/CancelWaitCnt rounds of 1 ms so
// that the dialogs it cancelled can close: 10 by default, at most 1000 (about
// a second), however large the setting.
inline constexpr int32_t kDefaultCancelWaitCount = 10;
inline constexpr int32_t kMaxCancelWaitCount = 1000;
// SYSTEM/CancelWaitCnt of the program's settings, held to 0 ..
// kMaxCancelWaitCount.
int32_t ReadCancelWaitCount();

inline constexpr int kReturnCommand = 32860;
inline constexpr int kSetupCommand = 32771;
inline constexpr int kDictionaryCommand = 32799;
inline constexpr int kTranslateToEndCommand = 32773;

}  // namespace document_automation

class CVellDocAutomation : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "OrvaneEK.Document")
  Q_CLASSINFO("D-Bus Introspection",
              "<interface name=\"OrvaneEK.Document\">"
              "<method name=\"GetVisible\"><arg name=\"visible\" type=\"b\" "
              "direction=\"out\"/></method>"
              "<method name=\"SetVisible\"><arg name=\"show\" type=\"b\" "
              "direction=\"in\"/></method>"
              "<method name=\"TranClose\"/>"
              "<method name=\"TranSetup\"><arg name=\"status\" type=\"i\" "
              "direction=\"out\"/></method>"
              "<method name=\"TranVersion\"><arg name=\"version\" type=\"ay\" "
              "direction=\"out\"/></method>"
              "<method name=\"TranDict\">"
              "<arg name=\"word\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"status\" type=\"i\" direction=\"out\"/>"
              "</method>"
              "<method name=\"TranGet\">"
              "<arg name=\"kind\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"status\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"file\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"text\" type=\"ay\" direction=\"out\"/>"
              "<arg name=\"status\" type=\"i\" direction=\"out\"/>"
              "</method>"
              "<method name=\"TranOpen\">"
              "<arg name=\"kind\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"window\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"caption\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"status\" type=\"i\" direction=\"out\"/>"
              "</method>"
              "<method name=\"TranStart\">"
              "<arg name=\"kind\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"text\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"show\" type=\"b\" direction=\"in\"/>"
              "<arg name=\"clear\" type=\"b\" direction=\"in\"/>"
              "<arg name=\"translate\" type=\"b\" direction=\"in\"/>"
              "<arg name=\"status\" type=\"i\" direction=\"out\"/>"
              "</method>"
              "<method name=\"TranHtml\">"
              "<arg name=\"input\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"output\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"base\" type=\"ay\" direction=\"in\"/>"
              "<arg name=\"flags\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"window\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"view\" type=\"i\" direction=\"in\"/>"
              "<arg name=\"status\" type=\"i\" direction=\"out\"/>"
              "<arg name=\"view\" type=\"i\" direction=\"out\"/>"
              "</method>"
              "<method name=\"WM_PAGETRANSSTOP\"/>"
              "<signal name=\"WM_TRANSCOMPLETE\">"
              "<arg name=\"window\" type=\"i\"/><arg name=\"wparam\" type=\"i\"/><arg "
              "name=\"lparam\" type=\"i\"/>"
              "</signal>"
              "<signal name=\"WM_QENTRIXCLOSE\">"
              "<arg name=\"window\" type=\"i\"/><arg name=\"wparam\" type=\"i\"/><arg "
              "name=\"lparam\" type=\"i\"/>"
              "</signal>"
              "<signal name=\"WM_TRNSSETUPCLOSE\">"
              "<arg name=\"window\" type=\"i\"/><arg name=\"wparam\" type=\"i\"/><arg "
              "name=\"lparam\" type=\"i\"/>"
              "</signal>"
              "<signal name=\"WM_PAGETRANSRATE\">"
              "<arg name=\"window\" type=\"i\"/><arg name=\"wparam\" type=\"i\"/><arg "
              "name=\"lparam\" type=\"i\"/>"
              "</signal>"
              "<signal name=\"WM_PAGETRANSCOMPLETE\">"
              "<arg name=\"window\" type=\"i\"/><arg name=\"wparam\" type=\"i\"/><arg "
              "name=\"lparam\" type=\"i\"/>"
              "</signal>"
              "</interface>")

 public:
  CVellDocAutomation(AutomationHost& host, const QDBusConnection& bus,
                     QObject* parent = nullptr);
  // Tells the conversation's program that vorn ends (WM_QENTRIXCLOSE).
  ~CVellDocAutomation() override;

  // Puts the object at "/Document"; false when the path is taken.
  bool Register();

  PageRunner& pages() { return pages_; }
  bool is_open() const { return open_; }

  // Notices of the conversation that other parts of vorn send: the end of a
  // TranStart run or the return command (WM_TRANSCOMPLETE), the setup
  // sheet closed (WM_TRNSSETUPCLOSE).
  void NotifyTranslationComplete();
  void NotifySetupClosed();
  // The return command: the user chose the return item, or a run started
  // without showing the window ended.
  void OnReturnCommand();
  // Whether a run started by TranStart without the window still has to
  // tell its caller that it ended.
  bool return_pending() const { return return_pending_; }
  bool return_item_shown() const { return return_item_shown_; }

 public slots:
  Q_SCRIPTABLE bool GetVisible();
  Q_SCRIPTABLE void SetVisible(bool show);
  Q_SCRIPTABLE void TranClose();
  Q_SCRIPTABLE int TranSetup();
  Q_SCRIPTABLE QByteArray TranVersion();
  Q_SCRIPTABLE int TranDict(const QByteArray& word);
  Q_SCRIPTABLE QByteArray TranGet(int kind, int status_in, const QByteArray& file,
                                  int& status);
  Q_SCRIPTABLE int TranOpen(int kind, int window, const QByteArray& caption);
  Q_SCRIPTABLE int TranStart(int kind, const QByteArray& text, bool show, bool clear,
                             bool translate);
  Q_SCRIPTABLE int TranHtml(const QByteArray& input, const QByteArray& output,
                            const QByteArray& base, int flags, int window, int view_in,
                            int& view);
  Q_SCRIPTABLE void WM_PAGETRANSSTOP();

 private:
  // The unique bus name of the program calling now; empty outside a call.
  QString Caller() const;
  // Whether the conversation is open and the caller is the program that
  // opened it (a call from inside vorn, outside the bus, always is).
  bool IsCallerOwner() const;
  // Ends the conversation: no owner, no return item, no end owed.
  void EndConversation();
  // Sends |name| (window, wparam, lparam) to |target| alone.
  void Notify(const QString& target, const char* name, int window, int wparam,
              int lparam);

  AutomationHost& host_;
  QDBusConnection bus_;
  PageRunner pages_;
  bool registered_ = false;

  // The conversation opened by TranOpen.
  bool open_ = false;
  // A TranStart waits for the person's answer about a changed document.
  bool asking_ = false;
  // A TranStart of this conversation has cleared the document: what it
  // holds now is the conversation's.
  bool owns_document_ = false;
  int32_t client_window_ = 0;
  QByteArray caption_;
  QString client_;               // the program that opened it
  QDBusServiceWatcher watcher_;  // ends the conversation when client_ leaves
  bool return_item_shown_ = false;
  bool return_pending_ = false;
};

#endif  // VELL_CLIENT_APP_AUTOMATION_DOCUMENT_AUTOMATION_H_
