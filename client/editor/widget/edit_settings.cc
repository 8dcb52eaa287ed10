/*
 * Passes the settings' edit font and colours to an edit window: the face replaces the font
 * families and any non-zero height becomes the pixel size; the four colours are passed unchanged,
 * and a null window is ignored.
 */
#include "client/editor/widget/edit_settings.h"

#include <cstdlib>

#include "client/editor/widget/nedit.h"

QFont EditFont(const EditFontSetting& setting, const QFont& base) {
  QFont font = base;
  font.setFamilies({setting.face});
  if (setting.height != 0) font.setPixelSize(std::abs(setting.height));
  return font;
}

void ApplyFontColorSettings(NEdit* edit, const CAppSettings& settings) {
  if (edit == nullptr) return;
  EditFontSetting setting;
  if (ParseEditFont(settings.font, &setting))
    edit->SetEditFont(EditFont(setting, edit->editFont()));
  edit->SetEditColors(settings.color_f1, settings.color_f2, settings.color_stay,
                      settings.color_html);
}
