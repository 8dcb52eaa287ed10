// The setup sheet's pages as values, free of widgets: each page's values are
// taken from the settings (From), can be reset to the built-in values
// (Defaults, where the page has them), and are written back into the
// settings when the sheet is closed with OK (StoreInto).  The dialog in
// client/app/setup shows these values in its controls and reads them back;
// everything a page decides (ranges, the quote characters' check, the font
// height limit, the button mask) is decided here, so it tests without a
// screen.
//
// Colours are 0x00BBGGRR numbers, as the settings keep them.

#ifndef VELL_CLIENT_CORE_SETUP_SETUP_VALUES_H_
#define VELL_CLIENT_CORE_SETUP_SETUP_VALUES_H_

#include <QString>
#include <array>
#include <cstdint>

#include "client/core/app_settings.h"

namespace setup {

// The pages in the order of their tabs.
enum Page : int {
  kModePage = 0,       // "번역"
  kDictPage = 1,       // "사전"
  kBrowserPage = 2,    // "인터넷 번역과 버튼"
  kEnvPage = 3,        // "환경"
  kFontColorPage = 4,  // "폰트와 배색"
  kAdvancedPage = 5,   // "고도 설정", only when SYSTEM/OKA is not 0
  kPageCount = 6,
};

// The page that was in front when the sheet last closed, for the life of the
// program; -1 before the first run.  The sheet opens on it, else on the
// dictionary page.
int RememberedPage();
void RememberPage(int page);
// The page a new run opens on: |requested| when it is a page of this run
// (0 to |page_count| - 1), else the remembered page when it is one, else the
// dictionary page.
int StartPage(int requested, int page_count);

// Translation modes (section MODE).
struct ModeValues {
  int32_t up = 0;          // letter C: case is not told apart
  int32_t long_split = 0;  // letter O: long sentences by clause and phrase
  int32_t meirei = 0;      // letter I: orders as statements
  int32_t desumasu = 0;    // letter D: polite endings
  int32_t nakaguro = 1;    // letter K (no control shows it)
  int32_t use_learn = 1;   // letters WP: the learning dictionary
  static ModeValues From(const CAppSettings& settings);
  void StoreInto(CAppSettings* settings) const;
  bool operator==(const ModeValues&) const = default;
};

// The spelling check's level (section SPELL), on the modes' page: 0
// spelling only, 1 spelling and grammar, 2 every rule (no control chooses
// it; a stored 2 is kept unless another level is chosen).
struct SpellValues {
  int32_t level = CAppSettings::kDefaultSpellLevel;
  static SpellValues From(const CAppSettings& settings);
  void StoreInto(CAppSettings* settings) const;
  bool operator==(const SpellValues&) const = default;
};

// Bits of the floating bar's mask (BROWSER/BUTTON).
inline constexpr int32_t kButtonPage = 0x01;
inline constexpr int32_t kButtonSelection = 0x02;
inline constexpr int32_t kButtonDictionary = 0x04;
inline constexpr int32_t kButtonSetup = 0x08;
inline constexpr int32_t kButtonSchedule = 0x10;
inline constexpr int32_t kButtonVertical = 0x80;
inline constexpr int32_t kButtonCommands = 0x1F;

// The browser and the floating bar (section BROWSER).
struct BrowserValues {
  int32_t type = 2;  // 0 Chromium, 1 the desktop's browser, 2 none
  QString ns_path;   // kind 0's program
  QString ie_path;   // kind 1's program
  // End the browser with the program; kept for the run of the program only.
  int32_t close_with_program = 0;
  int32_t mask = kButtonCommands;
  int32_t keep = 1;
  int32_t dict_function = 1;
  static BrowserValues From(const CAppSettings& settings);
  static BrowserValues Defaults();
  void StoreInto(CAppSettings* settings) const;
  bool operator==(const BrowserValues&) const = default;
};
// The close flag of the browser page, in memory only.
int32_t CloseBrowserWithProgram();

// Web translation (section BROWSER).
inline constexpr int32_t kCacheMin = 1;
inline constexpr int32_t kCacheMax = 100;
inline constexpr int kRefStrMaxChars = 16;
struct EnvValues {
  int32_t link = 1;
  int32_t head_only = 0;
  int32_t new_browser = 1;
  int32_t add_original = 0;
  int32_t use_cache = 1;
  int32_t cache_size = 5;  // MB, kCacheMin to kCacheMax
  int32_t cache_days = 2;  // days, kCacheMin to kCacheMax
  int32_t clear_on_load = 1;
  int32_t auto_translate = 1;
  int32_t ref_cut = 0;
  QString ref_str = QStringLiteral(">|");
  static EnvValues From(const CAppSettings& settings);
  static EnvValues Defaults();
  // Numbers brought into their ranges.
  void StoreInto(CAppSettings* settings) const;
  bool operator==(const EnvValues&) const = default;
};

// The quote characters that "인용 삭제" cuts: 0 when |text| will do, else
// the message that refuses it (40406 empty, 40405 a character that is not
// single-byte); the field then goes back to the stored text.
int32_t CheckRefStr(const QString& text);

// The edit font as FONT/szFont keeps it: ten numbers and the face name.
struct LogFont {
  int32_t height = 0;  // negative: the characters' pixel height
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  int32_t char_set = 129;  // Hangul
  int32_t out_precision = 0;
  int32_t clip_precision = 0;
  int32_t quality = 0;
  int32_t pitch_and_family = 0;
  QString face;
  // False (|font| untouched) when |text| is not such a description.
  static bool Parse(const QString& text, LogFont* font);
  QString Text() const;
  bool operator==(const LogFont&) const = default;
};
// The largest height the font chooser may give; a larger one becomes
// -kMaxFontHeight.
inline constexpr int32_t kMaxFontHeight = 144;
int32_t LimitFontHeight(int32_t height);

// The edit font and the four colours (sections FONT and COLOR).
struct FontColorValues {
  LogFont font;              // face empty: the built-in font
  uint32_t f1 = 0xC0C0C0;    // level-1 phrase background
  uint32_t f2 = 0x808080;    // level-2 phrase background
  uint32_t html = 0x000080;  // tag phrases' text and page translations
  uint32_t stay = 0xFF0000;  // text left untranslated
  static FontColorValues From(const CAppSettings& settings);
  // |system_font| is the desktop's font.
  static FontColorValues Defaults(const LogFont& system_font);
  void StoreInto(CAppSettings* settings) const;
  bool operator==(const FontColorValues&) const = default;
};

// The translation cache's key options and the free disk space warning.
inline constexpr int32_t kDiskFreeMin = 1;
inline constexpr int32_t kDiskFreeMax = 999;
inline constexpr int kCacheMaskBits = 8;
struct AdvancedValues {
  int32_t cache_mask = 0xFF;
  int32_t disk_free = 20;
  static AdvancedValues From(const CAppSettings& settings);
  static AdvancedValues Defaults();
  // Keeps the mask's bits above the eight the page shows.
  void StoreInto(CAppSettings* settings) const;
  bool operator==(const AdvancedValues&) const = default;
};

// Deletes the files of the translation cache (only those the cache wrote);
// the number deleted.
int CleanTranslationCache(const CAppSettings& settings);

}  // namespace setup

#endif  // VELL_CLIENT_CORE_SETUP_SETUP_VALUES_H_
