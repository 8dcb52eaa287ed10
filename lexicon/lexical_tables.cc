/*
 * Opening returns the first negative status and skips the later tables; closing frees all three
 * regardless of which opened.
 */
#include "lexicon/lexical_tables.h"

#include "engine/grammar_codes.h"
#include "engine/not_built_yet.h"
#include "lexicon/symbol_table.h"

Status OpenLexicalTables(const char* main_dict_base, const char* second_dict_base,
                         const char* symbol_table_path, const char* grammar_path) {
  Status s = LoadSymbolTable(symbol_table_path);
  if (s < 0) return s;
  s = LoadGrammarCodes(grammar_path);
  if (s < 0) return s;
  // The look-up modules get the symbol table's path as well as both dictionary bases.
  return OpenLookUpModules(main_dict_base, second_dict_base, symbol_table_path);
}

void CloseLexicalTables() {
  FreeSymbolTable();
  FreeGrammarCodes();
  CloseLookUpModules();
}
