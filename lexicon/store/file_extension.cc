/*
 * Finds, cuts and replaces the extension of a CP949 path. ExtensionDot is the one scan both public
 * functions use. It walks the path byte by byte and skips each trail byte, so only real separators
 * and dots are counted.
 */
#include "lexicon/store/file_extension.h"

#include <cstring>

#include "platform/dbcs.h"

namespace {

// Offset of the "." that opens the extension, or -1.
ptrdiff_t ExtensionDot(const char* path) {
  ptrdiff_t separator = -1;
  ptrdiff_t dot = -1;
  for (ptrdiff_t i = 0; path[i] != '\0'; ++i) {
    if (dbcs::IsLeadByte(path[i])) {
      // A lead byte just before the NUL has no trail byte, so the scan stops rather than step past
      // the terminator.
      if (path[i + 1] == '\0') break;
      ++i;  // the trail byte is part of the character
      continue;
    }
    if (path[i] == '/' || path[i] == '\\') separator = i;
    if (path[i] == '.') dot = i;
  }
  // For "a.b/c" the dot at 1 comes before the separator at 3, so there is no extension.
  return dot > separator ? dot : -1;
}

}  // namespace

char* SplitExtension(const char* path, char* buffer, size_t buffer_size) {
  if (buffer_size == 0) return nullptr;
  size_t length = std::strlen(path);
  // A length equal to buffer_size leaves no byte for the NUL.
  if (length >= buffer_size) {
    buffer[0] = '\0';
    return nullptr;
  }
  std::memcpy(buffer, path, length + 1);
  // The scan runs on the copy, so the offset indexes buffer directly.
  ptrdiff_t dot = ExtensionDot(buffer);
  if (dot < 0) return nullptr;
  buffer[dot] = '\0';
  return buffer + dot + 1;
}

Status ChangeExtension(const char* path, const char* extension, char* out,
                       size_t out_size) {
  ptrdiff_t dot = ExtensionDot(path);
  size_t path_length = std::strlen(path);
  size_t extension_length = std::strlen(extension);
  size_t base_length = dot < 0 ? path_length : static_cast<size_t>(dot);
  bool unchanged = dot >= 0 && std::strcmp(path + dot + 1, extension) == 0;
  // For "dict.txt" and "dat": base_length is 4, needed is 4 + 1 + 3 = 8, so out_size must be at
  // least 9.
  size_t needed = unchanged ? path_length : base_length + 1 + extension_length;
  if (needed >= out_size) {
    if (out_size > 0) out[0] = '\0';
    return status::kNoRoom;
  }
  if (unchanged) {
    std::memcpy(out, path, path_length + 1);
    return status::kOk;
  }
  // memmove still copies the base correctly when out and path overlap.
  std::memmove(out, path, base_length);
  out[base_length] = '.';
  std::memcpy(out + base_length + 1, extension, extension_length + 1);
  return status::kOk;
}
