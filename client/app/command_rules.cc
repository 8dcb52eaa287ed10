/*
 * Decides whether each view command is enabled, looking only at a CommandState. A table maps
 * inclusive ranges of command numbers to rule functions. FindRule returns the rule of the first
 * row whose range holds the command, and CommandEnabled treats a command with no row as enabled in
 * any state. The static_asserts tie the view's web command numbers to surf_command's, so a
 * mismatch stops the build.
 */
#include "client/app/command_rules.h"

#include "client/app/app_commands.h"
#include "client/app/translation_run.h"
#include "client/app/web/surf_cmd.h"
#include "client/app/word_commands.h"

// Fails the build if the view's web command numbers and surf_command's values differ.
static_assert(kCommandWebDictionary == surf_command::kDictionary);
static_assert(kCommandWebPage == surf_command::kPage);
static_assert(kCommandWebSelection == surf_command::kSelection);
static_assert(kCommandWebPageForced == surf_command::kPageForced);

namespace {

using Rule = bool (*)(int command, const CommandState& state);

// Every rule takes the command so that one pointer type serves them all. Only WordRule and
// PaneOffers use it.
bool Always(int, const CommandState&) { return true; }
bool WhenIdle(int, const CommandState& s) { return s.idle(); }
bool CanStart(int, const CommandState& s) { return s.canStart(); }
// True in any run state other than kIdle and kPageWork, so stopping is offered only while a run
// other than page work is going.
bool WhileTranslating(int, const CommandState& s) {
  return s.run != translation_run::kIdle && s.run != translation_run::kPageWork;
}
// Needs only idle, not canStart, so undo stays enabled while busy or running is set.
bool CanUndo(int, const CommandState& s) { return s.idle() && s.canUndo; }
// Find next: a previous search, and not while whole sentences are selected.
bool CanFindNext(int, const CommandState& s) {
  return s.idle() && s.hasFindText && s.popup.selection != kPopupWholeSentences;
}
// Save needs a change and canStart. SaveAs needs only idle, so it is enabled for an unchanged
// document and while other work holds the view.
bool CanSave(int, const CommandState& s) { return s.canStart() && s.modified; }
bool CanCheck(int, const CommandState& s) { return s.canStart() && s.checker; }
// The web commands that start work need a browser too.
bool CanStartWeb(int, const CommandState& s) { return s.canStart() && s.browser; }
// The word commands: their own rules over the edit window's selection.
bool WordRule(int command, const CommandState& s) {
  // canStart is handed over as a flag; word_commands combines it with the selection kind.
  return word_commands::WordCommandEnabled(command, s.canStart(), s.editSelection);
}
// The text pane's commands: idle, and what the popup menu offers.
bool PaneOffers(int command, const CommandState& s) {
  // Both conditions must hold: no run, and the popup menu offering the command for the current
  // selection.
  return s.idle() && PopupCommandEnabled(command, s.popup);
}

// One row per command, or per range of commands.
constexpr struct {
  // The first and last command of the row's range, inclusive. A single command has first equal to
  // last.
  int first;
  int last;
  Rule enabled;
} kCommandRules[] = {
    // Editing.
    {kCommandUndo, kCommandUndo, CanUndo},
    {kCommandCut, kCommandCut, PaneOffers},
    {kCommandCopy, kCommandCopy, PaneOffers},
    {kCommandPaste, kCommandPaste, PaneOffers},
    {kCommandSelectAll, kCommandSelectAll, WhenIdle},
    {kCommandFind, kCommandFind, WhenIdle},
    {kCommandReplace, kCommandReplace, WhenIdle},
    {kCommandFindNext, kCommandFindNext, CanFindNext},
    {kCommandGoTo, kCommandGoTo, WhenIdle},
    {kCommandLockSentence, kCommandLockSentence, WhenIdle},
    {kCommandUnlockSentence, kCommandUnlockSentence, WhenIdle},
    // Phrases and words.
    {kCommandDesignatePhrase, kCommandDesignatePhrase, PaneOffers},
    {kCommandDesignateNoTranslation, kCommandDesignateNoTranslation, PaneOffers},
    {kCommandReleasePhrase, kCommandReleasePhrase, PaneOffers},
    {kCommandKindAuto, kCommandKindAuto, PaneOffers},
    {kCommandKindNoTranslation, kCommandKindNoTranslation, PaneOffers},
    {kCommandKindNoun, kCommandKindNoun, PaneOffers},
    {kCommandKindVerb, kCommandKindVerb, PaneOffers},
    {kCommandKindAdverb, kCommandKindAdverb, PaneOffers},
    {kCommandKindAdjective, kCommandKindAdjective, PaneOffers},
    {kCommandKindPostAdjective, kCommandKindPostAdjective, PaneOffers},
    {kCommandKindPreposition, kCommandKindPreposition, PaneOffers},
    {kCommandShowCorrespondence, kCommandShowCorrespondence, WordRule},
    {kCommandChangeWord, kCommandChangeWord, WordRule},
    {kCommandChangePartOfSpeech, kCommandChangePartOfSpeech, WordRule},
    {kCommandAlternateInterpretations, kCommandAlternateInterpretations, WordRule},
    {kCommandDictionaryBrowser, kCommandDictionaryBrowser, Always},
    // The user dictionaries and the spelling check.
    {kCommandDictionaryLookUp, kCommandDictionaryLookUp, CanStart},
    {kCommandRegisterWord, kCommandRegisterWord, CanStart},
    {kCommandSearchUnknownWords, kCommandSearchUnknownWords, CanStart},
    {kCommandSpellCheck, kCommandSpellCheck, CanCheck},
    // Translation.
    {kCommandTranslateSentence, kCommandTranslateSentence, CanStart},
    {kCommandTranslateToEnd, kCommandTranslateToEnd, CanStart},
    {kCommandTranslateStandard, kCommandTranslateStandard, CanStart},
    {kCommandTranslateTitle, kCommandTranslateTitle, CanStart},
    {kCommandTranslateClause, kCommandTranslateClause, CanStart},
    {kCommandTranslateClaim, kCommandTranslateClaim, CanStart},
    {kCommandFillFirst, kCommandFillLast, CanStart},
    {kCommandTranslatePassive, kCommandTranslatePassive, CanStart},
    {kCommandTranslateImperative, kCommandTranslateImperative, CanStart},
    {kCommandStopTranslation, kCommandStopTranslation, WhileTranslating},
    {kCommandToggleWebBar, kCommandToggleWebBar, CanStart},
    // Web translation.
    {kCommandWebDictionary, kCommandWebDictionary, CanStartWeb},
    {kCommandWebPage, kCommandWebPage, CanStartWeb},
    {kCommandWebSelection, kCommandWebSelection, CanStartWeb},
    {kCommandWebPageForced, kCommandWebPageForced, CanStartWeb},
    {kCommandPrintSetup, kCommandPrintSetup, WhenIdle},
    // Files.
    {kCommandNew, kCommandNew, WhenIdle},
    {kCommandOpen, kCommandOpen, CanStart},
    {kCommandMruFirst, kCommandMruLast, CanStart},
    {kCommandSave, kCommandSave, CanSave},
    {kCommandSaveAs, kCommandSaveAs, WhenIdle},
    {kCommandPrint, kCommandPrintPreview, CanStart},
    {kCommandBatchTranslate, kCommandBatchTranslate, CanStart},
    {kCommandInsertTextFile, kCommandInsertTextFile, CanStart},
    {kCommandSaveOutputFile, kCommandSaveOutputFile, CanStart},
};

// A linear scan in table order, so if two ranges overlapped, the earlier row would decide.
Rule FindRule(int command) {
  for (const auto& row : kCommandRules) {
    if (command >= row.first && command <= row.last) return row.enabled;
  }
  return nullptr;
}

}  // namespace

// A command without a row is enabled whatever the state.
bool CommandEnabled(int command, const CommandState& state) {
  const Rule rule = FindRule(command);
  return rule == nullptr || rule(command, state);
}

// Tells callers whether this table governs the command at all.
bool HasCommandRule(int command) { return FindRule(command) != nullptr; }
