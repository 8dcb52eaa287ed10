/*
 * Keeps every workbench setting in one CAppSettings object, theSettings. Each section is read from
 * and written to a SettingsStore: the program's own store, unless set_store named another. Integer
 * values are clamped as they are read back. Load functions fill fields from the store, and Save
 * and Apply functions write them back. The Apply steps for mode and dictionaries then send a mode
 * string and a tab-separated dictionary list to the Transrv server and report refusals by message.
 * Other parts of the program react through SettingsHooks callbacks, any of which may be empty.
 * Mode and dictionary list are also packed into little-endian word records for a translation
 * document, and unpacked with bounds checks.
 */
#include "client/core/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <climits>

#include "client/core/engine_errors.h"
#include "client/core/message_texts.h"
#include "client/core/messages.h"
#include "client/core/settings_store.h"
#include "client/core/setup/setup_values.h"
#include "client/core/transrv.h"
#include "platform/little_endian.h"
#include "platform/text_encoding.h"

// The single instance the program reads. Its constructor sets the default tool bar buttons and a
// dictionary list holding the base dictionary alone.
CAppSettings theSettings;

namespace {

// Last component of the learning dictionary's path when SYSTEM/LEARDICNAME is absent.
constexpr char kDefaultLearnName[] = "learn";
// Display name of the base entry that the constructor and LoadDictSettings add when the list lacks
// one.
constexpr char kBaseDictName[] = "기본어 사전";
// First string of a packed dictionary record, written in CP949; UnpackDictList reads it and
// discards it.
constexpr char kDictListHeading[] = "사전 설정";
// Added or stripped by UserDictFile, compared without regard to case; its length is sizeof minus
// the terminating null.
constexpr char kUserDictExtension[] = ".udc";
// Tool bar buttons shown by default.
constexpr int kDefaultBarButtons[] = {7, 8, 9, 10, 15, 16, 17, 18, 20, 23};

// Builds a QString from UTF-8 source text, as the non-ASCII constants above need.
QString S(const char* text) { return QString::fromUtf8(text); }

// Integer settings read and written as a group: section, key, field,
// default, and the range a value read is held to (the whole of int for a
// flag or a mask, which nothing computes with).
struct IntSetting {
  const char* section;
  const char* key;
  // A pointer to member, so one table row both reads into and writes from the same field of any
  // CAppSettings.
  int32_t CAppSettings::*field;
  int32_t fallback;
  // The defaults span the whole int, so ReadInt clamps nothing for a row that leaves them out.
  int32_t low = INT32_MIN;
  int32_t high = INT32_MAX;
};

// One table drives both LoadModeSettings and the save in ApplyModeSettings, so a row added here is
// read and written alike.
constexpr IntSetting kModeFlags[] = {
    {section::kMode, "Up", &CAppSettings::mode_up, 0},
    {section::kMode, "Long", &CAppSettings::mode_long, 0},
    {section::kMode, "Meirei", &CAppSettings::mode_meirei, 0},
    {section::kMode, "Desumasu", &CAppSettings::mode_desumasu, 0},
    {section::kMode, "Nakaguro", &CAppSettings::mode_nakaguro, 1},
    {section::kMode, "UseLearn", &CAppSettings::mode_use_learn, 1},
};

// Only the position keys are bounded, to a screen coordinate either way.
constexpr IntSetting kButtonBarKeys[] = {
    {section::kBrowser, "BUTTON", &CAppSettings::button_bar, 0},
    {section::kBrowser, "BTNX", &CAppSettings::button_x, 0, -kMaxScreenCoordinate,
     kMaxScreenCoordinate},
    {section::kBrowser, "BTNY", &CAppSettings::button_y, 0, -kMaxScreenCoordinate,
     kMaxScreenCoordinate},
    {section::kBrowser, "BUTTONKEEP", &CAppSettings::button_keep, 1},
    {section::kBrowser, "BDICFUNC", &CAppSettings::button_dict_function, 0},
};

// Cache size and days are held to the setup page's bounds; every other key here is an unbounded
// flag.
constexpr IntSetting kWebTranKeys[] = {
    {section::kBrowser, "Link", &CAppSettings::web_link, 1},
    {section::kBrowser, "HeadOnly", &CAppSettings::web_head_only, 0},
    {section::kBrowser, "NewBrws", &CAppSettings::web_new_browser, 1},
    {section::kBrowser, "AddOrg", &CAppSettings::web_add_original, 0},
    {section::kBrowser, "UseTranCache", &CAppSettings::use_tran_cache, 1},
    {section::kBrowser, "TranCacheSize", &CAppSettings::tran_cache_size, 5,
     setup::kCacheMin, setup::kCacheMax},
    {section::kBrowser, "TranCacheDay", &CAppSettings::tran_cache_days, 2,
     setup::kCacheMin, setup::kCacheMax},
    {section::kBrowser, "ClrLoad", &CAppSettings::clear_on_load, 1},
    {section::kBrowser, "AutoTran", &CAppSettings::auto_translate, 1},
    {section::kBrowser, "RefCut", &CAppSettings::ref_cut, 0},
};

constexpr IntSetting kCacheLimitKeys[] = {
    {section::kBrowser, "DiskFree", &CAppSettings::disk_free, 20, setup::kDiskFreeMin,
     setup::kDiskFreeMax},
    {section::kBrowser, "TranCacheMask", &CAppSettings::tran_cache_mask, 65535},
};

template <size_t N>
void LoadInts(CAppSettings& settings, const IntSetting (&keys)[N]) {
  // Every listed field is overwritten with the stored value, or the row's fallback when absent,
  // clamped to [low, high].
  for (const IntSetting& k : keys)
    settings.*k.field =
        settings.store().ReadInt(k.section, k.key, k.fallback, k.low, k.high);
}

template <size_t N>
void SaveInts(CAppSettings& settings, const IntSetting (&keys)[N]) {
  for (const IntSetting& k : keys)
    settings.store().WriteInt(k.section, k.key, settings.*k.field);
  // One Sync after all the writes of the table, not one per key.
  settings.store().Sync();
}

// The path in the local file-name encoding, the form both the server and the records take.
QByteArray PathBytes(const QString& path) { return QFile::encodeName(path); }

// A dictionary path sent to the server, which follows a symbolic link
// nowhere on a client's name: the person's own folders go by their real
// path (a link among them, a home folder that is a link say, resolved here,
// on the person's side).  The last component is sent as it is, and a
// relative path too.
QByteArray ServerPathBytes(const QString& path) {
  const QFileInfo info(path);
  if (!info.isAbsolute() || info.fileName().isEmpty()) return PathBytes(path);
  // canonicalFilePath resolves links in the folder and is empty when the folder does not exist;
  // the path then goes as given. Example: /home/me/dict/a.udc, where /home/me is a link to
  // /data/me, goes as /data/me/dict/a.udc.
  const QString folder = QFileInfo(info.path()).canonicalFilePath();
  if (folder.isEmpty()) return PathBytes(path);
  return PathBytes(folder + QLatin1Char('/') + info.fileName());
}

}  // namespace

FileKind GetFileKind(const QString& path) {
  // Only the file name's last dot counts, so a dot in a folder is ignored; "a.tar.HTM" gives
  // ".htm" and kFileKindHtml.
  QString name = QFileInfo(path).fileName();
  qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return kFileKindText;
  QString extension = name.mid(dot).toLower();
  if (extension == QLatin1String(".edp")) return kFileKindEdp;
  if (extension == QLatin1String(".edk")) return kFileKindEdk;
  if (extension == QLatin1String(".out")) return kFileKindOut;
  // Covers .htm, .html and any other extension that starts with .ht.
  if (extension.startsWith(QLatin1String(".ht"))) return kFileKindHtml;
  if (extension == QLatin1String(".edt")) return kFileKindEdt;
  return kFileKindText;
}

QString PlacementText(const WindowPlacement& p) {
  // Right and bottom are written as left+width and top+height, the exclusive edges ParsePlacement
  // turns back into a size. A 100x50 rectangle at (10,20) ends "...,10,20,110,70".
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
      .arg(p.flags)
      .arg(p.show_command)
      .arg(p.min_position.x())
      .arg(p.min_position.y())
      .arg(p.max_position.x())
      .arg(p.max_position.y())
      .arg(p.normal.left())
      .arg(p.normal.top())
      .arg(p.normal.left() + p.normal.width())
      .arg(p.normal.top() + p.normal.height());
}

bool ParsePlacement(const QString& text, WindowPlacement* placement) {
  QStringList parts = text.split(QLatin1Char(','));
  // Exactly ten comma-separated fields are needed; more or fewer rejects the whole text.
  if (parts.size() != 10) return false;
  int64_t v[10];
  for (int i = 0; i < 10; ++i) {
    bool ok = false;
    // Parsed as 64-bit, so that a field beyond int is caught here rather than wrapped.
    v[i] = parts[i].trimmed().toLongLong(&ok, 10);
    if (!ok || v[i] < INT32_MIN || v[i] > INT32_MAX) return false;
  }
  // Fields 2 to 9, the positions and edges, are clamped so the width and height computed below
  // cannot overflow. Flags and show command are only checked for being non-negative.
  for (int i = 2; i < 10; ++i)
    v[i] = std::clamp<int64_t>(v[i], -kMaxScreenCoordinate, kMaxScreenCoordinate);
  // Right left of left or bottom above top rejects the text, checked after clamping; equal edges
  // give an empty rectangle.
  if (v[0] < 0 || v[1] < 0 || v[8] < v[6] || v[9] < v[7]) return false;
  // The placement is written only after every check, so a false return leaves it untouched.
  placement->flags = static_cast<uint32_t>(v[0]);
  placement->show_command = static_cast<uint32_t>(v[1]);
  placement->min_position = QPoint(int(v[2]), int(v[3]));
  placement->max_position = QPoint(int(v[4]), int(v[5]));
  placement->normal =
      QRect(QPoint(int(v[6]), int(v[7])), QSize(int(v[8] - v[6]), int(v[9] - v[7])));
  return true;
}

QString UserDictFile(const QString& path, bool* exists) {
  QString base = path;
  // A path already ending in .udc in any case is stripped, so "dict.UDC" and "dict" both look for
  // "dict.udc".
  if (base.endsWith(QLatin1String(kUserDictExtension), Qt::CaseInsensitive))
    base.chop(qsizetype(sizeof kUserDictExtension - 1));
  QString wanted = base + QLatin1String(kUserDictExtension);
  *exists = true;
  // |exists| was set true above; only the fall-through at the end clears it.
  if (QFileInfo(wanted).isFile()) return wanted;
  // The same name with the extension in another case is the same dictionary.
  QFileInfo info(wanted);
  // Hidden files are listed too, so a dictionary whose name begins with a dot is still found.
  const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : names) {
    // The whole name must match without regard to case, and all but its last four characters
    // exactly. Only a different case of the extension is accepted, never of the base name.
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0 &&
        name.left(name.size() - 4) == info.fileName().left(info.fileName().size() - 4)) {
      return info.dir().filePath(name);
    }
  }
  *exists = false;
  // Nothing is on disk, so the name with a lower-case .udc is returned.
  return wanted;
}

CAppSettings::CAppSettings() {
  // The numbers index bar_buttons, so each must stay below kToolBarButtons.
  for (int n : kDefaultBarButtons) bar_buttons[static_cast<size_t>(n)] = 1;
  // The list ends with a kDictEnd entry, where BuildDictList and SaveDictList stop.
  dict_list = {{S(kBaseDictName), kDictBase}, {QString(), kDictEnd}};
}

SettingsStore& CAppSettings::store() const {
  // The program's store is used while none has been set.
  return store_ != nullptr ? *store_ : AppSettingsStore();
}

bool CAppSettings::InitAppFolders(const QString& program_dir) {
  QDir dir(program_dir);
  QString fallback;
  // Only a program folder named bin gives a default, its parent; otherwise SYSTEM/SYSTEM must name
  // the installation folder.
  if (dir.dirName() == QLatin1String("bin") && dir.cdUp()) fallback = dir.absolutePath();
  QString folder = store().ReadString(section::kSystem, "SYSTEM", fallback);
  // An empty or missing folder shows the message and returns before any folder field is changed.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    ShowMessageById(message_id::kNotInstalled);
    return false;
  }
  program_folder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // The common folder is a sibling of the installation, with the .. removed by cleanPath: /opt/x
  // gives /opt/common.
  common_folder_ = QDir::cleanPath(program_folder_ + QStringLiteral("/../common"));
  QString dict =
      store().ReadString(section::kSystem, "DictDir",
                         program_folder_ + QStringLiteral("/share/orvane/dict"));
  dict_folder_ = QFileInfo(dict).isDir() ? QDir::cleanPath(dict) : QString();
  // The data and work folders come from the user's writable location, never from the store.
  data_folder_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  work_folder_ = data_folder_ + QStringLiteral("/work");
  return true;
}

QString CAppSettings::CacheFolder() const {
  QString folder = store().ReadString(section::kSystem, "CacheDir", QString());
  // A non-empty SYSTEM/CacheDir is returned as it is, unchecked for existence.
  if (!folder.isEmpty()) return folder;
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// CORDINATE.

WindowPlacement CAppSettings::LoadMainWndPlacement(QSize screen) const {
  WindowPlacement placement;
  QString text = store().ReadString(section::kCoordinate, "MAINWNDPLACE", QString());
  // Stored text that fails to parse falls back as though nothing were stored.
  if (!text.isEmpty() && ParsePlacement(text, &placement)) return placement;
  placement = WindowPlacement{};
  QPoint corner(50, 50);
  // The far corner is the screen's centre, but at least one pixel past the corner. A 1920x1080
  // screen gives 910x490 at (50,50); an 80x60 screen gives max(40,51)-50 = 1 pixel each way.
  QPoint far(std::max(screen.width() / 2, corner.x() + 1),
             std::max(screen.height() / 2, corner.y() + 1));
  placement.normal = QRect(corner, QSize(far.x() - corner.x(), far.y() - corner.y()));
  return placement;
}

void CAppSettings::SaveMainWndPlacement(const WindowPlacement& placement) {
  store().WriteString(section::kCoordinate, "MAINWNDPLACE", PlacementText(placement));
  store().Sync();
}

QRect CAppSettings::LoadWindowRect(const QString& prefix, const QRect& fallback) const {
  // Each edge key is the prefix plus a suffix, read with the fallback's edge as default and
  // clamped to a screen coordinate.
  auto read = [&](const char* edge, int value) {
    return store().ReadInt(section::kCoordinate, prefix + edge, value,
                           -kMaxScreenCoordinate, kMaxScreenCoordinate);
  };
  const int left = read("_LEFT", fallback.left());
  const int top = read("_TOP", fallback.top());
  const int right = read("_RIGHT", fallback.left() + fallback.width());
  const int bottom = read("_BOTTOM", fallback.top() + fallback.height());
  // Inverted edges give the whole fallback, never a rectangle mixing stored and default edges.
  if (right < left || bottom < top) return fallback;
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void CAppSettings::SaveWindowRect(const QString& prefix, const QRect& rect) {
  store().WriteInt(section::kCoordinate, prefix + "_LEFT", rect.left());
  store().WriteInt(section::kCoordinate, prefix + "_TOP", rect.top());
  // Right and bottom are stored as exclusive edges, the form LoadWindowRect reads back.
  store().WriteInt(section::kCoordinate, prefix + "_RIGHT", rect.left() + rect.width());
  store().WriteInt(section::kCoordinate, prefix + "_BOTTOM", rect.top() + rect.height());
  store().Sync();
}

// DISPLAY.

void CAppSettings::LoadToolBarSettings() {
  bar_display = store().ReadInt(section::kDisplay, "BARDISP", 0);
  for (int n = 0; n < kToolBarButtons; ++n) {
    int32_t fallback = 0;
    // The default is 1 only for the buttons in kDefaultBarButtons, matching the constructor.
    for (int shown : kDefaultBarButtons) fallback |= shown == n ? 1 : 0;
    bar_buttons[static_cast<size_t>(n)] = store().ReadInt(
        section::kDisplay, QStringLiteral("BARBUTTON%1").arg(n), fallback);
  }
}

void CAppSettings::SaveToolBarSettings() {
  store().WriteInt(section::kDisplay, "BARDISP", bar_display);
  store().Sync();
}

// FONT and COLOR.

void CAppSettings::LoadFontColorSettings() {
  font = store().ReadString(section::kFont, "szFont", QString());
  font_name = store().ReadString(section::kFont, "szFontName", QString());
  // Colours are stored as ints and read back as unsigned; the defaults equal the field
  // initialisers.
  color_f1 = static_cast<uint32_t>(store().ReadInt(section::kColor, "F1", 0xC0C0C0));
  color_f2 = static_cast<uint32_t>(store().ReadInt(section::kColor, "F2", 0x808080));
  color_html = static_cast<uint32_t>(store().ReadInt(section::kColor, "Html", 0x80));
  color_stay = static_cast<uint32_t>(store().ReadInt(section::kColor, "Stay", 0xFF0000));
}

void CAppSettings::SaveFontColorSettings(bool write) {
  if (write) {
    store().WriteString(section::kFont, "szFont", font);
    store().WriteString(section::kFont, "szFontName", font_name);
    store().WriteInt(section::kColor, "F1", static_cast<int32_t>(color_f1));
    store().WriteInt(section::kColor, "F2", static_cast<int32_t>(color_f2));
    store().WriteInt(section::kColor, "Html", static_cast<int32_t>(color_html));
    store().WriteInt(section::kColor, "Stay", static_cast<int32_t>(color_stay));
    store().Sync();
  }
  // The hook runs even when nothing is written, so listeners see the in-memory values either way.
  if (hooks_.font_colors_changed) hooks_.font_colors_changed();
}

bool ParseEditFont(const QString& text, EditFontSetting* font) {
  // The face name is the rest after the tenth comma and may hold commas.
  int at = 0;
  int32_t numbers[10];
  // Each of the ten numbers must be followed by a comma, and a missing comma or a non-integer
  // field rejects the text.
  for (int k = 0; k < 10; ++k) {
    const int comma = text.indexOf(QLatin1Char(','), at);
    if (comma < 0) return false;
    bool ok = false;
    numbers[k] = text.mid(at, comma - at).trimmed().toInt(&ok);
    if (!ok) return false;
    at = comma + 1;
  }
  const QString face = text.mid(at).trimmed();
  if (face.isEmpty()) return false;
  // Only height (field 0) and weight (field 4) are kept, clamped; the other eight are checked and
  // dropped. "-13,0,0,0,700,0,0,0,0,0,Arial, Bold" gives height -13, weight 700 and face "Arial,
  // Bold".
  font->height = std::clamp(numbers[0], -kMaxFontPixels, kMaxFontPixels);
  font->weight = std::clamp(numbers[4], 0, kMaxFontWeight);
  font->face = face;
  return true;
}

// Swaps the lowest and third bytes and drops the top one: stored 0x000080 becomes 0x800000.
uint32_t CAppSettings::HtmlColorRgb() const {
  uint32_t red = color_html & 0xFF;
  uint32_t green = (color_html >> 8) & 0xFF;
  uint32_t blue = (color_html >> 16) & 0xFF;
  return (red << 16) | (green << 8) | blue;
}

// MODE.

void CAppSettings::LoadModeSettings() {
  LoadInts(*this, kModeFlags);
  for (int n = 0; n < kYakuCount; ++n)
    yaku[static_cast<size_t>(n)] =
        store().ReadInt(section::kMode, QStringLiteral("YAKU%1").arg(n), 0);
}

QByteArray CAppSettings::ModeString() const {
  // The letters go in a fixed order, then "N/", then each yaku value in lower-case hex with no
  // separator or padding. With the defaults this gives "WPKN/" followed by fourteen "0"s.
  QByteArray modes;
  if (mode_use_learn) modes += "WP";
  if (mode_up) modes += 'C';
  if (mode_long) modes += 'O';
  if (mode_meirei) modes += 'I';
  if (mode_desumasu) modes += 'D';
  if (mode_nakaguro) modes += 'K';
  if (super_mode) modes += 'S';
  modes += "N/";
  for (int32_t value : yaku)
    modes += QByteArray::number(static_cast<uint32_t>(value), 16);
  return modes;
}

bool CAppSettings::ApplyModeSettings(bool write) {
  if (write) {
    // The yaku keys get no Sync of their own; the one in SaveInts after the flags covers them.
    for (int n = 0; n < kYakuCount; ++n)
      store().WriteInt(section::kMode, QStringLiteral("YAKU%1").arg(n),
                       yaku[static_cast<size_t>(n)]);
    SaveInts(*this, kModeFlags);
  }
  // With no server bound the section may still have been saved, yet false is returned.
  if (server_ == nullptr) return false;
  Status result = server_->SetMode(ModeString());
  // Any non-zero status is a refusal.
  if (result != 0) {
    ReportStatus(result);
    return false;
  }
  return true;
}

// SPELL.

void CAppSettings::LoadSpellSettings() {
  // SPELL/SPELL is read unclamped; SPELL/LEVEL defaults to kDefaultSpellLevel.
  spell = store().ReadInt(section::kSpell, "SPELL", 0);
  // Repeated words, articles and capitals are checked unless the user asks
  // for spelling only.
  spell_level = store().ReadInt(section::kSpell, "LEVEL", kDefaultSpellLevel);
}

void CAppSettings::ApplySpellSettings(bool write) {
  if (write) {
    store().WriteInt(section::kSpell, "SPELL", spell);
    store().WriteInt(section::kSpell, "LEVEL", spell_level);
    store().Sync();
  }
  // grammar_restart is cleared only after the hook ran, so a restart set before the checker is
  // installed waits for a later apply.
  if (!hooks_.grammar_checker) return;
  hooks_.grammar_checker(grammar_restart, spell_level);
  grammar_restart = false;
}

// DICT.

void CAppSettings::LoadDictSettings() {
  // Only the last component of the learning dictionary's path, used when DICT/LearnDic is empty.
  QString leardicname = store().ReadString(section::kSystem, "LEARDICNAME",
                                           QLatin1String(kDefaultLearnName));
  learn_dict = store().ReadString(section::kDict, "LearnDic", QString());
  if (learn_dict.isEmpty()) {
    // The learning dictionary is written as the person works: it lives with
    // the program's data, never in the installation.
    QString folder =
        data_folder_.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : data_folder_;
    // The DIC folder is made before the path is used.
    QDir().mkpath(folder + QStringLiteral("/DIC"));
    learn_dict = folder + QStringLiteral("/DIC/") + leardicname;
  }
  dict_list.clear();
  // At most kMaxDictEntries-1 stored entries are read, leaving room for the ending entry. A stored
  // kind 0 stops the reading and is not kept.
  for (int n = 0; n < kMaxDictEntries - 1; ++n) {
    int32_t kind = store().ReadInt(section::kDict, QStringLiteral("KIND%1").arg(n), 0);
    if (kind == kDictEnd) break;
    QString path =
        store().ReadString(section::kDict, QStringLiteral("PATH%1").arg(n), QString());
    dict_list.append({path, kind});
  }
  bool has_base = false;
  for (const CDictEntry& entry : dict_list) has_base |= entry.kind == kDictBase;
  // A list without a base entry gets one appended, after the stored entries.
  if (!has_base) dict_list.append({S(kBaseDictName), kDictBase});
  dict_list.append({QString(), kDictEnd});
}

void CAppSettings::SaveDictList() {
  int n = 0;
  for (const CDictEntry& entry : dict_list) {
    // At most kMaxDictEntries entries are written, the ending one counted. Keys beyond it stay in
    // the store, so writing kind 0 is what stops LoadDictSettings there.
    if (n >= kMaxDictEntries) break;
    store().WriteString(section::kDict, QStringLiteral("PATH%1").arg(n), entry.path);
    store().WriteInt(section::kDict, QStringLiteral("KIND%1").arg(n), entry.kind);
    ++n;
    if (entry.kind == kDictEnd) break;
  }
  store().Sync();
}

CAppSettings::DictListString CAppSettings::BuildDictList(bool with_learn,
                                                         bool check_exists,
                                                         QList<QString>* declined) {
  DictListString built;
  if (with_learn) {
    // The learning dictionary goes first as "\tL" plus its path, recorded as item -1.
    built.list += "\tL" + ServerPathBytes(learn_dict);
    built.items.append(-1);
  }
  for (int i = 0; i < dict_list.size() && dict_list[i].kind != kDictEnd; ++i) {
    const CDictEntry& entry = dict_list[i];
    QByteArray item;
    switch (entry.kind) {
      case kDictBase:
        // The base dictionary goes as a bare S; its path is only a display name.
        item = "S";
        break;
      case kDictWritable: {
        bool exists = false;
        QString file = UserDictFile(entry.path, &exists);
        // Asked only when check_exists is set. A path declined once is skipped, without asking
        // again, on the retries of ApplyDictSettings.
        if (!exists && check_exists) {
          if (declined->contains(entry.path)) continue;
          // A 0 answer leaves the entry out of this string only; dict_list keeps it.
          if (AskYesNoById(message_id::kUserDictMissing, {entry.path}) == 0) {
            declined->append(entry.path);
            continue;
          }
        }
        // Sends the name found on disk, whatever the case of its extension, or the .udc name when
        // none exists.
        item = "W" + ServerPathBytes(file);
        break;
      }
      case kDictUser:
      case kDictOldUser:
        item = "U" + ServerPathBytes(entry.path);
        break;
      case kDictTechnical:
        item = "O" + ServerPathBytes(entry.path);
        break;
      default:  // kDictUnsent and unknown kinds are not sent
        continue;
    }
    // Every item is preceded by a tab, so the string starts with one. The learning, base and one
    // user dictionary give "\tL…\tS\tU…" with items {-1, 0, 1}.
    built.list += '\t' + item;
    built.items.append(i);
  }
  return built;
}

bool CAppSettings::ApplyDictSettings(bool write, int32_t switch_now) {
  if (write) SaveDictList();
  if (server_ == nullptr) return false;
  bool with_learn = true;
  bool removed = false;
  QList<QString> declined;
  // Each failing pass drops one entry or the learning dictionary, so the loop cannot run longer
  // than the items sent allow.
  for (;;) {
    // Missing user dictionaries are asked about only when not writing.
    DictListString built = BuildDictList(with_learn, !write, &declined);
    Status result = server_->SetDictName(built.list, switch_now);
    if (result == 0) break;
    // A status at or below kDictListFailedBase names the item the server could not open, at
    // position kDictListFailedBase - result in items. kDictListFailedBase - 2 means the third item
    // sent.
    int n = status::kDictListFailedBase - result;
    // Any other status, or a position of 20 or more or past the items sent, is a general failure
    // reported as a status.
    if (result > status::kDictListFailedBase || n >= 20 || n >= built.items.size()) {
      if (!ReportStatus(result)) ShowMessageById(message_id::kNoTextForId, {result});
      return false;
    }
    int index = built.items[n];
    // A failing learning dictionary is dropped only from the string, and the list is sent again
    // without it.
    if (index < 0) {
      ShowInfoById(message_id::kDictCannotOpen, {learn_dict});
      with_learn = false;
      continue;
    }
    // A failing base dictionary ends the apply with no retry.
    if (dict_list[index].kind == kDictBase) {
      ShowMessageById(message_id::kDictCannotOpenBase);
      return false;
    }
    ShowInfoById(message_id::kDictCannotOpen, {dict_list[index].path});
    // The indices recorded in items shift after this removal, which is harmless because the next
    // pass rebuilds them.
    dict_list.removeAt(index);
    removed = true;
  }
  // Drops are saved even when |write| was false, so the stored list matches what the server
  // accepted.
  if (removed) {
    ShowInfoById(message_id::kDictSettingsChanged);
    SaveDictList();
  }
  // Recomputed from the final list, after any drops.
  has_writable_dict = false;
  for (const CDictEntry& entry : dict_list)
    has_writable_dict |= entry.kind == kDictWritable;
  return true;
}

int32_t CAppSettings::GetDictFileKind(const QString& path) {
  bool exists = QFileInfo(path).exists();
  // A file that does not exist gives kDictUnsent without asking the server.
  if (!exists) return kDictUnsent;
  if (server_ == nullptr) return 0;
  Status answer = server_->GetDicKind(ServerPathBytes(path));
  // Server answers 0, 1, 2, 3 and 5 map to list kinds: 3 gives kDictTechnical and 5 gives
  // kDictOldUser. Any other answer is reported as a status.
  switch (answer) {
    case 0:
      return 0;
    case 1:
      return kDictBase;
    case 2:
      return kDictWritable;
    case 3:
      return kDictTechnical;
    case 5:
      return kDictOldUser;
    default:
      ReportStatus(answer);
      return 0;
  }
}

// BROWSER.

void CAppSettings::LoadBrowserSettings() {
  browser_type = store().ReadInt(section::kBrowser, "TYPE", 2);
  ns_path = store().ReadString(section::kBrowser, "NSPATH", QString());
  ie_path = store().ReadString(section::kBrowser, "IEPATH", QString());
  // The time-out and check interval come from SYSTEM, not BROWSER, and are clamped to
  // 0..kMaxLoadSeconds.
  load_time_out = store().ReadInt(section::kSystem, "LoadTimeOut", 0, 0, kMaxLoadSeconds);
  load_check_time =
      store().ReadInt(section::kSystem, "LoadChkTime", 0, 0, kMaxLoadSeconds);
}

void CAppSettings::ApplyBrowserSettings(bool write) {
  // The floating bar is hidden for the whole change and shown again at the end, on every path.
  if (hooks_.floating_bar_shown) hooks_.floating_bar_shown(false);
  // A browser other than none is reset to 2 after a message when the hook is missing or cannot
  // find its program; this happens before any save.
  if (browser_type != 2 &&
      !(hooks_.browser_exists && hooks_.browser_exists(browser_type))) {
    ShowMessageById(message_id::kBrowserMissing);
    browser_type = 2;
  }
  // When writing, the settings are saved; otherwise the browser link is started, and its failure
  // only shows a message.
  if (write) {
    store().WriteInt(section::kBrowser, "TYPE", browser_type);
    store().WriteString(section::kBrowser, "NSPATH", ns_path);
    store().WriteString(section::kBrowser, "IEPATH", ie_path);
    store().Sync();
  } else if (hooks_.start_browser_link &&
             !hooks_.start_browser_link(load_time_out, load_check_time)) {
    ShowMessageById(message_id::kBrowserUnusable);
  }
  if (hooks_.floating_bar_shown) hooks_.floating_bar_shown(true);
}

void CAppSettings::LoadButtonBarSettings() { LoadInts(*this, kButtonBarKeys); }

void CAppSettings::SaveButtonBarSettings() { SaveInts(*this, kButtonBarKeys); }

void CAppSettings::LoadWebTranSettings() {
  // SYSTEM/OKA is read here but not written by SaveWebTranSettings.
  oka = store().ReadInt(section::kSystem, "OKA", 0);
  LoadInts(*this, kWebTranKeys);
  ref_str = store().ReadString(section::kBrowser, "RefStr", QStringLiteral(">|"));
}

void CAppSettings::SaveWebTranSettings() {
  // RefStr is written before SaveInts, so that its single Sync covers it.
  store().WriteString(section::kBrowser, "RefStr", ref_str);
  SaveInts(*this, kWebTranKeys);
}

void CAppSettings::LoadCacheLimitSettings() { LoadInts(*this, kCacheLimitKeys); }

void CAppSettings::SaveCacheLimitSettings() { SaveInts(*this, kCacheLimitKeys); }

// Records of a translation document.

namespace {

void PutWord(QByteArray* record, int32_t value) {
  uint8_t bytes[4];
  // Stored little-endian whatever the host's byte order.
  little_endian::StoreI32(bytes, value);
  record->append(reinterpret_cast<const char*>(bytes), 4);
}

void PutString(QByteArray* record, const QByteArray& text) {
  // The count is the length plus the terminating null, and padding then brings the record to a
  // multiple of four. "abc" takes 4 + 4 bytes; "abcd" takes 4 + 8.
  PutWord(record, static_cast<int32_t>(text.size() + 1));
  record->append(text);
  record->append('\0');
  while (record->size() % 4 != 0) record->append('\0');
}

// Reads from a record, refusing to pass its end.
class RecordReader {
 public:
  explicit RecordReader(const QByteArray& record) : record_(record) {}
  bool Word(int32_t* value) {
    // Fewer than four bytes left fails without moving the position.
    if (record_.size() - at_ < 4) return false;
    *value = little_endian::LoadI32(
        reinterpret_cast<const uint8_t*>(record_.constData()) + at_);
    at_ += 4;
    return true;
  }
  // A string item: its count must be its text's length + 1.
  bool String(QByteArray* text) {
    int32_t count = 0;
    // The count must fit within the bytes left, so a huge or negative count is refused before
    // anything is read.
    if (!Word(&count) || count < 1 || count > record_.size() - at_) return false;
    QByteArray bytes = record_.mid(at_, count);
    // The only null must be the last counted byte, so text with an embedded null or without its
    // terminator is refused.
    if (bytes.indexOf('\0') != count - 1) return false;
    *text = bytes.left(count - 1);
    // Skips the padding to the next multiple of four, as PutString writes it: a count of 5
    // advances 8.
    at_ += (count + 3) / 4 * 4;
    return true;
  }

 private:
  // Refers to the caller's record, which must outlive the reader.
  const QByteArray& record_;
  qsizetype at_ = 0;
};

}  // namespace

QByteArray CAppSettings::PackModeSettings() const {
  QByteArray record;
  // Six flags, then the fourteen yaku words, then -1: 21 words, or kModeRecordBytes bytes.
  for (int32_t value :
       {mode_up, mode_long, mode_meirei, mode_desumasu, mode_nakaguro, mode_use_learn})
    PutWord(&record, value);
  for (int32_t value : yaku) PutWord(&record, value);
  PutWord(&record, -1);
  return record;
}

bool CAppSettings::UnpackModeSettings(const QByteArray& record) {
  RecordReader reader(record);
  int32_t words[21];
  // All 21 words are read before any field changes, so a short record leaves the settings as they
  // were. Bytes after the 84th are ignored.
  for (int32_t& word : words)
    if (!reader.Word(&word)) return false;
  if (words[20] != -1) return false;
  mode_up = words[0];
  mode_long = words[1];
  mode_meirei = words[2];
  mode_desumasu = words[3];
  mode_nakaguro = words[4];
  mode_use_learn = words[5];
  for (int n = 0; n < kYakuCount; ++n) yaku[static_cast<size_t>(n)] = words[6 + n];
  return true;
}

QByteArray CAppSettings::PackDictList() const {
  QByteArray record;
  PutString(&record, QByteArray::fromStdString(text_encoding::Cp949(kDictListHeading)));
  int n = 0;
  for (const CDictEntry& entry : dict_list) {
    // At most kMaxDictEntries entries are written. A list cut there carries no ending entry, which
    // UnpackDictList adds back.
    if (n++ >= kMaxDictEntries) break;
    PutString(&record, PathBytes(entry.path));
    PutWord(&record, entry.kind);
    if (entry.kind == kDictEnd) break;
  }
  return record;
}

bool CAppSettings::UnpackDictList(const QByteArray& record) {
  RecordReader reader(record);
  QByteArray heading;
  if (!reader.String(&heading)) return false;
  QList<CDictEntry> list;
  // Reads at most kMaxDictEntries entries, stopping after a kind 0. A short or malformed item
  // fails the whole record, with dict_list untouched.
  for (int n = 0; n < kMaxDictEntries; ++n) {
    QByteArray path;
    int32_t kind = 0;
    if (!reader.String(&path) || !reader.Word(&kind)) return false;
    list.append({QFile::decodeName(path), kind});
    if (kind == kDictEnd) break;
  }
  // A record cut off without an ending entry gets one, so dict_list still ends with kind 0.
  if (list.isEmpty() || list.back().kind != kDictEnd) list.append({QString(), kDictEnd});
  dict_list = list;
  return true;
}
