/*
 * Keeps a process-private temporary file of entries, each made of two byte parts and a 16-bit
 * value. An in-memory table maps each entry index to its slot offset and part lengths. New slots
 * go at fileEnd, rounded to kWorkSlotAlign. A rewrite reuses the old slot when the new data fits,
 * and otherwise takes a fresh one. The table has one place past the live entries that holds the
 * most recently deleted entry, so it can be restored. Alongside the file, a text pool holds chunks
 * addressed by an offset and length index plus head and tail chunk numbers, which save and load as
 * little-endian blocks. Failures record their cause in |status|.
 */
#include "client/editor/model/work_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "client/editor/model/editor_status.h"
#include "platform/little_endian.h"

namespace {

// Process-wide folder set by SetWorkFileFolder. When it is empty, work files go to the private
// temporary folder.
std::string& BaseFolder() {
  static std::string folder;
  return folder;
}

// A folder of this process's own under the temporary folder, made on first
// use; removed at exit when the work files in it are gone.
const std::string& PrivateTempFolder() {
  // Runs once, on first use. If mkdtemp fails the name is empty, EnsurePrivateFolder then refuses
  // it, and WorkFileCreate fails.
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorn-work.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return std::string();
    // The exit handler cannot capture, so the name is copied into static storage. rmdir succeeds
    // only on an empty folder.
    static char made[4096];
    std::snprintf(made, sizeof made, "%s", name.data());
    std::atexit([] { ::rmdir(made); });
    return std::string(name.data());
  }();
  return folder;
}

// Makes |folder| (and its parents) when missing and checks that it is a
// real folder of this user that nobody else may enter.
bool EnsurePrivateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ignored;
  // Errors from making the parents and from mkdir are ignored. An existing folder is fine, and the
  // lstat check below decides.
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(),
                                      ignored);
  ::mkdir(folder.c_str(), 0700);
  // lstat does not follow links, so a symbolic link fails the S_ISDIR test.
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid()) {
    return false;
  }
  // Any group or other permission bits are removed; the folder is refused if that cannot be done.
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

// Zero stays zero, an exact multiple of the alignment stays the same, and one byte more takes a
// whole extra unit.
uint64_t RoundUpSlot(uint64_t bytes) {
  return (bytes + kWorkSlotAlign - 1) / kWorkSlotAlign * kWorkSlotAlign;
}

// Returns false, which becomes 0 in the int-returning callers, so those callers report failure as
// 0 with the cause in |status|.
bool Fail(WorkFile* wf, int status) {
  wf->status = status;
  return false;
}

// Writes the parts at |slot|, then zero bytes up to the slot's rounded size
// when |pad|.
bool WriteSlot(WorkFile* wf, uint32_t slot, const void* part1, uint32_t length1,
               const void* part2, uint32_t length2, bool pad) {
  // The sum is taken in 64 bits, so two 32-bit lengths cannot overflow it.
  const uint64_t total = uint64_t{length1} + length2;
  if (total == 0) return true;
  if (std::fseek(wf->stream, static_cast<long>(slot), SEEK_SET) != 0) {
    return Fail(wf, editor_status::kSeekFailed);
  }
  if ((length1 > 0 && std::fwrite(part1, 1, length1, wf->stream) != length1) ||
      (length2 > 0 && std::fwrite(part2, 1, length2, wf->stream) != length2)) {
    return Fail(wf, editor_status::kWriteFailed);
  }
  if (pad) {
    // One alignment unit of zeros is enough, since the padding is always less than a unit.
    static const char zeros[kWorkSlotAlign] = {};
    const size_t padding = static_cast<size_t>(RoundUpSlot(total) - total);
    if (padding > 0 && std::fwrite(zeros, 1, padding, wf->stream) != padding) {
      return Fail(wf, editor_status::kWriteFailed);
    }
  }
  return true;
}

// A new slot of |total| bytes at the end of the file, or false when the
// file's offsets cannot reach it.
bool NewSlot(WorkFile* wf, uint64_t total, uint32_t* slot) {
  // Only checks and picks the slot. Callers advance fileEnd after the write succeeds, so a failed
  // write leaves the end unchanged.
  const uint64_t end = uint64_t{wf->fileEnd} + RoundUpSlot(total);
  if (end > INT32_MAX) return Fail(wf, editor_status::kWriteFailed);
  *slot = wf->fileEnd;
  return true;
}

bool GrowEntries(WorkFile* wf) {
  // Stopping above INT32_MAX / 4 keeps the doubled capacity inside int32_t.
  if (wf->entryCapacity > INT32_MAX / 4) return Fail(wf, editor_status::kNoMemory);
  const int32_t capacity = wf->entryCapacity * 2;
  // One place beyond the capacity holds the kept deleted entry.
  void* grown = std::realloc(wf->entries, sizeof(WorkFileEntry) * (size_t(capacity) + 1));
  if (grown == nullptr) return Fail(wf, editor_status::kNoMemory);
  wf->entries = static_cast<WorkFileEntry*>(grown);
  // Zeroing starts past the old extra place, so a kept deleted entry stored there survives the
  // growth.
  for (int32_t i = wf->entryCapacity + 1; i <= capacity; ++i) wf->entries[i] = {};
  wf->entryCapacity = capacity;
  return true;
}

// A null part is allowed only with a zero length.
bool ValidParts(const void* part1, uint32_t length1, const void* part2,
                uint32_t length2) {
  return (part1 != nullptr || length1 == 0) && (part2 != nullptr || length2 == 0);
}

}  // namespace

void SetWorkFileFolder(const char* folder) { BaseFolder() = folder ? folder : ""; }

// Both "/a/b" and "/a/b/" give "/a/b/work".
std::string WorkFileFolderFor(const std::string& base) {
  if (base.empty()) return PrivateTempFolder();
  return base + (base.back() == '/' ? "" : "/") + "work";
}

WorkFile* WorkFileCreate(uint32_t number, bool withChunkIndex) {
  WorkFile* wf = new (std::nothrow) WorkFile;
  if (wf == nullptr) return nullptr;
  wf->number = number;
  wf->entries = static_cast<WorkFileEntry*>(
      std::calloc(size_t{kWorkFileInitialEntries} + 1, sizeof(WorkFileEntry)));
  wf->entryCapacity = kWorkFileInitialEntries;
  if (withChunkIndex) {
    wf->chunkIndex =
        static_cast<WorkChunk*>(std::calloc(kWorkFileInitialChunks, sizeof(WorkChunk)));
    wf->chunkCapacity = kWorkFileInitialChunks;
  }
  const std::string folder = WorkFileFolderFor(BaseFolder());
  if (wf->entries != nullptr && (!withChunkIndex || wf->chunkIndex != nullptr) &&
      EnsurePrivateFolder(folder)) {
    char name[32];
    // The number is padded to five digits, followed by the six X characters that mkostemp
    // replaces.
    std::snprintf(name, sizeof name, "#EJ%05u.XXXXXX", number);
    std::vector<char> path(folder.begin(), folder.end());
    path.push_back('/');
    path.insert(path.end(), name, name + std::strlen(name) + 1);
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) {
      wf->path = path.data();
      wf->stream = ::fdopen(fd, "w+b");
      // If the stream cannot be opened, the descriptor is closed and the file removed, so nothing
      // is left behind.
      if (wf->stream == nullptr) {
        ::close(fd);
        ::unlink(wf->path.c_str());
      }
    }
  }
  // Any failure above frees everything, and the caller gets null.
  if (wf->stream == nullptr) {
    std::free(wf->entries);
    std::free(wf->chunkIndex);
    delete wf;
    return nullptr;
  }
  return wf;
}

void WorkFileClose(WorkFile* wf) {
  if (wf == nullptr) return;
  if (wf->stream) std::fclose(wf->stream);
  // The file is removed when the WorkFile is closed, so it lasts no longer than the WorkFile.
  if (!wf->path.empty()) ::unlink(wf->path.c_str());
  std::free(wf->entries);
  std::free(wf->chunkIndex);
  delete wf;
}

int WorkFileInsert(WorkFile* wf, int32_t after, uint16_t value, const void* part1,
                   uint32_t part1Length, const void* part2, uint32_t part2Length) {
  wf->status = 0;
  if (!ValidParts(part1, part1Length, part2, part2Length)) {
    return Fail(wf, editor_status::kBadArgument);
  }
  if (wf->entryCount >= wf->entryCapacity && !GrowEntries(wf)) return 0;
  const uint64_t total = uint64_t{part1Length} + part2Length;
  uint32_t slot = 0;
  // The data is written before the table changes, so a failure leaves the entries as they were.
  if (!NewSlot(wf, total, &slot) ||
      !WriteSlot(wf, slot, part1, part1Length, part2, part2Length, true)) {
    return 0;
  }
  // A negative |after| inserts at the front, and a large one appends. With 5 entries, after = 2
  // gives position 3.
  const int32_t at = after < 0 ? 0 : std::min(after + 1, wf->entryCount);
  // Everything from |at| moves up, the kept deleted entry with it.
  std::memmove(wf->entries + at + 1, wf->entries + at,
               sizeof(WorkFileEntry) * size_t(wf->entryCount - at + 1));
  wf->entries[at] = {slot, part2Length, value, part1Length};
  // fileEnd moves past the whole rounded slot, padding included.
  wf->fileEnd = static_cast<uint32_t>(slot + RoundUpSlot(total));
  ++wf->entryCount;
  return 1;
}

int WorkFileWriteEntry(WorkFile* wf, int32_t index, const void* part1,
                       uint32_t part1Length, const void* part2, uint32_t part2Length) {
  wf->status = 0;
  if (index < 0 || index >= wf->entryCount) return 0;
  if (!ValidParts(part1, part1Length, part2, part2Length)) {
    return Fail(wf, editor_status::kBadArgument);
  }
  WorkFileEntry& entry = wf->entries[index];
  // |room| is the old slot's rounded size. Data that fits is written in place without padding, and
  // larger data moves to a new slot at the end, leaving the old bytes unused.
  const uint64_t room = RoundUpSlot(uint64_t{entry.part1Length} + entry.part2Length);
  const uint64_t total = uint64_t{part1Length} + part2Length;
  const bool fresh = room < total;
  uint32_t slot = entry.slot;
  if (fresh && !NewSlot(wf, total, &slot)) return 0;
  if (!WriteSlot(wf, slot, part1, part1Length, part2, part2Length, fresh)) return 0;
  if (fresh) wf->fileEnd = static_cast<uint32_t>(slot + RoundUpSlot(total));
  entry.slot = slot;
  entry.part1Length = part1Length;
  entry.part2Length = part2Length;
  return 1;
}

int WorkFileReadEntry(WorkFile* wf, int32_t index, uint16_t* value, void* part1,
                      uint32_t* part1Length, void* part2, uint32_t* part2Length) {
  wf->status = 0;
  if (index < 0 || index >= wf->entryCount) return 0;
  const WorkFileEntry& entry = wf->entries[index];
  if (value) *value = entry.value;
  // A null buffer or length skips that part. A part larger than the buffer leaves |*length| at 0
  // with kBufferTooSmall. The length is set only after a full read.
  auto read = [&](void* buffer, uint32_t* length, uint64_t at, uint32_t stored) {
    if (buffer == nullptr || length == nullptr) return true;
    if (stored > *length) {
      *length = 0;
      return Fail(wf, editor_status::kBufferTooSmall);
    }
    *length = 0;
    if (stored > 0) {
      if (std::fseek(wf->stream, static_cast<long>(at), SEEK_SET) != 0) {
        return Fail(wf, editor_status::kSeekFailed);
      }
      if (std::fread(buffer, 1, stored, wf->stream) != stored) {
        return Fail(wf, editor_status::kReadFailed);
      }
    }
    *length = stored;
    return true;
  };
  if (!read(part1, part1Length, entry.slot, entry.part1Length)) return 0;
  // The second part starts right after the first within the slot.
  if (!read(part2, part2Length, uint64_t{entry.slot} + entry.part1Length,
            entry.part2Length)) {
    return 0;
  }
  return 1;
}

// The removed entry goes into the place just past the live ones, replacing any entry kept earlier,
// so only the latest deletion can be restored.
int WorkFileDeleteEntry(WorkFile* wf, int32_t index) {
  if (index < 0 || index >= wf->entryCount) return -1;
  const WorkFileEntry kept = wf->entries[index];
  std::memmove(wf->entries + index, wf->entries + index + 1,
               sizeof(WorkFileEntry) * size_t(wf->entryCount - index - 1));
  --wf->entryCount;
  wf->entries[wf->entryCount] = kept;
  return wf->entryCount;
}

// Moves the kept entry back in at |index|, which may equal the count. Unlike the insert functions,
// it consumes the kept place.
int WorkFileRestoreEntry(WorkFile* wf, int32_t index) {
  if (index < 0 || index > wf->entryCount) return -1;
  if (wf->entryCount >= wf->entryCapacity && !GrowEntries(wf)) return -1;
  const WorkFileEntry kept = wf->entries[wf->entryCount];
  std::memmove(wf->entries + index + 1, wf->entries + index,
               sizeof(WorkFileEntry) * size_t(wf->entryCount - index));
  wf->entries[index] = kept;
  return ++wf->entryCount;
}

// Refuses an entry whose bytes would reach past fileEnd. The shift includes the kept deleted
// entry, so it survives.
int WorkFilePutBackEntry(WorkFile* wf, int32_t index, const WorkFileEntry& entry) {
  if (index < 0 || index > wf->entryCount) return -1;
  if (uint64_t{entry.slot} + entry.part1Length + entry.part2Length > wf->fileEnd)
    return -1;
  if (wf->entryCount >= wf->entryCapacity && !GrowEntries(wf)) return -1;
  // Everything from |index| moves up, the kept deleted entry with it.
  std::memmove(wf->entries + index + 1, wf->entries + index,
               sizeof(WorkFileEntry) * size_t(wf->entryCount - index + 1));
  wf->entries[index] = entry;
  return ++wf->entryCount;
}

// Returns the offset where the bytes begin. poolOffset then follows the pool's new length.
int64_t WorkFileAppendText(WorkFile* wf, const char* bytes, int32_t n) {
  if (n < 1) return -1;
  const int32_t offset = wf->pool.length;
  if (!TextBufAppend(&wf->pool, bytes, n)) {
    wf->status = editor_status::kNoMemory;
    return -1;
  }
  wf->poolOffset = static_cast<uint32_t>(wf->pool.length);
  return offset;
}

int WorkFileAppendChunk(WorkFile* wf, const TextBuf* text) {
  wf->status = 0;
  if (wf->chunkIndex == nullptr) return kNoChunkIndex;
  if (wf->chunkCount >= kMaxChunks) {
    wf->status = editor_status::kNoMemory;
    return editor_status::kNoMemory;
  }
  if (wf->chunkCount >= wf->chunkCapacity) {
    // The capacity doubles but never passes kMaxChunks.
    const int32_t capacity = std::min(wf->chunkCapacity * 2, kMaxChunks);
    void* grown = std::realloc(wf->chunkIndex, sizeof(WorkChunk) * size_t(capacity));
    if (grown == nullptr) {
      wf->status = editor_status::kNoMemory;
      return editor_status::kNoMemory;
    }
    wf->chunkIndex = static_cast<WorkChunk*>(grown);
    wf->chunkCapacity = capacity;
  }
  uint32_t offset = static_cast<uint32_t>(wf->pool.length);
  // A null or empty text still adds a chunk, with length zero at the current pool end.
  const int32_t length = text && text->length > 0 ? text->length : 0;
  if (length > 0) {
    const int64_t appended = WorkFileAppendText(wf, text->bytes, length);
    if (appended < 0) return editor_status::kNoMemory;
    offset = static_cast<uint32_t>(appended);
  }
  wf->chunkIndex[wf->chunkCount] = {offset,
                                    static_cast<uint32_t>(wf->pool.length) - offset};
  // The first chunk becomes the head and is reported as kHeadChunkAppended instead of 0. Later
  // chunks return their number.
  if (wf->chunkCount == 0) {
    wf->headChunk = 0;
    wf->chunkCount = 1;
    return kHeadChunkAppended;
  }
  return wf->chunkCount++;
}

void WorkFileAppendTailChunk(WorkFile* wf, const TextBuf* text) {
  // The tail is cleared first, so a null text or a failed append leaves no tail chunk.
  wf->tailChunk = kNoChunk;
  if (text == nullptr || text->length < 0) return;
  const int number = WorkFileAppendChunk(wf, text);
  if (number >= 0) wf->tailChunk = static_cast<uint16_t>(number);
}

int WorkFileSizeChunkIndex(WorkFile* wf, uint32_t bytes) {
  if (wf->chunkIndex == nullptr) return 1;
  // A partial trailing entry counts as a whole one, so a byte count one past a multiple gets an
  // extra entry.
  const uint64_t entries =
      (uint64_t{bytes} + kChunkIndexEntryBytes - 1) / kChunkIndexEntryBytes;
  if (entries > uint64_t{kMaxChunks}) {
    wf->status = editor_status::kBadArgument;
    return 0;
  }
  const auto count = static_cast<int32_t>(entries);
  if (count > wf->chunkCapacity) {
    void* grown = std::realloc(wf->chunkIndex, sizeof(WorkChunk) * size_t(count));
    if (grown == nullptr) {
      wf->status = editor_status::kNoMemory;
      return 0;
    }
    wf->chunkIndex = static_cast<WorkChunk*>(grown);
    wf->chunkCapacity = count;
  }
  // Every entry is zeroed and the count set, so the loader can fill the entries in order.
  for (int32_t i = 0; i < count; ++i) wf->chunkIndex[i] = {};
  wf->chunkCount = count;
  return 1;
}

int WorkFileReserveChunkText(WorkFile* wf, int32_t n) {
  return TextBufReserve(&wf->pool, n);
}

void WorkFileSetHeadTail(WorkFile* wf, uint16_t head, uint16_t tail) {
  wf->headChunk = head;
  wf->tailChunk = tail;
}

void WorkFileGetHeadTail(const WorkFile* wf, uint16_t* head, uint16_t* tail) {
  if (head) *head = wf->headChunk;
  if (tail) *tail = wf->tailChunk;
}

// Returns 0 when there is no index or pool, the number is out of range, or memory runs out.
// Returns 1 when the chunk's range falls outside the pool, with |out| left empty. Returns 2 when
// the text was copied.
int WorkFileGetChunk(WorkFile* wf, int32_t number, TextBuf* out) {
  TextBufClear(out);
  if (wf->chunkIndex == nullptr || wf->pool.bytes == nullptr || number < 0 ||
      number >= wf->chunkCount) {
    return 0;
  }
  const WorkChunk& chunk = wf->chunkIndex[number];
  const auto pool = static_cast<uint32_t>(wf->pool.length);
  // Checking the offset first lets the length test subtract without wrapping.
  if (chunk.offset > pool || chunk.length > pool - chunk.offset) return 1;
  if (!TextBufAppend(out, wf->pool.bytes + chunk.offset,
                     static_cast<int32_t>(chunk.length))) {
    wf->status = editor_status::kNoMemory;
    return 0;
  }
  return 2;
}

int WorkFileGetHeadChunk(WorkFile* wf, TextBuf* out) {
  return WorkFileGetChunk(wf, wf->headChunk, out);
}

int WorkFileGetTailChunk(WorkFile* wf, TextBuf* out) {
  return WorkFileGetChunk(wf, wf->tailChunk, out);
}

// This is exactly the number of bytes WorkFileStoreChunkIndex writes.
int32_t WorkFileChunkIndexSize(const WorkFile* wf) {
  return wf->chunkCount * kChunkIndexEntryBytes;
}

int WorkFileLoadChunkIndex(WorkFile* wf, const uint8_t* bytes, uint32_t size) {
  // Without a chunk index, only an empty block counts as loaded.
  if (wf->chunkIndex == nullptr) return size == 0;
  if ((size > 0 && bytes == nullptr) || !WorkFileSizeChunkIndex(wf, size)) return 0;
  for (int32_t i = 0; i < wf->chunkCount; ++i) {
    uint8_t entry[kChunkIndexEntryBytes] = {};
    const uint32_t at = static_cast<uint32_t>(i) * kChunkIndexEntryBytes;
    // A short last entry is copied into a zeroed buffer, so its missing bytes read as zero.
    std::memcpy(entry, bytes + at, std::min<uint32_t>(kChunkIndexEntryBytes, size - at));
    wf->chunkIndex[i] = {static_cast<uint32_t>(little_endian::LoadI32(entry)),
                         static_cast<uint32_t>(little_endian::LoadI32(entry + 4))};
  }
  return 1;
}

// |out| must hold WorkFileChunkIndexSize bytes: each entry's offset, then its length, as
// little-endian 32-bit values.
void WorkFileStoreChunkIndex(const WorkFile* wf, uint8_t* out) {
  for (int32_t i = 0; i < wf->chunkCount; ++i) {
    uint8_t* entry = out + size_t(i) * kChunkIndexEntryBytes;
    little_endian::StoreI32(entry, static_cast<int32_t>(wf->chunkIndex[i].offset));
    little_endian::StoreI32(entry + 4, static_cast<int32_t>(wf->chunkIndex[i].length));
  }
}

// Replaces the pool's contents instead of appending, and sets poolOffset to the new end.
int WorkFileLoadChunkText(WorkFile* wf, const char* bytes, int32_t size) {
  if (size < 0 || (size > 0 && bytes == nullptr) || !TextBufReserve(&wf->pool, size))
    return 0;
  // Byte for byte, so that the chunk offsets keep their places.
  if (size > 0) std::memcpy(wf->pool.bytes, bytes, static_cast<size_t>(size));
  wf->pool.length = size;
  wf->pool.bytes[size] = '\0';
  wf->poolOffset = static_cast<uint32_t>(size);
  return 1;
}
