// The semantic category hierarchy that slot matching tests fillers against.
//
// Semantic feature codes (symbols of the feature symbol table) with any of the
// bits 0x7000 are hierarchy codes: their 15 bits, level by level from the top,
// number a path in a tree of categories ("HUMAN" under "ANIMATE", "VEHICLE"
// under "MACHINE" under "THING").  Two text files beside the feature symbol
// table describe the tree: path + "m" gives each inner node's child count,
// path + "a" lists, for a category, further categories that count as it
// ("AGENT HUMAN/ORGANIZATION").  Both are built from data/features/ at build
// time.  The tree is kept in a fixed area of nodes that refer to each other by
// index.

#ifndef VELL_ENGINE_ANALYSIS_SEMANTIC_HIERARCHY_H_
#define VELL_ENGINE_ANALYSIS_SEMANTIC_HIERARCHY_H_

#include <cstdint>

#include "lexicon/base/status.h"

inline constexpr int32_t kHierarchyAreaBytes = 6496;
inline constexpr int32_t kMaxParentLists = 1024;
inline constexpr int32_t kMaxParentListCodes = 16;
inline constexpr int32_t kMaxHierarchyLine = 1024;

// Loads path + "a" and path + "m".  0; status::kCannotOpen when a file
// cannot be opened: not there, not readable, or no regular file (a pipe, a
// device, a folder or a link is never waited on nor read);
// status::kBadArgument when the tree does not fit its area;
// status::kBadRecord for a line that is too long or holds control bytes, a
// row with too many codes, or too many rows.  A failed load keeps nothing:
// the hierarchy is then empty and every test falls back to equal codes.
Status LoadSemanticHierarchy(const char* feature_path);
void FreeSemanticHierarchy();
bool SemanticHierarchyLoaded();

// Tests a filler's code against a required code: the strength of the match
// (negative, stronger when lower), or 0 when they do not match.  A negative
// code is a text code; |required_text| and |filler_text| give their texts
// (null when none).
int32_t MatchSemanticCode(int16_t required, int16_t filler, const char* required_text,
                          const char* filler_text);

// The codes of "MATTER", "HUMAN" and "ANIMATE" (0 when not in the table).
int16_t MatterCode();

#endif  // VELL_ENGINE_ANALYSIS_SEMANTIC_HIERARCHY_H_
