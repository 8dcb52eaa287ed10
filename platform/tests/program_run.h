// Programs run by the tests as a person runs them from a shell: the exit
// status, standard output and standard error apart, and checks of what they
// printed.

#ifndef VELL_PLATFORM_TESTS_PROGRAM_RUN_H_
#define VELL_PLATFORM_TESTS_PROGRAM_RUN_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_bytes.h"
#include "platform/tests/test_files.h"

namespace program_run {

// Runs |command| through the shell and gives its exit status (-1 when it did
// not run or exit), what it printed on standard output in |*output| and on
// standard error in |*errors| (through a temporary file).
inline int Run(const std::string& command, std::string* output, std::string* errors) {
  errors->clear();
  char path[] = "/tmp/vell-stderr-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return -1;
  close(fd);
  int status = test_files::RunCommand("{ " + command + "; } 2>'" + path + "'", output);
  file_bytes::Read(path, errors);
  unlink(path);
  return status;
}

// A test failure unless |printed| holds |part|; with "" for |part|, unless
// nothing was printed at all.
inline void ExpectPrinted(const std::string& printed, const char* part) {
  if (*part == '\0') {
    EXPECT_EQ("", printed);
  } else {
    EXPECT_NE(std::string::npos, printed.find(part)) << printed;
  }
}

}  // namespace program_run

#endif  // VELL_PLATFORM_TESTS_PROGRAM_RUN_H_
