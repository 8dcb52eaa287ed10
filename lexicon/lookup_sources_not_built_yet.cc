/*
 * Answers every look-up call to the learning dictionary, the user dictionaries, the nested units
 * and the special-expression recognizer with an empty result. Lengths, counts and relations come
 * back 0, no reading is appended to any list, and the next nested-unit start is -1. The
 * special-expression calls still clear the outputs they are given, so a caller that reads them
 * after a 0 finds an empty text and a zero class, zero flags and a zero date length.
 */
#include "lexicon/lookup_sources_not_built_yet.h"

// --- Learning dictionary: none is open. -------------------------------------
int32_t LearnDictMatchFirst(const char*, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t LearnDictMatchFirstAlt(const char*, int32_t, int32_t, int32_t,
                               const ResultCacheEntry*) {
  return 0;
}
int32_t LearnDictMatchNext(const char*, int32_t, int32_t) { return 0; }
Status LearnDictAddReadings(ReadingList*, int32_t, int32_t, uint16_t, int32_t, int32_t*) {
  return 0;
}
int32_t LearnedSpanFilter(const Reading&, int32_t, int32_t) { return 0; }

// --- User dictionaries: none is listed. -------------------------------------
int32_t UserDictsMatchFirst(const char*, int32_t, int32_t, int32_t) { return 0; }
int32_t UserDictsMatchFirstAlt(const char*, int32_t, int32_t, int32_t,
                               const ResultCacheEntry*) {
  return 0;
}
int32_t UserDictsMatchNext(const char*, int32_t, int32_t) { return 0; }
Status UserDictsAddReadings(ReadingList*, int32_t, int32_t, uint16_t, int32_t) {
  return 0;
}
int32_t UserDictSpanRelation(int32_t, int32_t, int32_t) { return 0; }
void ResetUserDictSpans() {}

// --- Nested units: no unit is under translation. ----------------------------
int32_t MatchNestedUnit(const char*, TokenSpan*) { return 0; }
// -1 rather than 0, because 0 is a valid offset: -1 is the value that says no nested unit starts
// at or after |offset|.
int32_t NextNestedUnitStart(int32_t) { return -1; }
Status LookUpNestedUnit(const char*, TokenSpan*, ReadingList*) { return 0; }

// --- Special-expression recognizer: no expression starts anywhere. ---------
int32_t MatchSpecialExpr(const char*, int32_t, char* outText, int32_t* outClass,
                         uint16_t* outFlags, int32_t* outDateLength) {
  // Each output is written only when it is passed, so callers may pass null for the ones they
  // ignore; outText becomes an empty terminated string.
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
