// What the data builders under tools/ share: the command line "SOURCE
// OUTPUT", failing with "SOURCE:LINE: message", and writing the output whole
// through a temporary file, so that a failed build never leaves a file that
// the build would take as made.

#ifndef VELL_TOOLS_BUILDER_IO_H_
#define VELL_TOOLS_BUILDER_IO_H_

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/file_bytes.h"

namespace builder_io {

// The source file named on the command line.
inline std::string& Source() {
  static std::string source;
  return source;
}

// Checks the command line "PROGRAM SOURCE OUTPUT" and remembers SOURCE; the
// usage and exit status 2 when it is not that.
inline void StartBuilder(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
    std::exit(2);
  }
  Source() = argv[1];
}

// Reports a fault of the source at |line| (0: the source as a whole) and
// ends the program with exit status 1.
[[noreturn]] inline void Fail(int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", Source().c_str(), line, message.c_str());
  std::exit(1);
}

// Writes |bytes| as the file |path| through |path|.tmp renamed over it.  0,
// or 1 with the reason on stderr.
inline int WriteOutput(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  if (!file_bytes::Write(temp, bytes)) {
    std::fprintf(stderr, "%s: cannot write\n", temp.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot rename\n", path.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}

}  // namespace builder_io

#endif  // VELL_TOOLS_BUILDER_IO_H_
