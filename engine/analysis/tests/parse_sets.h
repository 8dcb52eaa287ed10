// What the tests that compare the parse builder's trees two ways share: the
// serialized parses of a sentence, and the sentences to compare them over.
#ifndef VELL_ENGINE_ANALYSIS_TESTS_PARSE_SETS_H_
#define VELL_ENGINE_ANALYSIS_TESTS_PARSE_SETS_H_

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analysis/parse_printing.h"
#include "platform/tests/test_files.h"

namespace parse_sets {

// The |count| best parses of a CP949 sentence, serialized in full.
inline std::string SerializedParses(const std::string& cp949, int count) {
  PrintOptions options;
  options.serialized = true;
  options.count = count;
  std::string out;
  PrintAnalysis(cp949.c_str(), options, &out);
  return out;
}

// The sentences of both development sets and a quarter of the longer lines
// of the licence texts (the ones with many parses).
inline std::vector<std::string> SetAndLicenceSentences() {
  std::vector<std::string> sentences;
  test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/dev.tsv",
                              &sentences);
  test_files::AddSetSentences(std::string(VELL_SOURCE_DIR) + "/data/testset/tech.tsv",
                              &sentences);
  int n = 0;
  for (const std::filesystem::path& p : test_files::LicenceFiles()) {
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
      if (std::count(line.begin(), line.end(), ' ') < 8) continue;
      if (++n % 4 == 0) sentences.push_back(line);
    }
  }
  return sentences;
}

}  // namespace parse_sets

#endif  // VELL_ENGINE_ANALYSIS_TESTS_PARSE_SETS_H_
