// English contractions ("don't", "I'll", "they'd") and the possessive "'s":
// tokens read as the two words they stand for, each word's readings placed
// on its own bytes of the token.

#ifndef VELL_LEXICON_LOOKUP_CONTRACTIONS_H_
#define VELL_LEXICON_LOOKUP_CONTRACTIONS_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

struct ContractionRow {
  const char* contraction;
  const char* first;
  const char* second;
  const char* alternative;  // a second reading of the second word, or null
  int flag;                 // 1: only the auxiliary readings of the first word
};

// Sorted by the contraction, compared case-insensitively (CompareContraction).
inline constexpr int kContractionCount = 83;
extern const ContractionRow ContractionTable[kContractionCount];

// The table's order: |text| (|length| bytes) against a contraction, letters
// compared in lower case, bytes unsigned; < 0, 0 or > 0.
int CompareContraction(const char* text, size_t length, const char* contraction);

// The row whose contraction is the |length| bytes of |text| in any case;
// null when there is none.
const ContractionRow* FindContraction(const char* text, size_t length);

// Reads the token (span->length bytes at text + span->start) when it is a
// contraction of the table: the first word's readings on the bytes before the
// split (the apostrophe, one byte earlier in "n't"), the second word's and
// its alternative's on the rest.  The number of readings appended (0 when the
// token is no contraction) or a negative status.
Status ContractionReadings(const char* text, TokenSpan* span, ReadingList* list);

// The "'s" at span->start (2 bytes of |text|, or 3 when span->length says
// so: the typographic apostrophe) read as the second word of a table
// contraction that it makes with the letters right before it ("let's": us),
// where the first word was read as a token of its own.  The number of
// readings appended (0 when the word and "'s" make no contraction) or a
// negative status.
Status ContractedSReadings(const char* text, TokenSpan* span, ReadingList* list);

// The possessive "'s" at span->start read as "is" (subclass raised by 3) and
// as "has" (raised by 4), both covering its 2 bytes (3 when span->length
// says so: the typographic apostrophe).  status::kBadArgument when the
// span's room is shorter.
Status PossessiveSReadings(TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_CONTRACTIONS_H_
