// A sub-allocator of variable-size blocks inside one buffer.
//
// Blocks are carved end to end from the start of the buffer.  While there is
// room above the top a request is carved there; after that the blocks are
// walked and free neighbours are merged lazily to serve it.  Freeing only
// marks a block; Reset forgets every block at once.
//
// Each block begins with a SubPoolBlockHeader; the caller's data follows it and
// is aligned to 4 bytes.  The size field is 16 bits, so a block (header and
// data) is at most 65532 bytes: a larger request fails with null.

#ifndef VELL_LEXICON_BASE_SUB_POOL_H_
#define VELL_LEXICON_BASE_SUB_POOL_H_

#include <cstddef>
#include <cstdint>

struct SubPoolBlockHeader {
  uint32_t span;    // bytes from this header to the next block's header
  uint16_t in_use;  // 1 in use, 0 free
  uint16_t size;    // the block size asked for last: header + data rounded up to 4
};
static_assert(sizeof(SubPoolBlockHeader) == 8);

struct SubPool {
  uint8_t* buffer;
  uint32_t size;  // bytes
  uint32_t top;   // bytes carved so far
};

// The largest data size one block can hold.
inline constexpr size_t kSubPoolMaxData = 0xFFFC - sizeof(SubPoolBlockHeader);

// Null when an allocation fails.
SubPool* SubPoolCreate(uint32_t size);
void SubPoolDestroy(SubPool* pool);

// The data of a block of at least |data_size| bytes; null when no block can be
// found or carved, or when |data_size| is above kSubPoolMaxData.
void* SubPoolAlloc(SubPool* pool, size_t data_size);
// Marks the block free and returns |data|.  A pointer outside the carved part
// of the pool is left alone (null is returned).
void* SubPoolFree(SubPool* pool, void* data);
// Forgets every block.
void SubPoolReset(SubPool* pool);

#endif  // VELL_LEXICON_BASE_SUB_POOL_H_
