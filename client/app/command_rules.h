// When each command of the document view is enabled.  The rules look only at
// a CommandState, which the view fills from its run, its text pane and its
// document, so they are decided (and tested) without a window; the menus,
// the tool bar, the popup menu and the view's own dispatch all ask here.
//
// One row of kCommandRules (command_rules.cc) per command; a command without
// a row is always enabled.

#ifndef VELL_CLIENT_APP_COMMAND_RULES_H_
#define VELL_CLIENT_APP_COMMAND_RULES_H_

#include <cstdint>

#include "client/app/popup_menu.h"

struct CommandState {
  // The translation run's state (translation_run::kIdle, kRange, kOneKind,
  // kPageWork) and whether a run holds the server.
  uint16_t run = 0;
  bool running = false;
  // The selection (as the popup menu sees it), the clicked or caret cell in
  // a phrase, and whether the clipboard holds what the pane can paste.
  PopupState popup;
  // The edit window has an edit to undo.
  bool canUndo = false;
  // A previous search gave a find text.
  bool hasFindText = false;
  // The document changed since it was opened or saved.
  bool modified = false;
  // The caret's sentence, or every selected one, is locked.
  bool locked = false;
  // The document is an HTML page with its markup kept.
  bool pageMode = false;
  // Other work holds the view: a batch of files, a spelling check or a
  // scheduled translation.
  bool busy = false;
  // The edit window's own selection kind (its flag bits included).
  uint16_t editSelection = 0;
  // The grammar checker started.
  bool checker = false;
  // A browser is chosen (BROWSER/TYPE other than 2, none).
  bool browser = false;

  bool idle() const { return run == 0; }
  // The translation commands can start: idle, no run holds the server and
  // no other work holds the view.
  bool canStart() const { return idle() && !running && !busy; }
};

// Whether |command| is enabled in |state|.
bool CommandEnabled(int command, const CommandState& state);
// Whether |command| has a row (its enabled state follows the view's).
bool HasCommandRule(int command);

#endif  // VELL_CLIENT_APP_COMMAND_RULES_H_
