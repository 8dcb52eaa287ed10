// Which bus connection owns which session: a session belongs to the unique
// bus name that opened it with Init, and to nobody else.  When an owner
// leaves the bus, its sessions are handed back to be ended.

#ifndef VELL_SERVER_DBUS_SESSION_OWNERS_H_
#define VELL_SERVER_DBUS_SESSION_OWNERS_H_

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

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
  QString OwnerOf(int32_t id) const { return owners_.value(id); }
  bool Has(int32_t id) const { return owners_.contains(id); }

  // Records a new session.  A bus owner is watched from now on: when it is
  // already gone, or leaves later, ownerLeft reports its sessions.
  void Add(int32_t id, const QString& owner);
  void Remove(int32_t id);

 signals:
  // The sessions of an owner that left the bus, already forgotten here.
  void ownerLeft(const QList<int32_t>& ids);

 private:
  void OnOwnerGone(const QString& owner);

  QDBusConnection connection_;
  QDBusServiceWatcher watcher_;
  QHash<int32_t, QString> owners_;
};

#endif  // VELL_SERVER_DBUS_SESSION_OWNERS_H_
