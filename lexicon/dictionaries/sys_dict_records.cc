#include "lexicon/dictionaries/sys_dict_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/regular_file.h"

SysDictRecords* OpenSysDictRecords(const char* base) {
  if (base == nullptr || base[0] == '\0') return nullptr;
  std::string path = std::string(base) + kSysDictRecordExtension;
  std::FILE* file = regular_file::OpenStream(path.c_str(), regular_file::Access::kRead);
  if (file == nullptr) return nullptr;
  SysDictFileHeader header;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < static_cast<long>(sizeof header) || std::fseek(file, 0, SEEK_SET) != 0 ||
      std::fread(&header, sizeof header, 1, file) != 1) {
    std::fclose(file);
    return nullptr;
  }
  auto* handle = new (std::nothrow) SysDictRecords{base, file, size, header};
  if (handle == nullptr) std::fclose(file);
  return handle;
}

void CloseSysDictRecords(SysDictRecords* handle) {
  if (handle == nullptr) return;
  std::fclose(handle->file);
  delete handle;
}

int64_t StatedRecordFileSize(const SysDictFileHeader& header) {
  int64_t size = 0;
  for (char c : header.stated_size) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return -1;
    size = size * 16 + digit;
  }
  return size;
}

void StateRecordFileSize(SysDictFileHeader* header, int64_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = static_cast<int>(sizeof header->stated_size) - 1; i >= 0; --i) {
    header->stated_size[i] = kDigits[size & 15];
    size >>= 4;
  }
}

bool SysDictRecordsWhole(const SysDictRecords* handle, int64_t needed) {
  if (handle == nullptr) return false;
  const int64_t stated = StatedRecordFileSize(handle->header);
  if (stated >= 0 && stated != handle->size) return false;
  if (handle->size < needed) return false;
  struct stat now {};
  const int fd = fileno(handle->file);
  return fd >= 0 && ::fstat(fd, &now) == 0 && now.st_size >= handle->size;
}

namespace {

// Bytes read with a record's header at once: most records are shorter, and
// a longer one reads the rest of its body with a second call.
constexpr int64_t kFirstReadBytes = 512;
static_assert(kFirstReadBytes <= static_cast<int64_t>(kDictRecordMaxBytes));

// Reads |count| bytes at |offset| of |fd| into |out|; false on an error or
// at the end of the file.
bool ReadAt(int fd, uint8_t* out, int64_t count, int64_t offset) {
  while (count > 0) {
    ssize_t got = pread(fd, out, static_cast<size_t>(count), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    count -= got;
    offset += got;
  }
  return true;
}

}  // namespace

// Records are read at their offsets with pread, without the stream's seek,
// which drops its buffer and reads a whole buffer again for every record.
int64_t ReadSysDictRecord(SysDictRecords* handle, int64_t offset, DictRecord* scratch) {
  constexpr auto kHeader = static_cast<int64_t>(kDictRecordHeaderSize);
  if (handle == nullptr || scratch == nullptr) return 0;
  // The file header is no record, and a record header must lie inside the file.
  if (offset < static_cast<int64_t>(sizeof(SysDictFileHeader)) ||
      offset > handle->size - kHeader)
    return 0;
  const int fd = fileno(handle->file);
  if (fd < 0) return -1;
  auto* bytes = reinterpret_cast<uint8_t*>(scratch);
  const int64_t first = std::min(kFirstReadBytes, handle->size - offset);
  if (!ReadAt(fd, bytes, first, offset)) return 0;
  int32_t n = scratch->length;
  if (n <= 0 || n > kMaxDictRecordBody) return 0;
  if (offset + kHeader + n > handle->size) return -1;
  if (kHeader + n > first &&
      !ReadAt(fd, bytes + first, kHeader + n - first, offset + first))
    return -1;
  return offset + kHeader + n;
}
