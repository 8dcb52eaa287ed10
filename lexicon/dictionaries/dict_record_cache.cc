/*
 * Keeps the system dictionary files open and holds one record store per sentence, kept in the
 * single g_dict global. GetDictRecord resolves a (kind, ref) pair in one of three ways: to a
 * registered address, to an offset in the record buffer, or through a hash cache keyed by kind and
 * ref that gives the buffer offset of a record copied there earlier. A record read from a
 * dictionary goes through ReadDictRecord into the scratch block, is zero-padded and validated, and
 * is then appended at the buffer's fill point, where MarkStart sets the bit that later makes its
 * offset acceptable. OpenSysDict must run first to create the cache and open the files.
 * ResetSentenceCaches clears the cache, the start bits and the fill point together, so offsets
 * handed out before it no longer name records.
 */
#include "lexicon/dictionaries/dict_record_cache.h"

#include <cstdlib>
#include <cstring>

#include "lexicon/base/hash_table.h"
#include "lexicon/dictionaries/learn_dict.h"
#include "lexicon/dictionaries/sys_dict_keys.h"
#include "lexicon/dictionaries/sys_dict_records.h"
#include "lexicon/dictionaries/user_dict_list.h"
#include "lexicon/lookup/reading.h"
#include "lexicon/lookup/token_readings.h"
#include "lexicon/lookup/word_cache.h"

namespace {

// Key given to HashFind and HashAdd. Its two fields mirror the first two of CacheSlot, so
// CompareKey can match a key against a stored slot field by field.
struct CacheKey {
  int32_t kind;
  int32_t ref;
};

struct CacheSlot {
  int32_t kind;
  int32_t ref;
  // Where the cached record's copy begins, as returned by AppendToBuffer; it is valid only until
  // the next ResetSentenceCaches.
  uint32_t offset;  // in the record buffer
};

// The record buffer with a bit for every 4-byte position at which a valid
// record starts, so that a buffer offset from a reading is taken only when it
// names a record.
struct RecordBuffer {
  // Either allocated here (owned) or supplied by the OpenSysDict caller. Its size is a multiple of
  // 4 in both cases.
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  // Bytes in use. AppendToBuffer and StoreCompiledEntries only advance it, and only
  // ResetSentenceCaches sets it back to 0.
  uint32_t fill = 0;
  bool owned = false;
  // One bit for each 4-byte position, 32 positions per word, so one word covers 128 bytes of the
  // buffer.
  uint32_t* starts = nullptr;
};

struct SysDict {
  SysDictRecords* main = nullptr;
  SysDictRecords* second = nullptr;
  HashTable* cache = nullptr;
  RecordBuffer buffer;
  // Indexed by the reference that RegisterRecordAddress returns; a null entry is a free slot.
  DictRecord* addresses[kMaxRecordAddresses] = {};
};

SysDict g_dict;

// Each record read from a dictionary lands here first.
alignas(4) uint8_t g_scratch[kDictRecordMaxBytes];

// Reads and stores on a cache miss go through this block before the record is copied into the
// record buffer.
DictRecord* Scratch() { return reinterpret_cast<DictRecord*>(g_scratch); }

// Picks the bucket from ref alone; records with the same ref but different kinds share a bucket,
// and CompareKey tells them apart. The unsigned cast keeps negative refs in range: 1000 gives 1000
// % 511 = 489, and -1 becomes 4294967295, which gives 31.
int32_t HashRef(const void* key) {
  CacheKey k;
  std::memcpy(&k, key, sizeof k);
  return static_cast<int32_t>(static_cast<uint32_t>(k.ref) % kRecordCacheBuckets);
}

// Tests equality only, with no ordering: 0 when kind and ref both match, 1 otherwise.
int32_t CompareKey(const void* key, const void* slot) {
  CacheKey k;
  CacheSlot s;
  std::memcpy(&k, key, sizeof k);
  std::memcpy(&s, slot, sizeof s);
  return (k.kind == s.kind && k.ref == s.ref) ? 0 : 1;
}

// Caller keeps offset below size, so the word index stays inside the size/128+1 words of starts.
// Offset 260 sets bit 65 % 32 = 1 of word 260 / 128 = 2.
void MarkStart(uint32_t offset) {
  g_dict.buffer.starts[offset / 128] |= 1u << (offset / 4 % 32);
}

// The bounds, fill and alignment checks run before starts is read. This rejects a null buffer, a
// negative offset, space past the fill point and mid-record positions, and it keeps the word index
// inside the allocation.
bool IsStart(int32_t offset) {
  const RecordBuffer& b = g_dict.buffer;
  if (b.bytes == nullptr || offset < 0 || static_cast<uint32_t>(offset) >= b.fill ||
      offset % 4 != 0)
    return false;
  auto at = static_cast<uint32_t>(offset);
  return (b.starts[at / 128] >> (at / 4 % 32) & 1u) != 0;
}

// Frees the bytes only when this module allocated them; a caller's buffer is left alone. Resetting
// to a default RecordBuffer makes IsStart and the Store functions see a null buffer afterwards.
void FreeCache() {
  HashDestroy(g_dict.cache);
  g_dict.cache = nullptr;
  if (g_dict.buffer.owned) std::free(g_dict.buffer.bytes);
  std::free(g_dict.buffer.starts);
  g_dict.buffer = RecordBuffer{};
}

// A caller's buffer size is rounded down to a multiple of 4, so 1030 becomes 1028. The default
// 0x20000 bytes need 1024 + 1 = 1025 start words. If any of the three allocations fails,
// everything is undone together.
Status CreateCache(void* buffer, uint32_t buffer_bytes) {
  if (buffer != nullptr && reinterpret_cast<uintptr_t>(buffer) % 4 != 0)
    return status::kBadArgument;
  RecordBuffer& b = g_dict.buffer;
  b.owned = buffer == nullptr;
  b.size = b.owned ? kDefaultRecordBufferBytes : (buffer_bytes & ~3u);
  b.bytes = b.owned ? static_cast<uint8_t*>(std::malloc(b.size))
                    : static_cast<uint8_t*>(buffer);
  b.starts = static_cast<uint32_t*>(std::calloc(b.size / 128 + 1, sizeof(uint32_t)));
  g_dict.cache = HashCreate(kRecordCacheEntries, sizeof(CacheSlot), kRecordCacheBuckets,
                            HashRef, CompareKey);
  if (b.bytes == nullptr || b.starts == nullptr || g_dict.cache == nullptr) {
    FreeCache();
    return status::kNoMemory;
  }
  return status::kOk;
}

// Safe to call when neither file is open; both pointers are cleared so CheckSysDictFiles reports
// kNotInitialized afterwards.
void CloseFiles() {
  CloseSysDictRecords(g_dict.main);
  CloseSysDictRecords(g_dict.second);
  g_dict.main = nullptr;
  g_dict.second = nullptr;
}

// Reads a record of a dictionary file into the scratch record.  True when a
// record with a positive body length arrived.
bool ReadFromSource(int32_t kind, int32_t ref, DictRecord* scratch) {
  // The two system kinds choose a file. A second dictionary that is absent or was dropped as not
  // whole makes its records unreadable rather than an error.
  if (kind == kSourceSysDict || kind == kSourceSecondSysDict) {
    SysDictRecords* file = kind == kSourceSysDict ? g_dict.main : g_dict.second;
    return file != nullptr && ReadSysDictRecord(file, ref, scratch) > 0;
  }
  // A kind that is neither learning nor user keeps kBadArgument, which makes the read fail.
  Status read = status::kBadArgument;
  if (kind == kSourceLearnDict) {
    read = ReadLearnRecord(ref, scratch, kDictRecordMaxBytes);
  } else if ((kind & kSourceUserDictBit) != 0) {
    read = ReadUserDictRecord(kind, ref, scratch, kDictRecordMaxBytes);
  }
  // The body length is checked again here, because ReadDictRecord's padding and copy depend on it
  // staying within kMaxDictRecordBody.
  return read >= 0 && scratch->length > 0 && scratch->length <= kMaxDictRecordBody;
}

// Copies the record at |record| to the record buffer's fill point; its
// offset, or status::kNoRoom.
Status AppendToBuffer(const DictRecord* record, uint32_t bytes) {
  RecordBuffer& b = g_dict.buffer;
  // Written as size - fill so that it cannot overflow, since fill never exceeds size.
  if (b.bytes == nullptr || bytes > b.size - b.fill) return status::kNoRoom;
  uint32_t at = b.fill;
  std::memcpy(b.bytes + at, record, bytes);
  MarkStart(at);
  b.fill += bytes;
  // The offset fits in the non-negative range of Status, so callers tell an offset from an error
  // by its sign.
  return static_cast<Status>(at);
}

}  // namespace

Status OpenSysDict(const char* mainBase, const char* secondBase, void* buffer,
                   uint32_t bufferBytes) {
  // Any open files are closed first, so a second call replaces the files while the cache and
  // buffer stay.
  CloseFiles();
  g_dict.main = OpenSysDictRecords(mainBase);
  if (g_dict.main == nullptr) return status::kCannotOpen;
  if (!SysDictRecordsWhole(g_dict.main, SysDictRecordsNeeded(kSourceMainDict))) {
    CloseFiles();
    return status::kCannotOpen;
  }
  // The second dictionary is optional. If it cannot be opened or is not whole, it is simply absent
  // and the call still succeeds.
  if (secondBase != nullptr && secondBase[0] != '\0') {
    g_dict.second = OpenSysDictRecords(secondBase);
    if (g_dict.second != nullptr &&
        !SysDictRecordsWhole(g_dict.second, SysDictRecordsNeeded(kSourceSecondDict))) {
      CloseSysDictRecords(g_dict.second);
      g_dict.second = nullptr;
    }
  }
  // Once a cache exists, buffer and bufferBytes of later calls are ignored.
  if (g_dict.cache != nullptr) return status::kOk;
  return CreateCache(buffer, bufferBytes);
}

Status CheckSysDictFiles() {
  if (g_dict.main == nullptr) return status::kNotInitialized;
  // Checks wholeness against the headers alone, with 0 as the needed record count.
  if (!SysDictRecordsWhole(g_dict.main, 0)) return status::kCannotOpen;
  if (g_dict.second != nullptr && !SysDictRecordsWhole(g_dict.second, 0))
    return status::kCannotOpen;
  return status::kOk;
}

void CloseSysDict() {
  CloseFiles();
  FreeCache();
  // Registered references are dropped as well, so GetDictRecord reports them missing until they
  // are registered again.
  for (DictRecord*& a : g_dict.addresses) a = nullptr;
}

void SysDictStamp(char* out) {
  if (g_dict.main == nullptr) {
    out[0] = '\0';
    return;
  }
  // Eight date bytes, a blank, eight time bytes and the NUL at index 17 fill the 18 bytes of
  // kSysDictStampSize.
  std::memcpy(out, g_dict.main->header.date, 8);
  out[8] = ' ';
  std::memcpy(out + 9, g_dict.main->header.time, 8);
  out[17] = '\0';
}

void ResetSentenceCaches() {
  RecordBuffer& b = g_dict.buffer;
  if (g_dict.cache != nullptr) HashClear(g_dict.cache);
  // Only bits below fill can have been set, so only those words are cleared: a fill of 300 clears
  // 300 / 128 + 1 = 3 words.
  if (b.starts != nullptr)
    std::memset(b.starts, 0, (b.fill / 128 + 1) * sizeof(uint32_t));
  b.fill = 0;
  if (WordCacheIsOn()) AdvanceWordCacheSentence();
}

int32_t ReadDictRecord(int32_t sourceKind, int32_t recordRef, DictRecord* scratch) {
  // A negative kind names no source and gives 0 without touching scratch.
  if (sourceKind < 0) return 0;
  const uint8_t* cached = WordCacheFind(sourceKind, recordRef);
  if (cached != nullptr) {
    DictRecord header;
    // Only the header is copied first, so the length is bounded before it sizes the full copy.
    std::memcpy(&header, cached, kDictRecordHeaderSize);
    if (header.length <= 0 || header.length > kMaxDictRecordBody) return 0;
    std::memcpy(scratch, cached,
                kDictRecordHeaderSize + static_cast<size_t>(header.length));
  } else if (!ReadFromSource(sourceKind, recordRef, scratch)) {
    return 0;
  }
  // The bytes between the body's end and the rounded size are zeroed, so validation and every
  // stored copy see zeros there instead of leftovers from an earlier record.
  size_t bytes = DictRecordBytes(*scratch);
  size_t filled = kDictRecordHeaderSize + static_cast<size_t>(scratch->length);
  std::memset(reinterpret_cast<uint8_t*>(scratch) + filled, 0, bytes - filled);
  if (ValidateDictRecord(scratch, bytes) < 0) return 0;
  // Only records that came from a dictionary file are stored in the word cache; one that came from
  // the word cache is not written back.
  if (cached == nullptr) WordCacheStore(sourceKind, recordRef, scratch);
  return static_cast<int32_t>(bytes);
}

Status GetDictRecord(int32_t sourceKind, int32_t recordRef, DictRecord** outAddress) {
  // These kinds look the reference up in the address table filled by RegisterRecordAddress, with
  // its range checked.
  if (sourceKind == kSourceRecordAddress || sourceKind == kSourceEditedChoice) {
    if (recordRef < 0 || recordRef >= kMaxRecordAddresses ||
        g_dict.addresses[recordRef] == nullptr)
      return status::kRecordMissing;
    *outAddress = g_dict.addresses[recordRef];
    return status::kOk;
  }
  // A buffer offset is accepted only at a marked record start below fill. Kinds that also carry
  // the user-dictionary bit go to the cache path instead.
  if ((sourceKind & kSourceBufferBit) != 0 && (sourceKind & kSourceUserDictBit) == 0) {
    if (!IsStart(recordRef)) return status::kRecordMissing;
    *outAddress = reinterpret_cast<DictRecord*>(g_dict.buffer.bytes + recordRef);
    return status::kOk;
  }
  // Without OpenSysDict there is no cache, so cache-path kinds are all reported missing.
  if (g_dict.cache == nullptr) return status::kRecordMissing;
  CacheKey key{sourceKind, recordRef};
  if (const void* slot = HashFind(g_dict.cache, &key)) {
    CacheSlot s;
    std::memcpy(&s, slot, sizeof s);
    *outAddress = reinterpret_cast<DictRecord*>(g_dict.buffer.bytes + s.offset);
    return status::kOk;
  }
  // On a miss the record is read into scratch, copied to the buffer and then remembered. A record
  // is read at most once per sentence only while the cache has room.
  int32_t bytes = ReadDictRecord(sourceKind, recordRef, Scratch());
  if (bytes <= 0) return status::kRecordMissing;
  Status at = AppendToBuffer(Scratch(), static_cast<uint32_t>(bytes));
  // kNoRoom passes through to the caller; scratch still holds the record, but nothing is stored.
  if (at < 0) return at;
  // A full cache still hands the record out; it only does not remember it.
  CacheSlot slot{sourceKind, recordRef, static_cast<uint32_t>(at)};
  HashAdd(g_dict.cache, &key, &slot);
  *outAddress = reinterpret_cast<DictRecord*>(g_dict.buffer.bytes + at);
  return status::kOk;
}

Status StoreCompiledEntries(const char* spanText, int32_t spanLength, int32_t sourceValue,
                            const char* const* entryTexts, int32_t entryCount,
                            int16_t* readingOfEntry) {
  RecordBuffer& b = g_dict.buffer;
  if (b.bytes == nullptr) return status::kNoRoom;
  // Compiles straight into the free tail with the remaining capacity. Fill and the start bit
  // change only after validation passes, so a failed compile leaves the buffer as it was.
  auto* record = reinterpret_cast<DictRecord*>(b.bytes + b.fill);
  Status size = CompileEntriesToSpan(spanText, spanLength, sourceValue, entryTexts,
                                     entryCount, record, b.size - b.fill, readingOfEntry);
  if (size < 0) return size;
  if (ValidateDictRecord(record, static_cast<size_t>(size)) < 0)
    return status::kBadRecord;
  uint32_t at = b.fill;
  MarkStart(at);
  b.fill += static_cast<uint32_t>(size);
  return static_cast<Status>(at);
}

// The caller's bytes are copied into a static block that can hold the padding. Length is checked
// against size before DictRecordBytes is trusted.
Status StoreDictRecord(const DictRecord* record, size_t size) {
  if (record == nullptr || size < kDictRecordHeaderSize || size > kDictRecordMaxBytes)
    return status::kBadRecord;
  alignas(4) static uint8_t copy[kDictRecordMaxBytes];
  std::memcpy(copy, record, size);
  auto* r = reinterpret_cast<DictRecord*>(copy);
  if (r->length <= 0 || kDictRecordHeaderSize + static_cast<size_t>(r->length) > size)
    return status::kBadRecord;
  size_t bytes = DictRecordBytes(*r);
  // Pads past size with zeros up to the rounded length; when size already covers it, nothing is
  // cleared.
  std::memset(copy + size, 0, bytes > size ? bytes - size : 0);
  if (ValidateDictRecord(r, bytes) < 0) return status::kBadRecord;
  return AppendToBuffer(r, static_cast<uint32_t>(bytes));
}

uint32_t DictRecordBufferUsed() { return g_dict.buffer.fill; }

// Validation covers the header plus body; a negative length is counted as 0 so the size cannot go
// below the header.
Status RegisterRecordAddress(DictRecord* record) {
  if (record == nullptr ||
      ValidateDictRecord(
          record, kDictRecordHeaderSize +
                      static_cast<size_t>(record->length < 0 ? 0 : record->length)) < 0)
    return status::kBadRecord;
  int32_t free_slot = -1;
  // One pass does two things: it returns an existing reference for the same pointer, and it
  // remembers the first free slot in case there is none.
  for (int32_t i = 0; i < kMaxRecordAddresses; ++i) {
    if (g_dict.addresses[i] == record) return i;
    if (free_slot < 0 && g_dict.addresses[i] == nullptr) free_slot = i;
  }
  if (free_slot < 0) return status::kNoRoom;
  g_dict.addresses[free_slot] = record;
  return free_slot;
}

// A reference out of range is ignored; releasing a free slot has no effect.
void ReleaseRecordAddress(int32_t recordRef) {
  if (recordRef >= 0 && recordRef < kMaxRecordAddresses)
    g_dict.addresses[recordRef] = nullptr;
}
