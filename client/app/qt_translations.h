// Qt's own texts (file dialogs, message-box buttons, the standard context
// menus) in Korean, from the translations installed with Qt: "qtbase_ko" in
// Qt's translations folder (Debian's qt6-translations-l10n).

#ifndef VELL_CLIENT_APP_QT_TRANSLATIONS_H_
#define VELL_CLIENT_APP_QT_TRANSLATIONS_H_

#include <QCoreApplication>
#include <QTranslator>

// Installs the Korean translations of Qt into |app|, which owns them; null
// when they are not installed (Qt's dialogs then keep their English texts).
QTranslator* InstallQtKoreanTranslations(QCoreApplication* app);

#endif  // VELL_CLIENT_APP_QT_TRANSLATIONS_H_
