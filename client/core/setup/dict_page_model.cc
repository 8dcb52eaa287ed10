/*
 * Edits the dictionary list of CAppSettings in place for the setup sheet's dictionary page.
 * dictionary_count finds the entries before the first end entry, and every check, every row index
 * and every insert position is measured against it, so the end entry stays at the tail and is
 * never a row. Whenever an entry becomes receiving, through MakeReceiving or in Defaults, any
 * other receiving entry is made a plain user dictionary. Each edit sets selected_ to the row the
 * page should highlight next. Init must run before Cancel, since Cancel restores the copy Init
 * takes.
 */
#include "client/core/setup/dict_page_model.h"

#include <algorithm>

#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"

namespace {

constexpr char kDefaultSection[] = "DEFAULT_DIC";
constexpr int kDefaultPaths = 4;  // DIC0 to DIC3
constexpr char kUserDictExtension[] = ".udc";

// Kinds with no case here, such as the base and the unsent kind, show the bare path.
const char* KindSuffix(int32_t kind) {
  switch (kind) {
    case kDictWritable:
      return " : 사용자 사전()";
    case kDictUser:
      return " : 사용자 사전";
    case kDictTechnical:
      return " : 전문어 사전";
    case kDictOldUser:
      return " : 구 사용자 사전";
    default:
      return "";
  }
}

// Paths compared without regard to case; a user dictionary listed without
// its extension is the same as its file.
QString WithoutExtension(const QString& path) {
  // sizeof counts the terminating zero, so four characters are cut: "D:/d/My.UDC" becomes
  // "D:/d/My", which SameDictionary then matches with "d:/d/my" regardless of case.
  return path.endsWith(QLatin1String(kUserDictExtension), Qt::CaseInsensitive)
             ? path.chopped(qsizetype(sizeof kUserDictExtension - 1))
             : path;
}

bool SameDictionary(const QString& a, const QString& b) {
  return WithoutExtension(a).compare(WithoutExtension(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

DictPageModel::DictPageModel(CAppSettings& settings) : settings_(settings) {}

void DictPageModel::Init() {
  if (initialised_) return;
  initialised_ = true;
  backup_ = settings_.dict_list;
}

int DictPageModel::dictionary_count() const {
  int n = 0;
  while (n < settings_.dict_list.size() && settings_.dict_list[n].kind != kDictEnd) ++n;
  return n;
}

QString DictPageModel::RowText(const CDictEntry& entry) {
  return entry.path + QString::fromUtf8(KindSuffix(entry.kind));
}

QStringList DictPageModel::Rows() const {
  QStringList rows;
  for (int i = 0; i < dictionary_count(); ++i) rows << RowText(settings_.dict_list[i]);
  // The empty last row lets Open insert just before the end entry when it is selected.
  rows << QString();
  return rows;
}

bool DictPageModel::CanOpen() const {
  // The end entry counts: a list of kMaxDictEntries is full.
  return dictionary_count() + 1 < kMaxDictEntries;
}

bool DictPageModel::CanClose(int row) const {
  return IsDictionaryRow(row) && settings_.dict_list[row].kind != kDictBase;
}

bool DictPageModel::CanMakeWritable(int row) const {
  return IsDictionaryRow(row) && settings_.dict_list[row].kind == kDictUser;
}

bool DictPageModel::CanMoveUp(int row) const { return IsDictionaryRow(row) && row > 0; }

bool DictPageModel::CanMoveDown(int row) const {
  return IsDictionaryRow(row) && row < dictionary_count() - 1;
}

void DictPageModel::MakeReceiving(int index) {
  // Demoting every receiving entry first keeps the role on |index| alone, including when |index|
  // was already receiving.
  for (CDictEntry& entry : settings_.dict_list)
    if (entry.kind == kDictWritable) entry.kind = kDictUser;
  settings_.dict_list[index].kind = kDictWritable;
}

DictPageModel::OpenResult DictPageModel::Open(const QString& path, int row) {
  for (int i = 0; i < dictionary_count(); ++i) {
    // The duplicate check runs before the full check, so even a full list selects the row already
    // holding the file and reports it.
    if (SameDictionary(settings_.dict_list[i].path, path)) {
      selected_ = i;
      ShowMessageById(message_id::kDictAlreadySet);
      return OpenResult::kAlreadyListed;
    }
  }
  if (!CanOpen()) return OpenResult::kFull;
  QString entry_path = path;
  int32_t kind = settings_.GetDictFileKind(path);
  switch (kind) {
    case kDictBase:
      ShowMessageById(message_id::kDictIsBase);
      return OpenResult::kBase;
    case kDictEnd:
      ShowMessageById(message_id::kDictNotValid);
      return OpenResult::kNotDictionary;
    case kDictUnsent:
      // Any answer other than 1 returns without touching the list.
      if (AskYesNoById(message_id::kDictCreateNew) != 1) return OpenResult::kDeclined;
      kind = kDictWritable;
      if (!entry_path.endsWith(QLatin1String(kUserDictExtension), Qt::CaseInsensitive))
        entry_path += QLatin1String(kUserDictExtension);
      break;
    default:
      break;
  }
  // Before the selected row (the empty last row included), else at the top.
  const int at = row >= 0 && row <= dictionary_count() ? row : 0;
  settings_.dict_list.insert(at, {entry_path, kind});
  selected_ = at;
  if (kind == kDictWritable) MakeReceiving(selected_);
  return OpenResult::kAdded;
}

bool DictPageModel::Close(int row) {
  if (!CanClose(row)) return false;
  const bool was_receiving = settings_.dict_list[row].kind == kDictWritable;
  settings_.dict_list.removeAt(row);
  // The removal has already shifted the later rows up, so the search sees the list without the
  // closed entry.
  if (was_receiving) {
    for (int i = 0; i < dictionary_count(); ++i) {
      if (settings_.dict_list[i].kind == kDictUser) {
        settings_.dict_list[i].kind = kDictWritable;
        break;
      }
    }
  }
  // No row is selected after a close, as the closed row's index may now name another dictionary or
  // the empty row.
  selected_ = -1;
  return true;
}

bool DictPageModel::MakeWritable(int row) {
  if (!CanMakeWritable(row)) return false;
  MakeReceiving(row);
  selected_ = row;
  return true;
}

void DictPageModel::Move(int from, int to) {
  settings_.dict_list.move(from, to);
  selected_ = to;
}

bool DictPageModel::MoveUp(int row) {
  if (!CanMoveUp(row)) return false;
  Move(row, row - 1);
  return true;
}

bool DictPageModel::MoveDown(int row) {
  if (!CanMoveDown(row)) return false;
  Move(row, row + 1);
  return true;
}

bool DictPageModel::MoveToTop(int row) {
  if (!CanMoveUp(row)) return false;
  Move(row, 0);
  return true;
}

bool DictPageModel::MoveToBottom(int row) {
  if (!CanMoveDown(row)) return false;
  Move(row, dictionary_count() - 1);
  return true;
}

// The base entries are moved after the default paths and a fresh end entry is appended, so
// anything after the old end entry is dropped.
void DictPageModel::Defaults() {
  QList<CDictEntry> kept;
  for (const CDictEntry& entry : settings_.dict_list)
    if (entry.kind == kDictBase) kept.append(entry);
  QStringList paths;
  for (int n = 0; n < kDefaultPaths; ++n) {
    const QString path =
        ReadSettingString(kDefaultSection, QStringLiteral("DIC%1").arg(n), QString());
    if (path.isEmpty() || std::any_of(paths.begin(), paths.end(), [&](const QString& p) {
          return SameDictionary(p, path);
        }))
      continue;
    paths << path;
  }
  QList<CDictEntry> listed;
  bool receiving = false;
  for (const QString& path : paths) {
    // The one slot kept back is for the end entry appended below.
    if (listed.size() + kept.size() + 1 >= kMaxDictEntries) break;
    int32_t kind = settings_.GetDictFileKind(path);
    // Neither a second base dictionary nor a file that is no dictionary
    // joins the list (a kind 0 would end it there).
    if (kind == kDictEnd || kind == kDictBase) continue;
    if (kind == kDictWritable) {
      // The first receiving dictionary keeps the role.
      if (receiving) kind = kDictUser;
      receiving = true;
    }
    listed.append({path, kind});
  }
  settings_.dict_list = listed + kept;
  settings_.dict_list.append({QString(), kDictEnd});
  selected_ = 0;
}

void DictPageModel::Cancel() {
  // Without Init, backup_ is empty and restoring it would wipe the list, so Cancel then leaves the
  // list as it is.
  if (initialised_) settings_.dict_list = backup_;
}
