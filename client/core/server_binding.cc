/*
 * Makes sure the vellsrv service is on the session bus before the client uses it, trying in turn a
 * running server, activation by the bus, and launching the program, and showing a message box when
 * every way fails. BindServer works only through ServerLocator, so another locator can stand in
 * for it; BusServerLocator answers from the bus and the file system. ConnectTransrv binds the
 * server first, then wraps a BusTranslationServer in a Transrv and forwards its completion and
 * serverLost signals to it.
 */
#include "client/core/server_binding.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "client/core/bus_translation_server.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "server/proxy/document_proxy.h"

namespace {

// Starts the program and waits for it: 0 or the message id.
int32_t StartServerProgram(ServerLocator& locator) {
  // A missing program gives kServerModuleMissing and a failed launch kServerIdFailed; after
  // waiting, 0 is returned even if the server never registered, so callers check again.
  if (!locator.ProgramExists()) return message_id::kServerModuleMissing;
  if (!locator.StartProgram()) return message_id::kServerIdFailed;
  locator.WaitForServer();
  return 0;
}

bool IsKnown(ServerLocator& locator) {
  // Known means the bus can start the name or the name is owned right now.
  return locator.IsActivatable() || locator.IsRunning();
}

class BusServerLocator : public ServerLocator {
 public:
  BusServerLocator(const QDBusConnection& bus, const QString& program_path)
      : bus_(bus), program_path_(program_path) {}

  bool IsActivatable() override {
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus == nullptr) return false;
    QDBusReply<QStringList> names = bus->activatableServiceNames();
    return names.isValid() && names.value().contains(QLatin1String(kVellsrvService));
  }

  bool IsRunning() override {
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus == nullptr) return false;
    QDBusReply<bool> owned = bus->isServiceRegistered(QLatin1String(kVellsrvService));
    return owned.isValid() && owned.value();
  }

  bool StartByName() override {
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus == nullptr) return false;
    QDBusReply<void> started = bus->startService(QLatin1String(kVellsrvService));
    // A valid reply to startService is not enough; the name must also be owned afterwards.
    return started.isValid() && IsRunning();
  }

  bool ProgramExists() override { return QFileInfo(program_path_).isFile(); }

  bool StartProgram() override {
    // startDetached does not tie the server's lifetime to this process.
    return QProcess::startDetached(program_path_, {QStringLiteral("--automation")});
  }

  void WaitForServer() override {
    QDBusServiceWatcher watcher(QLatin1String(kVellsrvService), bus_,
                                QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop,
                     &QEventLoop::quit);
    // The check comes only after the watcher and its connections are in place, so the wait can end
    // on a registration as well as on the timer.
    if (IsRunning()) return;
    timer.start(kServerStartWaitMs);
    // User input is held back, so the person cannot act on the window while the program starts;
    // the loop ends at registration or after kServerStartWaitMs.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }

 private:
  QDBusConnection bus_;
  QString program_path_;
};

}  // namespace

int32_t BindServer(ServerLocator& locator) {
  // 1. The name must be known to the bus.
  if (!IsKnown(locator)) {
    int32_t failed = StartServerProgram(locator);
    // A program that started but left the name unknown to the bus is reported as kServerIdFailed.
    if (failed == 0 && !IsKnown(locator)) failed = message_id::kServerIdFailed;
    if (failed != 0) {
      ShowMessageById(failed);
      return failed;
    }
  }
  // 2. A running server, 3. or one that the bus starts.
  if (locator.IsRunning()) return 0;
  // The second StartByName runs only when the first one fails.
  if (locator.StartByName() || locator.StartByName()) return 0;
  // 4. The program itself.
  bool bound = StartServerProgram(locator) == 0 && IsKnown(locator) &&
               (locator.IsRunning() || locator.StartByName());
  if (bound) return 0;
  ShowMessageById(message_id::kServerStartFailed);
  return message_id::kServerStartFailed;
}

std::unique_ptr<ServerLocator> MakeBusServerLocator(const QDBusConnection& bus,
                                                    const QString& program_path) {
  return std::make_unique<BusServerLocator>(bus, program_path);
}

std::unique_ptr<Transrv> ConnectTransrv(const QDBusConnection& bus,
                                        const QString& program_path,
                                        int32_t busy_timeout_ms,
                                        BusTranslationServer::Road road) {
  std::unique_ptr<ServerLocator> locator = MakeBusServerLocator(bus, program_path);
  // BindServer has already shown its message box, so a failure here only returns null.
  if (BindServer(*locator) != 0) return nullptr;
  auto server = std::make_unique<BusTranslationServer>(bus, busy_timeout_ms, road);
  BusTranslationServer* bus_server = server.get();
  auto transrv = std::make_unique<Transrv>(std::move(server));
  QObject::connect(bus_server, &BusTranslationServer::completion, transrv.get(),
                   &Transrv::OnCompletion);
  QObject::connect(bus_server, &BusTranslationServer::serverLost, transrv.get(),
                   &Transrv::OnServerLost);
  // A server that was gone before the watcher was set is noticed too.
  if (!locator->IsRunning()) transrv->OnServerLost();
  return transrv;
}
