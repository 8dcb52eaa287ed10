// NOT BUILT YET: modules that the engine's spine calls but that do not exist
// yet.
//
// Each declaration names the function as its module will define it; the
// definitions in not_built_yet.cc answer what the module answers when it has
// nothing (no dictionary open, no reading, no parse, nothing listed), and the
// answer is written under each declaration.  When a module is built, delete
// its block here and its answers in not_built_yet.cc and include its own
// header instead; link_check catches a function defined in both only when
// both files are linked.

#ifndef VELL_ENGINE_NOT_BUILT_YET_H_
#define VELL_ENGINE_NOT_BUILT_YET_H_

#include <cstddef>
#include <cstdint>

#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

// --- Equivalent lists and dictionary reference. ----------------------------
// 0, or -1000 when the list cannot be allocated.  Answer: 0.
Status OpenEquivList();
void CloseEquivList();
// The do-not-learn mark of entry |n| of the equivalents list (0 none).
// Answer: 0.
int32_t EquivItemNoLearn(int32_t n);
// The ReferDict text of |word| into |output|; the bytes written.  Answer: 0,
// with |output| emptied when it has room.
int32_t ReferDictListing(const char* word, int32_t full, char* output, int32_t size);

// --- The part-of-speech query and change of one word (they stand on the
// equivalents list, the learning dictionary and the edited-word cache). -----
// Answer: 0 with *size 0 (nothing listed).
Status ListPosChoices(SentenceResult* view, int32_t item, char* out, int32_t* size,
                      int32_t* learnable);
// Answer: 0 for choice 0 (the reading as it stands), status::kBadArgument for
// any other.
Status ApplyPosChoice(SentenceResult* view, int32_t item, int32_t choice,
                      int32_t learn_mode, int32_t range_start);

// --- Template translation (a Korean frame whose slots take the translations
// of marked source spans; it stands on the word editing below). -------------
struct SegmentTable;
// Answer: status::kBadArgument (no slot can be filled).
Status TranslateWithTemplate(const char* text, const char* template_text,
                             SegmentTable* source_table, SegmentTable* target_table);

// --- Word information and word editing. ------------------------------------
// Answer: nothing done.
void InitSemanticKeys();
// Answer: 0 with *size 0 (nothing listed).
Status GetWordInfo(SentenceResult* view, int32_t item, char* out, int32_t* size,
                   int32_t* learn_flags);
// Answer: 0 for choice 0, status::kBadArgument for any other.
Status SetWordEquivalent(SentenceResult* view, int32_t item, int32_t choice, int32_t base,
                         int32_t learn_mode);
// Answers status::kNoEquivalent (the word is left as it is).
Status ApplyWordForm(SentenceResult* view, int32_t item, int32_t conjugation_class,
                     uint32_t features, int32_t variant, int32_t form_class,
                     const char* text, int32_t render_mode);

// --- Alignment with a corrected translation. -------------------------------
// Answer: 0, nothing learnt (the state stays as restored).
Status LearnFromCorrection(const char* source, const char* translation,
                           const void* segment_table, void* reserved);

#endif  // VELL_ENGINE_NOT_BUILT_YET_H_
