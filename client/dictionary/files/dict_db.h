// DictDb: the dictionary tools' own keyed record file.
//
//   header (36 bytes at offset 0)   DictDbHeader
//   index  (at header.index_offset) u32 table size, u32 count, count x DictDbIndexEntry
//   key pool (right after the index) the first key of every block, NUL-terminated
//   blocks (where the index says)   u32 block size, u32 table size, u32 count,
//                                   count x DictDbRecordEntry, then the records
//
// The numbers are little-endian in a "DBII" file and big-endian in a "DBMM"
// file (read with the byte-swapped flag).  A record entry's offset counts from
// the start of its block, for the record reader and the key comparison alike;
// a record begins with its key, NUL-terminated.  Index keys and record entries
// are sorted by the derived class's key comparison; files arrive complete
// (dict_db_writer.h writes them), so nothing here inserts a record.
//
// Every number read from a file is checked before it is followed: a block,
// key or record that does not lie inside what was read, or a key without its
// NUL, makes the open or the block load fail with kDbBadFormat, so a search
// never reads outside its buffers.  Statuses are negative; 0 or positive is
// success (see each operation).

#ifndef VELL_CLIENT_DICTIONARY_FILES_DICT_DB_H_
#define VELL_CLIENT_DICTIONARY_FILES_DICT_DB_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dictdb {

inline constexpr int32_t kNoMemory = -1000;
inline constexpr int32_t kBadMode = -1001;   // also: no current entry to delete
inline constexpr int32_t kTooLarge = -1002;  // a stored table or a record beyond a buffer
inline constexpr int32_t kOpenFailed = -2000;
inline constexpr int32_t kCloseFailed = -2001;
inline constexpr int32_t kShortRead = -2002;
inline constexpr int32_t kSeekFailed = -2003;
inline constexpr int32_t kShortWrite = -2004;
inline constexpr int32_t kBadFormat = -9998;  // signature, version, or damaged numbers

inline constexpr char kSignatureLittle[4] = {'D', 'B', 'I', 'I'};
inline constexpr char kSignatureBig[4] = {'D', 'B', 'M', 'M'};
inline constexpr uint16_t kVersion = 1;

inline constexpr uint32_t kHeaderSize = 36;
inline constexpr uint32_t kEntrySize = 16;
inline constexpr uint32_t kTableHead = 8;   // u32 table size, u32 count
inline constexpr uint32_t kBlockHead = 12;  // u32 block size and the table head

// Flags of the object.
inline constexpr uint32_t kFlagReadOnly = 1;
inline constexpr uint32_t kFlagNewFile = 2;
inline constexpr uint32_t kFlagSwapped = 4;

}  // namespace dictdb

struct DictDbHeader {
  char signature[4];
  uint16_t version;
  uint16_t reserved0;
  uint32_t index_size;  // 8 + 16 x index entries
  uint32_t pool_size;
  uint32_t block_size;  // the largest block
  uint32_t reserved[3];
  uint32_t index_offset;
};
static_assert(sizeof(DictDbHeader) == dictdb::kHeaderSize);
static_assert(offsetof(DictDbHeader, index_size) == 8);
static_assert(offsetof(DictDbHeader, index_offset) == 32);

struct DictDbIndexEntry {
  int32_t block_offset;  // negative: the offset's bitwise complement
  uint32_t block_length;
  uint32_t key_offset;  // in the key pool
  uint32_t fourth;      // not read
};
static_assert(sizeof(DictDbIndexEntry) == dictdb::kEntrySize);

struct DictDbRecordEntry {
  uint32_t first;          // a value of the caller: the reference files' data offset
  uint32_t second;         // likewise: the data length
  uint32_t record_offset;  // from the start of the block
  uint32_t record_length;
};
static_assert(sizeof(DictDbRecordEntry) == dictdb::kEntrySize);

// The header's bytes in the file's order, and back.  Decode reads the byte
// order from the signature (false for one it does not know).
void EncodeDictDbHeader(const DictDbHeader& header, bool swapped, uint8_t out[36]);
bool DecodeDictDbHeader(const uint8_t in[36], DictDbHeader* header, bool* swapped);

// The file under a DictDb: a C stream, or a memory image of the whole file
// when the open mode asks for one ("r4096": an image of up to 4096 bytes).
class DictDbStream {
 public:
  ~DictDbStream() { Close(); }
  // "w+", "r+" (falls back to "w+" when the file cannot be opened for
  // update) or "r", optionally followed by a decimal image capacity.  A
  // writable file is locked against other writers; false when it cannot be
  // opened or locked.
  bool Open(const std::string& path, const char* mode);
  // False when writing the image back or closing the file fails.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  bool Seek(uint64_t offset);
  // The bytes read or written.
  size_t Read(void* buffer, size_t size);
  size_t Write(const void* buffer, size_t size);
  // The length of the file (or the image).
  uint64_t Length() const;
  bool read_only() const { return read_only_; }

 private:
  FILE* file_ = nullptr;
  std::string path_;
  char mode_[16] = {};
  bool read_only_ = false;
  bool use_image_ = false;
  std::vector<uint8_t> image_;
  size_t image_capacity_ = 0;
  size_t position_ = 0;
};

// One sorted table of 16-byte entries (the index, or a block's records).
// |base| points at its head: u32 table size, u32 count, then the entries.
// Positions are 1-based; 0 is none.
struct DictDbTable {
  uint8_t* base = nullptr;
  uint32_t capacity = 0;  // bytes at |base|
  bool changed = false;
  uint32_t current = 0;
  uint32_t lower = 0;
  uint32_t upper = 0;

  bool swapped = false;  // the numbers are big-endian

  uint32_t Word(const uint8_t* p) const;
  void SetWord(uint8_t* p, uint32_t value) const;
  uint32_t Count() const { return Word(base + 4); }
  uint8_t* Entry(uint32_t position) const {  // 1-based
    return base + dictdb::kTableHead + (position - 1) * dictdb::kEntrySize;
  }
  void Reset() { current = lower = upper = 0; }
  // 1 moved, 0 at the end.
  int32_t StepNext();
  int32_t StepPrev();
  // Removes the current entry: 0, or dictdb::kBadMode without one.
  int32_t DeleteEntry();
};

class DictDb {
 public:
  DictDb() = default;
  virtual ~DictDb();
  DictDb(const DictDb&) = delete;
  DictDb& operator=(const DictDb&) = delete;

  // Negative, 0 or positive as |key| sorts before, equal to or after
  // |stored_key|.  Both are NUL-terminated.
  virtual int DictDbCompareKeys(const char* key, const char* stored_key) const = 0;

  // Opens and loads the index (0 for the sizes: the defaults).  0 or a status.
  int32_t DictDbOpenFile(const std::string& path, const char* mode, uint32_t block_count,
                         uint32_t entries_per_block, uint32_t key_length);
  // 0, or kCloseFailed (after flushing what changed).
  int32_t DictDbClose();
  int32_t DictDbFlush();
  // 1 found (positioned on the first equal record), 0 not found (no current
  // record; the neighbours are set), or a negative status.
  int32_t DictDbFind(const char* key);
  // 1 moved, 0 at the end / beginning, or a negative status.
  int32_t DictDbNext();
  int32_t DictDbPrev();
  // The first or last record of the file: 1, 0 when empty, or a status.
  int32_t DictDbFirst();
  int32_t DictDbLast();
  // Copies the current record.  |size|: capacity in, record length out.
  // 1 copied, 0 no current record, kTooLarge when it does not fit.
  int32_t DictDbReadRecord(uint32_t* size, void* buffer) const;
  // The current record entry's second word in |a| and its first in |b|;
  // 0 when there is no current record, else 1.
  int32_t DictDbGetRecordValues(uint32_t* a, uint32_t* b) const;
  // Removes the current record of the buffered block (written back by the
  // next flush): 0, or kBadMode without one.
  int32_t DictDbDeleteRecord();

  bool is_open() const { return open_; }
  uint32_t flags() const { return flags_; }
  const DictDbHeader& header() const { return header_; }

  // The binary search of |table| for |key|: the 1-based position of the
  // first equal entry (made current), or 0 with the neighbours set.  An
  // entry's third word is its key's offset from |keys|.
  uint32_t DictDbSearch(DictDbTable* table, const uint8_t* keys, const char* key) const;

 protected:
  int32_t DictDbOpen(const std::string& path, const char* mode);

 private:
  int32_t LoadIndex();
  int32_t CheckIndex() const;
  int32_t CheckBlock(uint32_t length) const;
  int32_t LoadBlock();  // the block of the index's current entry
  int32_t WriteBlockBack();
  void FreeBuffers();

  int32_t block_offset_ = -1;  // the buffered block's offset (-1 none)
  uint32_t block_length_ = 0;
  std::vector<uint8_t> index_buffer_;
  DictDbTable index_;
  std::vector<uint8_t> pool_;
  uint32_t pool_used_ = 0;
  std::vector<uint8_t> block_buffer_;
  DictDbTable records_;
  DictDbStream stream_;
  DictDbHeader header_{};
  bool open_ = false;
  uint32_t flags_ = 0;
};

#endif  // VELL_CLIENT_DICTIONARY_FILES_DICT_DB_H_
