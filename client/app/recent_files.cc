/*
 * Keeps the recent-file list in memory and mirrors it into the settings store. Load reads the
 * numbered slots, skipping blanks and duplicates. Add, Saved and Remove change the list, and each
 * change rewrites every slot through Save.
 */
#include "client/app/recent_files.h"

#include <QFileInfo>

#include "client/core/settings_store.h"

namespace {

constexpr char kSection[] = "Recent File List";

// Keys are one-based: index 0 is File1.
QString Key(int n) { return QStringLiteral("File%1").arg(n + 1); }

}  // namespace

void RecentFileList::Load() {
  files_.clear();
  for (int n = 0; n < kRecentFileCount; ++n) {
    QString path = store_.ReadString(kSection, Key(n), QString());
    if (!path.isEmpty() && !files_.contains(path)) files_ << path;
  }
}

void RecentFileList::Add(const QString& path) {
  QString absolute = QFileInfo(path).absoluteFilePath();
  // Removing before prepending keeps each path once. The loop that follows then drops the oldest
  // entries beyond kRecentFileCount.
  files_.removeAll(absolute);
  files_.prepend(absolute);
  while (files_.size() > kRecentFileCount) files_.removeLast();
  Save();
}

void RecentFileList::Saved(const QString& path, const QString& from) {
  const QFileInfo saved(path);
  const QFileInfo source(from);
  // Only a source in the same folder with the same base name is replaced. An empty |from| removes
  // nothing.
  if (!from.isEmpty() && saved.absolutePath() == source.absolutePath() &&
      saved.completeBaseName() == source.completeBaseName()) {
    files_.removeAll(source.absoluteFilePath());
  }
  Add(path);
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= files_.size()) return;
  files_.removeAt(index);
  Save();
}

void RecentFileList::Save() {
  for (int n = 0; n < kRecentFileCount; ++n) {
    if (n < files_.size()) {
      store_.WriteString(kSection, Key(n), files_[n]);
    } else {
      // Slots past the end are removed, so a shorter list leaves no stale keys behind.
      store_.Remove(kSection, Key(n));
    }
  }
  store_.Sync();
}
