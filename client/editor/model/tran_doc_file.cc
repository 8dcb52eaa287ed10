/*
 * Reads and writes translation documents through one TranDocFile handle, which holds the stream,
 * the decoded header and the code of the last failure. A save starts with TranDocCreate, which
 * writes a placeholder header into a hidden file beside the target. The section writers and
 * TranDocWriteSentence then append at writeOffset and fill in the in-memory header.
 * TranDocRewriteHeader writes the finished header at offset 0 and hands over to TranDocClose,
 * which renames the file over the target. A load runs TranDocOpen, which checks the header against
 * the file's size, then the section readers and TranDocReadSentence, which walks records from
 * firstRecord by their stored lengths.
 */
#include "client/editor/model/tran_doc_file.h"

#include <fcntl.h>
#include <libgen.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "client/editor/model/editor_status.h"
#include "platform/little_endian.h"
#include "platform/named_file.h"

using namespace tran_doc;

namespace {

// The little_endian helpers work on signed values, so these casts only reinterpret the bits; for
// example 0xFFFF survives a store and a load unchanged.
uint16_t Load16(const uint8_t* p) {
  return static_cast<uint16_t>(little_endian::LoadI16(p));
}
uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(little_endian::LoadI32(p));
}
void Store16(uint8_t* p, uint16_t v) {
  little_endian::StoreI16(p, static_cast<int16_t>(v));
}
void Store32(uint8_t* p, uint32_t v) {
  little_endian::StoreI32(p, static_cast<int32_t>(v));
}

// Where each section's descriptor sits in the header.
constexpr uint32_t kSectionPlace[kSectionCount] = {kTranSection, kDictSection,
                                                   kChunkIndexSection, kChunkTextSection};

// Records the failure in the handle and returns 0, the failure result of the int-returning entry
// points.
int Fail(TranDocFile* file, int status) {
  file->status = status;
  return 0;
}

// Besides the status, marks the save as failed so that TranDocClose removes the new file instead
// of renaming it over the target.
int WriteFailed(TranDocFile* file, int status) {
  file->status = status;
  file->writeFailed = true;
  return 0;
}

// An empty block counts as written, so callers can pass a null pointer with size 0.
bool Write(TranDocFile* file, const void* bytes, size_t size) {
  return size == 0 || std::fwrite(bytes, 1, size, file->stream) == size;
}

// The file that a save replaces: the target of a symbolic link rather than
// the link.
std::string FolderOf(const std::string& path) {
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return ::dirname(copy.data());
}

// dirname and basename may modify their argument, so each works on a NUL-terminated copy rather
// than on the string's own buffer.
std::string NameOf(const std::string& path) {
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return ::basename(copy.data());
}

// Makes the rename inside the folder durable; a folder that cannot be opened is passed over
// silently, because the data itself was already synced.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Appends one section block at the current end and records its size, offset and present flag (1)
// in the in-memory header, which reaches the disk only through TranDocRewriteHeader.
int WriteSection(TranDocFile* file, Section which, const void* bytes, uint32_t size) {
  file->status = 0;
  if (file->stream == nullptr || !file->writing)
    return Fail(file, editor_status::kBadArgument);
  if (size > 0 && bytes == nullptr) return Fail(file, editor_status::kBadArgument);
  // Offsets are u32 in the file, so a block that would end past 4 GiB fails the whole save instead
  // of wrapping.
  if (uint64_t{file->writeOffset} + size > UINT32_MAX) {
    return WriteFailed(file, editor_status::kWriteFailed);
  }
  file->header.sections[which] = {size, file->writeOffset, 1};
  if (!Write(file, bytes, size)) return WriteFailed(file, editor_status::kWriteFailed);
  file->writeOffset += size;
  return 1;
}

// Returns 0 for an empty section without touching the stream or the buffer, so a null buffer is
// accepted when there is nothing to read.
int64_t ReadSection(TranDocFile* file, Section which, void* buffer, uint32_t capacity) {
  file->status = 0;
  const TranDocSection& section = file->header.sections[which];
  if (section.size < 1) return 0;
  if (file->stream == nullptr || buffer == nullptr || section.size > capacity) {
    file->status = editor_status::kBufferTooSmall;
    return editor_status::kBufferTooSmall;
  }
  // Each read seeks to the section's own offset, so sections can be read in any order, and between
  // sentence reads.
  if (std::fseek(file->stream, static_cast<long>(section.offset), SEEK_SET) != 0) {
    file->status = editor_status::kSeekFailed;
    return -1;
  }
  if (std::fread(buffer, 1, section.size, file->stream) != section.size) {
    file->status = editor_status::kReadFailed;
    return -1;
  }
  return section.size;
}

// Copies the text of |bytes| stored bytes (with its NUL) into |out|; false
// when the bytes hold no NUL.
bool TakeText(const uint8_t* bytes, uint32_t stored, char* out) {
  // An empty string is the result both for a text stored with 0 bytes (absent) and for a failure.
  // Bytes after the first NUL are ignored, so a stored length of 5 holding "ab\0xx" yields "ab".
  out[0] = '\0';
  if (stored == 0) return true;
  const void* nul = std::memchr(bytes, 0, stored);
  if (nul == nullptr) return false;
  // length is below stored, and stored is bounded through the record's fixed part (at most 8080
  // bytes), so the copy fits the kMaxRecordText buffers.
  const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes);
  std::memcpy(out, bytes, length + 1);
  return true;
}

}  // namespace

void EncodeTranDocHeader(const TranDocHeader& h, uint8_t* out) {
  // Zeroes the whole 192 bytes first so that every reserved byte is 0. The signature is always
  // written from kSignatureText, whatever the header in memory holds.
  std::memset(out, 0, kHeaderBytes);
  out[kFormat] = h.format;
  out[kMarker] = h.marker;
  std::memcpy(out + kSignature, kSignatureText, sizeof kSignatureText);
  Store16(out + kInfoSize, h.infoSize);
  Store16(out + kHeadChunk, h.headChunk);
  Store16(out + kTailChunk, h.tailChunk);
  out[kMode] = h.mode;
  Store32(out + kRecordBytes, h.recordBytes);
  Store32(out + kFirstRecord, h.firstRecord);
  Store16(out + kRecordCount, h.recordCount);
  for (int s = 0; s < kSectionCount; ++s) {
    uint8_t* at = out + kSectionPlace[s];
    Store32(at + kSectionSize, h.sections[s].size);
    Store32(at + kSectionOffset, h.sections[s].offset);
    Store16(at + kSectionPresent, h.sections[s].present);
  }
}

void DecodeTranDocHeader(const uint8_t* bytes, TranDocHeader* h) {
  h->format = bytes[kFormat];
  h->marker = bytes[kMarker];
  h->infoSize = Load16(bytes + kInfoSize);
  h->headChunk = Load16(bytes + kHeadChunk);
  h->tailChunk = Load16(bytes + kTailChunk);
  h->mode = bytes[kMode];
  h->recordBytes = Load32(bytes + kRecordBytes);
  h->firstRecord = Load32(bytes + kFirstRecord);
  h->recordCount = Load16(bytes + kRecordCount);
  // recordsRead lives only in memory and is never taken from the file.
  h->recordsRead = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const uint8_t* at = bytes + kSectionPlace[s];
    h->sections[s] = {Load32(at + kSectionSize), Load32(at + kSectionOffset),
                      Load16(at + kSectionPresent)};
  }
}

TranDocFile* NewTranDocFile() { return new (std::nothrow) TranDocFile; }

void DeleteTranDocFile(TranDocFile* file) {
  if (file == nullptr) return;
  // Closing a save that has no rewritten header removes the new file, so deleting the handle
  // mid-save leaves the target untouched.
  if (file->stream) TranDocClose(file);
  delete file;
}

int TranDocCreate(TranDocFile* file, const char* path) {
  file->status = 0;
  if (file->stream != nullptr || path == nullptr || path[0] == '\0') {
    return Fail(file, editor_status::kOpenFailed);
  }
  // Only a regular file is replaced: never a link (nor what it points at),
  // a pipe, a device or a folder.
  mode_t kept_mode = 0;
  // kept_mode receives the mode to give the new file; 0 falls back to the default worked out
  // below.
  if (named_file::CheckWriteTarget(path, named_file::Origin::kUser, &kept_mode) !=
      named_file::Error::kNone)
    return Fail(file, editor_status::kOpenFailed);
  file->target = path;
  // The new file goes beside the target, so that renaming it over the
  // target replaces the old document in one step.
  std::string pattern = FolderOf(file->target) + "/." + NameOf(file->target) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp replaces the six X's with a unique suffix and creates the file, so an existing file
  // of that name is never reused.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Fail(file, editor_status::kOpenFailed);
  mode_t mode = kept_mode;
  if (mode == 0) {
    // umask can only be read by setting it, so it is set to 0 and then restored at once. With the
    // common 022, the mode becomes 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  // After fdopen succeeds the stream owns fd; only on failure must fd be closed here and the
  // half-made file removed.
  file->stream = ::fdopen(fd, "wb");
  if (file->stream == nullptr) {
    ::close(fd);
    ::unlink(name.data());
    return Fail(file, editor_status::kOpenFailed);
  }
  file->temporary = name.data();
  file->writing = true;
  file->headerRewritten = false;
  file->writeFailed = false;
  file->header = TranDocHeader{};
  file->header.format = kCurrentFormat;
  file->header.marker = 1;
  file->header.infoSize = kSentenceInfoBytes;
  // 0xFFFF means no chunk; TranDocSetHeaderInfo may replace both before the header is rewritten.
  file->header.headChunk = 0xFFFF;
  file->header.tailChunk = 0xFFFF;
  uint8_t bytes[kHeaderBytes];
  EncodeTranDocHeader(file->header, bytes);
  if (!Write(file, bytes, kHeaderBytes))
    return WriteFailed(file, editor_status::kWriteFailed);
  // The first block written starts right after the 192-byte placeholder header.
  file->writeOffset = kHeaderBytes;
  return 1;
}

int TranDocWriteTranSettings(TranDocFile* file, const void* bytes, uint32_t size) {
  return WriteSection(file, kTranSettings, bytes, size);
}
int TranDocWriteDictSettings(TranDocFile* file, const void* bytes, uint32_t size) {
  return WriteSection(file, kDictSettings, bytes, size);
}
int TranDocWriteChunkIndex(TranDocFile* file, const void* bytes, uint32_t size) {
  return WriteSection(file, kChunkIndex, bytes, size);
}
int TranDocWriteChunkText(TranDocFile* file, const void* bytes, uint32_t size) {
  return WriteSection(file, kChunkText, bytes, size);
}

int TranDocWriteSentence(TranDocFile* file, uint16_t workValue, const char* source,
                         const char* translation, const SentenceInfo& info,
                         const void* data, uint32_t dataLength, const void* spans,
                         uint32_t spansLength) {
  file->status = 0;
  if (file->stream == nullptr || !file->writing)
    return Fail(file, editor_status::kBadArgument);
  const size_t source_bytes = source ? std::strlen(source) + 1 : 0;
  const size_t translation_bytes = translation ? std::strlen(translation) + 1 : 0;
  // The fixed part is the 16-byte head plus info, texts and one pad byte when needed, rounded to
  // an even length; 17 is 16 plus 1 for the rounding. For example, info 4, "abc" (4 bytes) and ""
  // (1 byte) give (4+4+1+17)&~1 = 26, that is 25 bytes padded to 26.
  const uint64_t fixed_bytes =
      (uint64_t{kSentenceInfoBytes} + source_bytes + translation_bytes + 17) &
      ~uint64_t{1};
  // Nothing is written that the reader would refuse.
  if (fixed_bytes > kMaxFixedPart || spansLength > kMaxSpansBlock ||
      dataLength > kMaxDataBlock || (dataLength > 0 && data == nullptr) ||
      (spansLength > 0 && spans == nullptr) || file->header.recordCount == UINT16_MAX) {
    return Fail(file, editor_status::kBufferTooSmall);
  }
  // fixed is at most kMaxFixedPart here, so each text length also fits the u16 fields stored
  // below.
  const auto fixed = static_cast<uint32_t>(fixed_bytes);
  const uint32_t record = fixed + spansLength + dataLength;
  if (uint64_t{file->writeOffset} + record > UINT32_MAX) {
    return WriteFailed(file, editor_status::kWriteFailed);
  }
  // Zero-filled, so the pad byte and any unused info bytes go out as 0.
  uint8_t part[kMaxFixedPart] = {};
  Store32(part + kRecordLength, record);
  Store32(part + kDataLength, dataLength);
  Store16(part + kWorkValue, workValue);
  Store16(part + kSourceBytes, static_cast<uint16_t>(source_bytes));
  Store16(part + kTranslationBytes, static_cast<uint16_t>(translation_bytes));
  Store16(part + kSpansLength, static_cast<uint16_t>(spansLength));
  uint8_t* at = part + kRecordHeadBytes;
  Store16(at, info.valueA);
  Store16(at + 2, info.flags);
  at += kSentenceInfoBytes;
  if (source_bytes) std::memcpy(at, source, source_bytes);
  at += source_bytes;
  if (translation_bytes) std::memcpy(at, translation, translation_bytes);
  // The header counters change before the write; if the write fails, writeFailed already stops the
  // header from ever reaching the target.
  if (file->header.recordCount == 0) file->header.firstRecord = file->writeOffset;
  file->header.recordBytes += record;
  ++file->header.recordCount;
  if (!Write(file, part, fixed) || !Write(file, spans, spansLength) ||
      !Write(file, data, dataLength)) {
    return WriteFailed(file, editor_status::kWriteFailed);
  }
  file->writeOffset += record;
  return 1;
}

// Changes only the header in memory; it reaches the file only if called before
// TranDocRewriteHeader.
void TranDocSetHeaderInfo(TranDocFile* file, uint8_t mode, uint16_t headChunk,
                          uint16_t tailChunk) {
  file->header.mode = mode;
  file->header.headChunk = headChunk;
  file->header.tailChunk = tailChunk;
}

int TranDocRewriteHeader(TranDocFile* file) {
  file->status = 0;
  if (file->stream == nullptr || !file->writing)
    return Fail(file, editor_status::kBadArgument);
  if (std::fseek(file->stream, 0, SEEK_SET) != 0) {
    // Marking the failure before closing makes TranDocClose remove the new file. Close clears
    // status, so the real cause is set again afterwards.
    WriteFailed(file, editor_status::kSeekFailed);
    TranDocClose(file);
    file->status = editor_status::kSeekFailed;
    return 0;
  }
  uint8_t bytes[kHeaderBytes];
  EncodeTranDocHeader(file->header, bytes);
  if (!Write(file, bytes, kHeaderBytes)) {
    WriteFailed(file, editor_status::kWriteFailed);
    TranDocClose(file);
    file->status = editor_status::kWriteFailed;
    return 0;
  }
  // Only a rewritten header lets TranDocClose rename the new file over the target.
  file->headerRewritten = true;
  return TranDocClose(file);
}

int TranDocOpen(TranDocFile* file, const char* path) {
  file->status = 0;
  if (file->stream != nullptr || path == nullptr)
    return Fail(file, editor_status::kOpenFailed);
  named_file::Error error = named_file::Error::kNone;
  file->stream =
      named_file::OpenStreamForReading(path, named_file::Origin::kUser, &error);
  if (file->stream == nullptr) return Fail(file, editor_status::kOpenFailed);
  file->writing = false;
  // Every refusal after the open closes the stream and leaves the handle reusable for another
  // TranDocOpen.
  auto refuse = [file](int status) {
    std::fclose(file->stream);
    file->stream = nullptr;
    return Fail(file, status);
  };
  struct stat st;
  // Only a regular file has a meaningful size, and every later bound check relies on it.
  if (::fstat(::fileno(file->stream), &st) != 0 || !S_ISREG(st.st_mode)) {
    return refuse(editor_status::kReadFailed);
  }
  file->fileSize = static_cast<uint64_t>(st.st_size);
  uint8_t bytes[kHeaderBytes];
  if (std::fread(bytes, 1, kHeaderBytes, file->stream) != kHeaderBytes) {
    return refuse(editor_status::kReadFailed);
  }
  DecodeTranDocHeader(bytes, &file->header);
  // The NUL must lie within the 16 signature bytes before strcmp is used, so the compare never
  // reads past the field.
  const void* nul = std::memchr(bytes + kSignature, 0, kSignatureBytes);
  if (file->header.marker != 1 || nul == nullptr ||
      std::strcmp(reinterpret_cast<const char*>(bytes + kSignature), kSignatureText) !=
          0) {
    return refuse(editor_status::kReadFailed);
  }
  if (file->header.format > kCurrentFormat) return refuse(editor_status::kBadVersion);
  for (const TranDocSection& section : file->header.sections) {
    // An empty section is not checked, because ReadSection never reads one.
    if (section.size > 0 && uint64_t{section.offset} + section.size > file->fileSize) {
      return refuse(editor_status::kReadFailed);
    }
  }
  file->header.recordsRead = 0;
  // Sentence reading starts from the recorded first record, not from the end of the sections.
  file->nextRecord = file->header.firstRecord;
  return 1;
}

uint8_t TranDocGetHeaderInfo(const TranDocFile* file, uint16_t* headChunk,
                             uint16_t* tailChunk) {
  if (headChunk) *headChunk = file->header.headChunk;
  if (tailChunk) *tailChunk = file->header.tailChunk;
  return file->header.mode;
}

int64_t TranDocReadTranSettings(TranDocFile* file, void* buffer, uint32_t capacity) {
  return ReadSection(file, kTranSettings, buffer, capacity);
}
int64_t TranDocReadDictSettings(TranDocFile* file, void* buffer, uint32_t capacity) {
  return ReadSection(file, kDictSettings, buffer, capacity);
}
uint32_t TranDocChunkIndexSize(const TranDocFile* file) {
  return file->header.sections[kChunkIndex].size;
}
uint32_t TranDocChunkTextSize(const TranDocFile* file) {
  return file->header.sections[kChunkText].size;
}
int64_t TranDocReadChunkIndex(TranDocFile* file, void* buffer, uint32_t capacity) {
  return ReadSection(file, kChunkIndex, buffer, capacity);
}
int64_t TranDocReadChunkText(TranDocFile* file, void* buffer, uint32_t capacity) {
  return ReadSection(file, kChunkText, buffer, capacity);
}

int TranDocReadSentence(TranDocFile* file, TranDocSentence* record) {
  file->status = 0;
  TranDocHeader& h = file->header;
  // 0 with status 0 means the records are exhausted, or the handle is not open for reading.
  if (file->stream == nullptr || file->writing || record == nullptr ||
      h.recordsRead >= h.recordCount) {
    return 0;
  }
  // Counted before any check, so a bad record still uses up one of recordCount calls and a read
  // loop cannot run forever.
  ++h.recordsRead;
  if (file->nextRecord + kRecordHeadBytes > file->fileSize) {
    return Fail(file, editor_status::kReadFailed);
  }
  if (std::fseek(file->stream, static_cast<long>(file->nextRecord), SEEK_SET) != 0) {
    return Fail(file, editor_status::kSeekFailed);
  }
  uint8_t head[kRecordHeadBytes];
  if (std::fread(head, 1, kRecordHeadBytes, file->stream) != kRecordHeadBytes) {
    return Fail(file, editor_status::kReadFailed);
  }
  const bool current = h.format >= kCurrentFormat;
  const uint32_t record_length = Load32(head + kRecordLength);
  const uint32_t data_length = Load32(head + kDataLength);
  const uint32_t source_bytes = Load16(head + kSourceBytes);
  const uint32_t translation_bytes = Load16(head + kTranslationBytes);
  const uint32_t spans_length = current ? Load16(head + kSpansLength) : 0;
  // Computed in 64 bits so that inconsistent lengths give a negative rest, which the check below
  // refuses, instead of wrapping. For example, length 26 with no spans or data leaves rest 10:
  // info 4, source 4, translation 1, pad 1.
  const int64_t rest =
      int64_t{record_length} - data_length - spans_length - kRecordHeadBytes;
  // The rest must hold the info and both texts, and fit the part buffer; the whole record must
  // also lie inside the file. The older layout's data length is not bounded, because its data is
  // never read.
  if (rest < int64_t{h.infoSize} + source_bytes + translation_bytes ||
      rest > int64_t{kMaxFixedPart - kRecordHeadBytes} ||
      (current && data_length > kMaxDataBlock) ||
      file->nextRecord + record_length > file->fileSize) {
    return Fail(file, editor_status::kReadFailed);
  }
  uint8_t part[kMaxFixedPart];
  if (std::fread(part, 1, static_cast<size_t>(rest), file->stream) !=
      static_cast<size_t>(rest)) {
    return Fail(file, editor_status::kReadFailed);
  }
  uint8_t info[kSentenceInfoBytes] = {};
  // infoSize comes from the file: a larger info is cut to the fields known here, and a smaller one
  // leaves the rest as 0.
  std::memcpy(info, part, std::min<uint32_t>(h.infoSize, kSentenceInfoBytes));
  record->info = {Load16(info), Load16(info + 2)};
  record->workValue = Load16(head + kWorkValue);
  // The texts follow the info as the file sizes it (infoSize), not as this build sizes it.
  const uint8_t* texts = part + h.infoSize;
  if (!TakeText(texts, source_bytes, record->source) ||
      !TakeText(texts + source_bytes, translation_bytes, record->translation)) {
    return Fail(file, editor_status::kReadFailed);
  }
  record->spansLength = 0;
  record->dataLength = 0;
  if (spans_length > 0) {
    // The spans follow the padded fixed part directly, because exactly rest bytes were read above.
    if (std::fread(record->spans, 1, spans_length, file->stream) != spans_length) {
      return Fail(file, editor_status::kReadFailed);
    }
    record->spansLength = static_cast<uint16_t>(spans_length);
  }
  if (current && data_length > 0) {
    if (std::fread(record->data, 1, data_length, file->stream) != data_length) {
      return Fail(file, editor_status::kReadFailed);
    }
    record->dataLength = data_length;
  }
  // The older layout's data block is passed over and reported as empty.
  file->nextRecord += record_length;
  return 1;
}

int TranDocClose(TranDocFile* file) {
  file->status = 0;
  if (file->stream == nullptr) return 1;
  if (!file->writing) {
    const bool closed = std::fclose(file->stream) == 0;
    file->stream = nullptr;
    return closed ? 1 : Fail(file, editor_status::kCloseFailed);
  }
  // fclose runs even when the flush or the sync failed, because it is evaluated before ok in the
  // && below, so the stream is always released.
  bool ok = std::fflush(file->stream) == 0 && !std::ferror(file->stream);
  ok = ok && ::fsync(::fileno(file->stream)) == 0;
  ok = (std::fclose(file->stream) == 0) && ok;
  file->stream = nullptr;
  file->writing = false;
  // The target is replaced only after a completed TranDocRewriteHeader with no failed write, and
  // only if every byte reached the disk.
  const bool finished = file->headerRewritten && !file->writeFailed;
  if (ok && finished && std::rename(file->temporary.c_str(), file->target.c_str()) == 0) {
    SyncFolder(FolderOf(file->target));
    file->temporary.clear();
    return 1;
  }
  ::unlink(file->temporary.c_str());
  file->temporary.clear();
  if (!ok) return Fail(file, editor_status::kCloseFailed);
  // A save that never reached its end is not reported as done.
  return Fail(file, file->writeFailed ? editor_status::kWriteFailed
                                      : editor_status::kCloseFailed);
}
