/*
 * Restores a dialog to its kept rectangle when that rectangle is valid, overlaps some screen's
 * available area and is at least |least| in width and height. Otherwise it only moves the dialog,
 * at its current size, to the centre of its parent's top-level window, or of the primary screen,
 * or of a 1024x768 area when no screen exists.
 */
#include "client/dictionary/dialogs/dialog_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "client/core/app_settings.h"

void RestoreDialogPlace(QWidget* dialog, const char* prefix, QSize least) {
  const QRect saved = theSettings.LoadWindowRect(QString::fromLatin1(prefix), QRect());
  bool on_screen = false;
  for (QScreen* screen : QGuiApplication::screens())
    on_screen |= saved.isValid() && screen->availableGeometry().intersects(saved);
  if (on_screen && saved.width() >= least.width() && saved.height() >= least.height()) {
    dialog->setGeometry(saved);
    return;
  }
  const QWidget* over =
      dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
  const QRect area = over != nullptr ? over->geometry()
                     : QGuiApplication::primaryScreen() != nullptr
                         ? QGuiApplication::primaryScreen()->availableGeometry()
                         : QRect(0, 0, 1024, 768);
  dialog->move(area.center() - dialog->rect().center());
}

void SaveDialogPlace(const QWidget* dialog, const char* prefix) {
  theSettings.SaveWindowRect(QString::fromLatin1(prefix), dialog->geometry());
}
