// The field scanner of dictionary entry text, and blank skipping.
//
// Entry text is CP949 byte text: a byte from 0x80 to 0xFD opens a two-byte
// character.  A blank is a space, a tab or the ideographic space 0xA1A1.
// A field runs from the cursor to the first unescaped single-byte delimiter; a
// backslash makes the next character literal.  The cursor is left on the
// delimiter, never stepped over it: the caller decides what the delimiter means.

#ifndef VELL_LEXICON_ENTRIES_ENTRY_SCAN_H_
#define VELL_LEXICON_ENTRIES_ENTRY_SCAN_H_

#include <cstddef>

#include "lexicon/base/status.h"

// Scanner flags.
// Reaching the end of the text without a delimiter is an error.
inline constexpr int kScanNeedDelimiter = 1;
// Escaping backslashes are copied into the field (for fields that are split
// again later, such as lists).
inline constexpr int kScanKeepBackslash = 2;
// Half-width katakana would be written as two-byte characters.  Every such
// byte opens a two-byte character in CP949 text, so no byte of entry text is
// changed: the flag is accepted for the callers that ask for it.
inline constexpr int kScanWiden = 4;

// Length in bytes of the blank at |text|: 1 for a space or a tab, 2 for the
// ideographic space, 0 for anything else (and at the end of the text).
int EntryBlankLength(const char* text);

// Moves |*cursor| over blanks, in any mix.
void EntrySkipBlanks(const char** cursor);

// Scans one field from |*cursor| into |out| (|capacity| bytes with the NUL).
// Tabs are copied as spaces; trailing blanks are cut (an escaped blank is
// kept).  0 with the cursor on the delimiter, or on the NUL at the end of the
// text; status::kNoRoom when the copied bytes would reach |capacity|;
// status::kNoProgress when kScanNeedDelimiter is set and the text ends first.
// On an error the cursor stays where the scan began and |out| is empty.
Status EntryScanField(size_t capacity, char* out, const char** cursor,
                      const char* delimiters, int flags);

// Skips blanks, then scans like EntryScanField.  When the scan fails, the
// cursor stays behind the blanks.
Status EntryScanFieldAfterBlanks(size_t capacity, char* out, const char** cursor,
                                 const char* delimiters, int flags);

#endif  // VELL_LEXICON_ENTRIES_ENTRY_SCAN_H_
