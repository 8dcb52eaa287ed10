/*
 * Reduces each sentence pair to code points without white space, counts n-grams of orders 1 to
 * kMaxOrder on both sides, and adds per-order totals and clipped matches into a caller-owned
 * Counts. Score then turns those sums into one corpus F-score. AddSentence may run any number of
 * times on one zeroed Counts before Score.
 */
#include "tools/evaluation/chrf.h"

#include <algorithm>
#include <map>

#include "tools/evaluation/utf8_text.h"

namespace chrf {

namespace {

using NgramCounts = std::map<std::u32string_view, int64_t>;

// Keys are views into |text| and stay valid only while it lives. For example, "aaaa" with n = 2
// gives {"aa": 3}, and a text shorter than n gives an empty map.
NgramCounts Ngrams(std::u32string_view text, size_t n) {
  NgramCounts counts;
  for (size_t i = 0; i + n <= text.size(); ++i) ++counts[text.substr(i, n)];
  return counts;
}

}  // namespace

std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : utf8_text::CodePoints(utf8))
    if (!utf8_text::IsSpace(c)) out.push_back(c);
  return out;
}

void AddSentence(std::string_view hypothesis, std::string_view reference,
                 Counts* counts) {
  std::u32string hyp = Characters(hypothesis);
  std::u32string ref = Characters(reference);
  for (int k = 0; k < kMaxOrder; ++k) {
    size_t n = static_cast<size_t>(k) + 1;
    NgramCounts h = Ngrams(hyp, n);
    NgramCounts r = Ngrams(ref, n);
    int64_t matches = 0;
    for (const auto& [gram, count] : h) {
      auto it = r.find(gram);
      if (it != r.end()) matches += std::min(count, it->second);
    }
    counts->hypothesis[k] +=
        hyp.size() >= n ? static_cast<int64_t>(hyp.size() - n + 1) : 0;
    counts->reference[k] +=
        ref.size() >= n ? static_cast<int64_t>(ref.size() - n + 1) : 0;
    counts->matches[k] += matches;
  }
}

double Score(const Counts& counts) {
  double precision = 0, recall = 0;
  int orders = 0;
  for (int k = 0; k < kMaxOrder; ++k) {
    // Orders with no n-grams on either side are left out of the means, so "ab" against "abc"
    // averages orders 1 to 3 only.
    if (counts.hypothesis[k] == 0 && counts.reference[k] == 0) continue;
    ++orders;
    if (counts.hypothesis[k] > 0)
      precision += static_cast<double>(counts.matches[k]) / counts.hypothesis[k];
    if (counts.reference[k] > 0)
      recall += static_cast<double>(counts.matches[k]) / counts.reference[k];
  }
  if (orders == 0) return 0;
  precision /= orders;
  recall /= orders;
  double b2 = kBeta * kBeta;
  double denominator = b2 * precision + recall;
  if (denominator <= 0) return 0;
  return 100.0 * (1 + b2) * precision * recall / denominator;
}

}  // namespace chrf
