// CMainFrame: the server's main window when a person starts it: the view of
// the document's text, a menu, a tool bar, and a status bar with the message
// pane and the input-mode, caps lock, num lock and scroll lock indicators.

#ifndef VELL_SERVER_APP_MAIN_FRAME_H_
#define VELL_SERVER_APP_MAIN_FRAME_H_

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include "server/app/vellsrv_doc.h"
#include "server/app/vellsrv_view.h"

// The window's commands by id.
enum ServerCommand {
  kCommandNew = 0xE100,
  kCommandOpen = 0xE101,
  kCommandSave = 0xE103,
  kCommandSaveAs = 0xE104,
  kCommandExit = 0xE141,
  kCommandAbout = 0xE140,
  kCommandUndo = 0xE12B,
  kCommandCut = 0xE123,
  kCommandCopy = 0xE122,
  kCommandPaste = 0xE125,
  kCommandTest = 32771,
  kCommandGetEnv = 32772,
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CVellsrvDoc& doc, QWidget* parent = nullptr);

  CVellsrvView* view() { return view_; }
  QAction* action(ServerCommand command) { return actions_.value(command); }
  // Runs a command by its id, as the menu and the tool bar do.
  void OnCommand(int command);

 signals:
  // The person closed the window.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* AddCommand(ServerCommand command, const QString& text,
                      const QKeySequence& shortcut = {});
  void BuildMenus();
  void BuildStatusBar();
  void UpdateTitle();
  void OnNew();
  void OnOpen();
  bool OnSave(bool ask_name);
  void OnAbout();

  CVellsrvDoc& doc_;
  CVellsrvView* view_;
  QHash<int, QAction*> actions_;
  QString path_;
};

#endif  // VELL_SERVER_APP_MAIN_FRAME_H_
