// A folder of this process's own for programs that write files as they run
// (the fuzz targets): made under /tmp on first use and removed with
// everything in it when the process exits.

#ifndef VELL_PLATFORM_PROCESS_SCRATCH_H_
#define VELL_PLATFORM_PROCESS_SCRATCH_H_

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace process_scratch {

// The folder, "/tmp/<name>.XXXXXX" with a unique suffix; the name given at
// the first call stands for the process.  "/tmp" itself, never removed, when
// no folder can be made.
inline const char* Folder(const char* name) {
  // A plain array, so that it outlives every exit handler.
  static char folder[256] = "/tmp";
  static const bool made = [name] {
    char pattern[sizeof folder];
    std::snprintf(pattern, sizeof pattern, "/tmp/%s.XXXXXX", name);
    if (::mkdtemp(pattern) == nullptr) return false;
    std::snprintf(folder, sizeof folder, "%s", pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)made;
  return folder;
}

// The path of |file| in the folder.
inline std::string Path(const char* name, const std::string& file) {
  return std::string(Folder(name)) + "/" + file;
}

}  // namespace process_scratch

#endif  // VELL_PLATFORM_PROCESS_SCRATCH_H_
