// Modules that the engine's spine calls but that are not built yet.
//
// Each declaration names the function as its module will define it; the
// definitions in not_built_yet.cc answer what the module answers when it has
// nothing (no dictionary open, no reading, no parse, nothing listed).  When a
// module lands, its definitions clash with these at link time: delete the
// module's block here and include its own header instead.

#ifndef VELL_ENGINE_NOT_BUILT_YET_H_
#define VELL_ENGINE_NOT_BUILT_YET_H_

#include <cstddef>
#include <cstdint>

#include "engine/sentence_result.h"
#include "engine/status.h"
#include "lexicon/lookup_caches.h"
#include "lexicon/paged_dict.h"
#include "lexicon/reading_list.h"

// --- Equivalent lists and dictionary reference. ----------------------------
// 0, or -1000 when the list cannot be allocated.
Status OpenEquivList();
void CloseEquivList();
// The do-not-learn mark of entry |n| of the equivalents list (0 none).
int32_t EquivItemNoLearn(int32_t n);
// The ReferDict text of |word| into |output|; the bytes written.
int32_t ReferDictListing(const char* word, int32_t full, char* output, int32_t size);

// --- The part-of-speech query and change of one word (they stand on the
// equivalents list, the learning dictionary and the edited-word cache). -----
Status ListPosChoices(SentenceResult* view, int32_t item, char* out, int32_t* size,
                      int32_t* learnable);
Status ApplyPosChoice(SentenceResult* view, int32_t item, int32_t choice,
                      int32_t learn_mode, int32_t range_start);

// --- Template translation (a Korean frame whose slots take the translations
// of marked source spans; it stands on the word editing below). -------------
struct SegmentTable;
Status TranslateWithTemplate(const char* text, const char* template_text,
                             SegmentTable* source_table, SegmentTable* target_table);

// --- Word information and word editing. ------------------------------------
void InitSemanticKeys();
Status GetWordInfo(SentenceResult* view, int32_t item, char* out, int32_t* size,
                   int32_t* learn_flags);
Status SetWordEquivalent(SentenceResult* view, int32_t item, int32_t choice, int32_t base,
                         int32_t learn_mode);
Status SetWordText(SentenceResult* view, int32_t item, const char* text);
Status ApplyWordForm(SentenceResult* view, int32_t item, int32_t conjugation_class,
                     uint32_t features, int32_t variant, int32_t form_class,
                     const char* text, int32_t render_mode);
Status SetAffixTexts(SentenceResult* view, int32_t item, const char* leading,
                     const char* trailing);

// --- Korean word forms and generation. -------------------------------------
struct KoreanInflection {
  int32_t ending_type;
  int32_t verb_form;
  int32_t mark;
  int32_t option_word;
  int32_t modal_number;
  char* text;
  int32_t data_byte;
};
int32_t InflectKoreanWord(KoreanInflection* inflection);
int32_t SetGenerationOptions(int32_t option_word);

// --- Chart parser, parse builder, transfer, generation. --------------------
Status ParseChart(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                  const char* text, int32_t rule_switch);
Status InitParseBuilder(const char* feature_path);
void TermParseBuilder();
Status BuildParseStructure(int32_t wanted, ReadingList* readings, int32_t reading_count,
                           uint8_t* buffer, int32_t size);
Status InitTransfer();
void TermTransfer();
Status TransferParseTree(SentenceResult* view, const uint8_t* parse, int32_t option_word);
Status GenerateSentence(SentenceResult* view, int32_t option_word);

// --- Substitution table. ---------------------------------------------------
Status LoadSubstitutionTable(const char* path);
void FreeSubstitutionTable();

// --- Alignment with a corrected translation. -------------------------------
Status LearnFromCorrection(const char* source, const char* translation,
                           const void* segment_table, void* reserved);

#endif  // VELL_ENGINE_NOT_BUILT_YET_H_
