// Whole files as bytes, for the build tools, the tests and the fuzz targets.
//
// The engine and the dictionaries read and write their files through their
// own modules, which report status codes; these are for programs around them
// that only need a file's bytes in or out.

#ifndef VELL_PLATFORM_FILE_BYTES_H_
#define VELL_PLATFORM_FILE_BYTES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace file_bytes {

// The whole file at |path| into |bytes|; false when it cannot be opened or
// read, and |bytes| is then empty.
bool Read(const std::string& path, std::string* bytes);

// Writes |size| bytes at |data| as the whole file at |path|, which is created
// or emptied first; false when it cannot be opened or not every byte reached
// it.
bool Write(const std::string& path, const void* data, size_t size);
inline bool Write(const std::string& path, std::string_view bytes) {
  return Write(path, bytes.data(), bytes.size());
}

}  // namespace file_bytes

#endif  // VELL_PLATFORM_FILE_BYTES_H_
