// NOT BUILT YET: what the modules that do not exist yet answer: nothing open,
// nothing read, nothing listed.  See not_built_yet.h.

#include "engine/not_built_yet.h"

#include <cstring>

#include "engine/units/candidate_store.h"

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

// --- Transfer, generation: no tree, no sentence. ---------------------------
Status InitTransfer() { return 0; }
void TermTransfer() {}
// The tree is taken whole: the bytes it covers (a serialized parse: a 12-byte
// header with its three counts, then 16-byte nodes, 20-byte words and 4-byte
// slots).
Status TransferParseTree(SentenceResult*, const uint8_t* parse, int32_t) {
  if (parse == nullptr) return status::kNoProgress;
  uint16_t counts[3];
  std::memcpy(counts, parse, sizeof counts);
  return 12 + 16 * counts[0] + 20 * counts[1] + 4 * counts[2];
}
// A parsed sentence comes back as its source text, as one unparsed would.
Status GenerateSentence(SentenceResult* view, int32_t) {
  return MakeFallbackResult(view, view->text) < 0 ? status::kNoProgress : 0;
}

// --- Alignment with a corrected translation: the state stays as restored. --
Status LearnFromCorrection(const char*, const char*, const void*, void*) { return 0; }
