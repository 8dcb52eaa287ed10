#include "server/edit_file_dump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lexicon/store/file_extension.h"
#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/little_endian.h"

namespace {

constexpr int kFirstTextOffsetAt = 10;
constexpr int kSecondTextOffsetAt = 12;
// Room for a base name and its extension; the store itself takes at most
// kKeyedPathSize bytes.
constexpr size_t kPathBytes = 4096;

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opens the edit file's store; a negative status when it cannot.  Only
// regular files are opened: reading a pipe or a device would never end.
KeyedFile OpenEditFile(const char* edit_file) {
  if (edit_file == nullptr || edit_file[0] == '\0') return status::kCannotOpen;
  char base[kPathBytes];
  SplitExtension(edit_file, base, sizeof base);
  if (base[0] == '\0') return status::kCannotOpen;  // too long a name
  std::string data_path = std::string(base) + ".edt";
  std::string key_path = std::string(base) + ".edx";
  if (!IsRegularFile(data_path) || !IsRegularFile(key_path)) return status::kCannotOpen;
  return OpenKeyedFile(kEditFileOpenFlags, data_path.c_str(), key_path.c_str(),
                       kEditFilePageSize, keyed_keys::NumberKeyLength,
                       keyed_keys::CompareNumberKeys, kEditFileTopCapacity,
                       kEditFileHeapCapacity, 0);
}

// Creates or empties the text file.  A name that is a symbolic link, or
// anything but a regular file, is refused before anything is written; the
// open does not wait for a reader of a pipe.
std::FILE* CreateTextFile(const char* text_file) {
  if (text_file == nullptr || text_file[0] == '\0') return nullptr;
  int fd =
      ::open(text_file,
             O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) ::close(fd);
  return file;
}

// The text of a record that begins at the offset stored at offset_at: up to
// its NUL or the record's end.  False when the offset lies outside the
// record's texts.
bool RecordText(const uint8_t* record, int32_t size, int offset_at, const char** text,
                size_t* length) {
  int32_t offset = little_endian::LoadI16(record + offset_at);
  if (offset < kEditRecordHeaderBytes || offset >= size) return false;
  *text = reinterpret_cast<const char*>(record + offset);
  *length = strnlen(*text, static_cast<size_t>(size - offset));
  return true;
}

bool WriteBytes(std::FILE* file, const char* bytes, size_t length) {
  return std::fwrite(bytes, 1, length, file) == length;
}

// Writes the live records in number order; the status of the walk.
Status WriteRecords(KeyedFile store, std::FILE* file) {
  std::unique_ptr<uint8_t[]> record(new uint8_t[kEditRecordBytes]);
  for (int64_t n = 0; n <= INT32_MAX; ++n) {
    int32_t key = static_cast<int32_t>(n);
    int32_t size = kEditRecordBytes;
    Status found = FindKeyedRecord(store, &key, &size, record.get(), nullptr);
    if (found < 0) return found;
    if (found == 0) return status::kOk;
    if (size < kEditRecordHeaderBytes || size > kEditRecordBytes)
      return status::kBadRecord;
    if ((record[0] & kEditRecordDeleted) != 0) continue;
    const char* first;
    const char* second;
    size_t first_length;
    size_t second_length;
    if (!RecordText(record.get(), size, kFirstTextOffsetAt, &first, &first_length) ||
        !RecordText(record.get(), size, kSecondTextOffsetAt, &second, &second_length)) {
      return status::kBadRecord;
    }
    if (!WriteBytes(file, "--\n", 3) || !WriteBytes(file, first, first_length) ||
        !WriteBytes(file, "\n", 1) || !WriteBytes(file, second, second_length) ||
        !WriteBytes(file, "\n", 1)) {
      return status::kShortWrite;
    }
  }
  return status::kOk;
}

}  // namespace

Status DumpEdtFile(const char* edit_file, const char* text_file) {
  KeyedFile store = OpenEditFile(edit_file);
  std::FILE* file = CreateTextFile(text_file);
  Status result = status::kOk;
  if (store < 0 || file == nullptr) {
    result = status::kCannotOpen;
  } else {
    result = WriteRecords(store, file);
  }
  if (store >= 0) CloseKeyedFile(store);
  if (file != nullptr && std::fclose(file) != 0 && result == status::kOk) {
    result = status::kShortWrite;
  }
  return result;
}
