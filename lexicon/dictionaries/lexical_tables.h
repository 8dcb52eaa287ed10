// Start and end of the lexical tables: the feature symbol table, the grammar
// code tables and the look-up modules.  The engine opens them first at
// start-up and closes them first at shutdown.

#ifndef VELL_LEXICON_DICTIONARIES_LEXICAL_TABLES_H_
#define VELL_LEXICON_DICTIONARIES_LEXICAL_TABLES_H_

#include "lexicon/base/status.h"

// Loads the symbol table from |symbolPath|, the grammar code tables from
// |grammarPath| (+ ".dat"), then opens the look-up modules over the two
// dictionary base names.  0 or the first error; the steps after it are not
// run, and what was opened stays open until CloseLexicalTables.
Status OpenLexicalTables(const char* mainDictBase, const char* secondDictBase,
                         const char* symbolPath, const char* grammarPath);
// Frees the symbol table and the grammar code tables and closes the look-up
// modules.
void CloseLexicalTables();

#endif  // VELL_LEXICON_DICTIONARIES_LEXICAL_TABLES_H_
