#include "client/app/single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A second start waits no longer than this for the first to answer.
constexpr int kHandOverTimeoutMs = 5000;

}  // namespace

QString InstanceLockPath(const QString& version_text, const QString& folder) {
  QString dir = folder.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                    : folder;
  if (dir.isEmpty()) dir = QDir::tempPath();
  QString name = version_text;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& lock_path, QObject* parent)
    : QObject(parent), lock_(lock_path) {
  // Only a lock whose process has gone is stale: the default age limit
  // would let a second instance take the lock of one that runs for long.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::TryLock() {
  QDir().mkpath(QFileInfo(lock_.fileName()).absolutePath());
  // A lock whose process has gone is removed and taken.
  locked_ = lock_.tryLock(0);
  return locked_;
}

void SingleInstance::Release() {
  if (serving_) {
    bus_.unregisterObject(QLatin1String(kInstancePath));
    bus_.unregisterService(QLatin1String(kVornService));
    serving_ = false;
  }
  if (locked_) {
    lock_.unlock();
    locked_ = false;
  }
}

bool SingleInstance::Serve(const QDBusConnection& bus) {
  bus_ = bus;
  if (!bus_.registerObject(QLatin1String(kInstancePath), this,
                           QDBusConnection::ExportScriptableSlots |
                               QDBusConnection::ExportScriptableSignals)) {
    return false;
  }
  if (!bus_.registerService(QLatin1String(kVornService))) {
    bus_.unregisterObject(QLatin1String(kInstancePath));
    return false;
  }
  serving_ = true;
  return true;
}

bool SingleInstance::HandOver(const QDBusConnection& bus) {
  QDBusConnection connection = bus;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QLatin1String(kVornService), QLatin1String(kInstancePath),
      QLatin1String(kInstanceInterface), QStringLiteral("Activate"));
  // The first instance is not started by the bus for this.
  call.setAutoStartService(false);
  QDBusMessage reply = connection.call(call, QDBus::Block, kHandOverTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Activate() { emit Activated(); }
