// Serialized parses written by hand over a sentence's real readings, for the
// tests of the transfer and of generation before and beside the chart parser.
//
// A tree is written in a bracket notation:
//
//   node := CAT [ '=' WORD [ ':' TAG ] ] [ '{' HEX '}' ] [ '(' node ... ')' ]
//
// CAT is the node's category letter; WORD the token as it stands in the
// sentence ('_' for a blank: "up_to"), with @N for its N-th occurrence
// (from 1); TAG the first letters of the category of the reading wanted
// ("vt1", "aux"); HEX the node's feature bits.  Example for "I love you.":
//
//   z(1(V=love(S=I O=you)) .=.)
//
// The word's slots are made from its reading's case frames: each frame letter
// takes the first child of that category, or is satisfied without one.

#ifndef VELL_ENGINE_TRANSFER_TESTS_PARSE_FIXTURE_H_
#define VELL_ENGINE_TRANSFER_TESTS_PARSE_FIXTURE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/control/sentence_driver.h"
#include "lexicon/lookup/reading_list.h"

// The serialized parse of |notation| over the readings of |text|; empty, with
// the reason in |*error|, when a word has no reading or the notation is bad.
std::vector<uint8_t> WriteParse(const std::string& notation, const char* text,
                                const ReadingList& readings, int32_t reading_count,
                                std::string* error);

// One line per reading of |text|: its words and its category, for messages.
std::string DescribeReadings(const char* text);

// Stages that look the sentence up for real and "parse" it by the notations
// given for it: the engine's own look-up, transfer and generation around
// hand-written trees.  A sentence without notations yields no parse.
class HandParses {
 public:
  HandParses();
  ~HandParses();
  void Set(const std::string& sentence, std::vector<std::string> notations);
  const std::string& error() const { return error_; }

 private:
  friend Status HandParseChart(int16_t, ReadingList*, int32_t, const char*, int32_t);
  friend Status HandBuild(int32_t, ReadingList*, int32_t, uint8_t*, int32_t);
  std::vector<std::pair<std::string, std::vector<std::string>>> trees_;
  std::string text_;
  std::string error_;
};

#endif  // VELL_ENGINE_TRANSFER_TESTS_PARSE_FIXTURE_H_
