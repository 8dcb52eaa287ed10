// Entry choice by slot matching: every word of a built tree gets the
// dictionary sense whose case frame fits the tree best.
//
// Each node of the tree gets a role (subject, object, complement, adverbial,
// verb ... by role letter) from its internal category.  For a word, the roles
// of the nodes around it are sorted into buckets by letter; each candidate
// sense's pattern items name a bucket and the class of filler they want, and
// are matched in order against the bucket's fillers: a filler that is there,
// of the right class, with the feature bits and semantic categories the item
// asks for, costs little; a missing one costs more unless the item may be
// left out.  The candidate with the lowest total wins; its slots (one per
// pattern item, naming the filling node) are written for the transfer.

#ifndef VELL_ENGINE_ANALYSIS_SLOT_MATCHING_H_
#define VELL_ENGINE_ANALYSIS_SLOT_MATCHING_H_

#include <cstdint>

#include "engine/analysis/built_tree.h"
#include "lexicon/base/status.h"

// Chooses the entries of the tree's words and writes their slots; |score|
// receives the sum of the best fit of every word that was chosen for.  The
// record look-up's status, or -5 (more than 256 slots) / -6 (the role
// buckets full).  With |limit|, gives up with kFitOverLimit, the tree half
// chosen, as soon as the fit of the words chosen so far and the least that
// the others can add (|rest|, the sum of |lowest| over the words not chosen
// yet) come to more than |most|.
struct FitLimit {
  int32_t most;
  int32_t rest;           // the sum of |lowest| over the tree's words at the start
  const int32_t* lowest;  // LowestEntryFit of every reading of the tree's words
};
inline constexpr Status kFitOverLimit = 1;
Status ChooseEntries(BuiltTree* tree, const TreeReadings& readings, int32_t* score,
                     FitLimit* limit = nullptr);

// ChooseEntries keeps, for the sentence, the entry that each word chose in
// the surroundings it met, and takes it again when the word meets the same
// surroundings in another tree; it keeps too what each reading's token can be
// read as.  What it keeps names the sentence's readings: call
// ResetEntryChoiceMemo whenever they change (a new sentence, a new
// dictionary).  SetEntryChoiceMemo(false) turns the memo off, and with it
// the shortcut for words without frames: every word is then matched afresh
// against all the fillers around it (for tests and measurements).
// LastEntryMemoCounts gives the words with frames chosen afresh and those
// whose choice was taken again since the last reset.
void ResetEntryChoiceMemo();
void SetEntryChoiceMemo(bool on);
struct EntryMemoCounts {
  int32_t chosen;
  int32_t repeated;
};
EntryMemoCounts LastEntryMemoCounts();

// After ChooseEntries, in a sentence with a word of computing only (every
// sense of its entry marked with the feature COMPUTING) or a compound of two
// nouns, or of an adjective and a noun, that both have such a sense
// (partition table, active layer), every word takes
// its sense marked COMPUTING among those that share its chosen frame; the
// same for the terms of licences and the feature LICENSING.  A sense marked
// CODE as well is taken only in a sentence that speaks of program code (a
// token of code, or a chosen sense marked CODE): a function of code is 함수,
// a menu's function 기능.  The score does not depend on it, so only a tree
// that is kept needs it.  The record look-up's status.
Status TakeComputingSenses(BuiltTree* tree, const TreeReadings& readings);

// The role letter and class letter that a node of the tree gets ('\0' for
// none); for tests and the readable printer.
void NodeRole(const BuiltTree& tree, int32_t node, char* role, char* role_class);

// The least (at most 0) that ChooseEntries can add to a tree's score for a
// word of reading |reading|: its best candidate with every item of its frame
// filled as cheaply as slot matching allows.  A lower bound of a tree's fit
// is the sum of it over the tree's words.
Status LowestEntryFit(const TreeReadings& readings, int32_t reading, int32_t* fit);

#endif  // VELL_ENGINE_ANALYSIS_SLOT_MATCHING_H_
