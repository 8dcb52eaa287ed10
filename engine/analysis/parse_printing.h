// Readable forms of an analysis: the readings of a sentence, a parse tree in
// one line, and a serialized parse field by field.  Used by the parse printer
// under tools/ and by the tests' golden rows.
//
// The one-line tree writes each node as "(LETTER words children...)": the
// node's letter from the grammar's output table, the text of its words, then
// its children in order, e.g.
//   (1 (V went (S He) (P to (O school)) (Y .)))

#ifndef VELL_ENGINE_ANALYSIS_PARSE_PRINTING_H_
#define VELL_ENGINE_ANALYSIS_PARSE_PRINTING_H_

#include <cstdint>
#include <string>

#include "engine/analysis/serialized_parse.h"
#include "lexicon/base/status.h"
#include "lexicon/lookup/reading.h"

// What the one-line form shows besides the words: with kTreeEntries each word
// is followed by "/" and the translation of the sense that the builder chose
// for it; with kTreeBits each node with feature bits by ":" and their hex.
constexpr unsigned kTreeEntries = 1;
constexpr unsigned kTreeBits = 2;

// The one-line form of a serialized tree over the sentence's readings.
std::string TreeLine(const SerializedTreeView& tree, const Reading* readings,
                     int32_t reading_count, const char* text, unsigned shows = 0);

// Every field of a serialized tree, one node, word or slot a line.
std::string SerializedTreeText(const SerializedTreeView& tree, const Reading* readings,
                               int32_t reading_count, const char* text);

// The readings of a sentence, one a line: position, text, tag, translation.
std::string ReadingsText(const Reading* readings, int32_t count, const char* text);

struct PrintOptions {
  bool readings = false;
  bool tree = false;
  bool serialized = false;
  bool entries = false;  // the chosen senses' translations in the tree
  bool bits = false;     // the nodes' feature bits in the tree
  int count = 1;         // serialized parses to print
  int mode = 0;          // parse mode
  // The look-up's flags: those a translation passes (the engine's mode
  // letters set them), so that the readings are the ones it parses.
  int32_t lookup_flags = 0x08;
};

// Analyses |text| (CP949) with the engine, which must be open, and appends
// what |options| ask for to |out|.  The analysis's status: the number of
// parses, or a negative status (also written to |out|).
Status PrintAnalysis(const char* text, const PrintOptions& options, std::string* out);

// Analyses |text| and gives the best tree's one-line form in |line| ("" when
// nothing parsed); the status as PrintAnalysis's.  |fragments| (may be null)
// says whether the parser fell back to fragments.
Status BestTreeLine(const char* text, int mode, std::string* line, bool* fragments,
                    unsigned shows = 0);

#endif  // VELL_ENGINE_ANALYSIS_PARSE_PRINTING_H_
