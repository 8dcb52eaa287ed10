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
// The three answer status::kNoEquivalent (the word is left as it is).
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
// Answer: the inflection's mark, the text left as it is.
int32_t InflectKoreanWord(KoreanInflection* inflection);
// Answer: |option_word| itself.
int32_t SetGenerationOptions(int32_t option_word);

// --- Chart parser, parse builder, transfer, generation. --------------------
// Answer: 0, an empty chart.
Status ParseChart(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                  const char* text, int32_t rule_switch);
// Answer: 0; nothing to end.
Status InitParseBuilder(const char* feature_path);
void TermParseBuilder();
// Answer: 0, no parse structure built.
Status BuildParseStructure(int32_t wanted, ReadingList* readings, int32_t reading_count,
                           uint8_t* buffer, int32_t size);
// Answer: 0; nothing to end.
Status InitTransfer();
void TermTransfer();
// The two answer status::kNoProgress (no tree, no sentence).
Status TransferParseTree(SentenceResult* view, const uint8_t* parse, int32_t option_word);
Status GenerateSentence(SentenceResult* view, int32_t option_word);

// --- Substitution table. ---------------------------------------------------
// Answer: 0, an empty table; nothing to free.
Status LoadSubstitutionTable(const char* path);
void FreeSubstitutionTable();

// --- Alignment with a corrected translation. -------------------------------
// Answer: 0, nothing learnt (the state stays as restored).
Status LearnFromCorrection(const char* source, const char* translation,
                           const void* segment_table, void* reserved);

#endif  // VELL_ENGINE_NOT_BUILT_YET_H_
