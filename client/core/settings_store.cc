#include "client/core/settings_store.h"

#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

#include "platform/named_file.h"

namespace {

QString Key(const QString& section, const QString& key) {
  return section + QLatin1Char('/') + key;
}

// A value written by hand with commas and no quotes reads as a list.
QString AsText(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  return value.toString();
}

SettingsStore* g_store = nullptr;

// The two files of the program, where QSettings would look for them by its
// scopes; named here so that each is checked before QSettings opens it.
QString ProgramFile(const QString& folder) {
  return folder + QLatin1Char('/') + QLatin1String(kSettingsOrganization) +
         QLatin1Char('/') + QLatin1String(kSettingsApplication) + QLatin1String(".ini");
}

QString UserSettingsFile() {
  return ProgramFile(
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString SystemSettingsFile() {
  QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
  QString first = dirs.section(QLatin1Char(':'), 0, 0);
  if (first.isEmpty()) first = QStringLiteral("/etc/xdg");
  return ProgramFile(first);
}

// QSettings over |file| when the file may be read: nothing there yet or a
// regular file under the cap.  A pipe, a device, a folder or a file far too
// large is never opened (QSettings would block on a pipe for ever, or read
// without end): the settings are then held in memory for this run, and
// Sync() reports that they could not be written.
std::unique_ptr<QSettings> CheckedSettings(const QString& file) {
  named_file::Error error = named_file::Error::kNone;
  const int fd = named_file::OpenForReading(QFile::encodeName(file).constData(),
                                            named_file::Origin::kUser, &error, nullptr,
                                            kMaxSettingsFileBytes);
  if (fd >= 0) ::close(fd);
  const bool usable =
      error == named_file::Error::kNone || error == named_file::Error::kNotFound;
  return std::make_unique<QSettings>(usable ? file : QString(), QSettings::IniFormat);
}

}  // namespace

SettingsStore::SettingsStore()
    : SettingsStore(UserSettingsFile(), SystemSettingsFile()) {}

SettingsStore::SettingsStore(const QString& user_file, const QString& system_file)
    : user_(CheckedSettings(user_file)) {
  if (!system_file.isEmpty()) system_ = CheckedSettings(system_file);
}

SettingsStore::~SettingsStore() { user_->sync(); }

int32_t SettingsStore::ReadInt(const QString& section, const QString& key,
                               int32_t fallback) const {
  for (const QSettings* file : {user_.get(), system_.get()}) {
    if (file == nullptr) continue;
    QVariant value = file->value(Key(section, key));
    if (!value.isValid()) continue;
    bool ok = false;
    int32_t number = AsText(value).trimmed().toInt(&ok, 10);
    if (ok) return number;
  }
  return fallback;
}

int32_t SettingsStore::ReadInt(const QString& section, const QString& key,
                               int32_t fallback, int32_t low, int32_t high) const {
  return std::clamp(ReadInt(section, key, fallback), low, high);
}

QString SettingsStore::ReadString(const QString& section, const QString& key,
                                  const QString& fallback) const {
  for (const QSettings* file : {user_.get(), system_.get()}) {
    if (file == nullptr) continue;
    QVariant value = file->value(Key(section, key));
    if (value.isValid()) return AsText(value);
  }
  return fallback;
}

void SettingsStore::WriteInt(const QString& section, const QString& key, int32_t value) {
  user_->setValue(Key(section, key), value);
}

void SettingsStore::WriteString(const QString& section, const QString& key,
                                const QString& value) {
  user_->setValue(Key(section, key), value);
}

void SettingsStore::Remove(const QString& section, const QString& key) {
  user_->remove(Key(section, key));
}

bool SettingsStore::Sync() {
  user_->sync();
  return user_->status() == QSettings::NoError;
}

QString SettingsStore::user_file() const { return user_->fileName(); }

void SetAppSettingsStore(SettingsStore* store) { g_store = store; }

SettingsStore& AppSettingsStore() {
  if (g_store != nullptr) return *g_store;
  static SettingsStore store;
  return store;
}

int32_t ReadSettingInt(const QString& section, const QString& key, int32_t fallback) {
  return AppSettingsStore().ReadInt(section, key, fallback);
}

int32_t ReadSettingInt(const QString& section, const QString& key, int32_t fallback,
                       int32_t low, int32_t high) {
  return AppSettingsStore().ReadInt(section, key, fallback, low, high);
}

QString ReadSettingString(const QString& section, const QString& key,
                          const QString& fallback) {
  return AppSettingsStore().ReadString(section, key, fallback);
}
