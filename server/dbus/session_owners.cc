#include "server/dbus/session_owners.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QThread>

SessionOwners::SessionOwners(const QDBusConnection& connection, QObject* parent)
    : QObject(parent),
      connection_(connection),
      watcher_(QString(), connection, QDBusServiceWatcher::WatchForUnregistration) {
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &SessionOwners::OnOwnerGone);
}

bool SessionOwners::Owns(int32_t id, const QString& owner) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto found = owners_.constFind(id);
  return found != owners_.constEnd() && *found == owner;
}

QString SessionOwners::OwnerOf(int32_t id) const {
  std::lock_guard<std::mutex> lock(mu_);
  return owners_.value(id);
}

bool SessionOwners::Has(int32_t id) const {
  std::lock_guard<std::mutex> lock(mu_);
  return owners_.contains(id);
}

bool SessionOwners::HasSessions(const QString& owner) const {
  std::lock_guard<std::mutex> lock(mu_);
  for (const QString& each : owners_) {
    if (each == owner) return true;
  }
  return false;
}

void SessionOwners::Add(int32_t id, const QString& owner) {
  bool first_session = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    first_session = owner != Local() && !owners_.values().contains(owner);
    owners_.insert(id, owner);
  }
  if (!first_session) return;
  if (QThread::currentThread() == thread()) {
    UpdateWatch(owner);
  } else {
    QMetaObject::invokeMethod(
        this, [this, owner] { UpdateWatch(owner); }, Qt::QueuedConnection);
  }
}

void SessionOwners::Remove(int32_t id) {
  QString owner;
  bool last_session = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    owner = owners_.take(id);
    last_session =
        !owner.isEmpty() && owner != Local() && !owners_.values().contains(owner);
  }
  if (!last_session) return;
  if (QThread::currentThread() == thread()) {
    UpdateWatch(owner);
  } else {
    QMetaObject::invokeMethod(
        this, [this, owner] { UpdateWatch(owner); }, Qt::QueuedConnection);
  }
}

void SessionOwners::UpdateWatch(const QString& owner) {
  // The table may have changed again since this was asked for: what it says
  // now decides.
  bool needed = HasSessions(owner);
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
            if (!reply.isError() && !reply.value()) OnOwnerGone(owner);
            call->deleteLater();
          });
}

void SessionOwners::OnOwnerGone(const QString& owner) {
  QList<int32_t> ids;
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto it = owners_.begin(); it != owners_.end();) {
      if (*it == owner) {
        ids.append(it.key());
        it = owners_.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (watched_.remove(owner)) watcher_.removeWatchedService(owner);
  if (!ids.isEmpty()) emit ownerLeft(ids);
}
