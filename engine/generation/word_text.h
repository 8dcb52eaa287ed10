// Editing the output text of a translated sentence through its items.
//
// An item is a span of the output text.  SetWordText replaces one item's text
// and keeps every other item on the text it covered: the items behind it move
// by the change in length, and a particle right behind it takes the form that
// fits the new text's last syllable.  SetAffixTexts puts two new items around
// an item (the marks of a phrase: brackets, quotes).  Both write only within
// the view's output buffer and item array; a text that would not fit changes
// nothing.

#ifndef VELL_ENGINE_GENERATION_WORD_TEXT_H_
#define VELL_ENGINE_GENERATION_WORD_TEXT_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// The new length of the item; status::kNoEquivalent for an item that is not
// below the item count, status::kTextTooLong when the text would not fit.
Status SetWordText(SentenceResult* view, int32_t item, const char* text);

// Inserts |leading| before and |trailing| behind the item as two new items;
// 0; status::kNoEquivalent for an item out of range; status::kNoRoom when the
// view cannot hold two more items; status::kTextTooLong when the texts would
// not fit.  Nothing changes on a failure.
Status SetAffixTexts(SentenceResult* view, int32_t item, const char* leading,
                     const char* trailing);

#endif  // VELL_ENGINE_GENERATION_WORD_TEXT_H_
