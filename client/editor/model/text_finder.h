// Find and replace over one side of a TextStore's sentences, the work behind
// the edit window's find dialog.  The finder keeps the find state (find
// text, replace text, the last options) and moves a FindPlace, the window's
// caret and selection as it sees them, so that it works and tests without
// a window.
//
// A search runs on the caret's side: down from the caret to the end of its
// sentence, then each following sentence from its first cell to the last
// sentence; up from the caret back to the start of its sentence, then each
// earlier sentence from its end to the first.  It does not wrap.  Letters
// compare without case unless kMatchCase is given (Hangul always exactly).
// Every replacement is one edit of the store (TextStore::BeginRewrite): an
// undo takes back a replacement, or a whole replace-all, at once.

#ifndef VELL_CLIENT_EDITOR_MODEL_TEXT_FINDER_H_
#define VELL_CLIENT_EDITOR_MODEL_TEXT_FINDER_H_

#include <cstdint>
#include <string>

#include "client/editor/model/cell_string.h"

class TextStore;

namespace text_finder {

// Option bits.
inline constexpr uint16_t kReplace = 0x1;
inline constexpr uint16_t kDown = 0x2;
inline constexpr uint16_t kMatchCase = 0x4;
// FindText's options: the last options a search succeeded with.
inline constexpr uint16_t kLastOptions = 0xFFFF;

// Results of FindText.
inline constexpr int kEmptyFindText = -1;
inline constexpr int kNotFound = 0;
inline constexpr int kFound = 1;
inline constexpr int kReplaced = 2;
// Replacing the selection: it is not a stretch of one side of one sentence,
// or its text is not the find text.
inline constexpr int kNotAStretch = -1;
inline constexpr int kNotTheFindText = -2;

// Status shown when a search reaches the end without a match.
inline constexpr int32_t kSearchedToEnd = 40032;

}  // namespace text_finder

// Cells |firstCell| to |lastCell| of one side of one sentence; sentence 0
// for none.
struct TextStretch {
  uint32_t sentence = 0;
  uint32_t firstCell = 0;
  uint32_t lastCell = 0;
  uint16_t side = 0;
};

// The caret (before cell |caretCell| of |sentence|, on |side|; a cell past
// the end stands at the end) and the selection, when it is a stretch.
struct FindPlace {
  uint32_t sentence = 1;
  uint32_t caretCell = 1;
  uint16_t side = 0;
  TextStretch selection;
};

// The cell of the first occurrence of |pattern| in |cells|: searching down,
// the first that begins at or after cell |limit|; up, the last that ends
// before cell |limit|.  0 for none (or an empty pattern).
uint32_t FindInCells(const CellString& cells, const CellString& pattern, bool matchCase,
                     bool down, uint32_t limit);

class TextFinder {
 public:
  // The texts are CP949.
  void set_find_text(const std::string& text) { find_ = text; }
  void set_replace_text(const std::string& text) { replace_ = text; }
  const std::string& find_text() const { return find_; }
  const std::string& replace_text() const { return replace_; }
  uint16_t last_options() const { return lastOptions_; }
  void set_last_options(uint16_t options) { lastOptions_ = options; }
  // Whether a search was asked for: there is a find text.
  bool HasFindText() const { return !find_.empty(); }
  // How many replacements the finder made in all.
  int replacements() const { return replacements_; }

  // Searches from |place| (kLastOptions: the last options); a match
  // becomes the selection, with the caret after it searching down and
  // before it searching up.  With kReplace the selection is replaced
  // instead.  kEmptyFindText, kFound, kNotFound (the selection cleared, the
  // caret kept), kReplaced, or a refusal of ReplaceSelection.
  int FindText(TextStore* store, uint16_t options, FindPlace* place);
  // The selection replaced by the replace text, as one edit; the caret after
  // the inserted text and no selection.  0, kNotAStretch, kNotTheFindText or
  // the store's status (the selection then as it was).
  int ReplaceSelection(TextStore* store, uint16_t options, FindPlace* place);
  // The dialog's Replace: the selection replaced when it is the find text,
  // then the next occurrence searched downward.  kFound or kNotFound.
  int ReplaceOnce(TextStore* store, uint16_t options, FindPlace* place);
  // The dialog's Replace All: ReplaceOnce until no occurrence is left after
  // the caret, all as one edit.  The number of replacements.
  int ReplaceAll(TextStore* store, uint16_t options, FindPlace* place);

 private:
  int Replace(TextStore* store, uint16_t options, FindPlace* place, bool begin);

  std::string find_;
  std::string replace_;
  uint16_t lastOptions_ = text_finder::kDown;
  int replacements_ = 0;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_TEXT_FINDER_H_
