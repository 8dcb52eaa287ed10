// English inflection of dictionary headwords: noun plurals, verb forms and
// comparison, made in place in a word buffer from the entry's inflection codes.
//
// The code string holds one code character per form in form order (one for a
// noun, two for an adjective or adverb, four for a verb); blanks between codes
// are skipped.  Each call reads the code of one form and advances the caller's
// code pointer.  "0" (and "*") ask for the spelling rules, "1" to "8" for a
// fixed suffix, "9" for the next form of the irregular list, and letters are
// marks that make no form but tell the caller what the word is (result 100 or
// more, word unchanged; the caller takes result - 100 as the word's
// part-of-speech number).
//
// The irregular list holds the forms that the "9" codes take, separated by
// ","; a backslash makes the next character literal; blanks around a form are
// not part of it.

#ifndef VELL_LEXICON_INFLECTION_ENGLISH_INFLECTION_H_
#define VELL_LEXICON_INFLECTION_ENGLISH_INFLECTION_H_

#include <cstddef>

#include "lexicon/base/status.h"

// Inflection types: the entry's part-of-speech number.
inline constexpr int kInflectNoun = 0;
inline constexpr int kInflectAdjective = 3;
inline constexpr int kInflectAdverb = 6;
inline constexpr int kInflectVerb = 9;
inline constexpr int kInflectIntransitiveVerb = 10;
inline constexpr int kInflectTransitiveVerb = 11;
inline constexpr int kInflectConjunction = 27;
inline constexpr int kInflectPreposition = 28;
inline constexpr int kInflectRelative = 29;
inline constexpr int kInflectAuxiliary = 30;
inline constexpr int kInflectUnit = 31;  // a noun whose results are coded apart

// Form numbers of verbs and of comparison.
inline constexpr int kVerbPast = 1;
inline constexpr int kVerbPastParticiple = 2;
inline constexpr int kVerbThirdPerson = 3;
inline constexpr int kVerbPresentParticiple = 4;
inline constexpr int kComparative = 1;
inline constexpr int kSuperlative = 2;

// Results of 100 or more are marks: no form was made.
inline constexpr int kInflectMarkBase = 100;

// Makes form |form| of the word of |type| in |word| (|capacity| bytes with the
// NUL).  Results:
//   type 0 (noun): 1 a plural; marks "s" 100, "p" 101, "c" and the end of the
//     codes 102;
//   type 31: the noun results + 31 (32; 131, 132, 133);
//   type 3 (adjective), forms 1-2: 4 comparative, 5 superlative; marks "c" 104,
//     "s" 105, the end of the codes 103;
//   type 6 (adverb): the adjective results + 3;
//   types 9-11 (verb), forms 1-4: 15 past, 18 past participle, 12 third person,
//     24 present participle; marks "i" 109, "s" 112, "c" 115, "p" 118, "d" 121,
//     "g" 124;
//   types 27-30: 127-130, no form and no code read.
// After a form the code pointer is moved over blanks (type 30 leaves it as it
// is).  Either pointer may be null or point to null: no codes, no irregular
// forms.  Errors: status::kEntryBadPos for an unknown type or form number;
// status::kEntryBadIrregular for an empty word, a code the form does not
// allow, or a word too short for its code; status::kEntryIrregularCount when a
// "9" finds no irregular form; status::kTextTooLong when the form does not fit.
Status InflectWord(char* word, size_t capacity, int type, int form, const char** codes,
                   const char** irregular);

// The noun plural: 1, a mark (100-102) or an error as for InflectWord.
Status MakePluralForm(char* word, size_t capacity, const char** codes,
                      const char** irregular);
// Verb form |form| (1-4): 15, 18, 12 or 24, a mark or an error.
Status MakeVerbForm(char* word, size_t capacity, int form, const char** codes,
                    const char** irregular);
// Comparative (1) or superlative (2): 4 or 5, a mark (103-105) or an error.
Status MakeComparativeForm(char* word, size_t capacity, int form, const char** codes,
                           const char** irregular);

// Checks an entry's inflection code string and irregular list against its
// part-of-speech name (the names of dictionary entry text): 0;
// status::kEntryBadPos for an unknown name; with codes present,
// status::kEntryBadIrregular for irregular forms without any "9" code or for a
// code string of two or more codes whose count is not 2 for an adjective or
// adverb or 4 for a verb, and status::kEntryIrregularCount when the number of
// "9" codes differs from the number of irregular forms or a form is empty.
Status CheckInflectionCodes(const char* pos_name, const char* codes,
                            const char* irregular);

#endif  // VELL_LEXICON_INFLECTION_ENGLISH_INFLECTION_H_
