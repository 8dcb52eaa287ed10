/*
 * Helpers over TextBuf that keep its bytes NUL-terminated after |length|. TextBufReserve is the
 * one place memory grows; the append functions call it before writing, and TextBufDropFront shifts
 * the kept bytes down. OpenFileOrStdio picks a named file or a standard stream.
 */
#include "client/editor/model/text_buf.h"

#include <cstdlib>
#include <cstring>

// TextBufFree resets the pointer, so a later destruction frees only null.
TextBuf::~TextBuf() { std::free(bytes); }

void TextBufInit(TextBuf* buf) {
  buf->bytes = nullptr;
  buf->capacity = 0;
  buf->length = 0;
}

void TextBufFree(TextBuf* buf) {
  std::free(buf->bytes);
  TextBufInit(buf);
}

void TextBufClear(TextBuf* buf) {
  // A buffer never grown keeps its null pointer.
  if (buf->bytes) buf->bytes[0] = '\0';
  buf->length = 0;
}

int TextBufReserve(TextBuf* buf, int32_t n) {
  if (n < 0) return 0;
  if (buf->bytes != nullptr && buf->capacity >= n) return 1;
  // Grows by whole steps past the current capacity: capacity 0 and n 4500 give 2 steps, 8000 bytes
  // plus 4. A null buffer whose capacity already covers n gets one step.
  const int64_t steps =
      n <= buf->capacity ? 1
                         : (int64_t{n} - buf->capacity + kTextBufStep - 1) / kTextBufStep;
  const int64_t capacity = buf->capacity + steps * kTextBufStep;
  if (capacity + 4 > INT32_MAX) return 0;
  void* grown = std::realloc(buf->bytes, static_cast<size_t>(capacity + 4));
  if (grown == nullptr) return 0;
  const bool fresh = buf->bytes == nullptr;
  buf->bytes = static_cast<char*>(grown);
  buf->capacity = static_cast<int32_t>(capacity);
  // A first allocation holds no text yet, so it starts as the empty string.
  if (fresh) buf->bytes[buf->length = 0] = '\0';
  return 1;
}

int TextBufAppendChar(TextBuf* buf, char c) {
  if (c == '\0') return 0;
  // Capacity excludes the 4 spare bytes, so length + 1 within it leaves room for the NUL.
  if (buf->length + 1 > buf->capacity && !TextBufReserve(buf, buf->length + 1)) return 0;
  buf->bytes[buf->length++] = c;
  buf->bytes[buf->length] = '\0';
  return 1;
}

int TextBufAppend(TextBuf* buf, const char* bytes, int32_t n) {
  if (n < 0 || (n > 0 && bytes == nullptr)) return 0;
  // Checked in 64 bits before length + n is formed. Skipped NULs mean length may grow by less than
  // n.
  if (int64_t{buf->length} + n > INT32_MAX - 4) return 0;
  if (!TextBufReserve(buf, buf->length + n)) return 0;
  for (int32_t i = 0; i < n; ++i) {
    if (bytes[i] != '\0') buf->bytes[buf->length++] = bytes[i];
  }
  buf->bytes[buf->length] = '\0';
  return 1;
}

void TextBufDropFront(TextBuf* buf, int32_t n) {
  if (buf->bytes == nullptr || n <= 0) return;
  if (n >= buf->length) {
    TextBufClear(buf);
    return;
  }
  // The + 1 carries the NUL down too.
  std::memmove(buf->bytes, buf->bytes + n, static_cast<size_t>(buf->length - n) + 1);
  buf->length -= n;
}

std::FILE* OpenFileOrStdio(const char* name, const char* mode) {
  if (name != nullptr && name[0] != '\0') return std::fopen(name, mode);
  return (mode != nullptr && mode[0] == 'w') ? stdout : stdin;
}
