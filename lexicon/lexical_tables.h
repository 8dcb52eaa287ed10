// Start and end of the lexical tables: the feature symbol table, the grammar's
// part-of-speech codes and the look-up modules, in that order.

#ifndef VELL_LEXICON_LEXICAL_TABLES_H_
#define VELL_LEXICON_LEXICAL_TABLES_H_

#include "engine/status.h"

// 0 or the first error; the tables opened before a failure stay open until
// CloseLexicalTables.
Status OpenLexicalTables(const char* main_dict_base, const char* second_dict_base,
                         const char* symbol_table_path, const char* grammar_path);
void CloseLexicalTables();

#endif  // VELL_LEXICON_LEXICAL_TABLES_H_
