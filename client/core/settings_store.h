// Where the workbench's settings live: two INI files of organisation
// "Orvane", application "Orvane EK", one section an INI group.  A value is
// read from the user's file first, then from the system-wide file, else the
// caller's default; writes go to the user's file only.
//
//   user    $XDG_CONFIG_HOME/Orvane/Orvane EK.ini   (~/.config/...)
//   system  the first of $XDG_CONFIG_DIRS/Orvane/Orvane EK.ini (/etc/xdg/...)
//
// ReadSettingInt and ReadSettingString read the store of the program (set
// with SetAppSettingsStore; the INI files above until then): every part of
// the workbench reads its own keys through them.

#ifndef VELL_CLIENT_CORE_SETTINGS_STORE_H_
#define VELL_CLIENT_CORE_SETTINGS_STORE_H_

#include <QSettings>
#include <QString>
#include <cstdint>
#include <memory>

inline constexpr char kSettingsOrganization[] = "Orvane";
inline constexpr char kSettingsApplication[] = "Orvane EK";
// A settings file larger than this is not read (nor replaced): a few
// hundred keys take some kilobytes.
inline constexpr int64_t kMaxSettingsFileBytes = int64_t{4} << 20;

class SettingsStore {
 public:
  // The program's two files.
  SettingsStore();
  // Two given files (tests, other installations); |system_file| may be empty.
  SettingsStore(const QString& user_file, const QString& system_file);
  ~SettingsStore();

  // An integer that is not written as a number counts as missing.
  int32_t ReadInt(const QString& section, const QString& key, int32_t fallback) const;
  // The same held to [low, high]: a value outside comes back as the nearer
  // bound, so that what is computed from it cannot overflow.
  int32_t ReadInt(const QString& section, const QString& key, int32_t fallback,
                  int32_t low, int32_t high) const;
  QString ReadString(const QString& section, const QString& key,
                     const QString& fallback) const;
  void WriteInt(const QString& section, const QString& key, int32_t value);
  void WriteString(const QString& section, const QString& key, const QString& value);
  void Remove(const QString& section, const QString& key);
  // Writes what is pending to the user's file.  False when it could not.
  bool Sync();

  QString user_file() const;

 private:
  std::unique_ptr<QSettings> user_;
  std::unique_ptr<QSettings> system_;
};

// Each file is opened only when it may be read (nothing there, or a regular
// file of at most kMaxSettingsFileBytes): under a pipe, a device, a folder
// or a file too large, the store holds its values in memory for the run and
// Sync() answers false.

// The program's store; not owned, outlives its use.  nullptr: the default.
void SetAppSettingsStore(SettingsStore* store);
SettingsStore& AppSettingsStore();

int32_t ReadSettingInt(const QString& section, const QString& key, int32_t fallback);
int32_t ReadSettingInt(const QString& section, const QString& key, int32_t fallback,
                       int32_t low, int32_t high);
QString ReadSettingString(const QString& section, const QString& key,
                          const QString& fallback);

#endif  // VELL_CLIENT_CORE_SETTINGS_STORE_H_
