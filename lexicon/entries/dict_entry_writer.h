// Storing entry lines in a user dictionary: the codes of each line, the
// pending entry that collects the senses of successive lines with one
// headword, and its merge with the record already stored under the headword.
//
// A DictEntryWriter is one writing sequence: the caller makes one for a batch
// of lines (one SetDict call, say), clears it, adds the parsed lines and
// flushes it at the end; a change of headword flushes in between.  It holds
// everything the sequence remembers (the last line's headword and head group,
// the code generator's state, the pending entry), so that two sequences never
// see each other's.  It is large: keep it on the heap.
//
// The user-dictionary layer, per line:
//   ParseEntryLine(line, &writer->parsed, &writer->lines, widen, false);
//   AddParsedEntry(handle, writer, writer->parsed, mode);
// and at the end of the batch FlushPendingEntry(handle, writer).

#ifndef VELL_LEXICON_ENTRIES_DICT_ENTRY_WRITER_H_
#define VELL_LEXICON_ENTRIES_DICT_ENTRY_WRITER_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/dictionaries/dict_record.h"
#include "lexicon/entries/entry_text.h"
#include "lexicon/entries/headword_codes.h"
#include "lexicon/entries/pending_entry.h"
#include "lexicon/store/keyed_store.h"

// Modes of AddParsedEntry: lines of a text (an entry needs a translation, flag
// letters or a case translation), or one line.
inline constexpr int kEntryAddTextLine = 1;
inline constexpr int kEntryAddOneLine = 2;

struct DictEntryWriter {
  EntryLineMemory lines;
  HeadwordCodeState codes;
  EntryImage pending;
  // Work areas of the merge.
  EntryImage old_entry;
  EntryImage merged;
  alignas(4) uint8_t record[kDictRecordMaxBytes];
  alignas(4) uint8_t stored[kDictRecordMaxBytes];
  // A line's fields, for callers that parse into the writer.
  ParsedEntry parsed;
  // The subclass letter that generated codes take in place of their X (the
  // user dictionary's mark): X in user and learning dictionaries, the plain
  // system reading's blank in the system dictionary; NUL keeps the X.
  char derived_weight;
};

// Forgets the remembered line and empties the pending entry; generated codes
// keep their X.
void InitDictEntryWriter(DictEntryWriter* writer);
// Empties the pending entry and the code generator's state.
void ClearPendingEntry(DictEntryWriter* writer);

// Adds the readings of a parsed line: with a grammar code one reading, without
// one a reading per code that NextHeadwordCode gives (the second and later
// marked as further codes).  0 when a reading was added;
// status::kEntryDuplicate when every reading was already in the entry;
// status::kEntryBadHeadword; status::kEntryNoTranslation in kEntryAddTextLine
// for a line without translation, flag letters and case translation; the
// errors of the codes, of AddEntrySense and of a flush.
Status AddParsedEntry(KeyedFile handle, DictEntryWriter* writer, const ParsedEntry& entry,
                      int mode);

// Adds one reading with |code|; a line of another headword (byte comparison)
// first flushes the pending entry.  The errors of AppendEntrySense and of the
// flush.
Status AddEntrySense(KeyedFile handle, DictEntryWriter* writer, const ParsedEntry& entry,
                     const char* code, bool explicit_code, bool further);

// Merges the pending entry with the stored record of its headword and stores
// the result (StoreDictRecord), then empties the pending entry, also on
// failure.  0 when there was nothing to store.
Status FlushPendingEntry(KeyedFile handle, DictEntryWriter* writer);

// Merges the pending entry with the record stored under its headword (when
// that record is the headword's own) into a record in |out|; its size, or a
// status.  handle may be -1 for no store: the record then holds the pending
// entry alone.
Status MergeDictEntry(KeyedFile handle, DictEntryWriter* writer, void* out,
                      size_t capacity);

#endif  // VELL_LEXICON_ENTRIES_DICT_ENTRY_WRITER_H_
