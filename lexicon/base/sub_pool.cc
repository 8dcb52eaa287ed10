#include "lexicon/base/sub_pool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kHeaderSize = sizeof(SubPoolBlockHeader);

// Headers are read and written through copies: a header is only 4-byte aligned.
SubPoolBlockHeader ReadHeader(const SubPool* pool, uint32_t offset) {
  SubPoolBlockHeader h;
  std::memcpy(&h, pool->buffer + offset, sizeof h);
  return h;
}

void WriteHeader(SubPool* pool, uint32_t offset, const SubPoolBlockHeader& h) {
  std::memcpy(pool->buffer + offset, &h, sizeof h);
}

void* DataOf(SubPool* pool, uint32_t offset) {
  return pool->buffer + offset + kHeaderSize;
}

// Adds the run of free blocks that follows the block at |offset| to its span.
void MergeFreeRunBehind(SubPool* pool, uint32_t offset, SubPoolBlockHeader* h) {
  uint32_t next = offset + h->span;
  while (next < pool->top) {
    SubPoolBlockHeader n = ReadHeader(pool, next);
    if (n.in_use) break;
    h->span += n.span;
    next = offset + h->span;
  }
  WriteHeader(pool, offset, *h);
}

// Step 2 of an allocation: the first block on the walk that can serve |need|.
void* ReuseBlock(SubPool* pool, uint32_t need) {
  uint32_t offset = 0;
  while (offset < pool->top) {
    SubPoolBlockHeader h = ReadHeader(pool, offset);
    if (!h.in_use) {
      MergeFreeRunBehind(pool, offset, &h);
      if (h.span >= need) {
        h.in_use = 1;
        h.size = static_cast<uint16_t>(need);
        WriteHeader(pool, offset, h);
        return DataOf(pool, offset);
      }
    } else if (h.span != h.size) {
      MergeFreeRunBehind(pool, offset, &h);
      uint32_t slack = h.span - h.size;
      if (slack >= need) {
        uint32_t split = offset + h.size;
        WriteHeader(pool, split,
                    SubPoolBlockHeader{slack, 1, static_cast<uint16_t>(need)});
        h.span = h.size;
        WriteHeader(pool, offset, h);
        return DataOf(pool, split);
      }
    }
    offset += h.span;
  }
  return nullptr;
}

}  // namespace

SubPool* SubPoolCreate(uint32_t size) {
  auto* pool = static_cast<SubPool*>(std::calloc(1, sizeof(SubPool)));
  if (pool == nullptr) return nullptr;
  pool->buffer = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (pool->buffer == nullptr) {
    std::free(pool);
    return nullptr;
  }
  pool->size = size;
  pool->top = 0;
  return pool;
}

void SubPoolDestroy(SubPool* pool) {
  if (pool == nullptr) return;
  std::free(pool->buffer);
  std::free(pool);
}

void* SubPoolAlloc(SubPool* pool, size_t data_size) {
  // The block size lives in 16 bits: refuse what would not fit rather than
  // let it wrap into a small block that the caller then overruns.
  if (data_size > kSubPoolMaxData) return nullptr;
  auto need = static_cast<uint32_t>(((data_size + 3) & ~size_t{3}) + kHeaderSize);
  if (need <= pool->size - pool->top) {
    uint32_t offset = pool->top;
    WriteHeader(pool, offset, SubPoolBlockHeader{need, 1, static_cast<uint16_t>(need)});
    pool->top += need;
    return DataOf(pool, offset);
  }
  return ReuseBlock(pool, need);
}

void* SubPoolFree(SubPool* pool, void* data) {
  auto p = reinterpret_cast<uintptr_t>(data);
  auto base = reinterpret_cast<uintptr_t>(pool->buffer);
  if (data == nullptr || p < base + kHeaderSize || p - base > pool->top) return nullptr;
  auto offset = static_cast<uint32_t>(p - base - kHeaderSize);
  SubPoolBlockHeader h = ReadHeader(pool, offset);
  h.in_use = 0;
  WriteHeader(pool, offset, h);
  return data;
}

void SubPoolReset(SubPool* pool) { pool->top = 0; }
