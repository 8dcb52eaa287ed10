// The parse forest of one sentence: what the chart parser hands to the parse
// builder.
//
// The chart parser extracts from its chart the edges that the sentence's top
// (or fragments) edge reaches, children before parents, so that the root is
// the last forest edge.  Every alternative's score is kept relative to the best
// alternative of its edge (the first one listed), so the builder can walk the
// alternatives best first and add up only what each choice costs beyond the
// best.  The tables are allocated once by the builder's start-up and refilled
// by every parse; they hold indices only, no pointers.

#ifndef VELL_ENGINE_ANALYSIS_PARSE_FOREST_H_
#define VELL_ENGINE_ANALYSIS_PARSE_FOREST_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr int32_t kForestMaxEdges = 8192;
inline constexpr int32_t kForestMaxAlternatives = 0x3000;
inline constexpr int32_t kForestMaxChildren = 0x4000;

// A child's node: a forest edge number, a reading index with kForestReadingBit,
// or kForestEmptyChild for the mark of a taken optional run.
inline constexpr uint16_t kForestReadingBit = 0x8000;
inline constexpr uint16_t kForestEmptyChild = 0xFFFF;

// The child count is 16-bit: the fragments analysis of a sentence of 256
// word positions has as many children, one more than a byte holds.
struct ForestAlternative {
  uint16_t score_above_best;  // 0 for the edge's first alternative
  uint16_t rule;              // row of the rule table
  uint16_t first_child;       // row of the child table
  uint16_t child_count;
  uint8_t more;  // 1 when another alternative of the same edge follows
};

struct ForestChild {
  uint16_t node;
  uint8_t role;  // role byte of the rule element (of the closing jump for a run)
  // Low 5 bits the element's weight code, top 3 bits the child's agreement;
  // for an empty child the index, from the alternative's first child, of the
  // first child behind the run.
  uint8_t weight_agreement;
};
static_assert(sizeof(ForestChild) == 4);

struct ParseForest {
  uint16_t* edges;  // first forest alternative of each forest edge
  ForestAlternative* alternatives;
  ForestChild* children;
  int32_t edge_count;
  int32_t alternative_count;
  int32_t child_count;
  int32_t reading_count;
  bool fragments;     // the root is the fragments analysis
  int32_t top_score;  // chart score of the root's best alternative
};

// Allocates the three tables (status::kNoMemory, keeping none, when one
// fails); FreeParseForest frees them.  The parser leaves the forest empty
// while no tables are allocated.
Status AllocateParseForest();
void FreeParseForest();
ParseForest& TheParseForest();

#endif  // VELL_ENGINE_ANALYSIS_PARSE_FOREST_H_
