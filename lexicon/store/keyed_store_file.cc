/*
 * Opens the store's files through the regular-file layer, reads and writes bytes at absolute
 * offsets, and reports a file's size. Every WriteAt first shows its bytes to the one write hook
 * that SetStoreWriteHook installs; that hook and its context are shared by all stores.
 */
#include "lexicon/store/keyed_store_file.h"

#include "platform/regular_file.h"

namespace keyed_store {
namespace {

StoreWriteHook g_write_hook = nullptr;
void* g_write_hook_context = nullptr;

}  // namespace

std::FILE* OpenStoreFile(const char* path, OpenMode mode) {
  switch (mode) {
    // Clients name these files (user and learning dictionaries, edit
    // files): never followed through a link anywhere on the name.
    case OpenMode::kRead:
      return regular_file::OpenNamedStream(path, regular_file::Access::kRead);
    case OpenMode::kUpdate:
      return regular_file::OpenNamedStream(path, regular_file::Access::kReadWrite);
    case OpenMode::kCreate:
      return regular_file::CreateNewNamedStream(path);
  }
  // Reached only for a mode value outside the three the enum names.
  return nullptr;
}

bool StoreFileExists(const char* path) { return regular_file::Exists(path); }

Status ReadAt(std::FILE* file, int64_t offset, void* buffer, int64_t count) {
  if (offset < 0 || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return status::kSeekFailed;
  }
  // The seek still happens when count is zero, so an unreachable offset fails even with nothing to
  // read.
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
  // The hook sees the write after the seek and before fwrite, so a false answer leaves the file
  // untouched.
  if (g_write_hook != nullptr &&
      !g_write_hook(g_write_hook_context, ::fileno(file), offset, buffer, count)) {
    return status::kShortWrite;
  }
  if (count > 0 && std::fwrite(buffer, 1, static_cast<size_t>(count), file) !=
                       static_cast<size_t>(count)) {
    // Clears the stream's error flag so that it does not carry over into later calls.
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
  // The error comes back as a negative size, and on success the position is left at the end.
  if (std::fseek(file, 0, SEEK_END) != 0) return status::kSeekFailed;
  long size = std::ftell(file);
  return size < 0 ? status::kSeekFailed : size;
}

void SetStoreWriteHook(StoreWriteHook hook, void* context) {
  g_write_hook = hook;
  g_write_hook_context = context;
}

}  // namespace keyed_store
