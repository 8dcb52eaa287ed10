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

#include <cstddef>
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

// A verb's own passive, named by its dictionary reading (쓰다: 쓰이다): the
// passive's stem and ending type; a null stem when the reading names none.
struct OwnPassive {
  const char* stem;
  int type;
};

// What generation does to a predicate before its form is generated, for a
// word with the passive option (bit 0x1000 of |*option_bits|): a verb with a
// passive of its own says that verb (|own|), a 시키다 verb its 되다 verb, and
// a Korean that holds its own object says it as the subject; the passive
// option then goes when the passive is said so.  |stem| (|capacity| bytes),
// |*type| and |*modal_number| change with it.  Gives the data byte for
// GenerateWordForm: |style| with the passive suffix in its low four bits
// (되다 after a 하다 verb's noun, else -어지다) unless it names one or the
// word is spoken as it stands (a participle of an intransitive sense, tag
// "pi"; a Korean already passive in its own form).  Word editing regenerates
// a chosen verb through it, so that its passive is the one generation made.
uint8_t PassiveWordForm(const char* tag, OwnPassive own, int form, char* stem,
                        size_t capacity, uint32_t* option_bits, int* type,
                        int* modal_number, uint8_t style);

// The word index of the sentence's head (main predicate) word, or -1.
int16_t FindHeadWord(int16_t node);

#endif  // VELL_ENGINE_GENERATION_GENERATE_SENTENCE_H_
