// lexicon_fuzz_seeds <root>: writes the seed inputs of every fuzz target of
// the lexicon into <root>/<fuzz target>.

#include <iterator>

#include "lexicon/base/symbol_table.h"
#include "lexicon/fuzz/seeds.h"
#include "lexicon/grammar/grammar_codes.h"
#include "platform/file_bytes.h"
#include "platform/fuzz_seeds.h"
#include "platform/process_scratch.h"

namespace lexicon_seeds {

bool LoadLexicalTables() {
  static const bool loaded = [] {
    std::string symbols = process_scratch::Path("lexicon_fuzz_seeds", "symbols.ft");
    return fuzz_seeds::Check(LoadGrammarCodes(VELL_DATA_DIR "/sys/grammar") == 0,
                             "cannot load the grammar codes of " VELL_DATA_DIR) &&
           fuzz_seeds::Check(file_bytes::Write(symbols,
                                               "DIGIT 30\nHUMAN 7\nMATTER 9\nNUMBER 12\n"
                                               "UNIT 20\nin 502\nof 501\n") &&
                                 LoadSymbolTable(symbols.c_str()) == 0,
                             "cannot load the feature symbols");
  }();
  return loaded;
}

}  // namespace lexicon_seeds

int main(int argc, char** argv) {
  using namespace lexicon_seeds;
  // The dictionary builder's seeds load the built symbol table in place of
  // the few above, so they come last.
  static const fuzz_seeds::SeedSet kSets[] = {
      {"fuzz_lookup_sentence", WriteLookUpSentences},
      {"fuzz_synth_token", WriteSynthTokens},
      {"fuzz_entry_line", WriteEntryLines},
      {"fuzz_entry_text", WriteEntryTexts},
      {"fuzz_dict_record", WriteDictRecords},
      {"fuzz_keyed_store", WriteKeyedStores},
      {"fuzz_key_index", WriteKeyIndexPairs},
      {"fuzz_user_dict", WriteUserDicts},
      {"fuzz_sys_dict_build", WriteSysDictSections},
  };
  return fuzz_seeds::Main(argc, argv, kSets, std::size(kSets));
}
