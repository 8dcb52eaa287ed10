// The keyed record store.
//
// Variable-length records live in an append-only data file; a key file holds
// their keys in sorted leaf pages of a fixed size under a top index, which is
// held whole in memory with its key heap (the pages' separator keys) while the
// store is open.  One leaf page at a time is held in memory.  An optional
// record directory file adds a level of indirection with reference counts, so
// that records can be deleted and several keys can share one record.
//
// Keys are opaque byte strings: the caller gives a callback that tells a key's
// stored length and one that orders two keys.  Up to 12 stores are open at
// once, each named by its slot number, a KeyedFile.
//
// Everything a writing operation changes is written to the files and flushed
// before it returns, so a store whose process ends without CloseKeyedFile
// keeps every record that was acknowledged.  The writes are ordered so that
// the files read as a whole store after every single one of them: a crash at
// any write, a page split included, loses at most the operation under way.
// New files are made only where none of a store's files exists, and never
// over anything.  Files are outside input: every
// size, count and offset read from them is checked, and a corrupt file gives a
// status code (-2002 when the file is shorter than it claims, -1002 beyond the
// caller's capacities, -1003 when its structure contradicts itself).
//
// Not re-entrant and no locks: one thread at a time uses the store.

#ifndef VELL_LEXICON_STORE_KEYED_STORE_H_
#define VELL_LEXICON_STORE_KEYED_STORE_H_

#include <cstdint>
#include <cstdio>

#include "lexicon/base/status.h"
#include "lexicon/store/sorted_search.h"

// A store's handle: its slot number, 0 to 11.
using KeyedFile = int32_t;

inline constexpr int32_t kKeyedFileSlots = 12;
// Size of the path blocks (data, key and directory file paths with their NUL).
inline constexpr int32_t kKeyedPathSize = 260;

// Open flags.
inline constexpr uint32_t kKeyedDirectory = 0x0001;     // keep a record directory
inline constexpr uint32_t kKeyedUniqueKeys = 0x0004;    // insert replaces an equal key
inline constexpr uint32_t kKeyedReadOnly = 0x0008;      // read only, nothing written
inline constexpr uint32_t kKeyedTwoFiles = 0x0010;      // keys in a file of their own
inline constexpr uint32_t kKeyedDataReadOnly = 0x0020;  // data file read only
inline constexpr uint32_t kKeyedMarker = 0x0040;        // set by every caller; unused
inline constexpr uint32_t kKeyedCreate = 0x0100;        // make new files
inline constexpr uint32_t kKeyedStoredKeyOut = 0x0200;  // return and replace stored keys
inline constexpr uint32_t kKeyedWriteThrough = 0x8000;  // write the index after each page

// Length in bytes of a key as stored.  Keys read from the files are handed to
// the callbacks before anything has checked them, in buffers (the page and the
// key heap) that end with kKeyedKeyGuard zero bytes: a callback may follow an
// offset of up to kKeyedKeyGuard - 1 bytes from anywhere inside the buffer and
// then scan for a NUL, and stays inside.  A callback whose keys hold larger
// offsets must check them itself.
using KeyLengthFn = int32_t (*)(const void* key);
inline constexpr int32_t kKeyedKeyGuard = 4096;

// Walk filter: sees the caller's data and a stored key; 1 passes the entry over,
// 0 accepts it, negative ends the walk.
using KeyMatchFn = int32_t (*)(const void* data, const void* stored_key);

// Opens (or with kKeyedCreate creates) a store and gives its handle.  With
// kKeyedTwoFiles the keys are in key_path, else in the data file; with
// kKeyedDirectory the directory is the data path with the extension "dir".
// Files are regular files opened as regular_file.h says.  A writable store
// without kKeyedCreate is opened when all of its files exist and made when
// none does; with kKeyedCreate none may exist.  Otherwise -2000, and files
// that the open made are removed again.
// top_capacity and heap_capacity bound the top index and the key heap in bytes
// (a read-only store sizes them from the file); dir_capacity is kept unused.
// -1005 no free slot; -1000 no memory; -2000 a file cannot be opened; -1002 the
// index or heap in the file exceeds the capacities, or a path is too long;
// -1001 a bad argument; the codes of a corrupt file.
KeyedFile OpenKeyedFile(uint32_t flags, const char* data_path, const char* key_path,
                        int32_t page_size, KeyLengthFn key_length, KeyCompareFn compare,
                        int32_t top_capacity, int32_t heap_capacity,
                        int32_t dir_capacity);

// Writes back the loaded page, the top index, the key heap, the header and the
// directory end (unless read-only), closes the files and frees the slot.  0;
// -1004 for a handle outside 0..11 or a free slot.
Status CloseKeyedFile(KeyedFile handle);

// Looks the key up and reads its record.  *size is the buffer's capacity in and
// the record's size out.  With kKeyedStoredKeyOut the stored key is copied over
// key, which must then hold a key of the page size.  1 record read; 0 absent or
// deleted; -1002 buffer too small (*size holds the size needed, buffer
// untouched).  *value gets the entry's value (value may be null).
Status FindKeyedRecord(KeyedFile handle, void* key, int32_t* size, void* buffer,
                       int32_t* value);

// As FindKeyedRecord without reading the record.
Status SearchKeyIndex(KeyedFile handle, void* key, int32_t* size, int32_t* value);

// As SearchKeyIndex, ordering with compare in place of the store's callback at
// both levels of the index.  With kKeyedStoredKeyOut the stored key is copied to
// stored_key (when not null).
Status FindKeyedEntryBy(KeyedFile handle, const void* key, void* stored_key,
                        KeyCompareFn compare, int32_t* size, int32_t* value);

// The record with the smallest live key: 1, 0 when there is none, -1002.
// stored_key (may be null) receives the key with kKeyedStoredKeyOut.
Status RecStoreFetch(KeyedFile handle, void* stored_key, int32_t* size, void* buffer,
                     int32_t* value);

// The next live record in key order after the cursor: 1, 0 at the end or
// without a cursor, -1002.
Status NextKeyedRecord(KeyedFile handle, void* stored_key, int32_t* size, void* buffer,
                       int32_t* value);

// The next live entry after the cursor that match accepts (the record is not
// read): 1, 0 at the end or when match stops the walk, -1002.
Status NextKeyedEntryMatching(KeyedFile handle, void* stored_key, const void* data,
                              KeyMatchFn match, int32_t* size, int32_t* value);

// The first live entry whose key orders at or after key under compare, with
// the cursor left on it, so that NextKeyedRecord and NextKeyedEntryMatching go
// on from there (the record is not read).  compare must order like the
// store's own callback; keys it finds equal to key count as at or after it.
// 1, 0 when no such entry exists, -1002.
Status SeekKeyedEntry(KeyedFile handle, const void* key, KeyCompareFn compare,
                      void* stored_key, int32_t* size, int32_t* value);

// Adds a record under key (with kKeyedUniqueKeys an equal key's record is
// replaced; without it a duplicate key is added).  With write nonzero the
// record is appended to the data file; with 0 only the key entry is made.
// *value (may be null) gets the entry's value.  0; -1007 read-only store;
// -1002 no room (key too long for a page, top index or key heap full).
Status RecStoreInsert(KeyedFile handle, const void* key, int32_t size, const void* record,
                      int32_t* value, int32_t write);

// RecStoreInsert with the write flag 1.
Status InsertKeyedRecord(KeyedFile handle, const void* key, int32_t size,
                         const void* record, int32_t* value);

// Splits the loaded leaf page in two on the way to inserting key: the step that
// RecStoreInsert takes when a page is full.  0; -1002 when the page is empty,
// the top index or the key heap is full; -1007 read-only store.
Status RecStoreSplitLeaf(KeyedFile handle, const void* key);

// Marks the key's entry deleted and takes one reference from its directory
// entry.  1 deleted; 0 absent or already deleted; -1004 without a directory or
// on a read-only store.
Status DeleteKeyedRecord(KeyedFile handle, const void* key);

// The value the next new record will get: the directory end with a directory,
// else the data end.  0.
Status NextKeyedRecordValue(KeyedFile handle, int32_t* value);

// A further key for the record of an existing directory entry, whose reference
// count goes up by one.  0; -1004 without a directory or on a read-only store;
// -10100 when that directory entry has no reference left; -1001 an offset that
// is no directory entry.
Status AddKeyedAlias(KeyedFile handle, const void* key, int32_t size, int32_t dir_offset);

// The directory entry at dir_offset.  0; -1004 without a directory; -1001 an
// offset that is no directory entry.
Status ReadKeyedDirEntry(KeyedFile handle, int32_t dir_offset, int32_t* record_offset,
                         int32_t* ref_count);

// Copies the data path into a buffer of kKeyedPathSize bytes.  0.
Status GetKeyedFilePath(KeyedFile handle, char* buffer);

// The open data and key streams (the same stream for a one-file store).  0.
Status GetKeyedFileStreams(KeyedFile handle, std::FILE** data_file, std::FILE** key_file);

#endif  // VELL_LEXICON_STORE_KEYED_STORE_H_
