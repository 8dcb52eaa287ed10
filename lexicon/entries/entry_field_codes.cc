/*
 * Gives the dictionary flag parser and the symbol table status-code and 0/1 forms: ParseEntryFlags
 * turns any error position into kEntryBadFlag, and EntryFlagsText only forwards its arguments.
 */
#include "lexicon/entries/entry_field_codes.h"

#include "lexicon/base/symbol_table.h"
#include "lexicon/entries/dict_flags.h"

Status ParseEntryFlags(const char* letters, uint32_t* flags, int* position,
                       uint32_t* extra) {
  return ParseDictFlags(letters, flags, position, extra) == nullptr
             ? status::kOk
             : status::kEntryBadFlag;
}

Status EntryFlagsText(uint32_t flags, int position, uint32_t extra, char* out,
                      size_t capacity) {
  return DictFlagsToText(flags, position, extra, out, capacity);
}

// Code 0 and an empty name both count as not found, and |*name| is written only on success, just
// as |*code| is in SymbolCodeOf.
int SymbolNameOf(int32_t code, const char** name) {
  if (code == 0) return 0;
  const char* found = CodeToSymbol(code);
  if (found[0] == '\0') return 0;
  *name = found;
  return 1;
}

int SymbolCodeOf(const char* name, int32_t* code) {
  int32_t found = SymbolToCode(name);
  if (found == 0) return 0;
  *code = found;
  return 1;
}
