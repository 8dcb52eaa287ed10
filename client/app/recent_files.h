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
  // A document read from |from| was saved at |path|: |path| goes first,
  // and takes the place of |from| when |from| is the file it was imported
  // from (the same folder and name, such as page.html for page.edp), so
  // that the list reopens the saved translation, not a fresh import.
  void Saved(const QString& path, const QString& from);
  const QStringList& files() const { return files_; }

 private:
  void Save();

  SettingsStore& store_;
  QStringList files_;
};

#endif  // VELL_CLIENT_APP_RECENT_FILES_H_
