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

// --- Word information and word editing: nothing listed. --------------------
void InitSemanticKeys() {}
Status GetWordInfo(SentenceResult*, int32_t, char*, int32_t* size, int32_t*) {
  if (size != nullptr) *size = 0;
  return 0;
}
Status SetWordEquivalent(SentenceResult*, int32_t, int32_t choice, int32_t, int32_t) {
  return choice == 0 ? 0 : status::kBadArgument;
}
Status SetWordText(SentenceResult*, int32_t, const char*) {
  return status::kNoEquivalent;
}
Status ApplyWordForm(SentenceResult*, int32_t, int32_t, uint32_t, int32_t, int32_t,
                     const char*, int32_t) {
  return status::kNoEquivalent;
}
Status SetAffixTexts(SentenceResult*, int32_t, const char*, const char*) {
  return status::kNoEquivalent;
}

// --- Generation. -----------------------------------------------------------
int32_t SetGenerationOptions(int32_t option_word) { return option_word; }

// --- Chart parser, parse builder, transfer, generation: no parse. ----------
// An empty chart, from which no parse structure is built.
Status ParseChart(int16_t, ReadingList*, int32_t, const char*, int32_t) { return 0; }
bool ChartUsedFragments() { return true; }
Status InitParseBuilder(const char*) { return 0; }
void TermParseBuilder() {}
Status BuildParseStructure(int32_t, ReadingList*, int32_t, uint8_t*, int32_t) {
  return 0;
}
Status InitTransfer() { return 0; }
void TermTransfer() {}
Status TransferParseTree(SentenceResult*, const uint8_t*, int32_t) {
  return status::kNoProgress;
}
Status GenerateSentence(SentenceResult*, int32_t) { return status::kNoProgress; }

// --- Alignment with a corrected translation: the state stays as restored. --
Status LearnFromCorrection(const char*, const char*, const void*, void*) { return 0; }
