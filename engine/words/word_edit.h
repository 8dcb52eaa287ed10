// Editing one word of a translation: choosing another equivalent from the
// equivalents list, regenerating the Korean form of a word, and giving a case
// slot another particle.
//
// Choosing an equivalent rebuilds the word from the chosen reading: its
// Korean form (conjugated for a predicate, with its plural marker for a
// noun), the particles of the words that fill its case frame, and the record
// of the choice in the edited-word cache, so that translating the text again
// keeps it.  With learning on, the choice is written to the learning
// dictionary.  Every text change goes through SetWordText, which keeps the
// items of the output text in place.

#ifndef VELL_ENGINE_WORDS_WORD_EDIT_H_
#define VELL_ENGINE_WORDS_WORD_EDIT_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

// Edit flags of a word.
inline constexpr uint8_t kEditFlagPosChosen = 0x04;
inline constexpr uint8_t kEditFlagTranslationChosen = 0x08;

// Applies entry |choice| of the equivalents list to |item|'s word; |base| is
// the start of the unit's range in the whole text (for the edited-word cache)
// and bit 0 of |learn_mode| asks to learn the choice.  0 (also for choice 0,
// which changes nothing); status::kBadArgument when the list has no such
// entry; status::kNoEquivalent for an item out of range;
// status::kWordRecordMissing when the chosen reading's record cannot be read;
// a status of the learning dictionary.
Status SetWordEquivalent(SentenceResult* view, int32_t item, int32_t choice, int32_t base,
                         int32_t learn_mode);

// Sets the generation values of |item|'s word (conjugation class, feature
// bits, variant when the bits have 0x20000) and regenerates its text from
// |text|, its stem: a predicate conjugated in its verb form, a nominal with
// its plural marker.  |form_class| is the class of the part of speech the
// text came with.  0, or status::kNoEquivalent for an item out of range.
Status ApplyWordForm(SentenceResult* view, int32_t item, int32_t conjugation_class,
                     uint32_t features, int32_t variant, int32_t form_class,
                     const char* text, int32_t render_mode);

// Gives slot |slot| of the view the particle of |entry_slot| of |entry|:
// the slot's particle text in the byte area, the particle item's text in the
// form that fits the filler word (a new item behind the filler when the slot
// had none), and a predicate filler regenerated in the slot's verb form.
// 0, or status::kNoRoom when the byte area or the items cannot grow.
Status SetSlotParticle(SentenceResult* view, int32_t slot,
                       const DictRecordSections& entry,
                       const DictFeatureItem& entry_slot);

#endif  // VELL_ENGINE_WORDS_WORD_EDIT_H_
