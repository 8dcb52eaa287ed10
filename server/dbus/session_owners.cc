/*
 * Keeps the session-to-owner table and, for owners that are unique bus names, a watch that notices
 * when they leave the bus. Add and Remove change the table from any thread, then have UpdateWatch
 * run on the object's thread, at once or queued, to start or drop the watch from what the table
 * says by then. When the watcher reports an owner gone, or a NameHasOwner check finds it already
 * gone, OnOwnerGone takes its sessions and emits ownerLeft.
 */
#include "server/dbus/session_owners.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QThread>

// The watcher starts empty; names are added as owners open their first session.
SessionOwners::SessionOwners(const QDBusConnection& connection, QObject* parent)
    : QObject(parent),
      connection_(connection),
      watcher_(QString(), connection, QDBusServiceWatcher::WatchForUnregistration) {
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &SessionOwners::OnOwnerGone);
}

bool SessionOwners::Owns(int32_t id, const QString& owner) const {
  return table_.Owns(id, owner.toStdString());
}

QString SessionOwners::OwnerOf(int32_t id) const {
  return QString::fromStdString(table_.OwnerOf(id));
}

bool SessionOwners::Has(int32_t id) const { return table_.Has(id); }

bool SessionOwners::HasSessions(const QString& owner) const {
  return table_.HasSessions(owner.toStdString());
}

void SessionOwners::Add(int32_t id, const QString& owner) {
  bool first_session = table_.Add(id, owner.toStdString());
  // Only an owner's first session needs a watch, and names without ':' are never watched.
  if (!first_session || !IsBusName(owner)) return;
  if (QThread::currentThread() == thread()) {
    UpdateWatch(owner);
  } else {
    // Queued because the watcher belongs to the object's thread.
    QMetaObject::invokeMethod(
        this, [this, owner] { UpdateWatch(owner); }, Qt::QueuedConnection);
  }
}

void SessionOwners::Remove(int32_t id) {
  QString owner = QString::fromStdString(table_.Remove(id));
  // UpdateWatch drops the watch only if the table then shows no session left for this owner.
  if (!IsBusName(owner)) return;
  if (QThread::currentThread() == thread()) {
    UpdateWatch(owner);
  } else {
    QMetaObject::invokeMethod(
        this, [this, owner] { UpdateWatch(owner); }, Qt::QueuedConnection);
  }
}

QList<int32_t> SessionOwners::TakeAll(const QString& owner) {
  std::vector<int32_t> taken = table_.TakeAll(owner.toStdString());
  return QList<int32_t>(taken.begin(), taken.end());
}

void SessionOwners::UpdateWatch(const QString& owner) {
  // The table may have changed again since this was asked for: what it says
  // now decides.
  bool needed = table_.HasSessions(owner.toStdString());
  if (!needed) {
    if (watched_.remove(owner)) watcher_.removeWatchedService(owner);
    return;
  }
  if (watched_.contains(owner)) return;
  watched_.insert(owner);
  watcher_.addWatchedService(owner);
  // The owner may have left before the watch was in place; the bus answers
  // this question only after it has taken the watch.
  if (connection_.interface() == nullptr) return;
  auto* pending = new QDBusPendingCallWatcher(
      connection_.interface()->asyncCall(QStringLiteral("NameHasOwner"), owner), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, owner](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<bool> reply = *call;
            // An error reply keeps the watch; only a clear "no owner" ends the sessions.
            if (!reply.isError() && !reply.value()) OnOwnerGone(owner);
            call->deleteLater();
          });
}

void SessionOwners::OnOwnerGone(const QString& owner) {
  std::vector<int32_t> taken = table_.TakeAll(owner.toStdString());
  if (watched_.remove(owner)) watcher_.removeWatchedService(owner);
  // Sessions already taken elsewhere leave nothing to report, so ownerLeft never carries an empty
  // list.
  if (taken.empty()) return;
  QList<int32_t> ids(taken.begin(), taken.end());
  emit ownerLeft(ids);
}
