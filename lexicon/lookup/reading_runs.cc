/*
 * Rewrites runs of adjacent Readings in place: setting start, length or flags, widening, or
 * shifting each PosCode's subclass. FilterRun walks a run inside a ReadingList, deleting or
 * weakening each reading by the caller's test and giving the count kept.
 */
#include "lexicon/lookup/reading_runs.h"

PosCode ShiftPosSubclass(PosCode code, int n) {
  int index = (code & kPosSubclassMask) + n;
  int shifted = FindPosSubclass(PosSubclassLetter(index));
  // When FindPosSubclass finds nothing for the shifted index, the code comes back unchanged.
  if (shifted < 0) return code;
  return static_cast<PosCode>((code & ~kPosSubclassMask) | (shifted & kPosSubclassMask));
}

void SetRunLength(Reading* run, int32_t count, int32_t length) {
  for (int32_t i = 0; i < count; ++i) run[i].length = static_cast<int16_t>(length);
}

void SetRunStart(Reading* run, int32_t count, int32_t start) {
  for (int32_t i = 0; i < count; ++i) run[i].start = static_cast<int16_t>(start);
}

void PlaceRun(Reading* run, int32_t count, int32_t start, int32_t length,
              uint16_t flags) {
  for (int32_t i = 0; i < count; ++i) {
    run[i].start = static_cast<int16_t>(start);
    run[i].length = static_cast<int16_t>(length);
    run[i].flags = flags;
  }
}

void PlaceRunShifted(Reading* run, int32_t count, int32_t start, int32_t length,
                     uint16_t flags, int k) {
  PlaceRun(run, count, start, length, flags);
  ShiftRunSubclass(run, count, k);
}

// Each reading keeps its own length plus |extra|: lengths 4 and 6 with extra 3 become 7 and 9.
void MoveRunStart(Reading* run, int32_t count, int32_t start, int32_t extra) {
  for (int32_t i = 0; i < count; ++i) {
    run[i].start = static_cast<int16_t>(start);
    run[i].length = static_cast<int16_t>(run[i].length + extra);
  }
}

void OrRunFlags(Reading* run, int32_t count, uint16_t bits) {
  for (int32_t i = 0; i < count; ++i) run[i].flags |= bits;
}

void ShiftRunSubclass(Reading* run, int32_t count, int k) {
  for (int32_t i = 0; i < count; ++i)
    run[i].posCode =
        static_cast<int16_t>(ShiftPosSubclass(static_cast<PosCode>(run[i].posCode), k));
}

Status FilterRun(ReadingList* list, int32_t first, int32_t count, ReadingTest test,
                 void* context, int k) {
  int32_t left = count;
  // A drop shrinks |left| and leaves |i| as it is, because BufDelete moves the next reading down
  // into slot i.
  for (int32_t i = first; i < first + left;) {
    Reading* r = RunAt(list, i);
    int verdict = test(*r, context);
    if (verdict == kFilterDrop) {
      Status deleted = BufDelete(list, r, sizeof(Reading));
      // Readings deleted before a failed delete stay deleted.
      if (deleted < 0) return deleted;
      --left;
      continue;
    }
    if (verdict == kFilterWeaken) ShiftRunSubclass(r, 1, k);
    ++i;
  }
  return left;
}
