// NOT BUILT YET: the answers of the look-up's sources that do not exist yet.
// See lookup_sources_not_built_yet.h.

#include "lexicon/lookup/lookup_sources_not_built_yet.h"

// --- Nested units: no unit is under translation. ----------------------------
int32_t MatchNestedUnit(const char*, TokenSpan*) { return 0; }
int32_t NextNestedUnitStart(int32_t) { return -1; }
Status LookUpNestedUnit(const char*, TokenSpan*, ReadingList*) { return 0; }

// --- Special-expression recognizer: no expression starts anywhere. ---------
int32_t MatchSpecialExpr(const char*, int32_t, char* outText, int32_t* outClass,
                         uint16_t* outFlags, int32_t* outDateLength) {
  if (outText != nullptr) outText[0] = '\0';
  if (outClass != nullptr) *outClass = 0;
  if (outFlags != nullptr) *outFlags = 0;
  if (outDateLength != nullptr) *outDateLength = 0;
  return 0;
}
int32_t NextSpecialExprReading(char* outText, int32_t*, uint16_t*) {
  if (outText != nullptr) outText[0] = '\0';
  return 0;
}
int32_t SpecialExprMatchValue() { return 0; }
