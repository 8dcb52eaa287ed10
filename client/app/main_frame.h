// CMainFrame: the main window of vorn: the tool bar with the logo, the
// status bar whose message pane the message functions write, and the view.
//
// Closing it during a translation run asks whether to stop the run (when the
// window is shown), stops it and waits for the run to end, then saves the
// window's place (CORDINATE/MAINWNDPLACE).  A close
// asked by the window manager while no modal dialog is open goes through the
// exit command, so the application ends the same way as from the menu.

#ifndef VELL_CLIENT_APP_MAIN_FRAME_H_
#define VELL_CLIENT_APP_MAIN_FRAME_H_

#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>

#include "client/app/main_toolbar.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/core/app_settings.h"

class CBwin;
class QAction;
class QLabel;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CVellDoc& doc, CAppSettings& settings, bool patent_mode,
             QWidget* parent = nullptr);
  ~CMainFrame() override;

  CVellView* view() { return view_; }
  // Puts |view| (owned from now on) in place of the current view.
  void SetView(CVellView* view);
  CMainToolBar* tool_bar() { return tool_bar_; }
  QAction* action(int command) { return actions_.value(command); }
  // A command's menu item made elsewhere, found by action() from now on.
  void RegisterCommandAction(int command, QAction* item) {
    actions_.insert(command, item);
  }
  // The recent files in the File menu, "&1 path" and on, as the commands
  // from kCommandMruFirst.
  void SetRecentFiles(const QStringList& files);

  // Runs a command by its id: the view first, then the frame and the
  // application (set_command_handler).
  void OnCommand(int command);
  // Commands that the frame leaves to the application.
  void set_command_handler(std::function<bool(int)> handler) {
    handler_ = std::move(handler);
  }

  // The window's place, read and applied; and as it is now.  Without a
  // stored place (|stored| false) the window takes DefaultGeometry.
  void ApplyPlacement(const WindowPlacement& placement, bool stored = true);
  // The first window's place on a screen whose free area is |available|:
  // three quarters of it each way (at least 800 x 560 where there is room),
  // centred.
  static QRect DefaultGeometry(const QRect& available);
  WindowPlacement CurrentPlacement() const;
  // Whether no modal dialog stands in front of the window.
  bool IsMainWndEnabled() const;
  // A file dropped on the window, the view or the floating bar: the window
  // comes forward and the file opens as File > Open opens it (a changed
  // document is asked about first).  False when nothing was opened.
  bool OpenDroppedFile(const QString& path);
  // The next close ends the window without going through the exit command.
  void set_closing(bool closing) { closing_ = closing; }
  bool closing() const { return closing_; }

  void UpdateTitle();
  // Enables every command with a rule (command_rules.h) by the view's
  // state; the menus ask again each time they open.
  void UpdateCommandStates();
  // The tool bar by the DISPLAY settings: the buttons whose BARBUTTONn is
  // set, in their numbers' order, and the bar shown or hidden.
  void ApplyToolBarSettings(const std::array<int32_t, kToolBarButtons>& buttons,
                            bool shown);
  // The command of tool bar button |number| (0 to 24), or 0.
  static int ToolBarCommand(int number);
  // Removes the claim translation command (outside patent mode).
  void RemoveClaimCommand();
  // Whether a close during a run asks the user first (the window's own
  // close; not the end of the program by a signal).
  void set_ask_before_stopping(bool ask) { ask_before_stopping_ = ask; }

  // The floating bar (may be null): its command buttons follow the window's
  // runs and its enabled state.
  void SetButtonBar(CBwin* bar) { bar_ = bar; }
  // The busy state of a translation run of the view: the window loses its
  // minimize button and the floating bar's command buttons are off; both
  // come back at its end, however it ended (the last sentence, a stop, an
  // error).
  void BeginTranslationRun();
  void EndTranslationRun();
  bool run_busy() const { return run_busy_; }
  // Whether the window's title bar offers the minimize button.
  bool HasMinimizeBox() const;

 signals:
  // The window manager asked to close: the application's exit command.
  void exitRequested();
  // The window closed (its place saved).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A file dropped on the window is opened (its kind by its extension) once
  // the drop has ended.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddCommand(int command, const QString& text,
                      const QKeySequence& shortcut = {});
  void BuildMenus();
  void BuildTranslationMenu();
  void BuildEditMenu();
  QMenu* options_menu_ = nullptr;
  QMenu* translation_menu_ = nullptr;
  QMenu* file_menu_ = nullptr;
  QAction* exit_separator_ = nullptr;
  QList<QAction*> recent_actions_;
  void BuildStatusBar();

  CVellDoc& doc_;
  CAppSettings& settings_;
  bool patent_mode_;
  CMainToolBar* tool_bar_;
  QAction* tool_bar_end_ = nullptr;  // the spacer before the logo
  CVellView* view_;
  QHash<int, QAction*> actions_;
  std::function<bool(int)> handler_;
  bool closing_ = false;
  bool ask_before_stopping_ = true;
  CBwin* bar_ = nullptr;
  bool run_busy_ = false;
  Qt::WindowFlags idle_flags_;
  void SetMinimizeBox(bool shown);
};

#endif  // VELL_CLIENT_APP_MAIN_FRAME_H_
