// Walks over the unit tree for the alignment with a corrected translation:
// they collect the spans of every word and item of a unit and of the units
// nested in it (as positions of the whole text), and they move words and
// items to the places an edit script gives them.
//
// Each walk descends into the child unit of a nested-unit word, the child
// whose range is the word's range; a missing child is status::kNoEquivalent.
// Moving is done in two passes: MarkWordMoved and MarkOutputSpanMoved set a
// word's or item's new absolute position with the moved mark 0x4000, and
// ApplyWordPositions and ApplyItemPositions then make every marked position
// relative to its unit again.

#ifndef VELL_ENGINE_UNITS_UNIT_WALKS_H_
#define VELL_ENGINE_UNITS_UNIT_WALKS_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr int16_t kMovedMark = 0x4000;
inline constexpr int32_t kMaxWalkSpans = 255;

struct UnitSpan {
  int16_t start;
  int16_t length;
};

// A move of the edit script: the old absolute start and the new one.
struct UnitMove {
  int16_t old_start;
  int16_t new_start;
};

// Appends (base + position, length) of every word of |unit| with a position
// and a positive length, in word order, a nested unit's words in its place.
// status::kNoRoom at a 256th span; status::kNoEquivalent for a nested-unit
// word without its child or item.  0.
Status CollectWordSpans(int32_t unit, UnitSpan* spans, int32_t* count, int32_t base);
// The same over items with positive lengths, in item order, an item of a
// nested-unit word replaced by the child's items; output positions count
// from |output_base|.
Status CollectItemSpans(int32_t unit, UnitSpan* spans, int32_t* count,
                        int32_t source_base, int32_t output_base);

// Moves the word that starts at absolute |position| (a word of a nested unit
// when the position lies in one) to |new_position| with the moved mark, and
// sets its length to |new_length|.  status::kNoEquivalent when no word starts
// there.
Status MarkWordMoved(int32_t unit, int32_t position, int32_t new_position,
                     int32_t new_length, int32_t base);
// The same over items; with |clear| the item's word loses its conjugation
// class, list code and source kind.
Status MarkOutputSpanMoved(int32_t unit, int32_t position, int32_t new_position,
                           int32_t new_length, int32_t base, int32_t output_base,
                           bool clear);

// The extent of the unit's words (items), the moved mark ignored; the source
// extent also becomes the unit's length.  status::kNoEquivalent when nothing
// has a positive length.
Status UnitSourceLength(int32_t unit, int32_t* extent, int32_t base);
Status UnitOutputLength(int32_t unit, int32_t* extent, int32_t output_base);

// Makes the marked positions relative to their units again: a nested unit's
// word takes the new start that |moves| give its old absolute position (the
// child's start moves there), every other marked word or item loses the
// mark and |shift|.  status::kNoEquivalent for a nested unit without a move.
Status ApplyWordPositions(int32_t unit, const UnitMove* moves, int32_t count,
                          int32_t base, int32_t shift);
Status ApplyItemPositions(int32_t unit, const UnitMove* moves, int32_t count,
                          int32_t output_base, int32_t shift);

// Makes |text| the unit's output text (its frame texts emptied) and cuts each
// child's part out of it for the child.  status::kNoEquivalent for a child
// whose word has no item.
Status DistributeOutputText(int32_t unit, const char* text);

#endif  // VELL_ENGINE_UNITS_UNIT_WALKS_H_
