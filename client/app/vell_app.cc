#include "client/app/vell_app.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "client/app/app_commands.h"
#include "client/app/automation/document_automation.h"
#include "client/app/automation/page_hooks.h"
#include "client/app/edition.h"
#include "client/app/float_bar.h"
#include "client/app/help_commands.h"
#include "client/app/main_frame.h"
#include "client/app/print/page_setup.h"
#include "client/app/qt_translations.h"
#include "client/app/schedule_list_wnd.h"
#include "client/app/setup/setup_sheet.h"
#include "client/app/single_instance.h"
#include "client/app/small_dialogs.h"
#include "client/app/spell_check.h"
#include "client/app/text_pane.h"
#include "client/app/vell_doc.h"
#include "client/app/vell_view.h"
#include "client/app/vorn_automation_host.h"
#include "client/app/vorn_texts.h"
#include "client/app/web/schedule_cmd.h"
#include "client/app/web/surf_cmd.h"
#include "client/core/app_settings.h"
#include "client/core/engine_errors.h"
#include "client/core/messages.h"
#include "client/core/server_binding.h"
#include "client/core/settings_store.h"
#include "client/core/transrv.h"
#include "client/editor/widget/edit_settings.h"
#include "client/grammar/grammar_checker.h"
#include "client/web/net/browser_link.h"
#include "client/web/page_splitter.h"
#include "opener/art/product_art.h"

namespace {

constexpr int32_t kDefaultBusyTimeoutMs = 30000;
constexpr char kOpenerProgram[] = "vorn-opener";

}  // namespace

CVellApp::CVellApp(const QDBusConnection& bus, const QString& program_dir,
                   SettingsStore& store)
    : bus_(bus), program_dir_(program_dir), store_(store), recent_(store) {}

CVellApp::~CVellApp() { ExitInstance(); }

bool CVellApp::InitInstance(const QStringList& arguments) {
  AddVornTexts();
  theSettings.set_store(&store_);
  SetAppSettingsStore(&store_);
  exit_status_ = 1;

  // 1. The bus, in place of the automation library.
  if (!bus_.isConnected()) {
    ShowErrorById(vorn_text::kNoSessionBus);
    return false;
  }
  // 2. The recent files and the installation.
  recent_.Load();
  if (!theSettings.InitAppFolders(program_dir_)) return false;

  // 3. The command line.
  command_line_ = CTranCmdLineInfo::Parse(arguments);
  if (!command_line_.error.isEmpty()) {
    std::fprintf(stderr, "vorn: %s\n", qPrintable(command_line_.error));
    exit_status_ = 2;
    return false;
  }
  theSettings.super_mode = command_line_.patent_mode;

  // 4. One instance.
  instance_ =
      std::make_unique<SingleInstance>(InstanceLockPath(VornText(vorn_text::kVersion)));
  if (instance_->TryLock()) {
    connect(instance_.get(), &SingleInstance::Activated, this, &CVellApp::BringForward);
  } else if (command_line_.HandsOver()) {
    SingleInstance::HandOver(bus_);
    exit_status_ = 0;
    return false;
  }

  // 5. The server and the session.
  int32_t timeout =
      ReadSettingInt(section::kSystem, "TrnsTimeOut", kDefaultBusyTimeoutMs);
  server_ =
      ConnectTransrv(bus_, program_dir_ + QLatin1Char('/') + kServerProgramName, timeout);
  if (server_ == nullptr) return false;
  theSettings.set_server(server_.get());
  if (!OpenServerSession()) return false;
  connect(server_.get(), &Transrv::serverLost, this, &CVellApp::OnServerLost);

  // 6. The opening screen, not waited for.
  if (start_opener_ && !command_line_.automation)
    QProcess::startDetached(program_dir_ + QLatin1Char('/') + kOpenerProgram, {});

  // 7. The work folder.
  QDir().mkpath(theSettings.work_folder());

  // 8. The document and its windows.
  doc_ = std::make_unique<CVellDoc>();
  frame_ = std::make_unique<CMainFrame>(*doc_, theSettings, command_line_.patent_mode);
  // Every file the document opens goes into the recent-file list.
  connect(doc_.get(), &CVellDoc::fileOpened, this, [this](const QString& path) {
    recent_.Add(path);
    frame_->SetRecentFiles(recent_.files());
  });
  // A saved translation stands in the list in place of the file it was
  // imported from, so that the list reopens what was saved.
  connect(doc_.get(), &CVellDoc::fileSaved, this,
          [this](const QString& path, const QString& from) {
            recent_.Saved(path, from);
            frame_->SetRecentFiles(recent_.files());
          });
  frame_->SetRecentFiles(recent_.files());
  frame_->setWindowIcon(QIcon(QPixmap::fromImage(DrawProgramMark(64))));
  frame_->set_command_handler([this](int command) { return OnCommand(command); });
  connect(frame_.get(), &CMainFrame::exitRequested, this, [this] { OnAppExit(); });
  connect(frame_.get(), &CMainFrame::closed, this, [] { QCoreApplication::quit(); });

  // 9. The settings; the edit font and colours reach the text pane now and
  // after every change.
  theSettings.hooks().font_colors_changed = [this] {
    if (frame_ != nullptr)
      ApplyFontColorSettings(frame_->view()->text_pane(), theSettings);
  };
  // The spelling settings start the grammar checker the first time and set
  // its level after; its data files are in the dictionary folder's "sys".
  checker_messages_ = std::make_unique<CheckerMessages>();
  checker_ = std::make_unique<grammar::GrammarChecker>(checker_messages_.get());
  theSettings.hooks().grammar_checker = [this](bool start, int32_t level) {
    if (spell_check::ApplyGrammarSettings(*checker_, start, level,
                                          theSettings.dict_folder(),
                                          theSettings.data_folder()))
      frame_->view()->SetGrammarChecker(checker_.get());
  };
  LoadSettings();

  // 10. The main window receives the server's completions.
  server_->SetClientWnd(kMainWindowNumber, nullptr);
  if (!command_line_.patent_mode) frame_->RemoveClaimCommand();
  // The page splitter knows claim headings only in patent mode.
  vorn_split::SetPatentMode(command_line_.patent_mode);
  connect(frame_->view(), &CVellView::runEnded, this, &CVellApp::OnRunEnded);
  connect(frame_->view(), &CVellView::runRefused, this, &CVellApp::SendAutomationReturn);
  connect(server_.get(), &Transrv::completed, this, [this](int window, int command) {
    if (window == kMainWindowNumber && frame_ != nullptr) frame_->OnCommand(command);
  });
  InstallPageTranslateHooks(server_.get());
  automation_host_ = std::make_unique<VornAutomationHost>(*frame_);
  automation_ = std::make_unique<CVellDocAutomation>(*automation_host_, bus_);
  automation_->Register();
  StartWebTranslation();

  // The file named on the command line.
  if (!command_line_.file.isEmpty()) {
    QString path = QFileInfo(command_line_.file).absoluteFilePath();
    // The document reports a file it cannot open; its path becomes the
    // ".edp" beside the file.
    frame_->view()->OpenFileAsking(path, command_line_.file_kind);
  }
  // The clipboard run: its text becomes the document and is translated to
  // the end; the end of the run puts the translation on the clipboard and
  // ends the program.  A clipboard without text is left as it is.
  if (command_line_.clipboard_run) {
    CTextPane* pane = frame_->view()->text_pane();
    pane->ResetDocument(0);
    if (pane->LoadFromClipboard(1) > 0) {
      pane->MoveCaretTo(1, 0, 0);
      QTimer::singleShot(0, frame_.get(), [this] {
        if (frame_ != nullptr) frame_->OnCommand(kCommandTranslateToEnd);
      });
    } else {
      OnAppExit(false);
    }
  }
  // A browser to work with: the window waits minimised while the user
  // works in the browser (not with "qr", which leaves the web aside).
  if (!command_line_.automation) {
    if (!command_line_.no_web && theSettings.browser_type != browser_kind::kNone) {
      frame_->showMinimized();
    } else {
      frame_->show();
    }
  }
  // Started: a second start may hand over to this one from now on.
  if (instance_->locked()) instance_->Serve(bus_);
  exit_status_ = 0;
  started_ = true;
  return true;
}

bool CVellApp::OpenServerSession() {
  int32_t timeout =
      ReadSettingInt(section::kSystem, "TrnsTimeOut", kDefaultBusyTimeoutMs);
  Status result = server_->Init(QFile::encodeName(theSettings.dict_folder()), timeout);
  if (result != 0) {
    ShowMessageById(vorn_text::kServerSessionFailed);
    return false;
  }
  return true;
}

void CVellApp::LoadSettings() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QSize screen_size = screen != nullptr ? screen->size() : QSize(1024, 768);
  // Without a kept place the first window takes a share of the screen.
  const bool placed = !store_
                           .ReadString(QLatin1String(section::kCoordinate),
                                       QStringLiteral("MAINWNDPLACE"), QString())
                           .isEmpty();
  frame_->ApplyPlacement(theSettings.LoadMainWndPlacement(screen_size), placed);
  theSettings.LoadToolBarSettings();
  // The tool bar as DISPLAY has it; shown until BARDISP says otherwise.
  const bool bar_kept = !store_
                             .ReadString(QLatin1String(section::kDisplay),
                                         QStringLiteral("BARDISP"), QString())
                             .isEmpty();
  frame_->ApplyToolBarSettings(theSettings.bar_buttons,
                               !bar_kept || theSettings.bar_display != 0);
  theSettings.LoadSpellSettings();
  theSettings.ApplySpellSettings(false);
  theSettings.LoadFontColorSettings();
  theSettings.SaveFontColorSettings(false);
  theSettings.LoadModeSettings();
  theSettings.LoadDictSettings();
  theSettings.ApplyDictSettings(false, 0);
  theSettings.ApplyModeSettings(false);
  theSettings.LoadBrowserSettings();
  theSettings.LoadButtonBarSettings();
  theSettings.LoadWebTranSettings();
  theSettings.LoadCacheLimitSettings();
  bar_shown_ = ReadSettingInt(section::kSystem, "DISPBWIN", 0) != 0;
}

void CVellApp::ExitInstance() {
  if (exited_) return;
  exited_ = true;
  theSettings.set_server(nullptr);
  EndWebTranslation();
  theSettings.hooks().font_colors_changed = nullptr;
  automation_.reset();  // tells a driving program that vorn ends
  automation_host_.reset();
  InstallPageTranslateHooks(nullptr);
  frame_.reset();
  doc_.reset();
  server_.reset();  // ends the session
  theSettings.hooks().grammar_checker = nullptr;
  if (checker_ != nullptr) checker_->EndGrammarChecker();
  if (exit_status_ == 0 && instance_ != nullptr && instance_->locked()) {
    store_.WriteInt(section::kSystem, "DISPBWIN", bar_shown_ ? 1 : 0);
    store_.Sync();
  }
  instance_.reset();  // releases the lock
}

bool CVellApp::IsMainWndEnabled() const {
  return frame_ != nullptr && frame_->IsMainWndEnabled();
}

bool CVellApp::OnCommand(int command) {
  switch (command) {
    case kCommandAbout:
      OnAppAbout();
      return true;
    case kCommandExit:
      OnAppExit();
      return true;
    case document_automation::kReturnCommand:
      if (automation_) automation_->OnReturnCommand();
      return true;
    case kCommandSetup:
      OnSetup();
      return true;
    case kCommandPrintSetup:
      if (frame_ != nullptr && !frame_->view()->IsTranslating())
        OnFilePrintSetup(frame_.get());
      return true;
    default:
      break;
  }
  if (IsHelpCommand(command)) {
    OnHelpCommand(command, QString());
    return true;
  }
  if (command >= kCommandMruFirst && command <= kCommandMruLast) {
    // A recent file that no longer opens leaves the list.
    const int index = command - kCommandMruFirst;
    if (index >= recent_.files().size() || frame_ == nullptr) return true;
    if (!frame_->view()->SaveModified()) return true;
    // A copy: opening the file reorders the list.
    const QString path = recent_.files()[index];
    if (!frame_->view()->OpenDocumentFile(path, kFileKindByExtension)) {
      recent_.Remove(index);
      frame_->SetRecentFiles(recent_.files());
    }
    return true;
  }
  // Web translation's commands, then the schedule's.
  if (command == kCommandToggleWebBar) {
    if (bar_shown_) {
      HideButtonBar();
    } else {
      ShowButtonBar();
    }
    return true;
  }
  if (surf_ != nullptr && surf_->OnCommand(command)) return true;
  if (schedule_ != nullptr && schedule_->OnCommand(command)) return true;
  return false;
}

void CVellApp::SendAutomationReturn() {
  // A program that had a run started without the window hears its end.
  if (automation_ != nullptr && automation_->return_pending() && frame_ != nullptr)
    frame_->OnCommand(document_automation::kReturnCommand);
}

void CVellApp::OnRunEnded() {
  SendAutomationReturn();
  if (command_line_.clipboard_run && frame_ != nullptr) {
    CTextPane* pane = frame_->view()->text_pane();
    pane->CopyTranslation();
    pane->ResetDocument(1);
    doc_->SetModified(false);
    OnAppExit();
  }
}

void CVellApp::OnAppExit(bool ask) {
  if (close_when_idle_) return;
  close_when_idle_ = true;
  if (bar_ != nullptr) bar_->set_closing(true);
  QTimer::singleShot(0, this, [this, ask] {
    close_when_idle_ = false;
    if (frame_ == nullptr) return;
    frame_->set_closing(true);
    frame_->set_ask_before_stopping(ask);
    frame_->close();
  });
}

void CVellApp::OnSetup() {
  if (frame_ == nullptr) return;
  // The settings do not change under a run; a program that asked for the
  // sheet still hears that it is over.
  if (!frame_->view()->IsTranslating()) ApplySetupSheet(frame_.get());
  frame_->view()->OnSetupClosed();
  if (automation_ != nullptr) automation_->NotifySetupClosed();
}

void CVellApp::OnAppAbout() {
  CAboutDlg about(server_.get(), command_line_.patent_mode, frame_.get());
  about.exec();
}

void CVellApp::BringForward() {
  if (frame_ == nullptr) return;
  if (frame_->isMinimized()) frame_->showNormal();
  frame_->show();
  frame_->raise();
  frame_->activateWindow();
}

void CVellApp::OnServerLost() {
  // Whatever waited for the server has been told (Transrv completes it with
  // an error); the status pane tells the person, and each later call that
  // needs the server reports the failure where it is made.
  SetStatusTextById(MapEngineError(status::kCannotConnect, nullptr));
}

void CVellApp::OnTerminationSignal() {
  terminating_ = true;
  // Every dialog is cancelled, now and while the program ends (a step of the
  // start that fails may still put up its box), so that no modal loop holds
  // the exit.
  CancelModalDialogs();
  if (cancel_timer_ == nullptr) {
    cancel_timer_ = new QTimer(this);
    connect(cancel_timer_, &QTimer::timeout, this, &CVellApp::CancelModalDialogs);
    cancel_timer_->start(50);
  }
  // Started: the exit command's way out (the window's place is kept, the
  // session ended).  Still starting: RunVorn ends the program that way once
  // the start returns.
  if (started_) OnAppExit(false);
}

void CVellApp::CancelModalDialogs() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
      dialog->reject();
  }
}

namespace {

// A termination signal closes the program as the exit command does, in
// every state: the handler only writes a byte, read by the event loop that
// runs at the time (a dialog's own included).
int g_signal_pipe[2] = {-1, -1};

void OnSignal(int) {
  char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(g_signal_pipe[1], &byte, 1);
}

// Catches the termination signals from the first moment of the start: a
// signal that comes before the program can answer it waits in the pipe.
void CatchTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) return;
  ::fcntl(g_signal_pipe[1], F_SETFL, O_NONBLOCK);
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

// From here on the event loop reads the pipe and closes the program.
void CloseOnSignals(CVellApp& app) {
  if (g_signal_pipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    char byte;
    [[maybe_unused]] ssize_t got = ::read(g_signal_pipe[0], &byte, 1);
    app.OnTerminationSignal();
  });
}

}  // namespace

int RunVorn(int argc, char** argv) {
  // --help, --version and a line not understood are answered without a screen.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  AddVornTexts();
  int answered = AnswerCommandLine(CTranCmdLineInfo::Parse(arguments),
                                   VornText(vorn_text::kVersion), stdout, stderr);
  if (answered >= 0) return answered;
  CatchTerminationSignals();
  QApplication app(argc, argv);
  InstallQtKoreanTranslations(&app);
  QCoreApplication::setOrganizationName(QLatin1String(kSettingsOrganization));
  QCoreApplication::setApplicationName(QLatin1String(kSettingsApplication));
  QApplication::setQuitOnLastWindowClosed(false);
  // The edition, from the standard edition's settings; the school edition
  // keeps its own settings and data under its own name.
  {
    const SettingsStore standard;
    edition::SetSchoolEdition(edition::ReadSchoolEdition(standard));
  }
  QCoreApplication::setApplicationName(edition::ApplicationName());
  std::unique_ptr<SettingsStore> store_owned;
  if (edition::SchoolEdition()) {
    const QString organization = QLatin1String(kSettingsOrganization);
    store_owned = std::make_unique<SettingsStore>(
        QSettings(QSettings::IniFormat, QSettings::UserScope, organization,
                  edition::ApplicationName())
            .fileName(),
        QSettings(QSettings::IniFormat, QSettings::SystemScope, organization,
                  edition::ApplicationName())
            .fileName());
  } else {
    store_owned = std::make_unique<SettingsStore>();
  }
  SettingsStore& store = *store_owned;
  CVellApp vell(QDBusConnection::sessionBus(), QCoreApplication::applicationDirPath(),
                store);
  CloseOnSignals(vell);
  if (!vell.InitInstance(QCoreApplication::arguments())) return vell.exit_status();
  // A signal that came while the program started ends it now, the normal way.
  if (vell.terminating()) vell.OnAppExit(false);
  int status = app.exec();
  vell.ExitInstance();
  return status;
}
