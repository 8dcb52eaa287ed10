// Corpus-level chrF: the character n-gram F-score of a translation against
// its reference.
//
// Characters are Unicode code points of the UTF-8 texts; every white-space
// character (ASCII blanks, tabs, line ends and the ideographic space U+3000)
// is removed before the n-grams are taken, so an n-gram may run across a word
// boundary and spacing alone never changes the score.  For each order n from
// 1 to 6 the counts of hypothesis n-grams, reference n-grams and matches
// (the minimum of the two counts of each distinct n-gram) are summed over the
// whole corpus.  Precision P_n = matches / hypothesis n-grams and recall
// R_n = matches / reference n-grams (0 when that side has no n-grams of the
// order); chrP and chrR are their means over the orders at which the
// hypothesis or the reference has n-grams (all six but for texts shorter than
// six characters), and
//   chrF = (1 + beta^2) chrP chrR / (beta^2 chrP + chrR),  beta = 2,
// given as a percentage (0 when chrP and chrR are both 0).

#ifndef VELL_TOOLS_EVALUATION_CHRF_H_
#define VELL_TOOLS_EVALUATION_CHRF_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace chrf {

inline constexpr int kMaxOrder = 6;
inline constexpr double kBeta = 2.0;

// The n-gram counts of a corpus, summed sentence by sentence.
struct Counts {
  std::array<int64_t, kMaxOrder> hypothesis{};
  std::array<int64_t, kMaxOrder> reference{};
  std::array<int64_t, kMaxOrder> matches{};
};

// The code points of |utf8| without white space.  Bytes that are not UTF-8
// count as one character each (U+FFFD), so a bad byte still costs a match.
std::u32string Characters(std::string_view utf8);

// Adds one sentence pair (UTF-8) to the corpus counts.
void AddSentence(std::string_view hypothesis, std::string_view reference, Counts* counts);

// The corpus chrF in percent, 0 to 100.
double Score(const Counts& counts);

}  // namespace chrf

#endif  // VELL_TOOLS_EVALUATION_CHRF_H_
