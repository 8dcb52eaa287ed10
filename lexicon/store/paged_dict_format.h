// Byte layout of the system dictionary's key files: the key file (".dky", key
// entries sorted by CompareDictKeys under the exact case mode, read through a
// 2048-byte window) and its block index (".dkp", loaded whole).
//
// Key file: an 8-byte header (not interpreted), then the key entries back to
// back.  Block index: an i32 row count N, then one BlockIndexRow for each
// 512-byte block of the key file, N = ceil(key file size / 512).
//
// Every integer is little-endian and the structs match the bytes; they are
// copied out of the buffers with memcpy (entries are not aligned).

#ifndef VELL_LEXICON_STORE_PAGED_DICT_FORMAT_H_
#define VELL_LEXICON_STORE_PAGED_DICT_FORMAT_H_

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "key files are read in place: little-endian hosts only");

namespace paged_dict_format {

inline constexpr const char kKeyFileExtension[] = ".dky";
inline constexpr const char kBlockIndexExtension[] = ".dkp";

inline constexpr int32_t kBlockBytes = 512;
inline constexpr int32_t kWindowBytes = 2048;
inline constexpr int32_t kKeyFileHeaderBytes = 8;

// One row of the block index.
struct BlockIndexRow {
  // Offset within the block of the first key entry that starts in it;
  // kNoEntryInBlock when none does.
  int16_t offset;
  // The first bytes of that entry's key, NUL-terminated (at most 13 bytes
  // before the NUL; a reader also takes 14 bytes without one).
  char key[14];
};
static_assert(sizeof(BlockIndexRow) == 16);

inline constexpr int16_t kNoEntryInBlock = -1;
inline constexpr int32_t kRowKeyBytes = sizeof(BlockIndexRow::key);
// The longest row key that is certainly a whole key: a row key of this
// length or more may be a cut-off prefix.
inline constexpr int32_t kWholeRowKeyMax = kRowKeyBytes - 2;

// The head of a key entry; the record references, the reading items and the
// NUL-terminated key text follow it.
struct KeyEntryHeader {
  int16_t length;      // bytes of the whole entry; the next entry starts there
  uint8_t references;  // low 7 bits: number A of record references
  uint8_t readings;    // number B of reading items
};
static_assert(sizeof(KeyEntryHeader) == 4);

inline constexpr uint8_t kReferenceCountMask = 0x7F;
inline constexpr uint8_t kEntryFlag = 0x80;  // not used by the look-up
inline constexpr int32_t kMaxReferences = 0x7F;
inline constexpr int32_t kMaxReadingItems = 0xFF;

// A record reference (i32): >= 0 an offset in the main record file; a negative
// value v the offset ~v in the second record file.
inline constexpr int32_t kRecordReferenceBytes = 4;

// One reading of the headword.
struct KeyReadingItem {
  int16_t posCode;
  uint8_t reference;  // low 7 bits: index of the item's record reference
  uint8_t readingIndex;
};
static_assert(sizeof(KeyReadingItem) == 4);

// The smallest entry: a header and an empty key's NUL.
inline constexpr int32_t kMinEntryBytes = sizeof(KeyEntryHeader) + 1;

}  // namespace paged_dict_format

#endif  // VELL_LEXICON_STORE_PAGED_DICT_FORMAT_H_
