// Key-index fixtures: the headword list and its entries (shared with the
// fuzz seeds, lexicon/store/fuzz/key_index_entries.h) written as .dky/.dkp
// pairs with the writer, a base path per test, and the plain reference search
// that the block index must agree with.

#ifndef VELL_LEXICON_STORE_TESTS_KEY_INDEX_FIXTURE_H_
#define VELL_LEXICON_STORE_TESTS_KEY_INDEX_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lexicon/base/case_mode.h"
#include "lexicon/base/key_compare.h"
#include "lexicon/store/fuzz/key_index_entries.h"
#include "lexicon/store/paged_dict_writer.h"
#include "platform/tests/test_files.h"

namespace key_index_fixture {

// A base name of its own for each test process (tests run side by side).
inline std::string BasePath(const std::string& tag) {
  return ::testing::TempDir() + "keyindex_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + tag +
         "_" + std::to_string(getpid());
}

inline void RemovePair(const std::string& base) {
  std::remove((base + ".dky").c_str());
  std::remove((base + ".dkp").c_str());
}

using test_files::ReadFile;
using test_files::WriteFile;

using key_index_entries::EntriesFor;
using key_index_entries::FixtureWords;
using key_index_entries::PosFor;
using key_index_entries::RecordFor;
using key_index_entries::SortKeys;

// Shifts every entry after the first by 4 x |extra| bytes (unused references
// on the first entry), which moves the block boundaries across the keys.
inline void Shift(std::vector<KeyIndexEntry>* entries, int extra) {
  for (int i = 0; i < extra; ++i) entries->front().references.push_back(0);
}

// The first key, searching the whole list from its start, that does not sort
// before the text under the current case mode: its index when it matches,
// -1 when it does not or none is left.  What the block index must find.
inline int ReferenceFirst(const std::vector<std::string>& keys, const std::string& text,
                          size_t minimum) {
  for (size_t i = 0; i < keys.size(); ++i) {
    int c =
        MatchKeyAtText(text.c_str(), keys[i].c_str(), std::max(keys[i].size(), minimum));
    if (c > 0) continue;
    return c == 0 ? static_cast<int>(i) : -1;
  }
  return -1;
}

// Texts to search for: each key alone, followed by a word, by a comma and by
// a letter, with its first or every letter's case changed, and cut short.
inline std::vector<std::string> TextsFor(const std::vector<std::string>& keys) {
  std::vector<std::string> texts;
  for (const std::string& k : keys) {
    std::string upper = k, first = k;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    for (const std::string& t : {k, upper, first}) {
      texts.push_back(t);
      texts.push_back(t + " and more");
      texts.push_back(t + ",");
      texts.push_back(t + "s");
    }
    if (k.size() > 2) texts.push_back(k.substr(0, k.size() - 1));
  }
  return texts;
}

// The length of the text's first word (at least 1), the look-up's usual
// minimum.
inline size_t FirstWordLength(const std::string& text) {
  size_t n = 0;
  while (n < text.size() && text[n] != ' ' && text[n] != ',') ++n;
  return n == 0 ? 1 : n;
}

}  // namespace key_index_fixture

#endif  // VELL_LEXICON_STORE_TESTS_KEY_INDEX_FIXTURE_H_
