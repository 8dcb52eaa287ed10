// The help commands of vorn: each opens the user's guide (help_guide.h) at a
// section.  The contents, the finder and the default help open its top;
// "how to use help" its own section; F1 and Shift+F1 the section of the
// window in front.

#ifndef VELL_CLIENT_APP_HELP_COMMANDS_H_
#define VELL_CLIENT_APP_HELP_COMMANDS_H_

#include <QString>

// Whether |command| is one of the help commands 57666 to 57671.
bool IsHelpCommand(int command);

// The guide's section that |command| opens while |window_section| is the
// section of the window in front (empty: the top of the guide).
QString HelpSectionOfCommand(int command, const QString& window_section);

// Opens the guide for |command|; false when it is no help command or the
// guide could not be opened.
bool OnHelpCommand(int command, const QString& window_section);

#endif  // VELL_CLIENT_APP_HELP_COMMANDS_H_
