#include "server/edit_file_dump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lexicon/store/file_extension.h"
#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/little_endian.h"
#include "platform/regular_file.h"

namespace {

constexpr int kFirstTextOffsetAt = 10;
constexpr int kSecondTextOffsetAt = 12;
// Room for a base name and its extension; the store itself takes at most
// kKeyedPathSize bytes.
constexpr size_t kPathBytes = 4096;

// Opens the edit file's store; a negative status when it cannot.  The store
// opens regular files only, never through a link: reading a pipe or a device
// would never end.
KeyedFile OpenEditFile(const char* edit_file) {
  if (edit_file == nullptr || edit_file[0] == '\0') return status::kCannotOpen;
  char base[kPathBytes];
  SplitExtension(edit_file, base, sizeof base);
  if (base[0] == '\0') return status::kCannotOpen;  // too long a name
  std::string data_path = std::string(base) + ".edt";
  std::string key_path = std::string(base) + ".edx";
  return OpenKeyedFile(kEditFileOpenFlags, data_path.c_str(), key_path.c_str(),
                       kEditFilePageSize, keyed_keys::NumberKeyLength,
                       keyed_keys::CompareNumberKeys, kEditFileTopCapacity,
                       kEditFileHeapCapacity, 0);
}

// The text file is written as a new file beside it and renamed over it once
// complete, so the old text stays whole until the new one is.  The name must
// be free or a regular file of its own: a link, a pipe, a device or a folder
// is refused before anything is made.
class TextOutput {
 public:
  ~TextOutput() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }

  bool Open(const char* text_file) {
    if (text_file == nullptr || text_file[0] == '\0') return false;
    target_ = text_file;
    // The client's name is followed through no link: not at its end (lstat
    // below) nor at a folder on its way.
    if (!regular_file::FoldersWithoutLinks(text_file)) return false;
    struct stat info;
    bool exists = ::lstat(text_file, &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return false;
    if (!exists && errno != ENOENT) return false;
    for (int attempt = 0; attempt < kTempAttempts && file_ == nullptr; ++attempt) {
      std::string temp = target_ + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(++temp_serial_);
      int fd =
          ::open(temp.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      temp_ = temp;
      // The new text keeps the permissions of the one it replaces.
      if (exists) ::fchmod(fd, info.st_mode & 07777);
      file_ = ::fdopen(fd, "w");
      if (file_ == nullptr) {
        ::close(fd);
        return false;
      }
    }
    return file_ != nullptr;
  }

  std::FILE* file() const { return file_; }

  // Puts the text in place of the target; false when it could not be written
  // whole or renamed (the target is then as it was).
  bool Commit() {
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    temp_.clear();
    return true;
  }

 private:
  static constexpr int kTempAttempts = 100;
  static inline std::atomic<unsigned> temp_serial_{0};

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
};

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
  // The edit file first: a text file is not touched for an edit file that
  // cannot be read.
  KeyedFile store = OpenEditFile(edit_file);
  if (store < 0) return status::kCannotOpen;
  Status result = status::kCannotOpen;
  {
    TextOutput text;
    if (text.Open(text_file)) {
      result = WriteRecords(store, text.file());
      // A record that cannot be read ends the text with the records before it;
      // a text that could not be written leaves the old one.
      if (result != status::kShortWrite && !text.Commit() && result >= 0) {
        result = status::kShortWrite;
      }
    }
  }
  CloseKeyedFile(store);
  return result;
}
