// Tokens joined by hyphens ("well-known", "-", "--") or slashes ("and/or"):
// read as the words they are made of, each found as a text of its own and
// placed back on the token's bytes.

#ifndef VELL_LEXICON_LOOKUP_JOINED_WORDS_H_
#define VELL_LEXICON_LOOKUP_JOINED_WORDS_H_

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"
#include "lexicon/lookup/token_span.h"

// Hyphen-joined tokens and tokens that begin with '-'.  A hyphen joins words
// when it stands alone: no '-' before or after it, and no closing bracket or
// white space after it.  The number of
// readings appended (0: not such a token, or nothing read) or a negative
// status; sets the span's firstLength and longestLength, and its length where
// the readings cut the token.
Status JoinedWordReadings(const char* text, TokenSpan* span, ReadingList* list);

// Slash-joined tokens: the part before the first '/' is read, and the span's
// length becomes that part's.  As JoinedWordReadings otherwise.
Status SlashWordReadings(const char* text, TokenSpan* span, ReadingList* list);

#endif  // VELL_LEXICON_LOOKUP_JOINED_WORDS_H_
