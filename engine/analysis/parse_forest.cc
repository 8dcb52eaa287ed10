/*
 * Owns the one parse forest of the program: AllocateParseForest frees any earlier tables before
 * zero-filling new ones, and TheParseForest hands out that same object each time.
 */
#include "engine/analysis/parse_forest.h"

#include <cstdlib>

namespace {

ParseForest g_forest = {};

}  // namespace

Status AllocateParseForest() {
  FreeParseForest();
  g_forest.edges = static_cast<uint16_t*>(std::calloc(kForestMaxEdges, sizeof(uint16_t)));
  g_forest.alternatives = static_cast<ForestAlternative*>(
      std::calloc(kForestMaxAlternatives, sizeof(ForestAlternative)));
  g_forest.children =
      static_cast<ForestChild*>(std::calloc(kForestMaxChildren, sizeof(ForestChild)));
  if (g_forest.edges == nullptr || g_forest.alternatives == nullptr ||
      g_forest.children == nullptr) {
    // One failed table frees all three, so the forest never holds only some of its tables.
    FreeParseForest();
    return status::kNoMemory;
  }
  return status::kOk;
}

void FreeParseForest() {
  std::free(g_forest.edges);
  std::free(g_forest.alternatives);
  std::free(g_forest.children);
  g_forest = ParseForest{};
}

ParseForest& TheParseForest() { return g_forest; }
