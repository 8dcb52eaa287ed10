// The parts of speech a word may take (GetHinShi) and the change to one of
// them (SetHinShi).
//
// The list shows the word's current part of speech first (or the one the
// learning dictionary remembers for its text), then one entry per word class
// of the text's dictionary readings.  Choosing an entry marks the word in the
// edited-word cache with that word class, so that the sentence translated
// again reads the word only in that class; with learning on, the choice is
// remembered for the word's text.

#ifndef VELL_ENGINE_WORDS_POS_CHOICES_H_
#define VELL_ENGINE_WORDS_POS_CHOICES_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// Fills the equivalents list with the word classes of |item|'s word and
// writes it into |out| (|*size| bytes, which becomes the bytes written).
// *learnable becomes 1 when a choice can be learnt.  The number of entries
// written (0 for an item without a word or source text), or
// status::kNoEquivalent for an item out of range.
Status ListPosChoices(SentenceResult* view, int32_t item, char* out, int32_t* size,
                      int32_t* learnable);

// Applies entry |choice| of the list to |item|'s word, whose unit's range
// starts at |range_start| of the whole text: a negative choice clears the
// word's chosen marks; choice 0 changes nothing.  Bit 0 of |learn_mode| asks
// to learn the choice.  0; status::kBadArgument when the list has no such
// entry; status::kNoEquivalent for an item out of range or without a word; a
// status of the learning dictionary.
Status ApplyPosChoice(SentenceResult* view, int32_t item, int32_t choice,
                      int32_t learn_mode, int32_t range_start);

#endif  // VELL_ENGINE_WORDS_POS_CHOICES_H_
