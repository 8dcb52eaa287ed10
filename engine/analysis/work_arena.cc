/*
 * Hands out blocks from the chart parser's three arrays, one cursor per arena, with no way to free
 * a single block: a reset rewinds its whole arena. Each request fetches the array's base from
 * ChartArray again, so every allocation returns null while the parser's arrays are absent.
 */
#include "engine/analysis/work_arena.h"

#include "engine/analysis/chart_parser.h"

namespace {

// A bump allocator over one of the chart parser's arrays.
struct Arena {
  int which;  // the array: 0 edges, 1 alternatives, 2 children
  int32_t size;
  int32_t used;
};

Arena g_a = {0, kWorkArenaASize, 0};
Arena g_b = {1, kWorkArenaBSize, 0};
Arena g_c = {2, kWorkArenaCSize, 0};

void* Take(Arena* arena, int32_t size) {
  uint8_t* base = ChartArray(arena->which);
  if (base == nullptr || size < 0) return nullptr;
  // Rounds up to a multiple of 4 (5 becomes 8, 8 stays 8), so every cursor and block offset stays
  // a multiple of 4.
  int32_t rounded = (size + 3) & ~3;
  if (rounded > arena->size - arena->used) return nullptr;
  void* block = base + arena->used;
  arena->used += rounded;
  return block;
}

}  // namespace

void* ResetWorkArenaA() {
  g_a.used = 0;
  return ChartArray(0);
}
void ResetWorkArenaB() { g_b.used = 0; }
void ResetWorkArenaC() { g_c.used = 0; }

void* WorkArenaAlloc(int32_t size) { return Take(&g_a, size); }
void* WorkArenaAllocB(int32_t size) { return Take(&g_b, size); }
void* WorkArenaAllocC(int32_t size) { return Take(&g_c, size); }

void* TakeArenaRest(int32_t* size) {
  int32_t rest = (g_c.size - g_c.used) & ~3;
  uint8_t* base = ChartArray(2);
  if (base == nullptr || rest < 4) {
    *size = 0;
    return nullptr;
  }
  void* block = base + g_c.used;
  // Arena C is now full, so WorkArenaAllocC returns null until ResetWorkArenaC.
  g_c.used = g_c.size;
  *size = rest;
  return block;
}
