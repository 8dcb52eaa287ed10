/*
 * Walks a unit and the units nested in it. A word whose source kind marks a nested unit is
 * replaced by the child unit whose range is the word's range, found from the unit's start plus the
 * word's position. Each walk passes an absolute base down, adding the nested word's or item's
 * position at each level, and stops at a depth of kMaxUnits. Moving is done in two passes.
 * MarkWord and MarkItem write new absolute positions tagged with kMovedMark. ApplyWords and
 * ApplyItems then use the move list to make those positions relative again, and set the children's
 * starts and lengths.
 */
#include "engine/units/unit_walks.h"

#include <algorithm>
#include <cstring>

#include "engine/units/translation_unit.h"

namespace {

// Strips the moved mark: 0x4000 | 12 gives 12.
int32_t Position(int16_t p) { return p & ~kMovedMark; }

bool ValidUnit(int32_t unit) { return unit >= 0 && unit < Units().header.unit_count; }

// A unit's words and items are its slices of the shared arrays, starting at first_word and
// first_item.
TranWord* WordsOf(int32_t unit) { return Units().words + Units().units[unit].first_word; }
OutputItem* ItemsOf(int32_t unit) {
  return Units().items + Units().units[unit].first_item;
}
int32_t WordCount(int32_t unit) { return Units().units[unit].result.word_count; }
int32_t ItemCount(int32_t unit) { return Units().units[unit].result.item_count; }

bool IsNestedWord(const TranWord& w) { return w.source_kind == kSourceKindNestedUnit; }

// The child unit that nested-unit word |w| of |unit| stands for; -1 none.
int32_t ChildOfWord(int32_t unit, const TranWord& w) {
  return FindChildUnitByRange(unit, Units().units[unit].start + Position(w.position),
                              w.length);
}

bool ValidWordIndex(int32_t unit, int32_t w) { return w >= 0 && w < WordCount(unit); }

// Fails once kMaxWalkSpans spans are stored; start and length are narrowed to 16 bits.
Status Append(UnitSpan* spans, int32_t* count, int32_t start, int32_t length) {
  if (*count >= kMaxWalkSpans) return status::kNoRoom;
  spans[(*count)++] = UnitSpan{static_cast<int16_t>(start), static_cast<int16_t>(length)};
  return 0;
}

// Linear search, returning the first move whose old start matches.
const UnitMove* FindMove(const UnitMove* moves, int32_t count, int32_t old_start) {
  for (int32_t i = 0; i < count; ++i) {
    if (moves[i].old_start == old_start) return &moves[i];
  }
  return nullptr;
}

// |base| is the absolute start of |unit|. A nested word at position 4 in a unit based at 10
// collects its child's words with base 14. Words without a position, or with no length, are
// skipped.
Status CollectWords(int32_t unit, UnitSpan* spans, int32_t* count, int32_t base,
                    int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  TranWord* words = WordsOf(unit);
  for (int32_t k = 0; k < WordCount(unit); ++k) {
    const TranWord& w = words[k];
    if (w.position < 0 || w.length <= 0) continue;
    if (IsNestedWord(w)) {
      int32_t child = ChildOfWord(unit, w);
      if (child < 0 || w.item < 0) return status::kNoEquivalent;
      Status s =
          CollectWords(child, spans, count, base + Position(w.position), depth + 1);
      if (s < 0) return s;
      continue;
    }
    Status s = Append(spans, count, base + Position(w.position), w.length);
    if (s < 0) return s;
  }
  return 0;
}

Status CollectItems(int32_t unit, UnitSpan* spans, int32_t* count, int32_t source_base,
                    int32_t output_base, int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  OutputItem* items = ItemsOf(unit);
  TranWord* words = WordsOf(unit);
  for (int32_t i = 0; i < ItemCount(unit); ++i) {
    const OutputItem& it = items[i];
    if (it.position < 0 || it.length <= 0) continue;
    // An item stands for a nested unit when its word index is valid and that word is a nested-unit
    // word. The child's items then count from this item's output position.
    if (ValidWordIndex(unit, it.word) && IsNestedWord(words[it.word])) {
      const TranWord& w = words[it.word];
      int32_t child = ChildOfWord(unit, w);
      if (child < 0) return status::kNoEquivalent;
      Status s = CollectItems(child, spans, count, source_base + Position(w.position),
                              output_base + Position(it.position), depth + 1);
      if (s < 0) return s;
      continue;
    }
    Status s = Append(spans, count, output_base + Position(it.position), it.length);
    if (s < 0) return s;
  }
  return 0;
}

Status MarkWord(int32_t unit, int32_t position, int32_t new_position, int32_t new_length,
                int32_t base, int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  TranWord* words = WordsOf(unit);
  bool found = false;
  for (int32_t k = 0; k < WordCount(unit); ++k) {
    TranWord& w = words[k];
    // Words already marked are skipped, so a word moved once is not found again at its new
    // position.
    if (w.position < 0 || (w.position & kMovedMark) != 0) continue;
    int32_t at = base + Position(w.position);
    if (IsNestedWord(w) && position >= at && position < at + w.length) {
      int32_t child = ChildOfWord(unit, w);
      if (child < 0) return status::kNoEquivalent;
      // The position lies inside a nested unit, so the child's result decides the call and the
      // loop here ends.
      return MarkWord(child, position, new_position, new_length, at, depth + 1);
    }
    // Every unmarked word that starts exactly at |position| is marked, not just the first one.
    if (at != position) continue;
    w.position = static_cast<int16_t>(new_position | kMovedMark);
    w.length = static_cast<int16_t>(std::max(new_length, 0));
    found = true;
  }
  return found ? 0 : status::kNoEquivalent;
}

Status MarkItem(int32_t unit, int32_t position, int32_t new_position, int32_t new_length,
                int32_t output_base, bool clear, int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  OutputItem* items = ItemsOf(unit);
  TranWord* words = WordsOf(unit);
  bool found = false;
  for (int32_t i = 0; i < ItemCount(unit); ++i) {
    OutputItem& it = items[i];
    if (it.position < 0 || (it.position & kMovedMark) != 0) continue;
    int32_t at = output_base + Position(it.position);
    if (ValidWordIndex(unit, it.word) && IsNestedWord(words[it.word]) && position >= at &&
        position < at + it.length) {
      int32_t child = ChildOfWord(unit, words[it.word]);
      if (child < 0) return status::kNoEquivalent;
      return MarkItem(child, position, new_position, new_length, at, clear, depth + 1);
    }
    // Items with no length are never matched.
    if (at != position || it.length <= 0) continue;
    it.position = static_cast<int16_t>(new_position | kMovedMark);
    it.length = static_cast<int16_t>(std::max(new_length, 0));
    // With |clear|, the item's word has its conjugation class, dictionary code and source kind
    // reset to 0, so it is no longer seen as a nested-unit word.
    if (clear && ValidWordIndex(unit, it.word)) {
      TranWord& w = words[it.word];
      w.conjugation_class = 0;
      w.dict_code = 0;
      w.source_kind = 0;
    }
    found = true;
  }
  return found ? 0 : status::kNoEquivalent;
}

// Takes the span from the lowest start to the highest end over records with a position and
// positive length. Words at 0 (length 3) and 5 (length 2) give 7 - 0 = 7.
template <class Record>
Status Extent(const Record* records, int32_t count, int32_t* extent) {
  int32_t low = INT32_MAX;
  int32_t high = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (records[i].position < 0 || records[i].length <= 0) continue;
    int32_t start = Position(records[i].position);
    low = std::min(low, start);
    high = std::max(high, start + records[i].length);
  }
  if (high < 0) return status::kNoEquivalent;
  *extent = high - low;
  return 0;
}

// |shift| is the new absolute start of |unit|; marked positions are absolute and become relative
// by subtracting it.
Status ApplyWords(int32_t unit, const UnitMove* moves, int32_t count, int32_t base,
                  int32_t shift, int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  TranWord* words = WordsOf(unit);
  for (int32_t k = 0; k < WordCount(unit); ++k) {
    TranWord& w = words[k];
    if (w.position < 0) continue;
    // An unmarked nested word moves with its child. The child is rebased first, so its extent is
    // measured on positions that are already relative.
    if (IsNestedWord(w) && (w.position & kMovedMark) == 0) {
      int32_t child = ChildOfWord(unit, w);
      if (child < 0) return status::kNoEquivalent;
      int32_t old_start = base + Position(w.position);
      const UnitMove* move = FindMove(moves, count, old_start);
      if (move == nullptr) return status::kNoEquivalent;
      // The child's old start is its base, and its new start is the shift for its marked words.
      Status s = ApplyWords(child, moves, count, old_start, move->new_start, depth + 1);
      if (s < 0) return s;
      Units().units[child].start = move->new_start;
      int32_t extent = 0;
      // UnitSourceLength also stores the extent as the child's length; if it fails, the word keeps
      // its old length.
      if (UnitSourceLength(child, &extent, move->new_start) == 0)
        w.length = static_cast<int16_t>(extent);
      w.position = static_cast<int16_t>(move->new_start - shift);
      continue;
    }
    if ((w.position & kMovedMark) != 0)
      w.position = static_cast<int16_t>(Position(w.position) - shift);
  }
  return 0;
}

// Same as ApplyWords on the output side: the child's output extent gives the item's length, and no
// unit start changes.
Status ApplyItems(int32_t unit, const UnitMove* moves, int32_t count, int32_t output_base,
                  int32_t shift, int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  OutputItem* items = ItemsOf(unit);
  TranWord* words = WordsOf(unit);
  for (int32_t i = 0; i < ItemCount(unit); ++i) {
    OutputItem& it = items[i];
    if (it.position < 0) continue;
    if (ValidWordIndex(unit, it.word) && IsNestedWord(words[it.word]) &&
        (it.position & kMovedMark) == 0) {
      int32_t child = ChildOfWord(unit, words[it.word]);
      if (child < 0) return status::kNoEquivalent;
      int32_t old_start = output_base + Position(it.position);
      const UnitMove* move = FindMove(moves, count, old_start);
      if (move == nullptr) return status::kNoEquivalent;
      Status s = ApplyItems(child, moves, count, old_start, move->new_start, depth + 1);
      if (s < 0) return s;
      int32_t extent = 0;
      if (UnitOutputLength(child, &extent, move->new_start) == 0)
        it.length = static_cast<int16_t>(extent);
      it.position = static_cast<int16_t>(move->new_start - shift);
      continue;
    }
    if ((it.position & kMovedMark) != 0)
      it.position = static_cast<int16_t>(Position(it.position) - shift);
  }
  return 0;
}

// Sets the unit's output text, empties its frame texts and sets kUnitHasOutput, then recurses into
// each child with that child's part of the text.
Status Distribute(int32_t unit, const char* text, int32_t length, int32_t depth) {
  if (!ValidUnit(unit) || depth > kMaxUnits) return status::kNoEquivalent;
  UnitTable& t = Units();
  length = std::clamp(length, 0, kMaxTextLength);
  std::memcpy(t.output[unit], text, length);
  t.output[unit][length] = '\0';
  t.leading[unit][0] = t.trailing[unit][0] = '\0';
  t.units[unit].leading_length = t.units[unit].trailing_length = 0;
  t.units[unit].flags |= kUnitHasOutput;
  TranWord* words = WordsOf(unit);
  OutputItem* items = ItemsOf(unit);
  // Each child is matched to the nested word whose position relative to this unit, and whose
  // length, equal the child's start and length. That word's item gives the child's part of the
  // text.
  for (int32_t i = 0; i < t.units[unit].child_count; ++i) {
    int32_t child = t.children[unit][i];
    if (!ValidUnit(child)) continue;
    const TranUnit& c = t.units[child];
    int32_t relative = c.start - t.units[unit].start;
    int32_t item = -1;
    for (int32_t k = 0; k < WordCount(unit); ++k) {
      const TranWord& w = words[k];
      if (IsNestedWord(w) && Position(w.position) == relative && w.length == c.length) {
        item = w.item;
        break;
      }
    }
    if (item < 0 || item >= ItemCount(unit)) return status::kNoEquivalent;
    // The part is clamped to the text: with length 20 and an item at 15 of length 10, at is 15 and
    // n is 5.
    int32_t at = std::clamp<int32_t>(Position(items[item].position), 0, length);
    int32_t n = std::clamp<int32_t>(items[item].length, 0, length - at);
    Status s = Distribute(child, text + at, n, depth + 1);
    if (s < 0) return s;
  }
  return 0;
}

}  // namespace

// The public walks all start at depth 0.
Status CollectWordSpans(int32_t unit, UnitSpan* spans, int32_t* count, int32_t base) {
  return CollectWords(unit, spans, count, base, 0);
}

Status CollectItemSpans(int32_t unit, UnitSpan* spans, int32_t* count,
                        int32_t source_base, int32_t output_base) {
  return CollectItems(unit, spans, count, source_base, output_base, 0);
}

Status MarkWordMoved(int32_t unit, int32_t position, int32_t new_position,
                     int32_t new_length, int32_t base) {
  return MarkWord(unit, position, new_position, new_length, base, 0);
}

Status MarkOutputSpanMoved(int32_t unit, int32_t position, int32_t new_position,
                           int32_t new_length, int32_t, int32_t output_base, bool clear) {
  return MarkItem(unit, position, new_position, new_length, output_base, clear, 0);
}

// Besides returning the source extent, this stores it as the unit's length.
Status UnitSourceLength(int32_t unit, int32_t* extent, int32_t) {
  if (!ValidUnit(unit)) return status::kNoEquivalent;
  Status s = Extent(WordsOf(unit), WordCount(unit), extent);
  if (s == 0) Units().units[unit].length = static_cast<int16_t>(*extent);
  return s;
}

Status UnitOutputLength(int32_t unit, int32_t* extent, int32_t) {
  if (!ValidUnit(unit)) return status::kNoEquivalent;
  return Extent(ItemsOf(unit), ItemCount(unit), extent);
}

Status ApplyWordPositions(int32_t unit, const UnitMove* moves, int32_t count,
                          int32_t base, int32_t shift) {
  return ApplyWords(unit, moves, count, base, shift, 0);
}

Status ApplyItemPositions(int32_t unit, const UnitMove* moves, int32_t count,
                          int32_t output_base, int32_t shift) {
  return ApplyItems(unit, moves, count, output_base, shift, 0);
}

// The text length is taken up to at most kMaxTextLength.
Status DistributeOutputText(int32_t unit, const char* text) {
  if (text == nullptr) return status::kBadArgument;
  return Distribute(unit, text, static_cast<int32_t>(strnlen(text, kMaxTextLength)), 0);
}
