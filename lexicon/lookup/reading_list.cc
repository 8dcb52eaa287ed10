#include "lexicon/lookup/reading_list.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The offset of |position| from the base, or -1 when it lies outside
// base .. base + used.  Compared as integers: the position may point anywhere.
int64_t OffsetInUsedPart(const ReadingList* list, const void* position) {
  auto base = reinterpret_cast<uintptr_t>(list->base);
  auto p = reinterpret_cast<uintptr_t>(position);
  if (p < base || p - base > list->used) return -1;
  return static_cast<int64_t>(p - base);
}

// Whether [source, source + length) meets the bytes that an insert at |offset|
// rewrites: the inserted stretch and everything moved up behind it.
bool SourceMeetsMovedBytes(const ReadingList* list, uint32_t offset, const void* source,
                           uint32_t length) {
  auto base = reinterpret_cast<uintptr_t>(list->base);
  auto src = reinterpret_cast<uintptr_t>(source);
  uintptr_t first = base + offset;
  uintptr_t end = base + list->used + length;
  return src < end && src + length > first;
}

}  // namespace

Status InitReadingList(ReadingList* list, void* buffer, uint32_t capacity) {
  list->base = static_cast<uint8_t*>(buffer);
  list->capacity = capacity;
  list->used = 0;
  return status::kOk;
}

Status BufInsert(ReadingList* list, void* position, const void* source, uint32_t length) {
  int64_t signed_offset = OffsetInUsedPart(list, position);
  if (signed_offset < 0) return status::kBadArgument;
  if (uint64_t{list->used} + length > list->capacity) return status::kNoRoom;
  if (length == 0) return status::kOk;
  auto offset = static_cast<uint32_t>(signed_offset);

  // A source inside the list itself (a record copied from it, or one built in
  // its spare room) would be overwritten by the move: take a copy first.
  uint8_t small[256];
  std::unique_ptr<uint8_t[]> large;
  if (SourceMeetsMovedBytes(list, offset, source, length)) {
    uint8_t* copy = small;
    if (length > sizeof small) {
      large.reset(new (std::nothrow) uint8_t[length]);
      if (!large) return status::kNoMemory;
      copy = large.get();
    }
    std::memcpy(copy, source, length);
    source = copy;
  }

  uint8_t* at = list->base + offset;
  std::memmove(at + length, at, list->used - offset);
  std::memcpy(at, source, length);
  list->used += length;
  return status::kOk;
}

Status BufDelete(ReadingList* list, void* position, uint32_t length) {
  int64_t signed_offset = OffsetInUsedPart(list, position);
  if (signed_offset < 0) return status::kBadArgument;
  auto offset = static_cast<uint32_t>(signed_offset);
  if (list->used - offset < length) return status::kBadArgument;
  if (length == 0) return status::kOk;
  uint8_t* at = list->base + offset;
  std::memmove(at, at + length, list->used - offset - length);
  list->used -= length;
  return status::kOk;
}
