// The workbench's command ids.  Menus, the tool bar and the translation
// server's completions all reach a window's OnCommand with one of these.

#ifndef VELL_CLIENT_APP_APP_COMMANDS_H_
#define VELL_CLIENT_APP_APP_COMMANDS_H_

enum AppCommand : int {
  kCommandNew = 57600,
  kCommandOpen = 57601,
  kCommandSave = 57603,
  kCommandSaveAs = 57604,
  kCommandPrintSetup = 57606,
  kCommandMruFirst = 57616,
  kCommandMruLast = 57631,
  kCommandAbout = 57664,
  kCommandExit = 57665,
  // The help commands: the guide's contents, its finder, how to use it, the
  // help of what is under the pointer (Shift+F1), the help of the window in
  // front (F1) and the default help.
  kCommandHelpIndex = 57666,
  kCommandHelpFinder = 57667,
  kCommandHelpUsing = 57668,
  kCommandContextHelp = 57669,
  kCommandHelp = 57670,
  kCommandDefaultHelp = 57671,
  // Completions of the translation server for the document view.
  kCommandSentenceDone = 32788,
  kCommandNextSentence = 32789,
  // The translation commands of the view.
  kCommandTranslateToEnd = 32773,
  kCommandStopTranslation = 32774,
  kCommandTranslateSentence = 32787,
  kCommandTranslateStandard = 32802,
  kCommandTranslateTitle = 32950,
  kCommandTranslateClause = 32951,
  kCommandTranslateClaim = 32952,
  // Translate-as commands with the unit kinds 1 to 8, 14 and 15.
  kCommandFillFirst = 32901,
  kCommandFillLast = 32908,
  kCommandTranslatePassive = 32910,
  kCommandTranslateImperative = 32911,
  kCommandToggleWebBar = 32886,
  // The web translation's commands that start work (CSurfCmd): the look-up
  // of the word selected in another window, the page in the browser (with
  // the cache, and anew), the selection of another window.
  kCommandWebDictionary = 32862,
  kCommandWebPage = 32863,
  kCommandWebSelection = 32865,
  kCommandWebPageForced = 32880,
  kCommandSetup = 32771,
  // Printing, batch translation and text files of the view.
  kCommandPrint = 57607,
  kCommandPrintDirect = 57608,
  kCommandPrintPreview = 57609,
  kCommandBatchTranslate = 32782,
  kCommandInsertTextFile = 32796,
  kCommandSaveOutputFile = 32797,
  // The user-dictionary commands of the view.
  kCommandRegisterWord = 32800,
  kCommandSearchUnknownWords = 32963,
  // The spelling check and the two steps its dialog drives the view with.
  kCommandSpellCheck = 32932,
  kCommandCheckerSelectRange = 32829,
  kCommandCheckerReplaceWord = 32830,
  // The word-level commands of the view (with 32775 and 32776 of the popup).
  kCommandAlternateInterpretations = 32953,
  kCommandChangePartOfSpeech = 32964,
  // The editing commands of the view.
  kCommandUndo = 57643,
  kCommandSelectAll = 57642,
  kCommandFind = 32778,
  kCommandReplace = 32781,
  kCommandFindNext = 32783,
  kCommandGoTo = 32786,
  kCommandLockSentence = 32777,
  kCommandUnlockSentence = 32798,
};

// The window number under which the main window receives the server's
// completions.
inline constexpr int kMainWindowNumber = 1;

#endif  // VELL_CLIENT_APP_APP_COMMANDS_H_
