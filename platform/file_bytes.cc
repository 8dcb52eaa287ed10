/*
 * Reads and writes whole files through C stdio, reporting only success or failure.
 */
#include "platform/file_bytes.h"

#include <cstdio>

namespace file_bytes {

bool Read(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, n);
  // ferror tells a read error from end of file; on error the partial bytes are dropped.
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) bytes->clear();
  return ok;
}

bool Write(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // Size 0 skips fwrite, and a failing fclose counts, since buffered bytes are flushed there.
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace file_bytes
