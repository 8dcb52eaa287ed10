/*
 * Opens, closes and empties the result and word caches together, keeping each cache only while a
 * replaceable memory probe still finds the headroom free after that cache is created.
 */
#include "lexicon/lookup/lookup_caches.h"

#include <cstdlib>

#include "lexicon/lookup/result_cache.h"
#include "lexicon/lookup/word_cache.h"

namespace {

bool ProbeByAllocation(size_t bytes) {
  // Through a volatile pointer, so that the pair is not optimized away.
  void* volatile block = std::malloc(bytes);
  if (block == nullptr) return false;
  std::free(block);
  return true;
}

MemoryProbeFunc g_probe = &ProbeByAllocation;

}  // namespace

void SetLookUpCacheMemoryProbe(MemoryProbeFunc probe) {
  g_probe = probe != nullptr ? probe : &ProbeByAllocation;
}

Status OpenLookUpCaches() {
  // Closing first means a reopen builds both caches afresh.
  CloseLookUpCaches();
  // The probe runs only after a successful creation, and a failed probe drops just this cache, so
  // the word cache is still tried.
  if (CreateResultCache() && !g_probe(kLookUpCacheHeadroom)) DestroyResultCache();
  if (CreateWordCache() && !g_probe(kLookUpCacheHeadroom)) DestroyWordCache();
  return status::kOk;
}

void CloseLookUpCaches() {
  DestroyResultCache();
  DestroyWordCache();
}

Status ClearLookUpCaches() {
  ClearResultCache();
  ClearWordCache();
  return status::kOk;
}
