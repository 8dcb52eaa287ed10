// The coordinations of a built tree: how the parse builder groups, scores and
// shares the parts of "apples and pears", "read/write" and "copy the file and
// send it".
//
// In a built tree a coordination is a node whose children are its parts
// (internal category 50, node letter '*') with the coordinators between them
// (category 40, '&'); two main clauses joined by "and" (categories 1-3) stand
// beside their coordinator in the same way.  Three steps of the evaluation of
// a tree look at them, in this order:
//
//   1. RegroupCoordinators, while the tree is normalized: a coordinator that
//      follows a conjunct in the text but hangs inside it (as its last
//      constituent) or inside the constituent after it (as its first) is put
//      beside the conjunct, so that the steps below find the pair together.
//   2. CoordinationPenalty, once the words' entry categories are known:
//      each node gets a weight (an adverbial clause 2, an object clause 1, a
//      phrase headed by a preposition 1 more than what it holds ...); parts
//      of unequal weight cost the tree, so that "the man [with the dog] and
//      the cat" is coordinated at the level where its parts are alike.
//      Parts joined by a slash of which one before the last is more than a
//      bare word ("[the copy of the file]/[the original]") are no reading of
//      the sentence: the tree is refused, unless the sentence could only be
//      read as fragments.
//   3. ShareCoordinatedParts, after the entries and their slots are chosen:
//      in a subject, an object or a complement, a modifier that hangs in the
//      last part but stands for all of them ("the source and the
//      documentation [of the program]", "the development and use [of
//      software]") is moved out of the part, behind the coordination, where
//      the transfer says it once for every part (프로그램의 소스와 문서).  A
//      prepositional phrase that fills a slot of the last part's word ("the
//      name and the access [to the file]" when "access" takes "to") stays.

#ifndef VELL_ENGINE_ANALYSIS_COORDINATION_H_
#define VELL_ENGINE_ANALYSIS_COORDINATION_H_

#include <cstdint>

#include "engine/analysis/built_tree.h"
#include "lexicon/lookup/reading.h"

// Step 1, on a tree whose lone and nested parts are dissolved already.
// |readings| are the sentence's, by which the words' places in the text are
// known.  The number of coordinators moved.
int32_t RegroupCoordinators(BuiltTree* tree, const Reading* readings);

// Step 2: the penalty of the tree's coordinations (0 or more).  |*refused|
// is set for a tree that joins by a slash (a coordinator whose word's entry
// category is "slh") parts of which one before the last weighs more than 0;
// such a tree is not refused when |fragments| (the sentence was read as
// fragments: no other reading is coming).  The words' entry categories are
// read from |tree.word_category|.
int32_t CoordinationPenalty(const BuiltTree& tree, bool fragments, bool* refused);

// The weight of node |node| that CoordinationPenalty compares (for tests).
int32_t CoordinationWeight(const BuiltTree& tree, int32_t node);

// Step 3, on a tree whose slots are written.  What it adds to the tree's
// score: 20 for each coordination with a shared modifier that stands in a
// prepositional phrase ("a copy of [some or all of the material]"), a less
// likely reading than a coordination at the clause's own level.
int32_t ShareCoordinatedParts(BuiltTree* tree);

#endif  // VELL_ENGINE_ANALYSIS_COORDINATION_H_
