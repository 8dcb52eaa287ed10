// The work arenas: bump allocators over the chart parser's three large
// arrays (engine/analysis/chart_parser.h), lent while no sentence is being
// parsed: A over the edge array, B over the alternative array, C over the
// child array.  The engine's start-up takes the parse buffer from B and the
// candidate store from the rest of C; the parse builder its working arrays
// from A and its tree arena from C; the transfer its tables from A.  Every
// parse overwrites them.

#ifndef VELL_ENGINE_ANALYSIS_WORK_ARENA_H_
#define VELL_ENGINE_ANALYSIS_WORK_ARENA_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr int32_t kWorkArenaASize = 0x40000;
inline constexpr int32_t kWorkArenaBSize = 0x60000;
inline constexpr int32_t kWorkArenaCSize = 0x40000;

// Each reset puts its arena's cursor at the start; A returns its start.
void* ResetWorkArenaA();
void ResetWorkArenaB();
void ResetWorkArenaC();
// |size| rounded up to a multiple of 4; the block, or null when fewer bytes are
// free (or the arrays are not allocated).
void* WorkArenaAlloc(int32_t size);
void* WorkArenaAllocB(int32_t size);
void* WorkArenaAllocC(int32_t size);
// All that is left of arena C, rounded down to a multiple of 4, and its size;
// null and 0 when fewer than 4 bytes are left.  Arena C is then empty.
void* TakeArenaRest(int32_t* size);

#endif  // VELL_ENGINE_ANALYSIS_WORK_ARENA_H_
