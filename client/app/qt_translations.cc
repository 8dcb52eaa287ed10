/*
 * Loads Qt's "qtbase_ko" translations from Qt's translations folder and installs them into |app|.
 * If loading or installing fails, the translator is deleted and null is returned.
 */
#include "client/app/qt_translations.h"

#include <QLibraryInfo>

QTranslator* InstallQtKoreanTranslations(QCoreApplication* app) {
  auto* translator = new QTranslator(app);
  if (!translator->load(QStringLiteral("qtbase_ko"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}
