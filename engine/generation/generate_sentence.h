// Korean generation: the handed-over tree becomes the Korean text of one
// candidate, with the items that map its pieces to words and the completed
// word records.
//
// Korean is head-final: the walk emits a node's dependents before its own
// word, and the word before its particle or ending.  Every piece goes through
// the sentence output buffer (engine/korean/output_text.h), whose joiner
// decides the blanks; every piece also becomes an output item that names the
// word it belongs to, so that word editing can find it again.

#ifndef VELL_ENGINE_GENERATION_GENERATE_SENTENCE_H_
#define VELL_ENGINE_GENERATION_GENERATE_SENTENCE_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"

// Generates the transferred tree into |result|: 0, or status::kTextTooLong
// when the text does not fit the output buffer (the result's text is then
// not written).
Status GenerateSentence(SentenceResult* result, int32_t option_word);

// Stores the generation option word (the unit's mode bits, or 16 while a word
// choice is regenerated) and gives it back.
int32_t SetGenerationOptions(int32_t option_word);
int32_t GenerationOptions();

// The word index of the sentence's head (main predicate) word, or -1.
int16_t FindHeadWord(int16_t node);

#endif  // VELL_ENGINE_GENERATION_GENERATE_SENTENCE_H_
