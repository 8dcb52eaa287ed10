// The token look-up: every word that starts at one position of a sentence,
// from five sources in a fixed order (the multi-word table, the learning
// dictionary, the user dictionaries, the system dictionary, special
// expressions), shortest match first; and, when nothing at all is found and
// the span allows it, synthesized readings.  Also the start and end of the
// look-up modules and the default case mode.
//
// Each source keeps a cursor (the length of its current match) for one
// LookUpToken call, so that every source is asked for each length at most
// once.  Per sentence the look-up remembers the longest match of the learning
// dictionary, of the system dictionary and of special expressions
// (ResetLookUpState clears them).  Not re-entrant: one look-up at a time.

#ifndef VELL_LEXICON_LOOKUP_TOKEN_LOOKUP_H_
#define VELL_LEXICON_LOOKUP_TOKEN_LOOKUP_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// Appends the readings of every word at span->start of |text| that is at
// least span->length bytes long and ends by span->end, shortest first; sets
// the span's firstLength and longestLength.  Sets KeyCaseMode for the token
// (left so afterwards).  The number of readings appended, or a negative
// status of a source (readings appended before it stay in the list);
// status::kBadArgument for a negative start or length or a null argument.
Status LookUpToken(const char* text, TokenSpan* span, ReadingList* list);

// The token step of the look-up pass: an edited word, a nested unit, a
// hyphen- or slash-joined word, and then LookUpToken.
Status LookUpWordAt(const char* text, TokenSpan* span, ReadingList* list);

// Opens the look-up modules: empties the multi-word table, clears the user
// dictionary list, opens the system key index of the two base names (the
// second may be empty) and the number units of |featurePath|, and finds the
// category of "numc".  0 or the first negative status.
Status OpenLookUpModules(const char* mainDictBase, const char* secondDictBase,
                         const char* featurePath);
// Closes them, with the learning and user dictionaries and the edited words.
void CloseLookUpModules();

// The case mode that a token with mode bit 0x04 takes when it is larger.
void SetDefaultCaseMode(int32_t mode);

// Forgets the sentence's longest matches (start of a look-up pass).
void ResetLookUpState();

// The sentence's longest match of a source so far: (start, end), end 0 when
// none, -1 when the learning dictionary's was voided.
struct LookUpMatchSpan {
  int32_t start;
  int32_t end;
};
LookUpMatchSpan LongestLearnMatch();
LookUpMatchSpan LongestSysDictMatch();
LookUpMatchSpan LongestSpecialExprMatch();

// The category bits (PosCode & 0xFF0) of "numc"; found when the modules open.
extern int32_t NumcCategory;

#endif  // VELL_LEXICON_LOOKUP_TOKEN_LOOKUP_H_
