// On-disk layout of the keyed record store's files.
//
// Every number is a 32-bit little-endian integer.  The structs below are the
// decoded forms; the bytes are always read and written field by field through
// the Decode / Encode functions, never by copying a struct.
//
// Key file (or the data file itself, for a one-file store):
//   0   KeyFileHeader
//   12  leaf pages, page-size bytes each, in the order they were made
//   index offset: TopIndexHead, then page count TopEntry rows sorted by key
//   behind the top index: the key heap, the separator keys back to back
//
// Leaf page: PageHead, then count PageEntry rows sorted by key, free space, and
// from the free end to the page end the keys, stored downward.
//
// Directory file: i32 directory end, then DirEntry rows appended.

#ifndef VELL_LEXICON_STORE_KEYED_STORE_FORMAT_H_
#define VELL_LEXICON_STORE_KEYED_STORE_FORMAT_H_

#include <cstdint>

#include "platform/little_endian.h"

namespace keyed_store {

using little_endian::LoadI32;
using little_endian::StoreI32;

// Key file header at offset 0.  An index size of 0 (or a file too short to
// hold the header) means an empty store.
struct KeyFileHeader {
  int32_t index_offset;
  int32_t index_size;    // 12 + 12 x page count
  int32_t record_count;  // records added under new keys
};
inline constexpr int32_t kKeyFileHeaderSize = 12;
static_assert(sizeof(KeyFileHeader) == kKeyFileHeaderSize);

inline KeyFileHeader DecodeKeyFileHeader(const uint8_t* p) {
  return {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8)};
}
inline void EncodeKeyFileHeader(const KeyFileHeader& h, uint8_t* p) {
  StoreI32(p, h.index_offset);
  StoreI32(p + 4, h.index_size);
  StoreI32(p + 8, h.record_count);
}

// Head of the top index.
struct TopIndexHead {
  int32_t index_size;  // 12 + 12 x page_count
  int32_t heap_size;   // bytes of key heap behind the index
  int32_t page_count;
};
inline constexpr int32_t kTopIndexHeadSize = 12;
static_assert(sizeof(TopIndexHead) == kTopIndexHeadSize);

inline TopIndexHead DecodeTopIndexHead(const uint8_t* p) {
  return {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8)};
}
inline void EncodeTopIndexHead(const TopIndexHead& h, uint8_t* p) {
  StoreI32(p, h.index_size);
  StoreI32(p + 4, h.heap_size);
  StoreI32(p + 8, h.page_count);
}

// One page of the top index; its separator key is in the key heap.
struct TopEntry {
  int32_t page_offset;  // in the key file
  int32_t page_size;
  int32_t key_offset;  // in the key heap
};
inline constexpr int32_t kTopEntrySize = 12;
static_assert(sizeof(TopEntry) == kTopEntrySize);

inline TopEntry DecodeTopEntry(const uint8_t* p) {
  return {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8)};
}
inline void EncodeTopEntry(const TopEntry& e, uint8_t* p) {
  StoreI32(p, e.page_offset);
  StoreI32(p + 4, e.page_size);
  StoreI32(p + 8, e.key_offset);
}

// Head of a leaf page.
struct PageHead {
  int32_t first_key;   // offset of the first key stored since the page was built
  int32_t free_end;    // keys are stored downward from here
  int32_t count;       // entries
  int32_t compaction;  // 1: the page holds dead entries or keys that moved away
};
inline constexpr int32_t kPageHeadSize = 16;
static_assert(sizeof(PageHead) == kPageHeadSize);

inline PageHead DecodePageHead(const uint8_t* p) {
  return {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8), LoadI32(p + 12)};
}
inline void EncodePageHead(const PageHead& h, uint8_t* p) {
  StoreI32(p, h.first_key);
  StoreI32(p + 4, h.free_end);
  StoreI32(p + 8, h.count);
  StoreI32(p + 12, h.compaction);
}

// One key of a leaf page.  The value is the record's offset in the data file,
// or with a record directory the offset of its directory entry; a negative
// value marks a deleted entry.
struct PageEntry {
  int32_t value;
  int32_t size;        // record size
  int32_t key_offset;  // within the page
};
inline constexpr int32_t kPageEntrySize = 12;
static_assert(sizeof(PageEntry) == kPageEntrySize);

inline PageEntry DecodePageEntry(const uint8_t* p) {
  return {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8)};
}
inline void EncodePageEntry(const PageEntry& e, uint8_t* p) {
  StoreI32(p, e.value);
  StoreI32(p + 4, e.size);
  StoreI32(p + 8, e.key_offset);
}

// Directory: the end word at offset 0, then these entries.
inline constexpr int32_t kDirHeadSize = 4;
struct DirEntry {
  int32_t ref_count;
  int32_t record_offset;  // in the data file
};
inline constexpr int32_t kDirEntrySize = 8;
static_assert(sizeof(DirEntry) == kDirEntrySize);

inline DirEntry DecodeDirEntry(const uint8_t* p) { return {LoadI32(p), LoadI32(p + 4)}; }
inline void EncodeDirEntry(const DirEntry& e, uint8_t* p) {
  StoreI32(p, e.ref_count);
  StoreI32(p + 4, e.record_offset);
}

}  // namespace keyed_store

#endif  // VELL_LEXICON_STORE_KEYED_STORE_FORMAT_H_
