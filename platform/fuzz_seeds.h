// What the seed programs of the fuzz targets share (<folder>_fuzz_seeds, one
// per top folder, built with the fuzz targets): each writes the seed inputs
// of every fuzz target of its folder into <root>/<fuzzer>, the folder that
// scripts/test.sh hands to the target with its corpus.

#ifndef VELL_PLATFORM_FUZZ_SEEDS_H_
#define VELL_PLATFORM_FUZZ_SEEDS_H_

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_bytes.h"

namespace fuzz_seeds {

// One fuzz target's seeds: |write| writes them into the folder it is given
// (made beforehand) and is false, with a line on stderr, when a seed could
// not be made or does not do what the target expects of it.
struct SeedSet {
  const char* fuzzer;
  bool (*write)(const std::filesystem::path& folder);
};

// Writes |bytes| as the whole file; false, with a line on stderr, when it
// cannot be written.
inline bool Write(const std::filesystem::path& path, std::string_view bytes) {
  if (file_bytes::Write(path.string(), bytes)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Writes each of |seeds| (strings) as seed0, seed1 ... in |folder|; false
// when one could not be written.
template <typename Seeds>
inline bool WriteNumbered(const std::filesystem::path& folder, const Seeds& seeds) {
  bool ok = true;
  int n = 0;
  for (const std::string& seed : seeds)
    ok &= Write(folder / ("seed" + std::to_string(n++)), seed);
  return ok;
}

// False, with |what| on stderr, when |ok| is false.
inline bool Check(bool ok, const std::string& what) {
  if (!ok) std::fprintf(stderr, "seed fault: %s\n", what.c_str());
  return ok;
}

// The program's main: "<program> <root>" writes every set under <root>; the
// exit status is 0 when all were written, 1 when one failed, 2 on misuse.
inline int Main(int argc, char** argv, const SeedSet* sets, size_t count) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed-folder-root>\n", argv[0]);
    return 2;
  }
  int status = 0;
  for (size_t i = 0; i < count; ++i) {
    std::filesystem::path folder = std::filesystem::path(argv[1]) / sets[i].fuzzer;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !sets[i].write(folder)) {
      std::fprintf(stderr, "%s: the seeds of %s were not all written\n", argv[0],
                   sets[i].fuzzer);
      status = 1;
    }
  }
  return status;
}

}  // namespace fuzz_seeds

#endif  // VELL_PLATFORM_FUZZ_SEEDS_H_
