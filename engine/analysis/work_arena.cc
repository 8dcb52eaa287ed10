#include "engine/analysis/work_arena.h"

#include "engine/analysis/chart_parser.h"

namespace {

struct Arena {
  uint8_t* base;
  int32_t size;
  int32_t used;
};

Arena g_a = {nullptr, kWorkArenaASize, 0};
Arena g_b = {nullptr, kWorkArenaBSize, 0};
Arena g_c = {nullptr, kWorkArenaCSize, 0};

void* Take(Arena* arena, int32_t size) {
  if (arena->base == nullptr || size < 0) return nullptr;
  int32_t rounded = (size + 3) & ~3;
  if (rounded > arena->size - arena->used) return nullptr;
  void* block = arena->base + arena->used;
  arena->used += rounded;
  return block;
}

// The arenas lie over the chart parser's three arrays.
void Bind(Arena* arena, int which) { arena->base = ChartArray(which); }

}  // namespace

void* ResetWorkArenaA() {
  Bind(&g_a, 0);
  g_a.used = 0;
  return g_a.base;
}
void ResetWorkArenaB() {
  Bind(&g_b, 1);
  g_b.used = 0;
}
void ResetWorkArenaC() {
  Bind(&g_c, 2);
  g_c.used = 0;
}

void* WorkArenaAlloc(int32_t size) { return Take(&g_a, size); }
void* WorkArenaAllocB(int32_t size) { return Take(&g_b, size); }
void* WorkArenaAllocC(int32_t size) { return Take(&g_c, size); }

void* TakeArenaRest(int32_t* size) {
  int32_t rest = (g_c.size - g_c.used) & ~3;
  if (g_c.base == nullptr || rest < 4) {
    *size = 0;
    return nullptr;
  }
  void* block = g_c.base + g_c.used;
  g_c.used = g_c.size;
  *size = rest;
  return block;
}
