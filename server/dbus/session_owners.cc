#include "server/dbus/session_owners.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

SessionOwners::SessionOwners(const QDBusConnection& connection, QObject* parent)
    : QObject(parent),
      connection_(connection),
      watcher_(QString(), connection, QDBusServiceWatcher::WatchForUnregistration) {
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &SessionOwners::OnOwnerGone);
}

bool SessionOwners::Owns(int32_t id, const QString& owner) const {
  auto found = owners_.constFind(id);
  return found != owners_.constEnd() && *found == owner;
}

void SessionOwners::Add(int32_t id, const QString& owner) {
  bool first_session = owner != Local() && !owners_.values().contains(owner);
  owners_.insert(id, owner);
  if (!first_session) return;
  watcher_.addWatchedService(owner);
  // The owner may have left before the watch was in place; the bus answers
  // this question only after it has taken the watch.
  if (connection_.interface() == nullptr) return;
  auto* pending = new QDBusPendingCallWatcher(
      connection_.interface()->asyncCall(QStringLiteral("NameHasOwner"), owner), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, owner](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<bool> reply = *call;
            if (!reply.isError() && !reply.value()) OnOwnerGone(owner);
            call->deleteLater();
          });
}

void SessionOwners::Remove(int32_t id) {
  QString owner = owners_.take(id);
  if (owner != Local() && !owners_.values().contains(owner)) {
    watcher_.removeWatchedService(owner);
  }
}

void SessionOwners::OnOwnerGone(const QString& owner) {
  QList<int32_t> ids;
  for (auto it = owners_.begin(); it != owners_.end();) {
    if (*it == owner) {
      ids.append(it.key());
      it = owners_.erase(it);
    } else {
      ++it;
    }
  }
  watcher_.removeWatchedService(owner);
  if (!ids.isEmpty()) emit ownerLeft(ids);
}
