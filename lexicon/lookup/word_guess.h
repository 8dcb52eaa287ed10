// Readings guessed for words that no dictionary holds: an unknown word is
// given entries by its shape (digits, capitals, length) and its ending
// ("-ing", "-ize", "-ly"...), an edited word the entry of a noun.  The
// Korean text of every guess is the word itself.
//
// The number module (number_units.h) must be open, and with it the grammar
// codes and the record buffer.

#ifndef VELL_LEXICON_LOOKUP_WORD_GUESS_H_
#define VELL_LEXICON_LOOKUP_WORD_GUESS_H_

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// A token with the edited-word flag (0x1000) gets the entry "!nouc";
// another gets nothing (0).  The number of readings or a negative status.
Status EditedWordEntry(const char* text, TokenSpan* span, ReadingList* list);

// The guesses for the unknown word span->length bytes at text + span->start:
// by the learned word class of the span's mode when its learned-category
// filter is on, else by the word's shape and ending.  The number of readings
// or a negative status.
Status UnknownWordEntries(const char* text, TokenSpan* span, ReadingList* list);

// Guesses for a part of a joined token: by the part's ending (the ending
// tables of a lower-case word, the noun/adjective/adverb guess when none
// matches), or as a noun ("=nouc").  Source kind 6.
Status GuessPartByEnding(const char* text, TokenSpan* span, ReadingList* list);
Status GuessPartAsNoun(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_WORD_GUESS_H_
