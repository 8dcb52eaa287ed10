// The feature symbol table: semantic feature names and their numbers.
//
// Loaded from the feature-symbol file, a text of one "NAME NUMBER" a line in
// ascending byte order of the names (names are found by binary search over the
// file order; numbers through a hash table).  Lines that are empty or begin
// with '|' are comments.  One table per process.

#ifndef VELL_LEXICON_BASE_SYMBOL_TABLE_H_
#define VELL_LEXICON_BASE_SYMBOL_TABLE_H_

#include <cstdint>

#include "lexicon/base/hash_table.h"
#include "lexicon/base/status.h"

inline constexpr int32_t kMaxSymbols = 1200;
// Longest line of the symbol file, line end not counted.  A longer line means
// the file is no symbol file: the load stops there with status::kNoRoom.
inline constexpr int32_t kMaxSymbolLine = 1024;

struct SymbolEntry {
  int32_t number;
  char* name;  // NUL-terminated copy
};

struct SymbolTable {
  HashTable* by_number;  // slots {number, index into entries}, 977 buckets
  SymbolEntry* entries;  // in file order
  int32_t count;         // 0 = not loaded
};

// 0, also when a table is loaded already (it is kept) or the file holds no
// symbols (the table stays empty); status::kCannotOpen when the file cannot be
// opened or is no regular file (platform/regular_file.h: it is never waited
// on); status::kNoRoom for more than kMaxSymbols symbols or a line longer than
// kMaxSymbolLine; status::kShortRead when the file cannot be read to its end;
// status::kBadRecord for a line holding bytes no text holds (NUL or other
// controls); status::kNoMemory.  A failed load leaves no table.
Status LoadSymbolTable(const char* path);
// Loads the file at |path| aside and puts it in place of the table only when
// it is whole and holds symbols; on any failure the table in use stays as it
// was.  0; the failures of LoadSymbolTable, and status::kBadRecord for a
// file without symbols.
Status ReplaceSymbolTable(const char* path);
void FreeSymbolTable();

// The number of |name|; 0 when absent.
int32_t SymbolToCode(const char* name);
// The name of |number|; an empty text for 0 or an unknown number.  The text
// stays valid until FreeSymbolTable.
const char* CodeToSymbol(int32_t number);

#endif  // VELL_LEXICON_BASE_SYMBOL_TABLE_H_
