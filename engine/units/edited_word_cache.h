// The edited-word cache: the user's choices for the words of the current
// text, so that translating the text again keeps them.
//
// Each entry names a span of the whole source text (the unit's start plus the
// word's position in the unit) with an edit code and, for a chosen
// translation, an owned copy of a record that reproduces the choice.  The
// look-up pass asks the cache at every token: a span that starts an edited
// word is cut to it, the edit code narrows the token's readings, and a chosen
// translation comes back as the token's only reading.
//
// Process-wide, one text at a time; emptied by ClearEditedWords.

#ifndef VELL_ENGINE_UNITS_EDITED_WORD_CACHE_H_
#define VELL_ENGINE_UNITS_EDITED_WORD_CACHE_H_

#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

inline constexpr int32_t kMaxEditedWords = 256;

// Edit-code bits.
inline constexpr int32_t kEditChosenTranslation = 0x400;
inline constexpr int32_t kEditChosenPos = 0x200;
inline constexpr int kEditCategoryShift = 20;

// Head part-of-speech bytes of a record built from a word.
inline constexpr uint8_t kEditedRecordType = 90;
inline constexpr uint8_t kEditedRecordTypeWithSource = 86;
// Attribute word of a record whose headword carries the source text.
inline constexpr int32_t kEditedRecordSourceText = 2304;

// Frees every record copy; no entry is left.
void ClearEditedWords();
// The index of the entry with exactly this span, or -1.
int32_t FindEditedWord(int32_t position, int32_t length);
// Sets the code (and record) of the entry with this span, a new one when none
// has it; nothing when kMaxEditedWords are in use.  |record| (may be null) is
// copied; a copy that cannot be made or registered leaves the entry without
// a record, so that the look-up does not force a reading for it.
void AddEditedWord(int32_t position, int32_t length, int32_t code,
                   const DictRecord* record);
// The number of entries (for tests and the word operations).
int32_t EditedWordCount();
// The edit code of entry |index| (FindEditedWord); 0 for no such entry.
int32_t EditedWordCodeAt(int32_t index);

// The code of a chosen part of speech kept from an earlier edit.
int32_t KeptPosCode(int32_t wordClass);

// Adds the edits of every word of |view|, whose unit starts at |rangeStart|
// of the whole text: a chosen translation (edit flag 0x08) with a record built
// from the word, else a chosen part of speech (edit flag 0x04) with its code.
void CacheUnitEdits(const SentenceResult* view, int32_t rangeStart);

// Writes a one-reading record that reproduces word |word| of |view| into
// |out| (|roomBytes| bytes, 4-byte aligned): the word's English text as the
// headword (the source text appended when its form flags have 0x40000), its
// output text as the translation, its category, conjugation class, variant,
// class letters, feature bits and form flags, and a feature item for each of
// its filled case slots with the slot's particle text.  The record's size;
// status::kBadArgument for a word outside the view; status::kNoRoom when the
// record does not fit |roomBytes| or the record limits.
Status BuildEditedWordRecord(const SentenceResult* view, int32_t word, DictRecord* out,
                             uint32_t roomBytes);

// --- The look-up's questions, installed as its hooks at start-up
// (lexicon/lookup/lookup_hooks.h).  Spans are positions of the sentence of the
// unit under translation; with no unit under translation the cache answers
// nothing. ----------------------------------------------------------------

// ORs the code of the entry with the span's (start, length) into its mode.
void EditedWordCode(TokenSpan* span);
// When the entry of the span carries a record: appends one reading of it
// (source kind 7) covering the span, sets the span's first and longest
// lengths to its length, and gives 1.  0 when there is none;
// status::kNoRoom when the list is full.
Status LookUpEditedWord(TokenSpan* span, ReadingList* list);
// 1 when an entry starts at the span's start: the span's length and end
// become the entry's.  Else, with |cut|, -1 when an entry starts inside the
// span (start, end): the end moves to the nearest such start.  Else 0.
int32_t FitTokenToEditedWord(TokenSpan* span, int32_t cut);

#endif  // VELL_ENGINE_UNITS_EDITED_WORD_CACHE_H_
