/*
 * Keeps one open file stream and the count of its bytes not yet read, both shared by Open, Holds,
 * Read and Close. Open must come first; each successful Read lowers the count, so Holds measures a
 * table against what remains.
 */
#include "lexicon/grammar/grammar_file.h"

#include <cstdio>

#include "platform/regular_file.h"

namespace grammar_file {
namespace {

FILE* g_file = nullptr;
long g_left = 0;  // bytes not yet read

}  // namespace

Status Open(const char* path) {
  // Closing first drops any earlier file, so a failed Open leaves none open and Holds false.
  Close();
  g_file = regular_file::OpenStream(path, regular_file::Access::kRead);
  if (g_file == nullptr) return status::kCannotOpen;
  // The size is taken once so that counts can be checked before reading.
  if (std::fseek(g_file, 0, SEEK_END) != 0 || (g_left = std::ftell(g_file)) < 0 ||
      std::fseek(g_file, 0, SEEK_SET) != 0) {
    Close();
    return status::kCannotOpen;
  }
  return status::kOk;
}

bool IsOpen() { return g_file != nullptr; }

bool Holds(size_t row_size, size_t count) {
  if (g_file == nullptr) return false;
  if (row_size == 0 || count == 0) return true;
  // Dividing avoids overflowing count * row_size: with 10 bytes left and 4-byte rows, 10 / 4 = 2,
  // so 3 rows fail.
  return count <= static_cast<size_t>(g_left) / row_size;
}

Status Read(void* out, size_t size) {
  if (!Holds(1, size)) return status::kShortRead;
  if (size == 0) return status::kOk;
  if (std::fread(out, 1, size, g_file) != size) return status::kShortRead;
  g_left -= static_cast<long>(size);
  return status::kOk;
}

void Close() {
  if (g_file != nullptr) std::fclose(g_file);
  g_file = nullptr;
  g_left = 0;
}

}  // namespace grammar_file
