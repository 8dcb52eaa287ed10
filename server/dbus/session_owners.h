// Which bus connection owns which session: a session belongs to the unique
// bus name that opened it with Init, and to nobody else.  When an owner
// leaves the bus, its sessions are handed back to be ended.
//
// The table is read and changed from any thread (the bus's own, which
// answers the calls, and the program's main thread); the watch on the
// owners' names lives on the object's thread, which also reports owners
// that leave.

#ifndef VELL_SERVER_DBUS_SESSION_OWNERS_H_
#define VELL_SERVER_DBUS_SESSION_OWNERS_H_

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>

#include "server/session_owner_table.h"

class SessionOwners : public QObject {
  Q_OBJECT

 public:
  // The owner of the sessions that the program itself opens (its window's):
  // no bus name can be spelt so.
  static QString Local() { return QStringLiteral("<local>"); }

  explicit SessionOwners(const QDBusConnection& connection, QObject* parent = nullptr);

  // True when the session is open and owner opened it.
  bool Owns(int32_t id, const QString& owner) const;
  // Empty when the session has no owner (it is not open).
  QString OwnerOf(int32_t id) const;
  bool Has(int32_t id) const;
  // True while owner has a session open.
  bool HasSessions(const QString& owner) const;

  // Records a new session.  A bus owner is watched from now on: when it is
  // already gone, or leaves later, ownerLeft reports its sessions.  An owner
  // that is no bus name (the program itself, a direct connection) is not
  // watched: whoever serves it tells when it leaves (TakeAll).
  void Add(int32_t id, const QString& owner);
  void Remove(int32_t id);
  // Forgets every session of owner; their ids, lowest first.
  QList<int32_t> TakeAll(const QString& owner);

 signals:
  // The sessions of an owner that left the bus, already forgotten here.
  void ownerLeft(const QList<int32_t>& ids);

 private:
  // Watches owner while it has sessions, and no longer once it has none; on
  // the object's thread (asked for from another).
  void UpdateWatch(const QString& owner);
  // Unique bus names begin with ':'; nothing else is watched on the bus.
  static bool IsBusName(const QString& owner) {
    return owner.startsWith(QLatin1Char(':'));
  }
  void OnOwnerGone(const QString& owner);

  QDBusConnection connection_;
  // The object's thread alone.
  QDBusServiceWatcher watcher_;
  QSet<QString> watched_;
  // Any thread.
  SessionOwnerTable table_;
};

#endif  // VELL_SERVER_DBUS_SESSION_OWNERS_H_
