/*
 * Gives the server its presence on the bus. The constructor builds the automation object over the
 * engine and the peer listener over that object, and it forwards the object's session signal.
 * PutOnBus registers the object, opens the direct listener and then claims the service name; when
 * the name is held elsewhere it takes the object and the listener down again. The destructor gives
 * the name back only when PutOnBus claimed it. ReadText and WriteText move the window's text
 * between QString and files of CP949 bytes.
 */
#include "server/app/vellsrv_doc.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <string>

#include "platform/text_encoding.h"

CVellsrvDoc::CVellsrvDoc(Engine& engine, const QDBusConnection& bus,
                         const QString& dict_folder, ServerOptions options)
    : bus_(bus),
      dict_folder_(dict_folder),
      automation_(engine, bus, QFile::encodeName(dict_folder), options),
      peers_(automation_) {
  connect(&automation_, &DocumentBusObject::sessionsChanged, this,
          &CVellsrvDoc::sessionsChanged);
}

CVellsrvDoc::~CVellsrvDoc() {
  // named_ is set only after a successful claim, so a document that failed to get the name never
  // releases one owned by another server.
  if (named_) bus_.unregisterService(QLatin1String(kDocumentService));
}

CVellsrvDoc::BusStart CVellsrvDoc::PutOnBus() {
  // The object first, so that no call routed by the name finds it missing,
  // and the direct road before it, so that the first client is offered it.
  if (!automation_.Register()) return BusStart::kObjectTaken;
  QString why;
  // A listener that cannot open is only reported, and the start goes on.
  if (!peers_.Listen(PeerListener::DefaultFolder(), &why)) {
    std::fprintf(stderr, "vellsrv: no direct connections (%s); clients use the bus\n",
                 qPrintable(why));
  }
  if (!bus_.registerService(QLatin1String(kDocumentService))) {
    // Undone so that the object and the listener do not stay up in a server that is about to exit.
    bus_.unregisterObject(QLatin1String(kDocumentPath));
    peers_.Close();
    return BusStart::kNameTaken;
  }
  named_ = true;
  return BusStart::kServing;
}

bool CVellsrvDoc::ReadText(const QString& path, QString* text, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return false;
  }
  QByteArray bytes = file.readAll();
  std::string utf8;
  // CP949 is tried first and bytes it rejects are taken as UTF-8, so a file that opens always
  // yields text.
  if (text_encoding::Cp949ToUtf8(std::string_view(bytes.constData(), bytes.size()), &utf8)
          .ok) {
    *text = QString::fromStdString(utf8);
  } else {
    *text = QString::fromUtf8(bytes);
  }
  return true;
}

bool CVellsrvDoc::WriteText(const QString& path, const QString& text, QString* error) {
  std::string cp949;
  // Converted before the file is touched, so text with a character that CP949 lacks leaves the old
  // file as it was.
  text_encoding::Result converted =
      text_encoding::Utf8ToCp949(text.toStdString(), &cp949);
  if (!converted.ok) {
    *error = QString::fromStdString(converted.message);
    return false;
  }
  // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
  // commit also leaves the old file unchanged.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(cp949.data(), static_cast<qint64>(cp949.size())) !=
          static_cast<qint64>(cp949.size()) ||
      !file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}
