// The chart parser's hook over candidate readings: a reader that builds
// readings for part of a token (the prefix reading of the letter tokens)
// hands them here, through the look-up hooks (lexicon/lookup/lookup_hooks.h)
// that the engine fills at start-up, before they stand.

#ifndef VELL_ENGINE_ANALYSIS_READING_CHECK_HOOK_H_
#define VELL_ENGINE_ANALYSIS_READING_CHECK_HOOK_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"

// Every reading is accepted: 0.
Status CheckReadings(const Reading* readings, int32_t count);

#endif  // VELL_ENGINE_ANALYSIS_READING_CHECK_HOOK_H_
