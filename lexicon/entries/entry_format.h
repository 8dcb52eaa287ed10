// Stored dictionary records written back as entry lines, one line per sense,
// in the syntax that ParseEntryLine reads:
//
//   headword "(" pos [ ":" code ] [ "," inflection { "," irregular } ] "):"
//     [ "[" features "]" ] translation [ " (" class ")" ] [ ":" flags ":" | "::" ]
//     case frames "\n"
//
// Characters that the parser would take as delimiters, backslashes, and blanks
// at either end of a text are written with a backslash before them, so that a
// written line parses back to the same senses.  A sense made by a further
// generated code of its line is not written: the line of the first one makes
// it again.  The symbol table must be loaded.

#ifndef VELL_LEXICON_ENTRIES_ENTRY_FORMAT_H_
#define VELL_LEXICON_ENTRIES_ENTRY_FORMAT_H_

#include <cstddef>
#include <string>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/store/keyed_store.h"

// The next head FormatEntryRecord writes, kept by the caller between calls.
struct EntryFormatCursor {
  int next_head;
};

// Writes the lines of a validated record at |out| + |*position| (|capacity|
// bytes in all; |*position| moves behind what was written, which ends in a
// NUL).  |head_type| -1 takes every head, another value only the heads of that
// part-of-speech number.  With |restart| every head is written; without it the
// next head (from |cursor|) that writes a line.  The number of lines written,
// 0 when no head is left (the cursor then starts again); status::kEntryBadPos
// for a head whose number has no name; status::kNoRoom when |capacity| is
// passed or a headword or translation needs more than 1024 bytes escaped.
Status FormatEntryRecord(const DictRecordSections& record, int head_type, size_t capacity,
                         char* out, size_t* position, EntryFormatCursor* cursor,
                         bool restart);

// The entry text of a headword: every sense of the record under its key
// (exact comparison), line after line, in |out| ("" first).  1 when lines were
// written, 0 when the key is absent or wrote nothing, or a status.
Status FindEntryText(KeyedFile handle, const char* headword, size_t capacity, char* out);

// The first or next key of the store in key order: its headword into
// |headword| (|headword_capacity| bytes) and the lines of its record into
// |lines| (|capacity| bytes; "" for a key of an inflected form, whose record is
// another headword's).  1, 0 at the end, or a status.  The store must return
// stored keys (kKeyedStoredKeyOut).
Status FirstEntryText(KeyedFile handle, char* headword, size_t headword_capacity,
                      size_t capacity, char* lines);
Status NextEntryText(KeyedFile handle, char* headword, size_t headword_capacity,
                     size_t capacity, char* lines);

// |text| as the translation of an entry line: with a backslash before each
// character that the parser would take as a delimiter and before the blanks at
// either end, so that the line gives |text| back.
std::string EscapeEntryTranslation(const char* text);

#endif  // VELL_LEXICON_ENTRIES_ENTRY_FORMAT_H_
