#include "client/editor/widget/edit_settings.h"

#include <cstdlib>

#include "client/editor/widget/nedit.h"

QFont EditFont(const EditFontSpec& spec, const QFont& base) {
  QFont font = base;
  font.setFamilies({spec.face});
  if (spec.height != 0) font.setPixelSize(std::abs(spec.height));
  return font;
}

void ApplyFontColorSettings(NEdit* edit, const CAppSettings& settings) {
  if (edit == nullptr) return;
  EditFontSpec spec;
  if (ParseEditFont(settings.font, &spec))
    edit->SetEditFont(EditFont(spec, edit->editFont()));
  edit->SetEditColors(settings.color_f1, settings.color_f2, settings.color_stay,
                      settings.color_html);
}
