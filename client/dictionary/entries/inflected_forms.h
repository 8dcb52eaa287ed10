// The inflected forms that the registration of user words proposes: a noun's
// plural, a verb's four forms, an adjective's or adverb's comparison, made
// from an English base word.
//
// The spelling rules and the per-word codes are the lexicon's
// (lexicon/inflection/english_inflection.h), so a form proposed here is the
// form the engine makes from the same entry.  This layer only numbers the
// parts of speech the way the registration's callers do and keeps their
// result values.

#ifndef VELL_CLIENT_DICTIONARY_ENTRIES_INFLECTED_FORMS_H_
#define VELL_CLIENT_DICTIONARY_ENTRIES_INFLECTED_FORMS_H_

#include <cstddef>

// Parts of speech of MakeInflectedForm.
inline constexpr int kFormNoun = 0;
inline constexpr int kFormAdjective = 3;
inline constexpr int kFormAdverb = 6;
inline constexpr int kFormVerb = 9;
inline constexpr int kFormUnit = 31;  // a noun

// Makes one form of the word in |word| (|capacity| bytes with the NUL) in
// place.  |pattern| points at the code text (one code a form: "*" or "0" for
// the spelling rule, "1" to "9" the fixed codes, letters the markers) and
// |irregular| at the comma-separated forms that the "9" codes take; both are
// advanced past what the call used and may be null.
//
// |pos| 0 or 31 (noun plural): 1, or the markers 100 "s", 101 "p", 102 "c"
// and the end of the pattern; 3 (adjective), |form| 1 comparative or 2
// superlative: 4 or 5, markers 103-105; 6 (adverb): 7 or 8, markers 106-108;
// 9 (verb), |form| 1 past, 2 past participle, 3 third person singular, 4
// "-ing": 15, 18, 12 or 24, markers 109-124; 27 to 30: 127 to 130 with the
// word left as it is.  Errors: -10000 for another part of speech or a form
// the part of speech does not have; -10007 for an empty word, a code the form
// does not allow, or a "9" without an irregular form; -4000 when the form
// does not fit.
int MakeInflectedForm(char* word, size_t capacity, int pos, int form,
                      const char** pattern, const char** irregular);

#endif  // VELL_CLIENT_DICTIONARY_ENTRIES_INFLECTED_FORMS_H_
