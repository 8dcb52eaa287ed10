#include "lexicon/lookup/lookup_hooks.h"

#include <atomic>

namespace {

void NoEditedWords() {}
void NoEditCode(TokenSpan*) {}
Status NoEditedReading(TokenSpan*, ReadingList*) { return 0; }
int32_t NoEditedWordToFit(TokenSpan*, int32_t) { return 0; }
int32_t NoSpecialExprReading(int32_t, SpecialExprReading*) { return 0; }
Status AcceptReadings(Reading*, int32_t) { return status::kOk; }

const LookUpHooks kDefaultHooks = {&NoEditedWords,        &NoEditCode,
                                   &NoEditedReading,      &NoEditedWordToFit,
                                   &NoSpecialExprReading, &AcceptReadings};

std::atomic<const LookUpHooks*> g_hooks{&kDefaultHooks};

}  // namespace

void InstallLookUpHooks(const LookUpHooks* hooks) {
  g_hooks.store(hooks != nullptr ? hooks : &kDefaultHooks, std::memory_order_release);
}

const LookUpHooks& CurrentLookUpHooks() {
  return *g_hooks.load(std::memory_order_acquire);
}
