// The "도움말(&H)" button of the dictionary dialogs (control 57670): it opens
// the user's guide at the dialog's section.

#ifndef VELL_CLIENT_DICTIONARY_DIALOGS_HELP_BUTTON_H_
#define VELL_CLIENT_DICTIONARY_DIALOGS_HELP_BUTTON_H_

class QPushButton;
class QWidget;

// A button named "button57670" in |parent| that opens the guide at
// |section| (an anchor of client/core/help_guide.h), with F1 doing the same
// while the dialog is in front.
QPushButton* MakeHelpButton(QWidget* parent, const char* section,
                            const char* text = "도움말(&H)");

#endif  // VELL_CLIENT_DICTIONARY_DIALOGS_HELP_BUTTON_H_
