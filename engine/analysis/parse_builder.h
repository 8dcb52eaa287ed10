// The parse-structure builder: the parse forest of one sentence becomes up to
// ten scored parse trees, written best first as serialized parses.
//
// Trees are enumerated depth first over the forest's alternatives, the best
// alternative of every edge first; a later tree changes the latest choice that
// has another alternative whose extra score stays under a bound that tightens
// as trees are kept.  Each tree is shaped by the role tables of its rules
// (which constituent hangs under which node, with which node category), its
// coordinations are normalized, feature bits flow from the rules to the words
// and up the tree, every word gets the dictionary entry that fits its slots
// best (engine/analysis/slot_matching.h), and the tree is scored and kept
// when it is among the best ten.
//
// The working arrays lie in work arena A and the kept trees in work arena C;
// both are reused by the parser and the transfer, so a sentence's trees live
// in the parse buffer only.

#ifndef VELL_ENGINE_ANALYSIS_PARSE_BUILDER_H_
#define VELL_ENGINE_ANALYSIS_PARSE_BUILDER_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

inline constexpr int32_t kMaxParseTrees = 10;

// The enumeration stops after this many trees have been evaluated (entries
// chosen and scored), even when the bound still lets further alternatives
// in.  The bound alone does not keep long sentences in time: measured over
// the development sets and the licence texts (evaluate --tree-cap), the
// licences took 1.4 s of CPU with the cap at 64 and 607 s without one,
// where 47 sentences still ran into the busy time-out (-3000) and the full
// parses of the rest rose by less than half a point (72.9 % to 73.4 %); the
// development sets' chrF and full parses were the same with and without it
// (dev 64.41, tech 62.03), and a cap of 16 lost 0.3 chrF on both.  The best
// trees come first, so a late tree rarely wins.  With the licence rules the
// grammar grew, and the engine fell 6-7 % behind its speed on the licence
// texts; the cap came down from 64 to 48, which gives most of that back
// (paired runs against the build before those rules: 1.3-3.3 % slower) at
// the same licence full parses (81.5 %), dev 66.42 against 66.36, tech and
// docs within 0.01.  A cap of 40 was as fast as before but lost trees that
// win: "She has been working here for ten years." came out 일해 이었다.
inline constexpr int kDefaultEvaluatedTreeCap = 48;
// Sets that cap; 0 or less evaluates every tree the bound admits.  For
// measurements and tests.
void SetEvaluatedTreeCap(int cap);

// Loads the semantic hierarchy beside |feature_path|, allocates the parse
// forest and takes the working arrays from the work arenas.  0,
// status::kNoMemory, or the hierarchy loader's status: status::kCannotOpen
// for a hierarchy file that is missing or cannot be read, another for one
// that is damaged.  The engine does not start without the hierarchy: its
// choice of senses would be weaker, and nothing would say why.
Status InitParseBuilder(const char* feature_path);
void TermParseBuilder();

// Writes up to min(|wanted|, 10) trees into |buffer| (|size| bytes), best
// first.  The number written (at least 1), or: -10 more than 2048 readings;
// -13 no readings; status::kNoMemory when a working table is full;
// status::kNoProgress for a broken structure or a buffer too small for the
// best tree; status::kBusyTimeout, status::kStopped.
Status BuildParseStructure(int32_t wanted, ReadingList* readings, int32_t reading_count,
                           uint8_t* buffer, int32_t size);

// Whether a tree after the first resumes from the state of the last one at
// the choice where the two differ (the default) or is built again from the
// root.  Both give the same trees; the tests compare them.
void SetTreeResumption(bool on);

// Whether a tree equal to one already scored for the sentence before its
// words' entries are chosen takes that tree's entry fit and coordination
// penalty (the default) or has its entries chosen again.  Both give the same
// trees; the tests compare them.
void SetFitMemo(bool on);

// Whether the entry choice of a tree stops as soon as the entries chosen so
// far, with the least that the tree's other words can add, put it out of the
// kept list (the default), or every tree's entries are chosen to the end.
// Both give the same trees; the tests compare them.
void SetFitLimit(bool on);

// Whether a word's first entry, candidate mask and feature bits are read once
// per reading of the sentence (the default) or again for every tree.  Both
// give the same trees; the tests compare them.
void SetWordStartCache(bool on);

// What the last BuildParseStructure did (for the benchmark and tests).
struct BuildCounts {
  int32_t trees_built;
  int32_t trees_kept;
  int32_t trees_repeated;  // scored as an equal tree before them
  int32_t fits_given_up;   // entry choice stopped: the tree could no longer be kept
};
BuildCounts LastBuildCounts();

#endif  // VELL_ENGINE_ANALYSIS_PARSE_BUILDER_H_
