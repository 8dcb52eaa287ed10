// Tokens of letters that no dictionary holds as they stand: read through a
// spelling variant ("colour" as "color", "realise" as "realize", "goin'" as
// "going"), as two words run together ("anyone" as "any one"), or as a prefix
// and a word whose Korean says what the prefix adds ("rewrite" as 다시 쓰다,
// "unreadable" as 읽을 수 없는; prefixed_words.h).

#ifndef VELL_LEXICON_LOOKUP_LETTER_TOKENS_H_
#define VELL_LEXICON_LOOKUP_LETTER_TOKENS_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

struct SpellingVariantRow {
  const char* from;
  const char* to;
  int atEnd;  // 1: only at the word's end; 0: anywhere after its first byte
};
inline constexpr int kSpellingVariantCount = 61;
extern const SpellingVariantRow SpellingVariantTable[kSpellingVariantCount];

// The variant of the |length| bytes of |token| that the first applicable row
// makes: the word-end rows in table order (the token at least 2 bytes longer
// than the row's text), else the anywhere rows in table order, each tried at
// every position from the second byte on, left to right.  Writes the variant
// into |out| (|outSize| bytes) and gives its length; 0 when no row applies or
// the variant does not fit.
int32_t SpellingVariant(const char* token, size_t length, char* out, size_t outSize);

// The readings of a letter-only token (a final "'" allowed): its spelling
// variant's, else (without a final "'") those of SplitWordReadings; all
// placed on the whole token.  The number of readings appended (0 when the
// token is not of this kind or nothing was found) or a negative status.
Status LetterTokenReadings(const char* text, TokenSpan* span, ReadingList* list);

// Tokens of 3 to 2049 bytes: the first split into two words (a blank after
// the second byte, the third...) that is a phrase of the dictionary; else
// the readings of a prefix and a word (PrefixAndStemReadings,
// prefixed_words.h), which carry what the prefix adds or say nothing: a
// prefixed word is never given its stem's readings as they stand.  Special
// expressions are not recognized during the look-ups.
Status SplitWordReadings(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_LETTER_TOKENS_H_
