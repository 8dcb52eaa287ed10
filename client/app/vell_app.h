// CVellApp: the application object of vorn.  It starts the program in a
// fixed order, keeps what the other parts reach through it (Transrv, the
// main window), and takes everything down at exit.
//
// Start-up (InitInstance), each failing step ending the start:
//  1. the session bus (message 101 without one);
//  2. the recent-file list; the installation folder (theSettings);
//  3. the command line (command_line.h);
//  4. one instance (single_instance.h): a second plain start hands over to
//     the first and ends quietly; one that opens a file, runs for
//     automation or translates the clipboard goes on as an instance of its
//     own;
//  5. the translation server, found or started (server_binding.h), and the
//     session opened with SYSTEM/TrnsTimeOut (30000 ms; message 40421 when
//     the server refuses);
//  6. the opening screen vorn-opener, started beside the program and not
//     waited for;
//  7. the work folder (application data, never the installation);
//  8. the document, the main window and the view;
//  9. the settings, in order: the window's place (applied), tool bar,
//     spelling (applied), font and colours (applied), mode, dictionaries
//     (sent), the mode string (sent), browser, floating bar, web
//     translation, cache limits;
// 10. the main window becomes the server's client window: completions reach
//     it as commands; the page writer translates through the server; the
//     automation object "OrvaneEK.Document" goes on the bus at /Document;
//     the floating bar is made and, unless "qr" leaves the web aside, the
//     browser link starts (StartBrowserWithBar: the browser opens, or 40494
//     says it cannot be found); the bar goes beside the browser;
// 11. the file named on the command line opens (as File > Open opens it);
//     the main window shows, minimised when a browser is chosen
//     (BROWSER/TYPE other than 2) unless "qr" is given, and the instance
//     answers a second start.
// Started for automation the main window stays hidden, and neither the
// browser link, the web command target (CSurfCmd), the floating bar nor the
// schedule is made.
// The edition (edition.h) is known before all this: the school edition has
// its own name and settings.
//
// Exit (ExitInstance): the session ends (Transrv), the floating bar's shown
// flag is written (SYSTEM/DISPBWIN), the instance lock is released.

#ifndef VELL_CLIENT_APP_VELL_APP_H_
#define VELL_CLIENT_APP_VELL_APP_H_

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "client/app/command_line.h"
#include "client/app/recent_files.h"

class BrowserLink;
class CAppSettings;
class CheckerMessages;
class CBwin;
class CScheduleCmd;
class CScheduleListWnd;
class CMainFrame;
class CSurfCmd;
class CVellDoc;
class CVellDocAutomation;
class VornAutomationHost;
class SettingsStore;
class SingleInstance;
class Transrv;
class QTimer;
namespace grammar {
class GrammarChecker;
}

class CVellApp : public QObject {
  Q_OBJECT

 public:
  // |program_dir| is where vorn, vorn-opener and vorn.srv lie; |store| the
  // settings (not owned).
  CVellApp(const QDBusConnection& bus, const QString& program_dir, SettingsStore& store);
  ~CVellApp() override;

  // The start; false when the program ends (exit_status() tells how).
  bool InitInstance(const QStringList& arguments);
  void ExitInstance();
  int exit_status() const { return exit_status_; }

  Transrv* server() { return server_.get(); }
  CMainFrame* main_frame() { return frame_.get(); }
  // The automation object "OrvaneEK.Document" at /Document.
  CVellDocAutomation* automation() { return automation_.get(); }
  const CTranCmdLineInfo& command_line() const { return command_line_; }
  RecentFileList& recent_files() { return recent_; }
  bool IsMainWndEnabled() const;

  // The commands of the application.
  bool OnCommand(int command);
  // Exit: the main window closes once the event loop is idle; a run under
  // way is stopped after a question (none when |ask| is false).
  void OnAppExit(bool ask = true);
  void OnAppAbout();
  // The setup sheet (command 32771), then WM_TRNSSETUPCLOSE to a program
  // driving vorn.
  void OnSetup();

  // The floating bar (vell_app_web.cc): shown or hidden, and the flag
  // that SYSTEM/DISPBWIN keeps.
  void ShowButtonBar();
  void HideButtonBar();
  CBwin* button_bar() { return bar_.get(); }
  CScheduleCmd* schedule() { return schedule_.get(); }
  CSurfCmd* surf() { return surf_.get(); }
  // The schedule list window, made when missing.
  CScheduleListWnd* ShowScheduleList();

  // SIGTERM, SIGINT or SIGHUP: every dialog is cancelled and the program
  // ends as the exit command ends it, in every state (RunVorn ends a program
  // still starting once its start returns).
  void OnTerminationSignal();
  bool terminating() const { return terminating_; }

  // Whether to start vorn-opener (tests turn it off).
  void set_start_opener(bool start) { start_opener_ = start; }

 private:
  bool OpenServerSession();
  void LoadSettings();
  void BringForward();
  void OnServerLost();
  void CancelModalDialogs();
  // The browser link and the web translation's commands (vell_app_web.cc).
  void StartWebTranslation();
  void EndWebTranslation();
  void StartButtonBarAndSchedule();
  // The end of a translation run: the automation return, the clipboard run.
  void OnRunEnded();
  void SendAutomationReturn();

  QDBusConnection bus_;
  QString program_dir_;
  SettingsStore& store_;
  RecentFileList recent_;
  CTranCmdLineInfo command_line_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<Transrv> server_;
  std::unique_ptr<CVellDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<VornAutomationHost> automation_host_;
  std::unique_ptr<CVellDocAutomation> automation_;
  std::unique_ptr<BrowserLink> browser_;
  std::unique_ptr<CSurfCmd> surf_;
  // The grammar checker: started by the spelling settings, ended at exit.
  std::unique_ptr<CheckerMessages> checker_messages_;
  std::unique_ptr<grammar::GrammarChecker> checker_;
  std::unique_ptr<CBwin> bar_;
  std::unique_ptr<CScheduleCmd> schedule_;
  QPointer<CScheduleListWnd> schedule_list_;
  bool bar_shown_ = false;
  bool close_when_idle_ = false;
  bool start_opener_ = true;
  bool exited_ = false;
  bool started_ = false;
  bool terminating_ = false;
  QTimer* cancel_timer_ = nullptr;
  int exit_status_ = 0;
};

// The browser and the floating bar at the start: unless |no_web| ("qr"),
// the browser link starts (ApplyBrowserSettings: the chosen browser opens,
// or message 40494 says that it cannot be found and BROWSER/TYPE is none
// for this run); then the browser comes forward and the bar goes to its
// saved place (BUTTONKEEP 1) or to the top right corner of the browser's
// page (0).
void StartBrowserWithBar(CAppSettings& settings, CBwin& bar, bool no_web);

// The program vorn; its exit status.
int RunVorn(int argc, char** argv);

#endif  // VELL_CLIENT_APP_VELL_APP_H_
