// The sentence driver: one text in, translated as a tree of units; one sentence
// in, up to ten candidates out.
//
// A sentence runs look-up -> chart parse -> parse structures, then for each
// parse structure transfer -> generation; distinct output texts become the
// candidates.  A sentence that yields none is given back as its source text
// (the fallback result).  The stages are reached through AnalysisStages, whose
// defaults are the engine's own stages; tests install stages that feed
// readings and parses from fixtures.

#ifndef VELL_ENGINE_CONTROL_SENTENCE_DRIVER_H_
#define VELL_ENGINE_CONTROL_SENTENCE_DRIVER_H_

#include <cstdint>

#include "engine/text/segment_table.h"
#include "engine/units/sentence_result.h"
#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

inline constexpr int32_t kReadingBufferSize = 65536;
inline constexpr int32_t kParseBufferSize = 65536;

// The analysis and generation stages of one sentence.
struct AnalysisStages {
  // Readings of the text into the buffer: their number (> 0); 0 when a token
  // has no reading (|start| and |length| then name it); or a negative status.
  Status (*look_up_sentence)(const char* text, void* buffer, int32_t buffer_bytes,
                             int16_t* start, int16_t* length, int32_t lookup_flags,
                             int32_t first_word);
  // Fills the chart; 0 or a negative status (-3000, -3001 on a stop).
  Status (*parse_chart)(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                        const char* text, int32_t rule_switch);
  // Writes up to |wanted| parse structures into the buffer, best first; their
  // number or a negative status.
  Status (*build_parse_structure)(int32_t wanted, ReadingList* readings,
                                  int32_t reading_count, uint8_t* buffer, int32_t size);
  // Transfers the parse structure at |parse| (|parse_bytes| readable) into
  // the view; the bytes of the parse buffer it consumed, or a negative status.
  Status (*transfer_parse_tree)(SentenceResult* view, const uint8_t* parse,
                                int32_t parse_bytes, int32_t option_word);
  // Writes the output text, words, items and slots into the view; 0 or a
  // negative status.
  Status (*generate_sentence)(SentenceResult* view, int32_t option_word);
};

// The engine's own stages.
const AnalysisStages& EngineAnalysisStages();
// Installs |stages| (copied); null puts the engine's own back.
void InstallAnalysisStages(const AnalysisStages* stages);
const AnalysisStages& CurrentAnalysisStages();

// The buffers that the engine's start-up takes for the driver; null to forget.
void SetDriverBuffers(uint8_t* reading_buffer, uint8_t* parse_buffer);

// Translates a whole text under the caller's segments; the candidate count of
// the root unit's sentence, or a negative status.  status::kBadArgument for a
// null text or table or a table that does not fit the text;
// status::kTextTooLong for a text of more than 2048 bytes.  A refused text
// leaves the state of the last text as it was.
Status TranslateText(const char* text, int32_t unit_type, int32_t count,
                     const SegmentTable* table);
// Translates the sentence of one unit view; the stored candidate count (at
// least 1) or a negative status, with the fallback in the view either way.
Status TranslateSentence(SentenceResult* view, int32_t count);
Status AnalyzeSentence(const char* text, int32_t count, int32_t parse_mode,
                       int32_t lookup_flags, int32_t option_word);
Status GenerateCandidates(SentenceResult* view, int32_t count, int32_t option_word);

// The ranges of the last segmentation.
UnitRange* CurrentRanges(int32_t* count);
// Takes |source| (at most 2048 bytes) and |count| ranges (at most
// kMaxRanges) as those of the text being translated, as a template
// translation makes them; status::kBadArgument or status::kTextTooLong when
// they do not fit (nothing is taken then).
Status SetTranslationRanges(const char* source, const UnitRange* ranges, int32_t count);
// 1 when the last text was translated with unit type 3.
int32_t Type3Flag();
// The source text of the last translation as the caller gave it.
const char* SourceCopy();

// Brings back a state saved by SaveTranslationState; the range count, or a
// negative status (the state is then unchanged).
Status RestoreTranslationState(const uint8_t* record, int32_t length,
                               const SegmentTable* table);
// The record length, or a negative status.
Status SaveTranslationState(uint8_t* record, int32_t size, SegmentTable* source_table,
                            SegmentTable* target_table);

#endif  // VELL_ENGINE_CONTROL_SENTENCE_DRIVER_H_
