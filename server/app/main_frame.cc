/*
 * Builds the server's main window around a CVellsrvView of the document's core, session owners and
 * dictionary folder, and sends every menu and tool-bar action through OnCommand by its command id.
 * AddCommand creates each action and records it in actions_, so BuildMenus must fill actions_
 * before its tool-bar loop looks the same actions up. The file commands move the view's text
 * through CVellsrvDoc's static ReadText and WriteText, and path_ holds the file last opened or
 * saved, which UpdateTitle shows. Closing the window ends the view's session before the closed
 * signal goes out.
 */
#include "server/app/main_frame.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "server/app/server_texts.h"

// doc_ is a reference, so the document must outlive the frame; the view is parented to the frame,
// which deletes it.
CMainFrame::CMainFrame(CVellsrvDoc& doc, QWidget* parent)
    : QMainWindow(parent),
      doc_(doc),
      view_(new CVellsrvView(doc.core(), doc.automation().owners(), doc.dict_folder(),
                             this)) {
  setCentralWidget(view_);
  // The menus are built before anything else reads actions_, since the tool bar and action() both
  // look up what AddCommand stored there.
  BuildMenus();
  BuildStatusBar();
  // path_ is still empty here, so the first title is the untitled name followed by " - vellsrv".
  UpdateTitle();
  resize(640, 420);
}

// The action is parented to the frame. The lambda captures the id, so triggering the action calls
// OnCommand(command). Adding an id a second time replaces the earlier action in actions_.
QAction* CMainFrame::AddCommand(ServerCommand command, const QString& text,
                                const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setShortcut(shortcut);
  action->setData(static_cast<int>(command));
  connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
  actions_.insert(command, action);
  return action;
}

void CMainFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("파일(&F)"));
  file->addAction(
      AddCommand(kCommandNew, QStringLiteral("새로 만들기(&N)"), QKeySequence::New));
  file->addAction(
      AddCommand(kCommandOpen, QStringLiteral("열기(&O)..."), QKeySequence::Open));
  file->addAction(
      AddCommand(kCommandSave, QStringLiteral("저장(&S)"), QKeySequence::Save));
  file->addAction(
      AddCommand(kCommandSaveAs, QStringLiteral("다른 이름으로 저장(&A)...")));
  file->addSeparator();
  file->addAction(AddCommand(kCommandExit, QStringLiteral("끝내기(&X)")));

  QMenu* edit = menuBar()->addMenu(QStringLiteral("편집(&E)"));
  edit->addAction(
      AddCommand(kCommandUndo, QStringLiteral("실행 취소(&U)"), QKeySequence::Undo));
  edit->addSeparator();
  edit->addAction(
      AddCommand(kCommandCut, QStringLiteral("잘라내기(&T)"), QKeySequence::Cut));
  edit->addAction(
      AddCommand(kCommandCopy, QStringLiteral("복사(&C)"), QKeySequence::Copy));
  edit->addAction(
      AddCommand(kCommandPaste, QStringLiteral("붙여넣기(&P)"), QKeySequence::Paste));

  QMenu* test = menuBar()->addMenu(QStringLiteral("테스트(&T)"));
  test->addAction(AddCommand(kCommandTest, QStringLiteral("test"),
                             QKeySequence(Qt::CTRL | Qt::Key_T)));
  test->addAction(AddCommand(kCommandGetEnv, QStringLiteral("getenv")));

  QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
  help->addAction(AddCommand(kCommandAbout, QStringLiteral("vellsrv 정보(&A)...")));

  // The buttons reuse the menu's QAction objects, so a button and its menu entry share their
  // shortcut and their handler.
  QToolBar* tools = addToolBar(QStringLiteral("표준"));
  tools->setObjectName(QStringLiteral("toolbar128"));
  const struct {
    ServerCommand command;
    QStyle::StandardPixmap icon;
  } buttons[] = {{kCommandNew, QStyle::SP_FileIcon},
                 {kCommandOpen, QStyle::SP_DialogOpenButton},
                 {kCommandSave, QStyle::SP_DialogSaveButton},
                 {kCommandTest, QStyle::SP_MediaPlay},
                 {kCommandAbout, QStyle::SP_MessageBoxInformation}};
  for (const auto& button : buttons) {
    // actions_.value gives nullptr for an id that was never added, so every id in buttons must
    // already have gone through AddCommand above.
    QAction* action = actions_.value(button.command);
    action->setIcon(style()->standardIcon(button.icon));
    tools->addAction(action);
  }
}

void CMainFrame::BuildStatusBar() {
  statusBar()->showMessage(QString::fromUtf8(server_texts::kReady));
  // The indicators of the input mode and the lock keys; this toolkit cannot
  // read the keys' state, so they stand as the frame's panes, unlit.
  for (const char* indicator : {"KANA", "CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(QLatin1String(indicator), this);
    pane->setEnabled(false);
    pane->setFrameShape(QFrame::StyledPanel);
    statusBar()->addPermanentWidget(pane);
  }
}

// For example, a path_ of "/home/a/notes.txt" gives the title "notes.txt - vellsrv".
void CMainFrame::UpdateTitle() {
  QString name = path_.isEmpty() ? QString::fromUtf8(server_texts::kUntitled)
                                 : QFileInfo(path_).fileName();
  setWindowTitle(name + QStringLiteral(" - ") + QLatin1String(server_texts::kAppName));
}

// The id is an int so callers such as the tests can pass it directly; an id with no case falls to
// default and is ignored.
void CMainFrame::OnCommand(int command) {
  switch (command) {
    case kCommandNew:
      OnNew();
      break;
    case kCommandOpen:
      OnOpen();
      break;
    case kCommandSave:
      OnSave(false);
      break;
    case kCommandSaveAs:
      OnSave(true);
      break;
    case kCommandExit:
      close();
      break;
    case kCommandAbout:
      OnAbout();
      break;
    case kCommandUndo:
      view_->undo();
      break;
    case kCommandCut:
      view_->cut();
      break;
    case kCommandCopy:
      view_->copy();
      break;
    case kCommandPaste:
      view_->paste();
      break;
    case kCommandTest:
      view_->OnTest();
      break;
    case kCommandGetEnv:
      break;  // does nothing
    default:
      break;
  }
}

void CMainFrame::OnNew() {
  view_->clear();
  path_.clear();
  UpdateTitle();
}

void CMainFrame::OnOpen() {
  QString path = QFileDialog::getOpenFileName(this);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  QString text;
  QString error;
  if (!CVellsrvDoc::ReadText(path, &text, &error)) {
    // On a read error the view's text and path_ are left as they were.
    QMessageBox::warning(this, QLatin1String(server_texts::kAppName), error);
    return;
  }
  view_->setPlainText(text);
  path_ = path;
  UpdateTitle();
}

// Returns whether the text was written. A Save with no path yet behaves like Save As; the dialog
// opens at path_. A cancel or a write error leaves path_ and the title unchanged.
bool CMainFrame::OnSave(bool ask_name) {
  QString path = path_;
  if (ask_name || path.isEmpty()) path = QFileDialog::getSaveFileName(this, {}, path_);
  if (path.isEmpty()) return false;
  QString error;
  if (!CVellsrvDoc::WriteText(path, view_->toPlainText(), &error)) {
    QMessageBox::warning(this, QLatin1String(server_texts::kAppName), error);
    return false;
  }
  path_ = path;
  UpdateTitle();
  return true;
}

void CMainFrame::OnAbout() {
  QMessageBox::about(this, QStringLiteral("vellsrv 정보"),
                     QStringLiteral("vellsrv\n영한 번역 서버"));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The view's session ends before closed() is emitted, so a listener never sees this window's
  // session still open.
  view_->EndSession();
  event->accept();
  emit closed();
}
