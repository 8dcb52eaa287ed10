// The feature symbols that the entry lines of the entry-text fuzz targets may
// name, loaded once into the symbol table from a file in the process's
// scratch folder.

#ifndef VELL_LEXICON_ENTRIES_FUZZ_FUZZ_SYMBOLS_H_
#define VELL_LEXICON_ENTRIES_FUZZ_FUZZ_SYMBOLS_H_

#include <cstdlib>
#include <string>

#include "lexicon/base/symbol_table.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"

namespace fuzz_symbols {

// Loads the symbols on the first call, under the scratch folder |fuzzer|;
// aborts when they cannot be loaded.
inline void Load(const char* fuzzer) {
  static const bool loaded = [fuzzer] {
    std::string path = process_scratch::Path(fuzzer, "symbols.ft");
    if (!file_bytes::Write(path, "HUMAN 7\nMATTER 9\nUNIT 20\nin 502\nof 501\n") ||
        LoadSymbolTable(path.c_str()) != 0)
      std::abort();
    return true;
  }();
  (void)loaded;
}

}  // namespace fuzz_symbols

#endif  // VELL_LEXICON_ENTRIES_FUZZ_FUZZ_SYMBOLS_H_
