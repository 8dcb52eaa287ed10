/*
 * Stores key-sorted records in a two-level file. After a header come an index table and the pool
 * of its keys, both loaded whole. Then come blocks of records, one of which sits in the block
 * buffer at a time. DictDbStream reads and writes a regular file, possibly through an in-memory
 * image written back at Close, and the signature sets the byte order of every table word.
 * DictDbOpenFile comes first; DictDbFind, DictDbFirst or DictDbLast then set the cursors that
 * DictDbNext, DictDbPrev and the record calls use. DictDbFlush and DictDbClose write back the
 * index, pool and header.
 */
#include "client/dictionary/files/dict_db.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/named_file.h"

namespace {

using namespace dictdb;

// Reads big-endian when |big| is set: bytes 01 02 03 04 give 0x01020304, and otherwise 0x04030201.
uint32_t LoadWord(const uint8_t* p, bool big) {
  if (big)
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
         uint32_t{p[3]} << 24;
}

void StoreWord(uint8_t* p, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) {
    const int shift = big ? 24 - 8 * i : 8 * i;
    p[i] = static_cast<uint8_t>(v >> shift);
  }
}

uint16_t LoadHalf(const uint8_t* p, bool big) {
  return static_cast<uint16_t>(big ? p[0] << 8 | p[1] : p[0] | p[1] << 8);
}

void StoreHalf(uint8_t* p, uint16_t v, bool big) {
  p[big ? 1 : 0] = static_cast<uint8_t>(v);
  p[big ? 0 : 1] = static_cast<uint8_t>(v >> 8);
}

// A block's stored offset as a file position.
uint64_t BlockPosition(int32_t stored) {
  // A negative stored offset is the bitwise complement of the position, so -1 gives 0 and -5 gives
  // 4. A stored value with its sign bit set still yields where the block lies.
  return static_cast<uint32_t>(stored < 0 ? ~stored : stored);
}

// A new file's header has a little-endian signature, the current version, and the index placed
// right after the header. Its sizes stay zero until a flush.
DictDbHeader FreshHeader() {
  DictDbHeader h{};
  std::memcpy(h.signature, kSignatureLittle, 4);
  h.version = kVersion;
  h.index_offset = kHeaderSize;
  return h;
}

}  // namespace

// Lays out 36 bytes: the signature, two 16-bit halves at 4 and 6, then seven 32-bit words from 8
// to 36. The halves and words use the byte order |swapped| selects.
void EncodeDictDbHeader(const DictDbHeader& h, bool swapped, uint8_t out[36]) {
  std::memcpy(out, h.signature, 4);
  StoreHalf(out + 4, h.version, swapped);
  StoreHalf(out + 6, h.reserved0, swapped);
  const uint32_t words[7] = {h.index_size,  h.pool_size,   h.block_size,  h.reserved[0],
                             h.reserved[1], h.reserved[2], h.index_offset};
  for (int i = 0; i < 7; ++i) StoreWord(out + 8 + 4 * i, words[i], swapped);
}

// The signature alone decides the byte order. Any other four bytes refuse the header before a
// field is read.
bool DecodeDictDbHeader(const uint8_t in[36], DictDbHeader* h, bool* swapped) {
  if (std::memcmp(in, kSignatureLittle, 4) == 0) {
    *swapped = false;
  } else if (std::memcmp(in, kSignatureBig, 4) == 0) {
    *swapped = true;
  } else {
    return false;
  }
  std::memcpy(h->signature, in, 4);
  h->version = LoadHalf(in + 4, *swapped);
  h->reserved0 = LoadHalf(in + 6, *swapped);
  uint32_t* words[7] = {&h->index_size,  &h->pool_size,   &h->block_size,
                        &h->reserved[0], &h->reserved[1], &h->reserved[2],
                        &h->index_offset};
  for (int i = 0; i < 7; ++i) *words[i] = LoadWord(in + 8 + 4 * i, *swapped);
  return true;
}

// ---- the stream -------------------------------------------------------------

bool DictDbStream::Open(const std::string& path, const char* mode) {
  // Closing first lets one stream be reopened. The mode is "w+", "r+" or a one-letter read mode,
  // optionally followed by a capacity in bytes for the in-memory image, as in "r+65536" or
  // "r4096".
  Close();
  const bool create = std::strncmp(mode, "w+", 2) == 0;
  const bool update = std::strncmp(mode, "r+", 2) == 0;
  const bool writable = create || update;
  const char* rest = mode + (writable ? 2 : 1);
  long capacity = 0;
  if (std::sscanf(rest, "%ld", &capacity) != 1) capacity = 0;
  // A pipe or a device under the name never blocks the program: only a
  // regular file is opened.
  named_file::Error error = named_file::Error::kNone;
  int fd = named_file::OpenOwnFile(path.c_str(),
                                   create   ? O_RDWR | O_CREAT
                                   : update ? O_RDWR
                                            : O_RDONLY,
                                   &error, 0644);
  // "r+" on a missing file creates it, so an update can start a new file.
  if (fd < 0 && update && error == named_file::Error::kNotFound)
    fd = named_file::OpenOwnFile(path.c_str(), O_RDWR | O_CREAT, &error, 0644);
  if (fd < 0) return false;
  // Writers keep other writers out; readers deny nothing.
  if (writable && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // Truncation comes after the lock, so a file another writer holds is never emptied.
  if (create && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, writable ? "r+b" : "rb");
  if (file_ == nullptr) {
    ::close(fd);
    return false;
  }
  path_ = path;
  std::snprintf(mode_, sizeof mode_, "%s", mode);
  read_only_ = !writable;
  const uint64_t length = Length();
  // The image is used only when the capacity exceeds the file's length, and it is loaded whole. A
  // failed read or allocation falls back to direct file I/O with the image cleared.
  if (capacity > 0 && static_cast<uint64_t>(capacity) > length) {
    try {
      image_.resize(length);
      image_capacity_ = static_cast<size_t>(capacity);
      use_image_ = std::fseek(file_, 0, SEEK_SET) == 0 &&
                   std::fread(image_.data(), 1, length, file_) == length;
    } catch (const std::bad_alloc&) {
      use_image_ = false;
    }
    if (!use_image_) image_.clear();
    position_ = 0;
  }
  return true;
}

// A writable image is written back from offset 0 before fclose. The result is false if either step
// fails, and the stream is reset so that Open can be called again.
bool DictDbStream::Close() {
  if (file_ == nullptr) return true;
  bool ok = true;
  if (use_image_ && !read_only_) {
    ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
         std::fwrite(image_.data(), 1, image_.size(), file_) == image_.size();
  }
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  use_image_ = false;
  image_.clear();
  image_.shrink_to_fit();
  image_capacity_ = 0;
  position_ = 0;
  return ok;
}

bool DictDbStream::Seek(uint64_t offset) {
  if (file_ == nullptr) return false;
  if (use_image_) {
    // Seeking past the image's end grows it with zero bytes, up to the capacity. A seek beyond the
    // capacity fails.
    if (offset > image_capacity_) return false;
    if (offset > image_.size()) image_.resize(offset);
    position_ = offset;
    return true;
  }
  // fseeko takes a signed off_t, so larger offsets are refused.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  return ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

size_t DictDbStream::Read(void* buffer, size_t size) {
  if (file_ == nullptr) return 0;
  if (use_image_) {
    const size_t n =
        position_ < image_.size() ? std::min(size, image_.size() - position_) : 0;
    std::memcpy(buffer, image_.data() + position_, n);
    position_ += n;
    return n;
  }
  return std::fread(buffer, 1, size, file_);
}

size_t DictDbStream::Write(const void* buffer, size_t size) {
  if (file_ == nullptr || read_only_) return 0;
  if (use_image_) {
    // Writes to the image are clipped at its capacity, so a write that crosses it returns a short
    // count. Callers here treat a short count as a failed write.
    const size_t n =
        position_ < image_capacity_ ? std::min(size, image_capacity_ - position_) : 0;
    if (position_ + n > image_.size()) image_.resize(position_ + n);
    std::memcpy(image_.data() + position_, buffer, n);
    position_ += n;
    return n;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  // fwrite may write less than asked, so the loop retries the rest until a call writes nothing.
  while (done < size) {
    const size_t n = std::fwrite(bytes + done, 1, size - done, file_);
    if (n == 0) break;
    done += n;
  }
  return done;
}

uint64_t DictDbStream::Length() const {
  if (file_ == nullptr) return 0;
  if (use_image_) return image_.size();
  // Buffered writes are flushed first so that fstat counts them in the size.
  std::fflush(file_);
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

// ---- tables -----------------------------------------------------------------

uint32_t DictDbTable::Word(const uint8_t* p) const { return LoadWord(p, swapped); }

void DictDbTable::SetWord(uint8_t* p, uint32_t value) const {
  StoreWord(p, value, swapped);
}

// After a failed search |current| is 0 and |upper| names the entry above the sought key; an
// |upper| of 0 means no entry follows. Once positioned, stepping stops at the last entry.
int32_t DictDbTable::StepNext() {
  const uint32_t count = Count();
  if (current == 0) {
    if (upper == 0 || upper > count) return 0;
    current = upper;
    return 1;
  }
  if (current >= count) return 0;
  ++current;
  return 1;
}

// Works like StepNext downward, starting from |lower|, the entry below the sought key.
int32_t DictDbTable::StepPrev() {
  if (current == 0) {
    if (lower == 0 || lower > Count()) return 0;
    current = lower;
    return 1;
  }
  if (current <= 1) return 0;
  --current;
  return 1;
}

// The table keeps its byte size in its first word and its count in the second. Deleting shifts the
// later entries down by one, updates both words and marks the table changed. The cursor stays on
// the entry that moved into place, or falls back to the new last entry. Deleting the only entry
// resets the table.
int32_t DictDbTable::DeleteEntry() {
  const uint32_t count = Count();
  if (current == 0 || current > count) return kBadMode;
  std::memmove(Entry(current), Entry(current + 1), (count - current) * kEntrySize);
  SetWord(base + 4, count - 1);
  SetWord(base, kTableHead + (count - 1) * kEntrySize);
  changed = true;
  if (count == 1) {
    Reset();
  } else if (current > count - 1) {
    current = count - 1;
  }
  return 0;
}

// ---- the file ---------------------------------------------------------------

DictDb::~DictDb() { DictDbClose(); }

int32_t DictDb::DictDbOpen(const std::string& path, const char* mode) {
  uint32_t flags = 0;
  // "w+" marks a new file and "r+" leaves the flags clear. Any other mode starting with 'r' is
  // read-only, and anything else is refused.
  if (std::strncmp(mode, "w+", 2) == 0) {
    flags = kFlagNewFile;
  } else if (std::strncmp(mode, "r+", 2) == 0) {
    flags = 0;
  } else if (mode[0] == 'r') {
    flags = kFlagReadOnly;
  } else {
    return kBadMode;
  }
  if (!stream_.Open(path, mode)) return kOpenFailed;
  const bool writable = (flags & kFlagReadOnly) == 0;
  uint8_t raw[kHeaderSize];
  const size_t n = stream_.Seek(0) ? stream_.Read(raw, sizeof raw) : 0;
  if (n < kHeaderSize) {
    // A writable file with no bytes at all becomes a new file with a fresh header. A short header
    // on any other file is refused.
    if (writable && stream_.Length() == 0) {
      header_ = FreshHeader();
      flags_ = kFlagNewFile;
      return 0;
    }
    stream_.Close();
    return kShortRead;
  }
  DictDbHeader header{};
  bool swapped = false;
  // A header whose version is above kVersion is refused.
  if (!DecodeDictDbHeader(raw, &header, &swapped) || header.version > kVersion) {
    stream_.Close();
    return kBadFormat;
  }
  header_ = header;
  // Only the read-only and swapped flags come from here. kFlagNewFile is set only on the
  // empty-file path above.
  flags_ = (flags & kFlagReadOnly) | (swapped ? kFlagSwapped : 0);
  return 0;
}

// Drops all buffers and cursors. A block offset of -1 means no block is loaded.
void DictDb::FreeBuffers() {
  index_buffer_ = {};
  pool_ = {};
  block_buffer_ = {};
  index_ = {};
  records_ = {};
  pool_used_ = 0;
  block_offset_ = -1;
  block_length_ = 0;
}

int32_t DictDb::DictDbOpenFile(const std::string& path, const char* mode,
                               uint32_t block_count, uint32_t entries_per_block,
                               uint32_t key_length) {
  if (open_) DictDbClose();
  FreeBuffers();
  int32_t st = DictDbOpen(path, mode);
  if (st < 0) return st;
  // When both counts are zero, the shape is 512 blocks of 512 entries. A block count given alone
  // is taken as the total number of entries and divided by 512, so 10240 gives 20 blocks.
  if (entries_per_block == 0) {
    if (block_count == 0) {
      block_count = entries_per_block = 512;
    } else {
      entries_per_block = 512;
      block_count /= 512;
    }
  }
  if (key_length == 0) key_length = 16;
  // A stored size larger than the whole file is damage, not a reason to
  // allocate.
  const uint64_t length = stream_.Length();
  if ((flags_ & kFlagNewFile) == 0 &&
      (header_.index_size > length || header_.pool_size > length ||
       header_.block_size > length)) {
    stream_.Close();
    return kBadFormat;
  }
  constexpr uint64_t kLimit = 1u << 30;
  // Each buffer takes the larger of the size the header records and the size the requested shape
  // needs. The index, for example, needs kTableHead plus one kEntrySize entry per block.
  const uint64_t index_bytes = std::max<uint64_t>(
      header_.index_size, uint64_t{kEntrySize} * block_count + kTableHead);
  const uint64_t pool_bytes =
      std::max<uint64_t>(header_.pool_size, uint64_t{key_length} * block_count);
  const uint64_t block_bytes = std::max<uint64_t>(
      header_.block_size,
      (uint64_t{key_length} + kEntrySize) * entries_per_block + kBlockHead);
  // Each buffer is capped at 1 GiB.
  if (index_bytes > kLimit || pool_bytes > kLimit || block_bytes > kLimit) {
    stream_.Close();
    return kNoMemory;
  }
  try {
    index_buffer_.assign(index_bytes, 0);
    pool_.assign(pool_bytes + 1, 0);  // a NUL past the pool's last byte
    block_buffer_.assign(block_bytes, 0);
  } catch (const std::bad_alloc&) {
    FreeBuffers();
    stream_.Close();
    return kNoMemory;
  }
  const bool swapped = (flags_ & kFlagSwapped) != 0;
  index_.base = index_buffer_.data();
  index_.capacity = static_cast<uint32_t>(index_bytes);
  index_.swapped = swapped;
  // The record table starts four bytes into the block buffer, past the block's first word.
  records_.base = block_buffer_.data() + 4;
  records_.capacity = static_cast<uint32_t>(block_bytes - 4);
  records_.swapped = swapped;
  // A failed load frees the buffers and closes the stream, leaving the object as if it had never
  // been opened.
  st = LoadIndex();
  if (st < 0) {
    FreeBuffers();
    stream_.Close();
    return st;
  }
  open_ = true;
  return 0;
}

int32_t DictDb::LoadIndex() {
  // A new file gets its header written at once, little-endian, along with an empty index and an
  // empty pool.
  if (flags_ & kFlagNewFile) {
    uint8_t raw[kHeaderSize];
    EncodeDictDbHeader(header_, false, raw);
    if (!stream_.Seek(0) || stream_.Write(raw, sizeof raw) < sizeof raw)
      return kShortWrite;
    index_.SetWord(index_.base, kTableHead);
    index_.SetWord(index_.base + 4, 0);
    pool_used_ = 0;
    return 0;
  }
  if (header_.index_size > index_buffer_.size()) return kTooLarge;
  if (header_.index_size == 0) {
    // A file that was made and closed without records: its header alone.
    index_.SetWord(index_.base, kTableHead);
    index_.SetWord(index_.base + 4, 0);
    pool_used_ = 0;
    return 0;
  }
  if (header_.index_size < kTableHead) return kBadFormat;
  if (!stream_.Seek(header_.index_offset)) return kSeekFailed;
  // The pool is read right after the index, with no seek between, because DictDbFlush writes it
  // straight after the index.
  if (stream_.Read(index_buffer_.data(), header_.index_size) < header_.index_size)
    return kShortRead;
  // pool_ holds one extra NUL byte, so only its first size()-1 bytes can hold stored keys.
  if (header_.pool_size > pool_.size() - 1) return kTooLarge;
  if (stream_.Read(pool_.data(), header_.pool_size) < header_.pool_size)
    return kShortRead;
  pool_used_ = header_.pool_size;
  index_.Reset();
  records_.Reset();
  // The index is checked before any search follows its offsets.
  return CheckIndex();
}

// Every index entry names a key inside the pool, NUL-terminated there, and a
// block that the block buffer holds.
int32_t DictDb::CheckIndex() const {
  const uint32_t count = index_.Count();
  // The count must fit in the bytes the header says the index holds.
  if (count > (header_.index_size - kTableHead) / kEntrySize) return kBadFormat;
  for (uint32_t i = 1; i <= count; ++i) {
    const uint8_t* e = index_.Entry(i);
    const uint32_t length = index_.Word(e + 4);
    const uint32_t key = index_.Word(e + 8);
    if (length < kBlockHead || length > block_buffer_.size()) return kBadFormat;
    // The search compares keys as C strings, so each key must end with a NUL before pool_used_.
    if (key >= pool_used_ ||
        std::memchr(pool_.data() + key, 0, pool_used_ - key) == nullptr)
      return kBadFormat;
  }
  return 0;
}

// The block of |length| bytes now in the buffer: its records lie inside it,
// each beginning with a NUL-terminated key.
int32_t DictDb::CheckBlock(uint32_t length) const {
  const uint32_t count = records_.Count();
  if (count > (length - kBlockHead) / kEntrySize) return kBadFormat;
  const uint8_t* block = block_buffer_.data();
  for (uint32_t i = 1; i <= count; ++i) {
    const uint8_t* e = records_.Entry(i);
    const uint32_t offset = records_.Word(e + 8);
    const uint32_t size = records_.Word(e + 12);
    // Each record must lie inside the block, be nonempty and contain a NUL, so key comparisons and
    // copies stay within |length| bytes.
    if (offset >= length || size == 0 || size > length - offset) return kBadFormat;
    if (std::memchr(block + offset, 0, size) == nullptr) return kBadFormat;
  }
  return 0;
}

// Writes only a changed block that is loaded, back to where it was read and with the length it was
// read with.
int32_t DictDb::WriteBlockBack() {
  if (!records_.changed || block_offset_ < 0) return 0;
  if (!stream_.Seek(static_cast<uint32_t>(block_offset_))) return kSeekFailed;
  if (stream_.Write(block_buffer_.data(), block_length_) < block_length_)
    return kShortWrite;
  records_.changed = false;
  return 0;
}

int32_t DictDb::LoadBlock() {
  if (index_.current == 0 || index_.current > index_.Count()) return kBadFormat;
  const uint8_t* e = index_.Entry(index_.current);
  const auto stored = static_cast<int32_t>(index_.Word(e));
  const uint32_t length = index_.Word(e + 4);
  const auto position = static_cast<int32_t>(BlockPosition(stored));
  // The block already in the buffer is kept, with its cursor and any unwritten changes.
  if (position == block_offset_) return 0;
  // The old block is written back before the buffer is reused, or its changes would be lost.
  int32_t st = WriteBlockBack();
  if (st < 0) return st;
  // No block counts as loaded until the new one is read and checked. On a failure the buffer's
  // head is zeroed.
  block_offset_ = -1;
  records_.Reset();
  if (!stream_.Seek(static_cast<uint32_t>(position))) return kSeekFailed;
  if (stream_.Read(block_buffer_.data(), length) < length) {
    std::memset(block_buffer_.data(), 0, kBlockHead);
    return kShortRead;
  }
  st = CheckBlock(length);
  if (st < 0) {
    std::memset(block_buffer_.data(), 0, kBlockHead);
    return st;
  }
  block_offset_ = position;
  block_length_ = length;
  return 0;
}

int32_t DictDb::DictDbFlush() {
  // A read-only or closed database has nothing to write.
  if (!open_ || (flags_ & kFlagReadOnly)) return 0;
  int32_t st = WriteBlockBack();
  if (st < 0) return st;
  const bool swapped = (flags_ & kFlagSwapped) != 0;
  if (index_.changed) {
    // The index size is recomputed from the count, and the pool is written right after the index,
    // where LoadIndex reads it.
    header_.index_size = kEntrySize * index_.Count() + kTableHead;
    if (!stream_.Seek(header_.index_offset)) return kSeekFailed;
    if (stream_.Write(index_buffer_.data(), header_.index_size) < header_.index_size)
      return kShortWrite;
    header_.pool_size = pool_used_;
    if (stream_.Write(pool_.data(), pool_used_) < pool_used_) return kShortWrite;
    index_.changed = false;
  }
  uint8_t raw[kHeaderSize];
  EncodeDictDbHeader(header_, swapped, raw);
  // The header goes last, in the file's own byte order, and is rewritten on every flush of a
  // writable file.
  if (!stream_.Seek(0) || stream_.Write(raw, sizeof raw) < sizeof raw) return kShortWrite;
  return 0;
}

int32_t DictDb::DictDbClose() {
  if (!open_) return 0;
  // The stream is closed even when the flush fails. A flush error is reported ahead of a close
  // failure.
  const int32_t flushed = DictDbFlush();
  open_ = false;
  FreeBuffers();
  const bool closed = stream_.Close();
  if (flushed < 0) return flushed;
  return closed ? 0 : kCloseFailed;
}

// Binary search over the 1-based entries with a 0-based |mid|, comparing against the
// NUL-terminated key at the pool offset in each entry's third word. A hit walks back to the first
// of equal keys and returns its position. A miss returns 0 and brackets the key: with keys b, d,
// f, the key "e" ends with lower 2 and upper 3, "a" with lower 0 and upper 1, and "g" with lower 3
// and upper 0.
uint32_t DictDb::DictDbSearch(DictDbTable* table, const uint8_t* keys,
                              const char* key) const {
  const uint32_t count = table->Count();
  auto compare = [&](uint32_t zero_based) {
    const uint8_t* e = table->Entry(zero_based + 1);
    return DictDbCompareKeys(key,
                             reinterpret_cast<const char*>(keys + table->Word(e + 8)));
  };
  uint32_t lo = 0, hi = count, last_below = 0, upper = count, mid = 0;
  bool hit = false;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    const int c = compare(mid);
    if (c > 0) {
      lo = mid + 1;
      last_below = mid;
    } else if (c < 0) {
      hi = mid;
      upper = mid;
    } else {
      hit = true;
      break;
    }
  }
  if (hit) {
    while (mid > 0 && compare(mid - 1) == 0) --mid;
    table->current = mid + 1;
    return mid + 1;
  }
  table->current = 0;
  if (hi == 0) {
    table->lower = 0;
    table->upper = 1;
  } else if (lo < count) {
    table->lower = last_below + 1;
    table->upper = upper + 1;
  } else {
    table->lower = count;
    table->upper = 0;
  }
  return 0;
}

int32_t DictDb::DictDbFind(const char* key) {
  if (!open_) return 0;
  // The index search chooses the block to look in. On a miss that is the block whose key lies
  // below, or the first block when none does.
  if (DictDbSearch(&index_, pool_.data(), key) == 0) {
    if (index_.lower != 0) {
      index_.current = index_.lower;
    } else if (index_.Count() > 0) {
      index_.current = 1;
    } else {
      return 0;
    }
    const int32_t st = LoadBlock();
    if (st < 0) return st;
    // A miss leaves the record cursor at 0, with |lower| and |upper| around the key, from which
    // DictDbNext and DictDbPrev step.
    return DictDbSearch(&records_, block_buffer_.data(), key) != 0 ? 1 : 0;
  }
  int32_t st = LoadBlock();
  if (st < 0) return st;
  const uint32_t found = DictDbSearch(&records_, block_buffer_.data(), key);
  // Only a hit on a block's first record, with a block before it, needs the extra check.
  if (found != 1 || index_.current <= 1) return found != 0 ? 1 : 0;
  // Equal records may end the block before.
  const uint32_t here = index_.current;
  // The search in the previous block walks back to the first equal record, so a hit there becomes
  // the current position. Otherwise the cursor returns to the first record of this block.
  index_.current = here - 1;
  st = LoadBlock();
  if (st < 0) return st;
  if (DictDbSearch(&records_, block_buffer_.data(), key) != 0) return 1;
  index_.current = here;
  st = LoadBlock();
  if (st < 0) return st;
  records_.current = 1;
  return 1;
}

// Needs a loaded block. Past the block's last record it moves through later index entries,
// skipping empty blocks, to the first record of the next nonempty one.
int32_t DictDb::DictDbNext() {
  if (!open_ || block_offset_ < 0) return 0;
  if (records_.StepNext() != 0) return 1;
  while (index_.current != 0 && index_.current < index_.Count()) {
    ++index_.current;
    const int32_t st = LoadBlock();
    if (st < 0) return st;
    if (records_.Count() > 0) {
      records_.current = 1;
      return 1;
    }
  }
  return 0;
}

// Mirrors DictDbNext, landing on the last record of an earlier nonempty block.
int32_t DictDb::DictDbPrev() {
  if (!open_ || block_offset_ < 0) return 0;
  if (records_.StepPrev() != 0) return 1;
  while (index_.current > 1) {
    --index_.current;
    const int32_t st = LoadBlock();
    if (st < 0) return st;
    if (records_.Count() > 0) {
      records_.current = records_.Count();
      return 1;
    }
  }
  return 0;
}

// An empty first block falls through to DictDbNext, which finds the next nonempty one.
int32_t DictDb::DictDbFirst() {
  if (!open_ || index_.Count() == 0) return 0;
  index_.current = 1;
  const int32_t st = LoadBlock();
  if (st < 0) return st;
  if (records_.Count() > 0) {
    records_.current = 1;
    return 1;
  }
  return DictDbNext();
}

// An empty last block falls through to DictDbPrev, which finds an earlier nonempty one.
int32_t DictDb::DictDbLast() {
  if (!open_ || index_.Count() == 0) return 0;
  index_.current = index_.Count();
  const int32_t st = LoadBlock();
  if (st < 0) return st;
  if (records_.Count() > 0) {
    records_.current = records_.Count();
    return 1;
  }
  return DictDbPrev();
}

// A buffer too small gets kTooLarge with |size| set to the length needed, so the caller can retry.
// Otherwise the whole record, key included, is copied.
int32_t DictDb::DictDbReadRecord(uint32_t* size, void* buffer) const {
  if (!open_ || block_offset_ < 0 || records_.current == 0) return 0;
  const uint8_t* e = records_.Entry(records_.current);
  const uint32_t offset = records_.Word(e + 8);
  const uint32_t length = records_.Word(e + 12);
  if (*size < length) {
    *size = length;
    return kTooLarge;
  }
  std::memcpy(buffer, block_buffer_.data() + offset, length);
  *size = length;
  return 1;
}

// |a| takes the entry's second word and |b| its first.
int32_t DictDb::DictDbGetRecordValues(uint32_t* a, uint32_t* b) const {
  if (!open_ || block_offset_ < 0 || records_.current == 0) return 0;
  const uint8_t* e = records_.Entry(records_.current);
  *a = records_.Word(e + 4);
  *b = records_.Word(e);
  return 1;
}

// Deletion changes only the block in the buffer. The change reaches the file when another block is
// loaded, or at DictDbFlush or DictDbClose.
int32_t DictDb::DictDbDeleteRecord() {
  if (!open_ || block_offset_ < 0) return kBadMode;
  if (flags_ & kFlagReadOnly) return kBadMode;
  return records_.DeleteEntry();
}
