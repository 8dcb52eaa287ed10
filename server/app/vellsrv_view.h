// CVellsrvView: the server window's plain text view, whose lines wrap, and
// its test command, which translates the view's text for trying the engine
// without a client.
//
// The test command works through a session of the window's own, opened on its
// first use, which no bus client can name: it never disturbs the engine state
// of a client's session, and it waits its turn while the worker translates.

#ifndef VELL_SERVER_APP_VELLSRV_VIEW_H_
#define VELL_SERVER_APP_VELLSRV_VIEW_H_

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>

#include "server/dbus/session_owners.h"
#include "server/server_core.h"

// The test command's dictionary |name| in the folder DICT of |dict_folder|;
// one that an earlier version kept there as |old_name| (a file of that base
// name, or a folder) is used in its place.
QString TestDictPath(const QString& dict_folder, const char* name, const char* old_name);

class CVellsrvView : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Shows a message to the person at the window.
  using MessageFn = std::function<void(const QString&)>;

  CVellsrvView(ServerCore& core, SessionOwners& owners, const QString& dict_folder,
               QWidget* parent = nullptr);
  ~CVellsrvView() override;

  // Command 32771.  On its first use: opens the window's session on the
  // dictionary folder, locks and unlocks it, sets the test dictionaries and
  // mode (a failure to start the engine or to set the mode shows its message
  // and stops, and the next use tries again; dictionaries that cannot be
  // opened are told, and the command goes on without them).  Then translates
  // the view's text, when there is any, and puts the text, "------" and the
  // translation in place of the selection.
  void OnTest();

  // Ends the window's session, when it has one.
  void EndSession();

  int32_t session() const { return session_; }
  void set_message_fn(MessageFn fn) { message_ = std::move(fn); }

 signals:
  void sessionsChanged();

 private:
  bool PrepareFirstUse();

  ServerCore& core_;
  SessionOwners& owners_;
  QString dict_folder_;
  MessageFn message_;
  int32_t session_ = 0;
  bool ready_ = false;
};

#endif  // VELL_SERVER_APP_VELLSRV_VIEW_H_
