#include "client/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "client/app/app_commands.h"
#include "client/app/command_rules.h"
#include "client/app/edition.h"
#include "client/app/float_bar.h"
#include "client/app/popup_menu.h"
#include "client/app/status_panes.h"
#include "client/app/translation_run.h"
#include "client/app/vorn_texts.h"
#include "client/core/messages.h"

CMainFrame::CMainFrame(CVellDoc& doc, CAppSettings& settings, bool patent_mode,
                       QWidget* parent)
    : QMainWindow(parent),
      doc_(doc),
      settings_(settings),
      patent_mode_(patent_mode),
      tool_bar_(new CMainToolBar(this)),
      view_(new CVellView(doc, this)) {
  setObjectName(QStringLiteral("CMainFrame"));
  setAcceptDrops(true);
  addToolBar(Qt::TopToolBarArea, tool_bar_);
  BuildMenus();
  BuildStatusBar();
  CVellView* view = view_;
  view_ = nullptr;
  SetView(view);
  connect(&doc_, &CVellDoc::titleChanged, this, &CMainFrame::UpdateTitle);
  connect(tool_bar_, &CMainToolBar::minimizeRequested, this, &QWidget::showMinimized);
  UpdateTitle();
  SetMessageWindow(this, edition::AppTitle());
  SetMessageStatusBar(statusBar());
}

CMainFrame::~CMainFrame() {
  SetMessageStatusBar(nullptr);
  SetMessageWindow(nullptr, QString());
}

void CMainFrame::SetView(CVellView* view) {
  if (view_ != nullptr) view_->disconnect(this);
  view_ = view;
  setCentralWidget(view_);  // deletes the view it replaces
  connect(view_, &CVellView::runStarted, this, [this] { tool_bar_->Animate(true); });
  connect(view_, &CVellView::runEnded, this, [this] { tool_bar_->Animate(false); });
  // A translation run of the document (not the short work of other
  // commands, which keeps the window as it is).
  connect(&view_->run(), &TranslationRun::runBegun, this,
          &CMainFrame::BeginTranslationRun);
  connect(&view_->run(), &TranslationRun::runEnded, this, &CMainFrame::EndTranslationRun);
  connect(view_, &CVellView::commandStatesChanged, this,
          &CMainFrame::UpdateCommandStates);
  connect(view_, &CVellView::commandPosted, this, &CMainFrame::OnCommand,
          Qt::QueuedConnection);
  UpdateCommandStates();
}

namespace {

// A command's caption: its menu text, and the line the status pane shows.
struct Caption {
  int command;
  const char* menu;
  const char* status;
};

constexpr Caption kTranslationCaptions[] = {
    {kCommandTranslateSentence, "한 문장 번역(&S)", "한 문장 또는 선택 범위를 번역하기"},
    {kCommandTranslateToEnd, "번역(&T)", "마지막 문장까지 번역"},
    {kCommandStopTranslation, "번역 중지(&P)", "번역을 중지하기"},
    {kCommandAlternateInterpretations, "별도 해석(&A)", "문장의 다른 해석을 고르기"},
    {kCommandShowCorrespondence, "번역어 대응(&R)", "단어와 그 번역어를 함께 보이기"},
    {kCommandChangeWord, "번역어 변경(&W)", "단어의 다른 번역어를 고르기"},
    {kCommandChangePartOfSpeech, "품사 변경(&H)", "단어의 다른 품사를 고르기"},
};

constexpr Caption kOptionCaptions[] = {
    {kCommandTranslateStandard, "표준 번역", "종류별 지정 없이 번역(종류별 해제)"},
    {kCommandTranslateTitle, "타이틀 번역", "타이틀로서 번역"},
    {kCommandTranslateClause, "조항별 번역", "조항별로서 번역"},
    {kCommandTranslateClaim, "클레임 번역", "클레임 번역"},
};

// The hidden menu's translate-as items.
constexpr Caption kHiddenCaptions[] = {
    {32901, "fill", ""},
    {32902, "fillhe", ""},
    {32903, "filli", ""},
    {32904, "fillit", ""},
    {32905, "fills", ""},
    {32906, "fillshe", ""},
    {32907, "fillthey", ""},
    {32908, "fillyou", ""},
    {kCommandTranslatePassive, "ukemitran", ""},
    {kCommandTranslateImperative, "meiremtran", ""},
};

}  // namespace

void CMainFrame::UpdateCommandStates() {
  if (view_ == nullptr) return;
  const CommandState state = view_->GetCommandState();
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
    if (HasCommandRule(it.key())) it.value()->setEnabled(CommandEnabled(it.key(), state));
  }
  // The settings do not change under a run.
  if (QAction* setup = action(kCommandSetup)) setup->setEnabled(!view_->IsTranslating());
}

namespace {

// The Edit menu; a caption's second text is its tool tip, the third its
// keys.
constexpr struct {
  int command;
  const char* menu;
  const char* tip;
  const char* keys;
} kEditCaptions[] = {
    {kCommandUndo, "원 상태로(&U)", "원 상태로", "Ctrl+Z"},
    {0, nullptr, nullptr, nullptr},
    {kCommandCut, "잘라내기(&T)", "잘라내기", "Ctrl+X"},
    {kCommandCopy, "복사(&C)", "복사", "Ctrl+C"},
    {kCommandPaste, "붙여넣기(&P)", "붙여넣기", "Ctrl+V"},
    {kCommandSelectAll, "전체 선택(&L)", "전체 선택", "Ctrl+A"},
    {0, nullptr, nullptr, nullptr},
    {kCommandFind, "찾기(&F)...", "찾기", "Ctrl+F"},
    {kCommandFindNext, "다음 검색(&N)", "다음 검색", "F3"},
    {kCommandReplace, "바꾸기(&E)...", "바꾸기", "Ctrl+H"},
    {kCommandGoTo, "이동(&G)...", "이동", "Ctrl+G"},
    {0, nullptr, nullptr, nullptr},
    {kCommandLockSentence, "번역 자물쇠(&K)", "번역 자물쇠", ""},
    {kCommandUnlockSentence, "번역 자물쇠 해제(&J)", "번역 자물쇠 해제", ""},
};

}  // namespace

void CMainFrame::BuildEditMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("편집(&E)"));
  for (const auto& c : kEditCaptions) {
    if (c.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* a = AddCommand(
        c.command, QString::fromUtf8(c.menu),
        QKeySequence::fromString(QLatin1String(c.keys), QKeySequence::PortableText));
    a->setToolTip(QString::fromUtf8(c.tip));
    menu->addAction(a);
  }
  action(kCommandUndo)->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  action(kCommandFind)->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

void CMainFrame::BuildTranslationMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("번역(&T)"));
  translation_menu_ = menu;
  for (const Caption& c : kTranslationCaptions) {
    QAction* a = AddCommand(c.command, QString::fromUtf8(c.menu));
    a->setStatusTip(QString::fromUtf8(c.status));
    menu->addAction(a);
  }
  options_menu_ = menu->addMenu(QStringLiteral("번역 옵션(&O)"));
  for (const Caption& c : kOptionCaptions) {
    QAction* a = AddCommand(c.command, QString::fromUtf8(c.menu));
    a->setStatusTip(QString::fromUtf8(c.status));
    options_menu_->addAction(a);
  }
  // Reached by their command ids only.
  for (const Caption& c : kHiddenCaptions)
    AddCommand(c.command, QString::fromUtf8(c.menu));

  action(kCommandTranslateSentence)->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  action(kCommandTranslateToEnd)
      ->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  action(kCommandStopTranslation)->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  for (const Caption& c : kTranslationCaptions)
    action(c.command)->setToolTip(QString::fromUtf8(c.status));
}

void CMainFrame::RemoveClaimCommand() {
  QAction* claim = actions_.take(kCommandTranslateClaim);
  if (claim == nullptr) return;
  options_menu_->removeAction(claim);
  delete claim;
}

QAction* CMainFrame::AddCommand(int command, const QString& text,
                                const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setShortcut(shortcut);
  action->setData(command);
  connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
  actions_.insert(command, action);
  return action;
}

void CMainFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("파일(&F)"));
  file->addAction(
      AddCommand(kCommandNew, QStringLiteral("새 문서(&N)"), QKeySequence::New));
  file->addAction(
      AddCommand(kCommandOpen, QStringLiteral("열기(&O)..."), QKeySequence::Open));
  file->addAction(
      AddCommand(kCommandSave, QStringLiteral("저장(&S)"), QKeySequence::Save));
  file->addAction(
      AddCommand(kCommandSaveAs, QStringLiteral("다른 이름으로 저장(&A)...")));
  file->addSeparator();
  file->addAction(
      AddCommand(kCommandInsertTextFile, QStringLiteral("텍스트 삽입(&I)...")));
  file->addAction(
      AddCommand(kCommandSaveOutputFile, QStringLiteral("텍스트 출력(&T)...")));
  file->addAction(AddCommand(kCommandBatchTranslate, QStringLiteral("일괄 번역(&B)...")));
  file->addSeparator();
  file->addAction(
      AddCommand(kCommandPrint, QStringLiteral("인쇄(&P)..."), QKeySequence::Print));
  file->addAction(AddCommand(kCommandPrintDirect, QStringLiteral("바로 인쇄(&D)")));
  file->addAction(AddCommand(kCommandPrintPreview, QStringLiteral("인쇄 미리 보기(&V)")));
  file->addAction(AddCommand(kCommandPrintSetup, QStringLiteral("페이지 설정(&U)...")));
  file_menu_ = file;
  exit_separator_ = file->addSeparator();
  file->addAction(AddCommand(kCommandExit, QStringLiteral("끝내기(&X)")));
  BuildEditMenu();
  BuildTranslationMenu();
  translation_menu_->addSeparator();
  translation_menu_->addAction(
      AddCommand(kCommandSpellCheck, QStringLiteral("맞춤법 검사(&G)...")));
  action(kCommandSpellCheck)->setStatusTip(QStringLiteral("원문의 맞춤법과 문법 검사"));
  QMenu* dictionary = menuBar()->addMenu(QStringLiteral("사전(&D)"));
  dictionary->addAction(
      AddCommand(kCommandDictionaryBrowser, QStringLiteral("영한 사전(&E)...")));
  QMenu* tools = menuBar()->addMenu(QStringLiteral("도구(&O)"));
  tools->addAction(AddCommand(kCommandSetup, QStringLiteral("각종 설정(&S)...")));
  action(kCommandSetup)
      ->setStatusTip(QStringLiteral("번역, 사전, 인터넷 번역, 폰트와 배색을 설정"));
  dictionary->addAction(
      AddCommand(kCommandDictionaryLookUp, QStringLiteral("사전 참조(&R)...")));
  dictionary->addAction(
      AddCommand(kCommandRegisterWord, QStringLiteral("사전 등록(&W)...")));
  dictionary->addAction(
      AddCommand(kCommandSearchUnknownWords, QStringLiteral("미등록어 검색(&U)")));
  QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
  help->addAction(AddCommand(kCommandHelpIndex, QStringLiteral("도움말 목차(&C)")));
  help->addAction(AddCommand(kCommandHelpUsing, QStringLiteral("도움말 사용법(&U)")));
  help->addSeparator();
  help->addAction(AddCommand(kCommandAbout, QStringLiteral("Orvane EK 정보(&A)...")));
  // F1: the guide at the section of the main window; Shift+F1 the same.
  addAction(
      AddCommand(kCommandHelp, QStringLiteral("도움말"), QKeySequence::HelpContents));
  addAction(AddCommand(kCommandContextHelp, QStringLiteral("도움말"),
                       QKeySequence(Qt::SHIFT | Qt::Key_F1)));

  action(kCommandNew)->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  action(kCommandOpen)->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  action(kCommandSave)->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  action(kCommandChangeWord)
      ->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  action(kCommandAbout)->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  action(kCommandNew)->setToolTip(QStringLiteral("새 문서"));
  action(kCommandAbout)->setToolTip(QStringLiteral("Orvane EK 정보"));
  // The logo stands at the right end of the bar, after the buttons that
  // the DISPLAY settings choose.
  auto* spacer = new QWidget(tool_bar_);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  tool_bar_end_ = tool_bar_->addWidget(spacer);
  tool_bar_->addWidget(tool_bar_->logo());
  ApplyToolBarSettings(settings_.bar_buttons, true);
  // The tool bar shown or hidden from the Tools menu, and kept.
  QAction* bar_item = tool_bar_->toggleViewAction();
  bar_item->setText(QStringLiteral("도구 모음(&B)"));
  tools->addSeparator();
  tools->addAction(bar_item);
  connect(bar_item, &QAction::triggered, this, [this](bool shown) {
    settings_.bar_display = shown ? 1 : 0;
    settings_.SaveToolBarSettings();
  });
  // The selection and the clipboard may have changed since the last look.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
}

namespace {

// The tool bar's buttons by their number in DISPLAY/BARBUTTONn; the
// numbers shown by default (7 to 10, 15 to 18, 20 and 23) make the file,
// translation and word commands of everyday work.
constexpr int kToolBarCommands[kToolBarButtons] = {
    kCommandCut,                       // 0
    kCommandCopy,                      // 1
    kCommandPaste,                     // 2
    kCommandPrintPreview,              // 3
    kCommandPrint,                     // 4
    kCommandDesignatePhrase,           // 5
    kCommandReleasePhrase,             // 6
    kCommandNew,                       // 7
    kCommandOpen,                      // 8
    kCommandSave,                      // 9
    kCommandUndo,                      // 10
    kCommandReplace,                   // 11
    kCommandGoTo,                      // 12
    kCommandLockSentence,              // 13
    kCommandUnlockSentence,            // 14
    kCommandFind,                      // 15
    kCommandTranslateSentence,         // 16
    kCommandTranslateToEnd,            // 17
    kCommandStopTranslation,           // 18
    kCommandAlternateInterpretations,  // 19
    kCommandChangeWord,                // 20
    kCommandChangePartOfSpeech,        // 21
    kCommandDictionaryLookUp,          // 22
    kCommandAbout,                     // 23
    kCommandSpellCheck,                // 24
};

}  // namespace

int CMainFrame::ToolBarCommand(int number) {
  return number >= 0 && number < kToolBarButtons ? kToolBarCommands[number] : 0;
}

void CMainFrame::ApplyToolBarSettings(const std::array<int32_t, kToolBarButtons>& buttons,
                                      bool shown) {
  // The command buttons go; the spacer and the logo stay.
  for (QAction* item : tool_bar_->actions()) {
    if (item == tool_bar_end_) break;
    tool_bar_->removeAction(item);
  }
  for (int n = 0; n < kToolBarButtons; ++n) {
    if (buttons[static_cast<size_t>(n)] == 0) continue;
    QAction* item = action(ToolBarCommand(n));
    if (item == nullptr) continue;
    // A button's text and tip are its command without the menu's key and
    // dots.
    const QString plain =
        item->text()
            .remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.")))
            .trimmed();
    item->setIconText(plain);
    if (item->toolTip().contains(QLatin1Char('&')) ||
        item->toolTip().contains(QLatin1Char('(')))
      item->setToolTip(plain);
    tool_bar_->insertAction(tool_bar_end_, item);
  }
  tool_bar_->setVisible(shown);
}

void CMainFrame::BuildStatusBar() {
  statusBar()->setObjectName(QStringLiteral("statusbar59393"));
  statusBar()->showMessage(QString::fromUtf8(kReady));
  // The input-mode and lock-key panes, as far as the program's events tell
  // them (status_panes.h).
  new StatusPanes(statusBar());
}

void CMainFrame::UpdateTitle() {
  // A changed document is marked in front of its name.
  QString title = (doc_.modified() ? QStringLiteral("*") : QString()) + doc_.Title() +
                  QStringLiteral(" - ") + edition::AppTitle();
  if (patent_mode_) title += VornText(vorn_text::kPatentSuffix);
  setWindowTitle(title);
}

void CMainFrame::SetRecentFiles(const QStringList& files) {
  for (QAction* old : recent_actions_) {
    actions_.remove(old->data().toInt());
    file_menu_->removeAction(old);
    delete old;
  }
  recent_actions_.clear();
  const int count = std::min<int>(static_cast<int>(files.size()),
                                  kCommandMruLast - kCommandMruFirst + 1);
  for (int i = 0; i < count; ++i) {
    QAction* recent = AddCommand(kCommandMruFirst + i,
                                 QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]));
    file_menu_->insertAction(exit_separator_, recent);
    recent_actions_ << recent;
  }
  if (count > 0) {
    QAction* separator = new QAction(this);
    separator->setSeparator(true);
    separator->setData(0);
    file_menu_->insertAction(exit_separator_, separator);
    recent_actions_ << separator;
  }
}

void CMainFrame::OnCommand(int command) {
  // An earlier command's report no longer holds once another starts: the
  // pane goes back to "준비" and the new command writes its own, if any.
  // A run's progress stays while the run goes on.
  if (!view_->IsTranslating()) SetStatusText(QString::fromUtf8(kReady));
  if (view_->OnCommand(command)) return;
  if (command == kCommandNew) {
    if (!view_->IsTranslating() && view_->SaveModified()) doc_.OnNewDocument();
    return;
  }
  if (handler_) handler_(command);
}

void CMainFrame::BeginTranslationRun() {
  if (!run_busy_) {
    run_busy_ = true;
    SetMinimizeBox(false);
  }
  if (bar_ != nullptr) bar_->EnableButtons(false);
}

void CMainFrame::EndTranslationRun() {
  if (run_busy_) {
    run_busy_ = false;
    SetMinimizeBox(true);
  }
  if (bar_ != nullptr) bar_->EnableButtons(isEnabled());
}

bool CMainFrame::HasMinimizeBox() const {
  const Qt::WindowFlags flags = windowFlags();
  return !flags.testFlag(Qt::CustomizeWindowHint) ||
         flags.testFlag(Qt::WindowMinimizeButtonHint);
}

void CMainFrame::SetMinimizeBox(bool shown) {
  Qt::WindowFlags flags;
  if (shown) {
    flags = idle_flags_;
  } else {
    idle_flags_ = windowFlags();
    // The window manager's other buttons stay; only the minimize button goes.
    flags = (idle_flags_ | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
             Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
             Qt::WindowCloseButtonHint) &
            ~Qt::WindowMinimizeButtonHint;
  }
  if (flags == windowFlags()) return;
  // New flags make a new native window, hidden: it comes back as it was.
  const bool visible = isVisible();
  const Qt::WindowStates state = windowState();
  setWindowFlags(flags);
  setWindowState(state);
  if (visible) show();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The floating bar's buttons follow the window's enabled state, and stay
  // off during a run.
  if (event->type() == QEvent::EnabledChange && bar_ != nullptr)
    bar_->EnableButtons(isEnabled() && !run_busy_);
}

bool CMainFrame::IsMainWndEnabled() const {
  return isEnabled() && QApplication::activeModalWidget() == nullptr;
}

QRect CMainFrame::DefaultGeometry(const QRect& available) {
  // Three quarters of the screen each way, at least 800 x 560 where the
  // screen has room for it, centred.
  const QSize size(
      std::min(available.width(), std::max(available.width() * 3 / 4, 800)),
      std::min(available.height(), std::max(available.height() * 3 / 4, 560)));
  QRect rect(QPoint(0, 0), size);
  rect.moveCenter(available.center());
  return rect;
}

void CMainFrame::ApplyPlacement(const WindowPlacement& placement, bool stored) {
  QRect normal = placement.normal;
  // A place on a screen that is no longer there gives way to the default.
  bool on_screen = false;
  for (QScreen* screen : QGuiApplication::screens())
    on_screen |= screen->availableGeometry().intersects(normal);
  if (!stored || !on_screen || normal.width() < 100 || normal.height() < 80) {
    QScreen* screen = QGuiApplication::primaryScreen();
    normal = DefaultGeometry(screen != nullptr ? screen->availableGeometry()
                                               : QRect(0, 0, 1024, 768));
  }
  setGeometry(normal);
  if (placement.show_command == kShowMaximized) setWindowState(Qt::WindowMaximized);
}

WindowPlacement CMainFrame::CurrentPlacement() const {
  WindowPlacement placement;
  placement.show_command = isMaximized()   ? kShowMaximized
                           : isMinimized() ? kShowMinimized
                                           : kShowNormal;
  // Maximised or minimised, the rectangle it goes back to.
  QRect normal = normalGeometry();
  placement.normal = normal.isValid() && !normal.isEmpty() ? normal : geometry();
  return placement;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!closing_ && IsMainWndEnabled()) {
    // Through the exit command, which closes again when the loop is idle.
    event->ignore();
    emit exitRequested();
    return;
  }
  if (view_->IsTranslating() && ask_before_stopping_ && isVisible() &&
      AskYesNoById(vorn_text::kAskStopRunAndClose) != 1) {
    // The run goes on and the window stays.
    closing_ = false;
    event->ignore();
    return;
  }
  if (view_->IsTranslating()) {
    QEventLoop wait;
    connect(view_, &CVellView::runEnded, &wait, &QEventLoop::quit);
    view_->OnStopTranslation();
    if (view_->IsTranslating()) wait.exec();
  }
  // Changes are kept or given up by the person, never dropped unasked.
  if (ask_before_stopping_ && isVisible() && !view_->SaveModified()) {
    closing_ = false;
    event->ignore();
    return;
  }
  settings_.SaveMainWndPlacement(CurrentPlacement());
  event->accept();
  emit closed();
}

namespace {

// The first local file of a drag, or empty.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr) return QString();
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return QString();
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty() && IsMainWndEnabled()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QString file = DroppedFile(event->mimeData());
  if (file.isEmpty() || !IsMainWndEnabled()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The question about a changed document comes after the drop has ended,
  // so that the program the file came from is not held meanwhile.
  QTimer::singleShot(0, this, [this, file] { OpenDroppedFile(file); });
}

bool CMainFrame::OpenDroppedFile(const QString& path) {
  if (!IsMainWndEnabled()) return false;
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  return view_->OpenFileAsking(path, kFileKindByExtension);
}
