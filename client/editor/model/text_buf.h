// A growable NUL-terminated byte string: the work file's chunk pool and the
// page writer's output.  It grows by steps of 4000 bytes; the allocation is
// capacity + 4 bytes and, once made, always ends in a NUL after |length|
// bytes.  An operation that runs out of memory answers 0 and leaves the
// buffer as it was.
//
// Also OpenFileOrStdio, which opens a named file or falls back to the
// standard streams.

#ifndef VELL_CLIENT_EDITOR_MODEL_TEXT_BUF_H_
#define VELL_CLIENT_EDITOR_MODEL_TEXT_BUF_H_

#include <cstdint>
#include <cstdio>

inline constexpr int32_t kTextBufStep = 4000;

struct TextBuf {
  char* bytes = nullptr;  // null until the first growth
  int32_t capacity = 0;
  int32_t length = 0;

  TextBuf() = default;
  ~TextBuf();
  TextBuf(const TextBuf&) = delete;
  TextBuf& operator=(const TextBuf&) = delete;
};

// All fields 0 (the bytes are not freed: for a fresh record).
void TextBufInit(TextBuf* buf);
void TextBufFree(TextBuf* buf);
// Length 0, memory kept.
void TextBufClear(TextBuf* buf);
// Appends one byte; a NUL is not appended (result 0).
int TextBufAppendChar(TextBuf* buf, char c);
// Capacity at least |n|.
int TextBufReserve(TextBuf* buf, int32_t n);
// Appends |n| bytes, leaving out NUL bytes.
int TextBufAppend(TextBuf* buf, const char* bytes, int32_t n);
// Removes the first |n| bytes.
void TextBufDropFront(TextBuf* buf, int32_t n);

// |name| opened with |mode|; an empty or null name gives the standard output
// when |mode| begins with 'w', else the standard input.
std::FILE* OpenFileOrStdio(const char* name, const char* mode);

#endif  // VELL_CLIENT_EDITOR_MODEL_TEXT_BUF_H_
