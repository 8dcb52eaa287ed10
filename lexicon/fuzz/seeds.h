// The seed sets of the lexicon's fuzz targets, which lexicon_fuzz_seeds
// writes (lexicon/fuzz/seeds_main.cc); each writes its target's seeds into
// the folder it is given (see platform/fuzz_seeds.h).

#ifndef VELL_LEXICON_FUZZ_SEEDS_H_
#define VELL_LEXICON_FUZZ_SEEDS_H_

#include <filesystem>

namespace lexicon_seeds {

bool WriteLookUpSentences(const std::filesystem::path& folder);  // fuzz_lookup_sentence
bool WriteSynthTokens(const std::filesystem::path& folder);      // fuzz_synth_token
bool WriteEntryLines(const std::filesystem::path& folder);       // fuzz_entry_line
bool WriteEntryTexts(const std::filesystem::path& folder);       // fuzz_entry_text
bool WriteDictRecords(const std::filesystem::path& folder);      // fuzz_dict_record
bool WriteKeyedStores(const std::filesystem::path& folder);      // fuzz_keyed_store
bool WriteKeyIndexPairs(const std::filesystem::path& folder);    // fuzz_key_index
bool WriteUserDicts(const std::filesystem::path& folder);        // fuzz_user_dict
bool WriteSysDictSections(const std::filesystem::path& folder);  // fuzz_sys_dict_build

// Loads the built grammar codes and a few feature symbols (HUMAN, MATTER,
// DIGIT, NUMBER, UNIT, in, of) once for the process; false when they cannot
// be loaded.
bool LoadLexicalTables();

}  // namespace lexicon_seeds

#endif  // VELL_LEXICON_FUZZ_SEEDS_H_
