// Files for the tests of every folder: whole files in and out, and a fresh
// folder per test.  (The fuzz targets' seed inputs are written by the seed
// programs, see platform/fuzz_seeds.h.)

#ifndef VELL_PLATFORM_TESTS_TEST_FILES_H_
#define VELL_PLATFORM_TESTS_TEST_FILES_H_

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_bytes.h"

namespace test_files {

// The bytes of the whole file; a test failure when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(file_bytes::Read(path.string(), &bytes)) << "cannot read " << path;
  return bytes;
}

// Runs |command| through the shell (add "2>&1" to catch its errors too) and
// gives its exit status, -1 when it did not run or exit, with what it printed
// in |*output|.
inline int RunCommand(const std::string& command, std::string* output) {
  output->clear();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes |bytes| as the whole file; a test failure when it cannot be written.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  EXPECT_TRUE(file_bytes::Write(path.string(), bytes)) << "cannot write " << path;
}

// A fresh folder under the temporary folder for the running test, named after
// the test and the process so that tests may run side by side; removed with
// the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterized tests have "/" in their names
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of |name| in the folder.
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Appends the English column of a development set (lines of "domain TAB
// English TAB Korean"; "#" opens a comment line) to |out|.
inline void AddSetSentences(const std::string& path, std::vector<std::string>* out) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos) out->push_back(line.substr(a + 1, b - a - 1));
  }
}

// The licence texts of /usr/share/common-licenses (regular files; the links
// name the same texts again), sorted; none when the folder is missing.
inline std::vector<std::filesystem::path> LicenceFiles() {
  namespace fs = std::filesystem;
  const fs::path folder = "/usr/share/common-licenses";
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The English of the development sets (dev.tsv, tech.tsv) under
// |source_dir|, then every line of the licence texts.
inline std::vector<std::string> SetAndLicenceLines(const std::string& source_dir) {
  std::vector<std::string> lines;
  AddSetSentences(source_dir + "/data/testset/dev.tsv", &lines);
  AddSetSentences(source_dir + "/data/testset/tech.tsv", &lines);
  for (const auto& file : LicenceFiles()) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  }
  return lines;
}

}  // namespace test_files

#endif  // VELL_PLATFORM_TESTS_TEST_FILES_H_
