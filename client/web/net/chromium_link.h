// Chromium driven over its DevTools pipe: the browser is started with
// --remote-debugging-pipe, reads the protocol's commands as JSON, each ended
// by a NUL, on its file descriptor 3 and writes the answers and events the
// same way on its descriptor 4.  No TCP port is opened.
//
// The link starts its own Chromium with a profile folder of its own
// (--user-data-dir) and ends only that process.  The current tab is the page
// target that the link last showed a page in, else the browser's first page.
// Load progress comes from the page's events (Page.frameStartedLoading,
// Page.loadEventFired).  Every wait pumps the event loop and is bounded: a
// command's answer by the command time-out, a load by the load time limit.

#ifndef VELL_CLIENT_WEB_NET_CHROMIUM_LINK_H_
#define VELL_CLIENT_WEB_NET_CHROMIUM_LINK_H_

#include <sys/types.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "client/web/net/browser_link.h"

struct ChromiumOptions {
  QString program = QStringLiteral("/usr/bin/chromium");
  QString profile_dir;     // --user-data-dir; must be set
  bool headless = false;   // tests: no window
  QStringList extra_args;  // e.g. --no-sandbox where the sandbox cannot run
  int command_ms = 30000;  // one command's answer (BROWSER/TimeOut)
  int load_ms = 100000;    // a page's load (SYSTEM/LoadTimeOut)
  int start_ms = 30000;    // the browser's first answer
};

class ChromiumLink : public BrowserLink {
 public:
  explicit ChromiumLink(ChromiumOptions options);
  ~ChromiumLink() override;
  ChromiumLink(const ChromiumLink&) = delete;
  ChromiumLink& operator=(const ChromiumLink&) = delete;

  bool Start() override;
  bool IsRunning() override;
  bool started_now() const override { return started_now_; }
  QString failed_program() const override { return failed_program_; }
  int failure_code() const override { return failure_code_; }
  bool Activate() override;
  // The window's bounds (Browser.getWindowForTarget) less what stands above
  // the page (its tabs and tool bar): the page's height from
  // Page.getLayoutMetrics.
  bool PageArea(QRect* area) override;
  bool CurrentPage(BrowserPage* page) override;
  bool OpenUrl(const QString& url, bool new_window) override;
  void Close() override;

  // Runs |expression| in the current tab (a click on a link, say); with
  // |wait_for_load| waits for the load that it starts.  False when the
  // script failed or the load did not end in time.
  bool RunScript(const QString& expression, bool wait_for_load);
  // A PNG of the current tab; empty when it cannot be had.
  QByteArray CaptureScreenshot();
  // The protocol's error text of the last command that failed.
  const QString& last_error() const { return last_error_; }

 private:
  // Sends |method| with |params| (to the attached page when |session| is
  // set) and waits for its answer's result; false on an error or time-out.
  bool Call(const QString& method, const QJsonObject& params, bool session,
            QJsonObject* result);
  // Reads what the browser wrote within |ms|; false when the pipe closed.
  bool Pump(int ms);
  void HandleMessage(const QByteArray& json);
  // Attaches to |target_id| with Page events on; false when it cannot.
  bool Attach(const QString& target_id);
  bool EnsureTarget();
  bool WaitForLoad();
  void EndProcess();
  // Start() failed with |code|: the browser is not running.
  bool StartFailed(int code);

  ChromiumOptions options_;
  pid_t pid_ = -1;
  int to_browser_ = -1;    // our end of the browser's descriptor 3
  int from_browser_ = -1;  // our end of its descriptor 4
  QByteArray pending_;     // bytes read, not yet a whole message
  int next_id_ = 1;
  QList<QJsonObject> answers_;
  QString target_id_;
  QString session_id_;
  bool load_fired_ = false;
  bool started_now_ = false;
  QString last_error_;
  QString failed_program_;
  int failure_code_ = 0;
};

#endif  // VELL_CLIENT_WEB_NET_CHROMIUM_LINK_H_
