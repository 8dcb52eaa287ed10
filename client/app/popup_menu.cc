/*
 * Describes the text pane's right-click menu as data, works out each item's enabled state from a
 * PopupState, and fills a QMenu. PopupSelectionKind turns an edit window selection into one of the
 * three kinds the rules test. PopupCommandEnabled applies the rules and uses PhraseKindOfCommand
 * to recognise the phrase-kind commands. BuildPopupMenu walks PopupItems and stores each command
 * in its action's data for the caller to read back.
 */
#include "client/app/popup_menu.h"

#include <QMenu>

#include "client/editor/model/screen_layout.h"

namespace {

// Entries are in menu order; an entry with command 0 becomes a separator.
constexpr PopupItem kItems[] = {
    {kCommandCut, "잘라내기"},
    {kCommandCopy, "복사"},
    {kCommandPaste, "붙여넣기"},
    {0, nullptr},
    {kCommandDesignatePhrase, "구문 지정"},
    {kCommandDesignateNoTranslation, "번역하지 않음"},
    {kCommandReleasePhrase, "구문 해제"},
    {0, nullptr},
    {kCommandKindAuto, "자동 판별"},
    {kCommandKindNoTranslation, "번역하지 않음"},
    {kCommandKindNoun, "명사구"},
    {kCommandKindAdjective, "형용사구"},
    {kCommandKindPostAdjective, "후치 형용사구"},
    {kCommandKindAdverb, "부사구"},
    {kCommandKindPreposition, "전치사구"},
    {kCommandKindVerb, "동사구"},
    {0, nullptr},
    {kCommandShowCorrespondence, "번역어 대응"},
    {kCommandChangeWord, "번역어 변경"},
    {0, nullptr},
    {kCommandDictionaryLookUp, "사전 참조"},
};

// The phrase kind each kind command sets; this order differs from the menu's.
constexpr struct {
  int command;
  int kind;
} kPhraseKinds[] = {
    {kCommandKindAuto, 0},          {kCommandKindNoTranslation, 1},
    {kCommandKindNoun, 2},          {kCommandKindVerb, 3},
    {kCommandKindAdverb, 4},        {kCommandKindAdjective, 5},
    {kCommandKindPostAdjective, 6}, {kCommandKindPreposition, 7},
};

}  // namespace

uint16_t PopupSelectionKind(uint16_t editSelectionKind) {
  // Highlight bits are masked off first, so a raw kind of 2 with highlights set still maps to the
  // stretch kind (3).
  const auto kind = static_cast<uint16_t>(editSelectionKind & ~kSelectionHighlights);
  if (kind == 0) return kPopupNoSelection;
  if (kind == 1 || kind == 2) return kPopupStretch;
  return kPopupWholeSentences;
}

std::vector<PopupItem> PopupItems(bool schoolEdition) {
  std::vector<PopupItem> items(std::begin(kItems), std::end(kItems));
  // Appended after dictionary look-up, with no separator before it.
  if (schoolEdition) items.push_back({kCommandDictionaryBrowser, "영한 사전"});
  return items;
}

int PhraseKindOfCommand(int command) {
  for (const auto& k : kPhraseKinds)
    if (k.command == command) return k.kind;
  return -1;
}

bool PopupCommandEnabled(int command, const PopupState& state) {
  switch (command) {
    case kCommandShowCorrespondence:
    case kCommandChangeWord:
      return state.selection != kPopupWholeSentences;
    case kCommandCut:
    case kCommandCopy:
      return state.selection != kPopupNoSelection;
    case kCommandPaste:
      return state.canPaste;
    case kCommandDesignatePhrase:
    case kCommandDesignateNoTranslation:
      return state.selection == kPopupStretch;
    case kCommandReleasePhrase:
      return state.selection == kPopupNoSelection && state.cellInPhrase;
    default:
      // Phrase-kind commands follow the release rule: no selection and a click inside a phrase.
      // Any other command, such as dictionary look-up, is always enabled.
      if (PhraseKindOfCommand(command) >= 0)
        return state.selection == kPopupNoSelection && state.cellInPhrase;
      return true;
  }
}

void BuildPopupMenu(QMenu* menu, const PopupState& state, bool schoolEdition) {
  for (const PopupItem& item : PopupItems(schoolEdition)) {
    if (item.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setData(item.command);
    action->setEnabled(PopupCommandEnabled(item.command, state));
  }
}
