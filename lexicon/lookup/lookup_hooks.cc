/*
 * Holds the hook table that look-ups call through, starting with defaults that answer as if no
 * text were under translation, and lets a host swap the whole table with one atomic store.
 */
#include "lexicon/lookup/lookup_hooks.h"

#include <atomic>

namespace {

void NoEditedWords() {}
void NoEditCode(TokenSpan*) {}
Status NoEditedReading(TokenSpan*, ReadingList*) { return 0; }
int32_t NoEditedWordToFit(TokenSpan*, int32_t) { return 0; }
int32_t NoSpecialExpr(const char*, int32_t, char* outText, int32_t* outClass,
                      uint16_t* outFlags, int32_t* outDateLength) {
  // Every out-parameter may be null; the text is left empty so that callers read no stale bytes.
  if (outText != nullptr) outText[0] = '\0';
  if (outClass != nullptr) *outClass = 0;
  if (outFlags != nullptr) *outFlags = 0;
  if (outDateLength != nullptr) *outDateLength = 0;
  return 0;
}
int32_t NoSecondReading(char* outText, int32_t*, uint16_t*) {
  if (outText != nullptr) outText[0] = '\0';
  return 0;
}
int32_t NoMatchValue() { return 0; }
Status AcceptReadings(Reading*, int32_t) { return status::kOk; }
int32_t NoNestedUnit(const char*, TokenSpan*) { return 0; }
// -1 is never past the span's start, so the token's end is left where it is.
int32_t NoNestedUnitStart(int32_t) { return -1; }
Status NoNestedUnitReadings(const char*, TokenSpan*, ReadingList*) { return 0; }

// The order must match the members of LookUpHooks, since the table is filled by position.
const LookUpHooks kDefaultHooks = {
    &NoEditedWords, &NoEditCode,        &NoEditedReading,     &NoEditedWordToFit,
    &NoSpecialExpr, &NoSecondReading,   &NoMatchValue,        &AcceptReadings,
    &NoNestedUnit,  &NoNestedUnitStart, &NoNestedUnitReadings};

// The release store and acquire load make an installed table's contents visible to any thread that
// later reads the pointer.
std::atomic<const LookUpHooks*> g_hooks{&kDefaultHooks};

}  // namespace

void InstallLookUpHooks(const LookUpHooks* hooks) {
  g_hooks.store(hooks != nullptr ? hooks : &kDefaultHooks, std::memory_order_release);
}

const LookUpHooks& CurrentLookUpHooks() {
  return *g_hooks.load(std::memory_order_acquire);
}
