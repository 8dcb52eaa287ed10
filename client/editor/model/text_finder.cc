/*
 * FindInCells scans one CellString for a pattern cell by cell. TextFinder::FindText walks
 * sentences from a FindPlace, using the caret and selection only to bound the first sentence.
 * Replace checks that the selection still holds the find text, edits a copy of its cells and
 * writes it back with RewriteSide, opening an undo record with BeginRewrite when asked.
 * ReplaceOnce and ReplaceAll chain Replace with downward FindText calls, each match becoming the
 * next selection.
 */
#include "client/editor/model/text_finder.h"

#include <algorithm>

#include "client/editor/model/text_store.h"

using namespace text_finder;

namespace {

bool SameCell(Cell text, Cell wanted, bool matchCase) {
  // Cells whose low byte is nonzero compare exactly; the others compare after UpperCaseCell.
  if (matchCase || (text & 0xFF) != 0) return text == wanted;
  return CellString::UpperCaseCell(text) == CellString::UpperCaseCell(wanted);
}

bool MatchesAt(const CellString& cells, const CellString& pattern, bool matchCase,
               uint32_t at) {
  const uint32_t length = pattern.Length();
  for (uint32_t p = 1; p <= length; ++p) {
    if (!SameCell(cells.CellAt(at + p - 1), pattern.CellAt(p), matchCase)) return false;
  }
  return true;
}

CellString TextCells(const TextStore& store, const std::string& text) {
  // Built with the store's cell flags so the pattern's cells compare like the sentence's.
  CellString cells(0, store.cellFlags());
  cells.SetCellStringText(text.c_str());
  return cells;
}

// The selection when it is a stretch of one side of one sentence.
bool IsStretch(const TextStretch& s) {
  return s.sentence != 0 && s.firstCell >= 1 && s.lastCell >= s.firstCell;
}

}  // namespace

uint32_t FindInCells(const CellString& cells, const CellString& pattern, bool matchCase,
                     bool down, uint32_t limit) {
  const uint32_t length = cells.Length();
  const uint32_t size = pattern.Length();
  if (size == 0 || size > length) return 0;
  if (down) {
    // Length 10, pattern 3, limit 5: starts 5 .. 8 are tried.
    for (uint32_t k = std::max<uint32_t>(limit, 1); k + size - 1 <= length; ++k) {
      if (MatchesAt(cells, pattern, matchCase, k)) return k;
    }
    return 0;
  }
  // Up, a match must end before |limit|, so limit no greater than the pattern length leaves no
  // room.
  if (limit <= size) return 0;
  // Length 10, pattern 3, limit 11: the last start tried is 8, whose match ends at cell 10.
  for (uint32_t k = std::min(limit - size, length - size + 1); k >= 1; --k) {
    if (MatchesAt(cells, pattern, matchCase, k)) return k;
  }
  return 0;
}

int TextFinder::FindText(TextStore* store, uint16_t options, FindPlace* place) {
  if (find_.empty()) return kEmptyFindText;
  if (options == kLastOptions) options = lastOptions_;
  if (options & kReplace) {
    const int replaced = ReplaceSelection(store, options, place);
    return replaced == 0 ? kReplaced : replaced;
  }
  const CellString pattern = TextCells(*store, find_);
  const bool matchCase = (options & kMatchCase) != 0;
  const bool down = (options & kDown) != 0;
  const uint32_t count = store->GetSentenceCount();
  const uint16_t side = place->side;
  // With no sentences n becomes 1, the loop does not run and the result is kNotFound.
  uint32_t n = std::clamp<uint32_t>(place->sentence, 1, std::max<uint32_t>(count, 1));
  // From the caret, past a selection that stands on its far side.
  uint32_t limit = place->caretCell;
  const TextStretch& selected = place->selection;
  // Caret 5 with 5..7 selected searching down gives limit 8, so the match already selected is not
  // found again.
  if (IsStretch(selected) && selected.sentence == n && selected.side == side) {
    limit = down ? std::max(limit, selected.lastCell + 1)
                 : std::min(limit, selected.firstCell);
  }
  for (uint32_t k = 0; n >= 1 && n <= count; ++k) {
    CellString cells;
    if (store->GetSentenceCells(n, &cells, side) >= 0) {
      // Only the first sentence uses the caret; later ones start at cell 1 down, or Length + 1 up
      // so a match may end on the last cell.
      const uint32_t from = k == 0 ? limit : (down ? 1 : cells.Length() + 1u);
      if (const uint32_t at = FindInCells(cells, pattern, matchCase, down, from)) {
        const uint32_t last = at + pattern.Length() - 1;
        place->sentence = n;
        place->selection = {n, at, last, side};
        place->caretCell = down ? last + 1 : at;
        lastOptions_ = options;
        return kFound;
      }
    }
    // Going up from sentence 1 gives 0, which ends the loop.
    n = down ? n + 1 : n - 1;
  }
  place->selection = TextStretch{};
  return kNotFound;
}

int TextFinder::ReplaceSelection(TextStore* store, uint16_t options, FindPlace* place) {
  return Replace(store, options, place, true);
}

int TextFinder::Replace(TextStore* store, uint16_t options, FindPlace* place,
                        bool begin) {
  const TextStretch s = place->selection;
  if (!IsStretch(s)) return kNotAStretch;
  CellString cells(0, store->cellFlags());
  // Refused before any edit when the sentence is unreadable or the selection runs past its end.
  if (store->GetSentenceCells(s.sentence, &cells, s.side) < 0 ||
      s.lastCell > cells.Length()) {
    return kNotAStretch;
  }
  const CellString pattern = TextCells(*store, find_);
  const uint32_t count = s.lastCell - s.firstCell + 1;
  // A 4-cell selection with a 3-cell find text gives kNotTheFindText.
  if (pattern.Length() != count ||
      !MatchesAt(cells, pattern, (options & kMatchCase) != 0, s.firstCell)) {
    return kNotTheFindText;
  }
  const CellString replacement = TextCells(*store, replace_);
  // The edit is made on a local copy, so a failure here leaves the store unchanged.
  if (cells.DeleteCellRange(s.firstCell, count) < 0 ||
      cells.InsertCellString(s.firstCell - 1, replacement) < 0) {
    return -1;
  }
  if (begin && store->BeginRewrite() != 0) return -1;
  if (const int16_t status = store->RewriteSide(s.sentence, cells, s.side)) return status;
  place->sentence = s.sentence;
  place->side = s.side;
  // firstCell 5 with a 3-cell replacement puts the caret at 8, so the next search skips the
  // inserted text.
  place->caretCell = s.firstCell + replacement.Length();
  place->selection = TextStretch{};
  ++replacements_;
  return 0;
}

int TextFinder::ReplaceOnce(TextStore* store, uint16_t options, FindPlace* place) {
  // Always searches down, keeping only the case bit, and drops kReplace so FindText searches
  // instead of replacing.
  const auto search = static_cast<uint16_t>(kDown | (options & kMatchCase));
  // The result is ignored: a selection that is not the find text is simply left, and the search
  // still runs.
  Replace(store, search, place, true);
  const int found = FindText(store, search, place);
  return found == kFound ? kFound : kNotFound;
}

int TextFinder::ReplaceAll(TextStore* store, uint16_t options, FindPlace* place) {
  const auto search = static_cast<uint16_t>(kDown | (options & kMatchCase));
  int replaced = 0;
  // The undo record starts with the first replacement, so that a replace
  // all that finds nothing keeps the edit before it undoable.
  for (;;) {
    if (Replace(store, search, place, replaced == 0) == 0) ++replaced;
    // Each match FindText selects is what the next Replace replaces; the loop ends at the first
    // failed search.
    if (FindText(store, search, place) != kFound) break;
  }
  return replaced;
}
