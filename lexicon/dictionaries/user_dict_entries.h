// The entries of a user dictionary as the dictionary methods see them: entry
// lines added, the entry text of a headword, the entries listed in key order,
// a headword's entries deleted.
//
// Every operation on a negative handle (no writable dictionary) does nothing:
// a listing gives 0 and leaves its output empty, an addition
// status::kNoWritableDict.

#ifndef VELL_LEXICON_DICTIONARIES_USER_DICT_ENTRIES_H_
#define VELL_LEXICON_DICTIONARIES_USER_DICT_ENTRIES_H_

#include <cstddef>
#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/store/keyed_store.h"

// A line of entry text, its newline included, holds fewer bytes than this.
inline constexpr int32_t kEntryLineBufferSize = 1024;
// The headword a listing gives back fills at most this many bytes.
inline constexpr size_t kListedHeadwordSize = 513;

// Ways of adding a line (AddUserDictEntry): a line of a text, which needs a
// translation, flag letters or a case translation, and a line read on its
// own (the parser's second form: no widening).
inline constexpr int32_t kAddTextLine = 1;
inline constexpr int32_t kAddOneLine = 2;

// The entry text of |headword| into |out| (|size| bytes; "" first): 1 when the
// headword has lines, 0 when it has none, or a status.
Status UserDictGetEntry(KeyedFile handle, const char* headword, int32_t size, char* out);
// The first and the next entry in key order: its headword into |order| (room
// for kListedHeadwordSize bytes), its lines into |out| (|size| bytes).  Keys
// that only stand for an inflected form of another headword are passed over.
// 1, 0 at the end, or a status.
Status UserDictFirstEntry(KeyedFile handle, char* order, int32_t size, char* out);
Status UserDictNextEntry(KeyedFile handle, char* order, int32_t size, char* out);

// Adds every line of |text|; the last line may lack its newline.  Empty lines
// and senses that the entry holds already are passed over.  0; -1002 for a
// line of kEntryLineBufferSize bytes or more; status::kNoWritableDict for a
// negative handle; the first failing line's status (nothing of the batch is
// then stored beyond the lines of earlier headwords).
Status UserDictAddEntries(KeyedFile handle, const char* text);
// The counters of the last UserDictAddEntries: the lines read (-1 after a
// call that succeeded; the number of the failing line after one that failed)
// and the entries stored.
int32_t UserDictLinesRead();
int32_t UserDictEntriesStored();

// Whether every line of |text| that names a headword (lines without one go on
// with the line before) names |headword|, as UserDictAddEntries would read
// them.  0; status::kEntryBadHeadword for a line that names another, with
// *line its number (from 1).  Lines that do not parse are left to
// UserDictAddEntries to report.
Status CheckEntryHeadwords(const char* text, const char* headword, int32_t* line);

// Adds one line read on its own and stores it at once (status::kNoWritableDict
// for a negative handle).
Status AddUserDictLine(KeyedFile handle, const char* line);

// Deletes the entries of |headword|: its own record is taken out of the keys
// of its inflected forms and out of its key, which keeps what it refers to of
// other headwords' records (as the key of one of their inflected forms) and
// the learnt parts of speech, and goes when nothing is left.  The number of
// references taken out (0 when the headword has no entry of its own), or a
// status.  UserDictRemoveHeadword does the same before a headword is stored
// anew.
Status UserDictDeleteEntry(KeyedFile handle, const char* headword);
Status UserDictRemoveHeadword(KeyedFile handle, const char* headword);
// Deletes the key of |headword| with every reference it holds, after taking
// its own records out of the keys of their inflected forms.
Status DeleteUserDictKey(KeyedFile handle, const char* headword);

// Stores a compiled record (|size| bytes, checked) as the entry of its
// headword.
Status StoreCompiledEntry(KeyedFile handle, const void* record, size_t size);

#endif  // VELL_LEXICON_DICTIONARIES_USER_DICT_ENTRIES_H_
