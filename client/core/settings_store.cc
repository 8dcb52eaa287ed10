#include "client/core/settings_store.h"

#include <QStringList>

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

}  // namespace

SettingsStore::SettingsStore()
    : user_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                        QLatin1String(kSettingsOrganization),
                                        QLatin1String(kSettingsApplication))),
      system_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::SystemScope,
                                          QLatin1String(kSettingsOrganization),
                                          QLatin1String(kSettingsApplication))) {
  user_->setFallbacksEnabled(false);
  system_->setFallbacksEnabled(false);
}

SettingsStore::SettingsStore(const QString& user_file, const QString& system_file)
    : user_(std::make_unique<QSettings>(user_file, QSettings::IniFormat)) {
  if (!system_file.isEmpty())
    system_ = std::make_unique<QSettings>(system_file, QSettings::IniFormat);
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

QString ReadSettingString(const QString& section, const QString& key,
                          const QString& fallback) {
  return AppSettingsStore().ReadString(section, key, fallback);
}
