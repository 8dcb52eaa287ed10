// Entry fields that name codes: flag letters and feature symbol names, as the
// entry text parser and formatter see them (entry status codes, yes/no answers).

#ifndef VELL_LEXICON_ENTRIES_ENTRY_FIELD_CODES_H_
#define VELL_LEXICON_ENTRIES_ENTRY_FIELD_CODES_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"

// The flag words of the letters (ParseDictFlags): 0, or
// status::kEntryBadFlag when a letter is refused.
Status ParseEntryFlags(const char* letters, uint32_t* flags, int* position,
                       uint32_t* extra);
// The letters of the flag words (DictFlagsToText): their length, or
// status::kTextTooLong when |capacity| is too small.
Status EntryFlagsText(uint32_t flags, int position, uint32_t extra, char* out,
                      size_t capacity);

// 1 with the symbol's name in |*name| when the symbol table knows |code| (a
// non-zero code with a non-empty name), else 0.  The name stays valid until
// the table is freed.
int SymbolNameOf(int32_t code, const char** name);
// 1 with the symbol's number in |*code| when the symbol table knows |name|,
// else 0.
int SymbolCodeOf(const char* name, int32_t* code);

#endif  // VELL_LEXICON_ENTRIES_ENTRY_FIELD_CODES_H_
