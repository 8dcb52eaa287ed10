// NOT BUILT YET: what the modules that do not exist yet answer: nothing open,
// nothing read, nothing listed.  See not_built_yet.h.

#include "engine/not_built_yet.h"

// --- Equivalent lists and dictionary reference. ----------------------------
Status OpenEquivList() { return 0; }
void CloseEquivList() {}
int32_t EquivItemNoLearn(int32_t) { return 0; }
int32_t ReferDictListing(const char*, int32_t, char* output, int32_t size) {
  if (size > 0) output[0] = '\0';
  return 0;
}

// --- Part-of-speech query and change: nothing listed, no entry to choose. --
Status ListPosChoices(SentenceResult*, int32_t, char*, int32_t* size, int32_t*) {
  if (size != nullptr) *size = 0;
  return 0;
}
Status ApplyPosChoice(SentenceResult*, int32_t, int32_t choice, int32_t, int32_t) {
  return choice == 0 ? 0 : status::kBadArgument;
}

// --- Template translation: the template's slots cannot be filled yet. -----
Status TranslateWithTemplate(const char*, const char*, SegmentTable*, SegmentTable*) {
  return status::kBadArgument;
}

// --- Word information and word editing: nothing listed. --------------------
void InitSemanticKeys() {}
Status GetWordInfo(SentenceResult*, int32_t, char*, int32_t* size, int32_t*) {
  if (size != nullptr) *size = 0;
  return 0;
}
Status SetWordEquivalent(SentenceResult*, int32_t, int32_t choice, int32_t, int32_t) {
  return choice == 0 ? 0 : status::kBadArgument;
}
Status ApplyWordForm(SentenceResult*, int32_t, int32_t, uint32_t, int32_t, int32_t,
                     const char*, int32_t) {
  return status::kNoEquivalent;
}

// --- Alignment with a corrected translation: the state stays as restored. --
Status LearnFromCorrection(const char*, const char*, const void*, void*) { return 0; }
