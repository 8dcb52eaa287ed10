// Where the dictionary dialogs open: the place kept under CORDINATE with the
// dialog's prefix when it still lies on a screen and is not too small, else
// centred over the window they belong to (or the screen).

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_DIALOG_PLACE_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_DIALOG_PLACE_H_

#include <QSize>

class QWidget;

// Places |dialog| (call it when it is first shown).  A kept place smaller
// than |least| is not taken.
void RestoreDialogPlace(QWidget* dialog, const char* prefix, QSize least);
// Keeps |dialog|'s place under |prefix|.
void SaveDialogPlace(const QWidget* dialog, const char* prefix);

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_DIALOG_PLACE_H_
