/*
 * Opens the lexical tables in a fixed order (symbol table, grammar codes, look-up modules) and
 * stops at the first failure. It frees them in that same order.
 */
#include "lexicon/dictionaries/lexical_tables.h"

#include "lexicon/base/symbol_table.h"
#include "lexicon/grammar/grammar_codes.h"
#include "lexicon/lookup/token_lookup.h"

Status OpenLexicalTables(const char* mainDictBase, const char* secondDictBase,
                         const char* symbolPath, const char* grammarPath) {
  if (symbolPath == nullptr || grammarPath == nullptr) return status::kBadArgument;
  Status result = LoadSymbolTable(symbolPath);
  if (result < 0) return result;
  result = LoadGrammarCodes(grammarPath);
  if (result < 0) return result;
  // The symbol path is handed to the look-up modules as well.
  return OpenLookUpModules(mainDictBase, secondDictBase, symbolPath);
}

void CloseLexicalTables() {
  FreeSymbolTable();
  FreeGrammarCodes();
  CloseLookUpModules();
}
