// Finding the word behind an item or a position of a translated sentence, and
// the spans it covers in the source and in the output.
//
// A word number from the client is an item number: items are the spans of the
// output text.  Every index read from a result is checked against the view's
// counts, since a result may come back from a client in the unit state record.

#ifndef VELL_ENGINE_UNITS_WORD_SPANS_H_
#define VELL_ENGINE_UNITS_WORD_SPANS_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// The span list of WordSpansAt: 11 records of two i16 (44 bytes): record 0 the
// number of source spans and of output spans, then the source spans and the
// output spans as (position, length).
inline constexpr int32_t kSpanListValues = 22;
inline constexpr int32_t kMaxListedSpans = 10;

// The word of |item| (-1 none) and the item it stands for; 0, or
// status::kNoEquivalent when the item is not below the item count.
Status ResolveWordNumber(const SentenceResult* view, int32_t item, int16_t* word,
                         int16_t* canonical_item);
// The item whose output span (selector non-zero) or whose word's source span
// (selector 0) contains |position|; status::kNoEquivalent when none does.
Status ItemAtPosition(const SentenceResult* view, int32_t selector, int32_t position);
// Fills |spans| for the word at |position|; the item found, or a negative status
// (the two counts are then 0).
Status WordSpansAt(const SentenceResult* view, int32_t selector, int32_t position,
                   int16_t* spans);

#endif  // VELL_ENGINE_UNITS_WORD_SPANS_H_
