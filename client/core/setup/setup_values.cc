/*
 * Converts between CAppSettings and the plain value structs each setup page edits: From reads and
 * bounds the stored values, Defaults gives built-in ones, and StoreInto normalises flags, clamps
 * numbers and masks bits on the way back. Two values live only in this file for the process: the
 * remembered start page and whether the browser closes with the program. Also parses and formats
 * the comma-separated font text and checks the quote characters text.
 */
#include "client/core/setup/setup_values.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

#include "client/core/setup/setup_texts.h"
#include "client/web/translation_cache.h"

namespace setup {

namespace {

// Kept in memory only, never in CAppSettings: both reset when the program restarts.
int g_remembered_page = -1;
int32_t g_close_browser = 0;

int32_t Bounded(int32_t value, int32_t low, int32_t high) {
  return std::clamp(value, low, high);
}

// Any nonzero value, such as -1 or 2, becomes 1.
int32_t Flag(int32_t value) { return value != 0 ? 1 : 0; }

}  // namespace

int RememberedPage() { return g_remembered_page; }

void RememberPage(int page) { g_remembered_page = page; }

// With requested -1, remembered page 2 and a page_count above 2, the sheet opens on page 2; with
// no usable page it opens on the dictionaries.
int StartPage(int requested, int page_count) {
  if (requested >= 0 && requested < page_count) return requested;
  if (g_remembered_page >= 0 && g_remembered_page < page_count) return g_remembered_page;
  return kDictPage;
}

// Mode.

ModeValues ModeValues::From(const CAppSettings& s) {
  // Aggregate initialisation: the order must follow the declaration order of ModeValues' fields.
  return {s.mode_up,       s.mode_long,     s.mode_meirei,
          s.mode_desumasu, s.mode_nakaguro, s.mode_use_learn};
}

void ModeValues::StoreInto(CAppSettings* s) const {
  s->mode_up = Flag(up);
  s->mode_long = Flag(long_split);
  s->mode_meirei = Flag(meirei);
  s->mode_desumasu = Flag(desumasu);
  s->mode_nakaguro = Flag(nakaguro);
  s->mode_use_learn = Flag(use_learn);
}

SpellValues SpellValues::From(const CAppSettings& s) { return {s.spell_level}; }

void SpellValues::StoreInto(CAppSettings* s) const {
  s->spell_level = std::clamp(level, 0, 2);
}

// Browser and floating bar.

int32_t CloseBrowserWithProgram() { return g_close_browser; }

BrowserValues BrowserValues::From(const CAppSettings& s) {
  BrowserValues v;
  v.type = s.browser_type;
  v.ns_path = s.ns_path;
  v.ie_path = s.ie_path;
  v.close_with_program = g_close_browser;
  v.mask = s.button_bar;
  v.keep = s.button_keep;
  v.dict_function = s.button_dict_function;
  return v;
}

BrowserValues BrowserValues::Defaults() { return BrowserValues{}; }

void BrowserValues::StoreInto(CAppSettings* s) const {
  // A type outside 0 to 2 is stored as 2.
  s->browser_type = type >= 0 && type <= 2 ? type : 2;
  s->ns_path = ns_path;
  s->ie_path = ie_path;
  // Kind 1 opens pages through the desktop and cannot end that browser.
  g_close_browser = s->browser_type == 0 ? Flag(close_with_program) : 0;
  // The page writes the vertical bit and the five buttons; the bits between
  // carry nothing and are written as 0.
  s->button_bar = mask & (kButtonVertical | kButtonCommands);
  s->button_keep = Flag(keep);
  s->button_dict_function = dict_function;
}

// Web translation.

EnvValues EnvValues::From(const CAppSettings& s) {
  EnvValues v;
  v.link = s.web_link;
  v.head_only = s.web_head_only;
  v.new_browser = s.web_new_browser;
  v.add_original = s.web_add_original;
  v.use_cache = s.use_tran_cache;
  // Bounded on reading as well as on storing, so the page never shows a value outside its range.
  v.cache_size = Bounded(s.tran_cache_size, kCacheMin, kCacheMax);
  v.cache_days = Bounded(s.tran_cache_days, kCacheMin, kCacheMax);
  v.clear_on_load = s.clear_on_load;
  v.auto_translate = s.auto_translate;
  v.ref_cut = s.ref_cut;
  v.ref_str = s.ref_str;
  return v;
}

EnvValues EnvValues::Defaults() { return EnvValues{}; }

void EnvValues::StoreInto(CAppSettings* s) const {
  s->web_link = Flag(link);
  s->web_head_only = Flag(head_only);
  s->web_new_browser = Flag(new_browser);
  s->web_add_original = Flag(add_original);
  s->use_tran_cache = Flag(use_cache);
  s->tran_cache_size = Bounded(cache_size, kCacheMin, kCacheMax);
  s->tran_cache_days = Bounded(cache_days, kCacheMin, kCacheMax);
  s->clear_on_load = Flag(clear_on_load);
  s->auto_translate = Flag(auto_translate);
  s->ref_cut = Flag(ref_cut);
  // A text the page would refuse keeps the stored one.
  if (CheckRefStr(ref_str) == 0) s->ref_str = ref_str.left(kRefStrMaxChars);
}

// Returns 0 when the text is acceptable, else the id of the message explaining why.
int32_t CheckRefStr(const QString& text) {
  if (text.isEmpty()) return setup_text::kRefStrEmpty;
  // The characters are matched byte by byte against the page's code page;
  // only single-byte characters can be.
  for (QChar c : text)
    if (c.unicode() > 0x7F) return setup_text::kRefStrWide;
  return 0;
}

// Font and colours.

bool LogFont::Parse(const QString& text, LogFont* font) {
  // The face name is the rest after the tenth comma and may hold commas.
  int32_t numbers[10];
  // Ten integers, each ended by a comma, then the face: "-12,0,0,0,400,0,0,0,0,0,My, Face" gives
  // height -12, weight 400 and face "My, Face". Fewer than ten commas or a field that is not a
  // number returns false and leaves |font| unchanged.
  qsizetype at = 0;
  for (int32_t& number : numbers) {
    const qsizetype comma = text.indexOf(QLatin1Char(','), at);
    if (comma < 0) return false;
    bool ok = false;
    number = text.mid(at, comma - at).trimmed().toInt(&ok);
    if (!ok) return false;
    at = comma + 1;
  }
  LogFont parsed;
  int32_t* fields[] = {&parsed.height,        &parsed.width,
                       &parsed.escapement,    &parsed.orientation,
                       &parsed.weight,        &parsed.char_set,
                       &parsed.out_precision, &parsed.clip_precision,
                       &parsed.quality,       &parsed.pitch_and_family};
  for (int k = 0; k < 10; ++k) *fields[k] = numbers[k];
  parsed.face = text.mid(at).trimmed();
  *font = parsed;
  return true;
}

QString LogFont::Text() const {
  QStringList parts;
  for (int32_t n : {height, width, escapement, orientation, weight, char_set,
                    out_precision, clip_precision, quality, pitch_and_family})
    parts << QString::number(n);
  parts << face;
  return parts.join(QLatin1Char(','));
}

int32_t LimitFontHeight(int32_t height) {
  // Any height beyond the bound either way, positive or negative, becomes the negative bound.
  if (height > kMaxFontHeight || height < -kMaxFontHeight) return -kMaxFontHeight;
  return height;
}

FontColorValues FontColorValues::From(const CAppSettings& s) {
  FontColorValues v;
  // A stored text that does not parse falls back to a default-constructed LogFont.
  if (!LogFont::Parse(s.font, &v.font)) v.font = LogFont{};
  v.f1 = s.color_f1;
  v.f2 = s.color_f2;
  v.html = s.color_html;
  v.stay = s.color_stay;
  return v;
}

FontColorValues FontColorValues::Defaults(const LogFont& system_font) {
  FontColorValues v;
  v.font = system_font;
  return v;
}

void FontColorValues::StoreInto(CAppSettings* s) const {
  // An empty face clears both font strings rather than saving ten numbers with no face.
  if (font.face.isEmpty()) {
    s->font.clear();
    s->font_name.clear();
  } else {
    LogFont limited = font;
    limited.height = LimitFontHeight(font.height);
    s->font = limited.Text();
    s->font_name = font.face;
  }
  // Only the low 24 bits of each colour are kept.
  s->color_f1 = f1 & 0xFFFFFF;
  s->color_f2 = f2 & 0xFFFFFF;
  s->color_html = html & 0xFFFFFF;
  s->color_stay = stay & 0xFFFFFF;
}

// Cache keys.

AdvancedValues AdvancedValues::From(const CAppSettings& s) {
  return {s.tran_cache_mask & 0xFF, Bounded(s.disk_free, kDiskFreeMin, kDiskFreeMax)};
}

AdvancedValues AdvancedValues::Defaults() { return AdvancedValues{}; }

void AdvancedValues::StoreInto(CAppSettings* s) const {
  // Only the low byte belongs to this page; higher bits are kept: stored 0x1234 with a page mask
  // of 0x0F becomes 0x120F.
  s->tran_cache_mask = (s->tran_cache_mask & ~0xFF) | (cache_mask & 0xFF);
  s->disk_free = Bounded(disk_free, kDiskFreeMin, kDiskFreeMax);
}

int CleanTranslationCache(const CAppSettings& settings) {
  const QString folder = settings.CacheFolder();
  // With no cache folder nothing is cleaned and 0 is returned.
  if (folder.isEmpty()) return 0;
  return CleanCacheDir(QFile::encodeName(folder).toStdString());
}

}  // namespace setup
