// CVellsrvDoc: the server's document.  Building it sets up the automation
// object (the session table and the worker, in its server core); putting it
// on the bus opens the direct road beside the bus (peer_listener.h), then
// registers the object at "/Document" and takes the bus name
// "VavOvaZA.Document.k", which is what clients look for.  It also reads and
// writes the view's text as a file of CP949 bytes.

#ifndef VELL_SERVER_APP_VELLSRV_DOC_H_
#define VELL_SERVER_APP_VELLSRV_DOC_H_

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "server/dbus/document_bus_object.h"
#include "server/dbus/peer_listener.h"
#include "server/engine.h"
#include "server/server_core.h"

class CVellsrvDoc : public QObject {
  Q_OBJECT

 public:
  enum class BusStart {
    kServing,
    kObjectTaken,  // another object of this process holds "/Document"
    kNameTaken,    // another server owns the name
  };

  // The engine must outlive the document.  dict_folder: the folder Init
  // gives the engine when a client names none, and the test command's.
  CVellsrvDoc(Engine& engine, const QDBusConnection& bus, const QString& dict_folder,
              ServerOptions options = {});
  ~CVellsrvDoc() override;

  BusStart PutOnBus();

  DocumentBusObject& automation() { return automation_; }
  PeerListener& peers() { return peers_; }
  ServerCore& core() { return automation_.core(); }
  const QString& dict_folder() const { return dict_folder_; }

  // The view's text from a file of CP949 bytes (a file that is not CP949 is
  // read as UTF-8).  False with the reason in *error.
  static bool ReadText(const QString& path, QString* text, QString* error);
  // The view's text into a file, as CP949 bytes.
  static bool WriteText(const QString& path, const QString& text, QString* error);

 signals:
  // A session was opened or ended.
  void sessionsChanged();

 private:
  QDBusConnection bus_;
  QString dict_folder_;
  DocumentBusObject automation_;
  // After the object, so that it goes first.
  PeerListener peers_;
  bool named_ = false;
};

#endif  // VELL_SERVER_APP_VELLSRV_DOC_H_
