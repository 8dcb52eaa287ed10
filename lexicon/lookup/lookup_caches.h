// The caches that carry look-up work from sentence to sentence: the result
// cache (result_cache.h) and the word cache (word_cache.h).
//
// Both are optional.  Each is dropped again right after it is created when
// the process could not spare another 500000 bytes, so that the caches never
// starve the rest of the engine; look-ups then run uncached and give the same
// readings.

#ifndef VELL_LEXICON_LOOKUP_LOOKUP_CACHES_H_
#define VELL_LEXICON_LOOKUP_LOOKUP_CACHES_H_

#include <cstddef>

#include "lexicon/base/status.h"

// The memory that must stay free beside each cache.
inline constexpr size_t kLookUpCacheHeadroom = 500000;

// Whether |bytes| can still be allocated.  The default allocates and frees
// them at once; a host (or a test) may put in its own.
using MemoryProbeFunc = bool (*)(size_t bytes);
// Null restores the default.
void SetLookUpCacheMemoryProbe(MemoryProbeFunc probe);

// Creates the result cache, then the word cache, each dropped again when the
// probe fails.  Caches that exist are made afresh.  Always 0: a cache that
// cannot be had is simply off.
Status OpenLookUpCaches();
void CloseLookUpCaches();
// Empties both (and sets the word cache's sentence number to 0).  0.
Status ClearLookUpCaches();

#endif  // VELL_LEXICON_LOOKUP_LOOKUP_CACHES_H_
