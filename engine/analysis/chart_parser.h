// The chart parser: the readings of one sentence become a packed forest of
// phrase analyses.
//
// Readings that start at one text position form a word group.  The chart is
// filled bottom-up from the last group to the first: every reading, and then
// every new edge, tries the grammar's rules whose first element it can be,
// matching the rest of the rule depth first over the groups to its right.
// Those groups are filled already, so the edges of one category that end at
// one group share that search: the first notes its matches, the others
// replay them with their own first constituent.
// A match makes an edge (a phrase category over a span, with an agreement
// value) or, when an edge of the same category, span and agreement exists,
// one more alternative of that edge, so that equal analyses are shared.
// Alternatives are kept in ascending score order (lower is better).  When no
// analysis of the parse mode's top category spans the sentence, one
// fragments edge covers it with the longest pieces found.  The edges that
// the result reaches are then extracted into the parse forest for the
// builder (engine/analysis/parse_forest.h).
//
// The edge, alternative and child arrays are allocated once and, while no
// sentence is parsed, lent as the three work arenas (engine/work_arena.h).
// Capacities are fixed; a match that finds a table full ends the chart,
// whose pieces then make the fragments analysis.  The server's stop request
// and busy time-out are polled once per word group and after every
// kStopPollInterval-th match (engine/control/stop_poll.h).

#ifndef VELL_ENGINE_ANALYSIS_CHART_PARSER_H_
#define VELL_ENGINE_ANALYSIS_CHART_PARSER_H_

#include <cstdint>

#include "lexicon/base/status.h"
#include "lexicon/lookup/reading_list.h"

inline constexpr int32_t kChartMaxReadings = 2048;
inline constexpr int32_t kChartMaxGroups = 256;
inline constexpr int32_t kChartMaxEdges = 0x8000;
inline constexpr int32_t kChartMaxAlternatives = 0xC000;
inline constexpr int32_t kChartMaxChildren = 0x10000;

// Parse modes and the phrase category that must span the sentence.
inline constexpr int16_t kParseModeSentence = 0;  // "SC"
inline constexpr int16_t kParseModeTitle = 1;     // "TE"
inline constexpr int16_t kParseModePiece = 5;     // "SM": a quoted or bracketed piece

// Reads the grammar's rule tables and allocates the chart's arrays; 0, the
// rule loader's status, or status::kNoMemory (nothing is kept).
Status InitChartParser();
void TermChartParser();

// The arrays behind the work arenas (null while not allocated): 0 the edge
// array, 1 the alternative array, 2 the child array.
uint8_t* ChartArray(int which);

// Parses |reading_count| readings (in ascending position order) of |text|.
// 0; status::kBusyTimeout, status::kStopped; status::kTextTooLong for more
// than 2048 readings or 256 positions; status::kNoProgress for readings out
// of order or a forest that cannot be built; status::kNoMemory for a full
// forest table; the record look-up's status when a reading's dictionary
// record cannot be read.  |rule_switch| selects the rules of flag 0x40 (on)
// or 0x80 (off).
Status ParseChart(int16_t parse_mode, ReadingList* readings, int32_t reading_count,
                  const char* text, int32_t rule_switch);

// True when the last ParseChart used the fragments analysis; false before
// any parse.
bool ChartUsedFragments();

// The number of edges, alternatives and children of the last chart, and of
// the rule searches that it took from an earlier edge's (for the benchmark
// and tests).
struct ChartCounts {
  int32_t groups;
  int32_t edges;
  int32_t alternatives;
  int32_t children;
  int32_t shared_searches;
};
ChartCounts LastChartCounts();

// The edges of one phrase category that end at one group share the sift of
// their rules and each rule's search behind the first constituent (on by
// default); off, every edge sifts and searches alone, for a test to compare
// the two.
void SetChartSharing(bool on);

#endif  // VELL_ENGINE_ANALYSIS_CHART_PARSER_H_
