/*
 * Pairs a DictDb index of sorted keys with a separate data file. The data file holds a 256-byte
 * header followed by scrambled entry records. Each index record is a headword key, and its entry's
 * two values locate the record in the data file. OpenRefDict opens the index and then the data
 * file, and writes or reads the header. FindHeadword and the step calls position the index,
 * FetchKey loads the current key, FetchRecord reads and unscrambles the data, and ReadEntry parses
 * it into a RefDictEntry. Two subclasses supply the key comparison and the display forms.
 */
#include "client/dictionary/files/ref_dict_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "client/dictionary/files/ref_dict_keys.h"
#include "platform/named_file.h"

namespace refdict {

bool IsFieldCode(uint8_t code) {
  return std::find(std::begin(kFieldCodes), std::end(kFieldCodes), code) !=
         std::end(kFieldCodes);
}

}  // namespace refdict

namespace {

// The data file in |mode| ("wb", "r+b" or "rb"), a regular file only: a
// pipe or a device under the name never blocks the program.
std::FILE* OpenDataFile(const std::string& path, const char* mode) {
  // "wb" creates or truncates for reading and writing, "r+b" opens an existing file for reading
  // and writing, and anything else opens read-only.
  const int flags = mode[0] == 'w'   ? O_RDWR | O_CREAT | O_TRUNC
                    : mode[1] == '+' ? O_RDWR
                                     : O_RDONLY;
  named_file::Error error = named_file::Error::kNone;
  const int fd = named_file::OpenOwnFile(path.c_str(), flags, &error, 0644);
  if (fd < 0) return nullptr;
  // Creation and truncation are already applied to the descriptor, so both writable modes use
  // "r+b".
  std::FILE* file = ::fdopen(fd, flags == O_RDONLY ? "rb" : "r+b");
  // Without this close, the descriptor would stay open when no stream owns it.
  if (file == nullptr) ::close(fd);
  return file;
}

using namespace refdict;

void PutBig(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

uint32_t GetBig(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The double-byte brackets around a sense's second text: 《 and 》.
constexpr char kOpenSecond[] = "\xA1\xB6";
constexpr char kCloseSecond[] = "\xA1\xB7";

}  // namespace

// Zero-initialising |h| keeps the name NUL-terminated, because at most sizeof name - 1 bytes are
// copied. The counters are always big-endian.
void EncodeRefDictHeader(const RefDictInfo& info, uint8_t out[256]) {
  RefDictHeader h{};
  std::memcpy(h.magic, kMagic, sizeof h.magic);
  h.version_major = info.version_major;
  h.version_minor = info.version_minor;
  PutBig(h.counter1, info.counters[0]);
  PutBig(h.counter2, info.counters[1]);
  PutBig(h.counter3, info.counters[2]);
  std::memcpy(h.name, info.name.data(), std::min(info.name.size(), sizeof h.name - 1));
  std::memcpy(out, &h, sizeof h);
}

bool DecodeRefDictHeader(const uint8_t in[256], RefDictInfo* info) {
  RefDictHeader h;
  std::memcpy(&h, in, sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof h.magic) != 0) return false;
  info->version_major = h.version_major;
  info->version_minor = h.version_minor;
  info->counters[0] = GetBig(h.counter1);
  info->counters[1] = GetBig(h.counter2);
  info->counters[2] = GetBig(h.counter3);
  // strnlen bounds a name that fills the field without a NUL.
  info->name.assign(h.name, strnlen(h.name, sizeof h.name));
  return true;
}

// Each stored byte is the plain byte XORed with the stored byte before it, and the first is XORed
// with kScrambleSeed: p0, p1 become s0 = p0 ^ seed and s1 = p1 ^ s0.
void ScrambleRecord(uint8_t* bytes, size_t size) {
  uint8_t previous = kScrambleSeed;
  for (size_t i = 0; i < size; ++i) previous = bytes[i] ^= previous;
}

void UnscrambleRecord(uint8_t* bytes, size_t size) {
  uint8_t previous = kScrambleSeed;
  for (size_t i = 0; i < size; ++i) {
    // The stored byte, not the recovered one, keys the next byte, so it is saved before being
    // overwritten.
    const uint8_t stored = bytes[i];
    bytes[i] = stored ^ previous;
    previous = stored;
  }
}

// ---- string pool, buffers, entries -------------------------------------------

void* StringPool::Allocate(size_t n, bool aligned) {
  // A zero request still takes a byte, so every call returns a distinct pointer.
  if (n == 0) n = 1;
  for (Block& b : blocks_) {
    // The first block with room wins. Aligned requests round up to a multiple of 4, so a used
    // count of 5 starts at 8. The at <= size test keeps size - at from wrapping.
    size_t at = aligned ? (b.used + 3) / 4 * 4 : b.used;
    if (at <= b.size && b.size - at >= n) {
      b.used = at + n;
      return b.bytes.get() + at;
    }
  }
  Block block;
  // A request larger than kBlockSize gets a block of exactly its own size.
  block.size = std::max(n, kBlockSize);
  block.bytes.reset(new (std::nothrow) uint8_t[block.size]);
  if (!block.bytes) return nullptr;
  block.used = n;
  try {
    blocks_.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // The byte arrays are separate heap allocations, so growing blocks_ leaves earlier returned
  // pointers in place.
  return blocks_.back().bytes.get();
}

const char* StringPool::Copy(const char* text) {
  const size_t n = std::strlen(text) + 1;
  void* p = Allocate(n, false);
  if (p == nullptr) return nullptr;
  std::memcpy(p, text, n);
  return static_cast<const char*>(p);
}

GrowBuffer::GrowBuffer(size_t first) { Reserve(first); }

GrowBuffer::~GrowBuffer() { std::free(data_); }

uint8_t* GrowBuffer::Reserve(size_t n) {
  if (n <= capacity_ && data_ != nullptr) return data_;
  // On failure realloc keeps the old data and the old capacity. Reserve never shrinks.
  void* grown = std::realloc(data_, n);
  if (grown == nullptr) return nullptr;
  data_ = static_cast<uint8_t*>(grown);
  capacity_ = n;
  return data_;
}

int32_t RefDictEntry::AddEntryField(uint8_t code, const char* text) {
  // The text is copied into the entry's own pool first, so the entry outlives the record buffer it
  // was parsed from.
  const char* copy = pool_.Copy(text);
  if (copy == nullptr) return kNoMemory;
  try {
    if (code == kSense) {
      senses.push_back({copy, nullptr, code});
      joined_valid_ = false;
    } else if (code == kSenseSecond) {
      // A second text needs a sense before it to attach to; its copy stays in the pool even when
      // refused.
      if (senses.empty()) return kNoSense;
      senses.back().second = copy;
      joined_valid_ = false;
    } else {
      fields.push_back({code, copy});
    }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

// The joined text is cached until a sense changes. Senses "a" with second "b" and then "c" give a,
// kOpenSecond, b, kCloseSecond, "/c".
const std::string& RefDictEntry::JoinSenses() {
  if (joined_valid_) return joined_;
  joined_.clear();
  for (const RefDictSense& s : senses) {
    if (!joined_.empty()) joined_ += '/';
    joined_ += s.text;
    if (s.second != nullptr) {
      joined_ += kOpenSecond;
      joined_ += s.second;
      joined_ += kCloseSecond;
    }
  }
  joined_valid_ = true;
  return joined_;
}

// ---- the file -----------------------------------------------------------------

RefDictFile::RefDictFile(const char* index_extension, const char* data_extension,
                         size_t key_size, size_t record_size)
    : index_extension_(index_extension),
      data_extension_(data_extension),
      key_(key_size),
      record_(record_size) {}

RefDictFile::~RefDictFile() { CloseRefDict(); }

int32_t RefDictFile::OpenRefDict(const std::string& base, int mode) {
  CloseRefDict();
  const char* index_mode;
  const char* data_mode;
  switch (mode) {
    case kCreate:
      index_mode = "w+";
      data_mode = "wb";
      break;
    case kUpdate:
      index_mode = "r+";
      data_mode = "r+b";
      break;
    case kRead:
      index_mode = "r";
      data_mode = "rb";
      break;
    default:
      return Keep(0);
  }
  // Zero sizes take the DictDb defaults.
  int32_t st = DictDbOpenFile(base + index_extension_, index_mode, 0, 0, 0);
  if (st < 0) return Keep(st);
  data_ = OpenDataFile(base + data_extension_, data_mode);
  // The index is already open here, so it is closed again to leave nothing half-open.
  if (data_ == nullptr) {
    DictDbClose();
    return Keep(kDataOpenFailed);
  }
  mode_ = mode;
  // Creating writes whatever info_ holds, while updating and reading load info_ from the file.
  st = mode == kCreate ? WriteRefDictHeader() : ReadRefDictHeader();
  if (st < 0) {
    mode_ = -1;
    std::fclose(data_);
    data_ = nullptr;
    DictDbClose();
    return Keep(st);
  }
  struct stat info {};
  // The size bounds every record read. When fstat fails it is 0, so any record of nonzero length
  // is refused.
  data_size_ =
      ::fstat(::fileno(data_), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
  return Keep(0);
}

int32_t RefDictFile::CloseRefDict() {
  if (data_ == nullptr) return Keep(DictDbClose());
  // Writable modes rewrite the header so that changes to info_ reach the file; that write's status
  // is not returned.
  if (mode_ == kCreate || mode_ == kUpdate) WriteRefDictHeader();
  std::fclose(data_);
  data_ = nullptr;
  mode_ = -1;
  key_length_ = record_length_ = 0;
  return Keep(DictDbClose());
}

int32_t RefDictFile::WriteRefDictHeader() {
  uint8_t raw[kHeaderSize];
  EncodeRefDictHeader(info_, raw);
  if (data_ == nullptr || std::fseek(data_, 0, SEEK_SET) != 0 ||
      std::fwrite(raw, 1, sizeof raw, data_) != sizeof raw)
    return Keep(kShortWrite);
  return Keep(0);
}

int32_t RefDictFile::ReadRefDictHeader() {
  uint8_t raw[kHeaderSize];
  if (data_ == nullptr || std::fseek(data_, 0, SEEK_SET) != 0 ||
      std::fread(raw, 1, sizeof raw, data_) != sizeof raw)
    return Keep(kShortRead);
  if (!DecodeRefDictHeader(raw, &info_)) return Keep(kBadMagic);
  return Keep(0);
}

uint8_t RefDictFile::HomographCount() const {
  // A key record is the headword, its NUL, then an optional count byte. For "run", NUL, 3 with
  // key_length_ 5: n = 3, byte 4 is 3, and the result is 3. An absent or zero byte counts as 1.
  const size_t n = strnlen(key(), key_length_);
  if (n + 1 < key_length_ && key_.data()[n + 1] != 0) return key_.data()[n + 1];
  return 1;
}

int32_t RefDictFile::FindHeadword(const char* word) {
  int32_t st = DictDbFind(word);
  if (st < 0) return Keep(st);
  // On an exact match the result is the homograph count, so it is at least 1.
  if (st == 1) {
    st = FetchKey();
    if (st < 0) return st;
    return Keep(HomographCount());
  }
  // On a miss the following record's key is loaded and 0 returned, and kNoRecord past the last
  // key.
  st = StepNextKey();
  if (st < 0) return st;
  if (st == 0) return Keep(kNoRecord);
  st = FetchKey();
  return st < 0 ? st : Keep(0);
}

int32_t RefDictFile::StepNextKey() { return Keep(DictDbNext()); }

int32_t RefDictFile::StepPrevKey() { return Keep(DictDbPrev()); }

int32_t RefDictFile::FetchKey() {
  for (;;) {
    // One byte is kept for a closing NUL.
    uint32_t size = static_cast<uint32_t>(key_.capacity() - 1);
    const int32_t st = DictDbReadRecord(&size, key_.data());
    if (st == 1) {
      key_length_ = size;
      key_.data()[size] = 0;
      return Keep(0);
    }
    // A missing current record after a successful find or step is reported as kBadMagic.
    if (st == 0) return Keep(kBadMagic);
    if (st != dictdb::kTooLarge) return Keep(st);
    if (key_.Reserve(size_t{size} + 1) == nullptr) return Keep(kNoMemory);
  }
}

int32_t RefDictFile::FetchRecord() {
  uint32_t length = 0, offset = 0;
  // The entry's second word arrives in |length| and its first in |offset|.
  if (DictDbGetRecordValues(&length, &offset) == 0) return Keep(kNoRecord);
  // The sum is taken in 64 bits, so an offset near 2^32 plus a length cannot wrap below
  // data_size_.
  if (uint64_t{offset} + length > data_size_) return Keep(kShortRecord);
  // One extra byte holds the NUL that ends the last text.
  if (record_.Reserve(size_t{length} + 1) == nullptr) return Keep(kNoMemory);
  if (std::fseek(data_, static_cast<long>(offset), SEEK_SET) != 0 ||
      std::fread(record_.data(), 1, length, data_) != length)
    return Keep(kShortRecord);
  UnscrambleRecord(record_.data(), length);
  record_.data()[length] = 0;
  record_length_ = length;
  return Keep(0);
}

std::unique_ptr<RefDictEntry> RefDictFile::ReadEntry() {
  if (FetchKey() < 0 || FetchRecord() < 0) return nullptr;
  std::unique_ptr<RefDictEntry> entry(new (std::nothrow) RefDictEntry);
  if (!entry) {
    Keep(kNoMemory);
    return nullptr;
  }
  const uint8_t* r = record_.data();
  // After kLeadingBytes, a record is a run of code bytes, each followed by NUL-terminated text,
  // and ends at a code 0.
  size_t at = kLeadingBytes;
  for (;;) {
    if (at >= record_length_) {  // no closing code 0
      Keep(kBadRecord);
      return nullptr;
    }
    const uint8_t code = r[at++];
    if (code == 0) break;
    const void* end = std::memchr(r + at, 0, record_length_ - at);
    // A field is refused if its code is not in kFieldCodes or if its text has no NUL before
    // record_length_, so parsing never leaves the record.
    if (!IsFieldCode(code) || end == nullptr) {
      Keep(kBadRecord);
      return nullptr;
    }
    const int32_t st = entry->AddEntryField(code, reinterpret_cast<const char*>(r + at));
    if (st < 0) {
      Keep(st);
      return nullptr;
    }
    // Resumes just past the text's NUL, at the next code byte.
    at = static_cast<size_t>(static_cast<const uint8_t*>(end) - r) + 1;
  }
  entry->headword = DisplayKey(key());
  Keep(0);
  return entry;
}

// ---- the two kinds ------------------------------------------------------------

EngRefDictFile::~EngRefDictFile() = default;

int EngRefDictFile::DictDbCompareKeys(const char* key, const char* stored_key) const {
  return CompareEngKeys(key, stored_key);
}

std::string EngRefDictFile::DisplayKey(const char* key) const {
  return EngDisplayKey(key);
}

std::string EngRefDictFile::KeyLabel() const {
  std::string word = key();
  const size_t mark = word.find(kHomographMark);
  if (mark != std::string::npos) word.erase(mark);
  // The count becomes one leading character: count 2 with key "lead" gives "2lead". Any text from
  // kHomographMark on is dropped first.
  return std::string(1, static_cast<char>('0' + HomographCount())) + word;
}

int EngRefDictFile::CompareLabels(const char* a, const char* b) const {
  // The leading count character is skipped unless the label is empty, so labels sort by word
  // alone.
  return CompareEngKeys(a[0] != 0 ? a + 1 : a, b[0] != 0 ? b + 1 : b);
}

DbcsRefDictFile::~DbcsRefDictFile() = default;

int DbcsRefDictFile::DictDbCompareKeys(const char* key, const char* stored_key) const {
  return CompareDbcsKeys(key, stored_key);
}

// DBCS keys are shown as stored.
std::string DbcsRefDictFile::DisplayKey(const char* key) const { return key; }

std::string DbcsRefDictFile::KeyLabel() const {
  // Unlike the English form, nothing is stripped from the key before the count is prefixed.
  return std::string(1, static_cast<char>('0' + HomographCount())) + key();
}

int DbcsRefDictFile::CompareLabels(const char* a, const char* b) const {
  return CompareDbcsKeys(a[0] != 0 ? a + 1 : a, b[0] != 0 ? b + 1 : b);
}
