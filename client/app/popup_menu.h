// The text pane's popup menu: its items, and which of them a right click
// offers.  The rules look only at the selection, the clicked cell and the
// clipboard, so they are decided without a window.

#ifndef VELL_CLIENT_APP_POPUP_MENU_H_
#define VELL_CLIENT_APP_POPUP_MENU_H_

#include <cstdint>
#include <vector>

class QMenu;

enum PopupCommand : int {
  kCommandCut = 57635,
  kCommandCopy = 57634,
  kCommandPaste = 57637,
  kCommandDesignatePhrase = 32779,
  kCommandDesignateNoTranslation = 32867,
  kCommandReleasePhrase = 32808,
  kCommandKindAuto = 32803,
  kCommandKindNoTranslation = 32956,
  kCommandKindNoun = 32957,
  kCommandKindVerb = 32960,
  kCommandKindAdverb = 32806,
  kCommandKindAdjective = 32805,
  kCommandKindPostAdjective = 32958,
  kCommandKindPreposition = 32959,
  kCommandShowCorrespondence = 32775,
  kCommandChangeWord = 32776,
  kCommandDictionaryLookUp = 32799,
  kCommandDictionaryBrowser = 32801,
};

// The selection as the menu sees it: 0 none, 2 whole sentences, 3 a stretch
// inside one side of one sentence.
inline constexpr uint16_t kPopupNoSelection = 0;
inline constexpr uint16_t kPopupWholeSentences = 2;
inline constexpr uint16_t kPopupStretch = 3;

// The menu's kind of an edit window selection kind.
uint16_t PopupSelectionKind(uint16_t editSelectionKind);

struct PopupState {
  uint16_t selection = kPopupNoSelection;
  bool cellInPhrase = false;  // the clicked cell lies in a phrase
  bool canPaste = false;
};

struct PopupItem {
  int command = 0;             // 0: a separator
  const char* text = nullptr;  // UTF-8
};

// The items in menu order; the school edition adds the dictionary browser.
std::vector<PopupItem> PopupItems(bool schoolEdition);

// The phrase kind a phrase-kind command gives, or -1.
int PhraseKindOfCommand(int command);

// Whether |command| is enabled in the menu shown for |state|.
bool PopupCommandEnabled(int command, const PopupState& state);

// Fills |menu| with the items, each action's data its command, enabled by
// |state|.
void BuildPopupMenu(QMenu* menu, const PopupState& state, bool schoolEdition);

#endif  // VELL_CLIENT_APP_POPUP_MENU_H_
