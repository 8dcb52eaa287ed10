#include "lexicon/dictionaries/sys_dict_records.h"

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

int64_t ReadSysDictRecord(SysDictRecords* handle, int64_t offset, DictRecord* scratch) {
  constexpr auto kHeader = static_cast<int64_t>(kDictRecordHeaderSize);
  if (handle == nullptr || scratch == nullptr) return 0;
  // The file header is no record, and a record header must lie inside the file.
  if (offset < static_cast<int64_t>(sizeof(SysDictFileHeader)) ||
      offset > handle->size - kHeader)
    return 0;
  if (std::fseek(handle->file, static_cast<long>(offset), SEEK_SET) != 0) return -1;
  if (std::fread(scratch, kDictRecordHeaderSize, 1, handle->file) != 1) return 0;
  int32_t n = scratch->length;
  if (n <= 0 || n > kMaxDictRecordBody) return 0;
  if (offset + kHeader + n > handle->size) return -1;
  auto* body = reinterpret_cast<uint8_t*>(scratch) + kDictRecordHeaderSize;
  if (std::fread(body, static_cast<size_t>(n), 1, handle->file) != 1) return -1;
  return offset + kHeader + n;
}
