// The built-in English spelling rules: the suffix rule (inflection_suffix.h)
// that makes a form of a word whose entry gives no explicit code for it.
//
// The rules look at the last letter, made lower case, and the two letters
// before it as they are stored; a vowel is one of a, e, i, o, u.  They are
// rules of thumb: words they get wrong (human, roof, photo, develop, ...) carry
// explicit codes or irregular forms in the dictionary.

#ifndef VELL_LEXICON_INFLECTION_ENGLISH_SPELLING_RULES_H_
#define VELL_LEXICON_INFLECTION_ENGLISH_SPELLING_RULES_H_

#include "lexicon/inflection/inflection_suffix.h"

// The rule for |form| of |word|; null for an empty word.  The past participle
// follows the past rule.
const char* SpellingRule(EnglishForm form, const char* word);

#endif  // VELL_LEXICON_INFLECTION_ENGLISH_SPELLING_RULES_H_
