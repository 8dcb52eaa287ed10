// Crash injection for the keyed store's files, by replay.
//
// A WriteRecorder sees every write the stores make (keyed_store_file.h's write
// hook) to a fixed set of files and keeps it.  Since a write never depends on
// whether a later one will happen, the files that a process ending just
// before write n would leave are the files as they were when recording began
// with the first n writes made.  CrashReplay lays those files down for every
// n in turn, so that a test can open them and check them after a crash at
// each single write, at the cost of one run of the work.

#ifndef VELL_LEXICON_STORE_TESTS_STORE_CRASH_REPLAY_H_
#define VELL_LEXICON_STORE_TESTS_STORE_CRASH_REPLAY_H_

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/store/keyed_store_file.h"
#include "platform/file_bytes.h"

namespace store_crash {

struct RecordedWrite {
  size_t file;  // index into the recorder's paths
  int64_t offset;
  std::string bytes;
};

// Records the writes to |paths|, which must exist when it is made, from then
// until it is destroyed or Stop is called.  A write to any other file fails
// the test.
class WriteRecorder {
 public:
  explicit WriteRecorder(std::vector<std::string> paths) : paths_(std::move(paths)) {
    for (const std::string& path : paths_) {
      std::string bytes;
      EXPECT_TRUE(file_bytes::Read(path, &bytes)) << path;
      initial_.push_back(bytes);
      struct stat info {};
      EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
      inodes_.push_back({info.st_dev, info.st_ino});
    }
    keyed_store::SetStoreWriteHook(&WriteRecorder::Hook, this);
  }
  ~WriteRecorder() { Stop(); }
  WriteRecorder(const WriteRecorder&) = delete;
  WriteRecorder& operator=(const WriteRecorder&) = delete;

  void Stop() { keyed_store::SetStoreWriteHook(nullptr, nullptr); }

  // The writes made so far.
  int64_t count() const { return static_cast<int64_t>(writes_.size()); }
  const std::vector<std::string>& paths() const { return paths_; }
  const std::vector<std::string>& initial() const { return initial_; }
  const std::vector<RecordedWrite>& writes() const { return writes_; }

 private:
  struct Inode {
    dev_t device;
    ino_t inode;
  };

  static bool Hook(void* context, int fd, int64_t offset, const void* bytes,
                   int64_t count) {
    auto* self = static_cast<WriteRecorder*>(context);
    struct stat info {};
    EXPECT_EQ(0, ::fstat(fd, &info));
    for (size_t i = 0; i < self->inodes_.size(); ++i) {
      if (self->inodes_[i].device == info.st_dev &&
          self->inodes_[i].inode == info.st_ino) {
        self->writes_.push_back(
            {i, offset,
             std::string(static_cast<const char*>(bytes), static_cast<size_t>(count))});
        return true;
      }
    }
    ADD_FAILURE() << "a write to a file the recorder does not know";
    return true;
  }

  std::vector<std::string> paths_;
  std::vector<std::string> initial_;
  std::vector<Inode> inodes_;
  std::vector<RecordedWrite> writes_;
};

// Steps through the crash points 0 .. count of a finished recording: at each,
// the files hold the first n writes.
class CrashReplay {
 public:
  explicit CrashReplay(const WriteRecorder& recorder)
      : recorder_(recorder), images_(recorder.initial()) {}

  // The number of writes that reached the files at the current point.
  int64_t made() const { return made_; }
  bool done() const { return made_ > recorder_.count(); }

  // Lays the files of the current point down, replacing what is there.
  void WriteFiles() const {
    for (size_t i = 0; i < images_.size(); ++i)
      ASSERT_TRUE(file_bytes::Write(recorder_.paths()[i], images_[i]));
  }

  // Moves to the next point: one more write made.
  void Next() {
    if (made_ < recorder_.count()) Apply(recorder_.writes()[static_cast<size_t>(made_)]);
    ++made_;
  }

 private:
  void Apply(const RecordedWrite& write) {
    std::string& image = images_[write.file];
    size_t end = static_cast<size_t>(write.offset) + write.bytes.size();
    if (image.size() < end) image.resize(end, '\0');
    std::memcpy(image.data() + write.offset, write.bytes.data(), write.bytes.size());
  }

  const WriteRecorder& recorder_;
  std::vector<std::string> images_;
  int64_t made_ = 0;
};

}  // namespace store_crash

#endif  // VELL_LEXICON_STORE_TESTS_STORE_CRASH_REPLAY_H_
