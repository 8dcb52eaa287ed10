/*
 * Reports nothing found: both span lengths zero, no readings appended, status 0.
 */
#include "lexicon/token_lookup_not_built_yet.h"

Status LookUpToken(const char*, TokenSpan* span, ReadingList*) {
  span->firstLength = 0;
  span->longestLength = 0;
  return 0;
}
