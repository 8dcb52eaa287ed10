// The settings' edit font and colours (sections FONT and COLOR) handed to an
// edit window: at start and after each change the program calls this from
// the settings' font-and-colour hook.

#ifndef VELL_CLIENT_EDITOR_WIDGET_EDIT_SETTINGS_H_
#define VELL_CLIENT_EDITOR_WIDGET_EDIT_SETTINGS_H_

#include <QFont>

#include "client/core/app_settings.h"

class NEdit;

// The font of a description: its face, and its height as the pixel size
// (either sign); |base| gives the rest and the size when the height is 0.
QFont EditFont(const EditFontSetting& setting, const QFont& base);

// The four colours in the order F1, F2, Stay, Html, and the font when the
// settings name one (an empty or unreadable szFont keeps the window's).
void ApplyFontColorSettings(NEdit* edit, const CAppSettings& settings);

#endif  // VELL_CLIENT_EDITOR_WIDGET_EDIT_SETTINGS_H_
