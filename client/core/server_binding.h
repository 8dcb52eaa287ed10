// Finding or starting the translation server, and the Transrv over it.
//
// The server is found by its bus name "VavOvaZA.Document.k":
// 1. The name must be known to the bus, as activatable (a service file) or
//    owned.  When it is neither, the server program "vorn.srv" beside vorn is
//    started and the name looked up again; failing that, message 40600.
// 2. A server that owns the name is used as it is.
// 3. Otherwise the bus is asked to start it by name, twice.
// 4. When both fail, "vorn.srv" is started and the server asked for once
//    more; any failure here shows message 40601.
// Starting the program: it must exist as a file (else 40602) and start
// (else 40600); then the name is waited for, at most kServerStartWaitMs.

#ifndef VELL_CLIENT_CORE_SERVER_BINDING_H_
#define VELL_CLIENT_CORE_SERVER_BINDING_H_

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <memory>

#include "client/core/bus_translation_server.h"
#include "client/core/transrv.h"

inline constexpr int kServerStartWaitMs = 5000;
// The server program's name beside vorn.
inline constexpr char kServerProgramName[] = "vorn.srv";

// What binding needs of the bus and the system.
class ServerLocator {
 public:
  virtual ~ServerLocator() = default;
  // The bus can start the server by its name.
  virtual bool IsActivatable() = 0;
  // A server owns the name now.
  virtual bool IsRunning() = 0;
  // Has the bus start it by name; true when it runs then.
  virtual bool StartByName() = 0;
  virtual bool ProgramExists() = 0;
  // Starts the program without a window; false when it could not start.
  virtual bool StartProgram() = 0;
  // Waits until a server owns the name, at most kServerStartWaitMs.
  virtual void WaitForServer() = 0;
};

// Binds as above; 0, or the id of the message that was shown.
int32_t BindServer(ServerLocator& locator);

// The locator on |bus|, with the program at |program_path|.
std::unique_ptr<ServerLocator> MakeBusServerLocator(const QDBusConnection& bus,
                                                    const QString& program_path);

// Binds the server on |bus| (starting |program_path| when needed) and builds
// the Transrv over it, its completions and the server's loss wired; nullptr
// (after the message) when there is no server.  The calls take the server's
// direct road when it offers one, unless |road| says the bus.
std::unique_ptr<Transrv> ConnectTransrv(
    const QDBusConnection& bus, const QString& program_path, int32_t busy_timeout_ms,
    BusTranslationServer::Road road = BusTranslationServer::Road::kDirectWhenOffered);

#endif  // VELL_CLIENT_CORE_SERVER_BINDING_H_
