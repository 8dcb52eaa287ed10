// CAppSettings: every setting of the workbench in memory, and its one
// instance theSettings.
//
// Start-up loads each section from the settings store (settings_store.h);
// the setup sheet writes back the sections of the pages it showed.  Besides
// plain values the object owns the program's folders, the list of
// dictionaries, and the two steps that hand settings to the translation
// server through Transrv: the mode string (SetMode) and the dictionary list
// (SetDictName).  It packs mode and dictionaries into the records that a
// translation document stores, and tells file kinds by extension.
//
// The object holds no widget.  What other parts of the program do with a
// setting (the edit window's font, the grammar checker, the browser link) is
// reached through SettingsHooks, which those parts install.

#ifndef VELL_CLIENT_CORE_APP_SETTINGS_H_
#define VELL_CLIENT_CORE_APP_SETTINGS_H_

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "lexicon/base/status.h"

class SettingsStore;
class Transrv;

// Section names.
namespace section {
inline constexpr char kSystem[] = "SYSTEM";
inline constexpr char kDict[] = "DICT";
inline constexpr char kMode[] = "MODE";
inline constexpr char kSpell[] = "SPELL";
inline constexpr char kFont[] = "FONT";
inline constexpr char kColor[] = "COLOR";
inline constexpr char kDisplay[] = "DISPLAY";
inline constexpr char kCoordinate[] = "CORDINATE";
inline constexpr char kDir[] = "DIR";
inline constexpr char kPrint[] = "PRINT";
inline constexpr char kBrowser[] = "BROWSER";
inline constexpr char kSchedule[] = "Schedule";
}  // namespace section

// Kinds of document by a file name's extension.
enum FileKind : int32_t {
  kFileKindByExtension = 0,
  kFileKindEdk = 1,
  kFileKindOut = 2,
  kFileKindText = 3,
  kFileKindHtml = 4,
  kFileKindEdt = 5,
  kFileKindEdp = 10,
};

// ".edp" 10, ".edk" 1, ".out" 2, any extension that begins ".ht" 4, ".edt" 5,
// anything else 3; without regard to case.
FileKind GetFileKind(const QString& path);

// Kinds of the dictionary list.
enum DictKind : int32_t {
  kDictEnd = 0,        // ends the list
  kDictBase = 1,       // the system dictionary; its path is a display name
  kDictWritable = 2,   // the user dictionary that receives new words
  kDictUser = 3,       // a user dictionary
  kDictTechnical = 4,  // a technical dictionary
  kDictUnsent = 5,     // listed, not sent
  kDictOldUser = 6,    // a user dictionary of the old format
};

struct CDictEntry {
  QString path;
  int32_t kind = kDictEnd;
  bool operator==(const CDictEntry&) const = default;
};

// The main window's place: flags, show command (1 normal, 2 minimised,
// 3 maximised), the minimised and maximised positions, and the normal
// rectangle (right and bottom exclusive).
struct WindowPlacement {
  uint32_t flags = 1;
  uint32_t show_command = 1;
  QPoint min_position;
  QPoint max_position;
  QRect normal;
  bool operator==(const WindowPlacement&) const = default;
};
inline constexpr uint32_t kShowNormal = 1;
inline constexpr uint32_t kShowMinimized = 2;
inline constexpr uint32_t kShowMaximized = 3;

// Bounds of the integer settings the program computes with, so that a value
// written by hand at the edge of int (2147483647) can overflow nothing: a
// screen coordinate either way, a page's load time-out and check interval in
// seconds, the edit font's height in pixels and its weight.
inline constexpr int32_t kMaxScreenCoordinate = 1 << 20;
inline constexpr int32_t kMaxLoadSeconds = 3600;
inline constexpr int32_t kMaxFontPixels = 1000;
inline constexpr int32_t kMaxFontWeight = 1000;

// The text form of a placement, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d"; false when
// |text| is not one.  The positions and the rectangle are held to
// kMaxScreenCoordinate either way.
QString PlacementText(const WindowPlacement& placement);
bool ParsePlacement(const QString& text, WindowPlacement* placement);

// The edit font as FONT szFont gives it: "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%s",
// height (negative: the characters' height in pixels; positive: the
// line's), width, escapement, orientation, weight, character set, output
// precision, clip precision, quality, pitch and family, and face name.
struct EditFontSetting {
  int32_t height = 0;
  int32_t weight = 400;
  QString face;
};
// False (and |font| untouched) when |text| is not such a description or
// names no face.
bool ParseEditFont(const QString& text, EditFontSetting* font);

inline constexpr int kYakuCount = 14;
inline constexpr int kToolBarButtons = 25;
inline constexpr int kMaxDictEntries = 6;  // with the entry that ends the list
inline constexpr int kModeRecordBytes = 84;

// The parts of the program that act on settings.  Each may be empty.
struct SettingsHooks {
  // The edit font and colours changed (edit window, page writer).
  std::function<void()> font_colors_changed;
  // Start the grammar checker at |level| (when |start|) or set its level.
  std::function<void(bool start, int32_t level)> grammar_checker;
  // Whether the program of browser kind |type| (0 or 1) can be found.
  std::function<bool(int32_t type)> browser_exists;
  // Start the browser link; false when it cannot.
  std::function<bool(int32_t load_time_out, int32_t load_check_time)> start_browser_link;
  // The setup sheet chose another browser (BROWSER TYPE or its program):
  // the next page command uses it.
  std::function<void()> browser_changed;
  // Hide or show the floating bar around a change of browser.
  std::function<void(bool shown)> floating_bar_shown;
  // The floating bar's settings (BUTTON, BUTTONKEEP, BDICFUNC) changed: lay
  // its buttons out again.
  std::function<void()> button_bar_changed;
};

class CAppSettings {
 public:
  CAppSettings();

  // Reads and writes through |store| (the program's store until then).
  void set_store(SettingsStore* store) { store_ = store; }
  SettingsStore& store() const;
  // The server that the apply steps talk to; may be null before it is bound.
  void set_server(Transrv* server) { server_ = server; }
  Transrv* server() const { return server_; }
  SettingsHooks& hooks() { return hooks_; }

  // Folders.  |program_dir| is the folder of the running program; the
  // installation folder is its parent when it is a "bin" folder.  False (after
  // message 40420) when the installation folder does not exist.
  bool InitAppFolders(const QString& program_dir);
  const QString& program_folder() const { return program_folder_; }
  const QString& common_folder() const { return common_folder_; }
  // The dictionary folder for the server: SYSTEM/DictDir, by default
  // share/orvane/dict of the installation; empty when it is not a folder (the
  // server then uses its own).
  const QString& dict_folder() const { return dict_folder_; }
  // Writable folders, never under the installation: the work files and the
  // learning dictionary (application data), the page cache (SYSTEM/CacheDir,
  // else the cache location).
  const QString& work_folder() const { return work_folder_; }
  const QString& data_folder() const { return data_folder_; }
  QString CacheFolder() const;

  // CORDINATE.
  WindowPlacement LoadMainWndPlacement(QSize screen) const;
  void SaveMainWndPlacement(const WindowPlacement& placement);
  QRect LoadWindowRect(const QString& prefix, const QRect& fallback) const;
  void SaveWindowRect(const QString& prefix, const QRect& rect);

  // DISPLAY.
  void LoadToolBarSettings();
  void SaveToolBarSettings();
  int32_t bar_display = 0;
  std::array<int32_t, kToolBarButtons> bar_buttons{};

  // FONT and COLOR.
  void LoadFontColorSettings();
  void SaveFontColorSettings(bool write);
  QString font;       // "%d,...,%s": ten numbers and the face name; empty: built-in
  QString font_name;  // the font's display name
  uint32_t color_f1 = 0xC0C0C0;
  uint32_t color_f2 = 0x808080;
  uint32_t color_html = 0x80;
  uint32_t color_stay = 0xFF0000;
  // The Html colour as the page writer takes it: red in the high byte.
  uint32_t HtmlColorRgb() const;

  // MODE.
  void LoadModeSettings();
  // Builds the mode string and sends it; when |write|, saves the section
  // first.  A refusal is reported; false then.
  bool ApplyModeSettings(bool write);
  QByteArray ModeString() const;
  int32_t mode_up = 0;
  int32_t mode_long = 0;
  int32_t mode_meirei = 0;
  int32_t mode_desumasu = 0;
  int32_t mode_nakaguro = 1;
  int32_t mode_use_learn = 1;
  std::array<int32_t, kYakuCount> yaku{};
  // The patent mode of the command line ("Super").
  bool super_mode = false;

  // SPELL.
  void LoadSpellSettings();
  void ApplySpellSettings(bool write);
  int32_t spell = 0;
  // 0 spelling only, 1 spelling and grammar, 2 every rule.
  static constexpr int32_t kDefaultSpellLevel = 1;
  int32_t spell_level = kDefaultSpellLevel;
  // Set when the grammar checker must be started (again) by the next apply.
  bool grammar_restart = true;

  // DICT.
  void LoadDictSettings();
  void SaveDictList();
  // Sends the dictionary list (with the learning dictionary) to the server;
  // a dictionary that the server cannot open is dropped with a message and
  // the rest sent again.  When |write|, saves the list first.  False when the
  // base dictionary cannot be opened or the server refuses otherwise.
  bool ApplyDictSettings(bool write, int32_t switch_now);
  // The dictionary kind of a file for the setup page: 5 when it does not
  // exist, else the server's answer (0 none, 1 base, 2 user, 4 technical,
  // 6 old user dictionary); 0 after reporting a failure.
  int32_t GetDictFileKind(const QString& path);
  QString learn_dict;           // the learning dictionary's path without extension
  QList<CDictEntry> dict_list;  // ends with an entry of kind 0
  bool has_writable_dict = false;

  // BROWSER and the floating bar.
  void LoadBrowserSettings();
  void ApplyBrowserSettings(bool write);
  void LoadButtonBarSettings();
  void SaveButtonBarSettings();
  void LoadWebTranSettings();
  void SaveWebTranSettings();
  void LoadCacheLimitSettings();
  void SaveCacheLimitSettings();
  int32_t browser_type = 2;  // 0 and 1 a browser, 2 none
  QString ns_path;
  QString ie_path;
  int32_t load_time_out = 0;
  int32_t load_check_time = 0;
  int32_t button_bar = 0;
  int32_t button_x = 0;
  int32_t button_y = 0;
  int32_t button_keep = 1;
  int32_t button_dict_function = 0;
  int32_t oka = 0;
  int32_t web_link = 1;
  int32_t web_head_only = 0;
  int32_t web_new_browser = 1;
  int32_t web_add_original = 0;
  int32_t use_tran_cache = 1;
  int32_t tran_cache_size = 5;
  int32_t tran_cache_days = 2;
  int32_t clear_on_load = 1;
  int32_t auto_translate = 1;
  int32_t ref_cut = 0;
  QString ref_str = QStringLiteral(">|");
  int32_t disk_free = 20;
  int32_t tran_cache_mask = 65535;

  // Records of a translation document.
  // The 21 little-endian words of the mode settings, the last -1.
  QByteArray PackModeSettings() const;
  // False (nothing changed) unless the record ends with -1.
  bool UnpackModeSettings(const QByteArray& record);
  // The dictionary list: the heading "사전 설정", then each entry's path and
  // kind, the ending entry included, at most kMaxDictEntries.
  QByteArray PackDictList() const;
  // False (nothing changed) when a string item does not match its count.
  bool UnpackDictList(const QByteArray& record);

 private:
  // The list string for SetDictName and, for each item sent, the index of
  // its entry in dict_list (-1 for the learning dictionary).
  struct DictListString {
    QByteArray list;
    QList<int> items;
  };
  DictListString BuildDictList(bool with_learn, bool check_exists,
                               QList<QString>* declined);

  SettingsStore* store_ = nullptr;
  Transrv* server_ = nullptr;
  SettingsHooks hooks_;
  QString program_folder_;
  QString common_folder_;
  QString dict_folder_;
  QString work_folder_;
  QString data_folder_;
};

extern CAppSettings theSettings;

// The name under which a writable user dictionary of |path| lies on disk:
// the path with its ".udc" (any case), or, when none exists, the path with
// ".udc" added; |exists| tells which.
QString UserDictFile(const QString& path, bool* exists);

#endif  // VELL_CLIENT_CORE_APP_SETTINGS_H_
