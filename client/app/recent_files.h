// The list of the 10 files opened last, newest first, kept in the section
// "Recent File List" as File1 to File10 and written at once on each change.

#ifndef VELL_CLIENT_APP_RECENT_FILES_H_
#define VELL_CLIENT_APP_RECENT_FILES_H_

#include <QStringList>

class SettingsStore;

inline constexpr int kRecentFileCount = 10;

class RecentFileList {
 public:
  explicit RecentFileList(SettingsStore& store) : store_(store) {}

  void Load();
  // Puts |path| first (once) and writes the list.
  void Add(const QString& path);
  void Remove(int index);
  // Puts |path| first in place of |old| (a page whose translation was
  // saved as |path|).
  void Replace(const QString& old, const QString& path);
  const QStringList& files() const { return files_; }

 private:
  void Save();

  SettingsStore& store_;
  QStringList files_;
};

#endif  // VELL_CLIENT_APP_RECENT_FILES_H_
