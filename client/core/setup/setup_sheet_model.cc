/*
 * Holds one run of the setup sheet: the constructor copies each page's values out of CAppSettings,
 * while the dictionary page edits the settings' list in place through DictPageModel. MarkShown
 * records which pages were displayed, and Apply writes back, saves and applies only those pages.
 * Cancel only has to restore the dictionary list, since the other pages edited copies.
 */
#include "client/core/setup/setup_sheet_model.h"

#include "client/core/setup/setup_texts.h"

SetupSheetModel::SetupSheetModel(CAppSettings& settings)
    : mode(setup::ModeValues::From(settings)),
      spell(setup::SpellValues::From(settings)),
      browser(setup::BrowserValues::From(settings)),
      env(setup::EnvValues::From(settings)),
      font_color(setup::FontColorValues::From(settings)),
      advanced(setup::AdvancedValues::From(settings)),
      dict(settings),
      settings_(settings) {
  // Registers the sheet's message texts before any page can show one.
  AddSetupTexts();
}

void SetupSheetModel::MarkShown(int page) {
  // Checked against page_count, so the advanced page is refused when this run has none.
  if (page < 0 || page >= page_count()) return;
  shown_[static_cast<size_t>(page)] = true;
  if (page == setup::kDictPage) dict.Init();
}

bool SetupSheetModel::shown(int page) const {
  return page >= 0 && page < setup::kPageCount && shown_[static_cast<size_t>(page)];
}

bool SetupSheetModel::Defaults(int page, const setup::LogFont& system_font) {
  switch (page) {
    case setup::kDictPage:
      dict.Defaults();
      break;
    case setup::kBrowserPage:
      browser = setup::BrowserValues::Defaults();
      break;
    case setup::kEnvPage:
      env = setup::EnvValues::Defaults();
      break;
    case setup::kFontColorPage:
      font_color = setup::FontColorValues::Defaults(system_font);
      break;
    case setup::kAdvancedPage:
      if (!has_advanced_page()) return false;
      advanced = setup::AdvancedValues::Defaults();
      break;
    default:  // the modes have no built-in values
      return false;
  }
  return true;
}

bool SetupSheetModel::Apply() {
  CAppSettings& s = settings_;
  SettingsHooks& hooks = s.hooks();
  bool ok = true;
  if (shown(setup::kBrowserPage)) {
    // Compared before StoreInto overwrites the settings, after which old and new would always
    // match.
    const bool browser_changed = browser.type != s.browser_type ||
                                 browser.ns_path != s.ns_path ||
                                 browser.ie_path != s.ie_path;
    browser.StoreInto(&s);
    s.ApplyBrowserSettings(true);
    if (browser_changed && hooks.browser_changed) hooks.browser_changed();
    s.SaveButtonBarSettings();
    if (hooks.button_bar_changed) hooks.button_bar_changed();
  }
  if (shown(setup::kEnvPage)) {
    env.StoreInto(&s);
    s.SaveWebTranSettings();
  }
  if (has_advanced_page() && shown(setup::kAdvancedPage)) {
    advanced.StoreInto(&s);
    s.SaveCacheLimitSettings();
  }
  if (shown(setup::kFontColorPage)) {
    font_color.StoreInto(&s);
    s.SaveFontColorSettings(true);
  }
  // Only the dictionary and mode steps feed the result; the other pages are saved without a
  // success check.
  if (shown(setup::kDictPage)) ok &= s.ApplyDictSettings(true, 1);
  if (shown(setup::kModePage)) {
    mode.StoreInto(&s);
    ok &= s.ApplyModeSettings(true);
    // The checker takes a new level at once.
    if (spell.level != s.spell_level) {
      spell.StoreInto(&s);
      s.ApplySpellSettings(true);
    }
  }
  return ok;
}

// The other pages' values are copies that Apply never saw, so dropping them is enough.
void SetupSheetModel::Cancel() { dict.Cancel(); }
