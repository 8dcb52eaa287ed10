// What one run of the setup sheet edits, free of widgets: the values of
// every page, taken from the settings when the run starts, which pages were
// shown, and the step that writes the shown pages back when the sheet closes
// with OK (Apply).  Apply saves each page's sections and hands them on at
// once: the mode string and the dictionary list to the server (Transrv),
// the font and colours to the edit window (the settings' hook), the browser
// and the floating bar to theirs.  Cancel (Cancel) saves nothing and puts
// the dictionary list back.
//
// The pages go back in this order: browser, environment, cache keys (only
// when SYSTEM/OKA is not 0), font and colours, dictionaries, modes.

#ifndef VELL_CLIENT_CORE_SETUP_SETUP_SHEET_MODEL_H_
#define VELL_CLIENT_CORE_SETUP_SETUP_SHEET_MODEL_H_

#include <array>

#include "client/core/app_settings.h"
#include "client/core/setup/dict_page_model.h"
#include "client/core/setup/setup_values.h"

class SetupSheetModel {
 public:
  // Edits |settings|, which outlives the model.
  explicit SetupSheetModel(CAppSettings& settings);

  CAppSettings& settings() { return settings_; }
  // Whether the advanced page (cache keys) is part of this run.
  bool has_advanced_page() const { return settings_.oka != 0; }
  int page_count() const {
    return has_advanced_page() ? setup::kPageCount : setup::kPageCount - 1;
  }

  // A page was shown (its controls filled from the values).
  void MarkShown(int page);
  bool shown(int page) const;

  // The built-in values for |page|; false for a page that has none (the
  // modes).  Nothing is saved.  |system_font| is the desktop's font for the
  // font page.
  bool Defaults(int page, const setup::LogFont& system_font);

  // OK: writes the shown pages back, saves and applies them.  False when the
  // server refused the dictionaries or the modes (the person was told).
  bool Apply();
  // Cancel: nothing saved; the dictionary list as it was.
  void Cancel();

  setup::ModeValues mode;
  setup::SpellValues spell;
  setup::BrowserValues browser;
  setup::EnvValues env;
  setup::FontColorValues font_color;
  setup::AdvancedValues advanced;
  DictPageModel dict;

 private:
  CAppSettings& settings_;
  std::array<bool, setup::kPageCount> shown_{};
};

#endif  // VELL_CLIENT_CORE_SETUP_SETUP_SHEET_MODEL_H_
