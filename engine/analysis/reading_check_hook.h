// The chart parser's check of the readings that the look-up builds for part
// of a token: a word read after a prefix ("rewrite" read as "write") is a
// content word, so its readings of closed word classes (articles, pronouns,
// prepositions, conjunctions, auxiliaries, marks) and of categories the
// grammar cannot parse are put behind every other reading of the token.
// Reached through the look-up hooks (lexicon/lookup/lookup_hooks.h) that the
// engine fills at start-up.

#ifndef VELL_ENGINE_ANALYSIS_READING_CHECK_HOOK_H_
#define VELL_ENGINE_ANALYSIS_READING_CHECK_HOOK_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"

// Gives the readings that cannot stand for a prefixed word the weakest
// subclass of the grammar (a last resort, which the chart seeds only when
// nothing else is read at the token); the others are left as they are.  0;
// status::kBadArgument for a null list with a count.
Status CheckReadings(Reading* readings, int32_t count);

#endif  // VELL_ENGINE_ANALYSIS_READING_CHECK_HOOK_H_
