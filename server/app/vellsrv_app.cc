/*
 * Runs the server program. It reads the command line once, before any application object exists,
 * to answer --help or a bad line. It then builds a console or widget application according to the
 * automation switch, puts the document on the session bus and, when a person started it, shows the
 * main window. ServerLifetime listens to the document's and the view's session signals, to the
 * window's close and to a once-a-second bus check. It exits the event loop when no window is shown
 * and no session has been open for kIdleExitMs, or when the bus drops while no window is shown.
 */
#include "server/app/vellsrv_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "server/app/main_frame.h"
#include "server/app/server_texts.h"
#include "server/app/vellsrv_doc.h"
#include "server/app/vellsrv_options.h"

namespace {

// Period of the bus check: once a second the lifetime object looks whether the session bus
// connection is still up.
constexpr int kBusCheckMs = 1000;

// Ends the program when nobody needs it any more.
class ServerLifetime : public QObject {
 public:
  // Starts the bus check and calls Check at once, so a windowless server that no client calls
  // begins its countdown right away: started with --automation and never called, it exits after
  // 30000 ms.
  ServerLifetime(CVellsrvDoc& doc, bool window_open)
      : doc_(doc), window_open_(window_open) {
    // Single shot, and Check starts it only when it is not already running, so repeated session
    // changes while idle do not push the exit further out.
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleExitMs);
    connect(&idle_, &QTimer::timeout, this, [this] {
      // Idle is tested again at time-out, so the program exits only if it is still idle then.
      if (Idle()) QCoreApplication::exit(0);
    });
    connect(&doc_, &CVellsrvDoc::sessionsChanged, this, &ServerLifetime::Check);
    // A bus that goes away takes every client with it.
    bus_check_.setInterval(kBusCheckMs);
    connect(&bus_check_, &QTimer::timeout, this, [this] {
      // While a window is shown the person decides when the program ends, so a lost bus ends only
      // a windowless server.
      if (!window_open_ && !QDBusConnection::sessionBus().isConnected()) {
        QCoreApplication::exit(0);
      }
    });
    bus_check_.start();
    Check();
  }

  // The person closed the window: the program ends with it unless a client
  // still has a session.
  void WindowClosed() {
    window_open_ = false;
    // With no session open the program ends at once, without the idle delay; otherwise Check
    // leaves the countdown to start when the last session ends.
    if (Idle()) {
      QCoreApplication::exit(0);
    } else {
      Check();
    }
  }

  // Runs on every session change: arms the countdown when idle and cancels a running one as soon
  // as a session opens.
  void Check() {
    if (Idle()) {
      if (!idle_.isActive()) idle_.start();
    } else {
      idle_.stop();
    }
  }

 private:
  // Counts every session the server core holds, the view's own included, and not only those of bus
  // clients.
  bool Idle() { return !window_open_ && doc_.core().open_sessions() == 0; }

  CVellsrvDoc& doc_;
  bool window_open_;
  QTimer idle_;
  QTimer bus_check_;
};

// Reports a start-up failure in a message box when a window would be shown, and otherwise on
// standard error, since an automation start has no one to see a box.
void Complain(bool window, const char* text) {
  if (window) {
    QMessageBox::critical(nullptr, QLatin1String(server_texts::kAppName),
                          QString::fromUtf8(text));
  } else {
    std::fprintf(stderr, "vellsrv: %s\n", text);
  }
}

}  // namespace

// Returns 0 for --help, 2 for a line not understood, 1 when the session bus is missing or the
// document cannot be put on the bus, and otherwise the event loop's exit status.
int RunVellsrv(int argc, char** argv, Engine& engine) {
  // --help and a line not understood are answered before any window.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Parsed with no program folder, only to find --help or an error; the dictionary folder is
  // worked out again once the application knows its own folder.
  VellsrvOptions early = ParseVellsrvOptions(arguments, QString());
  if (early.help || !early.error.isEmpty()) {
    if (!early.error.isEmpty())
      std::fprintf(stderr, "vellsrv: %s\n", qPrintable(early.error));
    std::fputs(qPrintable(VellsrvUsage()), early.help ? stdout : stderr);
    return early.help ? 0 : 2;
  }
  // Read from the raw argv because the choice between a console and a widget application must be
  // made before either exists.
  bool automation = AsksForAutomation(argc, argv);
  std::unique_ptr<QCoreApplication> app;
  if (automation) {
    app = std::make_unique<QCoreApplication>(argc, argv);
  } else {
    app = std::make_unique<QApplication>(argc, argv);
    // ServerLifetime handles the window's close, and it may keep the program serving clients after
    // that.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  QCoreApplication::setApplicationName(QLatin1String(server_texts::kAppName));
  // Parsed again from the application's own argument list, with applicationDirPath as the base of
  // the default dictionary folder.
  VellsrvOptions options = ParseVellsrvOptions(QCoreApplication::arguments(),
                                               QCoreApplication::applicationDirPath());
  bool window = !options.automation;

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    Complain(window, server_texts::kNoSessionBus);
    return 1;
  }
  CVellsrvDoc doc(engine, bus, options.dict_dir);
  // A worker that did not start is reported, but start-up goes on.
  if (!doc.core().worker_started())
    Complain(window, server_texts::kCreateTranThreadFailed);
  // Any result other than kServing is reported as the name being taken, and on standard error even
  // when a window would be shown.
  if (doc.PutOnBus() != CVellsrvDoc::BusStart::kServing) {
    std::fprintf(stderr, "vellsrv: %s\n", server_texts::kNameTaken);
    return 1;
  }

  // Built before the frame, so that the frame's signals can be connected to its slots.
  ServerLifetime lifetime(doc, window);
  std::unique_ptr<CMainFrame> frame;
  if (window) {
    frame = std::make_unique<CMainFrame>(doc);
    QObject::connect(frame->view(), &CVellsrvView::sessionsChanged, &lifetime,
                     &ServerLifetime::Check);
    QObject::connect(frame.get(), &CMainFrame::closed, &lifetime,
                     &ServerLifetime::WindowClosed);
    frame->show();
  }
  int status = app->exec();
  frame.reset();
  return status;
}
