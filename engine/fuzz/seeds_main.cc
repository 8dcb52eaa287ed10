// engine_fuzz_seeds <root>: writes the seed inputs of every fuzz target of
// the engine into <root>/<fuzz target>.

#include <iterator>

#include "engine/fuzz/seeds.h"
#include "platform/fuzz_seeds.h"

int main(int argc, char** argv) {
  using namespace engine_seeds;
  static const fuzz_seeds::SeedSet kSets[] = {
      {"fuzz_special_expr", WriteSpecialExpressions},
      {"fuzz_korean_forms", WriteKoreanForms},
      {"fuzz_split_sentences", WriteSplitSentences},
      {"fuzz_translate_simple", WriteTranslateSimple},
      {"fuzz_unit_state", WriteUnitStates},
      {"fuzz_chart_parser", WriteChartParserStreams},
      {"fuzz_grammar_file", WriteGrammarFiles},
  };
  return fuzz_seeds::Main(argc, argv, kSets, std::size(kSets));
}
