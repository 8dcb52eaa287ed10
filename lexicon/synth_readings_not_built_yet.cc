/*
 * Answers every look-up call meant for the unbuilt reading modules with status 0 and nothing added
 * to the list, and ShiftPosSubclass returns its code unchanged.
 */
#include "lexicon/synth_readings_not_built_yet.h"

Status OpenNumberModule(const char*) { return 0; }
void CloseNumberModule() {}
Status SpecialExprEntries(ReadingList*, int32_t, int32_t, uint16_t, int32_t,
                          const SpecialExprReading&) {
  return 0;
}
Status FallbackReadings(const char*, TokenSpan*, ReadingList*) { return 0; }
Status EditedWordEntry(const char*, TokenSpan*, ReadingList*) { return 0; }
Status JoinedWordReadings(const char*, TokenSpan*, ReadingList*) { return 0; }
Status SlashWordReadings(const char*, TokenSpan*, ReadingList*) { return 0; }
Status PossessiveSReadings(TokenSpan*, ReadingList*) { return 0; }
PosCode ShiftPosSubclass(PosCode code, int) { return code; }
