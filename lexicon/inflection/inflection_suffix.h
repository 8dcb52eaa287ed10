// Suffix rules: how an English form is spelled from its base word.
//
// A suffix rule is applied character by character to the word: "-" deletes the
// last character, "+" doubles it, any other byte is appended.  So "+ed" makes
// stop into stopped, "-ies" baby into babies and "--en" man into men.  A
// two-byte character counts as one character.
//
// The table of suffix codes gives the rule of each numbered inflection code per
// form; the word analysis shows with it how a system-dictionary form was made.

#ifndef VELL_LEXICON_INFLECTION_INFLECTION_SUFFIX_H_
#define VELL_LEXICON_INFLECTION_INFLECTION_SUFFIX_H_

#include <cstddef>

#include "lexicon/base/status.h"

enum EnglishForm : int {
  kFormPast,
  kFormPastParticiple,
  kFormThirdPerson,
  kFormPresentParticiple,
  kFormPlural,
  kFormComparative,
  kFormSuperlative,
  kEnglishFormCount
};

// Applies |rule| to the word in |word| (|capacity| bytes with the NUL).
// status::kEntryBadIrregular when "-" or "+" finds the word empty;
// status::kTextTooLong when the result does not fit.  On an error the word is
// unchanged.
Status ApplySuffixRule(char* word, size_t capacity, const char* rule);

// Inflection codes 1 to 13 of the suffix-code table (8 is the form equal to the
// base word, 9 an irregular form).
inline constexpr int kSuffixCodeCount = 13;
// The rule of |code| for |form|; null where the table has none (and for codes
// outside 1-13).
const char* InflectionSuffixCode(EnglishForm form, int code);

#endif  // VELL_LEXICON_INFLECTION_INFLECTION_SUFFIX_H_
