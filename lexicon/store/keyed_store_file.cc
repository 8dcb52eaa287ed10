#include "lexicon/store/keyed_store_file.h"

namespace keyed_store {

std::FILE* OpenStoreFile(const char* path, OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return std::fopen(path, "rb");
    case OpenMode::kCreate:
      return std::fopen(path, "w+b");
    case OpenMode::kUpdate:
      if (std::FILE* file = std::fopen(path, "r+b")) return file;
      // Exclusive creation: never truncates a file that merely refused "r+b".
      return std::fopen(path, "w+bx");
  }
  return nullptr;
}

Status ReadAt(std::FILE* file, int64_t offset, void* buffer, int64_t count) {
  if (offset < 0 || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return status::kSeekFailed;
  }
  if (count <= 0) return status::kOk;
  if (std::fread(buffer, 1, static_cast<size_t>(count), file) !=
      static_cast<size_t>(count)) {
    return status::kShortRead;
  }
  return status::kOk;
}

Status WriteAt(std::FILE* file, int64_t offset, const void* buffer, int64_t count) {
  std::fflush(file);
  if (offset < 0 || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return status::kSeekFailed;
  }
  if (count > 0 && std::fwrite(buffer, 1, static_cast<size_t>(count), file) !=
                       static_cast<size_t>(count)) {
    std::clearerr(file);
    return status::kShortWrite;
  }
  if (std::fflush(file) != 0) {
    std::clearerr(file);
    return status::kShortWrite;
  }
  return status::kOk;
}

int64_t StoreFileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return status::kSeekFailed;
  long size = std::ftell(file);
  return size < 0 ? status::kSeekFailed : size;
}

}  // namespace keyed_store
