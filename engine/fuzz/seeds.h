// The seed sets of the engine's fuzz targets, which engine_fuzz_seeds writes
// (engine/fuzz/seeds_main.cc); each writes its target's seeds into the folder
// it is given (see platform/fuzz_seeds.h).

#ifndef VELL_ENGINE_FUZZ_SEEDS_H_
#define VELL_ENGINE_FUZZ_SEEDS_H_

#include <filesystem>

namespace engine_seeds {

bool WriteSpecialExpressions(const std::filesystem::path& folder);  // fuzz_special_expr
bool WriteKoreanForms(const std::filesystem::path& folder);         // fuzz_korean_forms
bool WriteSplitSentences(const std::filesystem::path& folder);   // fuzz_split_sentences
bool WriteTranslateSimple(const std::filesystem::path& folder);  // fuzz_translate_simple
bool WriteUnitStates(const std::filesystem::path& folder);       // fuzz_unit_state
bool WriteChartParserStreams(const std::filesystem::path& folder);  // fuzz_chart_parser
bool WriteGrammarFiles(const std::filesystem::path& folder);        // fuzz_grammar_file

}  // namespace engine_seeds

#endif  // VELL_ENGINE_FUZZ_SEEDS_H_
