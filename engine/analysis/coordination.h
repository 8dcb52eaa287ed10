// The coordinations of a built tree: how the parse builder groups the parts
// of "apples and pears" and the clauses of "copy the file and send it".
//
// In a built tree a coordination is a node whose children are its parts
// (internal category 50, node letter '*') with the coordinators between them
// (category 40, '&'); two main clauses joined by "and" (categories 1-3) stand
// beside their coordinator in the same way.  While the tree is normalized,
// a coordinator that follows a conjunct in the text but hangs inside it (as
// its last constituent) or inside the constituent after it (as its first) is
// put beside the conjunct, so that the steps after it (the penalty of
// unequal parts, the transfer's joining of the parts) find the pair
// together: "It is free or whether it is printed" read as two pieces, the
// second opened by "or", joins its clauses as 자유롭거나 ... .

#ifndef VELL_ENGINE_ANALYSIS_COORDINATION_H_
#define VELL_ENGINE_ANALYSIS_COORDINATION_H_

#include <cstdint>

#include "engine/analysis/built_tree.h"
#include "lexicon/lookup/reading.h"

// Puts the coordinators beside their conjuncts, on a tree whose lone and
// nested parts are dissolved already.  |readings| are the sentence's, by
// which the words' places in the text are known.  The number of
// coordinators moved.
int32_t RegroupCoordinators(BuiltTree* tree, const Reading* readings);

#endif  // VELL_ENGINE_ANALYSIS_COORDINATION_H_
