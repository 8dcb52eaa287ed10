/*
 * Help commands are matched by number and opened at a section of the user's guide.
 */
#include "client/app/help_commands.h"

#include "client/app/app_commands.h"
#include "client/core/help_guide.h"

// Treats the help commands as one unbroken range of command numbers.
bool IsHelpCommand(int command) {
  return command >= kCommandHelpIndex && command <= kCommandDefaultHelp;
}

QString HelpSectionOfCommand(int command, const QString& window_section) {
  switch (command) {
    case kCommandHelpUsing:
      return QLatin1String(help_guide::kUsingHelp);
    case kCommandHelp:
    case kCommandContextHelp:
      // An empty window section falls back to the guide's start.
      return window_section.isEmpty() ? QLatin1String(help_guide::kStart)
                                      : window_section;
    default:
      // Any other command, help or not, gets the contents.
      return QLatin1String(help_guide::kContents);
  }
}

bool OnHelpCommand(int command, const QString& window_section) {
  // A non-help command returns false before the guide is touched.
  if (!IsHelpCommand(command)) return false;
  return help_guide::OpenHelp(HelpSectionOfCommand(command, window_section));
}
