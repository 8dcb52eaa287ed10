#include "engine/analysis/work_arena.h"

#include <cstdlib>
#include <initializer_list>

#include "engine/grammar/grammar_rules.h"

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

void FreeArrays() {
  for (Arena* arena : {&g_a, &g_b, &g_c}) {
    std::free(arena->base);
    arena->base = nullptr;
    arena->used = 0;
  }
}

}  // namespace

Status InitChartParser() {
  Status s = LoadGrammarRules();
  if (s < 0) return s;
  FreeArrays();
  for (Arena* arena : {&g_a, &g_b, &g_c}) {
    arena->base = static_cast<uint8_t*>(std::malloc(arena->size));
    if (arena->base == nullptr) {
      FreeArrays();
      return status::kNoMemory;
    }
  }
  return 0;
}

void TermChartParser() {
  FreeGrammarRules();
  FreeArrays();
}

void* ResetWorkArenaA() {
  g_a.used = 0;
  return g_a.base;
}
void ResetWorkArenaB() { g_b.used = 0; }
void ResetWorkArenaC() { g_c.used = 0; }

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
