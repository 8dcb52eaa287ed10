// What the user sees of one word of a translation: the equivalents that fit
// it (GetWord) and, for a particle that no word produced, the particles that
// may stand in its place.
//
// A word's equivalents are the dictionary readings of its source text that
// fit the word: the same kind of part of speech, and a case frame that its
// slots satisfy.  The word's current equivalent comes first; then the
// readings that fit strictly; with the caller's learn flags set, also those
// that fit only leniently (same word class, frame not checked).

#ifndef VELL_ENGINE_WORDS_WORD_INFO_H_
#define VELL_ENGINE_WORDS_WORD_INFO_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"

// Learn flags of GetWordInfo.
inline constexpr int32_t kLearnFlagLearnable = 0x01;
inline constexpr int32_t kLearnFlagMoreLenient = 0x02;

// Looks up the semantic codes that fit any filler ("be", "exist", "move" and
// "placed"); at engine start, after the symbol table.
void InitSemanticKeys();
// 1 when |code| is one of them.
bool IsSemanticKey(int32_t code);

// The word-class group of a class letter ('C' clause, 'A' adjective-like, 'D'
// adverb-like, 'N' nominal, 'V' verbal), or 0 for any other letter.
char WordClassGroup(uint8_t letter);
// Predicate letters are regenerated with their inflection; nominal letters
// may take a particle.
bool IsPredicateLetter(uint8_t letter);
bool IsNominalLetter(uint8_t letter);
// The word's class letter, or its second class letter, when it is a
// predicate letter; 0 when neither is.
uint8_t PredicateLetterOf(const TranWord& word);

// The word's option bits as generation combines them when it is regenerated in
// verb form |form|: its feature bits OR its form flags, 0x200 set when exactly
// one of them has it, and the pairs that exclude each other dropped
// (CombineOptionBits, lexicon/entries/dict_flags.h).  Without a form, the
// word's own verb form.
uint32_t CombinedOptionBits(const TranWord& word, int form);
uint32_t CombinedOptionBits(const TranWord& word);

// 1 when reading |reading| of |record| fits word |word| of |view|; strict mode
// checks the part of speech's group and the whole case frame.
bool ReadingFitsWord(const SentenceResult* view, int32_t word,
                     const DictRecordSections& record, int32_t reading,
                     int32_t source_kind, bool strict);

// Fills the equivalents list with the equivalents of |item|'s word (the
// current one first) and writes it into |out| (|*size| bytes, which becomes
// the bytes written), the current one as "((현재 역))".  Without a word, the
// particle alternatives of the item's text.  *learn_flags: 0x01 when a choice
// can be learnt, 0x02 when the lenient pass found more; a non-zero value on
// entry keeps the lenient equivalents in the list.  The number of entries
// written, or status::kNoEquivalent for an item out of range.
Status GetWordInfo(SentenceResult* view, int32_t item, char* out, int32_t* size,
                   int32_t* learn_flags);

#endif  // VELL_ENGINE_WORDS_WORD_INFO_H_
